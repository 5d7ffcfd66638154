/*
 * Checks how a proxy with a set number of slots turns a 32-bit parameter id into a descriptor from
 * the shared instrument array. An id holds slot * 60000 plus the index inside that slot's
 * instrument, with the top bit set for internal parameters; prefixed names lead to the same ids.
 * The fixture fills the array first, since a slot refers to an instrument only by its array index.
 * Log checks drain the log with TakeLogged, so what was drained earlier decides what a later count
 * covers. The last tests separate overrides, kept per proxy, from descriptors, which proxies
 * share.
 */
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "DescriptorTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace WrapperLib;
using DescTest::AddInternal;
using DescTest::AddVst;
using DescTest::Named;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Instrument 0 with five host and three internal parameters (among them the sustain
// controller), instrument 1 with "x" at host index 2 and "y" internal at index 1.
class InstrumentParamDescProxyTest : public DescTest::DescriptorTest
{
protected:
    void SetUp() override
    {
        DescriptorTest::SetUp();
        InstrumentParamDescArray* array = InstrumentParamDescArray::Instance();
        // Both tables must exist before At(0) and At(1), because At throws for an index past the
        // count.
        array->EnsureCount(2);
        InstrumentParamDesc& main = array->At(0);
        AddVst(main, "main", 3);
        // Lands at host index 3, after main0 to main2, so id 3 is the sustain controller in the
        // tests below.
        main.AddVstParamDescriptor(Named("VST3_CtrlSustainOnOff"));
        // A name that looks like a slot prefix but has no number. It takes host index 4 and lets
        // the name tests show that such a name is looked up whole.
        main.AddVstParamDescriptor(Named("_Slot_x"));
        AddInternal(main, "hidden", 3);
        // The parameter has to be in the table already: registration finds it by name and does
        // nothing when the name is missing.
        main.SetReservedParam("VST3_CtrlSustainOnOff", 64);
        main.SetChannelControllerParam("main1", 2, 74);

        InstrumentParamDesc& part = array->At(1);
        AddVst(part, "part", 2);
        part.AddVstParamDescriptor(Named("x"));
        part.AddInternalParamDescriptor(Named("other"));
        part.AddInternalParamDescriptor(Named("y"));
        // Bindings use ids local to the table, without a slot part: 2 is host "x" and 0x80000001
        // is internal "y". The proxy has to add the slot when it answers for a processor index.
        part.SetDescriptorPlugInsBinding(2, 10);
        part.SetDescriptorPlugInsBinding(0x80000001u, 11);
    }

    const InstrumentParamDesc& Main() const { return InstrumentParamDescArray::Instance()->At(0); }
    const InstrumentParamDesc& Part() const { return InstrumentParamDescArray::Instance()->At(1); }

    // Flattens the drained log lines to "category/level: message" so that a test can compare a
    // whole line at once. It empties the log, so a second call returns only what was logged in
    // between.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> messages;
        for (const DescTest::SLogLine& line : TakeLogged())
            messages.push_back(line.mCategory + "/" + line.mLevel + ": " + line.mMessage);
        return messages;
    }
};

// A new proxy maps slot 0 to instrument 0 and leaves its other slots at -1. Asking for the index
// of slot 3, one past the end, also gives -1, and an empty slot counts zero parameters.
TEST_F(InstrumentParamDescProxyTest, ConstructionShowsInstrumentZeroInSlotZero)
{
    const InstrumentParamDescProxy proxy(3);
    EXPECT_EQ(proxy.GetInstrumentIndexForSlot(0), 0);
    EXPECT_EQ(proxy.GetInstrumentIndexForSlot(1), -1);
    EXPECT_EQ(proxy.GetInstrumentIndexForSlot(3), -1);
    EXPECT_TRUE(proxy.HasInstrument(0));
    EXPECT_FALSE(proxy.HasInstrument(2));
    EXPECT_EQ(&proxy.GetInstrumentParamDesc(0), &Main());
    EXPECT_EQ(proxy.GetVstParamCount(0), 5u);
    EXPECT_EQ(proxy.GetInternalParamCount(0), 3u);
    EXPECT_EQ(proxy.GetVstParamCount(1), 0u);
}

