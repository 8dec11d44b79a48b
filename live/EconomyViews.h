#pragma once

#include "engine/Component.h"

namespace Assets::Scripts {

// Puts the economy's popups and pages into the popup and page queues when the registry's first frame
// starts, by which time every queue is in place.
class EconomyViewTemplates : public engine::Component {
public:
    // The templates go into the queues of the registry in use; a queue that already has one keeps it.
    static void Install();

protected:
    void Start() override { Install(); }
};

} // namespace Assets::Scripts
