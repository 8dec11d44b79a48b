#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "LayoutCheck.h"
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

// A runtime on the manual clock with a stage of one screen shape, real fonts and the software renderer;
// frames can be written to build/test-output/ for people to look at.
class ViewStage {
public:
    explicit ViewStage(ScreenShape shape = TestScreenShape())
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
        const std::filesystem::path file =
            std::filesystem::path(GameBinaryDir()) / "test-output" / (name + "-" + _shape.name + ".png");
        SaveCheckedScreenshot(stage, fonts, image, file, Assets::Scripts::Ui::Palette::Backdrop);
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
