/*
 * Checks one instrument's parameter table on its own, then the array that holds such tables. A
 * table keeps a host list and an internal list under one set of names, and adding a descriptor
 * fixes its index and therefore its id. Further calls attach controllers, processor indices and
 * helper positions to those ids, so descriptors have to be added first. Unknown ids mostly end in
 * a log line and a default or false result, while duplicate names and the mandatory lookup throw.
 */
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "DescriptorTestSupport.h"
#include "basictools/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace WrapperLib;
using DescTest::AddInternal;
using DescTest::AddMidiCCHelpers;
using DescTest::AddVst;
using DescTest::Named;

class InstrumentParamDescTest : public DescTest::DescriptorTest
{
protected:
    InstrumentParamDesc mTable;
};

// Runs the action and returns the exception text, or a fixed text when nothing was thrown, so that
// a missing exception shows up as a readable mismatch. Only types derived from std::exception are
// caught.
std::string ThrownText(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "(nothing thrown)";
}

TEST_F(InstrumentParamDescTest, DuplicateNamesAreRefusedAcrossBothLists)
{
    mTable.AddVstParamDescriptor(Named("Cutoff"));
    mTable.AddInternalParamDescriptor(Named("Hidden"));

    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    // Text after the prefix is left open.
    EXPECT_EQ(ThrownText([&] { mTable.AddVstParamDescriptor(Named("Cutoff")); })
                  .rfind("Cutoff: duplicate parameter name.", 0),
              0u);
    EXPECT_EQ(ThrownText([&] { mTable.AddInternalParamDescriptor(Named("Cutoff")); })
                  .rfind("Cutoff: duplicate parameter name.", 0),
              0u);
    EXPECT_EQ(ThrownText([&] { mTable.AddVstParamDescriptor(Named("Hidden")); })
                  .rfind("Hidden: duplicate parameter name.", 0),
              0u);
    // The refused descriptors must not stay in either list, since that would shift the ids of
    // later ones.
    EXPECT_EQ(mTable.GetVstParamCount(), 1u);
    EXPECT_EQ(mTable.GetInternalParamCount(), 1u);

    // A refused helper does not become the first helper.
    EXPECT_THROW(mTable.AddVstParamDescriptor(Named("Cutoff"), true), CException);
    // "Cutoff" holds index 0, so the first accepted helper gets index 1. Had the refused one been
    // recorded, this call would not have set the first helper.
    mTable.AddVstParamDescriptor(Named("MIDI CC helper 0 [1]"), true);
    EXPECT_EQ(mTable.GetFirstMIDICCHelperVstIndex(), 1u);
}

// A host id is the plain index and an internal id is the index with the top bit set, so "i1" gives
// 0x80000001. Names are case-sensitive, and an empty name finds nothing.
TEST_F(InstrumentParamDescTest, NamesResolveToSlotLocalIds)
{
    AddVst(mTable, "v", 3);
    AddInternal(mTable, "i", 2);
    struct SCase
    {
        std::string mName;
        std::optional<uint32_t> mId;
    };
    const std::vector<SCase> cases = {
        {"v0", 0u}, {"v2", 2u}, {"i0", 0x80000000u}, {"i1", 0x80000001u}, {"V0", std::nullopt},
        {"", std::nullopt},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(mTable.GetParamIdByName(c.mName), c.mId) << c.mName;

    // Moved-in descriptors keep their names findable.
    ParamDescriptor moved = Named("moved");
    // The name has to be indexed from a string that still holds it; indexing the source after the
    // move could record an empty name.
    mTable.AddVstParamDescriptor(std::move(moved));
    EXPECT_EQ(mTable.GetParamIdByName("moved"), 3u);
    EXPECT_EQ(mTable.GetDescriptor(3).mName, "moved");
}

TEST_F(InstrumentParamDescTest, OutOfRangeIdsGiveTheDefaultDescriptorAfterALogLine)
{
    AddVst(mTable, "v", 2);
    AddInternal(mTable, "i", 5);

    // With five internal and two host descriptors, internal index 5 and host index 2 are the first
    // invalid ones. Internal index 4 is the last valid one and adds no log line.
    EXPECT_EQ(&mTable.GetDescriptor(0x80000005u), &mTable.GetDefaultDescriptor());
    EXPECT_EQ(&mTable.GetDescriptor(2), &mTable.GetDefaultDescriptor());
    EXPECT_EQ(mTable.GetDescriptor(0x80000004u).mName, "i4");

    const std::vector<DescTest::SLogLine> lines = TakeLogged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mCategory, "internal");
    EXPECT_EQ(lines[0].mLevel, "error");
    EXPECT_THAT(lines[0].mMessage,
                ::testing::MatchesRegex("ParameterDescriptors\\.cpp:[0-9]+ \\[ GetDescriptor \\] "
                                        "out of range internal param idx .*"));
    // The internal message shows the index without the top bit, and the host message shows the id
    // as passed in.
    EXPECT_THAT(lines[0].mMessage,
                ::testing::EndsWith("\n[LOG] ## param_idx = 5\n[LOG] ## "
                                    "mInternalParamDescriptors.size() = 5"));
    EXPECT_THAT(lines[1].mMessage,
                ::testing::EndsWith("out of range vst param id \n[LOG] ## inId = 2\n[LOG] ## "
                                    "mVstParamDescriptors.size() = 2"));

    // Takes the same ids as GetDescriptor, but throws for an id that names nothing instead of
    // handing out the default descriptor.
    EXPECT_EQ(mTable.GetDescriptorForKelvoraMandatoryParameter(0x80000004u).mName, "i4");
    EXPECT_EQ(ThrownText([&] { mTable.GetDescriptorForKelvoraMandatoryParameter(7); })
                  .rfind("GetDescriptorForKelvoraMandatoryParameter", 0),
              0u);
}

