/*
 * Checks the helpers that turn plain values into plain values: retry waits, screen shape tests,
 * rounding, text changes, hex, digests and random strings. No test here creates an engine runtime,
 * so the functions have to work without one. Most cases sit on a boundary, such as an exact tie,
 * the end of the int range or an empty text, because a small change of a formula shows there
 * first.
 */
#include "framework/utils/CommonUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

using Assets::VornGames::Common::Scripts::CommonUtil;
using Assets::VornGames::Common::Scripts::TextEncoding;

TEST(CommonUtilFibonacci, RetryWaitsGrowLikeFibonacciPlusOne) {
    // Entry n - 1 belongs to failure n. Without the added 1 the row is 0, 0, 1, 2, 3, 5, 8: from n
    // = 3 on it is F(n - 1), so failure 6 gives F(5) + 1 = 6, while the first two failures give 0
    // + 1.
    const std::vector<int> expected{1, 1, 2, 3, 4, 6, 9, 14, 22, 35};
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(CommonUtil::CalculateFibonacciWithAddValue(n, 1), expected[n - 1]) << "failure " << n;
    }
    // A count of zero or below behaves like the first failure and does not fail.
    EXPECT_EQ(CommonUtil::CalculateFibonacciWithAddValue(0, 1), 1);
    EXPECT_EQ(CommonUtil::CalculateFibonacciWithAddValue(-5, 1), 1);
    EXPECT_EQ(CommonUtil::CalculateFibonacci(2), 0);
    EXPECT_EQ(CommonUtil::CalculateFibonacci(3), 1);
}

TEST(CommonUtilFibonacci, SaturatesInsteadOfOverflowing) {
    // F(46) = 1836311903 is the last Fibonacci number in the int range.
    EXPECT_EQ(CommonUtil::CalculateFibonacci(47), 1836311903);
    // A count of 48 asks for F(47) = 2971215073, which no int can hold. The added 1 must respect
    // the limit too, or INT_MAX + 1 would overflow.
    EXPECT_EQ(CommonUtil::CalculateFibonacciWithAddValue(48, 1), INT_MAX);
    EXPECT_EQ(CommonUtil::CalculateFibonacciWithAddValue(1000, 1), INT_MAX);
    EXPECT_EQ(CommonUtil::CalculateFibonacciWithAddValue(INT_MAX, 1), INT_MAX);
}

TEST(CommonUtilScreen, UltraWideAndTabletInEitherOrientation) {
    struct Case {
        float width, height;
        bool ultraWide, tablet;
    };
    const Case cases[] = {
        {1080, 1920, false, false},                            // 0.5625 is not below 0.56
        {1920, 1080, false, false}, {1536, 2048, false, true}, // 0.75
        {2048, 1536, false, true},  {1080, 2400, true, false}, // 0.45
        {1300, 2000, false, false},                            // 0.65 is not above 0.65
    };
    for (const Case& c : cases) {
        // The ratio is passed as width over height in either orientation: 2048x1536 gives about
        // 1.33 and must be judged like its portrait form, 0.75.
        const float r = c.width / c.height;
        EXPECT_EQ(CommonUtil::IsUltraWide(r), c.ultraWide) << c.width << "x" << c.height;
        EXPECT_EQ(CommonUtil::IsTablet(r), c.tablet) << c.width << "x" << c.height;
    }
}

TEST(CommonUtilRounding, PrecisionRoundIsHalfToEvenInSinglePrecision) {
    // 0.125 is exact in binary, so scaling gives a true tie at 12.5, which goes to the even 12.
    // Likewise 2.5 goes down to 2, but 3.5 goes up to 4.
    EXPECT_FLOAT_EQ(CommonUtil::PrecisionRoundFloat(0.125f, 2), 0.12f);
    EXPECT_FLOAT_EQ(CommonUtil::PrecisionRoundFloat(0.135f, 2), 0.14f); // 0.135f lies just above 0.135
    EXPECT_FLOAT_EQ(CommonUtil::PrecisionRoundFloat(2.5f, 0), 2.0f);
    EXPECT_FLOAT_EQ(CommonUtil::PrecisionRoundFloat(3.5f, 0), 4.0f);
    EXPECT_FLOAT_EQ(CommonUtil::PrecisionRoundFloat(-1.25f, 1), -1.2f);
}

TEST(CommonUtilRounding, CrystalCountRoundsUpOnlyAboveOneHalf) {
    // An exact half stays at the lower number, here 2, and 2.51 is already enough for 3. For -1.7
    // the result is the nearest integer, -2.
    EXPECT_EQ(CommonUtil::RoundCrystalCountToInt(2.5f), 2);
    EXPECT_EQ(CommonUtil::RoundCrystalCountToInt(2.51f), 3);
    EXPECT_EQ(CommonUtil::RoundCrystalCountToInt(-1.7f), -2);
    EXPECT_EQ(CommonUtil::RoundCrystalCountToInt(4.0f), 4);
}