TEST_F(InstrumentParamDescProxyTest, FirstProxyCreatesAnEmptyInstrumentZero)
{
    // Removes the tables made by SetUp, so the proxy's constructor has to create instrument 0
    // itself; it then has no parameters.
    InstrumentParamDescArray::DeleteInstance();
    const InstrumentParamDescProxy proxy(3);
    EXPECT_EQ(InstrumentParamDescArray::Instance()->GetCount(), 1u);
    EXPECT_EQ(proxy.GetVstParamCount(0), 0u);
}

TEST_F(InstrumentParamDescProxyTest, BadIdsYieldTheDefaultDescriptorAfterTheirLogLine)
{
    InstrumentParamDescProxy proxy(3);
    // Drops whatever construction logged, so that the first case counts only its own lines.
    TakeLogged();
    struct SCase
    {
        uint32_t mId;
        std::vector<std::string> mMessages;
    };
    // One case for each way an id can fail. 0xFFFFFFFF without its top bit is 2147483647, and
    // divided by 60000 that gives slot 35791. 60000 is slot 1, index 0, and slot 1 is empty. 5 is
    // one past the five host parameters of slot 0, and 0x80000003 is one past its three internal
    // ones.
    const std::vector<SCase> cases = {
        {0xFFFFFFFFu,
         {"parameters/error: ParameterDescriptors.cpp:*[ GetInstrumentParamDesc ] out of range slot "
          "id \n[LOG] ## inSlotId = 35791\n[LOG] ## mSlotToDescriptorsIndex.size() = 3"}},
        {60000u,
         {"parameters/error: ParameterDescriptors.cpp:*[ GetInstrumentParamDesc ] slot 1 is not "
          "mapped to an InstrumentParamDesc"}},
        {5u,
         {"parameters/error: InstrumentParamDescProxy: out of range vst param index \n[LOG] ## "
          "inSlotParamIdx = 5\n[LOG] ## inSlotId = 0"}},
        {0x80000003u,
         {"parameters/error: InstrumentParamDescProxy: out of range internal param index \n[LOG] ## "
          "inSlotParamIdx = 3\n[LOG] ## inSlotId = 0"}},
    };
    for (const SCase& c : cases)
    {
        const ParamDescriptor* descriptor = nullptr;
        // Looking up by id must not let the out_of_range of GetInstrumentParamDesc escape; the
        // caller gets a usable reference instead.
        EXPECT_NO_THROW(descriptor = &proxy.GetDescriptorFromParamId(c.mId)) << c.mId;
        // Compares addresses, so an equal copy of the default descriptor would not pass.
        EXPECT_EQ(descriptor, &proxy.GetDefaultDescriptor()) << c.mId;
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_EQ(messages.size(), c.mMessages.size()) << c.mId;
        for (size_t i = 0; i < messages.size(); ++i)
        {
            // "*" stands for the source line number.
            const std::string& expected = c.mMessages[i];
            const size_t star = expected.find('*');
            if (star == std::string::npos)
            {
                EXPECT_EQ(messages[i], expected);
                continue;
            }
            // Only the text before and after the star is compared, so the number in between may
            // change without breaking the test.
            EXPECT_EQ(messages[i].substr(0, star), expected.substr(0, star));
            EXPECT_THAT(messages[i], EndsWith(expected.substr(star + 1)));
        }
    }
    // The default descriptor is the default-constructed record.
    EXPECT_EQ(proxy.GetDefaultDescriptor().mVstFlags, 1);
    EXPECT_TRUE(proxy.GetDefaultDescriptor().mName.empty());
}