// A table laid out as the loader fills it: own and built-in host parameters, then the helpers.
TEST_F(InstrumentParamDescTest, MidiCCHelpersAreNumberedByChannelAndController)
{
    AddVst(mTable, "own", 200);
    AddMidiCCHelpers(mTable);
    // A parameter after the helpers gets index 2280 and must not change the first helper's
    // position.
    AddVst(mTable, "after", 1);

    EXPECT_EQ(mTable.GetFirstMIDICCHelperVstIndex(), 200u);
    // Each channel has 130 helpers, so a helper's index is first + channel * 130 + controller.
    // Here 200 + 2 * 130 + 129 is 589. Channels count from 0 in the index but from 1 in the name,
    // hence "[3]".
    EXPECT_EQ(mTable.GetDescriptor(200 + 2 * 130 + 129).mName, "MIDI CC helper 129 [3]");
    EXPECT_EQ(mTable.GetParamIdByName("MIDI CC helper 129 [3]"), 589u);
    EXPECT_EQ(mTable.GetDescriptor(200 + 15 * 130 + 0).mName, "MIDI CC helper 0 [16]");

    struct SCase
    {
        uint32_t mIndex;
        bool mHelper;
    };
    // 16 channels of 130 make 2080 helpers, so with the first at 200 they fill 200 to 2279. The
    // cases sit on both sides of each end.
    for (const SCase& c : std::vector<SCase>{{199, false}, {200, true}, {2279, true}, {2280, false}})
        EXPECT_EQ(InstrumentParamDesc::IsMidiCCHelper(200, c.mIndex), c.mHelper) << c.mIndex;
}

