/*
 * Implements stateless helpers for text, hex, scene lookup, screen shape, rounding, retry waits
 * and random strings, mostly thin layers over the engine and platform libraries. The letter-case
 * helpers decode UTF-8 into code points, work on those and encode the result again, so a
 * multi-byte letter counts as one character. The scene helpers all read SceneBuildList, whose
 * order defines the build index. The one piece of shared state is the aspect ratio, cached per
 * runtime and also used by OrthographicBounds; it needs a current runtime, while GetBannerHeight
 * manages without one.
 */
#include "framework/utils/CommonUtil.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <locale.h>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "framework/scenes/SceneBuildList.h"
#include "platform/Crypto.h"

namespace Assets::VornGames::Common::Scripts {

namespace {

// --- UTF-8 code points ---------------------------------------------------------------------------

// Decodes UTF-8 leniently: a malformed byte stands for itself, so no text is ever lost.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces; 4 marks a byte that cannot start a
        // sequence, such as a stray continuation byte.
        const size_t extra = lead < 0x80           ? 0
                             : (lead >> 5) == 0x6  ? 1
                             : (lead >> 4) == 0xE  ? 2
                             : (lead >> 3) == 0x1E ? 3
                                                   : 4;
        // A sequence cut off by the end of the text is malformed too, and this test keeps the loop
        // below from reading past the end.
        bool ok = extra < 4 && i + extra < text.size();
        // The mask drops the length bits of the lead byte. For C3 A9, extra is 1, C3 & 3F leaves
        // 3, and (3 << 6) | 29 gives E9, the letter é.
        char32_t cp = lead & (0x7F >> extra);
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next >> 6) == 0x2;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (ok) {
            out.push_back(cp);
            i += 1 + extra;
        } else {
            // Only one byte is consumed, so the next one is tried as a lead byte of its own.
            // Encoding turns a kept byte of 0x80 or above into two bytes: FF comes back as C3 BF.
            out.push_back(lead);
            ++i;
        }
    }
    return out;
}

// Picks the length by the size of the code point and spreads its bits six at a time over the
// continuation bytes: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view cps) {
    std::string out;
    // One byte per code point is the minimum; the string grows when there are non-ASCII
    // characters.
    out.reserve(cps.size());
    for (char32_t cp : cps) {
        AppendUtf8(out, cp);
    }
    return out;
}

// Unicode letter case through the C.UTF-8 character classes, without touching the global locale.
locale_t UnicodeCtype() {
    // Created on first use and kept for the life of the process. If C.UTF-8 is not available, the
    // plain C locale takes over and only ASCII letters have case.
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return loc;
}

// Digits, spaces and punctuation count as not lower-case, just like capitals; SplitCamelCase
// builds on that.
bool IsLower(char32_t cp) {
    return iswlower_l(static_cast<wint_t>(cp), UnicodeCtype()) != 0;
}
// Maps one code point to one code point, so a letter without a single-character capital stays as
// it is.
char32_t ToUpper(char32_t cp) {
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), UnicodeCtype()));
}

constexpr char kUpperHex[] = "0123456789ABCDEF";

// The 64 characters a random string is drawn from (no upper-case W).
constexpr std::string_view kRandomStringAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
// 10 digits, 25 capitals, 26 small letters and 3 signs. GenerateRandomString accepts byte values
// below this size, so changing it also changes how many random bytes are dropped.
static_assert(kRandomStringAlphabet.size() == 64);

platform::Bytes BytesOfText(std::string_view text, TextEncoding encoding) {
    return encoding == TextEncoding::UTF8 ? platform::BytesOf(text) : platform::Utf8ToUtf16Le(text);
}

std::string TextOfBytes(std::span<const uint8_t> bytes, TextEncoding encoding) {
    return encoding == TextEncoding::UTF8 ? platform::TextOf(bytes) : platform::Utf16LeToUtf8(bytes);
}

} // namespace

// 0 means not computed yet, so the first AspectRatio call computes the ratio whatever serial the
// runtime has.
float CommonUtil::_aspectRatio = 0.0f;
std::uint64_t CommonUtil::_aspectRatioRun = 0;

namespace {
// Shared by the path list and the index lookup, which compare whole paths and so must build them
// identically.
constexpr std::string_view kScenePathPrefix = "Assets/Scenes/";
constexpr std::string_view kSceneExtension = ".scene";
} // namespace

std::vector<std::string> CommonUtil::GetSceneNamesInBuildSettings() {
    return ::Assets::Scripts::SceneBuildList::Names();
}