// Slot 1 starts at 60000, so 60002 is its host index 2, "x", and 0x8000EA61 is the top bit plus
// 60001, its internal index 1, "y". GetDescriptor takes the slot apart from a local id, so there
// "y" is 0x80000001.
TEST_F(InstrumentParamDescProxyTest, GoodIdsResolveInEverySlot)
{
    InstrumentParamDescProxy proxy(3);
    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(1, 1));
    EXPECT_EQ(&proxy.GetDescriptorFromParamId(3), &Main().GetDescriptor(3));
    EXPECT_EQ(proxy.GetDescriptorFromParamId(0x80000002u).mName, "hidden2");
    EXPECT_EQ(proxy.GetDescriptorFromParamId(60002u).mName, "x");
    EXPECT_EQ(proxy.GetDescriptorFromParamId(0x8000EA61u).mName, "y");
    EXPECT_EQ(proxy.GetDescriptor(1, 0x80000001u).mName, "y");
    EXPECT_EQ(&proxy.GetDescriptor(2, 0), &proxy.GetDefaultDescriptor());
    EXPECT_TRUE(TakeMessages().size() == 1u); // only the empty slot 2 was logged

    // The same table serves a second slot.
    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(2, 1));
    // 120002 is 2 * 60000 + 2. Equal addresses show that two slots on one instrument reach the
    // same descriptor, not a copy for each slot.
    EXPECT_EQ(&proxy.GetDescriptorFromParamId(120002u), &proxy.GetDescriptorFromParamId(60002u));

    // Index -1 empties the slot again, after which its ids fall back to the default descriptor.
    proxy.SetInstrumentIndexForSlot(1, -1);
    EXPECT_EQ(&proxy.GetDescriptorFromParamId(60002u), &proxy.GetDefaultDescriptor());
}

TEST_F(InstrumentParamDescProxyTest, SlotTablesAreCheckedAndMissingSlotsThrow)
{
    InstrumentParamDescProxy proxy(3);
    TakeLogged();
    // Returns the exception text so that the two failures, a slot past the end and a slot with no
    // instrument, can be told apart. Another exception type would pass through and fail the test.
    auto thrownText = [&](uint32_t slot) -> std::string {
        try
        {
            proxy.GetInstrumentParamDesc(slot);
        }
        catch (const std::out_of_range& error)
        {
            return error.what();
        }
        return "(nothing)";
    };
    EXPECT_EQ(thrownText(3), "out of range slot id");
    EXPECT_EQ(thrownText(1), "empty slot");

    EXPECT_FALSE(proxy.SetInstrumentIndexForSlot(3, 1));
    const std::vector<DescTest::SLogLine> logged = TakeLogged();
    // Two lines come from the throwing lookups above and the third from the refused
    // SetInstrumentIndexForSlot, hence index 2 below.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[2].mCategory, "internal");
    EXPECT_THAT(logged[2].mMessage, HasSubstr("[ SetInstrumentIndexForSlot ] out of range slot id "));

    // An instrument index beyond the array: the slot is set, its lookups fail until the
    // table exists.
    EXPECT_TRUE(proxy.SetInstrumentIndexForSlot(2, 5));
    EXPECT_THROW(proxy.GetInstrumentParamDesc(2), std::out_of_range);
    EXPECT_EQ(&proxy.GetDescriptorFromParamId(120000u), &proxy.GetDefaultDescriptor());
    // Six tables make index 5 valid. The slot is not set again, so the next lookup shows that the
    // stored index is resolved at the time of the call.
    InstrumentParamDescArray::Instance()->EnsureCount(6);
    InstrumentParamDescArray::Instance()->At(5).AddVstParamDescriptor(Named("late"));
    EXPECT_EQ(proxy.GetDescriptorFromParamId(120000u).mName, "late");
}

// With no slots there is no place for instrument 0. Construction reports this in the log and does
// not throw, and even id 0 then yields the default descriptor.
TEST_F(InstrumentParamDescProxyTest, ZeroSlotsLogsAtConstruction)
{
    const InstrumentParamDescProxy proxy(0);
    const std::vector<DescTest::SLogLine> logged = TakeLogged();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0].mMessage,
                EndsWith("out of range slot id \n[LOG] ## inSlotId = 0\n[LOG] ## "
                         "mSlotToDescriptorsIndex.size() = 0"));
    EXPECT_EQ(&proxy.GetDescriptorFromParamId(0), &proxy.GetDefaultDescriptor());
}

