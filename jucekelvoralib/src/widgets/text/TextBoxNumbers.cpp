/*
 * Converts between typed text and 32-bit unsigned numbers in base 10 or 16. ReadTextNumber reports
 * through a status instead of an exception, LogTextNumberProblem turns a bad status into a log
 * line, and WriteTextNumber produces text that ReadTextNumber reads back to the same value in the
 * same base.
 */
#include "jucekelvoralib/src/widgets/text/TextBoxNumbers.h"

#include "basictools/Log.h"

#include <charconv>

namespace JuceKelvoraLib
{
namespace
{
// The largest uint32_t, so the casts below lose nothing.
constexpr uint64_t kCap = 4294967295u;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c, bool hexadecimal)
{
    if (c >= '0' && c <= '9')
        return true;
    return hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}
} // namespace

STextNumber ReadTextNumber(std::string_view text, bool hexadecimal)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Skipped even when nothing usable follows: "0x" and "0xg" both end as kNoDigit rather than as
    // 0.
    if (hexadecimal && at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X'))
        at += 2;
    STextNumber number;
    // One digit is now certain, so from_chars can fail only by overflow. A second sign, as in
    // "+-5", stops here as well.
    if (at >= text.size() || !IsDigit(text[at], hexadecimal))
        return number;
    uint64_t value = 0;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    // Reading ends at the first character outside the base: "12ab" gives 12 in decimal and 4779 in
    // hexadecimal.
    const std::from_chars_result read = std::from_chars(first, last, value, hexadecimal ? 16 : 10);
    if (read.ec == std::errc::result_out_of_range)
    {
        number.mStatus = ETextNumberStatus::kTooBig;
        number.mValue = static_cast<uint32_t>(kCap);
        return number;
    }
    // Done in 64 bits before the cap: "-1" wraps to 2^64 - 1 and ends as 4294967295.
    if (negative)
        value = 0 - value;
    number.mStatus = ETextNumberStatus::kOk;
    number.mValue = static_cast<uint32_t>(value >= kCap ? kCap : value);
    return number;
}

std::string WriteTextNumber(uint32_t value, bool hexadecimal)
{
    // A uint32_t needs at most ten digits.
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value, hexadecimal ? 16 : 10);
    const std::string text(digits, written.ptr);
    return hexadecimal ? "0x" + text : text;
}

void LogTextNumberProblem(const STextNumber& number, const std::string& text, bool hexadecimal, const char* function,
                          int line)
{
    if (number.mStatus == ETextNumberStatus::kNoDigit)
        CLog::Instance()->Log("gui", CLog::kError, "TextBox.cpp:", line, " [ ", function, " ] ",
                              "the text entered in textbox is non ", hexadecimal ? "hexa" : "", "decimal : ", text);
    else if (number.mStatus == ETextNumberStatus::kTooBig)
        CLog::Instance()->Log("gui", CLog::kWarning, "TextBox.cpp:", line, " [ ", function, " ] ",
                              "the integer entered in textbox is too big : ", text, ".");
}
} // namespace JuceKelvoraLib
