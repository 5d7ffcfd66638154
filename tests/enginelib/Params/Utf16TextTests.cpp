/*
 * Checks how UTF-8 text is converted into a host's fixed-size UTF-16 array. A helper fills the
 * array with junk, converts into it, measures the result and verifies that only zeros follow it.
 * The table of cases therefore needs just an input and the text the host should read.
 */
#include "enginelib/src/Params/Utf16Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace WrapperLib;

namespace
{
std::u16string HostText(const std::string& utf8)
{
    char16_t out[kHostTextUnits];
    // A non-zero filler makes a tail that the conversion left untouched show up as x.
    std::fill(out, out + kHostTextUnits, u'x');
    CopyUtf8ToHostText(utf8, out);
    const size_t length = HostTextLength(out, kHostTextUnits);
    EXPECT_EQ(std::u16string(out + length, kHostTextUnits - length), std::u16string(kHostTextUnits - length, u'\0'))
        << "the rest of the host's array is cleared";
    return std::u16string(out, length);
}

struct SCase
{
    const char* mWhat;
    std::string mUtf8;
    std::u16string mExpected;
};
} // namespace

TEST(Utf16TextTest, TextsReachTheHostCutAtItsArrayWithoutBrokenCharacters)
{
    const std::string longAscii(200, 'a');
    // One unit is kept for the terminating zero, so 200 letters are cut to 127.
    const std::u16string cutAscii(kHostTextUnits - 1, u'a');
    // 126 ASCII bytes then a character outside the basic plane: its pair does not fit.
    const std::string pairAtTheCut = std::string(kHostTextUnits - 2, 'b') + "\xF0\x9F\x8E\xB9";
    const SCase cases[] = {
        {"ascii", "Cutoff", u"Cutoff"},
        {"empty", "", u""},
        {"ascii cut", longAscii, cutAscii},
        {"accent", "Dur\xC3\xA9" "e", u"Dur\u00E9e"},
        {"invalid byte replaced", "a\xFF" "b", u"a\uFFFDb"},
        {"pair at the cut", pairAtTheCut, std::u16string(kHostTextUnits - 2, u'b')},
        {"invalid past the cut", longAscii + "\xFF", cutAscii},
        // Long ASCII runs go in blocks: the non-ASCII byte may fall in or after the first one.
        {"sixteen ascii", "0123456789abcdef", u"0123456789abcdef"},
        {"seventeen ascii", "0123456789abcdefg", u"0123456789abcdefg"},
        {"accent at fifteen", "0123456789abcde\xC3\xA9xyz", u"0123456789abcde\u00E9xyz"},
        {"accent after a block", "0123456789abcdefgh\xC3\xA9", u"0123456789abcdefgh\u00E9"},
        {"invalid after a block", "0123456789abcdef\xFF", u"0123456789abcdef\uFFFD"},
    };
    for (const SCase& entry : cases)
        EXPECT_EQ(HostText(entry.mUtf8), entry.mExpected) << entry.mWhat;
}
