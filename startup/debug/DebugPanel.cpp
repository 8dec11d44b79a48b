/*
 * Shows the debug options as rows on a page that a key press opens and closes. Start builds the
 * option list from the registry and the services handed over earlier; until that has succeeded,
 * toggling does nothing. Opening the page, or stepping a number, throws the old rows away and
 * builds new ones from the current values. The component sits on the canvas root and the page
 * below it, so hiding the page leaves the key working.
 */
#include "startup/debug/DebugPanel.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "platform/PreferenceStore.h"

namespace Assets::Scripts {

namespace {
constexpr int kDebugCanvasOrder = 32000;
constexpr float kRowHeight = 56.0f;
} // namespace

void DebugPanel::UseServices(platform::PreferenceStore& store, platform::UrlOpener& urlOpener,
                             platform::AdMediation& mediation) {
    _store = &store;
    _urlOpener = &urlOpener;
    _mediation = &mediation;
}

// UseServices has to come first. If the registry, a required controller, the store or the URL
// opener is absent, no options are made. The mediation and cross-promotion pointers may be null,
// because the options check them when used.
void DebugPanel::Start() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr || !registry->ConfigController || !registry->UserController ||
        _store == nullptr || _urlOpener == nullptr) {
        return;
    }
    _options = std::make_unique<DebugPanelOptions>(
        *registry->ConfigController, *registry->UserController, _store->Secure(), *_urlOpener,
        registry->CrossPromotionConfigController.Get(), _mediation);
}

void DebugPanel::Update() {
    engine::Stage* stage = engine::Stage::Of(GetRuntime());
    if (stage != nullptr && stage->GetInput().GetKeyDown(engine::KeyCode::F12))
        Toggle();
}

void DebugPanel::Toggle() {
    engine::GameObject* page = _page.Get();
    if (page == nullptr || !_options)
        return;
    const bool open = !page->ActiveSelf();
    // Rebuilt on opening only, before the page becomes visible, so values changed while it was
    // closed are shown as they are now.
    if (open)
        Rebuild();
    page->SetActive(open);
}

void DebugPanel::Rebuild() {
    engine::GameObject* page = _page.Get();
    if (engine::GameObject* old = _rows.Get())
        engine::Destroy(*old);
    // Sorting pointers leaves the option list in its own order and copies no closures.
    std::vector<const DebugOption*> sorted;
    for (const DebugOption& option : _options->Options())
        sorted.push_back(&option);
    // Category decides first, so Misc at 60 comes before Tier at 1. The stable sort keeps options
    // with equal priorities, such as the two at 320, in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const DebugOption* a, const DebugOption* b) {
        return a->Category != b->Category ? a->Category < b->Category : a->SortPriority < b->SortPriority;
    });
    engine::GameObject& rows =
        Ui::Column(*page, Ui::Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -110}, {-40, -240}}, 2.0f);
    _rows = &rows;
    const Ui::TextStyle text{28.0f, Ui::Palette::Text, false};
    // The rows are short: the buttons' captions take the rows' text size and shrink to fit them.
    auto fitCaption = [&text](engine::Button& button) {
        if (auto* caption = button.GetGameObject().GetComponentInChildren<engine::Label>()) {
            caption->SetFontSize(text.size);
            caption->SetWrap(false);
            caption->SetAutoSize(true);
            caption->SetAutoSizeMin(12.0f);
        }
    };
    for (const DebugOption* option : sorted) {
        engine::GameObject& row = Ui::Node(rows, option->Name, Ui::Place::Top({1000, kRowHeight}, 0));
        // An action has no number to read, so its row ends here, before Get is called.
        if (option->IsAction()) {
            fitCaption(Ui::TextButton(row, Ui::Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {760, 0}},
                                      option->Category + " / " + option->DisplayName,
                                      Ui::ButtonStyle::Secondary, option->Run));
            continue;
        }
        Ui::Text(row, Ui::Place{{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-200, 0}},
                 option->Category + " / " + option->DisplayName + ": " + std::to_string(option->Get()), text,
                 engine::TextAnchor::MiddleLeft);
        // Rebuilding after Set shows the value as stored, which may differ from the one asked for
        // when the setter clamps it.
        auto step = [this, option](int64_t by) {
            option->Set(option->Get() + by);
            Rebuild();
        };
        // Both buttons are 90 wide and this one is moved 100 to the left, which leaves a gap of 10
        // between them.
        fitCaption(Ui::TextButton(row, Ui::Place{{1, 0}, {1, 1}, {1, 0.5f}, {-100, 0}, {90, 0}}, "-",
                                  Ui::ButtonStyle::Secondary, [step, option] { step(-option->Increment); }));
        fitCaption(Ui::TextButton(row, Ui::Place{{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {90, 0}}, "+",
                                  Ui::ButtonStyle::Primary, [step, option] { step(option->Increment); }));
    }
}

DebugPanel& BuildDebugPanel(engine::GameObject& parent) {
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("DebugPanelCanvas", kDebugCanvasOrder, &parent);
    engine::GameObject& root = screen.canvas->GetGameObject();
    // The component goes on the canvas root, which stays active; on the hidden page it would not
    // get the Update calls that look for the key.
    auto& panel = root.AddComponent<DebugPanel>();
    engine::GameObject& page = Ui::Node(screen.safeArea->GetGameObject(), "DebugPanel", Ui::Place::Fill());
    Ui::PageFrame(page, "Debug");
    page.SetActive(false);
    panel._page = &page;
    return panel;
}

} // namespace Assets::Scripts
