/*
 * New tweens wait in one list until an Update may play them, then move to the roots, which are
 * advanced in order and swept of dead nodes at the end. Nested tweens leave the waiting list
 * without becoming roots, since their sequence drives them. Killing walks both lists.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

namespace {

template <class F> void ForEachNode(TweenNode& node, F& f) {
    f(node);
    if (auto* sequence = dynamic_cast<SequenceNode*>(&node))
        sequence->ForEachChild([&](TweenNode& child) { ForEachNode(child, f); });
}

} // namespace

// Visits the roots and the not yet updated tweens by index, holding each, since what `f` does may
// make new tweens.
template <class F> void TweenManager::ForEachRoot(F&& f) {
    // The size is read again each turn and the node is copied out, because a callback that makes a
    // tween can reallocate `_made` under the loop.
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        std::shared_ptr<TweenNode> node = _roots[i];
        f(*node);
    }
    for (std::size_t i = 0; i < _made.size(); ++i) {
        std::shared_ptr<TweenNode> node = _made[i].node;
        f(*node);
    }
}

TweenManager::~TweenManager() {
    // Die raises the kill callback, so it is cleared through the whole tree first.
    auto silence = [](TweenNode& n) { n._onKill = nullptr; };
    ForEachRoot([&](TweenNode& node) {
        ForEachNode(node, silence);
        node.Die();
    });
}

Tween TweenManager::Adopt(std::shared_ptr<TweenNode> node) {
    Tween handle(node);
    _made.push_back({std::move(node), _frame});
    return handle;
}

Sequence TweenManager::CreateSequence() {
    auto node = std::make_shared<SequenceNode>();
    Sequence handle(node);
    _made.push_back({std::move(node), _frame});
    return handle;
}

void TweenManager::BeginFrame() {
    _framed = true;
    ++_frame;
}

void TweenManager::Update(double scaledDelta, double unscaledDelta) {
    if (_updating)
        return;
    _updating = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_updating};

    // Tweens made before this frame (or, without frames, before this Update) play from now on.
    std::size_t kept = 0;
    // Packs the tweens that must still wait to the front. With an older A and a B made this frame,
    // A moves to the roots, B shifts from index 1 to 0, and the resize leaves one entry.
    for (std::size_t i = 0; i < _made.size(); ++i) {
        Made& made = _made[i];
        if (made.node->IsDead() || made.node->Parent())
            continue;
        if (!_framed || made.frame != _frame)
            _roots.push_back(std::move(made.node));
        else if (kept++ != i)
            _made[kept - 1] = std::move(made);
    }
    _made.resize(kept);

    scaledDelta = std::max(0.0, scaledDelta);
    unscaledDelta = std::max(0.0, unscaledDelta);
    // Callbacks may make, kill or complete tweens: dead ones stay in place until the sweep
    // below, so indices hold.
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        TweenNode& node = *_roots[i];
        if (node.IsDead())
            continue;
        // Tested before advancing, so a setter is not run for an owner that is already gone.
        if (node.LinkExpired()) {
            node.Die();
            continue;
        }
        const double delta = node._timeMode == TimeMode::Scaled ? scaledDelta : unscaledDelta;
        // Skipping here also keeps a paused tween from starting or raising its update callback.
        if (delta <= 0.0)
            continue;
        node.GoTo(node.Elapsed() + delta);
        if (node.IsCompleted())
            node.Die();
    }
    std::erase_if(_roots, [](const std::shared_ptr<TweenNode>& n) { return n->IsDead(); });
}

int TweenManager::KillAllLinkedTo(const std::weak_ptr<const void>& owner, bool complete) {
    int killed = 0;
    auto kill = [&](TweenNode& n) {
        if (!n.IsDead() && n.IsLinkedTo(owner)) {
            // Parents are visited before children, so those that die with their sequence are
            // skipped and not counted.
            n.Kill(complete);
            ++killed;
        }
    };
    ForEachRoot([&](TweenNode& root) { ForEachNode(root, kill); });
    return killed;
}

void TweenManager::KillAll(bool complete) {
    ForEachRoot([&](TweenNode& root) {
        if (!root.Parent())
            root.Kill(complete);
    });
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const auto& node : _roots)
        if (!node->IsDead())
            ++count;
    // A tween placed in a sequence stays in this list until the next Update, hence the parent
    // test.
    for (const Made& made : _made)
        if (!made.node->IsDead() && !made.node->Parent())
            ++count;
    return count;
}

} // namespace engine
