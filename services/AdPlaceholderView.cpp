/*
 * Mirrors the state of the mediation SDK in a few prebuilt panels. BuildAdPlaceholderView creates
 * the panels hidden and hands their handles to the view, Use then names the SDK object and the
 * banner unit, and Update switches the panels from there on. Until Use is called, the missing SDK
 * counts as no ad and no banner, so everything stays hidden.
 */
#include "services/AdPlaceholderView.h"

#include "engine/ui/Canvas.h"
#include "framework/ui/ViewLayout.h"
#include "platform/AdMediation.h"

namespace Assets::Scripts {

namespace {

constexpr int kPlaceholderSortingOrder = 5000; // above the popups, pages, warnings and the toast
constexpr float kBannerHeight = 150.0f;

} // namespace

// Only a pointer to the SDK is kept, so it has to outlive the view's updates. The direct call to
// Update shows the present state without waiting for the next frame.
void AdPlaceholderView::Use(platform::AdMediation& mediation, std::string bannerUnit) {
    _mediation = &mediation;
    _bannerUnit = std::move(bannerUnit);
    Update();
}

void AdPlaceholderView::Close() {
    if (_mediation == nullptr || !_mediation->Showing()) {
        return;
    }
    // The flag is true for a rewarded ad alone, so closing an interstitial hands out nothing.
    _mediation->CloseShowingAd(_mediation->Showing()->Format == platform::AdFormat::Rewarded);
}

void AdPlaceholderView::Update() {
    const auto* showing = _mediation != nullptr && _mediation->Showing() ? &*_mediation->Showing() : nullptr;
    const bool rewarded = showing != nullptr && showing->Format == platform::AdFormat::Rewarded;
    // Here and below, SetActive runs only when the state differs, so a frame without a change
    // leaves the objects alone.
    if (auto* full = _fullScreen.Get(); full != nullptr && full->ActiveSelf() != (showing != nullptr)) {
        full->SetActive(showing != nullptr);
    }
    if (auto* caption = _rewardedCaption.Get(); caption != nullptr && caption->ActiveSelf() != rewarded) {
        caption->SetActive(rewarded);
    }
    if (auto* caption = _interstitialCaption.Get();
        caption != nullptr && caption->ActiveSelf() != (showing != nullptr && !rewarded)) {
        caption->SetActive(showing != nullptr && !rewarded);
    }
    const bool bannerVisible = _mediation != nullptr && _mediation->BannerOf(_bannerUnit).Visible;
    if (auto* banner = _banner.Get(); banner != nullptr && banner->ActiveSelf() != bannerVisible) {
        banner->SetActive(bannerVisible);
    }
}

AdPlaceholderView& BuildAdPlaceholderView(engine::GameObject& parent) {
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("AdPlaceholderCanvas", kPlaceholderSortingOrder, &parent);
    engine::GameObject& root = screen.canvas->GetGameObject();
    auto& view = root.AddComponent<AdPlaceholderView>();
    engine::GameObject& area = screen.safeArea->GetGameObject();

    engine::GameObject& full = Ui::Node(area, "FullScreenAd", Ui::Place::Fill());
    Ui::Overlay(full);
    auto& box = Ui::Dialog(full, {900, 1100}, "Advertisement");
    engine::GameObject& boxObject = box.GetGameObject();
    Ui::Icon(boxObject, Ui::Place::Center({220, 220}, {0, 170}), engine::IconShape::Star, Ui::Palette::Star);
    // Both captions occupy the same place in the box; Update keeps at most one of them active,
    // depending on the format of the ad.
    auto& interstitial = Ui::Text(boxObject, Ui::Place::Center({780, 200}, {0, -70}),
                                  "An advertisement would play here.", Ui::TextStyle::Muted());
    auto& rewarded =
        Ui::Text(boxObject, Ui::Place::Center({780, 200}, {0, -70}),
                 "An advertisement would play here. Close it to get your reward.", Ui::TextStyle::Muted());
    // The button lies below the object that carries the view, so the plain pointer in its handler
    // goes away together with the view.
    AdPlaceholderView* self = &view;
    Ui::TextButton(boxObject, Ui::Place::Bottom({520, 150}, 70), "Close", Ui::ButtonStyle::Primary,
                   [self] { self->Close(); });

    // 1920 - 150 = 1770 leaves exactly the strip's own height, which puts it along the bottom
    // edge.
    engine::GameObject& banner =
        Ui::Node(area, "BannerAd", Ui::Place::Band(kBannerHeight, 1920 - kBannerHeight));
    auto& strip = Ui::Panel(banner, Ui::Place::Fill(), Ui::PanelStyle::Inset());
    Ui::Text(strip.GetGameObject(), Ui::Place::Fill(12), "Advertisement", Ui::TextStyle::Caption());

    view._fullScreen = full;
    view._banner = banner;
    view._interstitialCaption = interstitial.GetGameObject();
    view._rewardedCaption = rewarded.GetGameObject();
    // The interstitial caption needs no call of its own here, because it lies inside this hidden
    // panel.
    full.SetActive(false);
    banner.SetActive(false);
    rewarded.GetGameObject().SetActive(false);
    return view;
}

} // namespace Assets::Scripts
