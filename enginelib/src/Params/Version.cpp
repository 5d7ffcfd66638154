/*
 * Parses dotted version text into three integers and compares them, major first. The text
 * constructor looks for the dots itself and hands each start position to one integer reader, which
 * stops at the first character that is not a digit. Both IsOlderThan overloads parse their text
 * and then use operator<.
 */
#include "enginelib/src/Params/Version.h"

#include <cctype>
#include <limits>
#include <tuple>

namespace WrapperLib
{
namespace
{
// The leading decimal integer: white space and one sign allowed, 0 without digits;
// a number too large for 32 bits saturates.
int32_t LeadingInteger(const std::string& text, size_t from)
{
    size_t i = from;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    // The limit is 2147483648, one above the int32_t maximum, because a negative number may reach
    // that magnitude. Clamping after each digit keeps the next multiplication by ten well inside
    // 64 bits.
    const int64_t limit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(value == limit ? limit - 1 : value);
}
} // namespace

Version::Version(int32_t major, int32_t minor, int32_t bugfix)
    : mMajor(major), mMinor(minor), mBugfix(bugfix)
{
}

Version::Version(const std::string& text)
{
    mMajor = LeadingInteger(text, 0);
    const size_t first = text.find('.');
    if (first == std::string::npos)
        return;
    mMinor = LeadingInteger(text, first + 1);
    // The search starts right after the first dot, so "1..3" finds an empty minor part and gives
    // 1, 0, 3.
    const size_t second = text.find('.', first + 1);
    if (second == std::string::npos)
        return;
    mBugfix = LeadingInteger(text, second + 1);
}

bool Version::operator<(const Version& other) const
{
    // Numbers are compared, not text: 1.10.0 is above 1.9.5.
    return std::tie(mMajor, mMinor, mBugfix) < std::tie(other.mMajor, other.mMinor, other.mBugfix);
}

bool Version::operator==(const Version& other) const
{
    return mMajor == other.mMajor && mMinor == other.mMinor && mBugfix == other.mBugfix;
}

bool Version::IsOlderThan(const std::string& text, const Version& version)
{
    return Version(text) < version;
}

bool Version::IsOlderThan(const std::string& text, const std::string& versionText)
{
    return Version(text) < Version(versionText);
}
} // namespace WrapperLib
