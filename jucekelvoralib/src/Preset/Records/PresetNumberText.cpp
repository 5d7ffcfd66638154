/*
 * Turns a double into decimal text with integer arithmetic alone, so nothing is ever rounded. The
 * value is split into an odd mantissa and a power of two, rewritten as an integer plus a count of
 * fraction digits, and then laid out around the decimal point. A result of 0 means the value was
 * declined, possibly after a minus sign was already stored, so only the returned length tells what
 * in the buffer counts. No terminating null is written.
 */
#include "jucekelvoralib/src/Preset/Records/PresetNumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
constexpr int kFractionBits = 52;
constexpr int kExponentBias = 1075; // the bias and the fraction's bits: value = mantissa * 2^(e - 1075)

// 10^n - 1 for n of 0 to 17, the largest number of n digits.
constexpr uint64_t kLargestOfDigits[] = {0ull,
                                         9ull,
                                         99ull,
                                         999ull,
                                         9999ull,
                                         99999ull,
                                         999999ull,
                                         9999999ull,
                                         99999999ull,
                                         999999999ull,
                                         9999999999ull,
                                         99999999999ull,
                                         999999999999ull,
                                         9999999999999ull,
                                         99999999999999ull,
                                         999999999999999ull,
                                         9999999999999999ull,
                                         99999999999999999ull};

// 5^n for n of 0 to 27 (5^28 exceeds 64 bits).
constexpr int kLargestFivePower = 27;
// The last multiplication goes past 5^27 and wraps, which is well defined for unsigned values, and
// its result is never stored.
constexpr std::array<uint64_t, kLargestFivePower + 1> kPowersOfFive = [] {
    std::array<uint64_t, kLargestFivePower + 1> powers{};
    uint64_t power = 1;
    for (uint64_t& entry : powers)
    {
        entry = power;
        power *= 5;
    }
    return powers;
}();
} // namespace

size_t WriteExactGeneral(double value, int precision, char* out)
{
    if (!std::isfinite(value) || precision < 1 || precision > 17)
        return 0;
    char* cursor = out;
    // signbit also catches negative zero, which a test for value < 0 would miss; it comes out as
    // "-0".
    if (std::signbit(value))
        *cursor++ = '-';
    if (value == 0.0)
    {
        *cursor++ = '0';
        return static_cast<size_t>(cursor - out);
    }

    // |value| = mantissa * 2^exponent exactly, the mantissa odd.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> kFractionBits) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t(1) << kFractionBits) - 1);
    int exponent = 1 - kExponentBias; // subnormal
    if (biased != 0)
    {
        mantissa |= uint64_t(1) << kFractionBits;
        exponent = biased - kExponentBias;
    }
    // The count is undefined for 0, but zero has already returned, so at least one bit is set
    // here.
    const int zeros = __builtin_ctzll(mantissa);
    mantissa >>= zeros;
    exponent += zeros;

    // The exact value is digits * 10^-fractionDigits; it fits the precision when digits has
    // at most precision decimal digits (an odd mantissa times 5^k ends in no zero).
    const uint64_t limit = kLargestOfDigits[precision];
    // For 3.75 the mantissa is 15 and the exponent -2, giving digits 15 * 5^2 = 375 with two
    // fraction digits.
    uint64_t digits = mantissa;
    int fractionDigits = 0;
    if (exponent >= 0)
    {
        // The exponent is tested first because shifting by 64 or more is undefined. Shifting the
        // limit down avoids overflow: 100 is 25 * 2^2, and at precision 2 the limit 99 >> 2 is 24,
        // so it is declined.
        if (exponent >= 64 || digits > (limit >> exponent))
            return 0;
        digits <<= exponent;
    }
    else
    {
        fractionDigits = -exponent;
        if (fractionDigits > kLargestFivePower)
            return 0;
        const uint64_t five = kPowersOfFive[static_cast<size_t>(fractionDigits)];
        // Dividing the limit keeps the product below from overflowing. When five exceeds the limit
        // the quotient is 0 and every mantissa is declined.
        if (digits > limit / five)
            return 0;
        digits *= five;
    }

    char text[24];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, digits);
    const int count = static_cast<int>(written.ptr - text);
    // The decimal exponent of the first digit: the general form takes an exponent below -4.
    const int decimalExponent = count - 1 - fractionDigits;
    // No upper test is needed, since count is at most precision and the exponent therefore stays
    // below it.
    if (decimalExponent < -4)
        return 0;
    if (fractionDigits == 0)
    {
        std::memcpy(cursor, text, static_cast<size_t>(count));
        cursor += count;
    }
    else if (decimalExponent >= 0)
    {
        const int whole = decimalExponent + 1;
        std::memcpy(cursor, text, static_cast<size_t>(whole));
        cursor += whole;
        *cursor++ = '.';
        std::memcpy(cursor, text + whole, static_cast<size_t>(count - whole));
        cursor += count - whole;
    }
    else
    {
        *cursor++ = '0';
        *cursor++ = '.';
        // For 0.0625 the digits are 625 and the decimal exponent is -2, so one zero goes between
        // the point and the digits.
        for (int i = 0; i < -decimalExponent - 1; ++i)
            *cursor++ = '0';
        std::memcpy(cursor, text, static_cast<size_t>(count));
        cursor += count;
    }
    return static_cast<size_t>(cursor - out);
}
} // namespace JuceKelvoraLib
