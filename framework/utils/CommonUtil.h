#pragma once

#include <algorithm>
#include <cstdint>
#include <locale>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
} // namespace engine

namespace Assets::VornGames::Common::Scripts {

// An axis-aligned box by its centre and size.
struct Bounds {
    engine::Vector3 center;
    engine::Vector3 size;
};

// Text encodings the hex conversions can read and write.
enum class TextEncoding { UTF8, UTF16LE };

// The shared toolbox of the game kit: screen-shape tests, retry waits, conversions, random strings and
// picks, rounding and text helpers. Everything is a function of its arguments and of the platform,
// except the cached aspect ratio.
class CommonUtil {
public:
    CommonUtil() = delete;

    // --- Retry waits -------------------------------------------------------------------------------
    // 0 + addValue below three iterations, else F(iterations - 1) + addValue (F(1) = F(2) = 1).
    // Saturates at the int range instead of overflowing, however many retries have failed.
    static int CalculateFibonacciWithAddValue(int iterations, int addValue);
    static int CalculateFibonacci(int iterations) { return CalculateFibonacciWithAddValue(iterations, 0); }

    // --- Scenes of the build, in build order (the game's registered scenes) ------------------------
    // The index of the scene whose project path is "Assets/Scenes/<name>.scene"; -1 when none.
    static int GetSceneBuildIndex(std::string_view sceneName);
    // False for an empty name; else whether a scene of the build has that name (exactly).
    static bool IsSceneExist(std::string_view sceneName);
    static std::vector<std::string> GetScenePathsInBuildSettings();
    static std::vector<std::string> GetSceneNamesInBuildSettings();

    // The banner's height: dots per inch * 50 / 160, halves to even. The screen's density is the
    // stage's, as the window reports it; without a stage, a phone's 160.
    static float GetBannerHeight();
    static float GetBannerHeight(float dotsPerInch);

    // A whole 32-bit number, with optional surrounding white space and sign; nothing otherwise.
    static std::optional<int32_t> TryParseInt32(std::string_view text);

    // --- Screen shape and positions ----------------------------------------------------------------
    // Screen width / height in pixels; computed on the first read of a run and kept for the rest of it
    // (recomputed only while the kept value is 0 or less), so a later rotation does not change it. A new
    // runtime is a new run: it reads its own screen.
    static float AspectRatio();
    static bool IsUltraWide() { return IsUltraWide(AspectRatio()); }
    static bool IsTablet() { return IsTablet(AspectRatio()); }
    // r below 0.56 (or 1/r when r > 1, so either orientation counts).
    static bool IsUltraWide(float aspectRatio);
    // The same r above 0.65.
    static bool IsTablet(float aspectRatio);

    // What an orthographic camera sees: centred on the camera, 2 * size * AspectRatio wide and 2 * size
    // high; an empty box for any other camera.
    static Bounds OrthographicBounds(const engine::Camera& camera);
    // The world position as seen by the camera (the main camera when none is given), relative to the
    // centre of the rectangle, in the rectangle's units.
    static engine::Vector2 WorldPositionToRectTransformPosition(const engine::RectTransform& rectTransform,
                                                                engine::Vector3 worldPosition,
                                                                const engine::Camera* camera = nullptr);
    static engine::Vector2 WorldPositionToCanvasPosition(const engine::Canvas& canvas,
                                                         engine::Vector3 worldPosition,
                                                         const engine::Camera* camera = nullptr);
    // The object's render layer and that of every descendant, inactive ones included.
    static void SetLayerRecursively(engine::GameObject& object, int layerNumber);
    // (0, -(referenceEulerAngles.y mod angle), 0); the remainder keeps the sign of y.
    static engine::Vector3 GetComplementaryAngle(float angle, engine::Vector3 referenceEulerAngles);

    // --- Rounding ------------------------------------------------------------------------------------
    // value * 10^precision in single precision, rounded half to even, divided back.
    static float PrecisionRoundFloat(float value, int precision);
    // Ceiling when the fractional part (which keeps the sign) is above 0.5, else floor.
    static int RoundCrystalCountToInt(float count);
    static engine::Vector2 PrecisionRoundVector(engine::Vector2 vector, int precision) {
        return {PrecisionRoundFloat(vector.x, precision), PrecisionRoundFloat(vector.y, precision)};
    }

