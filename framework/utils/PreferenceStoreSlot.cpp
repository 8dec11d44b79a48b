/*
 * Returns the store set through Use, or throws an error that names the owner when none is set.
 */
#include "framework/utils/PreferenceStoreSlot.h"

#include <stdexcept>

namespace Assets::Scripts {

platform::PreferenceStore& PreferenceStoreSlot::Get() const {
    if (_store == nullptr) {
        throw std::logic_error(_owner + ": no preference store was handed over");
    }
    return *_store;
}

} // namespace Assets::Scripts
