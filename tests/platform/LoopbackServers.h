#pragma once

// Small servers on 127.0.0.1 for the network tests. Nothing here reaches past this machine.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// An httplib server on a free loopback port, served on its own thread.
class HttpServer {
public:
    explicit HttpServer(httplib::Server& server) : _server(server) {
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~HttpServer() {
        _server.stop();
        _thread.join();
    }
    int Port() const { return _port; }
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server& _server;
    int _port = 0;
    std::thread _thread;
};

// A TCP socket listening on a free loopback port with a queue of `backlog` connections; its port in `port`.
inline int OpenLoopbackListener(int backlog, std::uint16_t& port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, backlog);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

// A raw TCP listener that accepts connections, reads what arrives and answers with a fixed text
// (or never, when the text is empty), then holds or closes the connection.
class RawServer {
public:
    explicit RawServer(std::string reply = {}, bool closeAfterReply = true)
        : _reply(std::move(reply)), _closeAfterReply(closeAfterReply) {
        _listener = OpenLoopbackListener(8, _port);
        _thread = std::thread([this] { Serve(); });
    }
    ~RawServer() {
        shutdown(_listener, SHUT_RDWR);
        _thread.join();
        close(_listener);
        std::lock_guard lock(_mutex);
        for (int fd : _open) {
            close(fd);
        }
    }
    std::uint16_t Port() const { return _port; }
    int Accepted() const { return _accepted.load(); }

private:
    void Serve() {
        for (;;) {
            const int fd = accept(_listener, nullptr, nullptr);
            if (fd < 0) {
                return;
            }
            ++_accepted;
            char buffer[4096];
            (void)!recv(fd, buffer, sizeof buffer, 0);
            if (!_reply.empty()) {
                (void)!send(fd, _reply.data(), _reply.size(), MSG_NOSIGNAL);
            }
            if (!_reply.empty() && _closeAfterReply) {
                close(fd);
            } else {
                std::lock_guard lock(_mutex);
                _open.push_back(fd);
            }
        }
    }

    std::string _reply;
    bool _closeAfterReply;
    int _listener = -1;
    std::uint16_t _port = 0;
    std::atomic<int> _accepted{0};
    std::thread _thread;
    std::mutex _mutex;
    std::vector<int> _open;
};

// A loopback port with nothing listening on it.
inline std::uint16_t ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace testing_support
