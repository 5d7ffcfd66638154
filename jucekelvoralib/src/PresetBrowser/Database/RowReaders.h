#pragma once

// Row callbacks shared by the database and the browser's queries. Each reads the rows of
// one statement into its caller's output; none clears that output first.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace JuceKelvoraLib
{
struct SPresetInfoFields;

// The parameter of the boxed readers: the address of the output, held on the caller's stack.
template <class T>
struct SBoxedOutput
{
    T* mOutput;
};

// SBoxedOutput<std::string>: one column per row; the last row wins; NULL reads as "".
int ReadFirstColumnText(void* param, int columnCount, char** texts, char** names);
// SBoxedOutput<std::vector<std::string>>: every non-NULL column, in order.
int ReadAllColumnsToList(void* param, int columnCount, char** texts, char** names);
// SBoxedOutput<uint64_t>: one column, read as an unsigned decimal number (blanks, a sign,
// digits up to the first other character; "-1" wraps). Throws std::invalid_argument when
// no number starts the text and std::out_of_range beyond 64 bits; a NULL leaves the output.
int ReadFirstColumnUnsigned(void* param, int columnCount, char** texts, char** names);
// std::map<std::string, std::string>*: two columns "name" and "key_id", in either order.
int ReadNameKeyPairs(void* param, int columnCount, char** texts, char** names);
// SPresetInfoFields*: the thirteen columns of the preset details query.
int ReadPresetDetailsRow(void* param, int columnCount, char** texts, char** names);
// SBoxedOutput<std::vector<std::string>>: one column per row; any other row stops the
// statement (the statement then answers 4).
int ReadSingleColumnOrAbort(void* param, int columnCount, char** texts, char** names);

// The texts of the elements in [first, last), separated by `separator`.
template <class Iterator, class ToText>
void JoinSetElements(std::string& out, std::string_view separator, Iterator first, Iterator last, ToText toText)
{
    out.clear();
    for (Iterator it = first; it != last; ++it)
    {
        if (it != first)
            out += separator;
        out += toText(*it);
    }
}
} // namespace JuceKelvoraLib
