/*
 * Runs HttpClient against servers on the loopback interface and checks what it sends, how it
 * reports answers and failures, and which addresses it refuses. Send() takes a request with a
 * completion, and the completion runs later from Poll(), so most tests go through Exchange, which
 * polls until the answer is there. HttpServer wraps a cpp-httplib server for well-formed traffic,
 * while RawServer accepts connections and stays silent or writes fixed bytes, for cases a proper
 * server would not produce. A throwaway certificate serves the TLS test, and the last test checks
 * the address rules directly.
 */
#include "platform/HttpClient.h"
#include "platform/Url.h"

#include "../support/LoopbackPatience.h"
#include "LoopbackServers.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpError;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResponse;
using testing_support::HttpServer;
using testing_support::RawServer;

namespace {

// Polls like the frame loop does until the completion has run (or a safety limit passes).
HttpResponse Exchange(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> result;
    int calls = 0;
    client.Send(std::move(request), [&](const HttpResponse& response) {
        result = response;
        ++calls;
    });
    const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
    while (!result && std::chrono::steady_clock::now() < limit) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // One more poll after the result gives a completion that wrongly runs twice the chance to show
    // up in the count.
    client.Poll();
    EXPECT_EQ(calls, 1);
    // If time ran out, the caller still gets a response marked as failed, so its checks fail with
    // a message instead of reading an empty optional.
    if (!result) {
        result.emplace();
        result->error = HttpError::Transport;
        result->errorMessage = "no completion";
    }
    return *result;
}

// Builds a request with a limit of 2 s for connecting and 5 s in total. The method stays at
// HttpRequest's default, and tests that need other values change them afterwards.
HttpRequest Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    request.connectTimeout = 2s;
    request.timeout = 5s;
    return request;
}

} // namespace

TEST(HttpClient, PostCarriesHeadersCookiesAndBodyAndReadsTheAnswer) {
    httplib::Server server;
    httplib::Request seen;
    server.Post("/common/getServerInfo", [&](const httplib::Request& request, httplib::Response& response) {
        // The handler runs on a server thread. Reading the copy is sound because Exchange returns
        // after the answer has arrived, and the server sends that after the handler is finished.
        seen = request;
        response.status = 200;
        response.set_header("Hash", "ABCdef");
        // cpp-httplib keeps both values and sends the header twice, which allows the check below
        // that Header() returns the first.
        response.set_header("X-Twice", "first");
        response.set_header("X-Twice", "second");
        response.set_content(R"({"encryptedResponseJson":"x"})", "application/json");
    });
    HttpServer running(server);

    HttpClient client;
    HttpRequest request = Get(running.Url("/common/getServerInfo"));
    request.method = HttpMethod::Post;
    request.headers = {{"Content-Type", "application/json; charset=UTF-8"},
                       {"hash", "0123abcd"},
                       {"hash-algorithm", "sha1"}};
    request.cookies = {{"__session", "token.part-1_2"}, {"second", "two"}};
    request.body = R"({"encryptedRequestJson":"QUJD"})";
    const HttpResponse response = Exchange(client, request);

    ASSERT_TRUE(response.HasResponse()) << response.errorMessage;
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(seen.get_header_value("hash"), "0123abcd");
    EXPECT_EQ(seen.get_header_value("hash-algorithm"), "sha1");
    // The cookies travel in a single Cookie header, joined by "; " in the order they were given.
    EXPECT_EQ(seen.get_header_value("Cookie"), "__session=token.part-1_2; second=two");
    EXPECT_EQ(seen.body, request.body);

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"encryptedResponseJson":"x"})");
    // Header names are not case-sensitive in HTTP, so any spelling has to find what the server
    // sent as "Hash".
    for (const char* name : {"hash", "HASH", "Hash"}) {
        ASSERT_TRUE(response.Header(name).has_value()) << name;
        EXPECT_EQ(*response.Header(name), "ABCdef");
    }
    EXPECT_EQ(response.Header("x-twice").value_or(""), "first");
    EXPECT_FALSE(response.Header("missing").has_value());
}

