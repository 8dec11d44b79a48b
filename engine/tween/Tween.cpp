/*
 * Turns chained handle calls into changes on the node a handle weakly refers to. Setters and
 * building calls first look that node up, skip their work when it is gone or dead, and return the
 * same handle either way, so a chain needs no checks. Awaiting watches the node without keeping it
 * alive.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/SequenceNode.h"

namespace engine {

// Locking alone is not enough: the manager holds dead nodes until its sweep, so death is tested
// too. The returned pointer keeps the node in memory while the caller's work runs callbacks.
template <class Self> std::shared_ptr<TweenNode> BasicTween<Self>::Live() const {
    std::shared_ptr<TweenNode> node = _node.lock();
    return node && !node->IsDead() ? node : nullptr;
}

template <class Self> bool BasicTween<Self>::IsAlive() const {
    return Live() != nullptr;
}

// Dead nodes are read as well, so the last time stays available until the node is freed, then 0.
template <class Self> double BasicTween<Self>::Elapsed() const {
    const auto node = _node.lock();
    return node ? node->Elapsed() : 0.0;
}

template <class Self> double BasicTween<Self>::Duration() const {
    const auto node = _node.lock();
    return node ? node->LoopDuration() : 0.0;
}

template <class Self> Self& BasicTween<Self>::SetDelay(double seconds) {
    if (auto node = Live()) {
        node->_delay = seconds > 0.0 ? seconds : 0.0;
        // The sequence's length depends on this delay, so it has to be worked out again.
        if (node->Parent())
            node->Parent()->Relayout();
    }
    return Me();
}

template <class Self> Self& BasicTween<Self>::SetLoops(int loops, LoopType type) {
    if (auto node = Live()) {
        node->_loops = loops == 0 ? 1 : loops;
        node->_loopType = type;
        if (node->Parent())
            node->Parent()->Relayout();
    }
    return Me();
}

template <class Self> Self& BasicTween<Self>::SetTimeMode(TimeMode mode) {
    if (auto node = Live())
        node->_timeMode = mode;
    return Me();
}

template <class Self> Self& BasicTween<Self>::SetLink(std::weak_ptr<const void> owner) {
    if (auto node = Live()) {
        // An empty weak pointer also reads as expired; the flag tells a node that was never linked
        // from one whose owner is gone.
        node->_link = std::move(owner);
        node->_linked = true;
    }
    return Me();
}

template <class Self> Self& BasicTween<Self>::OnStart(std::function<void()> callback) {
    if (auto node = Live())
        node->_onStart = std::move(callback);
    return Me();
}

template <class Self> Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
    if (auto node = Live())
        node->_onUpdate = std::move(callback);
    return Me();
}

template <class Self> Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
    if (auto node = Live())
        node->_onComplete = std::move(callback);
    return Me();
}

template <class Self> Self& BasicTween<Self>::OnKill(std::function<void()> callback) {
    if (auto node = Live())
        node->_onKill = std::move(callback);
    return Me();
}

template <class Self> void BasicTween<Self>::Kill(bool complete) {
    if (auto node = Live())
        node->Kill(complete);
}

template <class Self> void BasicTween<Self>::Complete() {
    Kill(true);
}

// The predicate holds a weak pointer, so a waiting routine does not prolong the node's life; freed
// and dead both end the wait.
template <class Self> typename BasicTween<Self>::Awaiter BasicTween<Self>::operator co_await() const {
    std::weak_ptr<TweenNode> node = _node;
    auto alive = [node] {
        const auto n = node.lock();
        return n && !n->IsDead();
    };
    // Asked before the predicate is moved into the wait below.
    const bool done = !alive();
    return Awaiter{WaitWhile(std::move(alive)), done};
}

// The member bodies live in this source, so each handle kind must be instantiated here for other
// sources to link.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

Tween& Tween::SetEase(Ease ease, double overshoot) {
    if (auto node = Live()) {
        node->_ease = ease;
        node->_overshoot = overshoot;
        // Eased prefers a curve when one is set, so it must go for this ease to take effect.
        node->_curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    if (auto node = Live())
        node->_curve = std::move(curve);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto node = Live())
        node->_relative = relative;
    return *this;
}

Tween& Tween::SetShortestAngles(bool shortest) {
    if (auto node = Live())
        node->_shortestAngles = shortest;
    return *this;
}

// The unchecked cast holds because TweenManager builds sequence handles from a SequenceNode, and a
// Tween cannot be converted back into a Sequence.
std::shared_ptr<SequenceNode> Sequence::Node() const {
    return std::static_pointer_cast<SequenceNode>(Live());
}

namespace {
enum Placement { kAppend, kJoin, kInsert };
}

// `at` matters only for inserting. The node's answer is dropped, so a refused child leaves the
// sequence unchanged and the chain goes on.
Sequence& Sequence::Place(const std::shared_ptr<TweenNode>& child, int how, double at) {
    if (auto node = Node()) {
        if (how == kAppend)
            node->Append(child);
        else if (how == kJoin)
            node->Join(child);
        else
            node->Insert(at, child);
    }
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    return Place(tween.Live(), kAppend, 0.0);
}
Sequence& Sequence::Append(const Sequence& sequence) {
    return Place(sequence.Live(), kAppend, 0.0);
}
Sequence& Sequence::Join(const Tween& tween) {
    return Place(tween.Live(), kJoin, 0.0);
}
Sequence& Sequence::Join(const Sequence& sequence) {
    return Place(sequence.Live(), kJoin, 0.0);
}
Sequence& Sequence::Insert(double at, const Tween& tween) {
    return Place(tween.Live(), kInsert, at);
}
Sequence& Sequence::Insert(double at, const Sequence& sequence) {
    return Place(sequence.Live(), kInsert, at);
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (auto node = Node())
        node->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto node = Node())
        node->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> callback) {
    if (auto node = Node())
        node->InsertCallback(at, std::move(callback));
    return *this;
}

} // namespace engine
