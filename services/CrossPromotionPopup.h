#pragma once

#include <memory>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "framework/ui/views/Popup.h"
#include "player/model/dto/CrossPromotionDTOs.h"

namespace Assets::Scripts {

// The level-end invitation to another of our games. Its content is the remote text
// "cross_promotion_config_level_end"; a text that does not read as that record leaves it empty. Play
// runs the record's play action and opens the game's store page when the promotion may open it.
class CrossPromotionPopup : public Popup {
public:
    using LevelEndRecord = Model::DTO::CrossPromotion::CrossPromotionLevelEndDTO;
    static constexpr const char* kConfigKey = "cross_promotion_config_level_end";

    engine::Handle<engine::Button> _playButton;
    engine::Handle<engine::Button> _closeButton;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnPlayButtonClicked();

    const LevelEndRecord& Record() const { return _record; }

private:
    int _crossPromotionType = 0;
    Action _onPlay;
    Action _onClose;
    LevelEndRecord _record;
    bool _isPressed = false;
};

// The popup of promotion type 3 or 4 (the same popup; the type goes into its events).
engine::Template CrossPromotionPopupTemplate(int crossPromotionType);

} // namespace Assets::Scripts
