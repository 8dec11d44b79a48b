/*
 * Runs one timed probe at a time from Poll() and turns each answer into the availability flag,
 * raising the change event only when the flag flips.
 */
#include "platform/Reachability.h"

#include <utility>

namespace platform {

Reachability::Reachability(Settings settings, RealTimeSource now)
    : _settings(std::move(settings)), _now(now), _probe(std::move(now)),
      _available(_settings.mode == Mode::AlwaysOnline) {}

void Reachability::Poll() {
    if (_settings.mode != Mode::Probe || _settings.host.empty()) {
        return;
    }
    if (_probing) {
        _probe.Poll();
    } else if (_now() >= _nextProbeTime) {
        // The answer is looked for from the next frame on.
        _probing = true;
        _probe.Start(_settings.host, _settings.port, _settings.timeoutSeconds,
                     [this](bool answered, int) { OnProbeCompleted(answered); });
    }
}

void Reachability::OnProbeCompleted(bool answered) {
    _probing = false;
    // The interval counts from the answer, not the start: a probe begun at 0 and answered at 3 is
    // followed by another from 13 on.
    _nextProbeTime = _now() + _settings.intervalSeconds;
    if (answered == _available) {
        return;
    }
    _available = answered;
    if (OnStatusChanged) {
        OnStatusChanged(_available);
    }
}

} // namespace platform
