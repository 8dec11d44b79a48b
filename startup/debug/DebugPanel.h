#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "startup/debug/DebugPanelOptions.h"

namespace platform {
class PreferenceStore;
class UrlOpener;
class AdMediation;
} // namespace platform

namespace Assets::Scripts {

// The testers' panel: F12 opens and closes a page that lists the debug options by category and sort
// priority, each number with a minus and a plus button that step it by its increment, each action
// as a button. The options are made once the first scene has started.
class DebugPanel : public engine::Component {
public:
    void UseServices(platform::PreferenceStore& store, platform::UrlOpener& urlOpener,
                     platform::AdMediation& mediation);

    bool IsOpen() const { return _page && _page->ActiveSelf(); }
    void Toggle();
    DebugPanelOptions* Options() const { return _options.get(); }

    engine::Handle<engine::GameObject> _page;

protected:
    void Start() override;
    void Update() override;

private:
    void Rebuild();

    platform::PreferenceStore* _store = nullptr;
    platform::UrlOpener* _urlOpener = nullptr;
    platform::AdMediation* _mediation = nullptr;
    std::unique_ptr<DebugPanelOptions> _options;
    engine::Handle<engine::GameObject> _rows;
};

// The panel on a canvas of its own above everything, hidden until its key is pressed.
DebugPanel& BuildDebugPanel(engine::GameObject& parent);

} // namespace Assets::Scripts
