/*
 * Test fixture that builds UI objects in code and draws them to a bitmap in memory, so a test can
 * check pixels. A test makes a canvas, hangs elements or images under it, then calls Render, which
 * advances the runtime before drawing the stage's frame. The same font object serves both the
 * engine's text metrics and the renderer, so measured and drawn text agree.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/TestPaths.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

// A runtime with a stage of a small portrait screen, real fonts and the software renderer.
class StageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 300;

    StageTest() : stage(runtime) {
        stage.SetScreenSize(kWidth, kHeight);
        engine::SetFontMetrics(&fonts);
    }
    // Runs before the members are destroyed, so the engine drops its pointer while fonts still
    // exists.
    ~StageTest() override { engine::SetFontMetrics(nullptr); }

    // A screen-space canvas whose units are pixels.
    engine::GameObject& MakeCanvas(int sortingOrder = 0) {
        engine::GameObject& root = engine::GameObject::Create("Canvas");
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        auto& scaler = root.AddComponent<engine::CanvasScaler>();
        // Equal to the screen size, so the scale works out as 200/200 = 300/300 = 1.
        scaler.ReferenceResolution = {kWidth, kHeight};
        return root;
    }

    // An element under parent, anchored at one point of it.
    engine::GameObject& MakeElement(const char* name, engine::GameObject& parent, engine::Vector2 anchor,
                                    engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
        engine::GameObject& o = engine::GameObject::Create(name, &parent);
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return o;
    }

    engine::Image& MakeImage(const char* name, engine::GameObject& parent, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size, engine::Color color) {
        // The centred pivot makes position the image's middle: position {50, 40} with size {20,
        // 10} spans x 40 to 60 and y 35 to 45, measured from the anchor.
        auto& image =
            MakeElement(name, parent, anchor, {0.5f, 0.5f}, position, size).AddComponent<engine::Image>();
        image.SetColor(color);
        return image;
    }

    // Runs a frame and draws it; the picture is also written under the build folder for a look.
    engine::Bitmap Render(const std::string& pngName = "") {
        // Each call moves time on by a sixtieth of a second, so rendering twice gives two
        // successive frames, not the same one again.
        runtime.Tick(1.0 / 60.0);
        engine::Bitmap image(kWidth, kHeight);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, engine::Color::Black());
        if (!pngName.empty()) {
            const std::filesystem::path dir = std::filesystem::path(GameBinaryDir()) / "test-output";
            // Does nothing if the folder is already there; throws on failure, which fails the
            // test.
            std::filesystem::create_directories(dir);
            engine::SavePng(image, (dir / pngName).string());
        }
        return image;
    }

    // Declaration order matters: stage is constructed from runtime, so it must come after it, and
    // fonts, declared first, is destroyed last.
    engine::TtfTextRasterizer fonts;
    engine::Runtime runtime;
    engine::Stage stage;
};
