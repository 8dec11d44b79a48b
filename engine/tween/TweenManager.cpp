#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

namespace {

template <class F>
void ForEachNode(TweenNode& node, F& f) {
    f(node);
    if (auto* sequence = dynamic_cast<SequenceNode*>(&node))
        sequence->ForEachChild([&](TweenNode& child) { ForEachNode(child, f); });
}

} // namespace

TweenManager::~TweenManager() {
    auto silence = [](TweenNode& n) { n._onKill = nullptr; };
    for (auto* list : {&_roots, &_made})
        for (const auto& node : *list) {
            ForEachNode(*node, silence);
            node->Die();
        }
}

Tween TweenManager::Adopt(std::shared_ptr<TweenNode> node) {
    Tween handle(node);
    _made.push_back(std::move(node));
    return handle;
}

Sequence TweenManager::CreateSequence() {
    auto node = std::make_shared<SequenceNode>();
    Sequence handle(node);
    _made.push_back(std::move(node));
    return handle;
}

void TweenManager::Update(double scaledDelta, double unscaledDelta) {
    if (_updating)
        return;
    _updating = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_updating};

    // Tweens made since the last Update play from now on; those made below wait for the next.
    for (auto& node : _made)
        if (!node->IsDead() && !node->Parent())
            _roots.push_back(std::move(node));
    _made.clear();

    scaledDelta = std::max(0.0, scaledDelta);
    unscaledDelta = std::max(0.0, unscaledDelta);
    // Callbacks may make, kill or complete tweens: dead ones stay in place until the sweep
    // below, so indices hold.
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        TweenNode& node = *_roots[i];
        if (node.IsDead())
            continue;
        if (node.LinkExpired()) {
            node.Die();
            continue;
        }
        const double delta = node._timeMode == TimeMode::Scaled ? scaledDelta : unscaledDelta;
        if (delta <= 0.0)
            continue;
        node.GoTo(node.Elapsed() + delta);
        if (node.IsCompleted())
            node.Die();
    }
    std::erase_if(_roots, [](const std::shared_ptr<TweenNode>& n) { return n->IsDead(); });
}

int TweenManager::KillAllLinkedTo(const std::weak_ptr<const void>& owner, bool complete) {
    // Gather first: killing runs callbacks, which may add tweens.
    int killed = 0;
    for (auto* list : {&_roots, &_made})
        for (std::size_t i = 0; i < list->size(); ++i) {
            std::shared_ptr<TweenNode> root = (*list)[i];
            auto kill = [&](TweenNode& n) {
                if (!n.IsDead() && n.IsLinkedTo(owner)) {
                    n.Kill(complete);
                    ++killed;
                }
            };
            ForEachNode(*root, kill);
        }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    for (auto* list : {&_roots, &_made})
        for (std::size_t i = 0; i < list->size(); ++i) {
            std::shared_ptr<TweenNode> root = (*list)[i];
            if (!root->Parent())
                root->Kill(complete);
        }
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const auto* list : {&_roots, &_made})
        for (const auto& node : *list)
            if (!node->IsDead() && !node->Parent())
                ++count;
    return count;
}

} // namespace engine
