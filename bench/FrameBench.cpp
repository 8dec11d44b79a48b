/*
 * Times the software-drawn frame on one fixed scene, first as a whole and then for its draw list
 * alone, so that the difference shows what rasterising costs. Each benchmark builds its own
 * FrameScene before the timed loop. The loops then rebuild the same frame without ticking the
 * runtime, so game logic is not part of the figures.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ReferenceFrame.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

namespace {

// A game-like frame on a 720 x 1280 screen: a board of 40 numbered blocks (a sprite and a text each)
// under a camera, and a screen-space interface of 30 elements (bars, buttons, icons, labels).
struct FrameScene {
    // The order matters: stage is built on runtime and renderer takes a pointer to fonts, so both
    // must be constructed first and destroyed last.
    engine::TtfTextRasterizer fonts;
    engine::Runtime runtime;
    engine::Stage stage{runtime};
    engine::SoftwareRenderer renderer{&fonts};
    engine::Bitmap image{720, 1280};

    FrameScene() {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(720, 1280);
        auto& eye = engine::GameObject::Create("camera");
        eye.GetTransform().SetLocalPosition({0, 0, -10});
        eye.AddComponent<engine::Camera>().OrthographicSize = 8;

        const engine::Sprite block = engine::Sprite::RoundedRect("block", 0.18f);
        for (int i = 0; i < 40; ++i) {
            // Five columns and eight rows, centred on the origin. Block 7 is column 2, row 1 and
            // lands at (0, -2.75).
            const int column = i % 5, row = i / 5;
            auto& o = engine::GameObject::Create("block");
            o.GetTransform().SetLocalPosition({(column - 2) * 1.1f, (row - 3.5f) * 1.1f, 0});
            auto& sprite = o.AddComponent<engine::SpriteRenderer>();
            sprite.SetSprite(block);
            // Across the 40 blocks red rises from 0.2 to 0.98 and blue falls from 0.9 to 0.12, so
            // the channels stay within 0 to 1.
            sprite.SetColor(engine::Color(0.2f + 0.02f * i, 0.5f, 0.9f - 0.02f * i));
            auto& text = engine::GameObject::Create("number", &o).AddComponent<engine::TextRenderer>();
            // Powers of two from 2 to 4096, starting again every 12 blocks, so the texts are one
            // to four digits long.
            text.Text = std::to_string(1 << (i % 12 + 1));
            text.FontSize = 0.4f;
            text.SetSortingOrder(10);
        }

        auto& canvasObject = engine::GameObject::Create("hud");
        canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::CanvasScaler>();
        for (int i = 0; i < 30; ++i) {
            auto& o = engine::GameObject::Create("element", &canvasObject);
            auto& rect = o.AddComponent<engine::RectTransform>();
            rect.SetAnchors({0, 1}, {0, 1});
            rect.SetPivot({0, 1});
            rect.SetSizeDelta({300, 90});
            // Anchor and pivot are both the top left corner, so y goes negative downwards. Element
            // 4 is column 1, row 1, at (380, -150).
            rect.SetAnchoredPosition({40.0f + (i % 3) * 340.0f, -40.0f - (i / 3) * 110.0f});
            if (i % 3 == 2) {
                auto& label = o.AddComponent<engine::Label>();
                label.SetText("Score <b>" + std::to_string(1000 + i * 37) + "</b>");
                label.SetFontSize(40);
            } else {
                auto& image = o.AddComponent<engine::Image>();
                image.SetSprite(i % 3 == 0 ? engine::Sprite::RoundedRect("panel", 0.3f)
                                           : engine::Sprite::Icon("star", engine::IconShape::Star));
                image.SetColor(engine::Color(1, 0.8f, 0.2f, 0.9f));
            }
        }
        runtime.Tick(1.0 / 60.0); // builds the scene and warms the text cache
        renderer.Render(stage.Frame(), image);
    }
    // The metrics pointer is global and would outlive fonts; this body runs before the members are
    // destroyed.
    ~FrameScene() { engine::SetFontMetrics(nullptr); }
};

// The whole frame: layout and draw list, then rasterising into the picture.
void BM_SoftwareFrame40Sprites30Ui(benchmark::State& state) {
    FrameScene scene;
    benchref::FrameClock clock;
    for (auto _ : state) {
        clock.Start();
        const engine::DrawList& list = scene.stage.BuildFrame();
        scene.renderer.Render(list, scene.image);
        // Makes the picture count as used, so the compiler cannot drop the work that fills it.
        benchmark::DoNotOptimize(scene.image.Data());
        clock.Stop(state);
    }
    clock.Report(state);
    // Reported next to the time, so a slower result can be told apart from a scene that simply has
    // more to draw.
    state.counters["commands"] = static_cast<double>(scene.stage.Frame().Commands().size());
}
BENCHMARK(BM_SoftwareFrame40Sprites30Ui)->Unit(benchmark::kMillisecond);

// The draw list alone: the frame's cost before any pixel is touched.
void BM_DrawList40Sprites30Ui(benchmark::State& state) {
    FrameScene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.stage.BuildFrame().Commands().data());
    }
}
BENCHMARK(BM_DrawList40Sprites30Ui)->Unit(benchmark::kMicrosecond);

} // namespace
