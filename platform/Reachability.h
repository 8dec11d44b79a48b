#pragma once

#include "platform/EchoProbe.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class NetworkReachability { NotReachable, LocalNetwork };

// Watches whether the internet is available. On the desktop a setting decides, or a timed TCP
// connect to the configured server host, repeated every interval. Poll() once per frame; the
// change event is raised from there.
class Reachability {
public:
    enum class Mode { Probe, AlwaysOnline, AlwaysOffline };

    struct Settings {
        Mode mode = Mode::Probe;
        std::string host; // empty: nothing to reach, so offline
        std::uint16_t port = 443;
        double intervalSeconds = 10;
        double timeoutSeconds = 3;
    };

    Reachability(Settings settings, RealTimeSource now);

    bool IsInternetAvailable() const { return _available; }
    // The device's own view of its network; on the desktop it follows the same decision.
    NetworkReachability GetNetworkReachability() const {
        return _available ? NetworkReachability::LocalNetwork : NetworkReachability::NotReachable;
    }

    void Poll();

    // Raised with the new value whenever availability changes.
    std::function<void(bool)> OnStatusChanged;

private:
    void OnProbeCompleted(bool answered);

    Settings _settings;
    RealTimeSource _now;
    EchoProbe _probe;
    bool _available = false;
    bool _probing = false;
    double _nextProbeTime = 0;
};

} // namespace platform
