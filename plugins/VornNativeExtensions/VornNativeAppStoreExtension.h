#pragma once

#include <string>

namespace Assets::Plugins::Vorn::VornNativeExtensions {

// The store's in-app product pages, which exist only on iOS; here none is ever available.
class VornNativeAppStoreExtension {
public:
    VornNativeAppStoreExtension() = delete;

    static bool IsShowFullScreenAvailable();
    static bool IsShowBannerAvailable();
    static void ShowAppStoreBanner(const std::string& appId, const std::string& objectName,
                                   const std::string& methodName);
    static void ShowAppStoreFullScreen(const std::string& appId, const std::string& objectName,
                                       const std::string& methodName);
    static void HideAppStoreBanner();
};

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