std::vector<std::string> CommonUtil::GetScenePathsInBuildSettings() {
    std::vector<std::string> paths;
    for (const std::string& name : ::Assets::Scripts::SceneBuildList::Names()) {
        paths.push_back(std::string(kScenePathPrefix) + name + std::string(kSceneExtension));
    }
    return paths;
}

// Paths keep the order of the scene names, so the position found is the build index. The match is
// case-sensitive, and the first of two equal names wins.
int CommonUtil::GetSceneBuildIndex(std::string_view sceneName) {
    const std::string path =
        std::string(kScenePathPrefix) + std::string(sceneName) + std::string(kSceneExtension);
    const std::vector<std::string> paths = GetScenePathsInBuildSettings();
    const auto found = std::find(paths.begin(), paths.end(), path);
    return found == paths.end() ? -1 : static_cast<int>(found - paths.begin());
}

bool CommonUtil::IsSceneExist(std::string_view sceneName) {
    if (sceneName.empty()) {
        return false;
    }
    const std::vector<std::string>& names = ::Assets::Scripts::SceneBuildList::Names();
    return std::find(names.begin(), names.end(), sceneName) != names.end();
}

float CommonUtil::GetBannerHeight() {
    const engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    const engine::Stage* stage = runtime != nullptr ? engine::Stage::Of(*runtime) : nullptr;
    return GetBannerHeight(stage != nullptr ? stage->GetScreen().dpi : engine::Screen{}.dpi);
}

float CommonUtil::GetBannerHeight(float dotsPerInch) {
    // 320 dots per inch give 100; 264 give 82.5, which rounds to 82.
    const float height = dotsPerInch * 50.0f / 160.0f;
    return std::nearbyint(height); // the default rounding mode sends halves to the even neighbour
}

std::optional<int32_t> CommonUtil::TryParseInt32(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n\v\f");
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    std::string_view digits = text.substr(begin, end - begin + 1);
    // from_chars accepts a minus but no plus, so one plus is removed here. It stays in front of a
    // minus so that "+-5" fails instead of reading as -5, and a lone "+" fails as well.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
        digits.remove_prefix(1);
    }
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Rejects values outside the 32-bit range as well as leftovers: "12a" stops at the a, short of
    // the end.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

float CommonUtil::AspectRatio() {
    engine::Runtime& runtime = engine::Runtime::Current();
    // A different serial means another runtime is current, so the ratio kept from the previous one
    // is dropped.
    if (_aspectRatioRun != runtime.Serial()) {
        _aspectRatioRun = runtime.Serial();
        _aspectRatio = 0.0f;
    }
    if (_aspectRatio <= 0.0f) {
        // The screen the stage draws on; without one (headless logic), the configured resolution.
        const engine::Stage* stage = engine::Stage::Of(runtime);
        const int width = stage ? stage->GetScreen().width : runtime.Settings().ScreenWidth;
        const int height = stage ? stage->GetScreen().height : runtime.Settings().ScreenHeight;
        // With a height of 0 the cached value stays 0, so the next call tries again.
        if (height != 0) {
            _aspectRatio = static_cast<float>(width) / static_cast<float>(height);
        }
    }
    return _aspectRatio;
}

Bounds CommonUtil::OrthographicBounds(const engine::Camera& camera) {
    if (!camera.Orthographic) {
        return {};
    }
    // OrthographicSize is half the visible height: size 5 at a ratio of 0.5625 gives a box 5.625
    // wide and 10 high, with no depth.
    const float height = 2.0f * camera.OrthographicSize;
    return {camera.GetTransform().Position(), {height * AspectRatio(), height, 0.0f}};
}

