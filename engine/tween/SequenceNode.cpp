/*
 * Plays child tweens and callbacks along one timeline. Until the sequence starts, the adding
 * methods go through Place, which keeps _entries sorted by start time and tracks the length. Once
 * it runs, MoveContent drives it: forward in steps from one boundary to the next, backward in a
 * single pass that runs no callbacks.
 */
#include "engine/tween/SequenceNode.h"

#include <algorithm>

namespace engine {

// A child must be alive, unstarted and without a parent. The walk up the parents refuses this
// sequence itself and any sequence that contains it, which would make a loop.
bool SequenceNode::CanAdopt(const std::shared_ptr<TweenNode>& child) const {
    if (IsStarted() || IsDead() || !child || child->IsDead() || child->IsStarted() || child->Parent())
        return false;
    for (const TweenNode* n = this; n; n = n->Parent())
        if (n == child.get())
            return false;
    return true;
}

bool SequenceNode::Place(double at, std::shared_ptr<TweenNode> child, std::function<void()> callback) {
    at = std::max(0.0, at);
    double end = at;
    if (child) {
        child->_parent = this;
        end += child->TotalDuration();
    }
    // upper_bound puts a new entry after those with the same start, so entries at equal times run
    // in the order they were added.
    const auto pos = std::upper_bound(_entries.begin(), _entries.end(), at,
                                      [](double t, const Entry& e) { return t < e.start; });
    // _plainLength is the length that callbacks and intervals need by themselves; Relayout starts
    // from it.
    if (!child)
        _plainLength = std::max(_plainLength, at);
    _entries.insert(pos, Entry{at, std::move(child), std::move(callback)});
    _length = std::max(_length, end);
    // Join places its child here. Appending A (2 s) and B (1 s), then joining C (3 s), starts B
    // and C at 2 and makes the length 5.
    _lastStart = at;
    return true;
}

bool SequenceNode::Append(const std::shared_ptr<TweenNode>& child) {
    return CanAdopt(child) && Place(_length, child, {});
}

bool SequenceNode::Join(const std::shared_ptr<TweenNode>& child) {
    return CanAdopt(child) && Place(_lastStart, child, {});
}

bool SequenceNode::Insert(double at, const std::shared_ptr<TweenNode>& child) {
    return CanAdopt(child) && Place(at, child, {});
}

bool SequenceNode::AppendInterval(double seconds) {
    if (IsStarted() || IsDead())
        return false;
    // A Join after an interval starts where the interval began.
    _lastStart = _length;
    _length += std::max(0.0, seconds);
    _plainLength = _length;
    return true;
}

// Measures the length again from the children's present durations, leaving every start where it
// is, then passes the change up to the parents.
void SequenceNode::Relayout() {
    _length = _plainLength;
    for (const Entry& e : _entries)
        if (e.child)
            _length = std::max(_length, e.start + e.child->TotalDuration());
    if (Parent())
        Parent()->Relayout();
}

bool SequenceNode::AppendCallback(std::function<void()> callback) {
    if (IsStarted() || IsDead())
        return false;
    return Place(_length, nullptr, std::move(callback));
}

bool SequenceNode::InsertCallback(double at, std::function<void()> callback) {
    if (IsStarted() || IsDead())
        return false;
    return Place(at, nullptr, std::move(callback));
}

void SequenceNode::MoveContent(double from, double to, bool fire) {
    if (to < from) {
        MoveBackward(to);
        return;
    }
    // A long frame may cross several starts and ends: stop at each in turn, so that what it
    // crosses happens in the order of time (a step ends before the callback after it runs).
    double at = from;
    for (;;) {
        const double next = NextBoundary(at, to);
        MoveForward(at, next, fire);
        // A callback or child may have killed the sequence during the step.
        if (IsDead() || next >= to)
            return;
        at = next;
    }
}

double SequenceNode::NextBoundary(double after, double limit) const {
    double next = limit;
    for (const Entry& e : _entries) {
        // Starts are sorted, so no later entry can hold an earlier boundary. Ends are not sorted,
        // so each entry up to here is checked. The epsilon keeps a boundary just reached from
        // being found again.
        if (e.start > next)
            break;
        if (e.start > after + kTweenTimeEpsilon && e.start < next - kTweenTimeEpsilon)
            next = e.start;
        if (e.child) {
            const double end = e.start + e.child->TotalDuration();
            if (end > after + kTweenTimeEpsilon && end < next - kTweenTimeEpsilon)
                next = end;
        }
    }
    return next;
}

void SequenceNode::MoveForward(double from, double to, bool fire) {
    // Entries are not added once the sequence runs, so indices stay valid while callbacks run.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        if (e.start > to + kTweenTimeEpsilon)
            break;
        if (e.child) {
            TweenNode& child = *e.child;
            if (child.IsDead())
                continue;
            // An expired link ends this child alone; the rest of the sequence goes on.
            if (child.LinkExpired())
                child.Die();
            else
                child.GoTo(std::clamp(to - e.start, 0.0, child.TotalDuration()));
        } else if (fire && e.start > from + kTweenTimeEpsilon) {
            Fire(e.callback);
        }
        if (IsDead())
            return;
    }
}

void SequenceNode::MoveBackward(double to) {
    // The later items first, so the earlier ones have the last word on shared values.
    for (std::size_t i = _entries.size(); i-- > 0;) {
        const Entry& e = _entries[i];
        // A child that never started has nothing to undo.
        if (!e.child || e.child->IsDead() || !e.child->IsStarted())
            continue;
        e.child->GoTo(std::clamp(to - e.start, 0.0, e.child->TotalDuration()));
        if (IsDead())
            return;
    }
}

void SequenceNode::Rewind() {
    // Runs backward from the full length, so every started, living child returns to its beginning.
    MoveContent(_length, 0.0, false);
}

void SequenceNode::DieChildren() {
    for (const Entry& e : _entries)
        if (e.child)
            e.child->Die();
}

} // namespace engine
