// The parameter objects of the slots, where they live, their ids, the reserved-id tables and
// the lookup by id.
#include "ControllerParametersTestSupport.h"

#include "enginelib/src/Params/InternalParam.h"

#include <gmock/gmock.h>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// ASCII host text as a narrow string.
std::string Narrow(const Steinberg::Vst::TChar* text)
{
    std::string narrow;
    // String128 holds 128 characters, so the bound stops the loop at the end of the array even
    // when no terminating zero is found. The cast keeps only the low byte of each 16-bit
    // character, which is right for ASCII and nothing else.
    for (size_t i = 0; i < 128 && text[i] != 0; ++i)
        narrow += static_cast<char>(text[i]);
    return narrow;
}

// The tests below rely on these names and defaults. The three mappable parameters differ in one
// respect each: Part1 Locked is the same as Part1 Volume but for map_assignable, and Part2 Volume
// belongs to another part. Their common default of 0.5 is what the reset test expects to see
// again.
LoaderTest::SDescription MainDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" unit=\"Hz\"/>"
                       "<param name=\"Part1 Volume\" mappable=\"1\" mapping_param=\"Map1\" defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Part1 Locked\" mappable=\"1\" mapping_param=\"Map2\" map_assignable=\"0\" "
                       "defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Part2 Volume\" mappable=\"1\" mapping_param=\"Map3\" defaultvalnorm=\"0.5\"/>";
    // Blob is six bytes, each set to 1, and the container test compares it byte for byte. A change
    // of datasize or datainitval here has to be repeated there.
    description.mInternal = "<param name=\"SlotActive1\" defaultvalnorm=\"0\"/>"
                            "<param name=\"SlotActive2\" defaultvalnorm=\"0\"/>"
                            "<param name=\"Blob\" datasize=\"6\" datainittype=\"byte\" datainitval=\"1\" "
                            "transmittedtoprocessor=\"0\"/>";
    return description;
}

class ControllerParametersTest : public ParametersFixture
{
protected:
    // A fatal assertion leaves only the function it stands in. The helper therefore wraps Build,
    // and the tests wrap the helper again, or they would run on with a controller that was not
    // built.
    void BuildMain(const std::string& name) { ASSERT_NO_FATAL_FAILURE(Build(MainDescription(), name)); }

    // A part instrument of its own, with one internal and one host parameter.
    void ReadPart(const std::string& name, uint32_t instrument = 7)
    {
        // This only reads the description under the given instrument number. The parameter objects
        // appear when a test calls CreateAndAddAllParameters with the same number, which is why
        // the calls below pass 7.
        LoaderTest::SDescription part;
        part.mVst = LoaderTest::kMandatoryControllers + "<param name=\"Drive\" defaultvalnorm=\"0.75\"/>";
        part.mInternal = "<param name=\"SlotActive1\" defaultvalnorm=\"0\"/>";
        ASSERT_NO_FATAL_FAILURE(Read(part, name, instrument));
    }

    const InstrumentParamDesc& Table(uint32_t slot = 0) { return mController->GetDescProxy().GetInstrumentParamDesc(slot); }
};

