#pragma once

// A game server on 127.0.0.1 for the client's tests, written from the protocol: it deciphers each
// request, checks its "hash" against the account that owns the "__session" token, records what it
// received, and answers enciphered and signed (or, when a test asks, damaged in one way).

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../platform/LoopbackServers.h"
#include "../support/LoopbackPatience.h"
#include "platform/Crypto.h"
#include "platform/JsonRecord.h"

namespace playertest {

// Test secrets; the shipped configuration has none.
inline constexpr const char* kPeerKeyHex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
inline constexpr const char* kPeerIvHex = "0f0e0d0c0b0a09080706050403020100";
inline constexpr const char* kPeerPassword = "peer-hash-salt";

class GameServerPeer {
public:
    struct Received {
        std::string path;
        std::string json;        // the deciphered record
        std::string base64;      // the signed text
        bool hashValid = false;  // the "hash" header matched for the token's account
        std::string userId;      // the account the token belongs to ("" for an unknown token)
        std::string contentType; // the headers as they arrived
        std::string hash;
        std::string hashAlgorithm;
        std::string token;
        std::string body;
    };

    enum class HashMode { Correct, UpperCase, Missing, Empty, Wrong };

    struct Answer {
        Answer() = default;
        Answer(int status, std::string json, HashMode hash = HashMode::Correct, bool quoted = true)
            : status(status), json(std::move(json)), hash(hash), quoted(quoted) {}
        // An answer whose body is this text as it stands.
        static Answer Raw(int status, std::string body) {
            Answer answer(status, {});
            answer.rawBody = std::move(body);
            return answer;
        }

        int status = 200;
        std::string json; // the answer record's JSON; its "salt" signs the answer
        HashMode hash = HashMode::Correct;
        bool quoted = true;                 // the plain text is the Base64 text in quotes
        std::optional<std::string> rawBody; // sent as the body instead of the enciphered answer
        std::chrono::milliseconds delay{0};
        // An answer held back until this holds (asked on the server's thread with the peer's lock held,
        // so it must not call the peer), the loopback's patience at most: an answer that must come after
        // another one waits for that one, not for a time.
        std::function<bool()> holdUntil;
    };

    using Handler = std::function<Answer(const Received&)>;

    GameServerPeer() {
        _server.Post(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        });
        _running.emplace(_server);
    }
    ~GameServerPeer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _server.stop();
        _running.reset();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_running->Port()); }

    // The account whose requests carry this token.
    void AddAccount(const std::string& token, const std::string& userId) {
        std::lock_guard lock(_mutex);
        _accounts[token] = userId;
    }
    // How a path answers; unset paths answer OK (200) with a fresh salt and `serverTimestamp`.
    void On(const std::string& path, Handler handler) {
        std::lock_guard lock(_mutex);
        _handlers[path] = std::move(handler);
    }
    void SetServerTimestamp(std::int64_t seconds) {
        std::lock_guard lock(_mutex);
        _serverTimestamp = seconds;
    }
    std::vector<Received> Requests() const {
        std::lock_guard lock(_mutex);
        return _received;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(_mutex);
        return _received.size();
    }

    // An answer record's JSON with the common fields.
    static std::string Record(int returnCode, std::int64_t serverTimestamp, const std::string& salt = "77",
                              const std::string& extraFields = {}) {
        return "{\"salt\":\"" + salt + "\",\"serverTimestamp\":" + std::to_string(serverTimestamp) +
               ",\"isSuccess\":" + (returnCode == 200 ? "true" : "false") +
               ",\"returnCode\":" + std::to_string(returnCode) + extraFields + "}";
    }

    // The protocol's digest: lowercase hex SHA-1 over password, salt, user id and Base64 text.
    static std::string Sign(const std::string& salt, const std::string& userId, const std::string& base64) {
        return platform::ToHex(platform::Sha1(std::string(kPeerPassword) + salt + userId + base64));
    }

