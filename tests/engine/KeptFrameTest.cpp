/*
 * Checks that copying draw commands from the previous frame never shows in the picture. The
 * fixture builds a scene with many kinds of element, and the test changes one thing at a time,
 * turning each frame into text and comparing it with the same scene drawn without copying. After
 * each change has played out, one more frame with nothing altered must be copied whole. So a
 * missed change fails the comparison, and needless redrawing fails the count.
 */
#include "StageFixture.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/UiParticleSystem.h"

using namespace engine;

namespace {
// Every kind of element the interface draws, under a group, a nested group and a mask, so that each
// value its drawing reads can be changed on its own.
class KeptFrameTest : public StageTest {
protected:
    // Lays out the scene and runs one frame, so that the test starts with commands there are to
    // copy.
    KeptFrameTest() {
        GameObject& canvas = MakeCanvas();
        panel = &MakeImage("panel", canvas, {0.5f, 0.5f}, {0, 100}, {120, 40}, {0.2f, 0.4f, 0.8f});
        bar = &MakeImage("bar", canvas, {0.5f, 0.5f}, {0, 50}, {120, 20}, {0.9f, 0.6f, 0.1f});
        // Filled, so that the later changes of fill method, origin and amount have something to
        // act on.
        bar->SetImageType(Image::Type::Filled);
        bar->SetFillAmount(0.5f);
        GameObject& groupObject = MakeElement("group", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {180, 60});
        group = &groupObject.AddComponent<CanvasGroup>();
        // Below 1, so that the nested group looks different once it ignores the groups above it.
        group->SetAlpha(0.8f);
        caption = &MakeLabel("caption", groupObject, "Best <color=#ff0000>score</color>", {160, 30});
        outline = &caption->GetGameObject().AddComponent<Outline>();
        GameObject& innerObject =
            MakeElement("inner", groupObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {60, 20});
        inner = &innerObject.AddComponent<CanvasGroup>();
        MakeImage("inside", innerObject, {0.5f, 0.5f}, {}, {40, 10}, {1, 1, 1});
        paragraph = &MakeLabel("paragraph", canvas,
                               "a long line of words that wraps and shrinks to fit its box", {100, 30});
        paragraph->GetComponent<RectTransform>()->SetAnchoredPosition({0, -60});
        // The text is meant to be too long for its box, so that the changes of spacing, wrapping
        // and shrinking limit alter what is drawn.
        paragraph->SetAutoSize(true);
        GameObject& maskObject = MakeElement("mask", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {80, 40});
        mask = &maskObject.AddComponent<RectMask2D>();
        // At 60 units high in a mask of 40, the tile is cut by the mask, so changes to the mask's
        // padding and size show in its drawing.
        tile = &MakeImage("tile", maskObject, {0.5f, 0.5f}, {-30, 0}, {60, 60}, {0.3f, 0.9f, 0.3f});
        GameObject& sparkObject =
            MakeElement("sparks", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 120}, {10, 10});
        sparks = &sparkObject.AddComponent<UiParticleSystem>();
        // Together the duration and the lifetime come to 0.1 s, six frames at 60 a second, so the
        // particles are gone within the eight frames their changes are given.
        sparks->Duration = 0.05f;
        sparks->StartLifetime = 0.05f;
        nested = &MakeElement("nested", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {40, 40});
        // The order is set here, but sorting by it is switched on only by the last change in the
        // table.
        nested->AddComponent<Canvas>().SetSortingOrder(5);
        MakeImage("over", *nested, {0.5f, 0.5f}, {}, {30, 30}, {1, 0, 1});
        runtime.Tick(1.0 / 60.0);
    }

    Label& MakeLabel(const char* name, GameObject& parent, const char* text, Vector2 size) {
        auto& label = MakeElement(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size).AddComponent<Label>();
        label.SetText(text);
        label.SetFontSize(20);
        return label;
    }