TEST_F(ControllerParametersTest, MainSlotHostParametersAreWhatTheHostSeesAndInternalOnesAreKeptAside)
{
    ASSERT_NO_FATAL_FAILURE(BuildMain("main-containers.xml"));
    // The counts come from the descriptor table because kMandatoryControllers adds its own
    // parameters to those of MainDescription. Fixed numbers would break whenever that list
    // changes.
    const uint32_t hostCount = Table().GetVstParamCount();
    const uint32_t internalCount = Table().GetInternalParamCount();

    ASSERT_EQ(mController->getParameterCount(), static_cast<Steinberg::int32>(hostCount));
    // The id is passed to getParameterInfo as an index as well. In the main slot a host
    // parameter's id equals its position in the list, and the check of the last entry below
    // confirms this at the far end.
    const uint32_t cutoff = IdOf("Cutoff");
    Steinberg::Vst::ParameterInfo info{};
    ASSERT_EQ(mController->getParameterInfo(static_cast<Steinberg::int32>(cutoff), info), Steinberg::kResultTrue);
    EXPECT_EQ(info.id, cutoff);
    EXPECT_EQ(Narrow(info.title), "Cutoff");
    EXPECT_EQ(Narrow(info.units), "Hz");
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.25);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(cutoff), 0.25);
    mController->getParameterInfo(static_cast<Steinberg::int32>(hostCount - 1), info);
    EXPECT_EQ(info.id, hostCount - 1);

    // Internal parameters: bit 31 and the index, their own values, data kept whole.
    ASSERT_EQ(mController->GetSlots()[0].mInternalParameters.size(), internalCount);
    // The first and the last index cover both ends of the list. Index 0 must give the id
    // 0x80000000, and FindParam must lead from that id back to the same object.
    for (uint32_t index : {0u, internalCount - 1})
    {
        ParamInterface* parameter = mController->GetInternalParam(static_cast<int32_t>(index), 0);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->GetId(), 0x80000000u | index);
        EXPECT_NE(dynamic_cast<InternalParam*>(parameter), nullptr);
        EXPECT_EQ(mController->FindParam(parameter->GetId()), parameter);
    }
    ParamInterface* blob = mController->FindParam(IdOf("Blob"));
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->GetValue(), ParamValue("\x01\x01\x01\x01\x01\x01", 6));
    // The count itself is one past the last valid index and yields null instead of an element.
    EXPECT_EQ(mController->GetInternalParam(static_cast<int32_t>(internalCount), 0), nullptr);
    // The main slot leaves its own host list empty, because its host parameters sit in the
    // container that getParameterCount reports on. Part slots do fill mHostParameters, as the next
    // test shows.
    EXPECT_EQ(mController->GetSlots()[0].mHostParameters.size(), 0u);
}

TEST_F(ControllerParametersTest, PartSlotParametersCarryTheSlotInTheirIdsAndStayPrivate)
{
    ASSERT_NO_FATAL_FAILURE(BuildMain("main-part-ids.xml"));
    ASSERT_NO_FATAL_FAILURE(ReadPart("part-ids.xml"));
    // Taken before the part gets its parameters, so that the comparison below proves the host's
    // list did not grow.
    const Steinberg::int32 hostCount = mController->getParameterCount();
    ASSERT_TRUE(mController->CreateAndAddAllParameters(1, 7));

    EXPECT_EQ(mController->getParameterCount(), hostCount);
    const uint32_t drive = IdOf("Drive", 1);
    // Each slot owns a block of 60000 ids, so a part's global host id is slot * 60000 plus the
    // local id. A local id of 5 in slot 1 would become 60005.
    EXPECT_EQ(drive, 60000u + mController->GetDescProxy().GetParamIdByName(1, "Drive").value());
    ParamInterface* parameter = mController->FindParam(drive);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->GetId(), drive);
    EXPECT_FLOAT_EQ(parameter->GetValue().GetFloat(), 0.75f);
    EXPECT_EQ(mController->GetSlots()[1].mHostParameters.size(), Table(1).GetVstParamCount());
    // The host lists and converts the main slot's parameters only.
    Steinberg::Vst::ParameterInfo info{};
    EXPECT_EQ(mController->getParameterInfo(hostCount, info), Steinberg::kResultFalse);
    EXPECT_EQ(mController->getParameterInfo(-1, info), Steinberg::kResultFalse);
    Steinberg::Vst::String128 text{};
    // FindParam resolved this id a moment ago, yet both conversions refuse it. The id 0 further
    // down is the counter-check that a main slot id is converted.
    EXPECT_EQ(mController->getParamStringByValue(drive, 0.5, text), Steinberg::kResultFalse);
    double plain = 0.0;
    EXPECT_EQ(mController->getParamValueByString(drive, text, plain), Steinberg::kResultFalse);
    const uint32_t mainFirst = 0;
    EXPECT_EQ(mController->getParamStringByValue(mainFirst, 0.5, text), Steinberg::kResultTrue);

    const uint32_t active = IdOf("SlotActive1", 1);
    const uint32_t localActive = mController->GetDescProxy().GetParamIdByName(1, "SlotActive1").value();
    // A local internal id already carries bit 31. It has to be masked off before the slot offset
    // is added and then set again: local 0x80000003 becomes 3, then 60003, then 0x80000000 |
    // 60003.
    EXPECT_EQ(active, 0x80000000u | (60000u + (localActive & 0x7FFFFFFFu)));
    ASSERT_NE(mController->FindParam(active), nullptr);
    // The reserved table of a part holds the global id with its slot offset, not the local one.
    // Entry 2 is the one for SlotActive1.
    EXPECT_EQ(mController->mMandatoryParamIds[1][2], static_cast<int32_t>(active));

    // Emptying the part takes its parameters and its reserved ids with it.
    ASSERT_TRUE(mController->CreateAndAddAllParameters(1, 0));
    EXPECT_TRUE(mController->GetSlots()[1].mHostParameters.empty());
    EXPECT_TRUE(mController->GetSlots()[1].mInternalParameters.empty());
    EXPECT_EQ(mController->FindParam(drive), nullptr);
    for (int32_t id : mController->mMandatoryParamIds[1])
        EXPECT_EQ(id, -1);
    for (int32_t id : mController->mControllerInternalParamIds[1])
        EXPECT_EQ(id, -1);
}

