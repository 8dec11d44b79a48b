/*
 * Exercises world objects seen through a camera: coordinate conversion, sprite sorting, masks,
 * lines and text, point queries on colliders, particles, skeleton clips and sound. The fixture
 * adds a camera to the stage; tests then create objects and either call Render and sample pixels,
 * or step time through runtime.Tick, Advance or the audio pump and read the state. With the camera
 * at its starting place, a world point lands on the pixel (100 + 30 x, 150 + 30 y). The sorting
 * layers are set without naming a stage, so the test that changes them sets them back.
 */
#include "StageFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/SortingLayers.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Physics2D.h"
#include "engine/world/Renderer2D.h"
#include "engine/world/SkeletonAnimation.h"

using namespace engine;

namespace {
constexpr Color32 kSpriteRed{255, 0, 0, 255};
constexpr Color32 kSpriteBlue{0, 0, 255, 255};

// The camera shows 10 units of height on the 300 px screen: 30 px per unit, the origin at the centre.
class WorldTest : public StageTest {
protected:
    WorldTest() {
        GameObject& o = GameObject::Create("Main Camera");
        // Ten units in front of the plane z = 0, which is why points there get a screen z of 10. A
        // smaller z is nearer the viewer.
        o.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &o.AddComponent<Camera>();
        camera->BackgroundColor = Color::Black();
    }

    SpriteRenderer& MakeSprite(const char* name, Vector3 position, Color color, int order = 0,
                               const char* layer = "Default") {
        GameObject& o = GameObject::Create(name);
        o.GetTransform().SetLocalPosition(position);
        auto& sprite = o.AddComponent<SpriteRenderer>();
        sprite.SetColor(color);
        sprite.SetSortingOrder(order);
        sprite.SetSortingLayerName(layer);
        return sprite;
    }

    Camera* camera = nullptr;
};
} // namespace

TEST_F(WorldTest, CameraConvertsBetweenScreenAndWorld) {
    EXPECT_EQ(camera->WorldToScreenPoint({0, 0, 0}), Vector3(100, 150, 10));
    EXPECT_EQ(camera->WorldToScreenPoint({1, -2, 0}), Vector3(130, 90, 10));
    EXPECT_EQ(camera->ScreenToWorldPoint({130, 90, 10}), Vector3(1, -2, 0));
    camera->GetTransform().SetLocalPosition({2, 0, -10});
    EXPECT_EQ(camera->ScreenToWorldPoint({100, 150, 0}), Vector3(2, 0, -10));
}

TEST_F(WorldTest, SpritesSortByLayerThenOrderThenDepth) {
    SortingLayers::Set({"Background", "Default", "Front"});
    MakeSprite("front layer, low order", {0, 0, 5}, {1, 0, 0}, -100, "Front");
    MakeSprite("default, high order", {0, 0, 0}, {0, 0, 1}, 100);
    MakeSprite("near, same order", {2, 0, -1}, {1, 0, 0}, 0);
    MakeSprite("far, same order", {2, 0, 1}, {0, 0, 1}, 0);
    Bitmap image = Render("world-sorting.png");
    EXPECT_EQ(image.AtScreen(100, 150), kSpriteRed); // the front layer wins over any order
    EXPECT_EQ(image.AtScreen(160, 150), kSpriteRed); // equal order: the nearer one is drawn last
    // The list does not belong to the fixture, so it is set back here for the tests that follow. A
    // failed EXPECT does not end the test, so this line is still reached after one.
    SortingLayers::Set({"Default"});
}

TEST_F(WorldTest, SpriteScalesTurnsAndFollowsItsObject) {
    SpriteRenderer& s = MakeSprite("block", {1, 1, 0}, {1, 0, 0});
    s.SetSprite(Sprite::RoundedRect("block", 0.2f));
    s.GetTransform().SetLocalScale({2, 1, 1});
    Bitmap image = Render();
    // The block spans x 100 to 160 and y 165 to 195, and the turn by 90 degrees makes that x 115
    // to 145 and y 150 to 210. The samples keep to the middle of the sides, clear of the rounded
    // corners.
    EXPECT_EQ(image.AtScreen(130, 180), kSpriteRed);
    EXPECT_EQ(image.AtScreen(130 + 28, 180), kSpriteRed); // 2 units wide: 60 px
    EXPECT_NE(image.AtScreen(130, 180 + 20), kSpriteRed); // 1 unit high: 30 px
    s.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Bitmap turned = Render();
    EXPECT_EQ(turned.AtScreen(130, 180 + 25), kSpriteRed);
    EXPECT_NE(turned.AtScreen(130 + 25, 180), kSpriteRed);
}

