#include "framework/utils/PreferenceStoreSlot.h"

#include "engine/Console.h"
#include "platform/DataFiles.h"
#include "platform/PreferenceStore.h"

namespace Assets::Scripts {

PreferenceStoreSlot::PreferenceStoreSlot() = default;
PreferenceStoreSlot::~PreferenceStoreSlot() = default;

std::filesystem::path PreferenceStoreSlot::DataFolder() const {
    return _dataFolder ? *_dataFolder : platform::DefaultDataFolder();
}

platform::PreferenceStore* PreferenceStoreSlot::Get(engine::Runtime& runtime) {
    if (_store == nullptr) {
        engine::Console::LogWarning("No preference store was handed over; opening the data folder's.");
        auto opened = platform::PreferenceStore::Open(DataFolder());
        if (!opened) {
            engine::Console::LogWarning("The preference store cannot be opened: " + opened.Error());
            return nullptr;
        }
        _owned = std::move(opened.Value());
        _owned->CommitAtEndOfFrames(runtime);
        _store = _owned.get();
    }
    return _store;
}

} // namespace Assets::Scripts