TEST_F(ControllerParametersTest, ReservedTablesAreFilledByNameWithMinusOneForAbsentNames)
{
    ASSERT_NO_FATAL_FAILURE(BuildMain("main-reserved.xml"));
    struct SCase
    {
        const char* mName;
        // Points into the controller's own table, so the loop reads the entry itself and not a
        // copy made while the list was built.
        const int32_t* mEntry;
        int32_t mExpected;
    };
    const auto& mandatory = mController->mMandatoryParamIds[0];
    const auto& browse = mController->mMidiAndBrowseParamIds[0];
    const auto& owned = mController->mControllerInternalParamIds[0];
    // The tables are signed while IdOf gives an unsigned id. After the cast, internal ids with bit
    // 31 set compare equal to their entries.
    auto id = [this](const char* name) { return static_cast<int32_t>(IdOf(name)); };
    const std::vector<SCase> cases = {
        {"SlotActive1", &mandatory[2], id("SlotActive1")},
        {"KeyboardNote1 (not declared)", &mandatory[0], -1},
        {"entry 6 (never looked up)", &mandatory[6], -1},
        {"Firmware Update (not declared)", &mandatory[45], -1},
        {"MPE_PitchBend_0", &browse[0], id("MPE_PitchBend_0")},
        {"VST_ProgramChange_0", &browse[3], id("VST_ProgramChange_0")},
        {"MPE_GlobalBrightness", &browse[19], id("MPE_GlobalBrightness")},
        {"__Mapped__0", &owned[0], id("__Mapped__0")},
        {"MIDI Assign", &owned[2], id("MIDI Assign")},
        {"MIDI Channel", &owned[5], id("MIDI Channel")},
        {"PluginHostType", &owned[15], id("PluginHostType")},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(*c.mEntry, c.mExpected);
    }
    EXPECT_EQ(browse[3] & static_cast<int32_t>(0x80000000u), 0) << "a host parameter keeps bit 31 clear";
    // Internal ids are negative when read as int32_t. An absent entry must therefore be recognised
    // by comparing with -1, since a test for "less than zero" would also drop every internal
    // parameter.
    EXPECT_NE(owned[2] & static_cast<int32_t>(0x80000000u), 0);

    int32_t found = 0;
    EXPECT_TRUE(mController->GetReservedHostParamId(2, 0, found));
    EXPECT_EQ(found, id("SlotActive1"));
    EXPECT_TRUE(mController->GetControllerParamId(2, 0, found));
    EXPECT_EQ(found, id("MIDI Assign"));
    // The marker 99 shows that a refused lookup leaves the output untouched. The refusals cover an
    // entry that is -1 (index 0), indexes above the highest entries checked in the list (46 and
    // 16), slot 3, and a slot without parameters.
    found = 99;
    EXPECT_FALSE(mController->GetReservedHostParamId(0, 0, found));
    EXPECT_FALSE(mController->GetReservedHostParamId(46, 0, found));
    EXPECT_FALSE(mController->GetReservedHostParamId(2, 3, found));
    EXPECT_FALSE(mController->GetControllerParamId(2, 1, found)) << "slot 1 holds nothing";
    EXPECT_FALSE(mController->GetControllerParamId(16, 0, found));
    EXPECT_EQ(found, 99);
    EXPECT_EQ(mController->GetReservedInternalParam(2, 0)->GetId(), IdOf("MIDI Assign"));
    // MIDI learn follows the value of the reserved parameter: setting MIDI Assign by its id is
    // enough to switch it on.
    EXPECT_FALSE(mController->GetMidiLearn().IsMidiAssignOn());
    mController->SetParamValue(kSourceProgrammatic, IdOf("MIDI Assign"), 1.0f);
    EXPECT_TRUE(mController->GetMidiLearn().IsMidiAssignOn());
}

