#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Assets::Scripts {

// AES-256 in CBC mode with PKCS#7 padding over the UTF-8 bytes of a text, carried as standard
// Base64: the game server's envelope cipher. A failure (a key or IV of the wrong size, bad Base64,
// bad padding) writes one warning to the console and gives nothing; the warning never quotes the
// text, the key or the IV.
class Cipher {
public:
    Cipher() = delete;

    static std::optional<std::string> Encrypt(std::string_view text, std::span<const unsigned char> iv,
                                              std::span<const unsigned char> key);
    static std::optional<std::string> Decrypt(std::string_view base64, std::span<const unsigned char> iv,
                                              std::span<const unsigned char> key);
};

} // namespace Assets::Scripts
