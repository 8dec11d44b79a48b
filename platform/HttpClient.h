#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

// Why a request ended without an HTTP answer. `None` means a response arrived (any status).
enum class HttpError {
    None,
    InvalidRequest, // malformed address, or a header or cookie that would break the request
    InsecureUrl,    // not https, and not plain http to a loopback host
    ResolveFailed,
    ConnectFailed,
    TimedOut,
    Tls,       // handshake failed or the peer's certificate did not verify
    Transport, // the connection broke, or the answer was not valid HTTP
    Cancelled,
    TooLarge, // the answer's body was larger than the request's maxResponseBodyBytes
};

const char* ToString(HttpError error);

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::vector<std::pair<std::string, std::string>> cookies; // name, value
    std::string body;                                         // sent with POST
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds timeout{15'000}; // the whole exchange; 0: no limit
    // A larger body ends the request with `TooLarge` as soon as it is known (the announced length or
    // the bytes received), so an answer never holds more than this in memory.
    std::size_t maxResponseBodyBytes = 4 * 1024 * 1024;
};

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorMessage;
    long status = 0;
    std::vector<HttpHeader> headers; // in the order they arrived
    std::string body;

    bool HasResponse() const { return error == HttpError::None; }
    // The first value of a header, names matched without regard to case.
    std::optional<std::string_view> Header(std::string_view name) const;
};

using HttpRequestId = std::uint64_t;

// Asynchronous HTTP(S) on libcurl's multi interface. Nothing runs on other threads: the owner calls
// Poll() once per frame, and every completion is called from there. Each request ends in exactly
// one completion call, cancelled ones included, unless the client is shut down first.
// Peer and host verification of TLS are always on.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request. A request that may not be sent still answers, on the next Poll(), with
    // `InvalidRequest` or `InsecureUrl`.
    HttpRequestId Send(HttpRequest request, Completion completion);
    // Stops a request that has not been answered yet; its completion then gets `Cancelled` on the
    // next Poll(). False when the id is unknown or already answered.
    bool Cancel(HttpRequestId id);
    // Drives the transfers and calls the completions of those that ended.
    void Poll();
    // Drops every request without calling its completion (for quitting).
    void Shutdown();

    std::size_t PendingCount() const;

private:
    struct Transfer;
    struct Finished {
        Completion completion;
        HttpResponse response;
    };

    void Finish(HttpRequestId id, HttpResponse response);
    void CollectDone();

    void* _multi = nullptr;
    HttpRequestId _nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> _transfers;
    std::vector<std::pair<HttpRequestId, Finished>> _finished;
};

} // namespace platform
