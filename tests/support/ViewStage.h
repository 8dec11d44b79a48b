#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "TestPaths.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/TimeSource.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/world/Camera.h"
#include "framework/ui/Look.h"

namespace testing_support {

// Screen shapes the views are looked at in (half the device's pixels, to keep the tests quick).
struct ScreenShape {
    const char* name;
    int width;
    int height;
};
inline constexpr ScreenShape kPhone{"phone-9x16", 540, 960};
inline constexpr ScreenShape kUltraWide{"ultrawide-9x19.5", 540, 1170};
inline constexpr ScreenShape kTablet{"tablet-3x4", 768, 1024};

// A runtime on the manual clock with a stage of one screen shape, real fonts and the software renderer;
// frames can be written to build/test-output/ for people to look at.
class ViewStage {
public:
    explicit ViewStage(ScreenShape shape = kPhone)
        : clock(std::make_shared<engine::ManualTimeSource>()), runtime(clock), stage(runtime), _shape(shape) {
        stage.SetScreenSize(shape.width, shape.height);
        engine::SetFontMetrics(&fonts);
    }
    ~ViewStage() { engine::SetFontMetrics(nullptr); }

    void Tick(double seconds = 1.0 / 60.0) { runtime.Tick(seconds); }

    // Draws the frame the last tick built.
    engine::Bitmap Draw() const {
        engine::Bitmap image(_shape.width, _shape.height);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, Assets::Scripts::Ui::Palette::Backdrop);
        return image;
    }

    // Writes the picture as build/test-output/<name>-<shape>.png and returns the path.
    std::filesystem::path Save(const engine::Bitmap& image, const std::string& name) const {
        const std::filesystem::path dir = std::filesystem::path(GameBinaryDir()) / "test-output";
        std::filesystem::create_directories(dir);
        const std::filesystem::path file = dir / (name + "-" + _shape.name + ".png");
        engine::SavePng(image, file.string());
        return file;
    }

    // Presses and releases the finger at a screen point, one frame each.
    void Tap(engine::Vector2 point) {
        stage.GetInput().PointerDown(0, point);
        Tick();
        stage.GetInput().PointerUp(0, point);
        Tick();
    }

    const ScreenShape& Shape() const { return _shape; }

    mutable engine::TtfTextRasterizer fonts;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    engine::Stage stage;

private:
    ScreenShape _shape;
};

} // namespace testing_support