// The mandatory host parameters are the 80 before the first helper: 200 - 80 is 120, the first
// true case. The helpers count as mandatory too. Of the internal list the last 54 count, so with
// 60 entries they begin at index 6 and run to 59, which is 0x3B.
TEST_F(InstrumentParamDescTest, MandatoryParametersAreTheLastBeforeTheHelpers)
{
    AddVst(mTable, "own", 200);
    AddMidiCCHelpers(mTable);
    AddInternal(mTable, "i", 60);

    struct SCase
    {
        uint32_t mId;
        bool mMandatory;
    };
    const std::vector<SCase> cases = {
        {119, false}, {120, true}, {199, true}, {200, true}, {2279, true},
        {0x80000005u, false}, {0x80000006u, true}, {0x8000003Bu, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(mTable.IsMandatoryParameter(c.mId), c.mMandatory) << std::hex << c.mId;
}

TEST_F(InstrumentParamDescTest, MandatoryCountsWithoutHelpersOrWithShortLists)
{
    AddVst(mTable, "v", 100); // no helper: the 80 are counted from the end of the list
    AddInternal(mTable, "i", 30);
    // 100 - 80 is 20, so index 19 is the last optional one.
    EXPECT_FALSE(mTable.IsMandatoryParameter(19));
    EXPECT_TRUE(mTable.IsMandatoryParameter(20));
    // Thirty entries are fewer than the 54 counted from the end, so none is mandatory. An unsigned
    // subtraction without a length check would wrap here.
    for (uint32_t i = 0; i < 30; ++i)
        EXPECT_FALSE(mTable.IsMandatoryParameter(i | kInternalParamIdFlag)) << i;

    InstrumentParamDesc small;
    // One short of 80: the list is treated as having no mandatory part, rather than as mandatory
    // throughout.
    AddVst(small, "v", 79);
    for (uint32_t i = 0; i < 79; ++i)
        EXPECT_FALSE(small.IsMandatoryParameter(i)) << i;
}

TEST_F(InstrumentParamDescTest, ReservedControllersLoseHostFlags)
{
    mTable.AddVstParamDescriptor(Named("Cutoff"));
    mTable.AddVstParamDescriptor(Named("VST3_CtrlSustainOnOff"));
    mTable.AddVstParamDescriptor(Named("VST3_CtrlModWheel"));
    mTable.AddInternalParamDescriptor(Named("Internal"));

    // Reserving a host parameter sets its host flags to 0 and removes the MIDI-assignable bit, but
    // leaves the bits for saving alone.
    mTable.SetReservedParam("VST3_CtrlSustainOnOff", 64);
    mTable.SetReservedParam("VST3_CtrlBreath", 2); // not in the table: nothing happens
    mTable.SetReservedParam("Internal", 3);        // internal: mapped, flags untouched

    const ParamDescriptor& sustain = mTable.GetDescriptor(1);
    EXPECT_EQ(sustain.mVstFlags, 0);
    EXPECT_EQ(sustain.mFlags & kMidiAssignable, 0u);
    EXPECT_EQ(sustain.mFlags, kSavedInState | kSavedInPreset);
    EXPECT_EQ(mTable.GetDescriptor(0).mVstFlags, 1);
    EXPECT_EQ(mTable.GetDescriptor(0x80000000u).mVstFlags, 1);
    EXPECT_EQ(mTable.GetReservedParams(), (std::map<int32_t, uint32_t>{{3, 0x80000000u}, {64, 1}}));

    // The second registration of a controller number wins.
    mTable.SetReservedParam("VST3_CtrlModWheel", 64);
    // The map has one entry per controller number, so 64 now points to parameter 2 and no longer
    // to the sustain parameter.
    EXPECT_EQ(mTable.GetReservedParams().at(64), 2u);

    // A parameter under two numbers reports the lower one.
    mTable.SetReservedParam("VST3_CtrlModWheel", 1);
    int32_t controller = -5;
    // Parameter 2 is now under 1 and 64, and the lower number is reported. The result is 0 for
    // found and 1 for not found; on failure the output keeps its old value, here -5.
    EXPECT_EQ(mTable.GetReservedControllerForParam(2, controller), 0);
    EXPECT_EQ(controller, 1);
    TakeLogged();

    controller = -5;
    EXPECT_EQ(mTable.GetReservedControllerForParam(0, controller), 1);
    EXPECT_EQ(controller, -5);
    const std::vector<DescTest::SLogLine> lines = TakeLogged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mCategory, "midi");
    EXPECT_EQ(lines[0].mLevel, "info");
    EXPECT_THAT(lines[0].mMessage,
                ::testing::EndsWith("BaseController::getMidiControllerAssignment : cannot found "
                                    "steinberg id for parameter0"));
}

// Entries are keyed by the pair of channel and controller number, and -1 is stored as an ordinary
// channel value. A name that is not in the table adds no entry.
TEST_F(InstrumentParamDescTest, ChannelControllersMapExactPairs)
{
    mTable.AddVstParamDescriptor(Named("MPE_PitchBend_3"));
    mTable.AddVstParamDescriptor(Named("MPE_GlobalBrightness"));
    mTable.SetChannelControllerParam("MPE_PitchBend_3", 3, 129);
    mTable.SetChannelControllerParam("MPE_GlobalBrightness", -1, 74);
    mTable.SetChannelControllerParam("missing", 0, 1);
    const std::map<std::pair<int32_t, int32_t>, uint32_t> expected = {{{-1, 74}, 1}, {{3, 129}, 0}};
    EXPECT_EQ(mTable.GetChannelControllerParams(), expected);
    // Channel controllers keep their host flags.
    EXPECT_EQ(mTable.GetDescriptor(0).mVstFlags, 1);
}

// Both descriptors keep processor index 7, but the way back from index to id has room for one, and
// the later binding replaces the earlier. The order of binding calls therefore decides which
// parameter index 7 finds.
TEST_F(InstrumentParamDescTest, ProcessorBindingKeepsTheLaterIdPerIndex)
{
    AddVst(mTable, "v", 2);
    AddInternal(mTable, "i", 1);

    EXPECT_TRUE(mTable.SetDescriptorPlugInsBinding(0, 7));
    EXPECT_TRUE(mTable.SetDescriptorPlugInsBinding(0x80000000u, 7));
    EXPECT_EQ(mTable.GetDescriptor(0).mProcessorParamIndex, 7);
    EXPECT_EQ(mTable.GetDescriptor(0x80000000u).mProcessorParamIndex, 7);
    uint32_t id = 0;
    ASSERT_TRUE(mTable.FindParamIdByProcessorIndex(7, id));
    EXPECT_EQ(id, 0x80000000u);
    EXPECT_FALSE(mTable.FindParamIdByProcessorIndex(8, id));

    EXPECT_TRUE(mTable.SetShouldBeSentToEngine(1, false));
    EXPECT_FALSE(mTable.GetDescriptor(1).mTransmittedToProcessor);
    TakeLogged();

    // Two host parameters make id 2 invalid, and one internal parameter makes index 1 invalid.
    // Each refusal logs one line, and the refused binding leaves nothing to find under index 9.
    EXPECT_FALSE(mTable.SetDescriptorPlugInsBinding(2, 9));
    EXPECT_FALSE(mTable.SetShouldBeSentToEngine(0x80000001u, true));
    EXPECT_FALSE(mTable.FindParamIdByProcessorIndex(9, id));
    const std::vector<DescTest::SLogLine> lines = TakeLogged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mCategory, "parameters");
    EXPECT_THAT(lines[0].mMessage,
                ::testing::MatchesRegex(".*\\[ SetDescriptorPlugInsBinding \\] out of range vst "
                                        "param index \n\\[LOG\\] ## inParamId = 2"));
    EXPECT_THAT(lines[1].mMessage,
                ::testing::MatchesRegex(".*\\[ SetShouldBeSentToEngine \\] out of range internal "
                                        "param index \n\\[LOG\\] ## param_index = 1"));
}

