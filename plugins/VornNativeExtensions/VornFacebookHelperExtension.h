#pragma once

namespace Assets::Plugins::Vorn::VornNativeExtensions {

// Switches start-up behaviours of the social SDK through our Android support class.
class VornFacebookHelperExtension {
public:
    VornFacebookHelperExtension() = delete;

    // The support class that owns the switches; a package without it fails the call.
    static constexpr const char* AndroidClassName = "com.zr.facebookhelperextension.FacebookHelperExtension";

    // Whether the social SDK initialises itself at start-up.
    static void ToggleAutoInit(bool toggle);
    // Whether the social SDK logs application events by itself.
    static void ToggleAutoLogAppEvents(bool toggle);
};

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