private:
    void Serve(const httplib::Request& request, httplib::Response& response) {
        Received received;
        received.path = request.matches[1];
        received.body = request.body;
        received.contentType = request.get_header_value("Content-Type");
        received.hash = request.get_header_value("hash");
        received.hashAlgorithm = request.get_header_value("hash-algorithm");
        received.token = CookieValue(request.get_header_value("Cookie"), "__session");
        const platform::Bytes key = platform::FromHex(kPeerKeyHex).Value();
        const platform::Bytes iv = platform::FromHex(kPeerIvHex).Value();

        Handler handler;
        std::int64_t now = 0;
        {
            std::lock_guard lock(_mutex);
            auto account = _accounts.find(received.token);
            received.userId = account != _accounts.end() ? account->second : std::string();
            auto found = _handlers.find(received.path);
            if (found != _handlers.end()) {
                handler = found->second;
            }
            now = _serverTimestamp;
        }

        auto body = platform::ParseJson(request.body);
        if (body && body.Value().is_object() && body.Value().contains("encryptedRequestJson") &&
            body.Value()["encryptedRequestJson"].is_string()) {
            auto cipher = platform::Base64Decode(body.Value()["encryptedRequestJson"].get<std::string>());
            auto plain = cipher ? platform::AesCbcDecrypt(key, iv, cipher.Value())
                                : platform::Result<platform::Bytes>::Fail("");
            if (plain) {
                received.base64 = platform::TextOf(plain.Value());
                auto json = platform::Base64Decode(received.base64);
                if (json) {
                    received.json = platform::TextOf(json.Value());
                }
            }
        }
        std::string salt;
        if (auto record = platform::ParseJson(received.json); record && record.Value().is_object() &&
                                                              record.Value().contains("salt") &&
                                                              record.Value()["salt"].is_string()) {
            salt = record.Value()["salt"].get<std::string>();
        }
        received.hashValid =
            !received.base64.empty() && received.hash == Sign(salt, received.userId, received.base64);
        {
            std::lock_guard lock(_mutex);
            _received.push_back(received);
        }

        Answer answer = handler ? handler(received) : Answer{200, Record(200, now)};
        if (answer.delay.count() > 0) {
            // A slow answer, cut short when the peer goes away so no test waits for it.
            std::unique_lock lock(_mutex);
            _wake.wait_for(lock, answer.delay, [this] { return _stopping; });
        }
        if (answer.holdUntil) {
            const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
            std::unique_lock lock(_mutex);
            while (!_stopping && !answer.holdUntil() && std::chrono::steady_clock::now() < limit)
                _wake.wait_for(lock, std::chrono::milliseconds(1));
        }
        response.status = answer.status;
        if (answer.rawBody) {
            response.set_content(*answer.rawBody, "application/json");
            return;
        }
        // Found by text, so that an answer with bytes that are not UTF-8 is signed too.
        std::string answerSalt;
        if (const std::size_t at = answer.json.find("\"salt\":\""); at != std::string::npos) {
            const std::size_t from = at + 8;
            answerSalt = answer.json.substr(from, answer.json.find('"', from) - from);
        }
        const std::string base64 = platform::Base64Encode(platform::BytesOf(answer.json));
        const std::string plain = answer.quoted ? "\"" + base64 + "\"" : base64;
        const std::string cipher =
            platform::Base64Encode(platform::AesCbcEncrypt(key, iv, platform::BytesOf(plain)).Value());
        std::string hash = Sign(answerSalt, received.userId, base64);
        switch (answer.hash) {
        case HashMode::Correct:
            break;
        case HashMode::UpperCase:
            for (char& c : hash) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            break;
        case HashMode::Missing:
            hash.clear();
            break;
        case HashMode::Empty:
            hash.clear();
            response.set_header("hash", "");
            break;
        case HashMode::Wrong:
            hash[0] = hash[0] == '0' ? '1' : '0';
            break;
        }
        if (!hash.empty()) {
            response.set_header("hash", hash);
        }
        response.set_content("{\"encryptedResponseJson\":\"" + cipher + "\"}", "application/json");
    }

    static std::string CookieValue(const std::string& header, const std::string& name) {
        const std::string prefix = name + "=";
        std::size_t at = 0;
        while (at < header.size()) {
            std::size_t end = header.find(';', at);
            if (end == std::string::npos) {
                end = header.size();
            }
            std::string part = header.substr(at, end - at);
            while (!part.empty() && part.front() == ' ') {
                part.erase(part.begin());
            }
            if (part.rfind(prefix, 0) == 0) {
                return part.substr(prefix.size());
            }
            at = end + 1;
        }
        return {};
    }

    httplib::Server _server;
    std::optional<testing_support::HttpServer> _running;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::map<std::string, std::string> _accounts;
    std::map<std::string, Handler> _handlers;
    std::vector<Received> _received;
    std::int64_t _serverTimestamp = 1'800'000'000;
};

} // namespace playertest
