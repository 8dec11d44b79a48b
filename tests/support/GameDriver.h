#pragma once

// The whole game as a player meets it (a GameHost: started the way the app starts it, on the manual clock,
// with a screen and the software renderer). Everything the player does goes through the
// engine's input script: taps, drags and swipes at screen points read from the views' own rectangles.
// Every step played is kept in a transcript in the script's own format, with the run's frame times, so
// that a road can be read back or replayed by the headless app (`--input-script`).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameHost.h"
#include "LayoutCheck.h"
#include "TestPaths.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/Look.h"

namespace testing_support {

// Where the roads' pictures, input scripts and data folders go: build/test-output/, and under it a folder
// of the shape's name when the roads play on another shape than the phone's.
inline std::filesystem::path RoadOutputDir() {
    const std::filesystem::path dir = std::filesystem::path(GameBinaryDir()) / "test-output";
    const ScreenShape& shape = TestScreenShape();
    return &shape == &kPhone ? dir : dir / shape.name;
}

class GameDriver : public GameHost {
public:
    using Options = GameHost::Start;
    static Options DefaultOptions(const std::filesystem::path& dataFolder) {
        Options options;
        options.dataFolder = dataFolder;
        options.width = TestScreenShape().width;
        options.height = TestScreenShape().height;
        return options;
    }

    // The shipped configuration on the roads' screen.
    explicit GameDriver(const std::filesystem::path& dataFolder) : GameDriver(DefaultOptions(dataFolder)) {}
    explicit GameDriver(const Options& options) : GameHost(options), _options(options) {}

    // --- frames ---

    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            Frame();
    }
    // The scene is up and no fade runs.
    bool SceneSettled(const std::string& scene) {
        return ActiveScene() == scene && IsRegistryUp() &&
               !Registry().SceneLoadingController->IsTransitionRunning();
    }
    // The frames played so far; the transcript's times are these frames' times.
    long Frames() const { return FramesPlayed(); }

    // --- the input script ---

