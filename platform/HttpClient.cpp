/*
 * Runs HTTP requests through one libcurl multi handle. Send() checks a request, sets up a Transfer
 * and files it under its id in _transfers; Poll() lets curl move the bytes, and curl calls
 * OnHeader and OnBody to fill the response. CollectDone() turns curl's result into an HttpResponse
 * and Finish() moves the entry to _finished, from where Poll() calls the completion. Rejected and
 * cancelled requests go into _finished too, so neither Send() nor Cancel() runs a completion
 * itself. A pending id is in just one of the two containers.
 */
#include "platform/HttpClient.h"

#include "platform/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform {
namespace {

CURLM* AsMulti(void* handle) {
    return static_cast<CURLM*>(handle);
}

// curl_global_init must not race with itself, so clients built on several threads share one
// guarded call.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The sizes are compared first because std::equal reads as many characters from b as a holds. The
// lambda takes unsigned char since std::tolower is undefined for negative values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool HasLineBreakOrNul(std::string_view text) {
    // The length 3 is spelled out because the set itself contains a NUL; without it the view would
    // end before that character and look for only two.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A header name is an HTTP token; a value may not end the line early.
bool IsValidHeader(const HttpHeader& header) {
    // The empty name needs its own test, as all_of is true for an empty range.
    if (header.name.empty() || HasLineBreakOrNul(header.value)) {
        return false;
    }
    return std::all_of(header.name.begin(), header.name.end(), [](unsigned char c) {
        return std::isalnum(c) ||
               std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// Send() joins cookies as "name=value; name=value". A ';' inside would begin another cookie, and a
// '=' in the name would move the split: name "a=b" with value "c" would read as "a" holding "b=c".
// A '=' in the value does no harm.
bool IsValidCookie(const std::pair<std::string, std::string>& cookie) {
    const auto bad = [](std::string_view text) {
        return HasLineBreakOrNul(text) || text.find(';') != std::string_view::npos;
    };
    return !cookie.first.empty() && !bad(cookie.first) && !bad(cookie.second) &&
           cookie.first.find('=') == std::string::npos;
}

// Only failures a caller may want to tell apart get their own value; the rest become Transport.
// The write error caused by OnBody is not seen here, because CollectDone() tests tooLarge first.
HttpError ErrorFromCurl(CURLcode code) {
    switch (code) {
    case CURLE_URL_MALFORMAT:
        return HttpError::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpError::ResolveFailed;
    case CURLE_COULDNT_CONNECT:
        return HttpError::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HttpError::Tls;
    default:
        return HttpError::Transport;
    }
}

} // namespace

const char* ToString(HttpError error) {
    switch (error) {
    case HttpError::None:
        return "None";
    case HttpError::InvalidRequest:
        return "InvalidRequest";
    case HttpError::InsecureUrl:
        return "InsecureUrl";
    case HttpError::ResolveFailed:
        return "ResolveFailed";
    case HttpError::ConnectFailed:
        return "ConnectFailed";
    case HttpError::TimedOut:
        return "TimedOut";
    case HttpError::Tls:
        return "Tls";
    case HttpError::Transport:
        return "Transport";
    case HttpError::Cancelled:
        return "Cancelled";
    case HttpError::TooLarge:
        return "TooLarge";
    }
    // Reached only by a value outside the enumerators, since each of them has a case above.
    return "Unknown";
}

std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
    for (const auto& header : headers) {
        if (EqualsIgnoreCase(header.name, name)) {
            return std::string_view(header.value);
        }
    }
    return std::nullopt;
}

// State of one running request. curl keeps raw pointers to this object and to its errorBuffer, so
// it must not move; _transfers therefore holds it by unique_ptr, and a rehash moves only the
// pointer.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Completion completion;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;

    // curl does not copy the header list, so the easy handle goes before the list it points to. A
    // handle added to the multi must have been removed from it before this runs.
    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        // The body never exceeds maxBodyBytes, so the subtraction cannot wrap. With a limit of 10
        // and 8 bytes held, a chunk of 3 is refused (3 > 2) and a chunk of 2 is taken.
        if (size * count > transfer->maxBodyBytes - transfer->response.body.size()) {
            transfer->tooLarge = true;
            return 0; // curl ends the transfer with a write error
        }
        transfer->response.body.append(data, size * count);
        return size * count;
    }