TEST(HttpClient, ErrorStatusesAreAnswersNotTransportFailures) {
    httplib::Server server;
    server.Get("/denied", [](const httplib::Request&, httplib::Response& response) {
        response.status = 401;
        response.set_content("who are you", "text/plain");
    });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    HttpServer running(server);
    HttpClient client;

    const HttpResponse denied = Exchange(client, Get(running.Url("/denied")));
    // HasResponse() says that the server answered, not that it agreed; callers have to look at the
    // status as well.
    ASSERT_TRUE(denied.HasResponse());
    EXPECT_EQ(denied.status, 401);
    EXPECT_EQ(denied.body, "who are you");

    const HttpResponse empty = Exchange(client, Get(running.Url("/empty")));
    ASSERT_TRUE(empty.HasResponse());
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.body, "");
}

// An answer is never held in memory beyond the request's limit, whether its length is announced or
// only seen while it arrives.
TEST(HttpClient, BodiesBeyondTheLimitFailTheRequest) {
    httplib::Server server;
    server.Get("/sized", [](const httplib::Request& request, httplib::Response& response) {
        // set_content announces the length up front, so the client can know from the headers that
        // the body is too large.
        response.set_content(std::string(std::stoul(request.get_param_value("n")), 'x'), "text/plain");
    });
    server.Get("/streamed", [](const httplib::Request& request, httplib::Response& response) {
        const std::size_t size = std::stoul(request.get_param_value("n"));
        // Chunked transfer announces no total, so here the client has to count the bytes as they
        // arrive.
        response.set_chunked_content_provider(
            "text/plain", [size](std::size_t offset, httplib::DataSink& sink) {
                // Sends at most 300 bytes at a time. For 1001 bytes the pieces are 300, 300, 300
                // and 101, so the limit of 1000 is passed only within the last one.
                const std::string piece(std::min<std::size_t>(size - offset, 300), 'y');
                sink.write(piece.data(), piece.size());
                if (offset + piece.size() >= size)
                    sink.done();
                return true;
            });
    });
    HttpServer running(server);
    HttpClient client;
    for (const char* path : {"/sized", "/streamed"}) {
        // 1000 is exactly the limit and must pass, 1001 is the smallest size that must fail, and
        // 5000 is far beyond.
        for (std::size_t size : {1000u, 1001u, 5000u}) {
            HttpRequest request = Get(running.Url(std::string(path) + "?n=" + std::to_string(size)));
            request.maxResponseBodyBytes = 1000;
            const HttpResponse response = Exchange(client, request);
            if (size <= 1000) {
                ASSERT_TRUE(response.HasResponse()) << path << " " << response.errorMessage;
                EXPECT_EQ(response.body.size(), size) << path;
            } else {
                // A body that is too large is not handed over in part, and the status is cleared
                // too, so the result cannot pass for a short answer.
                EXPECT_EQ(response.error, HttpError::TooLarge) << path << " " << size;
                EXPECT_TRUE(response.body.empty());
                EXPECT_EQ(response.status, 0);
            }
        }
    }
}

TEST(HttpClient, RequestsInFlightTogetherEachGetTheirOwnAnswer) {
    httplib::Server server;
    server.Get(R"(/echo/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("answer " + request.matches[1].str(), "text/plain");
    });
    HttpServer running(server);
    HttpClient client;

    // Sized in advance because the answers may arrive in any order and each is stored at its own
    // index.
    std::vector<std::string> answers(5);
    int done = 0;
    for (int i = 0; i < 5; ++i) {
        // i is captured by value, since by the time a completion runs the loop has moved on; the
        // shared results are captured by reference.
        client.Send(Get(running.Url("/echo/" + std::to_string(i))), [&, i](const HttpResponse& response) {
            answers[i] = response.body;
            ++done;
        });
    }
    // Exactly 5, however fast the server is, because a request stays pending until Poll() has run
    // its completion.
    EXPECT_EQ(client.PendingCount(), 5u);
    const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
    while (done < 5 && std::chrono::steady_clock::now() < limit) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(answers[i], "answer " + std::to_string(i));
    }
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(HttpClient, ServerThatNeverAnswersEndsAtTheTotalTimeOut) {
    RawServer silent; // accepts, reads, never writes
    HttpClient client;
    HttpRequest request = Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    // Replaces the 5 s from Get, so that the two bounds on the elapsed time can tell the request's
    // own limit from that default.
    request.timeout = 300ms;

    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response = Exchange(client, request);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(response.error, HttpError::TimedOut) << response.errorMessage;
    EXPECT_FALSE(response.HasResponse());
    EXPECT_EQ(response.status, 0);
    // One accepted connection shows that the time ran out while waiting for the answer, not while
    // connecting, and that the request was not tried again.
    EXPECT_EQ(silent.Accepted(), 1);
    // The lower bound catches a client that gives up early and merely calls it a time-out.
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, 5s);
}

