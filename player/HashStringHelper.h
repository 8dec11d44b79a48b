#pragma once

#include <string>
#include <string_view>

namespace Assets::Scripts {

// The salted digests that sign the game server's requests and answers:
//
//   std::string salt = HashStringHelper::GetSalt();                        // "1804289383"
//   std::string hash = HashStringHelper::GetSha1Hash(base64, salt + userId, password);
//   bool ok = HashStringHelper::VerifySha1Hash(base64, salt + userId, header, password);
//
// A digest covers the UTF-8 bytes of the password, then the salt, then the input, and is written as
// lowercase hexadecimal. Verification ignores letter case and takes the same time for any two
// digests of one length.
class HashStringHelper {
public:
    HashStringHelper() = delete;

    // The decimal text of a random integer in [0, 2147483647), from the system's cryptographic
    // generator: no sign, no leading zeros.
    static std::string GetSalt();

    static std::string GetSha1Hash(std::string_view input, std::string_view salt,
                                   std::string_view hashSaltPassword);
    static std::string GetSha256Hash(std::string_view input, std::string_view salt,
                                     std::string_view hashSaltPassword);

    static bool VerifySha1Hash(std::string_view input, std::string_view salt, std::string_view hash,
                               std::string_view hashSaltPassword);
    static bool VerifySha256Hash(std::string_view input, std::string_view salt, std::string_view hash,
                                 std::string_view hashSaltPassword);
};

} // namespace Assets::Scripts