    // curl calls this once per header line, with no terminating NUL, so the view is built from the
    // length. The blank line that ends the headers has no colon and is passed over. Returning
    // anything but the full size would abort the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& headers = static_cast<Transfer*>(self)->response.headers;
        const std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            headers.clear(); // a new response begins (after an interim 1xx answer)
        } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            if (!headers.empty()) { // an old-style folded continuation of the previous value
                headers.back().value += ' ';
                headers.back().value += Trim(line);
            }
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            headers.push_back(
                {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
        }
        return size * count;
    }
};

HttpClient::HttpClient() {
    InitCurlOnce();
    _multi = curl_multi_init();
}

// Easy handles must leave the multi before it is cleaned up, hence Shutdown() first.
HttpClient::~HttpClient() {
    Shutdown();
    curl_multi_cleanup(AsMulti(_multi));
}

HttpRequestId HttpClient::Send(HttpRequest request, Completion completion) {
    // Rejected requests use up an id as well, so the caller can match or cancel them like any
    // other.
    const HttpRequestId id = _nextId++;
    // Queues the failure for the next Poll(). It moves the completion away, so each use must be
    // followed by a return.
    auto reject = [&](HttpError error, std::string message) {
        HttpResponse response;
        response.error = error;
        response.errorMessage = std::move(message);
        _finished.emplace_back(id, Finished{std::move(completion), std::move(response)});
        return id;
    };

    const auto url = ParseUrl(request.url);
    if (!url || (url->scheme != "https" && url->scheme != "http")) {
        return reject(HttpError::InvalidRequest, "not an http or https address");
    }
    if (!IsAllowedHttpUrl(request.url)) {
        return reject(HttpError::InsecureUrl, "plain http is only allowed to a loopback host");
    }
    if (!std::all_of(request.headers.begin(), request.headers.end(), IsValidHeader)) {
        return reject(HttpError::InvalidRequest, "malformed header");
    }
    if (!std::all_of(request.cookies.begin(), request.cookies.end(), IsValidCookie)) {
        return reject(HttpError::InvalidRequest, "malformed cookie");
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        return reject(HttpError::Transport, "could not create a transfer");
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, url->scheme == "https" ? "https" : "http");
    // Redirects are handed to the caller as plain 3xx answers; a followed one would lead to an
    // address that has not passed the checks above.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes curl match the certificate's name against the host, which the peer check alone does
    // not do.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for time-outs, which do not mix with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    if (url->scheme == "http") {
        // Loopback traffic must stay on this machine, whatever proxy the environment names.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    transfer->maxBodyBytes = request.maxResponseBodyBytes;
    // Lets curl refuse an announced length over the limit before any body arrives. OnBody still
    // counts, because a length may not be announced, and because curl takes 0 as no limit while
    // OnBody then refuses the first byte.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // CollectDone() gets only the easy handle from curl and finds its Transfer through this
    // pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes; otherwise curl
        // would measure the body with strlen and stop at a NUL. The copy lets request go when
        // Send() returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    bool hasExpect = false;
    for (const auto& header : request.headers) {
        hasExpect = hasExpect || EqualsIgnoreCase(header.name, "Expect");
        // "Name;" is curl's way of sending a header with an empty value.
        const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (!hasExpect) {
        // No "100-continue" round trip before larger bodies.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (!request.cookies.empty()) {
        std::string cookie;
        for (const auto& [name, value] : request.cookies) {
            if (!cookie.empty()) {
                cookie += "; ";
            }
            cookie += name + "=" + value;
        }
        curl_easy_setopt(easy, CURLOPT_COOKIE, cookie.c_str());
    }

    if (curl_multi_add_handle(AsMulti(_multi), easy) != CURLM_OK) {
        return reject(HttpError::Transport, "could not start the transfer");
    }
    // Moved only now that nothing can fail any more, since reject() above still needs the
    // completion.
    transfer->completion = std::move(completion);
    _transfers.emplace(id, std::move(transfer));
    return id;
}

// A running transfer is taken out of curl and queued as cancelled. One that has ended but is still
// undelivered has its answer replaced, so its completion also sees Cancelled. Ids in the batch
// Poll() is delivering are in neither container and give false.
bool HttpClient::Cancel(HttpRequestId id) {
    HttpResponse cancelled;
    cancelled.error = HttpError::Cancelled;
    cancelled.errorMessage = "cancelled";
    if (auto it = _transfers.find(id); it != _transfers.end()) {
        curl_multi_remove_handle(AsMulti(_multi), it->second->easy);
        Completion completion = std::move(it->second->completion);
        _transfers.erase(it);
        _finished.emplace_back(id, Finished{std::move(completion), std::move(cancelled)});
        return true;
    }
    for (auto& [finishedId, finished] : _finished) {
        if (finishedId == id) {
            if (finished.response.error != HttpError::Cancelled) {
                finished.response = std::move(cancelled);
            }
            return true;
        }
    }
    return false;
}

// Destroys the Transfer, so the response has to be moved out of it beforehand.
void HttpClient::Finish(HttpRequestId id, HttpResponse response) {
    auto it = _transfers.find(id);
    if (it == _transfers.end()) {
        return;
    }
    curl_multi_remove_handle(AsMulti(_multi), it->second->easy);
    Completion completion = std::move(it->second->completion);
    _transfers.erase(it);
    _finished.emplace_back(id, Finished{std::move(completion), std::move(response)});
}

void HttpClient::CollectDone() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(AsMulti(_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        HttpResponse response = std::move(transfer->response);
        // Copied out because the message is no longer valid once Finish() removes the handle from
        // the multi.
        const CURLcode result = message->data.result;
        if (result == CURLE_OK) {
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &response.status);
            if (response.status <= 0) {
                response.error = HttpError::Transport;
                response.errorMessage = "no HTTP status in the answer";
            }
        } else if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = HttpError::TooLarge;
            response.errorMessage =
                "the answer is larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
        } else {
            response.error = ErrorFromCurl(result);
            // The buffer holds curl's detailed text if there was any; the general text for the
            // code stands in when it is empty.
            response.errorMessage =
                transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer : curl_easy_strerror(result);
        }
        if (response.error != HttpError::None) {
            // A broken exchange carries no answer, not a half-read one.
            response.status = 0;
            response.headers.clear();
            response.body.clear();
        }
        Finish(transfer->id, std::move(response));
    }
}

void HttpClient::Poll() {
    if (!_transfers.empty()) {
        int running = 0;
        curl_multi_perform(AsMulti(_multi), &running);
        CollectDone();
    }
    if (_finished.empty()) {
        return;
    }
    // Completions may send, cancel or even destroy this client: hand them a list of their own.
    auto finished = std::move(_finished);
    // A moved-from vector has no promised content, so it is emptied explicitly. Whatever
    // completions queue from here on waits for the next Poll().
    _finished.clear();
    for (auto& [id, done] : finished) {
        if (done.completion) {
            done.completion(done.response);
        }
    }
}

void HttpClient::Shutdown() {
    for (auto& [id, transfer] : _transfers) {
        curl_multi_remove_handle(AsMulti(_multi), transfer->easy);
    }
    _transfers.clear();
    _finished.clear();
}

std::size_t HttpClient::PendingCount() const {
    // Counts answers not yet delivered as well as running transfers; during Poll()'s callbacks the
    // current batch is already left out.
    return _transfers.size() + _finished.size();
}

} // namespace platform
