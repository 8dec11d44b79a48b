#pragma once

// Cryptographic primitives and byte encodings, on OpenSSL.
//
//   Bytes digest = Sha1(BytesOf(password + salt + userId + body));
//   std::string header = ToHex(digest);                         // lowercase
//   Result<Bytes> key = FromHex(configuredKeyHex);
//   Result<Bytes> sealed = AesCbcEncrypt(key.Value(), iv, BytesOf(text));
//   std::string wire = Base64Encode(sealed.Value());
//
// Operations that can fail on their input (a wrong key size, bad padding, bad Base64, a failed
// authentication) return a Result; none of them throws or aborts.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline constexpr std::size_t kAesKeySize = 32;   // AES-256
inline constexpr std::size_t kAesBlockSize = 16; // also the CBC initialisation vector size
inline constexpr std::size_t kGcmNonceSize = 12;
inline constexpr std::size_t kGcmTagSize = 16;

// The bytes of a text as they are, and back.
Bytes BytesOf(std::string_view text);
std::string TextOf(ByteSpan bytes);

Bytes Sha1(ByteSpan data);
Bytes Sha256(ByteSpan data);
Bytes Sha1(std::string_view text); // of the text's bytes
Bytes Sha256(std::string_view text);

// PBKDF2 with HMAC-SHA1 (RFC 2898 / RFC 8018), `length` bytes of output. When `stop` is given and
// becomes true, the work ends within a few thousand iterations and the result is empty.
Bytes Pbkdf2HmacSha1(ByteSpan password, ByteSpan salt, int iterations, std::size_t length,
                     const std::atomic<bool>* stop = nullptr);

// AES-256 in CBC mode with PKCS#7 padding; key of 32 bytes, initialisation vector of 16.
Result<Bytes> AesCbcEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plain);
Result<Bytes> AesCbcDecrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher);

// AES-256-GCM; key of 32 bytes, nonce of 12 (never reuse one under the same key). The sealed form
// is the cipher text followed by the 16-byte tag; `associated` is authenticated but not enciphered.
Result<Bytes> AesGcmSeal(ByteSpan key, ByteSpan nonce, ByteSpan plain, ByteSpan associated = {});
Result<Bytes> AesGcmOpen(ByteSpan key, ByteSpan nonce, ByteSpan sealed, ByteSpan associated = {});

// Standard Base64 (A-Z a-z 0-9 + /, '=' padding, no line breaks). Decoding is strict.
std::string Base64Encode(ByteSpan bytes);
Result<Bytes> Base64Decode(std::string_view text);

// Lowercase hexadecimal, two digits per byte; decoding takes either case.
std::string ToHex(ByteSpan bytes);
Result<Bytes> FromHex(std::string_view text);

// UTF-8 text to UTF-16 little-endian bytes and back. Malformed input becomes U+FFFD.
Bytes Utf8ToUtf16Le(std::string_view text);
std::string Utf16LeToUtf8(ByteSpan bytes);

// Bytes from the operating system's cryptographic generator.
Bytes RandomBytes(std::size_t count);
// A uniformly drawn integer from 0 to bound - 1 (bound above 0), from the same generator.
std::uint32_t RandomBelow(std::uint32_t bound);
// A random version-4 GUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lowercase.
std::string NewGuid();

// Equality whose time depends only on the lengths, for secrets, tags and hashes.
bool ConstantTimeEquals(ByteSpan a, ByteSpan b);
bool ConstantTimeEquals(std::string_view a, std::string_view b);

} // namespace platform
