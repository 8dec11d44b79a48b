#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Seconds of monotonic real time; the runtime hands in its clock, tests a value they set.
using RealTimeSource = std::function<double()>;

// Answers "does this host answer, and how fast?" with a timed TCP connect, since unprivileged ICMP
// echo is closed on the desktop. A host that accepts or refuses the connection has answered; no
// answer within the time-out is a miss. Nothing blocks: the owner calls Poll() each frame and the
// completion runs from there. A numeric address is used as it is; a host name is resolved off the
// main thread.
class EchoProbe {
public:
    using Completion = std::function<void(bool answered, int replyTimeMs)>;

    explicit EchoProbe(RealTimeSource now);
    ~EchoProbe();
    EchoProbe(const EchoProbe&) = delete;
    EchoProbe& operator=(const EchoProbe&) = delete;

    // Starts a probe, dropping one that is still running (its completion is not called).
    void Start(const std::string& host, std::uint16_t port, double timeoutSeconds,
               Completion completion = {});
    // Stops a running probe without calling its completion.
    void Cancel();
    void Poll();

    bool IsRunning() const { return _state == State::Running; }
    bool IsDone() const { return _state == State::Answered || _state == State::Missed; }
    bool IsAnswered() const { return _state == State::Answered; }
    // The time from Start to the answer, or -1 when there was none (yet).
    int ReplyTimeMs() const { return _replyTimeMs; }

private:
    enum class State { Idle, Running, Answered, Missed };
    struct Resolution;

    void Connect();
    void End(bool answered, double elapsed);
    void CloseSocket();

    RealTimeSource _now;
    State _state = State::Idle;
    double _startTime = 0;
    double _timeoutSeconds = 0;
    int _replyTimeMs = -1;
    int _socket = -1;
    bool _connectStarted = false;
    bool _answeredAtOnce = false;
    std::shared_ptr<Resolution> _resolution;
    Completion _completion;
};

} // namespace platform
