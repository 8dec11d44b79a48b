// Base64 texts and the legacy settings cipher's texts. Whatever decodes encodes back to the same bytes
// (the unused bits of a final group are not checked, so the text itself may differ).

#include "FuzzTarget.h"
#include "framework/settings/CryptoHelper.h"
#include "platform/Crypto.h"

FUZZ_TARGET(Base64AndLegacyCipher) {
    const auto text = fuzzing::Text(data, size);
    if (auto bytes = platform::Base64Decode(text)) {
        const std::string encoded = platform::Base64Encode(bytes.Value());
        FUZZ_CHECK(encoded.size() == text.size());
        auto again = platform::Base64Decode(encoded);
        FUZZ_CHECK(again && again.Value() == bytes.Value());
    }
    static const Assets::Scripts::CryptoHelper cipher({"Bramble?47", "Wexa Brollund"});
    if (auto plain = cipher.Decrypt(text)) {
        FUZZ_CHECK(cipher.Decrypt(cipher.Encrypt(plain.Value())).IsOk());
    }
    (void)platform::FromHex(text);
    (void)platform::Utf16LeToUtf8(platform::BytesOf(text));
    return 0;
}