TEST(HttpClient, TransportFailuresAreNeverAnswers) {
    // An answer cut off before its announced length, and one that is not HTTP at all.
    RawServer truncated("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part");
    RawServer garbage("SSH-2.0-not-http\r\n");
    const std::uint16_t closed = testing_support::ClosedPort();

    struct Case {
        std::uint16_t port;
        HttpError error;
    };
    for (const Case& c :
         {Case{truncated.Port(), HttpError::Transport}, Case{garbage.Port(), HttpError::Transport},
          Case{closed, HttpError::ConnectFailed}}) {
        SCOPED_TRACE(c.port);
        HttpClient client;
        const HttpResponse response =
            Exchange(client, Get("http://127.0.0.1:" + std::to_string(c.port) + "/"));
        // Nothing listens on the closed port, which gives ConnectFailed; the other two connect
        // first and fail afterwards, which gives Transport.
        EXPECT_EQ(response.error, c.error)
            << platform::ToString(response.error) << " " << response.errorMessage;
        // The truncated answer did carry status 200 and a header. Neither may show through, or a
        // caller that looks at the status alone would take the failure for a success.
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(response.body, "");
        EXPECT_TRUE(response.headers.empty());
    }
}

TEST(HttpClient, RefusesInsecureOrMalformedRequestsWithoutTraffic) {
    // The listener would answer a request properly, so one that slipped through would show both as
    // a success and in the count of accepted connections.
    RawServer listener("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    const std::string port = std::to_string(listener.Port());
    HttpClient client;

    struct Case {
        HttpRequest request;
        HttpError error;
    };
    // A line break inside the value would end the header and begin another one of the sender's
    // choosing.
    HttpRequest injectedHeader = Get("http://127.0.0.1:" + port + "/");
    injectedHeader.headers = {{"hash", "x\r\nX-Injected: 1"}};
    // A semicolon separates cookies, so this value would arrive as two: the session and admin=1.
    HttpRequest injectedCookie = Get("http://127.0.0.1:" + port + "/");
    injectedCookie.cookies = {{"__session", "token; admin=1"}};
    // HTTP does not allow a space in a header name.
    HttpRequest badHeaderName = Get("http://127.0.0.1:" + port + "/");
    badHeaderName.headers = {{"bad name", "x"}};
    // Plain HTTP to a host that is not loopback is InsecureUrl; an unsupported scheme, an
    // unreadable address or a malformed header or cookie is InvalidRequest. The second host merely
    // starts like a loopback address and belongs to example.com.
    const std::vector<Case> cases = {
        {Get("http://example.com/"), HttpError::InsecureUrl},
        {Get("http://127.0.0.1.example.com:" + port + "/"), HttpError::InsecureUrl},
        {Get("ftp://127.0.0.1:" + port + "/"), HttpError::InvalidRequest},
        {Get("not an address"), HttpError::InvalidRequest},
        {injectedHeader, HttpError::InvalidRequest},
        {injectedCookie, HttpError::InvalidRequest},
        {badHeaderName, HttpError::InvalidRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.url);
        bool called = false;
        HttpResponse result;
        client.Send(c.request, [&](const HttpResponse& response) {
            called = true;
            result = response;
        });
        EXPECT_FALSE(called) << "completions run from Poll(), never from Send()";
        // A single poll is enough, since a refused request has no network traffic to wait for.
        client.Poll();
        ASSERT_TRUE(called);
        EXPECT_EQ(result.error, c.error);
    }
    EXPECT_EQ(listener.Accepted(), 0);
}

TEST(HttpClient, CancelAnswersOnceAndShutdownAnswersNothing) {
    RawServer silent;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.Port()) + "/";
    HttpClient client;

    std::vector<HttpError> results;
    const auto id =
        client.Send(Get(url), [&](const HttpResponse& response) { results.push_back(response.error); });
    client.Poll();
    // Cancel accepts the request but does not run the completion itself; that is left to the next
    // Poll, as with any other result. The poll after that must not deliver it again.
    EXPECT_TRUE(client.Cancel(id));
    EXPECT_FALSE(client.Cancel(id + 100));
    EXPECT_TRUE(results.empty());
    client.Poll();
    client.Poll();
    EXPECT_EQ(results, std::vector<HttpError>{HttpError::Cancelled});
    // Once its completion has run, an id is no longer known, just like one that was not given out.
    EXPECT_FALSE(client.Cancel(id));

    bool called = false;
    // Two kinds of work are open when Shutdown comes: a request already under way and a refused
    // one whose completion is still waiting for a poll. Both must be dropped without a call.
    client.Send(Get(url), [&](const HttpResponse&) { called = true; });
    client.Poll();
    client.Send(Get("http://example.com/"), [&](const HttpResponse&) { called = true; });
    client.Shutdown();
    EXPECT_EQ(client.PendingCount(), 0u);
    client.Poll();
    EXPECT_FALSE(called);
}

