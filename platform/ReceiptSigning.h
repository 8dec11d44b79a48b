#pragma once

// Signatures of store receipts: Ed25519 over the receipt's payload text, on OpenSSL. The store signs
// with its private key; the game holds only the public key (its setting) and verifies every receipt
// before it grants anything.
//
//   SigningKeyPair keys = GenerateSigningKeyPair();            // tests and tools only
//   Result<std::string> signature = SignPayload(keys.PrivateKeyPem, payload);
//   bool genuine = VerifyPayload(keys.PublicKeyBase64, payload, signature.Value());
//
// Keys travel as text: the private key as PKCS#8 PEM, the public key as the Base64 of its DER
// SubjectPublicKeyInfo, the signature as Base64. Bad keys or signatures never throw.

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace platform {

struct SigningKeyPair {
    std::string PrivateKeyPem;
    std::string PublicKeyBase64;
};

// A fresh Ed25519 key pair.
SigningKeyPair GenerateSigningKeyPair();

// The Base64 signature of the payload's bytes; fails on a key that is not an Ed25519 private key.
Result<std::string> SignPayload(std::string_view privateKeyPem, std::string_view payload);

// True only when the signature is the Base64 of a valid Ed25519 signature of exactly these bytes by
// the key's owner. A malformed key or signature is false.
bool VerifyPayload(std::string_view publicKeyBase64, std::string_view payload,
                   std::string_view signatureBase64);

} // namespace platform