TEST_F(WorldTest, PointQueryFindsTheBoxOnTheAskedLayers) {
    auto box = [&](const char* name, Vector3 at, int layer) -> BoxCollider2D& {
        GameObject& o = GameObject::Create(name);
        o.GetTransform().SetLocalPosition(at);
        o.SetLayer(layer);
        return o.AddComponent<BoxCollider2D>();
    };
    BoxCollider2D& block = box("block", {0, 0, 0}, 7);
    BoxCollider2D& panel = box("panel", {0, 0, -1}, 5);
    BoxCollider2D& other = box("other", {3, 0, 0}, 7);
    // Turned by 45 degrees, the unit box reaches 0.707 along the axes from its centre. So 0.65
    // above it is a hit though an unturned box ends at 0.5, and an offset of (0.45, 0.45) is a
    // miss because 0.45 + 0.45 = 0.9 is more than 0.707.
    other.GetTransform().SetLocalEulerAngles({0, 0, 45});
    const Runtime& r = runtime;
    EXPECT_EQ(Physics2D::OverlapPoint(r, {0.4f, 0.4f}, 1u << 7), &block);
    EXPECT_EQ(Physics2D::OverlapPoint(r, {0.4f, 0.4f}), &panel); // nearer the viewer
    EXPECT_EQ(Physics2D::OverlapPoint(r, {0.6f, 0}, 1u << 7), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(r, {3, 0.65f}, 1u << 7), &other); // the turned box reaches higher
    EXPECT_EQ(Physics2D::OverlapPoint(r, {3.45f, 0.45f}, 1u << 7), nullptr);
    // With no direction the ray still reports the box its origin lies in.
    EXPECT_EQ(Physics2D::Raycast(r, {0.1f, 0.1f}, {}, 10, 1u << 7).collider, &block);

    block.SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint(r, {0.4f, 0.4f}, 1u << 7), nullptr);
    panel.GetGameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(r, {0.4f, 0.4f}), nullptr);
    EXPECT_EQ(block.ClosestPoint({2, 0.25f}), Vector2(0.5f, 0.25f));
}

TEST_F(WorldTest, TwoPointLineAndWorldTextAreDrawn) {
    GameObject& o = GameObject::Create("line");
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {-2, 0, 0});
    line.SetPosition(1, {2, 0, 0});
    line.StartColor = line.EndColor = {0, 0, 1};
    line.StartWidth = line.EndWidth = 0.2f;
    Bitmap image = Render();
    // The line covers x 40 to 160 and is 6 px thick, y 147 to 153, so the two misses lie just
    // beyond it: 3 px above and 4 px past the end.
    EXPECT_EQ(image.AtScreen(100, 150), kSpriteBlue);
    EXPECT_NE(image.AtScreen(100, 150 + 6), kSpriteBlue);
    EXPECT_NE(image.AtScreen(100 + 64, 150), kSpriteBlue);

    line.SetPositionCount(0);
    GameObject& t = GameObject::Create("number");
    auto& text = t.AddComponent<TextRenderer>();
    text.Text = "64";
    text.FontSize = 0.6f;
    Bitmap withText = Render("world-text.png");
    // At 30 px per unit the text of size 0.6 is about 18 px, which fits the area of 30 x 29 px
    // scanned around the centre.
    int ink = 0;
    for (int x = 85; x < 115; ++x) {
        for (int y = 136; y < 165; ++y) {
            ink += withText.AtScreen(x + 0.5f, y + 0.5f).r > 128;
        }
    }
    EXPECT_GT(ink, 40);
}

TEST_F(WorldTest, ParticlesFlyAndFadeThenTheSystemStops) {
    GameObject& o = GameObject::Create("burst");
    auto& p = o.AddComponent<ParticleSystem>();
    p.Burst = 10;
    p.StartLifetime = 0.5f;
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), 10);
    for (int i = 0; i < 70; ++i) { // past the 1 s cycle and every lifetime
        runtime.Tick(1.0 / 60.0);
    }
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsPlaying());

    GameObject& child = GameObject::Create("sparks", &o);
    auto& sparks = child.AddComponent<ParticleSystem>();
    p.Looping = true;
    p.Play();
    EXPECT_TRUE(sparks.IsPlaying()); // children play along
    // Stops the emission of the child too but keeps the particles in flight; Clear then removes
    // those, the child's included.
    p.Stop(true, false);
    EXPECT_FALSE(sparks.IsEmitting());
    EXPECT_GT(p.ParticleCount(), 0); // in flight until they fade
    p.Clear();
    EXPECT_EQ(p.ParticleCount() + sparks.ParticleCount(), 0);
}

