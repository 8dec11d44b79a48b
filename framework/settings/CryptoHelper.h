#pragma once

#include <string>
#include <string_view>

#include "platform/RecordFields.h"
#include "platform/Result.h"

namespace Assets::Scripts {

// The pass phrase and salt of the legacy settings cipher (section "CryptoHelperConfig").
struct CryptoHelperConfig {
    std::string PassPhrase;
    std::string Salt;
    RECORD_FIELDS(PassPhrase, Salt)
};

// The cipher older installations stored their settings with: the text's UTF-16 little-endian bytes
// under AES-256-CBC with PKCS#7 padding, as Base64. Key and initialisation vector are the first 32 and
// the next 16 bytes of PBKDF2-HMAC-SHA1 (1000 iterations) over the pass phrase and salt.
class CryptoHelper {
public:
    static constexpr int kIterations = 1000;

    explicit CryptoHelper(CryptoHelperConfig config) : _config(std::move(config)) {}

    // Spaces count as '+' (a Base64 text whose plus signs were turned into spaces on the way).
    // Fails on text that is no Base64, a wrong key or damaged padding.
    platform::Result<std::string> Decrypt(std::string_view textToDecrypt) const;
    std::string Encrypt(std::string_view textToEncrypt) const;

private:
    CryptoHelperConfig _config;
};

} // namespace Assets::Scripts
