#pragma once

#include <string>

namespace Assets::Scripts {

// A native answer of the notice and reCAPTCHA bridges: the text as an integer, -10 when it does not
// parse, 1 for any value above 0. The parsed number goes to the console as an error line after
// `label` ("gdprStatusInt -> 3").
int ParseNativeStatus(const std::string& text, const char* label);

} // namespace Assets::Scripts
