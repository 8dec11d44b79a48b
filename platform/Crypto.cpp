/*
 * Wraps OpenSSL digests, key derivation, AES and random numbers, and adds Base64, hexadecimal and
 * UTF conversions written by hand. The two CBC calls share RunCbc(), while the GCM pair agree on
 * one layout: cipher text followed by its tag. Operations that can be given bad input return a
 * Result, except the text conversions, which put U+FFFD in place of what they cannot decode, and
 * Pbkdf2HmacSha1(), which returns no bytes. No state is kept here between calls; each cipher or
 * MAC context lives for one call.
 */
#include "platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <memory>

namespace platform {
namespace {

// Lets the context be freed on every return path, including the failed ones.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

Bytes Digest(const EVP_MD* type, ByteSpan data) {
    Bytes out(EVP_MD_size(type));
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &length, type, nullptr);
    out.resize(length);
    return out;
}

// OpenSSL receives bare pointers and reads as many bytes as the cipher needs, so a short key or
// vector would be read past its end. The messages give lengths only, never key bytes.
Status CheckSizes(ByteSpan key, std::size_t keySize, ByteSpan iv, std::size_t ivSize) {
    if (key.size() != keySize) {
        return Status::Fail("key must be " + std::to_string(keySize) + " bytes, got " +
                            std::to_string(key.size()));
    }
    if (iv.size() != ivSize) {
        return Status::Fail("initialisation vector must be " + std::to_string(ivSize) + " bytes, got " +
                            std::to_string(iv.size()));
    }
    return Status::Ok();
}

// One body serves both directions, with OpenSSL's default padding on. Encryption always adds 1 to
// 16 bytes, so even empty input gives one block.
Result<Bytes> RunCbc(ByteSpan key, ByteSpan iv, ByteSpan input, bool encrypt) {
    if (Status sizes = CheckSizes(key, kAesKeySize, iv, kAesBlockSize); !sizes) {
        return Result<Bytes>::Fail(sizes.Error());
    }
    // Padding makes every valid cipher text at least one block long, hence empty input is refused
    // too.
    if (!encrypt && (input.empty() || input.size() % kAesBlockSize != 0)) {
        return Result<Bytes>::Fail("cipher text is not a whole number of blocks");
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    // One block more than the input leaves room for the padding: 32 bytes of plain text become 48.
    Bytes out(input.size() + kAesBlockSize);
    int written = 0;
    int last = 0;
    bool ok = context && EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                           encrypt ? 1 : 0) == 1;
    ok = ok && EVP_CipherUpdate(context.get(), out.data(), &written, input.data(),
                                static_cast<int>(input.size())) == 1;
    // The final call writes after what the update produced. For 20 plain bytes the update writes
    // 16 and this call 16 more. Decrypting those 32, the update holds the last block back, and
    // this call checks its padding and writes the remaining 4.
    ok = ok && EVP_CipherFinal_ex(context.get(), out.data() + written, &last) == 1;
    if (!ok) {
        // Success does not prove that the key was right, since garbled text can end in valid
        // padding by chance. Use AesGcmOpen() where that matters.
        return Result<Bytes>::Fail(encrypt ? "encryption failed" : "bad padding or wrong key");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return Result<Bytes>::Ok(std::move(out));
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a character, or -1 for one outside the alphabet. That includes '=' and
// white space, so Base64Decode() has to deal with padding before it calls this.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr char32_t kReplacement = 0xFFFD;

// The lead byte tells the length and each later byte carries 6 bits. U+20AC needs three bytes: E2,
// 82, AC. The caller must pass a valid code point, as no check is made here.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points from 0x10000 up are split into a surrogate pair. For U+1F600 the remainder is
// 0xF600, which gives D83D and DE00, stored low byte first as 3D D8 00 DE.
void AppendUtf16Le(Bytes& out, char32_t c) {
    auto unit = [&](char16_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    if (c < 0x10000) {
        unit(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        unit(static_cast<char16_t>(0xD800 + (c >> 10)));
        unit(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed sequence gives U+FFFD and skips
// one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    // Smallest value that needs a sequence of this length. It exposes overlong forms: C0 80 would
    // decode to 0, below the 0x80 a two-byte sequence starts at.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // i + extra is the index of the last byte needed, so it must lie inside the text before the
    // loop reads it.
    if (i + extra >= text.size()) { // truncated
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + k);
        // Skipping only the lead byte keeps what follows: E2 followed by 'A' gives U+FFFD and then
        // 'A'.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Besides overlong forms, this refuses surrogates and values past the end of Unicode, so
    // AppendUtf16Le() never gets a value it cannot encode.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return c;
}

} // namespace

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string TextOf(ByteSpan bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes Sha1(ByteSpan data) {
    return Digest(EVP_sha1(), data);
}
Bytes Sha256(ByteSpan data) {
    return Digest(EVP_sha256(), data);
}
Bytes Sha1(std::string_view text) {
    return Sha1(ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
Bytes Sha256(std::string_view text) {
    return Sha256(ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The loop of PBKDF2 written out (T = U1 ^ U2 ^ ..., U1 = HMAC(P, S || INT(i)), Un = HMAC(P, Un-1)),
// so that a long run can be stopped between iterations; the library's own call cannot be.
Bytes Pbkdf2HmacSha1(ByteSpan password, ByteSpan salt, int iterations, std::size_t length,
                     const std::atomic<bool>* stop) {
    // Output size of SHA-1, and so of one block. A length of 32 takes two blocks, of which the
    // second gives only 12 bytes.
    constexpr std::size_t kDigest = 20;
    // Iterations between two looks at the stop flag. A block of 1024 iterations or fewer ends
    // without looking at it.
    constexpr int kStopCheckEvery = 1024;
    Bytes out;
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* context = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0),
                                 OSSL_PARAM_construct_end()};
    // An empty password is a valid key; the library wants a pointer all the same.
    const std::uint8_t none = 0;
    bool ok = context &&
              EVP_MAC_init(context, password.empty() ? &none : password.data(), password.size(), params) == 1;
    std::uint8_t u[kDigest];
    std::uint8_t t[kDigest];
    for (std::uint32_t block = 1; ok && out.size() < length; ++block) {
        // The block number enters the first HMAC as four bytes, high byte first, counting from 1.
        // This is what makes the blocks differ from each other.
        const std::uint8_t index[4] = {
            static_cast<std::uint8_t>(block >> 24), static_cast<std::uint8_t>(block >> 16),
            static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
        std::size_t size = 0;
        // Starting again with a null key keeps the one set above, so the password is processed
        // only once, not in every iteration.
        ok = EVP_MAC_init(context, nullptr, 0, nullptr) == 1 &&
             EVP_MAC_update(context, salt.data(), salt.size()) == 1 &&
             EVP_MAC_update(context, index, sizeof index) == 1 &&
             EVP_MAC_final(context, u, &size, kDigest) == 1;
        // t starts as U1 and the loop folds in U2 and later, so an iteration count of 1 or less
        // gives U1 alone.
        std::copy(u, u + kDigest, t);
        for (int i = 1; ok && i < iterations; ++i) {
            // Relaxed order is enough because the flag is only a signal; no other data is read on
            // the strength of it.
            if (stop && i % kStopCheckEvery == 0 && stop->load(std::memory_order_relaxed)) {
                ok = false;
                break;
            }
            ok = EVP_MAC_init(context, nullptr, 0, nullptr) == 1 &&
                 EVP_MAC_update(context, u, kDigest) == 1 && EVP_MAC_final(context, u, &size, kDigest) == 1;
            for (std::size_t k = 0; k < kDigest; ++k)
                t[k] ^= u[k];
        }
        out.insert(out.end(), t, t + std::min(kDigest, length - out.size()));
    }
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
    // A stopped or failed run returns nothing, never a shorter key. Callers must test for an empty
    // result, which a length of 0 also gives.
    if (!ok)
        out.clear();
    return out;
}

Result<Bytes> AesCbcEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plain) {
    return RunCbc(key, iv, plain, true);
}
Result<Bytes> AesCbcDecrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher) {
    return RunCbc(key, iv, cipher, false);
}

// Returns the cipher text with the tag appended. The nonce and the associated data are not part of
// the output, so the caller must have both again for AesGcmOpen(). A nonce must never be used
// twice with the same key.
Result<Bytes> AesGcmSeal(ByteSpan key, ByteSpan nonce, ByteSpan plain, ByteSpan associated) {
    if (Status sizes = CheckSizes(key, kAesKeySize, nonce, kGcmNonceSize); !sizes) {
        return Result<Bytes>::Fail(sizes.Error());
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    Bytes out(plain.size() + kGcmTagSize);
    int written = 0;
    int last = 0;
    bool ok = context &&
              EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()) == 1;
    // A null output pointer marks the input as associated data: covered by the tag but not written
    // out. The count this leaves in written is replaced by the next update.
    ok = ok && (associated.empty() || EVP_EncryptUpdate(context.get(), nullptr, &written, associated.data(),
                                                        static_cast<int>(associated.size())) == 1);
    ok = ok && EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(),
                                 static_cast<int>(plain.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) == 1;
    // The tag exists only once the final call has run, so this step cannot move up.
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kGcmTagSize,
                                   out.data() + written + last) == 1;
    if (!ok) {
        return Result<Bytes>::Fail("encryption failed");
    }
    out.resize(static_cast<std::size_t>(written + last) + kGcmTagSize);
    return Result<Bytes>::Ok(std::move(out));
}

// Undoes AesGcmSeal(), and needs the same key, nonce and associated data. A sealed text of exactly
// the tag's size is valid and opens to empty text.
Result<Bytes> AesGcmOpen(ByteSpan key, ByteSpan nonce, ByteSpan sealed, ByteSpan associated) {
    if (Status sizes = CheckSizes(key, kAesKeySize, nonce, kGcmNonceSize); !sizes) {
        return Result<Bytes>::Fail(sizes.Error());
    }
    if (sealed.size() < kGcmTagSize) {
        return Result<Bytes>::Fail("sealed text shorter than its tag");
    }
    const std::size_t cipherSize = sealed.size() - kGcmTagSize;
    std::array<std::uint8_t, kGcmTagSize> tag{};
    std::copy(sealed.begin() + static_cast<std::ptrdiff_t>(cipherSize), sealed.end(), tag.begin());
    CipherContext context(EVP_CIPHER_CTX_new());
    Bytes out(cipherSize + kAesBlockSize);
    int written = 0;
    int last = 0;
    bool ok = context &&
              EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()) == 1;
    ok = ok && (associated.empty() || EVP_DecryptUpdate(context.get(), nullptr, &written, associated.data(),
                                                        static_cast<int>(associated.size())) == 1);
    ok = ok && EVP_DecryptUpdate(context.get(), out.data(), &written, sealed.data(),
                                 static_cast<int>(cipherSize)) == 1;
    // The expected tag must be set before the final call, because that call does the comparison.
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kGcmTagSize, tag.data()) == 1;
    ok = ok && EVP_DecryptFinal_ex(context.get(), out.data() + written, &last) == 1;
    // The update has already written decrypted bytes to out, but they are unverified until the
    // final call succeeds, so they are dropped here. The message does not tell a wrong key from
    // altered data.
    if (!ok) {
        return Result<Bytes>::Fail("authentication failed");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return Result<Bytes>::Ok(std::move(out));
}

// Packs three bytes into 24 bits and writes them as four 6-bit characters: 4D 61 6E becomes
// "TWFu".
std::string Base64Encode(ByteSpan bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    // One byte left over gives two characters and "==", two bytes give three and "=". The missing
    // bits are zero, so 4D alone becomes "TQ==".
    if (std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = bytes[i] << 16;
        if (rest == 2)
            n |= bytes[i + 1] << 8;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Takes only padded text without line breaks; empty text decodes to no bytes.
Result<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Result<Bytes>::Fail("Base64 text length is not a multiple of 4");
    }
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool lastQuad = i + 4 == text.size();
        int padding = 0;
        // Padding is recognised only at the very end. Elsewhere '=' reaches Base64Value(), gets -1
        // and fails the decoding.
        if (lastQuad && text[i + 3] == '=')
            padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            // Padded places count as zero so that the others keep their position. "TQ==" makes n
            // 0x4D0000, and only its top byte is written below.
            int v = k >= 4 - padding ? 0 : Base64Value(text[i + k]);
            if (v < 0) {
                return Result<Bytes>::Fail("invalid Base64 character at " + std::to_string(i + k));
            }
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (padding < 2)
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (padding < 1)
            out.push_back(static_cast<std::uint8_t>(n));
    }
    return Result<Bytes>::Ok(std::move(out));
}

std::string ToHex(ByteSpan bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Accepts both letter cases, though ToHex() writes lower case: "4F" and "4f" both give 79. A
// prefix such as "0x" is refused, as 'x' is not a digit.
Result<Bytes> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return Result<Bytes>::Fail("hexadecimal text of odd length");
    }
    Bytes out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = HexValue(text[i]);
        int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return Result<Bytes>::Fail("invalid hexadecimal digit at " +
                                       std::to_string(high < 0 ? i : i + 1));
        }
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return Result<Bytes>::Ok(std::move(out));
}

// Writes neither a byte order mark nor a terminating zero. Twice the input size is always enough
// room, since no input byte yields more than one unit.
Bytes Utf8ToUtf16Le(std::string_view text) {
    Bytes out;
    out.reserve(text.size() * 2);
    // The loop has no step of its own: NextCodePoint() moves i on by at least one byte, even for
    // malformed input.
    for (std::size_t i = 0; i < text.size();) {
        AppendUtf16Le(out, NextCodePoint(text, i));
    }
    return out;
}

std::string Utf16LeToUtf8(ByteSpan bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t k) { return static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8)); };
    for (std::size_t k = 0; k < units; ++k) {
        char16_t u = unit(k);
        // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200, which is U+1F600, and the extra ++k skips the second unit.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    // An odd last byte is half a unit; it shows as one U+FFFD instead of vanishing.
    if (bytes.size() % 2 != 0) {
        AppendUtf8(out, kReplacement);
    }
    return out;
}

Bytes RandomBytes(std::size_t count) {
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        // The library's generator could not seed itself; ask the kernel directly.
        std::size_t filled = 0;
        while (filled < count) {
            // The kernel may return fewer bytes than asked, or -1 when interrupted, so only
            // positive counts advance and the loop asks for the rest.
            ssize_t got = getrandom(out.data() + filled, count - filled, 0);
            if (got > 0)
                filled += static_cast<std::size_t>(got);
        }
    }
    return out;
}