    // The last frame's commands, each with its text and the element that drew it.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        const DrawList& frame = stage.Frame();
        for (std::size_t i = 0; i < frame.Commands().size(); ++i) {
            const DrawCommand& c = frame.Commands()[i];
            std::ostringstream s;
            // Nine significant digits tell any two different floats apart, so even the smallest
            // drift in a value changes the text.
            s.precision(9);
            s << static_cast<int>(c.kind) << ' ' << static_cast<int>(c.icon) << ' ' << c.bold << ' '
              << c.color.r << ' ' << c.color.g << ' ' << c.color.b << ' ' << c.color.a << ' ' << c.rect.x
              << ' ' << c.rect.y << ' ' << c.rect.width << ' ' << c.rect.height << ' ' << c.radius << ' '
              << c.fill << ' ';
            for (const Vector2& p : c.quad) {
                s << p.x << ' ' << p.y << ' ';
            }
            s << c.outlineWidth << ' ' << c.outlineColor.a << " '" << frame.TextOf(c) << "' ";
            // Looked up by the command's index, so a copied command that lost its element or took
            // another's shows as a difference too.
            const Component* source = stage.SourceOf(i);
            s << (source ? source->GetGameObject().Name() : "-");
            out.push_back(s.str());
        }
        return out;
    }

    // The last frame drawn again with nothing copied.
    std::vector<std::string> Afresh() {
        // Has to come before the build: it reports a change that sizes depend on, which leaves the
        // build nothing to copy. The build replaces the stage's frame, so a caller that wants the
        // earlier commands must have taken them already.
        RectTransform::NoteSizeBaseChanged();
        stage.BuildFrame();
        return Commands();
    }

    // None of these pointers own what they point to. The outline is destroyed by one of the
    // changes and must not be used after it.
    Image* panel = nullptr;
    Image* bar = nullptr;
    CanvasGroup* group = nullptr;
    CanvasGroup* inner = nullptr;
    Label* caption = nullptr;
    Outline* outline = nullptr;
    Label* paragraph = nullptr;
    RectMask2D* mask = nullptr;
    Image* tile = nullptr;
    UiParticleSystem* sparks = nullptr;
    GameObject* nested = nullptr;
};
} // namespace

