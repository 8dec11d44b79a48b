/*
 * Turns a local time into a loop and a position within it, moves the content there and raises the
 * callbacks passed. GoTo is the path for both playing and completing. Callbacks may kill the node
 * at any step, so death is tested after them, while completion asked for during a move waits until
 * that move has ended.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Keeps the busy count right even when a callback throws.
struct BusyScope {
    explicit BusyScope(int& count) : _count(count) { ++_count; }
    ~BusyScope() { --_count; }
    int& _count;
};

} // namespace

double TweenNode::LoopCount() const {
    // Endless loops make sense only for a node that plays by itself and takes time.
    if (_loops < 0)
        return _parent || LoopDuration() <= 0.0 ? 1.0 : std::numeric_limits<double>::infinity();
    return static_cast<double>(std::max(1, _loops));
}

double TweenNode::TotalDuration() const {
    const double loops = LoopCount();
    if (std::isinf(loops))
        return loops;
    return _delay + LoopDuration() * loops;
}

// Neither ordering before the other means the same owner, which works even after it has expired.
// Without the flag, an unlinked node would match an empty owner.
bool TweenNode::IsLinkedTo(const std::weak_ptr<const void>& owner) const {
    return _linked && !_link.owner_before(owner) && !owner.owner_before(_link);
}

double TweenNode::Eased(double progress) const {
    if (_curve)
        return _curve->Evaluate(progress);
    return EvaluateEase(_ease, progress, _overshoot);
}

// With length 2, time 4 gives loop 1 at position 2, its end, while 4.5 gives loop 2 at 0.5. A node
// without length goes straight to its last loop, or loop 0 when endless, which also avoids
// dividing by zero.
void TweenNode::Split(double loopTime, std::int64_t& loop, double& pos) const {
    const double length = LoopDuration();
    const double loops = LoopCount();
    if (length <= 0.0) {
        loop = std::isinf(loops) ? 0 : static_cast<std::int64_t>(loops) - 1;
        pos = 0.0;
        return;
    }
    // The loop whose end is the first at or after loopTime.
    double index = std::max(0.0, std::ceil((loopTime - kTweenTimeEpsilon) / length) - 1.0);
    if (!std::isinf(loops))
        index = std::min(index, loops - 1.0);
    loop = static_cast<std::int64_t>(index);
    pos = std::clamp(loopTime - index * length, 0.0, length);
    if (pos > length - kTweenTimeEpsilon)
        pos = length;
}

// Odd yoyo loops are mirrored: with length 2, position 0.5 of loop 1 becomes 1.5. Entering one
// starts from the far end, where the loop before it stopped.
double TweenNode::ContentPosition(std::int64_t loop, double pos) const {
    const bool backwards = _loopType == LoopType::Yoyo && loop % 2 == 1;
    if (pos == kBeforeLoop)
        return backwards ? LoopDuration() : kBeforeLoop;
    return backwards ? LoopDuration() - pos : pos;
}

void TweenNode::GoTo(double time) {
    if (_dead)
        return;
    {
        BusyScope busy(_busy);
        const double total = TotalDuration();
        time = std::clamp(time, 0.0, total);
        if (time > total - kTweenTimeEpsilon)
            time = total;
        // The started test lets a first move to time 0 through, so a node without delay can begin
        // there.
        if (_started && time == _time)
            return;
        const bool forward = time >= _time;
        _time = time;

        if (time < _delay - kTweenTimeEpsilon) {
            // Back inside the delay (only a rewinding parent does that).
            if (_started) {
                MoveContent(ContentPosition(_loop, _loopPos < 0.0 ? 0.0 : _loopPos), 0.0, false);
                _loop = 0;
                // Marks the loop as not entered, so playing forward again raises callbacks at its
                // very start; `_started` stays set, so Begin is not repeated.
                _loopPos = kBeforeLoop;
                _completed = false;
            }
            return;
        }
        if (!_started) {
            _started = true;
            Begin();
            Fire(_onStart);
            if (_dead)
                return;
        }

        std::int64_t loop = 0;
        double pos = 0.0;
        Split(std::max(0.0, time - _delay), loop, pos);
        if (forward) {
            const double length = LoopDuration();
            // Each crossed loop is played to its end, so a long step skips no callbacks. With
            // restarting loops of length 1, going from 0.5 to 2.25 plays 0.5 to 1, rewinds, plays
            // a whole loop, rewinds, then plays to 0.25.
            while (_loop < loop) {
                MoveContent(ContentPosition(_loop, _loopPos), ContentPosition(_loop, length), true);
                if (_dead)
                    return;
                ++_loop;
                _loopPos = kBeforeLoop;
                if (_loopType == LoopType::Restart) {
                    Rewind();
                    if (_dead)
                        return;
                }
            }
            MoveContent(ContentPosition(_loop, _loopPos), ContentPosition(_loop, pos), true);
            _loopPos = pos;
        } else {
            // Going back jumps straight to the target without visiting the loops between, and
            // clears completion so that it can be raised again.
            const double from = ContentPosition(_loop, _loopPos < 0.0 ? 0.0 : _loopPos);
            _loop = loop;
            _loopPos = pos;
            _completed = false;
            MoveContent(from, ContentPosition(loop, pos), false);
        }
        if (_dead)
            return;
        Fire(_onUpdate);
        if (_dead)
            return;
        if (time >= total && !_completed) {
            _completed = true;
            Fire(_onComplete);
        }
    }
    // Stands outside the block above because the busy count must have dropped first. The request
    // is cleared before completing, since that calls GoTo again.
    if (_busy == 0 && _pendingComplete && !_dead) {
        _pendingComplete = false;
        CompleteNow();
        Die();
    }
}

void TweenNode::CompleteNow() {
    const double total = TotalDuration();
    if (!std::isinf(total)) {
        GoTo(total);
        return;
    }
    // With delay 1, length 2 and `_loop` 3 this goes to 9. GoTo cannot reach an infinite total, so
    // completion is raised here instead.
    GoTo(_delay + static_cast<double>(_loop + 1) * LoopDuration());
    if (!_dead && !_completed) {
        _completed = true;
        Fire(_onComplete);
    }
}

void TweenNode::Complete() {
    Kill(true);
}

void TweenNode::Kill(bool complete) {
    if (_dead)
        return;
    if (complete) {
        if (_busy > 0) {
            // Finish once the callback that asked for it has returned.
            _pendingComplete = true;
            return;
        }
        CompleteNow();
    }
    Die();
}

void TweenNode::Die() {
    if (_dead)
        return;
    // Set before any callback runs, so a kill callback that kills this node again returns at once.
    _dead = true;
    DieChildren();
    Fire(_onKill);
}

} // namespace engine
