/*
 * Converts settings text to and from its enciphered form. Both directions call Derive for the key
 * and initialisation vector, so text can be read back only with the pass phrase and salt it was
 * written with.
 */
#include "framework/settings/CryptoHelper.h"

#include <algorithm>

#include "platform/Crypto.h"

namespace Assets::Scripts {

namespace {

struct KeyAndIv {
    platform::Bytes Key;
    platform::Bytes Iv;
};

KeyAndIv Derive(const CryptoHelperConfig& config) {
    platform::Bytes derived =
        platform::Pbkdf2HmacSha1(platform::BytesOf(config.PassPhrase), platform::BytesOf(config.Salt),
                                 CryptoHelper::kIterations, platform::kAesKeySize + platform::kAesBlockSize);
    KeyAndIv out;
    // One derivation supplies both parts, so the split must agree with the length requested above.
    out.Key.assign(derived.begin(), derived.begin() + platform::kAesKeySize);
    out.Iv.assign(derived.begin() + platform::kAesKeySize, derived.end());
    return out;
}

} // namespace

platform::Result<std::string> CryptoHelper::Decrypt(std::string_view textToDecrypt) const {
    std::string text(textToDecrypt);
    std::replace(text.begin(), text.end(), ' ', '+');
    platform::Result<platform::Bytes> cipher = platform::Base64Decode(text);
    if (!cipher) {
        return platform::Result<std::string>::Fail(cipher.Error());
    }
    // Derived only after the Base64 check, so malformed text fails before the iterations are
    // spent.
    const KeyAndIv secret = Derive(_config);
    platform::Result<platform::Bytes> plain = platform::AesCbcDecrypt(secret.Key, secret.Iv, cipher.Value());
    if (!plain) {
        return platform::Result<std::string>::Fail(plain.Error());
    }
    return platform::Result<std::string>::Ok(platform::Utf16LeToUtf8(plain.Value()));
}

std::string CryptoHelper::Encrypt(std::string_view textToEncrypt) const {
    const KeyAndIv secret = Derive(_config);
    platform::Result<platform::Bytes> cipher =
        platform::AesCbcEncrypt(secret.Key, secret.Iv, platform::Utf8ToUtf16Le(textToEncrypt));
    // An empty result means failure: PKCS#7 padding gives even an empty text one full block.
    return cipher ? platform::Base64Encode(cipher.Value()) : std::string();
}

} // namespace Assets::Scripts