TEST_F(InstrumentParamDescProxyTest, PrefixedNamesResolveToTheirSlot)
{
    InstrumentParamDescProxy proxy(3);
    proxy.SetInstrumentIndexForSlot(1, 1);
    struct SCase
    {
        std::string mName;
        std::optional<uint32_t> mId;
    };
    // A prefix counts only when a number that fits is followed by '_'; the rest is then looked up
    // in that slot. "_Slot1_y" becomes the top bit + 60000 + 1. A sign or a space before the
    // number is accepted. In other cases the whole name is searched in slot 0, which is why
    // "_Slot_x" gives 4.
    const std::vector<SCase> cases = {
        {"_Slot1_x", 60002u},
        {"_Slot1_y", 0x8000EA61u},
        {"_Slot+1_x", 60002u},
        {"_Slot 1_x", 60002u},
        {"_Slot_x", 4u},            // no number: the whole name in slot 0
        {"_Slot1x", std::nullopt},  // number not followed by '_': whole name in slot 0
        {"_Slot1", std::nullopt},
        {"main2", 2u},
        {"hidden1", 0x80000001u},
        {"x", std::nullopt},        // "x" lives in slot 1 only
        {"_Slot0_main1", 1u},
        {"_Slot99999999999999999999_x", std::nullopt}, // too large: looked up whole
    };
    for (const SCase& c : cases)
    {
        uint32_t id = 0xABCD;
        const bool found = proxy.FindParamIdByPrefixedName(c.mName, id);
        EXPECT_EQ(found, c.mId.has_value()) << c.mName;
        if (c.mId)
        {
            EXPECT_EQ(id, *c.mId) << c.mName;
        }
    }
    TakeLogged();

    uint32_t id = 0;
    // The prefix is well formed, but 7 is past the three slots. The call fails and leaves one log
    // line that names the slot.
    EXPECT_FALSE(proxy.FindParamIdByPrefixedName("_Slot7_x", id));
    const std::vector<DescTest::SLogLine> logged = TakeLogged();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0].mMessage, HasSubstr("out of range slot id \n[LOG] ## inSlotId = 7"));
}

// Slot 0 gets no prefix, so its names stay the plain parameter names; other slots get "_Slot<n>_".
// What MakeSlotParamName builds must be readable by FindParamIdByPrefixedName.
TEST_F(InstrumentParamDescProxyTest, SlotParamNamesRoundTrip)
{
    InstrumentParamDescProxy proxy(3);
    proxy.SetInstrumentIndexForSlot(2, 1);
    EXPECT_EQ(MakeSlotParamName(0, "main1"), "main1");
    EXPECT_EQ(MakeSlotParamName(2, "x"), "_Slot2_x");
    uint32_t id = 0;
    ASSERT_TRUE(proxy.FindParamIdByPrefixedName(MakeSlotParamName(2, "x"), id));
    EXPECT_EQ(id, 120002u);

    // GetSlotParamIdByName returns the full id, here the top bit + 120000 + 1, while
    // GetParamIdByName returns the id local to the instrument. Mixing them up would address slot
    // 0.
    EXPECT_EQ(proxy.GetSlotParamIdByName(2, "y"), 0x8000EA60u + 60000u + 1u);
    EXPECT_EQ(proxy.GetParamIdByName(2, "y"), 0x80000001u);
    EXPECT_EQ(proxy.GetParamIdByName(1, "y"), std::nullopt);
}

