/*
 * Answers store-page calls where no such page exists: both availability checks return false, and
 * the show and hide calls only write a console line. Nothing is remembered between calls, so they
 * may come in any order.
 */
#include "plugins/VornNativeExtensions/VornNativeAppStoreExtension.h"

#include "engine/Console.h"

namespace Assets::Plugins::Vorn::VornNativeExtensions {

bool VornNativeAppStoreExtension::IsShowFullScreenAvailable() {
    engine::Console::Log("Is Show Full Screen Available Editor!");
    return false;
}

bool VornNativeAppStoreExtension::IsShowBannerAvailable() {
    engine::Console::Log("Is Show Banner Available Editor!");
    return false;
}

void VornNativeAppStoreExtension::ShowAppStoreBanner(const std::string&, const std::string&,
                                                     const std::string&) {
    // The object and method names go unused, so no answer reaches the caller through them.
    engine::Console::Log("Show App Store Banner Editor!");
}

void VornNativeAppStoreExtension::ShowAppStoreFullScreen(const std::string&, const std::string&,
                                                         const std::string&) {
    engine::Console::Log("Show App Store Full Screen Editor!");
}

void VornNativeAppStoreExtension::HideAppStoreBanner() {
    engine::Console::Log("Hide App Store Banner Editor!");
}

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