    // --- Text ----------------------------------------------------------------------------------------
    // Empty equals empty; otherwise ordinal equality.
    static bool AreStringsEqualCompletely(std::string_view a, std::string_view b);
    static std::string UppercaseFirst(std::string_view text);
    // Upper-cases the first letter and every lower-case letter right after a space.
    static std::string UppercaseEveryFirst(std::string_view text);
    // "HTMLParser" -> "HTML Parser", "camelCase" -> "camel Case".
    static std::string SplitCamelCase(std::string_view text);

    // --- Hex -----------------------------------------------------------------------------------------
    // Two upper-case digits per byte of the text in the given encoding, no separators.
    static std::string ConvertStringToHex(std::string_view text, TextEncoding encoding);
    // Decodes pairs of hex digits and reads the bytes in the given encoding; throws std::invalid_argument
    // on an odd length or a non-hex digit.
    static std::string ConvertHexToString(std::string_view hex, TextEncoding encoding);
    // "0A-FF-10": upper-case pairs separated by hyphens.
    static std::string ConvertByteArrayToHex(std::span<const uint8_t> bytes);
    // One byte per pair of digits (either case); throws std::invalid_argument on an odd length or a
    // non-hex digit.
    static std::vector<uint8_t> ConvertHexToByteArray(std::string_view hex);

    // --- Base64, digests, random text -------------------------------------------------------------
    // Standard Base64 with padding.
    static std::string ConvertByteArrayToBase64(std::span<const uint8_t> bytes);
    // Base64 of the text's UTF-8 bytes.
    static std::string ConvertStringToBase64(std::string_view text);
    // SHA-256 of the text's UTF-8 bytes as 64 lower-case hex digits.
    static std::string ComputeSha256Hash(std::string_view text);
    static std::string GenerateSha256NonceFromRawNonce(std::string_view rawNonce) {
        return ComputeSha256Hash(rawNonce);
    }
    // `length` characters of "0-9 A-Z (no W) a-z - . _" from the cryptographic generator; empty for
    // length <= 0. Bytes of 64 and above are dropped, so every character is equally likely.
    static std::string GenerateRandomString(int length);

    // --- Platform ------------------------------------------------------------------------------------
    static std::string GetCurrentPlatform() { return "android"; }
    // The device's language as its locale settings name it ("en", "de"); "en" when none is set.
    static std::string GetSystemLanguage();
    // The culture numbers are formatted in for analytics and attribution: en-US conventions
    // (a point before the decimals, no grouping).
    static std::locale GetUniversalCultureInfo() { return std::locale::classic(); }

    // --- Random picks ------------------------------------------------------------------------------
    // An element drawn with the engine's seeded generator; the list must not be empty.
    template <class T> static const T& GetRandomElementFromList(const std::vector<T>& list) {
        return list[static_cast<size_t>(RandomIndex(static_cast<int>(list.size())))];
    }
    // Up to `randomElementsCount` distinct elements in random order (each keyed by a fresh GUID).
    template <class T>
    static std::vector<T> GetRandomElementsFromList(const std::vector<T>& list, int randomElementsCount) {
        std::vector<std::pair<std::string, const T*>> keyed;
        keyed.reserve(list.size());
        for (const T& element : list) {
            keyed.emplace_back(NewGuid(), &element);
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        for (const auto& [key, element] : keyed) {
            if (static_cast<int>(out.size()) >= randomElementsCount) {
                break;
            }
            out.push_back(*element);
        }
        return out;
    }
    // Fisher-Yates with a fresh, unpredictably seeded generator.
    template <class T> static void ShuffleList(std::vector<T>& list) {
        std::mt19937 generator(std::random_device{}());
        for (size_t n = list.size(); n > 1; --n) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            std::swap(list[pick(generator)], list[n - 1]);
        }
    }

private:
    // An index in [0, count) from the engine's seeded generator.
    static int RandomIndex(int count);
    static std::string NewGuid();

    static float _aspectRatio;
    static std::uint64_t _aspectRatioRun; // the serial of the runtime _aspectRatio was read in
};

} // namespace Assets::VornGames::Common::Scripts
