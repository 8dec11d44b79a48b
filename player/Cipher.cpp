/*
 * Turns text into Base64 ciphertext and back by chaining the platform's AES-CBC and Base64
 * functions. Each step returns a result that is checked before the next one uses it, and a failure
 * ends in a console warning and an empty optional.
 */
#include "player/Cipher.h"

#include "engine/Console.h"
#include "platform/Crypto.h"

namespace Assets::Scripts {

namespace {

void Warn(std::string_view operation, const std::string& error) {
    // The failure's text, two line breaks and where it happened.
    engine::Console::LogWarning(error + "\n\n  at Cipher." + std::string(operation));
}

} // namespace

std::optional<std::string> Cipher::Encrypt(std::string_view text, std::span<const unsigned char> iv,
                                           std::span<const unsigned char> key) {
    // The platform call takes the key before the IV, the reverse of this method's own parameters.
    // Both are byte spans, so mixing them up would still compile.
    platform::Result<platform::Bytes> sealed = platform::AesCbcEncrypt(key, iv, platform::BytesOf(text));
    if (!sealed) {
        Warn("Encrypt", sealed.Error());
        return std::nullopt;
    }
    return platform::Base64Encode(sealed.Value());
}

std::optional<std::string> Cipher::Decrypt(std::string_view base64, std::span<const unsigned char> iv,
                                           std::span<const unsigned char> key) {
    // Undoes Encrypt in reverse order: Base64 first, then AES.
    platform::Result<platform::Bytes> cipher = platform::Base64Decode(base64);
    if (!cipher) {
        Warn("Decrypt", cipher.Error());
        return std::nullopt;
    }
    platform::Result<platform::Bytes> plain = platform::AesCbcDecrypt(key, iv, cipher.Value());
    if (!plain) {
        Warn("Decrypt", plain.Error());
        return std::nullopt;
    }
    return platform::TextOf(plain.Value());
}

} // namespace Assets::Scripts