engine::Vector2 CommonUtil::WorldPositionToRectTransformPosition(const engine::RectTransform& rectTransform,
                                                                 engine::Vector3 worldPosition,
                                                                 const engine::Camera* camera) {
    if (camera == nullptr) {
        camera = engine::Camera::Main(rectTransform.GetRuntime());
    }
    if (camera == nullptr) {
        return {};
    }
    const engine::Vector2 screen = camera->ScreenSize();
    const engine::Vector3 point = camera->WorldToScreenPoint(worldPosition);
    // Turns pixels into a fraction of the screen, then into the rectangle's units from its centre:
    // x 750 on a 1000-pixel screen is 0.75, which in a 400-wide rectangle is 300 - 200 = 100. A
    // screen side of 0 yields the fraction 0 instead of a division by zero.
    const engine::Vector2 viewport{screen.x > 0 ? point.x / screen.x : 0.0f,
                                   screen.y > 0 ? point.y / screen.y : 0.0f};
    const engine::Vector2 size = rectTransform.Size();
    return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

engine::Vector2 CommonUtil::WorldPositionToCanvasPosition(const engine::Canvas& canvas,
                                                          engine::Vector3 worldPosition,
                                                          const engine::Camera* camera) {
    const engine::RectTransform* rect = canvas.GetComponent<engine::RectTransform>();
    return rect ? WorldPositionToRectTransformPosition(*rect, worldPosition, camera) : engine::Vector2{};
}

void CommonUtil::SetLayerRecursively(engine::GameObject& object, int layerNumber) {
    object.SetLayer(layerNumber);
    for (engine::Transform* child : object.GetTransform().Children()) {
        SetLayerRecursively(child->GetGameObject(), layerNumber);
    }
}

engine::Vector3 CommonUtil::GetComplementaryAngle(float angle, engine::Vector3 referenceEulerAngles) {
    // Adding the result to y lands on a multiple of angle: y 100 with angle 90 gives -10, and y
    // -100 gives 10. The angle must not be 0, as fmod then yields NaN.
    return {0.0f, -std::fmod(referenceEulerAngles.y, angle), 0.0f};
}

int CommonUtil::RandomIndex(int count) {
    return engine::Runtime::Current().GetRandom().Range(0, count);
}

std::string CommonUtil::NewGuid() {
    return platform::NewGuid();
}

std::string CommonUtil::GetSystemLanguage() {
    // Goes from the strongest locale variable to the weakest; an unset or empty one passes the
    // choice on to the next.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string language(value);
        // Cuts off territory, encoding and modifier: "de_DE.UTF-8" becomes "de". Without such a
        // part the whole value is kept.
        language = language.substr(0, language.find_first_of("_.@"));
        if (language.empty() || language == "C" || language == "POSIX") {
            // The first variable that is set decides, so a neutral locale such as "C.UTF-8" ends
            // the search with "en" even if a weaker variable names a language.
            break;
        }
        return language;
    }
    return "en";
}

int CommonUtil::CalculateFibonacciWithAddValue(int iterations, int addValue) {
    int64_t fib = 0;
    if (iterations >= 3) {
        int64_t a = 1;
        int64_t b = 0;
        constexpr int64_t kCeiling = std::numeric_limits<int>::max();
        // Each round moves one Fibonacci number on: iterations 5 runs three rounds, giving 1, 2
        // and 3.
        for (int i = 0; i < iterations - 2; ++i) {
            fib = a + b;
            b = a;
            a = fib;
            // The first Fibonacci number to get here is 4807526976; even the lowest int as
            // addValue leaves the sum above the int maximum. Stopping also keeps the 64-bit values
            // from overflowing.
            if (fib >= 2 * kCeiling) {
                break; // already beyond any int result, whatever addValue is
            }
        }
    }
    // Added in 64 bits. Only the upper end needs a clamp, since fib is never negative and the sum
    // cannot fall below the int minimum.
    const int64_t result = fib + addValue;
    if (result > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(result);
}

bool CommonUtil::IsUltraWide(float aspectRatio) {
    // Brings landscape and portrait to the same short-by-long ratio: 1080 x 2400 gives 0.45 and
    // counts, 1080 x 1920 gives 0.5625 and does not.
    const float r = aspectRatio > 1.0f ? 1.0f / aspectRatio : aspectRatio;
    return r < 0.56f;
}

bool CommonUtil::IsTablet(float aspectRatio) {
    const float r = aspectRatio > 1.0f ? 1.0f / aspectRatio : aspectRatio;
    // Ratios from 0.56 to 0.65 are neither tablet nor ultra-wide: 3:4 is 0.75 and counts here,
    // 10:16 is 0.625 and fits neither test.
    return r > 0.65f;
}

float CommonUtil::PrecisionRoundFloat(float value, int precision) {
    const float scale = std::pow(10.0f, static_cast<float>(precision));
    const volatile float scaled = value * scale; // keep the product in single precision
    // 1.25 at precision 1 becomes 12.5, which rounds to the even 12 and gives 1.2.
    return std::nearbyint(scaled) / scale;
}

int CommonUtil::RoundCrystalCountToInt(float count) {
    // 2.5 gives 2 and 2.6 gives 3. A negative count has no positive remainder, so it always takes
    // the floor: -1.2 gives -2.
    const float remainder = std::fmod(count, 1.0f);
    return static_cast<int>(remainder > 0.5f ? std::ceil(count) : std::floor(count));
}

bool CommonUtil::AreStringsEqualCompletely(std::string_view a, std::string_view b) {
    if (a.empty()) {
        return b.empty();
    }
    return a == b;
}

std::string CommonUtil::UppercaseFirst(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    std::u32string cps = DecodeUtf8(text);
    // Decoding yields at least one code point for non-empty text, so index 0 exists after the
    // check above.
    cps[0] = ToUpper(cps[0]);
    return EncodeUtf8(cps);
}

std::string CommonUtil::UppercaseEveryFirst(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    std::u32string cps = DecodeUtf8(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        // Only a plain space starts a new word; a letter after a tab or hyphen keeps its case, and
        // capitals inside words are left alone.
        if ((i == 0 || cps[i - 1] == U' ') && IsLower(cps[i])) {
            cps[i] = ToUpper(cps[i]);
        }
    }
    return EncodeUtf8(cps);
}

std::string CommonUtil::SplitCamelCase(std::string_view text) {
    const std::u32string in = DecodeUtf8(text);
    // First pass: a non-lower followed by the start of a capitalised word ("LParser" -> "L Parser").
    std::u32string first;
    for (size_t i = 0; i < in.size();) {
        // In "HTMLParser" the match is L, P, a. Digits count as non-lower, so "2Go" becomes "2
        // Go". Skipping all three characters loses no match, since neither the second nor the
        // third could begin one.
        if (i + 2 < in.size() && !IsLower(in[i]) && !IsLower(in[i + 1]) && IsLower(in[i + 2])) {
            first += in[i];
            first += U' ';
            first += in[i + 1];
            first += in[i + 2];
            i += 3;
        } else {
            first += in[i++];
        }
    }
    // Second pass: a lower-case letter followed by anything else ("camelCase" -> "camel Case").
    std::u32string second;
    for (size_t i = 0; i < first.size();) {
        // Runs on the output of the first pass: "myHTMLParser" arrives as "myHTML Parser" and
        // leaves as "my HTML Parser". The second character is not lower-case and so could not
        // begin a match itself.
        if (i + 1 < first.size() && IsLower(first[i]) && !IsLower(first[i + 1])) {
            second += first[i];
            second += U' ';
            second += first[i + 1];
            i += 2;
        } else {
            second += first[i++];
        }
    }
    return EncodeUtf8(second);
}

std::string CommonUtil::ConvertStringToHex(std::string_view text, TextEncoding encoding) {
    // The encoding decides the digits: "A" gives 41 in UTF-8 and 4100 in UTF-16LE.
    const platform::Bytes bytes = BytesOfText(text, encoding);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(kUpperHex[b >> 4]);
        out.push_back(kUpperHex[b & 0xF]);
    }
    return out;
}