TEST(CommonUtilText, EqualityCaseAndCamelCase) {
    EXPECT_TRUE(CommonUtil::AreStringsEqualCompletely("", ""));
    EXPECT_FALSE(CommonUtil::AreStringsEqualCompletely("", "a"));
    EXPECT_FALSE(CommonUtil::AreStringsEqualCompletely("Gold", "gold"));
    EXPECT_TRUE(CommonUtil::AreStringsEqualCompletely("gold", "gold"));

    EXPECT_EQ(CommonUtil::UppercaseFirst(""), "");
    // The é takes two bytes in UTF-8, so changing the first byte alone would not do.
    EXPECT_EQ(CommonUtil::UppercaseFirst("élan vital"), "Élan vital");
    // Both spaces between the words survive, and a word that starts with a digit passes unchanged.
    // In the next case the hyphen does not begin a new word.
    EXPECT_EQ(CommonUtil::UppercaseEveryFirst("daily gift  for 2 friends"), "Daily Gift  For 2 Friends");
    EXPECT_EQ(CommonUtil::UppercaseEveryFirst("a-b c"), "A-b C");

    EXPECT_EQ(CommonUtil::SplitCamelCase("camelCase"), "camel Case");
    // A run of capitals stays together except for its last letter, which begins the next word.
    EXPECT_EQ(CommonUtil::SplitCamelCase("HTMLParser"), "HTML Parser");
    EXPECT_EQ(CommonUtil::SplitCamelCase("PowerUpType1"), "Power Up Type 1");
    EXPECT_EQ(CommonUtil::SplitCamelCase("aBcD"), "a Bc D");
    EXPECT_EQ(CommonUtil::SplitCamelCase("cafÉ"), "caf É");
}

TEST(CommonUtilHex, BytesAndTextRoundTrip) {
    EXPECT_TRUE(CommonUtil::ConvertHexToByteArray("").empty());
    EXPECT_EQ(CommonUtil::ConvertHexToByteArray("aF"), (std::vector<uint8_t>{0xAF}));
    EXPECT_EQ(CommonUtil::ConvertHexToByteArray("00ff10"), (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
    const std::vector<uint8_t> bytes{0x0A, 0xFF, 0x10};
    // This direction puts dashes between the bytes, unlike the plain hex that the text conversions
    // below give and take.
    EXPECT_EQ(CommonUtil::ConvertByteArrayToHex(bytes), "0A-FF-10");
    EXPECT_EQ(CommonUtil::ConvertByteArrayToHex({}), "");

    // The euro sign is U+20AC: E2 82 AC in UTF-8, but AC 20 in UTF-16LE, where the low byte comes
    // first.
    EXPECT_EQ(CommonUtil::ConvertStringToHex("Hi€", TextEncoding::UTF8), "4869E282AC");
    EXPECT_EQ(CommonUtil::ConvertStringToHex("Hi€", TextEncoding::UTF16LE), "48006900AC20");
    EXPECT_EQ(CommonUtil::ConvertHexToString("48006900ac20", TextEncoding::UTF16LE), "Hi€");
    EXPECT_EQ(CommonUtil::ConvertHexToString("4869E282AC", TextEncoding::UTF8), "Hi€");
}

TEST(CommonUtilHex, OddLengthOrNonHexDigitIsAFormatError) {
    EXPECT_THROW(CommonUtil::ConvertHexToByteArray("abc"), std::invalid_argument);
    EXPECT_THROW(CommonUtil::ConvertHexToByteArray("zz"), std::invalid_argument);
    EXPECT_THROW(CommonUtil::ConvertHexToString("4g", TextEncoding::UTF8), std::invalid_argument);
}

TEST(CommonUtilDigest, Sha256AndBase64OfUtf8Text) {
    EXPECT_EQ(CommonUtil::ComputeSha256Hash("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(CommonUtil::ComputeSha256Hash(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(CommonUtil::GenerateSha256NonceFromRawNonce("abc"), CommonUtil::ComputeSha256Hash("abc"));
    // The text is five bytes long, two more than a full group of three, hence one padding sign.
    // The two bytes below also show that the standard alphabet with the slash is used.
    EXPECT_EQ(CommonUtil::ConvertStringToBase64("Hi€"), "SGnigqw=");
    const std::vector<uint8_t> bytes{0xFF, 0x00};
    EXPECT_EQ(CommonUtil::ConvertByteArrayToBase64(bytes), "/wA=");
}

TEST(CommonUtilRandom, RandomStringsUseTheAlphabetAndDiffer) {
    EXPECT_EQ(CommonUtil::GenerateRandomString(0), "");
    EXPECT_EQ(CommonUtil::GenerateRandomString(-3), "");
    // These are 64 characters, with no capital W. If W could be drawn, a string of 2000 would
    // contain it almost surely, so its absence below is a real check.
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    const std::string a = CommonUtil::GenerateRandomString(10);
    EXPECT_EQ(a.size(), 10u);
    const std::string longer = CommonUtil::GenerateRandomString(2000);
    EXPECT_EQ(longer.size(), 2000u);
    EXPECT_EQ(longer.find_first_not_of(alphabet), std::string::npos);
    EXPECT_EQ(longer.find('W'), std::string::npos);
    EXPECT_NE(CommonUtil::GenerateRandomString(32), CommonUtil::GenerateRandomString(32));
}
