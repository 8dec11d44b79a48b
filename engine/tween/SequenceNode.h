#pragma once

#include "engine/tween/TweenNode.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A timeline of nested tweens, sequences and callbacks, each placed at a start time. Appending
// places after everything so far, joining alongside the last placed item, inserting at a given
// time; so consecutive appends are steps and joins are the parallel tweeners of a step. Items are
// played in order of their start times, the earlier-placed first among equals, which keeps the
// later of two tweens of one value in charge where they meet.
class SequenceNode final : public TweenNode {
public:
    double LoopDuration() const override { return _length; }

    // Each answers false, changing nothing, once the sequence has started, and for a child that
    // is dead, has started, already belongs to a sequence, or is this sequence or one holding it.
    bool Append(const std::shared_ptr<TweenNode>& child);
    bool Join(const std::shared_ptr<TweenNode>& child);
    bool Insert(double at, const std::shared_ptr<TweenNode>& child);
    bool AppendInterval(double seconds);
    bool AppendCallback(std::function<void()> callback);
    bool InsertCallback(double at, std::function<void()> callback);

    // A child's delay or loops changed after it was placed: the length follows (the places of
    // the items after it stay).
    void Relayout();

    template <class F> void ForEachChild(F&& f) const {
        for (const Entry& e : _entries)
            if (e.child)
                f(*e.child);
    }

private:
    struct Entry {
        double start = 0.0;
        std::shared_ptr<TweenNode> child; // or else
        std::function<void()> callback;
    };

    bool CanAdopt(const std::shared_ptr<TweenNode>& child) const;
    bool Place(double at, std::shared_ptr<TweenNode> child, std::function<void()> callback);

    void MoveContent(double from, double to, bool fire) override;
    double NextBoundary(double after, double limit) const;
    void MoveForward(double from, double to, bool fire);
    void MoveBackward(double to);
    void Rewind() override;
    void DieChildren() override;

    std::vector<Entry> _entries; // by start time
    double _length = 0.0;
    double _lastStart = 0.0;
    double _plainLength = 0.0; // what intervals and callbacks alone reach
};

} // namespace engine
