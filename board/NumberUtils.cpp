/*
 * Converts between tiers and GMP block numbers and writes those numbers as short text. NaturalLog
 * carries most of it: divided by ln 2 it gives a tier, divided by ln 1000 it picks the unit of a
 * formatted number. Both formatters cut digits off by whole division, so the text rounds down.
 */
#include "board/NumberUtils.h"

#include <climits>
#include <cmath>
#include <limits>

namespace Assets::VornGames::Game::Scripts {
namespace {
constexpr char CharA = 'a';
const char* const PredefinedUnits[] = {"", "K", "M", "B"};

// Whole part of log base 1000, truncated toward zero.
long WholeLog1000(const mpz_class& number) {
    // For 536870912 the quotient is about 2.91, which gives 2, the exponent of M.
    return static_cast<long>(std::trunc(NumberUtils::NaturalLog(number) / std::log(1000.0)));
}

// The exponent must not be negative, since the cast would turn it into a huge power. The
// formatters print small numbers directly, so they pass at least 1.
mpz_class PowerOfThousand(long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 1000, static_cast<unsigned long>(exponent));
    return result;
}
} // namespace

mpz_class NumberUtils::ConvertTierToNumber(int32_t tier) {
    // Without this test the unsigned cast below would ask for an enormous power.
    if (tier < 0)
        return 0;
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 2, static_cast<unsigned long>(tier));
    return result;
}

double NumberUtils::NaturalLog(const mpz_class& number) {
    if (sgn(number) <= 0)
        return -std::numeric_limits<double>::infinity();
    // Up to this limit the value fits an unsigned long on any platform, so get_ui loses nothing.
    if (number <= INT32_MAX)
        return std::log(static_cast<double>(number.get_ui()));

    // m + L ln 2, with m the logarithm of number / 2^L in [0.5, 1), its fraction summed from the bits,
    // most significant first.
    const mp_bitcnt_t bitLength = mpz_sizeinbase(number.get_mpz_t(), 2);
    // The top bit weighs 0.5, the next 0.25 and so on. For 2^31, L is 32 and the fraction 0.5, so
    // the result is ln 0.5 + 32 ln 2 = 31 ln 2.
    double fraction = 0.0;
    double weight = 0.5;
    for (mp_bitcnt_t i = bitLength; i-- > 0;) {
        if (mpz_tstbit(number.get_mpz_t(), i))
            fraction += weight;
        weight *= 0.5;
        // After roughly 1074 halvings the weight underflows to zero, and the remaining bits could
        // add nothing.
        if (weight == 0.0)
            break;
    }
    return std::log(fraction) + static_cast<double>(bitLength) * std::log(2.0);
}

int32_t NumberUtils::ConvertNumberToTierForAlgorithm(const mpz_class& number) {
    if (sgn(number) <= 0)
        return INT32_MIN;
    const double quotient = NaturalLog(number) / std::log(2.0);
    // A quotient such as 13.000000000000002 becomes 13 here; in double precision ceil would make
    // it 14. A true fraction survives: 3 gives 1.585 and so tier 2.
    const float single = static_cast<float>(quotient);
    const float up = std::ceil(single);
    // INT32_MAX as a float is 2^31, and converting a value that large to int32_t would be
    // undefined.
    if (!(up < static_cast<float>(INT32_MAX)))
        return INT32_MAX;
    return static_cast<int32_t>(up);
}

std::string NumberUtils::GetUnitAlphabetic(int32_t exponent) {
    if (exponent < 0)
        return "";
    if (exponent < 4)
        return PredefinedUnits[exponent];
    // Base-26 letters of (exponent - 4): one letter up to z, then two (ba follows z), then more.
    int32_t index = exponent - 4;
    // Exponent 4 gives a and 29 gives z; 30 leaves index 26, whose remainder 0 writes a and whose
    // quotient 1 puts b before it: ba.
    std::string letters;
    do {
        letters.insert(letters.begin(), static_cast<char>(CharA + index % 26));
        index /= 26;
    } while (index > 0);
    return letters;
}

std::string NumberUtils::FormatNumberAlphabeticNotation(const mpz_class& number) {
    if (number < 1)
        return "0";
    // Four digits still print in full, so 8192 stays as it is while 16384 becomes 16K.
    if (number < 10000)
        return number.get_str();
    const long k = WholeLog1000(number);
    const mpz_class quotient = number / PowerOfThousand(k);
    return quotient.get_str() + GetUnitAlphabetic(static_cast<int32_t>(k));
}

std::string NumberUtils::FormatNumberMathematicalNotation(const mpz_class& number) {
    if (number < 1)
        return "0";
    if (number < 10000000)
        return number.get_str();
    // One power less keeps three more digits: 16777216 has whole log 2, so k is 1 and the quotient
    // 16777 prints as 16.777 K.
    const long k = WholeLog1000(number) - 1;
    const mpz_class quotient = number / PowerOfThousand(k);
    const std::string digits = quotient.get_str();
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever the digits left are a multiple of three; the test on i keeps one
        // from leading a text such as 123.456.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += '.';
        grouped += digits[i];
    }
    return grouped + " " + GetUnitAlphabetic(static_cast<int32_t>(k));
}
} // namespace Assets::VornGames::Game::Scripts
