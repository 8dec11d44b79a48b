#pragma once

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

enum class LoopType {
    Restart, // every loop plays from the start again
    Yoyo,    // every other loop plays backwards
};

enum class TimeMode {
    Scaled,   // game time: stands still while the time scale is 0
    Unscaled, // frame time, whatever the time scale
};

// Boundaries closer than this (in seconds) count as reached, so that frame deltas summed in
// floating point land on the frame a boundary falls in rather than one frame late.
inline constexpr double kTweenTimeEpsilon = 1e-6;

class SequenceNode;

// The shared body of tweens and sequences, owned by the manager (a root) or by the sequence it
// was added to. Callers hold it through the handles of Tween.h, never directly.
//
// Local time runs from 0 to TotalDuration(): first the delay, then the loops. A loop's end belongs
// to that loop, so a tween sits on its end value at the exact moment it ends; the next loop
// begins as soon as time moves past it.
class TweenNode {
public:
    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode() = default;

    // Length of one loop, the delay excluded.
    virtual double LoopDuration() const = 0;
    // Delay plus every loop; infinite for endless loops.
    double TotalDuration() const;
    double Elapsed() const { return _time; }

    // Moves local time to `time` (clamped into [0, TotalDuration()]): starts the node when the
    // delay has passed, crosses loops, renders, and raises the callbacks on the way.
    void GoTo(double time);
    // Jumps to the end (for endless loops, the end of the current loop) and raises the completion.
    // From inside the node's own callbacks this happens once they return.
    void Complete();
    // Ends the node for good (and everything nested in it), raising the kill callback once.
    void Die();
    // Completes (when asked), then dies.
    void Kill(bool complete);

    bool IsDead() const { return _dead; }
    bool IsStarted() const { return _started; }
    bool IsCompleted() const { return _completed; }
    bool LinkExpired() const { return _linked && _link.expired(); }
    bool IsLinkedTo(const std::weak_ptr<const void>& owner) const;
    SequenceNode* Parent() const { return _parent; }

    // Settings (meant for before the first update).
    double _delay = 0.0;
    int _loops = 1; // below 0: without end
    LoopType _loopType = LoopType::Restart;
    TimeMode _timeMode = TimeMode::Scaled;
    Ease _ease = kDefaultEase;
    double _overshoot = kDefaultBackOvershoot;
    std::shared_ptr<const AnimationCurve> _curve;
    bool _relative = false;
    bool _shortestAngles = false;
    std::weak_ptr<const void> _link;
    bool _linked = false;
    std::function<void()> _onStart, _onUpdate, _onComplete, _onKill;

protected:
    friend class SequenceNode;

    // Captures what the node animates from, when its delay has passed.
    virtual void Begin() {}
    // Moves the content of one loop from position `from` to `to` (both within the loop; `from`
    // is kBeforeLoop when the loop has not been entered yet). Only a forward move with `fire`
    // raises the callbacks it crosses.
    virtual void MoveContent(double from, double to, bool fire) = 0;
    // Puts the content back to its start for the next loop of a restarting node.
    virtual void Rewind() {}
    virtual void DieChildren() {}

    static constexpr double kBeforeLoop = -1.0;

    double Eased(double progress) const;
    void Fire(const std::function<void()>& callback) {
        if (callback)
            callback();
    }

    SequenceNode* _parent = nullptr;

private:
    double LoopCount() const;
    void Split(double loopTime, std::int64_t& loop, double& pos) const;
    double ContentPosition(std::int64_t loop, double pos) const;
    void CompleteNow();

    double _time = 0.0;
    std::int64_t _loop = 0;
    double _loopPos = kBeforeLoop;
    int _busy = 0;
    bool _started = false;
    bool _completed = false;
    bool _dead = false;
    bool _pendingComplete = false;
};

} // namespace engine