// A frame after any change of what the interface draws is the frame drawn afresh; a frame after none
// copies every command of the one before.
TEST_F(KeptFrameTest, AFrameDrawsEveryKindOfChangeAndCopiesAllElse) {
    runtime.Tick(1.0 / 60.0);
    // Nothing changed since the constructor's frame, so every command is a copy; the count below
    // keeps an empty frame from passing.
    EXPECT_EQ(stage.CopiedCommands(), stage.Frame().Commands().size());
    EXPECT_GT(stage.CopiedCommands(), 10u);

    struct Change {
        std::string what;
        std::function<void()> make;
        int frames = 1; // the change plays out over this many frames
    };
    // Both references stay good through the whole table, as the tile is moved to another parent
    // but never destroyed.
    auto& tileTransform = tile->GetTransform();
    auto& tileRect = *tile->GetComponent<RectTransform>();
    // The changes run in this order on one scene and are not undone, so each starts from what the
    // ones before left. Keep the pairs in order (disabled then enabled, hidden then shown), and
    // the outline's changes ahead of its destruction.
    const std::vector<Change> changes = {
        {"a graphic's colour",
         [&] {
             panel->SetColor({1, 0, 0});
         }},
        {"a graphic's alpha", [&] { panel->SetAlpha(0.5f); }},
        {"a colour fade",
         [&] {
             // The fade takes three frames at 60 a second; the six it is given let it end before
             // the check for an unchanged frame.
             panel->CrossFadeColor({0, 1, 0}, 0.05f, true, true);
         },
         6},
        {"a clipping rectangle", [&] { panel->EnableRectClipping(Rect(-20, 80, 30, 30)); }},
        {"the clipping let go", [&] { panel->DisableRectClipping(); }},
        {"an image's sprite", [&] { panel->SetSprite(Sprite::Ellipse("")); }},
        {"an image's type", [&] { panel->SetImageType(Image::Type::Filled), panel->SetFillAmount(0.3f); }},
        {"a fill's method", [&] { bar->SetMethod(Image::FillMethod::Vertical); }},
        {"a fill's origin", [&] { bar->SetFillOrigin(1); }},
        {"a fill's amount", [&] { bar->SetFillAmount(0.8f); }},
        {"a label's text", [&] { caption->SetText("Best"); }},
        {"a label's character offsets",
         [&] { caption->SetCharacterOffsets(std::vector<Vector2>(4, Vector2(0, 3))); }},
        {"a label's font size", [&] { caption->SetFontSize(16); }},
        {"a label's weight", [&] { caption->SetBold(true); }},
        {"a label's alignment", [&] { caption->SetAlignment(TextAnchor::UpperLeft); }},
        {"a label's rich text", [&] { caption->SetText("<b>Best</b>"), caption->SetRichText(false); }},
        {"a label's line spacing", [&] { paragraph->SetLineSpacing(1.4f); }},
        {"a label's wrapping", [&] { paragraph->SetWrap(false); }},
        {"a label's shrinking limit", [&] { paragraph->SetAutoSizeMin(14); }},
        {"a label's shrinking", [&] { paragraph->SetAutoSize(false); }},
        {"an outline's colour",
         [&] {
             outline->SetEffectColor({0, 0, 1, 1});
         }},
        {"an outline's distance",
         [&] {
             outline->SetEffectDistance({3, -3});
         }},
        {"a mask's padding", [&] { mask->SetPaddingLeft(10), mask->SetPaddingTop(6); }},
        {"a mask's other padding", [&] { mask->SetPaddingRight(8), mask->SetPaddingBottom(4); }},
        {"a group's alpha", [&] { group->SetAlpha(0.4f); }},
        {"a group ignoring the ones above", [&] { inner->SetIgnoreParentGroups(true); }},
        {"particles flying", [&] { sparks->Play(); }, 8},
        {"a particle's size and sprite",
         [&] { sparks->SetStartSize(6), sparks->SetParticleSprite(Sprite::Box("")), sparks->Play(); }, 8},
        {"a move",
         [&] {
             // A step from the current position rather than a fixed one, so it is a real move
             // wherever the tile stands.
             tileTransform.SetLocalPosition(tileTransform.LocalPosition() + Vector3{5, 3, 0});
         }},
        {"a turn",
         [&] {
             tileTransform.SetLocalEulerAngles({0, 0, 30});
         }},
        {"a scale",
         [&] {
             tileTransform.SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"an anchored position",
         [&] {
             tileRect.SetAnchoredPosition({10, -5});
         }},
        {"a resize",
         [&] {
             tileRect.SetSizeDelta({30, 20});
         }},
        {"a parent resized",
         [&] {
             // The mask's object is both the tile's parent and what clips it, so the child must be
             // drawn anew although nothing on it was set.
             mask->GetComponent<RectTransform>()->SetSizeDelta({60, 30});
         }},
        {"the screen resized", [&] { stage.SetScreenSize(kWidth + 40, kHeight - 20); }},
        {"an element disabled", [&] { panel->SetEnabled(false); }},
        {"an element enabled", [&] { panel->SetEnabled(true); }},
        {"an object hidden", [&] { bar->GetGameObject().SetActive(false); }},
        {"an object shown", [&] { bar->GetGameObject().SetActive(true); }},
        {"a re-parenting", [&] { tileTransform.SetParent(&group->GetTransform(), false); }},
        {"the siblings' order", [&] { panel->GetTransform().SetAsLastSibling(); }},
        {"a component added", [&] { paragraph->GetGameObject().AddComponent<Outline>(); }},
        {"a component destroyed", [&] { runtime.Destroy(*outline); }, 2},
        {"a canvas drawn as a unit of its own",
         [&] { nested->GetComponent<Canvas>()->SetOverrideSorting(true); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Kept only to tell that the change had a visible effect; correctness is judged against
        // the fresh drawing.
        const std::vector<std::string> before = Commands();
        change.make();
        // One differing frame is enough: particles may be gone again by the last frame, which then
        // looks like the start.
        bool drawn = false;
        for (int frame = 0; frame < change.frames; ++frame) {
            runtime.Tick(1.0 / 60.0);
            // Drawn again at once: from the frame just drawn where nothing was marked since, so that a
            // change it missed shows, and with what the end of the frame did (a destroy) drawn afresh.
            stage.BuildFrame();
            // Taken as text before Afresh builds over the stage's frame.
            const std::vector<std::string> kept = Commands();
            drawn = drawn || kept != before;
            ASSERT_EQ(kept, Afresh()) << "frame " << frame;
        }
        // A change with no visible effect would match the fresh drawing without testing anything,
        // so a new entry in the table must alter the picture.
        EXPECT_TRUE(drawn) << "the change drew nothing new";
        // Whatever the change set going must have ended by now. This frame may copy from the fresh
        // drawing just made, and a shortfall in the count means that something still marks itself
        // as changed while standing still.
        runtime.Tick(1.0 / 60.0);
        EXPECT_EQ(stage.CopiedCommands(), stage.Frame().Commands().size()) << "an unchanged frame drew anew";
    }
}
