#pragma once

#include "engine/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"

#include <functional>
#include <memory>

namespace engine {

class SequenceNode;
class TweenManager;

// What tween and sequence handles share. A handle is a cheap value that refers to a tween without
// owning it: once the tween has died (completed, killed, or its linked owner gone) the handle says
// so, and every call on it does nothing. A default handle refers to nothing.
//
// Settings are meant for before the tween's first update, that is in the frame it is made in.
template <class Self> class BasicTween {
public:
    BasicTween() = default;

    // True until the tween completes, is killed or loses its owner.
    bool IsAlive() const;
    // Seconds played so far, the delay included, over all loops.
    double Elapsed() const;
    // Seconds of one loop, the delay excluded.
    double Duration() const;

    Self& SetDelay(double seconds);
    // `loops` below 0 repeats without end (inside a sequence, endless counts as once).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Scaled (the default) or unscaled time; a tween inside a sequence follows the sequence.
    Self& SetTimeMode(TimeMode mode);
    // Binds the tween to an owner: it dies, without completing, once the owner is gone.
    Self& SetLink(std::weak_ptr<const void> owner);

    Self& OnStart(std::function<void()> callback);    // when the delay has passed
    Self& OnUpdate(std::function<void()> callback);   // after every change
    Self& OnComplete(std::function<void()> callback); // at the end (each time, nested in a loop)
    Self& OnKill(std::function<void()> callback);     // once, when the tween dies for any reason

    // Ends the tween; with `complete` it first jumps to its end, raising what it passes on the way
    // and its completion. Endless loops complete at the end of the current loop.
    void Kill(bool complete = false);
    // The same as Kill(true).
    void Complete();

    // In a routine, `co_await tween;` goes on once the tween has died (completed or killed): at
    // once when it already has, else in the routines of the first frame after.
    struct Awaiter {
        WaitWhile wait;
        bool done;
        bool await_ready() const noexcept { return done; }
        void await_suspend(Routine::HandleType waiting) { wait.await_suspend(waiting); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const;

    friend bool operator==(const BasicTween& a, const BasicTween& b) {
        return !a._node.owner_before(b._node) && !b._node.owner_before(a._node);
    }

protected:
    friend class Sequence;
    friend class TweenManager;
    explicit BasicTween(std::weak_ptr<TweenNode> node) : _node(std::move(node)) {}
    std::shared_ptr<TweenNode> Live() const;
    Self& Me() { return static_cast<Self&>(*this); }

    std::weak_ptr<TweenNode> _node;
};

// A tween of one value, made by TweenManager.
class Tween : public BasicTween<Tween> {
public:
    Tween() = default;

    Tween& SetEase(Ease ease, double overshoot = kDefaultBackOvershoot);
    // Eases along a curve over progress 0 to 1.
    Tween& SetEase(std::shared_ptr<const AnimationCurve> curve);
    // The end value is added to the start value instead of replacing it.
    Tween& SetRelative(bool relative = true);
    // The values are Euler angles in degrees, and each turns the short way to its end.
    Tween& SetShortestAngles(bool shortest = true);

private:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(std::weak_ptr<TweenNode> node) : BasicTween(std::move(node)) {}
};

// A timeline of tweens, nested sequences, intervals and callbacks, made by TweenManager. Build it
// in the frame it is made in: once it has started, or for a tween that has started or sits in
// another sequence already, the building calls change nothing.
class Sequence : public BasicTween<Sequence> {
public:
    Sequence() = default;

    // After everything placed so far.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // Alongside the item placed last, at its start time.
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    // At `at` seconds from the start of the sequence.
    Sequence& Insert(double at, const Tween& tween);
    Sequence& Insert(double at, const Sequence& sequence);
    // A pause after everything placed so far.
    Sequence& AppendInterval(double seconds);
    // A callback after everything placed so far, or at `at` seconds (which lengthens the
    // sequence to `at` when it was shorter).
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double at, std::function<void()> callback);

    // For keeping tweens and sequences in one kind of field.
    operator Tween() const { return Tween(_node); }

private:
    friend class TweenManager;
    explicit Sequence(std::weak_ptr<TweenNode> node) : BasicTween(std::move(node)) {}
    std::shared_ptr<SequenceNode> Node() const;
    Sequence& Place(const std::shared_ptr<TweenNode>& child, int how, double at);
};

extern template class BasicTween<Tween>;
extern template class BasicTween<Sequence>;

} // namespace engine
