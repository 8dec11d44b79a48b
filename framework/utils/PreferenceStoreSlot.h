#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace engine {
class Runtime;
}

namespace platform {
class PreferenceStore;
}

namespace Assets::Scripts {

// The preference store a controller keeps its values in: the application's one store, handed over
// with Use. Without one, the store of the data folder is opened the first time it is needed (with a
// warning: a second store on a folder does not see the first one's writes) and committed at the end
// of every frame.
class PreferenceStoreSlot {
public:
    PreferenceStoreSlot();
    ~PreferenceStoreSlot();
    PreferenceStoreSlot(const PreferenceStoreSlot&) = delete;
    PreferenceStoreSlot& operator=(const PreferenceStoreSlot&) = delete;

    void Use(platform::PreferenceStore& store) { _store = &store; }
    // The folder of the store opened when none was given; the game's data folder unless set.
    void SetDataFolder(std::filesystem::path folder) { _dataFolder = std::move(folder); }
    std::filesystem::path DataFolder() const;

    // Null (after a console warning) when the data folder's store cannot be opened.
    platform::PreferenceStore* Get(engine::Runtime& runtime);

private:
    platform::PreferenceStore* _store = nullptr;
    std::unique_ptr<platform::PreferenceStore> _owned;
    std::optional<std::filesystem::path> _dataFolder;
};

} // namespace Assets::Scripts
