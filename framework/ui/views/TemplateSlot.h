#pragma once

#include "engine/Template.h"

namespace Assets::Scripts {

// Puts a view's template into its controller's slot unless one is there already (a test's, or one an
// earlier scene installed).
inline void FillTemplateSlot(engine::Template& slot, engine::Template (*make)()) {
    if (!slot.IsValid()) {
        slot = make();
    }
}

} // namespace Assets::Scripts
