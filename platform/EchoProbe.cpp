#include "platform/EchoProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

// The outcome of a name look-up, shared with the thread that does it. The thread holds its own
// reference, so a probe that is cancelled or destroyed simply stops caring.
struct EchoProbe::Resolution {
    std::mutex mutex;
    bool finished = false;
    bool found = false;
    sockaddr_storage address{};
    socklen_t length = 0;
};

namespace {

bool Lookup(const std::string& host, std::uint16_t port, int flags, sockaddr_storage& address,
            socklen_t& length) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    freeaddrinfo(found);
    return true;
}

} // namespace

EchoProbe::EchoProbe(RealTimeSource now) : _now(std::move(now)) {}

EchoProbe::~EchoProbe() {
    CloseSocket();
}

void EchoProbe::Start(const std::string& host, std::uint16_t port, double timeoutSeconds,
                      Completion completion) {
    Cancel();
    _state = State::Running;
    _startTime = _now();
    _timeoutSeconds = timeoutSeconds;
    _replyTimeMs = -1;
    _answeredAtOnce = false;
    _connectStarted = false;
    _completion = std::move(completion);
    _resolution = std::make_shared<Resolution>();
    if (host.empty() || port == 0) {
        _resolution->finished = true; // nothing to reach: a miss on the next Poll()
        return;
    }
    if (Lookup(host, port, AI_NUMERICHOST, _resolution->address, _resolution->length)) {
        _resolution->finished = true;
        _resolution->found = true;
        Connect();
        return;
    }
    // A host name: the look-up may take seconds, so it runs on a thread of its own.
    std::thread([resolution = _resolution, host, port] {
        sockaddr_storage address{};
        socklen_t length = 0;
        const bool found = Lookup(host, port, AI_ADDRCONFIG, address, length);
        std::lock_guard lock(resolution->mutex);
        resolution->found = found;
        resolution->address = address;
        resolution->length = length;
        resolution->finished = true;
    }).detach();
}

void EchoProbe::Connect() {
    _connectStarted = true;
    const auto& address = _resolution->address;
    _socket = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_socket < 0) {
        return;
    }
    if (connect(_socket, reinterpret_cast<const sockaddr*>(&address), _resolution->length) == 0 ||
        errno == ECONNREFUSED) {
        _answeredAtOnce = true; // reported on the next Poll(), like any other answer
    } else if (errno != EINPROGRESS) {
        CloseSocket();
    }
}

void EchoProbe::Cancel() {
    CloseSocket();
    _resolution.reset();
    _completion = nullptr;
    if (_state == State::Running) {
        _state = State::Idle;
    }
}

void EchoProbe::Poll() {
    if (_state != State::Running) {
        return;
    }
    const double elapsed = _now() - _startTime;
    if (elapsed >= _timeoutSeconds) {
        End(false, elapsed);
        return;
    }
    if (!_connectStarted) {
        bool finished = false;
        bool found = false;
        {
            std::lock_guard lock(_resolution->mutex);
            finished = _resolution->finished;
            found = _resolution->found;
        }
        if (!finished) {
            return;
        }
        if (!found) {
            End(false, elapsed);
            return;
        }
        Connect();
    }
    if (_answeredAtOnce) {
        End(true, elapsed);
        return;
    }
    if (_socket < 0) { // the connect could not even start (no route, no such family)
        End(false, elapsed);
        return;
    }
    pollfd entry{_socket, POLLOUT, 0};
    if (poll(&entry, 1, 0) <= 0) {
        return;
    }
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(_socket, SOL_SOCKET, SO_ERROR, &error, &length);
    End(error == 0 || error == ECONNREFUSED, elapsed);
}

void EchoProbe::End(bool answered, double elapsed) {
    CloseSocket();
    _resolution.reset();
    _state = answered ? State::Answered : State::Missed;
    _replyTimeMs = answered ? static_cast<int>(std::lround(elapsed * 1000.0)) : -1;
    // Last, since the completion may start another probe or destroy this one.
    if (auto completion = std::move(_completion)) {
        _completion = nullptr;
        completion(answered, _replyTimeMs);
    }
}

void EchoProbe::CloseSocket() {
    if (_socket >= 0) {
        close(_socket);
        _socket = -1;
    }
}

} // namespace platform