TEST_F(InstrumentParamDescProxyTest, SlotOfAnIdAndBuiltIds)
{
    InstrumentParamDescProxy proxy(3);
    uint32_t slot = 0;
    EXPECT_TRUE(proxy.GetSlotIdFromParamId(120005u, slot)); // slot 2 exists though empty
    EXPECT_EQ(slot, 2u);
    TakeLogged();
    EXPECT_FALSE(proxy.GetSlotIdFromParamId(180000u, slot));
    // The slot is written even when the call returns false: 180000 / 60000 is 3, one past the last
    // slot. Callers must check the result before using it.
    EXPECT_EQ(slot, 3u);
    const std::vector<DescTest::SLogLine> logged = TakeLogged();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].mCategory, "internal");
    EXPECT_THAT(logged[0].mMessage,
                EndsWith("out of range slot id \n[LOG] ## outSlotId = 3\n[LOG] ## "
                         "mSlotToDescriptorsIndex.size() = 3"));

    proxy.SetInstrumentIndexForSlot(1, 1);
    uint32_t id = 0;
    // The third argument is true for host and false for internal parameters. Slot 1 has two
    // internal ones, so index 1 works and index 2 is refused; slot 2 is empty, so even index 0 is
    // refused.
    EXPECT_TRUE(proxy.MakeParamId(1, 1, false, id));
    EXPECT_EQ(id, 0x8000EA61u);
    EXPECT_FALSE(proxy.MakeParamId(1, 2, false, id));
    EXPECT_FALSE(proxy.MakeParamId(2, 0, true, id));
    // The instrument in slot 1 has three host parameters, so 2 is the last valid index and 3 the
    // first invalid one.
    EXPECT_TRUE(proxy.IsIndexOutOfRange(1, 3, true));
    EXPECT_FALSE(proxy.IsIndexOutOfRange(1, 2, true));
}

// The table knows index 10 as local id 2; the proxy adds the slot, giving 2 * 60000 + 2. For an
// internal parameter the top bit has to survive that addition.
TEST_F(InstrumentParamDescProxyTest, ProcessorIndicesGiveFullIds)
{
    InstrumentParamDescProxy proxy(3);
    proxy.SetInstrumentIndexForSlot(2, 1);
    uint32_t id = 0;
    EXPECT_TRUE(proxy.GetParamIdFromProcessorParamIndex(2, 10, id));
    EXPECT_EQ(id, 120002u);
    EXPECT_TRUE(proxy.GetParamIdFromProcessorParamIndex(2, 11, id));
    EXPECT_EQ(id, (120001u | kInternalParamIdFlag));
    // A marker value: the three failing calls below must leave the output untouched.
    id = 77;
    EXPECT_FALSE(proxy.GetParamIdFromProcessorParamIndex(2, 12, id));
    EXPECT_FALSE(proxy.GetParamIdFromProcessorParamIndex(0, 10, id)); // bound in another table
    EXPECT_FALSE(proxy.GetParamIdFromProcessorParamIndex(1, 10, id)); // empty slot
    EXPECT_EQ(id, 77u);
}

TEST_F(InstrumentParamDescProxyTest, ReservedAndChannelControllers)
{
    InstrumentParamDescProxy proxy(3);
    uint32_t id = 99;
    // These calls return 0 for success and 1 for not found, so the result must not be read as a
    // bool.
    EXPECT_EQ(proxy.GetReservedParam(0, 64, id), 0);
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(Main().GetDescriptor(3).mVstFlags, 0);
    TakeLogged();

    id = 99;
    EXPECT_EQ(proxy.GetReservedParam(1, 64, id), 1); // empty slot
    EXPECT_EQ(id, 99u);
    EXPECT_EQ(proxy.GetReservedParam(0, 1, id), 1);
    EXPECT_EQ(id, 99u);
    const std::vector<DescTest::SLogLine> logged = TakeLogged();
    // One line comes from the empty slot 1 and one from controller 1, which instrument 0 does not
    // define. Only the second is a "midi" line.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].mCategory, "midi");
    EXPECT_EQ(logged[1].mLevel, "info");
    EXPECT_THAT(logged[1].mMessage,
                EndsWith("BaseController::getMidiControllerAssignment : VST reserved not defined in "
                         "parameter for steinberg id1"));

    EXPECT_EQ(proxy.GetChannelControllerParam(0, 2, 74, id), 0);
    EXPECT_EQ(id, 1u);
    // Channel -1 is matched as a value of its own and does not stand for every channel. Unlike a
    // reserved controller, a missing pair logs nothing.
    EXPECT_EQ(proxy.GetChannelControllerParam(0, -1, 74, id), 1);
    EXPECT_EQ(TakeLogged().size(), 0u);

    EXPECT_EQ(proxy.GetFirstMIDICCHelperVstIndex(1), kInvalidParamId);
}

