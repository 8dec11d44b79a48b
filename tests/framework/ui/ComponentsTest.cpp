/*
 * Exercises small components that each adapt an engine object: camera and canvas scaling by screen
 * shape, sprite sorting, button tint, keyboard submit, curved text, mask clipping, a rect follower
 * and a pooled particle effect. Each test builds its own ViewStage and the objects it needs, ticks
 * so that the components act, and then reads the engine state they changed. Nothing is shared
 * between tests, so the order of steps matters only within each one.
 */
#include <gtest/gtest.h>

#include "../../support/ConsoleCapture.h"
#include "../../support/ViewStage.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "framework/particles/ParticleSpawner.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/components/ScreenComponents.h"
#include "framework/ui/components/UiComponents.h"
#include "framework/ui/components/UltraWideScreenScaler.h"

namespace {

using namespace Assets::Scripts;
using testing_support::ScreenShape;
using testing_support::ViewStage;

TEST(ScreenShapes, CameraAndCanvasFollowTheScreensShape) {
    struct Case {
        ScreenShape shape;
        bool onlyUltraWide;
        // Where scaling applies, this is the multiplier divided by width over height: 5 / (1080 /
        // 2340) is about 10.83 on the tall screen and 5 / (2340 / 1080) about 2.31 on the wide
        // one.
        float cameraSize; // 5 when left alone
        // Equals the longer side of the screen in each case, also in landscape, where that side is
        // the width.
        float referenceHeight;
    };
    const Case cases[] = {
        {{"9x16", 1080, 1920}, false, 5.0f / 0.5625f, 1920.0f},
        {{"9x16", 1080, 1920}, true, 5.0f, 1920.0f},
        {{"9x19.5", 1080, 2340}, true, 5.0f / (1080.0f / 2340.0f), 2340.0f},
        {{"19.5x9", 2340, 1080}, true, 5.0f / (2340.0f / 1080.0f), 2340.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape.name) + (c.onlyUltraWide ? " only ultra-wide" : ""));
        ViewStage view(c.shape);
        engine::GameObject& cam = engine::GameObject::Create("Camera");
        {
            // The inner block ends this scope before the first tick, so the scaler wakes with its
            // two fields set and not with their defaults.
            engine::Runtime::DeferredAwakeScope wiring(view.runtime);
            cam.AddComponent<engine::Camera>();
            auto& scaler = cam.AddComponent<OrthographicCameraScaler>();
            scaler._scaleOnlyUltraWide = c.onlyUltraWide;
            scaler._orthographicCameraScaleMultiplier = 5.0f;
        }
        Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
        view.Tick();
        EXPECT_NEAR(cam.GetComponent<engine::Camera>()->OrthographicSize, c.cameraSize, 1e-4);
        EXPECT_EQ(screen.canvas->GetComponent<engine::CanvasScaler>()->ReferenceResolution.y,
                  c.referenceHeight);
    }
}

TEST(ScreenShapes, APerspectiveCameraIsLeftAlone) {
    ViewStage view;
    engine::GameObject& cam = engine::GameObject::Create("Camera");
    engine::Runtime::DeferredAwakeScope wiring(view.runtime);
    cam.AddComponent<engine::Camera>().Orthographic = false;
    cam.AddComponent<OrthographicCameraScaler>();
    EXPECT_EQ(cam.GetComponent<engine::Camera>()->OrthographicSize, 5.0f);
}

