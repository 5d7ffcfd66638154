/*
 * Checks the name prefix and display label that GetPartParameterPrefix gives for a part of an
 * instrument, and which instrument numbers count as preset hosts. Both are tables of expected
 * results, since the numbering differs from one kind to the next.
 */
#include "enginelib/src/Params/InstrumentKinds.h"
#include "enginelib/src/Params/PartParameterPrefix.h"

#include <gtest/gtest.h>

using namespace WrapperLib;

// One table for both callers: the parameter model names the parts of the preset host, the
// preset conversions those of every multi-part instrument.
TEST(PartParameterPrefix, PrefixAndLabelByInstrumentKind)
{
    // The kInstrumentQuodeck, kInstrumentQuodeckV and kInstrumentTandrel rows use the part number
    // as it is, and part 0 has no prefix. The Patch and Voice rows keep the zero-based number in
    // the prefix but add one in the label: part 3 gives "Patch3_" and "Patch 4". For
    // kInstrumentFennick every listed part but 0 is "Lower". The part 4294967295 shows that the
    // added one is computed in 64 bits and does not wrap to 0.
    const struct
    {
        int64_t mPart;
        int64_t mInstrument;
        const char* mPrefix;
        const char* mLabel;
    } cases[] = {
        {0, kInstrumentQuodeckV, "", ""},
        {1, kInstrumentQuodeckV, "_Slot1_", "Part 1"},
        {2, kInstrumentQuodeck, "_Slot2_", "Part 2"},
        {12, kInstrumentTandrel, "_Slot12_", "Part 12"},
        {-1, kInstrumentQuodeckV, "", ""},
        {0, kInstrumentCorvane, "Patch0_", "Patch 1"},
        {3, kInstrumentCorvane, "Patch3_", "Patch 4"},
        {0, kInstrumentFennick, "PROG0_", "Upper"},
        {1, kInstrumentFennick, "PROG1_", "Lower"},
        {5, kInstrumentFennick, "PROG5_", "Lower"},
        {0, kInstrumentMarrowe, "Voice0_", "Voice 1"},
        {9, kInstrumentAmbrel, "Voice9_", "Voice 10"},
        {-1, kInstrumentAmbrel, "", ""},
        {4294967295, kInstrumentAmbrel, "Voice4294967295_", "Voice 4294967296"},
        {1, 3, "", ""},
        {0, 51, "", ""},
        {2, 51, "", ""},
        {1, 58, "", ""},
        {1, 1000, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mPart << "/" << c.mInstrument);
        const auto [prefix, label] = GetPartParameterPrefix(c.mPart, c.mInstrument);
        EXPECT_EQ(prefix, c.mPrefix);
        EXPECT_EQ(label, c.mLabel);
    }
}

TEST(PartParameterPrefix, PresetHostsAreTheThreeHostKinds)
{
    // The range runs past both ends of the host numbers, so a neighbour such as 49 or 61 taken for
    // a host would fail.
    for (int64_t instrument = -1; instrument <= 62; ++instrument)
        EXPECT_EQ(IsPresetHostInstrument(instrument),
                  instrument == 1 || instrument == 50 || instrument == 60)
            << instrument;
}
