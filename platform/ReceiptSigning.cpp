/*
 * Signs and verifies text with Ed25519 keys, handing every OpenSSL object to an owning pointer so
 * that early returns release it. Signing reads its key from PEM and verifying from Base64 DER;
 * both readers return null for a key of another type, which the callers turn into a failed result
 * or false. No state is kept between calls.
 */
#include "platform/ReceiptSigning.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

#include "platform/Crypto.h"

namespace platform {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextDeleter>;
using Bio = std::unique_ptr<BIO, BioDeleter>;

Key ReadPrivateKey(std::string_view pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return nullptr;
    }
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // The PEM reader accepts other key types too, such as RSA, so the type is checked here.
    if (key && EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) {
        return nullptr;
    }
    return key;
}

Key ReadPublicKey(std::string_view base64) {
    Result<Bytes> der = Base64Decode(base64);
    if (!der || der.Value().empty()) {
        return nullptr;
    }
    // d2i_PUBKEY advances the pointer it is given, so it gets a separate cursor.
    const unsigned char* cursor = der.Value().data();
    Key key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.Value().size())));
    if (key && EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) {
        return nullptr;
    }
    return key;
}

} // namespace

SigningKeyPair GenerateSigningKeyPair() {
    // Both strings stay empty if key generation fails, and each is filled independently, so a
    // caller must check both.
    SigningKeyPair pair;
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key) {
        return pair;
    }
    Bio bio(BIO_new(BIO_s_mem()));
    if (bio && PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char* data = nullptr;
        // The data pointer refers to the BIO's own buffer, so the text is copied out while the BIO
        // lives.
        const long length = BIO_get_mem_data(bio.get(), &data);
        pair.PrivateKeyPem.assign(data, static_cast<std::size_t>(length));
    }
    // Starting from null makes i2d_PUBKEY allocate the buffer, which is why it is released with
    // OPENSSL_free below.
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(key.get(), &der);
    if (length > 0) {
        pair.PublicKeyBase64 = Base64Encode(ByteSpan(der, static_cast<std::size_t>(length)));
    }
    OPENSSL_free(der);
    return pair;
}

Result<std::string> SignPayload(std::string_view privateKeyPem, std::string_view payload) {
    Key key = ReadPrivateKey(privateKeyPem);
    if (!key) {
        return Result<std::string>::Fail("not an Ed25519 private key");
    }
    MdContext context(EVP_MD_CTX_new());
    std::size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(payload.data());
    // The digest argument is null because Ed25519 does its own hashing; naming one would make the
    // call fail.
    bool ok = context && EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1;
    // With no output buffer this call only reports the size needed, 64 bytes for Ed25519; the
    // second call writes the signature.
    ok = ok && EVP_DigestSign(context.get(), nullptr, &length, data, payload.size()) == 1;
    Bytes signature(length);
    ok = ok && EVP_DigestSign(context.get(), signature.data(), &length, data, payload.size()) == 1;
    if (!ok) {
        return Result<std::string>::Fail("signing failed");
    }
    signature.resize(length);
    return Result<std::string>::Ok(Base64Encode(signature));
}

bool VerifyPayload(std::string_view publicKeyBase64, std::string_view payload,
                   std::string_view signatureBase64) {
    Key key = ReadPublicKey(publicKeyBase64);
    Result<Bytes> signature = Base64Decode(signatureBase64);
    if (!key || !signature || signature.Value().empty()) {
        return false;
    }
    MdContext context(EVP_MD_CTX_new());
    // Comparing with 1 matters: OpenSSL may return a negative value on errors, which would
    // otherwise count as true.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.Value().data(), signature.Value().size(),
                            reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) == 1;
}

} // namespace platform
