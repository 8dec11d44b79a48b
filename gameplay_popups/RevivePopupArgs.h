#pragma once

#include "framework/ui/views/ViewArgs.h"

namespace Assets::Scripts {

// The records of the three revive popups; the popup queue only queues them, the revive popups read them.
class RevivePopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

class RevivePopupLevelReviveWithAdArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

class RevivePopupDailyReviveWithAdABArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

} // namespace Assets::Scripts