std::string CommonUtil::ConvertHexToString(std::string_view hex, TextEncoding encoding) {
    return TextOfBytes(ConvertHexToByteArray(hex), encoding);
}

std::string CommonUtil::ConvertByteArrayToHex(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out.push_back('-');
        }
        out.push_back(kUpperHex[bytes[i] >> 4]);
        out.push_back(kUpperHex[bytes[i] & 0xF]);
    }
    return out;
}

std::vector<uint8_t> CommonUtil::ConvertHexToByteArray(std::string_view hex) {
    platform::Result<platform::Bytes> bytes = platform::FromHex(hex);
    // Turns the platform's error result into the exception callers expect; ConvertHexToString lets
    // it pass through.
    if (!bytes) {
        throw std::invalid_argument(bytes.Error());
    }
    return std::move(bytes).Value();
}

std::string CommonUtil::ConvertByteArrayToBase64(std::span<const uint8_t> bytes) {
    return platform::Base64Encode(bytes);
}

std::string CommonUtil::ConvertStringToBase64(std::string_view text) {
    return platform::Base64Encode(platform::BytesOf(text));
}

std::string CommonUtil::ComputeSha256Hash(std::string_view text) {
    return platform::ToHex(platform::Sha256(platform::BytesOf(text)));
}

std::string CommonUtil::GenerateRandomString(int length) {
    std::string out;
    // Must come before the casts below, where a negative length would turn into a huge unsigned
    // one.
    if (length <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(length));
    while (out.size() < static_cast<size_t>(length)) {
        // About one byte in four is below 64, so a batch of 16 yields some 4 characters and the
        // outer loop draws further batches until the length is reached. The size test inside drops
        // what a last batch has left over.
        for (uint8_t b : platform::RandomBytes(16)) {
            if (b < kRandomStringAlphabet.size() && out.size() < static_cast<size_t>(length)) {
                out.push_back(kRandomStringAlphabet[b]);
            }
        }
    }
    return out;
}

} // namespace Assets::VornGames::Common::Scripts
