/*
 * Builds salted digests by joining password, salt and input into one text, hashing it and writing
 * it as hex. Each verification recomputes the digest from the same three parts and compares it
 * with the one given.
 */
#include "player/HashStringHelper.h"

#include <cstdint>

#include "platform/Crypto.h"

namespace Assets::Scripts {

namespace {

constexpr std::uint32_t kSaltBound = 2147483647u; // excluded

// No separator stands between the parts: "pw", "18u7" and "abc" give "pw18u7abc". Both ends must
// join them in this order, or the digests differ.
std::string Joined(std::string_view password, std::string_view salt, std::string_view input) {
    std::string text;
    text.reserve(password.size() + salt.size() + input.size());
    text.append(password).append(salt).append(input);
    return text;
}

// Changes A to Z alone, whatever the locale; digits and other bytes pass through.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

} // namespace

std::string HashStringHelper::GetSalt() {
    return std::to_string(platform::RandomBelow(kSaltBound));
}

std::string HashStringHelper::GetSha1Hash(std::string_view input, std::string_view salt,
                                          std::string_view hashSaltPassword) {
    return platform::ToHex(platform::Sha1(Joined(hashSaltPassword, salt, input)));
}

std::string HashStringHelper::GetSha256Hash(std::string_view input, std::string_view salt,
                                            std::string_view hashSaltPassword) {
    return platform::ToHex(platform::Sha256(Joined(hashSaltPassword, salt, input)));
}

bool HashStringHelper::VerifySha1Hash(std::string_view input, std::string_view salt, std::string_view hash,
                                      std::string_view hashSaltPassword) {
    // The given digest is lowered first because the comparison is by exact characters: "AB" would
    // not match "ab".
    return platform::ConstantTimeEquals(GetSha1Hash(input, salt, hashSaltPassword), Lower(hash));
}

bool HashStringHelper::VerifySha256Hash(std::string_view input, std::string_view salt, std::string_view hash,
                                        std::string_view hashSaltPassword) {
    return platform::ConstantTimeEquals(GetSha256Hash(input, salt, hashSaltPassword), Lower(hash));
}

} // namespace Assets::Scripts