TEST_F(WorldTest, SkeletonRaisesTimedEventsAndCompletion) {
    GameObject& o = GameObject::Create("hammer");
    auto& skeleton = o.AddComponent<SkeletonAnimation>();
    // The later event is listed first, yet they must be raised by time: "Hit" at 0.4, then "End"
    // at 0.6.
    skeleton.AddClip({"Hammer", 1.0f, {{0.6f, "End"}, {0.4f, "Hit"}}});
    std::vector<std::string> log;
    skeleton.OnEvent.Add(
        [&](const SkeletonAnimation::TrackEntry&, const std::string& e) { log.push_back(e); });
    skeleton.OnComplete.Add(
        [&](const SkeletonAnimation::TrackEntry& t) { log.push_back("done " + t.animation); });
    EXPECT_EQ(skeleton.SetAnimation(0, "Missing", false), nullptr);
    ASSERT_NE(skeleton.SetAnimation(0, "Hammer", false), nullptr);
    // The steps add up to 0.39, 0.41 and 1.41 s, so the first stays short of "Hit", the second
    // passes it and the third passes "End" and the clip's end. Without looping the track is then
    // empty.
    skeleton.Advance(0.39f);
    EXPECT_TRUE(log.empty());
    skeleton.Advance(0.02f);
    EXPECT_EQ(log, std::vector<std::string>{"Hit"});
    skeleton.Advance(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Hit", "End", "done Hammer"}));
    EXPECT_EQ(skeleton.Current(0), nullptr);

    log.clear();
    skeleton.SetAnimation(0, "Hammer", true);
    // One step may cross several loops and must raise everything on the way in order: at 0.4, 0.6,
    // 1.0, 1.4, 1.6, 2.0 and 2.4 s. The third "End", at 2.6, is not reached.
    skeleton.Advance(2.5f); // two whole loops and a half
    EXPECT_EQ(log,
              (std::vector<std::string>{"Hit", "End", "done Hammer", "Hit", "End", "done Hammer", "Hit"}));
}

TEST_F(WorldTest, AudioSourcePlaysDelaysLoopsAndStops) {
    GameObject& o = GameObject::Create("sound");
    auto& source = o.AddComponent<AudioSource>();
    source.Clip = AudioClip::Tone("click", 880, 0.1f);
    // The delay of 0.2 s plus the 0.1 s clip ends at 0.3 s, between frame 17 (0.283 s) and frame
    // 20 (0.333 s). The source counts as playing during the delay.
    source.PlayDelayed(0.2f);
    EXPECT_TRUE(source.IsPlaying());
    SilentAudioOutput out;
    // Each frame advances the runtime and then pulls the same amount of time from the audio side,
    // so the two clocks keep step.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            runtime.Tick(1.0 / 60.0);
            out.Pump(stage.Audio(), 1.0 / 60.0);
        }
    };
    frames(17); // 0.283 s: the delay is over, the clip still sounds
    EXPECT_TRUE(source.IsPlaying());
    frames(3);
    EXPECT_FALSE(source.IsPlaying());

    source.Loop = true;
    source.Play();
    // After 60 frames, 1 s, this one-shot of 2 s still sounds next to the looping clip, hence two
    // voices. Stop ends both.
    source.PlayOneShot(AudioClip::Noise("hit", 2.0f));
    frames(60);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(stage.Audio().ActiveVoices(), 2);
    source.Stop();
    EXPECT_EQ(stage.Audio().ActiveVoices(), 0);

    AudioListener::SetVolume(runtime, 0.0f);
    EXPECT_EQ(AudioListener::Volume(runtime), 0.0f);
}

