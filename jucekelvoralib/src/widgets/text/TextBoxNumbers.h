#pragma once

// The numbers a numeric text box reads and writes: one unsigned reading for the typed text
// and for the value sent to a parameter, without exceptions or locale, and the texts it
// writes back.

#include <cstdint>
#include <string>
#include <string_view>

namespace JuceKelvoraLib
{
enum class ETextNumberStatus
{
    kOk,
    // No digit to read (after the optional sign and "0x").
    kNoDigit,
    // More than 64 bits of digits: the value is the cap.
    kTooBig,
};

struct STextNumber
{
    ETextNumberStatus mStatus = ETextNumberStatus::kNoDigit;
    // At most 4294967295.
    uint32_t mValue = 0;
};

// Leading white space skipped, an optional sign, in base 16 an optional "0x"/"0X", then the
// digits up to the first other character; values of 4294967295 or more give 4294967295 (a
// minus sign negates modulo 2^64 first, as the standard conversion does).
STextNumber ReadTextNumber(std::string_view text, bool hexadecimal);

// Decimal digits, or "0x" and lower-case hexadecimal digits without leading zeros.
std::string WriteTextNumber(uint32_t value, bool hexadecimal);

// The log line of a text that gives no number or too big a number; nothing for kOk.
void LogTextNumberProblem(const STextNumber& number, const std::string& text, bool hexadecimal,
                          const char* function, int line);
} // namespace JuceKelvoraLib
