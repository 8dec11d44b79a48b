#pragma once

#include "engine/tween/SequenceNode.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/ValueTweenNode.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// Makes, owns and advances tweens and sequences. The runtime ticks it once a frame with that
// frame's scaled and unscaled deltas; tests tick it by hand.
//
// A tween first moves in the Update after it was made (one made by a callback during an Update
// waits for the next one). It starts from the value its getter reads once its delay has passed.
//
// A runtime whose Update comes in the middle of its frame calls BeginFrame at the start of each
// frame: a tween made during a frame then first moves in the next frame's Update, so it takes no
// time from before it existed and ends on the same frame as a wait of the same length.
class TweenManager {
public:
    template <class T> using Getter = std::type_identity_t<std::function<T()>>;
    template <class T> using Setter = std::type_identity_t<std::function<void(T)>>;

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    // Tweens still alive die silently: their callbacks may point at things already gone.
    ~TweenManager();

    // From the value read at the start to `end` over `duration` seconds.
    template <tween_value::Tweenable T> Tween To(Getter<T> getter, Setter<T> setter, T end, double duration) {
        return Adopt(std::make_shared<ValueTweenNode<T>>(ValueTweenKind::To, std::move(getter),
                                                         std::move(setter), end, duration));
    }

    // From `from`, which is set at once, to `end`.
    template <tween_value::Tweenable T> Tween FromTo(Setter<T> setter, T from, T end, double duration) {
        if (setter)
            setter(from);
        auto node = std::make_shared<ValueTweenNode<T>>(ValueTweenKind::To, nullptr, std::move(setter), end,
                                                        duration);
        node->SetFrom(from);
        return Adopt(std::move(node));
    }

    // Swings out by `punch` and back, `vibrato` times more, ending on the start value; the swings
    // back past the start are `elasticity` (0 to 1) as deep.
    template <tween_value::Shakeable T>
    Tween Punch(Getter<T> getter, Setter<T> setter, T punch, double duration, int vibrato = 10,
                double elasticity = 1.0) {
        auto node = std::make_shared<ValueTweenNode<T>>(ValueTweenKind::Punch, std::move(getter),
                                                        std::move(setter), punch, duration);
        node->SetShake(vibrato, elasticity, false, 0);
        node->_ease = Ease::Linear;
        return Adopt(std::move(node));
    }

    // Jitters around the start value by up to `strength` on each axis, about `vibrato` times a
    // second, each move turned up to `randomness` degrees from straight back; ends on the start
    // value, and with `fadeOut` calms down on the way.
    template <tween_value::Shakeable T>
    Tween Shake(Getter<T> getter, Setter<T> setter, T strength, double duration, int vibrato = 10,
                double randomness = 90.0, bool fadeOut = true) {
        auto node = std::make_shared<ValueTweenNode<T>>(ValueTweenKind::Shake, std::move(getter),
                                                        std::move(setter), strength, duration);
        node->SetShake(vibrato, randomness, fadeOut, NextSeed());
        node->_ease = Ease::Linear;
        return Adopt(std::move(node));
    }

    Sequence CreateSequence();

    // Advances every live tween by the delta of its time mode; a negative delta counts as 0, and
    // a tween whose delta is 0 stands still. Calls from inside a tween's callback are ignored.
    void Update(double scaledDelta, double unscaledDelta);
    void BeginFrame();

    // Kills every tween and sequence (nested ones included) linked to `owner`, for an owner that
    // goes away or back to its pool. Answers how many it killed.
    int KillAllLinkedTo(const std::weak_ptr<const void>& owner, bool complete = false);
    void KillAll(bool complete = false);

    // Live tweens and sequences that play by themselves (not nested), made this frame included.
    std::size_t ActiveCount() const;

private:
    struct Made {
        std::shared_ptr<TweenNode> node;
        std::uint64_t frame; // the frame count when it was made
    };

    Tween Adopt(std::shared_ptr<TweenNode> node);
    std::uint64_t NextSeed() { return _seed += 0xD1B54A32D192ED03ull; }
    template <class F> void ForEachRoot(F&& f);

    std::vector<std::shared_ptr<TweenNode>> _roots;
    std::vector<Made> _made; // not yet updated
    std::uint64_t _frame = 0;
    bool _framed = false; // BeginFrame is called
    std::uint64_t _seed = 0x5EED;
    bool _updating = false;
};

} // namespace engine
