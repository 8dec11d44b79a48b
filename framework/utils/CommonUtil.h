#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::VornGames::Common::Scripts {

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

    // --- Screen shape --------------------------------------------------------------------------------
    // r below 0.56 (or 1/r when r > 1, so either orientation counts).
    static bool IsUltraWide(float aspectRatio);
    // The same r above 0.65.
    static bool IsTablet(float aspectRatio);

    // --- Rounding ------------------------------------------------------------------------------------
    // value * 10^precision in single precision, rounded half to even, divided back.
    static float PrecisionRoundFloat(float value, int precision);
    // Ceiling when the fractional part (which keeps the sign) is above 0.5, else floor.
    static int RoundCrystalCountToInt(float count);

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
    static std::string GenerateSha256NonceFromRawNonce(std::string_view rawNonce) { return ComputeSha256Hash(rawNonce); }
    // `length` characters of "0-9 A-Z (no W) a-z - . _" from the cryptographic generator; empty for
    // length <= 0. Bytes of 64 and above are dropped, so every character is equally likely.
    static std::string GenerateRandomString(int length);

    // --- Platform ------------------------------------------------------------------------------------
    static std::string GetCurrentPlatform() { return "android"; }
};

} // namespace Assets::VornGames::Common::Scripts
