/*
 * Forwards two on/off switches to static methods of an Android support class, keeping no state
 * here.
 */
#include "plugins/VornNativeExtensions/VornFacebookHelperExtension.h"

#include "platform/NativeBridge.h"

namespace Assets::Plugins::Vorn::VornNativeExtensions {

namespace {
// Both switches share one argument list, the application context first and the flag second, so the
// Java methods must accept that order.
void CallWithContext(const char* methodName, bool toggle) {
    platform::NativeBridge::CallStatic(VornFacebookHelperExtension::AndroidClassName, methodName,
                                       {platform::NativeBridge::GetApplicationContext(), toggle});
}
} // namespace

void VornFacebookHelperExtension::ToggleAutoInit(bool toggle) {
    CallWithContext("toggleAutoInit", toggle);
}

void VornFacebookHelperExtension::ToggleAutoLogAppEvents(bool toggle) {
    CallWithContext("toggleAutoLogAppEvents", toggle);
}

} // namespace Assets::Plugins::Vorn::VornNativeExtensions
