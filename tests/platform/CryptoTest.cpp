/*
 * Checks hashing, key derivation, encryption, text encodings and random values, mostly against
 * published vectors. Inputs written as hex pass through a small helper into bytes, and results are
 * turned back into hex or text for comparison. Both ciphers are tested in the two directions, then
 * with damaged or wrongly sized input, which must come back as an error result. Random output has
 * no fixed answer, so those tests check its format, range and variety.
 */
#include "platform/Crypto.h"

#include <gtest/gtest.h>

#include <atomic>

#include <set>

using namespace platform;

namespace {

// The check is non-fatal because a fatal one needs a function returning void. Bad hex therefore
// marks the test as failed and yields empty bytes, and the test carries on with them.
Bytes Hex(std::string_view text) {
    auto bytes = FromHex(text);
    EXPECT_TRUE(bytes) << text;
    return bytes.ValueOr({});
}

std::string Repeat(std::string_view s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

// FIPS 180-4 example messages.
TEST(Crypto, ShaDigestsMatchTheStandardExamples) {
    struct Case {
        std::string message;
        const char* sha1;
        const char* sha256;
    };
    // The lengths matter. The 56-byte message does not fit one 64-byte block once the padding byte
    // and the 8-byte length are added (65 bytes), so it needs a second. One million bytes is
    // exactly 15625 blocks, so the padding gets a block of its own.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {Repeat("a", 1000000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        // Only the first 20 characters are printed, which keeps a failure on the million-byte
        // message readable.
        EXPECT_EQ(ToHex(Sha1(c.message)), c.sha1) << c.message.substr(0, 20);
        EXPECT_EQ(ToHex(Sha256(BytesOf(c.message))), c.sha256) << c.message.substr(0, 20);
    }
}

// RFC 6070.
TEST(Crypto, Pbkdf2HmacSha1MatchesTheRfcVectors) {
    struct Case {
        std::string password, salt;
        int iterations;
        std::size_t length;
        const char* key;
    };
    // SHA-1 gives 20 bytes per block, so the 25-byte key needs a second block cut to 5 bytes, and
    // the 16-byte key is a cut first block. The last case passes explicit lengths because a string
    // built from the bare literal would end at its zero byte.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHex(Pbkdf2HmacSha1(BytesOf(c.password), BytesOf(c.salt), c.iterations, c.length)), c.key)
            << c.password << " " << c.iterations;
    }
}

// The flag is already set before the first call, and a billion iterations would take far too long
// to finish, so a prompt return shows that it is read. An empty key is the sign of a stopped run.
// With the flag cleared, passing it must not alter the derived key.
TEST(Crypto, Pbkdf2StopsWhenAsked) {
    std::atomic<bool> stop{true};
    EXPECT_TRUE(Pbkdf2HmacSha1(BytesOf("password"), BytesOf("salt"), 1'000'000'000, 20, &stop).empty());
    stop = false;
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1(BytesOf("password"), BytesOf("salt"), 4096, 20, &stop)),
              "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633");
}

// NIST SP 800-38A, F.2.5 / F.2.6 (CBC-AES256); PKCS#7 adds one whole block to a whole-block message.
TEST(Crypto, AesCbcMatchesTheNistVectorsAndChecksPadding) {
    const Bytes key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const Bytes cipher = Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                             "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

    auto sealed = AesCbcEncrypt(key, iv, plain);
    ASSERT_TRUE(sealed) << sealed.Error();
    // 64 plain bytes are already four whole blocks, so padding adds a fifth and the result is 80
    // bytes. The published cipher text has no padding, which is why only the first 64 bytes are
    // compared with it.
    ASSERT_EQ(sealed->size(), plain.size() + 16);
    EXPECT_EQ(Bytes(sealed->begin(), sealed->begin() + 64), cipher);
    auto opened = AesCbcDecrypt(key, iv, sealed.Value());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.Value(), plain);

    // Lengths on either side of a block edge: 0, 1 and 15 bytes all give 16, and 17 gives (17 / 16
    // + 1) * 16 = 32. Even an empty message becomes one block.
    for (std::size_t length : {0u, 1u, 15u, 17u}) {
        Bytes message(plain.begin(), plain.begin() + length);
        auto roundTrip = AesCbcDecrypt(key, iv, AesCbcEncrypt(key, iv, message).Value());
        ASSERT_TRUE(roundTrip) << length;
        EXPECT_EQ(roundTrip.Value(), message);
        EXPECT_EQ(AesCbcEncrypt(key, iv, message)->size(), (length / 16 + 1) * 16);
    }

    // The vector's last plain byte is 0x10, which is not a whole padding block.
    EXPECT_FALSE(AesCbcDecrypt(key, iv, cipher));
    // Cipher text must be a whole number of 16-byte blocks, and 20 is not. Empty input is refused
    // as well, since padding means that a real message has at least one block.
    EXPECT_FALSE(AesCbcDecrypt(key, iv, Bytes(cipher.begin(), cipher.begin() + 20)));
    EXPECT_FALSE(AesCbcDecrypt(key, iv, Bytes{}));
    // The key must be 32 bytes, so a 16-byte key is refused although AES itself has that size. The
    // IV must fill one 16-byte block.
    EXPECT_FALSE(AesCbcEncrypt(Bytes(16), iv, plain));
    EXPECT_FALSE(AesCbcEncrypt(key, Bytes(12), plain));
}