TEST_F(ControllerParametersTest, FindParamKnowsTheLastInternalIndexOfTheLastSlotAndNothingBeyond)
{
    ASSERT_NO_FATAL_FAILURE(BuildMain("main-find.xml"));
    // Slot 2 with a full internal list, so that its last index exists.
    InstrumentParamDescArray::Instance()->EnsureCount(9);
    // Index 8 needs at least nine entries, hence EnsureCount(9) first. The same 8 is the
    // instrument number given to slot 2 below.
    InstrumentParamDesc& full = InstrumentParamDescArray::Instance()->At(8);
    full.Reserve(0, kParamIdsPerSlot);
    ParamDescriptor descriptor;
    // Each name carries its index, so the name of the parameter found proves which element the id
    // led to.
    for (uint32_t index = 0; index < kParamIdsPerSlot; ++index)
    {
        descriptor.mName = "p" + std::to_string(index);
        descriptor.mDisplayName = descriptor.mName;
        full.AddInternalParamDescriptor(descriptor);
    }
    ASSERT_TRUE(mController->CreateAndAddAllParameters(2, 8));

    // 179999 is 2 * 60000 + 59999, the last index of slot 2. It must come out as "p59999"; one
    // more would be 180000, the start of a slot 3 that does not exist.
    ParamInterface* last = mController->FindParam(0x80000000u | 179999u);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetName(), "p59999");
    // A successful lookup writes nothing, so the log is still empty when the failing cases begin.
    EXPECT_TRUE(Logged("Error on read parameters").empty());

    const uint32_t internalCount = Table().GetInternalParamCount();
    const uint32_t hostCount = Table().GetVstParamCount();
    struct SCase
    {
        const char* mName;
        uint32_t mId;
    };
    const std::vector<SCase> missing = {
        {"internal index 180000", 0x80000000u | 180000u},
        {"host id 180000", 180000u},
        {"internal id past the main slot's list", 0x80000000u | internalCount},
        {"host id of the main slot the container does not hold", 59999u},
        {"host id of the empty part slot", 60000u},
        {"no parameter at all", kInvalidParamId},
    };
    for (const SCase& c : missing)
    {
        SCOPED_TRACE(c.mName);
        // The log grows from case to case, so each one is measured against its own starting size.
        // Two lookups adding exactly one entry shows that only one of them logs.
        const size_t before = Logged("Error on read parameters").size();
        EXPECT_EQ(mController->FindParam(c.mId), nullptr);
        EXPECT_EQ(mController->LookUpParam(c.mId), nullptr);
        EXPECT_EQ(Logged("Error on read parameters").size(), before + 1) << "FindParam logs, LookUpParam does not";
    }
    // Host id 59999 falls in slot 0, so the index in the message equals the id. The text is
    // matched whole and expected once, because just one case above asks for that id.
    const std::string diagnostic = "Error on read parameters \n[LOG] ## inParamId = 59999\n"
                                   "[LOG] ## InternalParamIds::GetParamIndex(inParamId) = 59999\n"
                                   "[LOG] ## mSlots[0].mInternalParameters.size() = " +
                                   std::to_string(internalCount) + "\n[LOG] ## parameters.getParameterCount() = " +
                                   std::to_string(hostCount);
    EXPECT_THAT(Logged(diagnostic), testing::SizeIs(1));
}