// What one instance changes about a parameter at run time stays with that instance.
TEST_F(InstrumentParamDescProxyTest, InstancesShareDescriptorsButNotOverrides)
{
    InstrumentParamDescProxy first(3);
    InstrumentParamDescProxy second(3);
    // Equal addresses: both proxies read the one descriptor in the shared array. A write to it
    // would show in both, so run-time changes have to be stored beside it.
    EXPECT_EQ(&first.GetDescriptorFromParamId(1), &second.GetDescriptorFromParamId(1));
    EXPECT_EQ(&first.GetDescriptorFromParamId(1), &Main().GetDescriptor(1));

    const MappingTools::PotardMapping mapping(1, 2, 20.0f, 20000.0f, 1.0f, 0.5f);
    EXPECT_TRUE(first.SetNameOverride(1, "Brightness"));
    EXPECT_TRUE(first.SetMappingOverride(1, mapping));
    EXPECT_TRUE(first.SetParamUnit(1, "Hz"));

    EXPECT_EQ(first.GetParamDisplayName(1), "Brightness");
    EXPECT_EQ(first.GetParamMapping(1).max, 20000.0f);
    EXPECT_EQ(first.GetParamUnit(1), "Hz");
    ASSERT_NE(first.FindUnitOverride(1), nullptr);

    EXPECT_EQ(second.GetParamDisplayName(1), "main1");
    EXPECT_EQ(second.GetParamMapping(1).max, 1.0f);
    EXPECT_EQ(second.GetParamUnit(1), "");
    // The Find functions return null when no override exists, which a getter's result alone cannot
    // tell from an override equal to the descriptor's value.
    EXPECT_EQ(second.FindNameOverride(1), nullptr);

    const ParamDescriptor& shared = Main().GetDescriptor(1);
    EXPECT_EQ(shared.mDisplayName, "main1");
    EXPECT_EQ(shared.mMapping.max, 1.0f);
    EXPECT_TRUE(shared.mUnit.empty());

    // The controller's mapping entry point is the same override.
    EXPECT_TRUE(second.SetParamMapping(1, mapping));
    EXPECT_EQ(second.GetParamMapping(1).min, 20.0f);
    EXPECT_EQ(shared.mMapping.min, 0.0f);

    first.ClearOverrides(1);
    EXPECT_EQ(first.GetParamDisplayName(1), "main1");
    // Clearing id 1 in the first proxy must not touch the mapping that the second one holds for
    // the same id.
    EXPECT_EQ(second.GetParamMapping(1).min, 20.0f);
}