TEST(ScreenShapes, SortAlongAnAxisDrawsLowerSpritesOverHigherOnes) {
    ViewStage view;
    engine::GameObject& cam = engine::GameObject::Create("Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    auto& helper = cam.AddComponent<TransparencySortModeHelper>();
    helper._camera = &camera;
    auto sprite = [](const char* name, float y, engine::Color color) {
        engine::GameObject& o = engine::GameObject::Create(name);
        o.GetTransform().SetPosition({0, y, 0});
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.SetColor(color);
        // At y = -1 and y = 1 the two sprites span -3 to 1 and -1 to 3, so they overlap between -1
        // and 1.
        r.Size = {4, 4};
    };
    sprite("Low", -1.0f, {1, 0, 0, 1});
    sprite("High", 1.0f, {0, 0, 1, 1});
    // Sorting runs along the y axis: the sprite with the smaller y is drawn later and so ends up
    // in front.
    helper.UpdateCamera(engine::TransparencySortMode::CustomAxis, {0, 1, 0});
    view.Tick();
    // In the overlap the lower (red) sprite is on top.
    const engine::Bitmap image = view.Draw();
    EXPECT_GT(image.AtScreen(270, 480).r, 200);
    EXPECT_EQ(camera.SortMode, engine::TransparencySortMode::CustomAxis);
}

TEST(UiComponents, MultiImageButtonRecoloursEveryGraphicBelowIt) {
    ViewStage view;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    engine::GameObject& root =
        Ui::Node(screen.safeArea->GetGameObject(), "Button", Ui::Place::Center({300, 120}));
    engine::Image& back = root.AddComponent<engine::Image>();
    engine::Image& icon = Ui::Icon(root, Ui::Place::Center({60, 60}), engine::IconShape::Star);
    engine::Label& caption = Ui::Text(root, Ui::Place::Fill(), "Go");
    // Switched off before the button is added, so the button has to find graphics on inactive
    // children as well.
    icon.GetGameObject().SetActive(false);
    auto& button = root.AddComponent<MultiImageButton>();
    button.Colors.DisabledColor = {0.5f, 0.4f, 0.3f, 0.6f};
    button.Colors.ColorMultiplier = 2.0f; // not applied
    button.Colors.FadeDuration = 0.0f;    // at once, so the inactive icon takes it too
    view.Tick();
    button.SetInteractable(false);
    view.Tick();
    // The plain disabled colour is expected; with the multiplier of 2 its red would be 1.0 and not
    // 0.5.
    const engine::Color want = button.Colors.DisabledColor;
    for (const engine::Graphic* g : std::initializer_list<const engine::Graphic*>{&back, &icon, &caption}) {
        const engine::Color got = g->Tint();
        EXPECT_NEAR(got.r, want.r, 1e-4) << g->GetGameObject().Name();
        EXPECT_NEAR(got.g, want.g, 1e-4) << g->GetGameObject().Name();
        EXPECT_NEAR(got.a, want.a, 1e-4) << g->GetGameObject().Name();
    }
}

TEST(UiComponents, SubmitInputFieldReportsADoneKeyboardButNotACancelledOne) {
    ViewStage view;
    testing_support::ConsoleCapture console;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    auto& field = Ui::Node(screen.safeArea->GetGameObject(), "Field", Ui::Place::Center({600, 120}))
                      .AddComponent<SubmitInputField>();
    int done = 0;
    field.OnKeyboardDoneEvent.Add([&] { ++done; });
    field.ActivateInputField();
    view.Tick();
    // Opening the keyboard must not count as submitting.
    EXPECT_EQ(done, 0);
    field.Keyboard()->Cancel();
    view.Tick();
    EXPECT_EQ(done, 0);
    // Activates the field again after the cancel, so that the second half runs on a keyboard that
    // has not been cancelled.
    field.ActivateInputField();
    field.Keyboard()->Done();
    view.Tick();
    EXPECT_EQ(done, 1);
    // A finished keyboard also logs this text, and it has to be the latest message captured.
    EXPECT_EQ(console.messages.back().text, "KEYBOARD");
}

TEST(UiComponents, TextCurverLiftsCharactersAlongItsCurve) {
    ViewStage view;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    engine::Label& label =
        Ui::Text(screen.safeArea->GetGameObject(), Ui::Place::Center({900, 200}), "MMMMMMM");
    label.SetAutoSize(false);
    auto& curver = label.GetGameObject().AddComponent<TextCurver>();
    view.Tick();
    // Copied by value, so the later change of scale cannot alter the offsets checked here.
    std::vector<engine::Vector2> lifted = label.CharacterOffsets();
    ASSERT_EQ(lifted.size(), 7u);
    EXPECT_NEAR(lifted[3].y, 0.0f, 1e-4) << "the middle sits on its baseline";
    EXPECT_GT(lifted[1].y, 1.0f);
    // Characters 1 and 5 lie equally far from the middle one, index 3, so a symmetric curve lifts
    // them alike. Only y may change; the x offsets stay 0.
    EXPECT_NEAR(lifted[1].y, lifted[5].y, 1e-3) << "the default curve is symmetric";
    for (const engine::Vector2& o : lifted)
        EXPECT_EQ(o.x, 0.0f);

    curver.CurveScale = 0.0f;
    // The curver picks up a changed scale on the next tick, and a scale of 0 puts each character
    // back on its baseline.
    view.Tick();
    for (const engine::Vector2& o : label.CharacterOffsets())
        EXPECT_EQ(o.y, 0.0f);
}

TEST(UiComponents, MaskedObjectClipsToTheMaskWhereItLiesInTheRootCanvas) {
    ViewStage view;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    auto& rootRect = *screen.canvas->GetComponent<engine::RectTransform>();
    engine::GameObject& maskObject =
        Ui::Node(screen.safeArea->GetGameObject(), "Mask", Ui::Place::Center({400, 300}, {100, -50}));
    auto& mask = maskObject.AddComponent<engine::RectMask2D>();
    engine::Image& row = maskObject.AddComponent<engine::Image>();
    auto& masked = Ui::Node(screen.safeArea->GetGameObject(), "Row", Ui::Place::Center({200, 100}))
                       .AddComponent<MaskedObject>();
    // The clip goes to the graphic assigned here, which sits on the mask's object and not on the
    // masked component's own.
    masked._canvasRenderer = &row;
    // Lets the layout settle, as the clip is worked out from where the mask lies in the root
    // canvas.
    view.Tick();

    masked.Initialize(rootRect, mask, {1.0f, 1.0f});
    const engine::Rect plain = *row.ClipRect();
    // Coordinates are measured from the canvas centre: a 400 by 300 mask centred at (100, -50) has
    // its left edge at -100 and its bottom at -200.
    EXPECT_NEAR(plain.x, 100 - 200, 1e-3);
    EXPECT_NEAR(plain.y, -50 - 150, 1e-3);
    EXPECT_NEAR(plain.width, 400, 1e-3);
    EXPECT_NEAR(plain.height, 300, 1e-3);

    mask.SetPaddingLeft(10);
    mask.SetPaddingTop(20);
    masked.Initialize(rootRect, mask, {2.0f, 1.0f});
    const engine::Rect scaled = *row.ClipRect();
    // The scale widens the mask about its centre but leaves the padding alone: half of 400 doubled
    // is 400, so the left edge is 100 - 400 + 10 = -290. Scaling the padding too would give -280.
    EXPECT_NEAR(scaled.xMin(), 100 - 400 + 10, 1e-3);
    EXPECT_NEAR(scaled.xMax(), 100 + 400, 1e-3);
    EXPECT_NEAR(scaled.yMax(), -50 + 150 - 20, 1e-3);
}

TEST(UiComponents, RectTransformFollowerCopiesItsTargetAfterEachUpdate) {
    ViewStage view;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    engine::GameObject& area = screen.safeArea->GetGameObject();
    auto& target =
        *Ui::Node(area, "Target", Ui::Place::Top({300, 80}, 40)).GetComponent<engine::RectTransform>();
    // Starts with a different anchor, position and size from the target, so the equalities below
    // can hold only through copying.
    auto& follower = Ui::Node(area, "Follower", Ui::Place::Center({10, 10}));
    auto& follow = follower.AddComponent<RectTransformFollower>();
    // Both references are set after the component is added but before the first tick, when the
    // copying takes place.
    follow._rectTransform = follower.GetComponent<engine::RectTransform>();
    follow._targetRectTransform = &target;
    target.GetTransform().SetLocalScale({2, 2, 1});
    view.Tick();
    const auto* self = follower.GetComponent<engine::RectTransform>();
    EXPECT_EQ(self->AnchoredPosition(), target.AnchoredPosition());
    EXPECT_EQ(self->SizeDelta(), target.SizeDelta());
    EXPECT_EQ(self->AnchorMin(), target.AnchorMin());
    EXPECT_EQ(self->Pivot(), target.Pivot());
    EXPECT_EQ(self->GetTransform().LocalScale(), target.GetTransform().LocalScale());
}

TEST(ParticleSpawner, PlayedTwiceItGoesBackToThePoolOnceAfterTheSecondWait) {
    ViewStage view;
    // The builder gives each pooled instance its own particle system, wired to the spawner beside
    // it.
    engine::Template effect("Sparkle", [](engine::GameObject& root) {
        auto& spawner = root.AddComponent<ParticleSpawner>();
        spawner.SetParticleSystem(&root.AddComponent<engine::ParticleSystem>());
    });
    engine::ObjectPool pool(effect);
    int released = 0;
    auto id = view.runtime.OnObjectReleased().Add([&](engine::GameObject&) { ++released; });
    auto* spawner = pool.Spawn().GetComponent<ParticleSpawner>();
    // The spawner returns itself when its wait ends, so it has to know its pool before it plays.
    spawner->SetPool(&pool);
    spawner->PlayParticle(1.0f);
    view.Tick(0.6);
    // Replaces the wait due at 1.0 s with one due at 1.6 s. The checks at 1.2 s and 1.7 s fall on
    // either side of the new end.
    spawner->PlayParticle(1.0f);
    view.Tick(0.6);
    EXPECT_EQ(pool.SpawnedCount(), 1u) << "the first wait was replaced";
    view.Tick(0.5);
    EXPECT_EQ(pool.SpawnedCount(), 0u);
    // Runs on to show that the replaced wait does not release the object a second time.
    view.Tick(1.0);
    EXPECT_EQ(released, 1);

    auto* again = pool.Spawn().GetComponent<ParticleSpawner>();
    again->SetPool(&pool);
    again->PlayParticle(5.0f);
    // Stopping returns the object at once, without a tick, and cancels the 5 s wait. The 6 s tick
    // below would otherwise bring a third release.
    again->StopParticle();
    EXPECT_EQ(pool.SpawnedCount(), 0u);
    view.Tick(6.0);
    EXPECT_EQ(released, 2);
    // The handler refers to the local counter, which is destroyed before the view and its runtime,
    // so it must be removed before the test ends.
    view.runtime.OnObjectReleased().Remove(id);
}

} // namespace
