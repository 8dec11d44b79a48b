#include "engine/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// A block that bobs up and down forever and counts frames in a routine: one running tween and one
// running routine per object.
struct Bobber : Component {
    void Start() override {
        Transform* t = &GetTransform();
        GetRuntime()
            .Tweens()
            .To<Vector3>([t] { return t->LocalPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); },
                         Vector3{0.0f, 1.0f, 0.0f}, 0.5)
            .SetRelative()
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(GetGameObject().LifeToken());
        StartRoutine(CountFrames());
    }
    Routine CountFrames() {
        for (;;) {
            ++frames;
            co_await NextFrame();
        }
    }
    long frames = 0;
};

void BM_FrameOf1000ObjectsEachWithATweenAndARoutine(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("block").AddComponent<Bobber>();
    for (int i = 0; i < 10; ++i)
        runtime.Tick(1.0 / 60.0);
    for (auto _ : state)
        runtime.Tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000ObjectsEachWithATweenAndARoutine)->Unit(benchmark::kMicrosecond);

} // namespace
