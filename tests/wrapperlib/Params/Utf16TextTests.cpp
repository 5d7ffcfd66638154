#include "wrapperlib/src/Params/Utf16Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace WrapperLib;

namespace
{
std::u16string HostText(const std::string& utf8)
{
    char16_t out[kHostTextUnits];
    std::fill(out, out + kHostTextUnits, u'x');
    CopyUtf8ToHostText(utf8, out);
    EXPECT_EQ(out[kHostTextUnits - 1], u'\0') << "the host's text must end inside its array";
    return std::u16string(out, HostTextLength(out, kHostTextUnits));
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
    };
    for (const SCase& entry : cases)
        EXPECT_EQ(HostText(entry.mUtf8), entry.mExpected) << entry.mWhat;
}