namespace {

// A throwaway self-signed certificate for "localhost".
struct SelfSignedCertificate {
    std::filesystem::path folder;
    std::filesystem::path certificate;
    std::filesystem::path key;

    SelfSignedCertificate() {
        // The process id and the clock reading keep test programs that run side by side from
        // sharing a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("calvix-tls-" + std::to_string(::getpid()) + "-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder);
        certificate = folder / "cert.pem";
        key = folder / "key.pem";

        EVP_PKEY* pkey = EVP_EC_gen("P-256");
        X509* x509 = X509_new();
        // Versions are counted from zero in the certificate, so 2 means X.509 v3.
        X509_set_version(x509, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        // Valid from one minute ago until an hour from now, so that it is in force when the test
        // uses it.
        X509_gmtime_adj(X509_getm_notBefore(x509), -60);
        X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
        X509_set_pubkey(x509, pkey);
        // This pointer belongs to the certificate: adding the entry changes the subject in place,
        // and the name must not be freed separately.
        X509_NAME* name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        // Using the subject as its own issuer, and signing below with its own key, is what makes
        // the certificate self-signed.
        X509_set_issuer_name(x509, name);
        // Signing comes last because the signature covers the fields set above; a later change
        // would make it invalid.
        X509_sign(x509, pkey, EVP_sha256());

        FILE* file = std::fopen(certificate.c_str(), "w");
        PEM_write_X509(file, x509);
        std::fclose(file);
        file = std::fopen(key.c_str(), "w");
        // No cipher and no passphrase, so the server can load the key without asking for one.
        PEM_write_PrivateKey(file, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(file);
        X509_free(x509);
        EVP_PKEY_free(pkey);
    }
    ~SelfSignedCertificate() { std::filesystem::remove_all(folder); }
};

} // namespace

TEST(HttpClient, UntrustedCertificateIsRefused) {
    // Declared before the server, so the certificate files are deleted after the server is gone.
    SelfSignedCertificate certificate;
    httplib::SSLServer server(certificate.certificate.c_str(), certificate.key.c_str());
    ASSERT_TRUE(server.is_valid());
    bool served = false;
    server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
        served = true;
        response.set_content("secret", "text/plain");
    });
    HttpServer running(server);

    HttpClient client;
    // The name matches the certificate and the dates are valid, so what is left to object to is
    // that no trusted authority vouches for it.
    const HttpResponse response =
        Exchange(client, Get("https://localhost:" + std::to_string(running.Port()) + "/"));
    EXPECT_EQ(response.error, HttpError::Tls) << response.errorMessage;
    EXPECT_EQ(response.body, "");
    // The handler must not have run: the client has to break off during the handshake, before it
    // sends the request.
    EXPECT_FALSE(served);
}

TEST(Url, OnlyHttpsOrLoopbackHttpIsAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The whole 127.x.x.x block counts as loopback, while for IPv6 just ::1 does. Scheme and host
    // are compared without regard to case. A loopback name or address has to be the entire host,
    // not just its beginning.
    const Case cases[] = {
        {"https://game.example.com/api", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.200.3.4/", true},
        {"http://localhost/", true},
        {"HTTP://LocalHost:1/", true},
        {"http://[::1]:9000/", true},
        {"http://game.example.com/api", false},
        {"http://localhost.example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://127.0.0.1@example.com/", false}, // user info, not the host
        {"http://128.0.0.1/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsAllowedHttpUrl(c.url), c.allowed) << c.url;
    }
    const auto parts = platform::ParseUrl("https://Game.Example.com/base");
    ASSERT_TRUE(parts.has_value());
    // Parsing puts the host in lower case and fills in 443 where an https address names no port,
    // so later comparisons need not deal with either.
    EXPECT_EQ(parts->scheme, "https");
    EXPECT_EQ(parts->host, "game.example.com");
    EXPECT_EQ(parts->port, 443);
}