// Gives a value from 0 to bound - 1; a bound of 0 or 1 gives 0 without drawing.
std::uint32_t RandomBelow(std::uint32_t bound) {
    if (bound <= 1) {
        return 0;
    }
    // Draws again above the largest multiple of the bound, so every value is equally likely.
    const std::uint64_t span = std::uint64_t{1} << 32;
    // For a bound of 10, 2^32 % 10 is 6, so the limit is 4294967290 and the top six values are
    // drawn again. A power of two rejects nothing. The sum needs 64 bits because 2^32 does not fit
    // in 32.
    const std::uint64_t limit = span - span % bound;
    for (;;) {
        const Bytes b = RandomBytes(4);
        const std::uint64_t value =
            std::uint64_t{b[0]} << 24 | std::uint64_t{b[1]} << 16 | std::uint64_t{b[2]} << 8 | b[3];
        if (value < limit) {
            return static_cast<std::uint32_t>(value % bound);
        }
    }
}

// Sixteen random bytes with six bits fixed, which leaves 122 random ones. The result is lower
// case, in groups of 8, 4, 4, 4 and 12 digits, the third starting with 4.
std::string NewGuid() {
    Bytes b = RandomBytes(16);
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80); // variant 10xx
    std::string hex = ToHex(b);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

// The time taken does not depend on where the contents differ, so use this and not == for tags and
// other secrets. Different lengths return at once, so a length is not hidden. Two empty spans are
// equal, and their pointers, which may be null, are not passed on.
bool ConstantTimeEquals(ByteSpan a, ByteSpan b) {
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

} // namespace platform
