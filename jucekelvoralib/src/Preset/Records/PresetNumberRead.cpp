#include "jucekelvoralib/src/Preset/Records/PresetNumberRead.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
// The characters the classic number facet takes for a floating value, as it keeps them.
class NumberText
{
public:
    void Append(char c)
    {
        if (mSize < sizeof mLocal)
            mLocal[mSize] = c;
        else
        {
            if (mLong.empty())
                mLong.assign(mLocal, mSize);
            mLong += c;
        }
        ++mSize;
    }
    const char* Begin() const { return mSize <= sizeof mLocal ? mLocal : mLong.data(); }
    const char* End() const { return Begin() + mSize; }
    size_t Size() const { return mSize; }

private:
    char mLocal[64];
    size_t mSize = 0;
    std::string mLong;
};

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// The facet's scan: an optional sign, leading zeros kept as one, digits with one decimal
// point, then an exponent mark once a digit was seen, with its optional sign. Returns
// whether the end of the input was reached.
bool ScanNumber(std::streambuf& buffer, NumberText& text)
{
    using Traits = std::char_traits<char>;
    const Traits::int_type end = Traits::eof();
    Traits::int_type c = buffer.sgetc();
    if (c == '+' || c == '-')
    {
        text.Append(static_cast<char>(c));
        c = buffer.snextc();
    }
    bool mantissa = false;
    while (c == '0')
    {
        if (!mantissa)
        {
            text.Append('0');
            mantissa = true;
        }
        c = buffer.snextc();
    }
    bool point = false;
    bool exponent = false;
    while (c != end)
    {
        if (IsDigit(c))
        {
            text.Append(static_cast<char>(c));
            mantissa = true;
        }
        else if (c == '.' && !point && !exponent)
        {
            text.Append('.');
            point = true;
        }
        else if ((c == 'e' || c == 'E') && !exponent && mantissa)
        {
            text.Append('e');
            exponent = true;
            c = buffer.snextc();
            if (c == end)
                break;
            if (c != '+' && c != '-')
                continue; // the character after the mark is looked at again
            text.Append(static_cast<char>(c));
        }
        else
            break;
        c = buffer.snextc();
    }
    return c == end;
}

// The facet's conversion of what it took (strtod's in the "C" locale): a text from_chars
// reads whole gives the same correctly rounded value. The others (none, a bare sign or
// exponent mark, out of range) go the facet's own way for its result on failure.
template <class Floating>
bool Convert(const NumberText& text, Floating& value)
{
    if (text.Size() == 0)
    {
        value = 0;
        return false;
    }
    const char* first = text.Begin();
    const char* last = text.End();
    if (*first == '+')
        ++first;
    Floating read = 0;
    const std::from_chars_result result = std::from_chars(first, last, read, std::chars_format::general);
    if (result.ec == std::errc() && result.ptr == last && first != last)
    {
        value = read;
        return true;
    }
    std::istringstream again(std::string(text.Begin(), text.Size()));
    again.imbue(std::locale::classic());
    again >> value;
    return !again.fail();
}

template <class Floating>
bool ReadFloating(std::istream& stream, Floating& value)
{
    const std::istream::sentry sentry(stream);
    if (!sentry)
        return false;
    NumberText text;
    std::ios::iostate state = std::ios::goodbit;
    if (ScanNumber(*stream.rdbuf(), text))
        state |= std::ios::eofbit;
    if (!Convert(text, value))
        state |= std::ios::failbit;
    if (state != std::ios::goodbit)
        stream.setstate(state);
    return !stream.fail();
}
// The facet's decimal scan and conversion: a sign, then digits (leading zeros are digits
// too), with every digit taken even once the value overflowed.
template <class Unsigned>
bool ReadUnsigned(std::istream& stream, Unsigned& value)
{
    using Traits = std::char_traits<char>;
    const std::istream::sentry sentry(stream);
    if (!sentry)
        return false;
    std::streambuf& buffer = *stream.rdbuf();
    Traits::int_type c = buffer.sgetc();
    bool negative = false;
    if (c == '+' || c == '-')
    {
        negative = c == '-';
        c = buffer.snextc();
    }
    constexpr Unsigned kMax = std::numeric_limits<Unsigned>::max();
    constexpr Unsigned kLastSafe = kMax / 10;
    Unsigned result = 0;
    bool digits = false;
    bool overflow = false;
    for (; IsDigit(c); c = buffer.snextc())
    {
        digits = true;
        const auto digit = static_cast<Unsigned>(c - '0');
        if (result > kLastSafe)
        {
            overflow = true;
            continue;
        }
        result *= 10;
        overflow |= result > kMax - digit;
        result += digit;
    }
    std::ios::iostate state = c == Traits::eof() ? std::ios::eofbit : std::ios::goodbit;
    if (!digits || overflow)
    {
        value = digits ? kMax : 0;
        state |= std::ios::failbit;
    }
    else
        value = negative ? static_cast<Unsigned>(-result) : result;
    if (state != std::ios::goodbit)
        stream.setstate(state);
    return !stream.fail();
}
} // namespace

bool ReadClassicNumber(std::istream& stream, unsigned long& value)
{
    return ReadUnsigned(stream, value);
}

bool ReadClassicNumber(std::istream& stream, unsigned long long& value)
{
    return ReadUnsigned(stream, value);
}

bool ReadClassicNumber(std::istream& stream, float& value)
{
    return ReadFloating(stream, value);
}

bool ReadClassicNumber(std::istream& stream, double& value)
{
    return ReadFloating(stream, value);
}
} // namespace JuceKelvoraLib