// GetShownParam merges override and descriptor field by field. Parameter 1 has only a new name and
// keeps its maximum of 1, while parameter 2 has a new unit and mapping and keeps the name "main2".
TEST_F(InstrumentParamDescProxyTest, ShownParamTakesEachOverrideOnItsOwnAndOnlyInItsInstance)
{
    InstrumentParamDescProxy first(3);
    InstrumentParamDescProxy second(3);
    const MappingTools::PotardMapping mapping(1, 2, 20.0f, 20000.0f, 1.0f, 0.5f);
    ASSERT_TRUE(first.SetNameOverride(1, "Brightness"));
    ASSERT_TRUE(first.SetUnitOverride(2, "Hz"));
    ASSERT_TRUE(first.SetMappingOverride(2, mapping));

    struct SCase
    {
        const InstrumentParamDescProxy* mProxy;
        uint32_t mId;
        const char* mName;
        const char* mUnit;
        float mMax;
    };
    const SCase cases[] = {
        {&first, 1, "Brightness", "", 1.0f}, // name only
        {&first, 2, "main2", "Hz", 20000.0f}, // unit and mapping, the name stays
        {&first, 0, "main0", "", 1.0f},       // no override at all
        {&second, 1, "main1", "", 1.0f},      // the other instance sees none of them
        {&second, 2, "main2", "", 1.0f},
    };
    for (const SCase& each : cases)
    {
        SCOPED_TRACE(std::to_string(each.mId) + (each.mProxy == &first ? " first" : " second"));
        const InstrumentParamDescProxy::SShownParam shown = each.mProxy->GetShownParam(each.mId);
        EXPECT_EQ(&shown.mDescriptor, &Main().GetDescriptor(each.mId));
        EXPECT_EQ(shown.mDisplayName, each.mName);
        EXPECT_EQ(shown.mUnit, each.mUnit);
        EXPECT_EQ(shown.mMapping.max, each.mMax);
        // The merged view has to agree with the single getters, or two callers would show
        // different texts for one parameter.
        EXPECT_EQ(shown.mDisplayName, each.mProxy->GetParamDisplayName(each.mId));
        EXPECT_EQ(shown.mUnit, each.mProxy->GetParamUnit(each.mId));
    }
}

// 60000 is index 0 of the empty slot 1. The setters refuse it, and the default descriptor, which
// bad ids share, keeps its empty unit.
TEST_F(InstrumentParamDescProxyTest, OverridesNeedAnIdThatNamesAParameter)
{
    InstrumentParamDescProxy proxy(3);
    EXPECT_FALSE(proxy.SetParamUnit(60000u, "dB"));
    EXPECT_FALSE(proxy.SetNameOverride(kInvalidParamId, "x"));
    EXPECT_TRUE(proxy.GetDefaultDescriptor().mUnit.empty());
    EXPECT_EQ(proxy.GetParamUnit(60000u), "");
    EXPECT_EQ(proxy.FindUnitOverride(60000u), nullptr);
}

TEST_F(InstrumentParamDescProxyTest, ChangingASlotsInstrumentDropsItsOverrides)
{
    InstrumentParamDescProxy proxy(3);
    proxy.SetInstrumentIndexForSlot(1, 1);
    ASSERT_TRUE(proxy.SetUnitOverride(60002u, "ms"));
    ASSERT_TRUE(proxy.SetUnitOverride(2u, "dB"));
    proxy.SetInstrumentIndexForSlot(1, 1); // same instrument: kept
    EXPECT_EQ(proxy.GetParamUnit(60002u), "ms");

    // Emptying the slot drops its overrides, and mapping the same instrument again does not bring
    // them back. The override for id 2 belongs to slot 0 and stays.
    proxy.SetInstrumentIndexForSlot(1, -1);
    proxy.SetInstrumentIndexForSlot(1, 1);
    EXPECT_EQ(proxy.FindUnitOverride(60002u), nullptr);
    EXPECT_EQ(proxy.GetParamUnit(2u), "dB");
}

// Unlike the overrides, a reversed link is stored in the shared descriptor, so it holds for every
// proxy on that instrument. An id in an empty slot is refused and the default descriptor keeps
// kInvalidParamId.
TEST_F(InstrumentParamDescProxyTest, ReversedLinksAreWrittenIntoTheDescriptor)
{
    InstrumentParamDescProxy proxy(3);
    EXPECT_TRUE(proxy.SetReversedLinkParamId(2, 0x80000001u));
    EXPECT_EQ(Main().GetDescriptor(2).mReversedLinkParamId, 0x80000001u);
    EXPECT_FALSE(proxy.SetReversedLinkParamId(60000u, 1));
    EXPECT_EQ(proxy.GetDefaultDescriptor().mReversedLinkParamId, kInvalidParamId);
}
} // namespace
