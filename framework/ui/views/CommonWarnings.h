#pragma once

#include <memory>
#include <string>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/views/Popup.h"

namespace Assets::Scripts {

class SupportLogController;

// No connection: its retry closes it, and the queue then runs the record's close callback.
class NoConnectionWarning : public Warning {
public:
    engine::Handle<engine::Label> _messageText;
    Action _onClose;

    void ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) override;
    void OnRetryButtonClicked();
};

// Server maintenance: its retry runs the close callback and the warning stays.
class MaintenanceWarning : public Warning {
public:
    Action _onClose;

    void ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) override;
    void OnRetryButtonClicked();
};

// A required update: its button runs the close callback and the warning stays.
class UpdateWarning : public Warning {
public:
    Action _onClose;

    void ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) override;
    void OnUpdateButtonClicked();
};

// The game must restart: its button restarts it through the registry.
class RestartWarning : public Warning {
public:
    engine::Handle<engine::Label> _messageText;

    void ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) override;
    void OnRestartButtonClicked();
};

// A banned account: it never closes; its button writes to support.
class BannedAccountWarning : public Warning {
public:
    static constexpr const char* kMailTitle = "Banned account";

    engine::Handle<engine::Label> _messageText;
    engine::Handle<SupportLogController> _supportLogController;

    void ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) override;
    void OnSupportButtonClicked();
};

// The templates of the five warnings, built in the game's look.
engine::Template NoConnectionWarningTemplate();
engine::Template MaintenanceWarningTemplate();
engine::Template UpdateWarningTemplate();
engine::Template RestartWarningTemplate();
engine::Template BannedAccountWarningTemplate();

} // namespace Assets::Scripts