// The GCM test vectors with 256-bit keys (test cases 13 to 16 of the mode's original paper).
TEST(Crypto, AesGcmMatchesThePublishedVectorsAndRejectsAnyChange) {
    // All fields are hex text, and an empty string stands for no bytes. The expected tag is
    // separate here but follows the cipher text in sealed output.
    struct Case {
        const char *key, *nonce, *plain, *associated, *cipher, *tag;
    };
    const char* key15 = "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308";
    const Case cases[] = {
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000", "",
         "", "", "530f8afbc74536b9a963b4f1c4cb738b"},
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000",
         "00000000000000000000000000000000", "", "cea7403d4d606b6e074ec5d3baf39d18",
         "d0d1c8a799996bf0265b98b5d48ab919"},
        {key15, "cafebabefacedbaddecaf888",
         "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16"
         "aedf5aa0de657ba637b391aafd255",
         "",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f"
         "61e6393ba7a0abcc9f662898015ad",
         "b094dac5d93471bdec1a502270e3cc6c"},
        {key15, "cafebabefacedbaddecaf888",
         "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16"
         "aedf5aa0de657ba637b39",
         "feedfacedeadbeeffeedfacedeadbeefabaddad2",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f"
         "61e6393ba7a0abcc9f662",
         "76fc6ece0f4e1768cddf8853bb2d551b"},
    };
    for (const Case& c : cases) {
        const Bytes key = Hex(c.key), nonce = Hex(c.nonce), plain = Hex(c.plain),
                    associated = Hex(c.associated);
        auto sealed = AesGcmSeal(key, nonce, plain, associated);
        ASSERT_TRUE(sealed) << sealed.Error();
        // Sealed output is the cipher text with the 16-byte tag at its end, in one buffer. Opening
        // expects the same layout.
        EXPECT_EQ(ToHex(sealed.Value()), std::string(c.cipher) + c.tag);

        auto opened = AesGcmOpen(key, nonce, sealed.Value(), associated);
        ASSERT_TRUE(opened) << opened.Error();
        EXPECT_EQ(opened.Value(), plain);

        Bytes flipped = sealed.Value();
        // The sealed sizes are 16, 32, 80 and 76 bytes, so the changed byte is at 8, 16, 40 and
        // 38: inside the tag for the first two cases and inside the cipher text for the others.
        flipped[flipped.size() / 2] ^= 0x01; // in the cipher text, or in the tag when there is none
        EXPECT_FALSE(AesGcmOpen(key, nonce, flipped, associated));
        // The associated data is not part of the sealed bytes but is covered by the tag, so
        // opening with different data must fail. Dropping the last byte must fail too, as the
        // final 16 bytes are then no longer the tag.
        EXPECT_FALSE(AesGcmOpen(key, nonce, sealed.Value(), BytesOf("other")));
        EXPECT_FALSE(AesGcmOpen(key, nonce, Bytes(sealed->begin(), sealed->end() - 1), associated));
    }
    // The nonce must be 12 bytes, so 16 is refused. Five bytes cannot be opened because they are
    // shorter than the tag alone.
    EXPECT_FALSE(AesGcmSeal(Bytes(32), Bytes(16), Bytes{}));
    EXPECT_FALSE(AesGcmOpen(Bytes(32), Bytes(12), Bytes(5)));
}

// RFC 4648, section 10.
TEST(Crypto, Base64AndHexMatchTheRfcVectors) {
    // Lengths 0 to 6 cover each padding state twice or more: none, one "=" and two.
    const std::pair<const char*, const char*> base64[] = {{"", ""},
                                                          {"f", "Zg=="},
                                                          {"fo", "Zm8="},
                                                          {"foo", "Zm9v"},
                                                          {"foob", "Zm9vYg=="},
                                                          {"fooba", "Zm9vYmE="},
                                                          {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : base64) {
        EXPECT_EQ(Base64Encode(BytesOf(plain)), encoded);
        auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(TextOf(decoded.Value()), plain);
    }
    // These bits split into the six-bit values 62, 63, 62, 63, the two symbols that differ between
    // the standard and URL-safe alphabets.
    EXPECT_EQ(Base64Encode(Bytes{0xfb, 0xff, 0xbf}), "+/+/");
    // Decoding is strict: the length must be a multiple of four, "=" may stand only at the very
    // end and at most twice, and spaces, line breaks and the URL-safe "-" are refused.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v YmFy", "Zm=v", "Zg==Zg==", "Zm9-", "Zm9\n"}) {
        EXPECT_FALSE(Base64Decode(bad)) << bad;
    }

    EXPECT_EQ(ToHex(BytesOf("foobar")), "666f6f626172");
    // Decoding accepts upper-case digits, while encoding writes lower case.
    EXPECT_EQ(TextOf(Hex("666F6F626172")), "foobar");
    EXPECT_EQ(ToHex(Bytes{0x00, 0xab, 0xff}), "00abff");
    // An odd number of digits, a letter beyond f, a "0x" prefix and a leading space are all
    // refused.
    for (const char* bad : {"6", "6g", "0x12", " 12"}) {
        EXPECT_FALSE(FromHex(bad)) << bad;
    }
}

