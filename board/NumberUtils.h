#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <string>

namespace Assets::VornGames::Game::Scripts {
// Block numbers are powers of two that outgrow any machine integer, so they live in GMP integers;
// tiers (the exponents) stay 32-bit.
class NumberUtils {
public:
    // 2^tier. Tier 0 gives 1; a negative tier has no whole number and gives 0.
    static mpz_class ConvertTierToNumber(int32_t tier);
    static mpz_class ConvertTierToNumberForAlgorithm(int32_t tier) { return ConvertTierToNumber(tier); }

    // The tier of a number, rounding up: ceil(log2 n) after the quotient of the two logarithms has been
    // rounded to single precision (so an exact power of two gives exactly its exponent, and a sum a hair
    // above a large power of two still gives that power). A number of 0 or less gives INT32_MIN.
    static int32_t ConvertNumberToTierForAlgorithm(const mpz_class& number);
    static int32_t ConvertNumberToTier(const mpz_class& number) {
        return ConvertNumberToTierForAlgorithm(number);
    }

    // The short text shown on blocks: 8192, 16K, 536M, 1B, 1a ... 509z, 1ba.
    static std::string FormatNumberAlphabeticNotation(const mpz_class& number);
    // Unit of a power of 1000: "", K, M, B, then a..z, then two letters (ba, bb, ... zz); past zz the
    // letters simply carry on in base 26 (baa, ...).
    static std::string GetUnitAlphabetic(int32_t exponent);
    // Digits grouped in threes with "." and one power of 1000 less: 16.777 K.
    static std::string FormatNumberMathematicalNotation(const mpz_class& number);

    // Natural logarithm of a positive number as a double (bit-wise above 2^31 - 1).
    static double NaturalLog(const mpz_class& number);
};
} // namespace Assets::VornGames::Game::Scripts
