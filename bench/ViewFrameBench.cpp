#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ReferenceFrame.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "services/GameViewControllers.h"

namespace {

using namespace Assets::Scripts;

class BenchPopup : public Popup {};
class BenchPage : public Page {};

// A shop page of six offers, and a settings popup scaling in over it, on a 1080 x 1920 screen: the
// frame a player sees when a popup opens from a page.
struct PopupOverPage {
    engine::TtfTextRasterizer fonts;
    engine::Runtime runtime;
    engine::Stage stage{runtime};
    engine::SoftwareRenderer renderer{&fonts};
    engine::Bitmap image{1080, 1920};
    PopupController* popups = nullptr;
    int frameOfScaleIn = 0;

    PopupOverPage() {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(1080, 1920);
        auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        ViewControllers queues = AttachViewControllers(nullptr, &registry);
        popups = queues.popups;
        popups->_menuSettingsPopup = {
            "SettingsPopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<BenchPopup>(root);
                auto& box = Ui::Dialog(root, {860, 1000}, "Settings").GetGameObject();
                Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                for (int i = 0; i < 3; ++i) {
                    Ui::Text(box, Ui::Place::Top({700, 100}, 220.0f + i * 130.0f),
                             i == 0   ? "Music"
                             : i == 1 ? "Sound"
                                      : "Vibration",
                             Ui::TextStyle::Body(), engine::TextAnchor::MiddleLeft);
                }
                Ui::TextButton(box, Ui::Place::Bottom({520, 150}, 70), "Continue", Ui::ButtonStyle::Primary,
                               {});
            }};
        queues.pages->_shopPage = {
            "ShopPage", [](engine::GameObject& root) {
                MakeViewRoot<BenchPage>(root);
                auto& frame = Ui::PageFrame(root, "Shop").GetGameObject();
                for (int row = 0; row < 6; ++row) {
                    auto& card =
                        Ui::Panel(frame, Ui::Place::Top({940, 230}, 240.0f + row * 270.0f)).GetGameObject();
                    Ui::Icon(card, Ui::Place::Center({140, 140}, {-330, 0}), engine::IconShape::Diamond);
                    Ui::Text(card, Ui::Place::Center({300, 100}, {-60, 0}), std::to_string(500 * (row + 1)),
                             Ui::TextStyle::Amount());
                    Ui::TextButton(card, Ui::Place::Center({240, 130}, {290, 0}), "Buy",
                                   Ui::ButtonStyle::Gold, {});
                }
            }};
        queues.pages->ShowShopPage(std::make_shared<PageArgs>());
        Reopen();
        runtime.Tick(1.0 / 60.0);
        renderer.Render(stage.Frame(), image); // warms the text cache
    }
    ~PopupOverPage() { engine::SetFontMetrics(nullptr); }

    void Reopen() {
        popups->CloseActivePopupImmediate({});
        popups->ShowMenuSettingsPopup(std::make_shared<PopupArgs>());
        frameOfScaleIn = 0;
    }

    // One frame of the scale-in; a fresh popup starts when the last one has settled (13 frames of 0.22 s).
    void Frame(benchmark::State& state) {
        if (++frameOfScaleIn > 12) {
            state.PauseTiming();
            Reopen();
            state.ResumeTiming();
        }
        clock.Start();
        runtime.Tick(1.0 / 60.0);
    }
    benchref::FrameClock clock{1080, 1920};
};

// Tweens, layout and the draw list of one frame.
void BM_PopupScaleInOverPage_LayoutAndDrawList(benchmark::State& state) {
    PopupOverPage scene;
    for (auto _ : state) {
        scene.Frame(state);
        benchmark::DoNotOptimize(scene.stage.Frame().Commands().data());
    }
    state.counters["commands"] = static_cast<double>(scene.stage.Frame().Commands().size());
}
BENCHMARK(BM_PopupScaleInOverPage_LayoutAndDrawList)->Unit(benchmark::kMillisecond);

// The whole frame drawn by the software renderer at 1080 x 1920.
void BM_PopupScaleInOverPage_SoftwareFrame(benchmark::State& state) {
    PopupOverPage scene;
    for (auto _ : state) {
        scene.Frame(state);
        scene.renderer.Render(scene.stage.Frame(), scene.image);
        benchmark::DoNotOptimize(scene.image.Data());
        scene.clock.Stop(state);
    }
    scene.clock.Report(state);
}
BENCHMARK(BM_PopupScaleInOverPage_SoftwareFrame)->Unit(benchmark::kMillisecond);

} // namespace