// RFC 2781: U+10302 is the pair D800 DF02.
TEST(Crypto, Utf16LittleEndianConversion) {
    const std::string text = "A\xc3\xa9\xe2\x82\xac\xf0\x90\x8c\x82"; // A, e acute, euro sign, U+10302
    // Low byte first, so the euro sign 20AC is stored as ac 20. For U+10302, subtracting 10000
    // leaves 302: the high ten bits are 0, giving D800, and the low ten give DC00 + 302 = DF02.
    const Bytes utf16 = {0x41, 0x00, 0xe9, 0x00, 0xac, 0x20, 0x00, 0xd8, 0x02, 0xdf};
    EXPECT_EQ(Utf8ToUtf16Le(text), utf16);
    EXPECT_EQ(Utf16LeToUtf8(utf16), text);

    // U+FFFD in UTF-8; in little-endian UTF-16 it is fd ff. Bad text is replaced in both
    // directions, not reported as an error, and the valid characters next to it survive.
    const std::string replacement = "\xef\xbf\xbd";
    EXPECT_EQ(Utf16LeToUtf8(Bytes{0x00, 0xd8, 0x41, 0x00}), replacement + "A"); // lone high surrogate
    EXPECT_EQ(Utf16LeToUtf8(Bytes{0x41, 0x00, 0x42}), "A" + replacement);       // odd byte count
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(Utf8ToUtf16Le("\xff"
                            "A"),
              (Bytes{0xfd, 0xff, 0x41, 0x00}));
    // Each byte of a bad sequence gets its own replacement, so two bytes give two, both here and
    // for the overlong form below.
    EXPECT_EQ(Utf8ToUtf16Le("\xe2\x82"), (Bytes{0xfd, 0xff, 0xfd, 0xff})); // truncated sequence
    EXPECT_EQ(Utf8ToUtf16Le("\xc0\xaf"), (Bytes{0xfd, 0xff, 0xfd, 0xff})); // overlong '/'
}

TEST(Crypto, GuidsAreVersionFourAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string guid = NewGuid();
        ASSERT_EQ(guid.size(), 36u);
        EXPECT_EQ(guid[8], '-');
        EXPECT_EQ(guid[13], '-');
        EXPECT_EQ(guid[14], '4');
        // The digit at index 19 carries the variant, whose top bits 10 leave only 8, 9, a or b.
        // The test also fixes lower case.
        EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos) << guid;
        // Joins the five groups without their dashes, 8 + 4 + 4 + 4 + 12 = 32 digits, so one parse
        // shows that all of them are hex.
        EXPECT_TRUE(FromHex(guid.substr(0, 8) + guid.substr(9, 4) + guid.substr(14, 4) + guid.substr(19, 4) +
                            guid.substr(24)));
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(RandomBytes(0).size(), 0u);
    // Two equal 32-byte draws are possible in theory, but at odds of one in 2^256 a match means
    // that the generator is broken.
    EXPECT_NE(RandomBytes(32), RandomBytes(32));
}

TEST(Crypto, RandomBelowStaysUnderItsBoundAndReachesEveryValue) {
    // A bound of zero has no value below it; the function returns 0 for it, so callers must handle
    // an empty range themselves.
    EXPECT_EQ(RandomBelow(0), 0u);
    EXPECT_EQ(RandomBelow(1), 0u);
    std::set<std::uint32_t> seen;
    // The chance that 300 even draws miss one of three values is around 10^-52, so the count below
    // does not fail by bad luck.
    for (int i = 0; i < 300; ++i) {
        const std::uint32_t value = RandomBelow(3);
        ASSERT_LT(value, 3u);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 3u);
    // A bound near 2^31 exercises the range check on large values; a fatal assertion stops at the
    // first bad draw.
    for (int i = 0; i < 300; ++i) {
        ASSERT_LT(RandomBelow(2147483647u), 2147483647u);
    }
}

// Inputs of different length are unequal even when one begins with the other. The text and byte
// overloads must agree on these rules.
TEST(Crypto, ConstantTimeEquals) {
    EXPECT_TRUE(ConstantTimeEquals("abc", "abc"));
    EXPECT_TRUE(ConstantTimeEquals("", ""));
    EXPECT_FALSE(ConstantTimeEquals("abc", "abd"));
    EXPECT_FALSE(ConstantTimeEquals("abc", "abcd"));
    // Each span points into a temporary that lives until the whole expression ends, which covers
    // the call.
    EXPECT_TRUE(ConstantTimeEquals(ByteSpan(Bytes{1, 2}), ByteSpan(Bytes{1, 2})));
    EXPECT_FALSE(ConstantTimeEquals(ByteSpan(Bytes{1, 2}), ByteSpan(Bytes{1, 3})));
}

} // namespace
