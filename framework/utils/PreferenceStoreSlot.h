#pragma once

#include <string>

namespace platform {
class PreferenceStore;
}

namespace Assets::Scripts {

// The preference store a controller keeps its values in: the application's one store, handed over
// with Use before the controller needs it. Reaching for it before then is a wiring error and throws.
class PreferenceStoreSlot {
public:
    explicit PreferenceStoreSlot(std::string owner) : _owner(std::move(owner)) {}

    void Use(platform::PreferenceStore& store) { _store = &store; }
    platform::PreferenceStore& Get() const;
    platform::PreferenceStore* GetIfSet() const { return _store; }

private:
    std::string _owner;
    platform::PreferenceStore* _store = nullptr;
};

} // namespace Assets::Scripts