TEST_F(WorldTest, MaskedSpriteShowsOnlyInsideTheMask) {
    SpriteRenderer& s = MakeSprite("tile", {0, 0, 0}, {1, 0, 0});
    // The sprite covers x 40 to 160 and the hole 115 to 145, so both samples lie on the sprite and
    // differ in the mask alone.
    s.Size = {4, 1};
    s.MaskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    GameObject& hole = GameObject::Create("hole");
    hole.GetTransform().SetLocalPosition({1, 0, 0});
    hole.AddComponent<SpriteMask>().Size = {1, 1};
    Bitmap image = Render();
    EXPECT_EQ(image.AtScreen(130, 150), kSpriteRed); // world x = 1, inside the hole
    EXPECT_NE(image.AtScreen(70, 150), kSpriteRed);  // world x = -1, covered
    hole.SetActive(false);
    EXPECT_NE(Render().AtScreen(130, 150), kSpriteRed); // no mask: nothing shows through
}

// Masked elements drawn one after another share the mask's clip: whatever is drawn between or after them
// (an unmasked sprite, a line, a world-space canvas, the screen's interface) must not be clipped, and
// with two masks each masked element shows through both.
TEST_F(WorldTest, OnlyMaskedElementsAreClippedWhateverIsDrawnBetweenThem) {
    constexpr Color32 kGreen{0, 255, 0, 255};
    GameObject& hole = GameObject::Create("hole");
    hole.GetTransform().SetLocalPosition({-2, 0, 0});
    hole.AddComponent<SpriteMask>().Size = {1, 1};
    auto masked = [&](const char* name, float y, int order) {
        // The masked sprites reach from x = -5 to 85 px and the hole from 25 to 55, so (10, 150)
        // is on a sprite but outside the mask.
        SpriteRenderer& s = MakeSprite(name, {-2, y, 0}, {1, 0, 0}, order);
        s.Size = {3, 0.4f};
        s.MaskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    };
    // In drawing order: masked, sprite, masked, world canvas, masked, line, masked, then the interface.
    masked("masked first", 0.2f, 0);
    MakeSprite("unmasked between", {2, 2, 0}, {0, 0, 1}, 1);
    masked("masked before the canvas", -0.2f, 2);
    masked("masked before the line", -0.1f, 3);
    masked("masked last", 0.0f, 5);
    GameObject& o = GameObject::Create("line");
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {0, 3, 0});
    line.SetPosition(1, {2, 3, 0});
    line.StartColor = line.EndColor = {0, 0, 1};
    line.StartWidth = line.EndWidth = 0.4f;
    line.SetSortingOrder(4);
    GameObject& root = GameObject::Create("world canvas");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvas.SetSortingOrder(2);
    root.GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    // A canvas of 100 x 100 at a scale of 0.01 is 1 world unit across: 30 px around (160, 90).
    root.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    root.GetTransform().SetLocalPosition({2, -2, 0});
    MakeImage("world fill", root, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 1, 0});
    GameObject& ui = MakeCanvas();
    MakeImage("interface", ui, {0.5f, 0.5f}, {60, -120}, {20, 20}, {0, 1, 0});

    struct Case {
        const char* what;
        Vector2 screen;
        Color32 expected;
        bool equal;
    };
    const Case cases[] = {
        {"masked sprite inside the hole", {40, 150}, kSpriteRed, true},
        {"masked sprite outside the masks", {10, 150}, kSpriteRed, false},
        {"unmasked sprite between masked ones", {160, 210}, kSpriteBlue, true},
        {"line after a masked sprite", {130, 240}, kSpriteBlue, true},
        {"world-space canvas after a masked sprite", {160, 90}, kGreen, true},
        {"screen interface after the run", {160, 30}, kGreen, true},
    };
    auto check = [&](const char* masks) {
        const Bitmap image = Render();
        for (const Case& c : cases) {
            EXPECT_EQ(image.AtScreen(c.screen.x, c.screen.y) == c.expected, c.equal)
                << masks << ": " << c.what;
        }
    };
    check("one mask");
    // This hole spans x 74.5 to 89.5 px, apart from the first one, so the sample at 80 is seen
    // through the second mask alone. Red there shows that masks add up instead of narrowing each
    // other.
    GameObject& second = GameObject::Create("second hole");
    second.GetTransform().SetLocalPosition({-0.6f, 0, 0});
    second.AddComponent<SpriteMask>().Size = {0.5f, 0.5f};
    check("two masks");
    EXPECT_EQ(Render().AtScreen(80, 150), kSpriteRed) << "the second mask shows the sprites too";
    hole.SetActive(false);
    second.SetActive(false);
    EXPECT_NE(Render().AtScreen(40, 150), kSpriteRed) << "no mask: nothing masked shows";
}
