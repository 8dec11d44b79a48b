#include "StageFixture.h"

#include <functional>

#include "engine/render/DrawnFrame.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int row = 0; row < a.Height(); ++row) {
        for (int x = 0; x < a.Width(); ++x) {
            if (!(a.At(x, row) == b.At(x, row))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// A screen where nothing moves is drawn once; each kind of change draws again for as long as it lasts,
// only around what changed unless the picture changed whole, and the kept picture is always the one a
// fresh drawing of the frame gives.
TEST_F(StageTest, AFrameIsDrawnAgainOnlyWhileSomethingChanges) {
    GameObject& canvas = MakeCanvas();
    Image& face = MakeImage("button", canvas, {0.5f, 0.5f}, {0, 0}, {80, 40}, {1, 1, 1});
    auto& button = face.GetGameObject().AddComponent<Button>();
    button.Colors.PressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.Colors.FadeDuration = 0.1f;
    Image& box = MakeImage("box", canvas, {0.5f, 1}, {0, -40}, {40, 40}, {0.2f, 0.6f, 1});
    auto& label =
        MakeElement("label", canvas, {0.5f, 0}, {0.5f, 0}, {0, 20}, {180, 40}).AddComponent<Label>();
    label.SetText("Level 1");
    Image& star = MakeImage("star", canvas, {0, 0}, {30.2f, 30.2f}, {24, 24}, {1, 0.8f, 0.2f});
    star.SetSprite(Sprite::Icon("star", IconShape::Star));
    RectTransform& starRect = star.GetRectTransform();
    label.SetFontSize(24);

    SoftwareRenderer renderer(&fonts);
    DrawnFrame shown(renderer);
    int width = kWidth, height = kHeight;
    // Runs a frame; true when it had to be drawn.
    auto frame = [&] {
        runtime.Tick(1.0 / 60.0);
        const bool drew = shown.Draw(stage.Frame(), width, height);
        Bitmap fresh(width, height);
        SoftwareRenderer(&fonts).Render(stage.Frame(), fresh);
        EXPECT_TRUE(SamePixels(shown.Image(), fresh));
        return drew;
    };
    EXPECT_TRUE(frame());
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(frame()) << "idle frame " << i;
    }

    RectTransform& boxRect = box.GetRectTransform();
    struct Change {
        const char* what;
        std::function<void()> start;
        int changingFrames; // frames in a row that must be drawn again
        bool whole;         // the whole picture changes
    };
    const Change changes[] = {
        {"a tween moves the box",
         [&] {
             runtime.Tweens()
                 .To<float>([&] { return boxRect.AnchoredPosition().x; },
                            [&](float x) {
                                boxRect.SetAnchoredPosition({x, -40});
                            },
                            50.0f, 0.1)
                 .SetEase(Ease::Linear);
         },
         6, false},
        {"a press tints the button",
         [&] {
             stage.GetInput().PointerDown(0, {100, 150});
         },
         5, false},
        {"the release fades it back",
         [&] {
             stage.GetInput().PointerUp(0, {100, 150});
         },
         5, false},
        // An icon sits on whole pixels: a drift within the rounding leaves its pixels as they are.
        {"an icon drifts a fifth of a pixel",
         [&] {
             starRect.SetAnchoredPosition({30.4f, 30.2f});
         },
         0, false},
        {"an icon moves past the rounding",
         [&] {
             starRect.SetAnchoredPosition({30.6f, 30.2f});
         },
         1, false},
        {"the label's text changes", [&] { label.SetText("Level 2"); }, 1, false},
        {"the screen changes size",
         [&] {
             width = 240;
             stage.SetScreenSize(width, height);
         },
         1, true},
        {"the front end asks for a new drawing", [&] { shown.Invalidate(); }, 1, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.start();
        for (int i = 0; i < change.changingFrames; ++i) {
            EXPECT_TRUE(frame()) << "frame " << i << " of the change";
            long drawn = 0;
            for (const PixelArea& area : shown.Changed()) {
                drawn += area.Pixels();
            }
            const long picture = static_cast<long>(width) * height;
            EXPECT_EQ(drawn == picture, change.whole) << drawn << " of " << picture << " pixels drawn";
        }
        int settleFrames = 0;
        while (frame() && settleFrames < 30) {
            ++settleFrames;
        }
        EXPECT_LT(settleFrames, 3) << "still drawing after the change ended";
        EXPECT_FALSE(frame());
    }
}