    // Plays a script whose times count from now; a step due between frames goes in with the next frame.
    void Play(const std::string& scriptText) {
        std::string error;
        std::optional<engine::InputScript> script = engine::InputScript::Parse(scriptText, &error);
        ASSERT_TRUE(script) << error << "\n" << scriptText;
        const double start = static_cast<double>(FramesPlayed()) * kFrame;
        for (const engine::InputStep& step : script->Steps())
            _transcript += Line(start + step.time, step);
        for (long frame = 0; !script->Finished(); ++frame) {
            script->Feed(static_cast<double>(frame) * kFrame, stage.GetInput());
            Frame();
        }
    }
    // A press and a release two frames later.
    void Tap(engine::Vector2 at) { Play(Step(0, "down", at) + Step(2, "up", at)); }
    // A press on the middle of a view's rectangle. The view must be the topmost thing that takes a touch
    // there: a covered or hidden button is a fault of the screen, not a miss of the player.
    void Tap(const engine::Component& view) {
        const engine::Vector2 at = CentreOf(view);
        ASSERT_TRUE(view.GetGameObject().ActiveInHierarchy()) << view.GetGameObject().Name() << " is hidden";
        if (!TakesTouch(view)) {
            const engine::Graphic* hit = stage.Events().Raycast(at);
            Screenshot("covered-button");
            FAIL() << view.GetGameObject().Name() << " is covered at (" << at.x << ", " << at.y << ") by "
                   << (hit ? PathOf(hit->GetTransform()) : std::string("nothing"))
                   << " (build/test-output/covered-button.png)";
        }
        Tap(at);
    }
    // A press on the button that reads `caption` (the frontmost one when several do); fails when none
    // is on screen.
    void TapButton(const std::string& caption) {
        engine::Button* button = FindButton(caption);
        ASSERT_NE(button, nullptr) << "no button reads \"" << caption << "\"";
        Tap(*button);
    }
    // A finger that goes down on the first point, passes every other one (`framesPerPoint` frames each)
    // and lifts on the last.
    void Drag(const std::vector<engine::Vector2>& points, int framesPerPoint = 2) {
        ASSERT_FALSE(points.empty());
        std::string script = Step(0, "down", points.front());
        int frame = 1;
        for (engine::Vector2 p : points) {
            script += Step(frame, "move", p);
            frame += framesPerPoint;
        }
        script += Step(frame, "up", points.back());
        Play(script);
    }
    // A swipe from one point to another in `seconds`, in four moves.
    void Swipe(engine::Vector2 from, engine::Vector2 to, double seconds) {
        const int frames = std::max(4, static_cast<int>(seconds / kFrame + 0.5));
        std::string script = Step(0, "down", from);
        for (int i = 1; i <= 4; ++i) {
            const float f = static_cast<float>(i) / 4.0f;
            script += Step(1 + (frames - 1) * i / 4, "move",
                           {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)});
        }
        script += Step(frames + 1, "up", to);
        Play(script);
    }
    // The back key.
    void Back() { Play("0 back\n"); }

    // The buttons on screen that read `caption`, frontmost last; the frontmost one.
    engine::Button* FindButton(const std::string& caption) {
        engine::Button* found = nullptr;
        for (engine::Button* button : runtime.FindObjectsOfType<engine::Button>()) {
            if (!button->IsActiveAndEnabled())
                continue;
            for (engine::Label* label : button->GetGameObject().GetComponentsInChildren<engine::Label>())
                if (label->Text() == caption) {
                    const engine::Graphic* hit = stage.Events().Raycast(CentreOf(*button));
                    if (found == nullptr ||
                        (hit != nullptr && IsInside(hit->GetTransform(), button->GetTransform())))
                        found = button;
                }
        }
        return found;
    }
    // Whether a press on the middle of the view reaches it: it is shown and nothing lies over it there.
    bool TakesTouch(const engine::Component& view) {
        const engine::Graphic* hit = stage.Events().Raycast(CentreOf(view));
        return view.GetGameObject().ActiveInHierarchy() && hit != nullptr &&
               IsInside(hit->GetTransform(), view.GetTransform());
    }
    // The button under `view` that shows the icon `shape` (a close cross, say); none when it is hidden.
    static engine::Button* FindIconButton(const engine::Component& view, engine::IconShape shape) {
        for (engine::Button* button : view.GetGameObject().GetComponentsInChildren<engine::Button>())
            for (engine::Image* image : button->GetGameObject().GetComponentsInChildren<engine::Image>())
                if (button->IsActiveAndEnabled() && image->ImageSprite() &&
                    image->ImageSprite()->shape == engine::Sprite::Shape::Icon &&
                    image->ImageSprite()->icon == shape)
                    return button;
        return nullptr;
    }
    // Whether some label on screen reads `text`.
    bool Shows(const std::string& text) {
        for (engine::Label* label : runtime.FindObjectsOfType<engine::Label>())
            if (label->IsActiveAndEnabled() && label->Text().find(text) != std::string::npos)
                return true;
        return false;
    }
    static engine::Vector2 CentreOf(const engine::Component& view) {
        const engine::RectTransform* rect = view.GetComponent<engine::RectTransform>();
        return rect != nullptr ? rect->WorldBounds().center() : engine::Vector2{};
    }

    // --- what the player sees ---

    // Writes the last frame as <path>.png in the roads' output folder.
    void Screenshot(const std::string& path) {
        SaveFrame(RoadOutputDir() / (path + ".png"), Assets::Scripts::Ui::Palette::Backdrop);
    }
    // The steps played so far, one line each in the input script's format.
    const std::string& Transcript() const { return _transcript; }
    void SaveTranscript(const std::string& path) const {
        const std::filesystem::path file = RoadOutputDir() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "# " << _options.width << "x" << _options.height << ", frames of 1/60 s\n"
                            << _transcript;
    }

    // One script line `frame` frames from the script's start.
    static std::string Step(int frame, const char* kind, engine::Vector2 at) {
        char line[96];
        std::snprintf(line, sizeof line, "%.6f %s %.1f %.1f\n", frame * kFrame, kind, at.x, at.y);
        return line;
    }

private:
    // The object's names from the scene's root down, for a failure's message.
    static std::string PathOf(const engine::Transform& leaf) {
        std::string path;
        for (const engine::Transform* t = &leaf; t != nullptr; t = t->Parent())
            path = "/" + t->GetGameObject().Name() + path;
        return path;
    }
    static bool IsInside(const engine::Transform& inner, const engine::Transform& outer) {
        for (const engine::Transform* t = &inner; t != nullptr; t = t->Parent())
            if (t == &outer)
                return true;
        return false;
    }
    static std::string Line(double time, const engine::InputStep& step) {
        char line[96];
        switch (step.kind) {
        case engine::InputStep::Kind::Down:
        case engine::InputStep::Kind::Move:
        case engine::InputStep::Kind::Up: {
            const char* kind = step.kind == engine::InputStep::Kind::Down   ? "down"
                               : step.kind == engine::InputStep::Kind::Move ? "move"
                                                                            : "up";
            std::snprintf(line, sizeof line, "%.6f %s %.1f %.1f\n", time, kind, step.position.x,
                          step.position.y);
            return line;
        }
        case engine::InputStep::Kind::Back:
            std::snprintf(line, sizeof line, "%.6f back\n", time);
            return line;
        case engine::InputStep::Kind::Text:
            std::snprintf(line, sizeof line, "%.6f text ", time);
            return line + step.text + "\n";
        case engine::InputStep::Kind::Screenshot:
            break;
        }
        return {};
    }

    Options _options;
    std::string _transcript;
};

} // namespace testing_support