TEST_F(InstrumentParamDescTest, FirstHelperUnsetIsASoftAssertion)
{
    // With no helper added the call logs the failed condition and still returns kInvalidParamId,
    // so callers have to handle that value.
    EXPECT_EQ(mTable.GetFirstMIDICCHelperVstIndex(), kInvalidParamId);
    const std::vector<DescTest::SLogLine> lines = TakeLogged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mCategory, "internal");
    EXPECT_THAT(lines[0].mMessage,
                ::testing::HasSubstr("mFirstMIDIHelper != static_cast<uint32_t>(~0)"));
    EXPECT_THAT(lines[0].mMessage,
                ::testing::HasSubstr("First midi helper index is not initialized "));
}

TEST_F(InstrumentParamDescTest, ItemListsAndVersions)
{
    ItemList* first = mTable.CreateItemList();
    ItemList* second = mTable.CreateItemList();
    // Each call makes a new list; callers keep the pointer and fill the list afterwards.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->mAutomaticValues);
    EXPECT_TRUE(first->mTexts.empty());
    EXPECT_EQ(mTable.GetItemListCount(), 2u);

    mTable.SetVersion(1, 2, 127);
    mTable.SetGeneratedVersion("2024-01");
    EXPECT_EQ(mTable.GetVersionBugfix(), 127);
    EXPECT_EQ(mTable.GetGeneratedVersion(), "2024-01");

    std::vector<ParamDescriptor> list(2);
    // Works on the whole vector in place and clears just the one bit; the default flags for saving
    // stay set.
    InstrumentParamDesc::ClearMidiAssignableFlags(list);
    for (const ParamDescriptor& d : list)
        EXPECT_EQ(d.mFlags, kSavedInState | kSavedInPreset);
}

TEST_F(InstrumentParamDescTest, ArrayGrowsAndKeepsItsTables)
{
    InstrumentParamDescArray* array = InstrumentParamDescArray::Instance();
    EXPECT_EQ(array->GetCount(), 0u);
    array->EnsureCount(2);
    InstrumentParamDesc* first = &array->At(0);
    // GetAt returns null for index 0 although that table exists, and also for an index past the
    // end. At returns table 0 but throws past the end.
    EXPECT_EQ(array->GetAt(0), nullptr);
    EXPECT_EQ(array->GetAt(1), &array->At(1));
    EXPECT_EQ(array->GetAt(2), nullptr);
    EXPECT_THROW(array->At(2), std::out_of_range);

    array->EnsureCount(40);
    // A smaller count does not shrink the array. The address check below matters because
    // references to tables and descriptors are held while the array grows.
    array->EnsureCount(3);
    EXPECT_EQ(array->GetCount(), 40u);
    EXPECT_EQ(&array->At(0), first);
}
} // namespace