TEST_F(ControllerParametersTest, NewPartParametersResetTheMainSlotParametersThatStandForThatPart)
{
    ASSERT_NO_FATAL_FAILURE(BuildMain("main-part-reset.xml"));
    ASSERT_NO_FATAL_FAILURE(ReadPart("part-reset.xml"));
    const char* const names[] = {"Part1 Volume", "Part1 Locked", "Part2 Volume"};
    // 0.9 differs from the common default of 0.5, so a reset can be told from a value that was
    // left alone.
    auto turnUp = [&] {
        for (const char* name : names)
            mController->SetParamValue(kSourceProgrammatic, IdOf(name), 0.9f);
    };
    ParamValueRecorder listener;
    mController->FindParam(IdOf("Part1 Volume"))->AddListener(&listener);

    // Before initialisation, and while a host state is applied, the values stay.
    turnUp();
    // Two calls that must not reset anything: the first runs with mInitialized still unset, the
    // second with it set but mRestoringState on. The reset needs the first flag set and the second
    // clear.
    ASSERT_TRUE(mController->CreateAndAddAllParameters(1, 7));
    mController->mInitialized = true;
    mController->mRestoringState = true;
    ASSERT_TRUE(mController->CreateAndAddAllParameters(1, 7));
    for (const char* name : names)
        EXPECT_FLOAT_EQ(ValueOf(name), 0.9f) << name;

    mController->mRestoringState = false;
    // turnUp also changed the observed parameter. Without clearing, its notification would be
    // counted with the single one expected from the reset.
    listener.mNotifications.clear();
    ASSERT_TRUE(mController->CreateAndAddAllParameters(1, 7));
    EXPECT_FLOAT_EQ(ValueOf("Part1 Volume"), 0.5f);
    // The value is read by both roads, the controller's own and the host's interface, since a
    // reset has to show in both.
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(IdOf("Part1 Volume")), 0.5);
    EXPECT_FLOAT_EQ(ValueOf("Part1 Locked"), 0.9f) << "not map-assignable";
    EXPECT_FLOAT_EQ(ValueOf("Part2 Volume"), 0.9f) << "another part";
    ASSERT_EQ(listener.mNotifications.size(), 1u);
    EXPECT_EQ(listener.mNotifications[0].mSource, kSourcePresetLoad);
    EXPECT_FLOAT_EQ(listener.mNotifications[0].mValue.GetFloat(), 0.5f);
    bool changed = false;
    mController->GetParamValue(IdOf("Part1 Volume"), &changed);
    EXPECT_TRUE(changed) << "the modified mark stays set";
    // The recorder is a local of this test while the controller belongs to the fixture, so it must
    // be unregistered before it goes out of scope.
    mController->FindParam(IdOf("Part1 Volume"))->RemoveListener(&listener);
}

TEST_F(ControllerParametersTest, SlotActivityIsPublishedOnTheParameterOfThePart)
{
    ASSERT_NO_FATAL_FAILURE(BuildMain("main-slot-active.xml"));
    struct SCase
    {
        uint32_t mPart;
        uint32_t mInstrument;
        float mActive1;
        float mActive2;
    };
    // The rows build on each other, so their order matters. Part 1 goes to 1, part 2 joins it,
    // then instrument 0 sets part 1 back to 0 while part 2 stays at 1. Any instrument other than 0
    // publishes 1.0, not its number.
    const std::vector<SCase> cases = {
        {1, 5, 1.0f, 0.0f},
        {2, 3, 1.0f, 1.0f},
        {1, 0, 0.0f, 1.0f},
        // No part 0 or 3: their ids would be other parameters.
        {0, 4, 0.0f, 1.0f},
        {3, 4, 0.0f, 1.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("part " + std::to_string(c.mPart) + " instrument " + std::to_string(c.mInstrument));
        mController->SetSlotActive(c.mPart, c.mInstrument);
        EXPECT_EQ(ValueOf("SlotActive1"), c.mActive1);
        EXPECT_EQ(ValueOf("SlotActive2"), c.mActive2);
    }
    // The log names the instrument number, not the 0 or 1 that is published. Instrument 4 appears
    // only in the rows with a bad part, so a missing "to 4" shows that both were turned away
    // without a log entry.
    EXPECT_THAT(Logged("[Controller] set param SlotActive to 5 on slot 1"), testing::SizeIs(1));
    EXPECT_THAT(Logged("[Controller] set param SlotActive to 0 on slot 1"), testing::SizeIs(1));
    EXPECT_TRUE(Logged("set param SlotActive to 4").empty());
}

TEST_F(ControllerParametersTest, SlotWithoutSlotActiveParameterIgnoresActivityAndBadSlotsAreRefused)
{
    // An empty description declares no SlotActive parameters, so SetSlotActive finds nothing to
    // set and must stay silent.
    LoaderTest::SDescription bare;
    ASSERT_NO_FATAL_FAILURE(Build(bare, "main-bare.xml"));
    mController->SetSlotActive(1, 5);
    EXPECT_TRUE(Logged("set param SlotActive").empty());

    // Slots run from 0 to 2, the main slot and two parts, so 3 is the first number refused.
    EXPECT_FALSE(mController->CreateAndAddAllParameters(3, 1));
    EXPECT_THAT(Logged("[ CreateAndAddAllParameters ] Bad slot id 3"), testing::SizeIs(1));

    EXPECT_FALSE(mController->IsAnySlotBusy());
    // One loading slot is enough to make the whole controller busy, and the last slot is used so
    // that a search ending too early would be noticed.
    mController->SetSlotLoading(2, true);
    EXPECT_TRUE(mController->IsAnySlotBusy());
    mController->SetSlotLoading(2, false);
    EXPECT_FALSE(mController->IsAnySlotBusy());
}
} // namespace
