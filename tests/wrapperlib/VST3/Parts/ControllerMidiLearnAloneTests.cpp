// MIDI learn built alone, on small hooks with its three reserved parameters: what the
// selection parameter reads as, how an assignment reaches the editor and the host, how a
// learned controller moves between parameters, and where a click goes while a macro mapping
// is in progress.

#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/Parts/ControllerMidiLearn.h"

#include "enginelib/src/Params/InternalParam.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace WrapperLib;
using Tables = ParametersModifierData;

// Slots of the three reserved parameters. The hooks build one object for each of these indices and
// report any other index as absent.
constexpr int32_t kLearnIndex = 2;
constexpr int32_t kSelectionIndex = 3;
constexpr int32_t kRecordIndex = 4;
// Column of the mandatory table where the fixture stores the id of the mapping mode switch. The
// last test of this suite depends on it: at another column a click on kMapMode would count as a
// click on an ordinary parameter.
constexpr uint32_t kMapModeEntry = 13;
constexpr uint32_t kCutoff = 10;
constexpr uint32_t kResonance = 11;
constexpr uint32_t kMapMode = 12;

// Adding 100 and the internal flag keeps the reserved ids apart from the plain ids 10 to 12 above.
// Index 2, for example, becomes the flag combined with 102.
uint32_t Internal(int32_t index) { return kInternalParamIdFlag | static_cast<uint32_t>(100 + index); }

// A reserved parameter that keeps what is written to it (the controller's road stores it).
class KeptParam : public InternalParam
{
public:
    // The initial value is the float 0, so a test that reads 0 back from the learn or selection
    // parameter knows that nothing wrote to it.
    explicit KeptParam(uint32_t id) : InternalParam(id, "reserved", false, {}, "", ParamValue(0.0f)) {}
    // The whole ParamValue is stored, not just a float, because the record parameter receives a
    // block of bytes.
    void SetValue(const ParamValue& value, int32_t /*source*/) override { mValue = value; }
};

class LearnHooks : public IMidiLearnHooks
{
public:
    LearnHooks()
    {
        for (const int32_t index : {kLearnIndex, kSelectionIndex, kRecordIndex})
            mReserved[index] = std::make_unique<KeptParam>(Internal(index));
        for (const uint32_t id : {kCutoff, kResonance, kMapMode})
        {
            // The subscript creates the descriptor, so exactly these three ids are described. Any
            // other id gets the empty mNone from GetParamDescriptor.
            ParamDescriptor& descriptor = mDescriptors[id];
            descriptor.mName = "P" + std::to_string(id);
            descriptor.mFlags = kMidiAssignable;
            descriptor.mVstFlags = kVstCanAutomate;
        }
    }

    bool HasReservedInternalParam(int32_t index, int32_t slot) const override
    {
        // Clearing mHasReserved hides the parameters without destroying them, so a test can still
        // read through Stored() what they hold.
        return mHasReserved && slot == 0 && mReserved.count(index) != 0;
    }
    ParamInterface* GetReservedInternalParam(int32_t index, int32_t /*slot*/) override
    {
        // An index that was never built throws std::out_of_range here, so callers have to ask
        // HasReservedInternalParam first.
        return mReserved.at(index).get();
    }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        // Only a reserved id finds a receiver. A write to kCutoff, for instance, matches no entry
        // and is dropped, and the result is 0 either way.
        for (auto& entry : mReserved)
            if (entry.second->GetId() == paramId)
                entry.second->SetValue(value, source);
        return 0;
    }
    const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const override
    {
        const auto found = mDescriptors.find(paramId);
        return found == mDescriptors.end() ? mNone : found->second;
    }
    // Both lookups answer null, so the plain parameters exist here only as descriptors and the
    // code under test has to cope without a parameter object.
    ParamInterface* LookUpParam(uint32_t /*paramId*/) const override { return nullptr; }
    VstParam* LookUpVstParam(uint32_t /*paramId*/) const override { return nullptr; }
    void RestartHost(Steinberg::int32 flags) override { mHost.restartComponent(flags); }
    bool CanLearnController(int32_t /*controller*/, int32_t /*channel*/) override { return mLearnable; }
    bool IsMappingInProgress() const override { return mMapping; }
    bool WillAssignToMacro() override { return true; }
    void AssignParamToMacro(uint32_t paramId) override { mToMacro.push_back(paramId); }
    void MapSelectedMappable(uint32_t /*paramId*/) override {}
    void SetMappingModeParam(bool /*on*/) override {}
    void ReleaseTooltipForHardwareControl() override {}
    void ShowLearnedChangeOnHardware(uint32_t /*target*/, float /*value*/) override {}

    // Meant for the learn and selection parameters, which hold floats. The record parameter holds
    // bytes and is read through GetDataPointer instead.
    float Stored(int32_t index) { return mReserved.at(index)->GetValue().GetFloat(); }

    std::map<int32_t, std::unique_ptr<KeptParam>> mReserved;
    std::map<uint32_t, ParamDescriptor> mDescriptors;
    ParamDescriptor mNone;
    ControllerTest::HostRecorder mHost;
    bool mHasReserved = true;
    bool mLearnable = true;
    bool mMapping = false;
    std::vector<uint32_t> mToMacro;
};

class MidiLearnAloneTest : public ::testing::Test
{
protected:
    // The tables start out zeroed, and 0 can be read as a parameter id, so every entry is set to
    // -1 before the single real one is written.
    MidiLearnAloneTest()
    {
        for (auto& slot : mMandatory)
            slot.fill(-1);
        for (auto& slot : mMidiAndBrowse)
            slot.fill(-1);
        for (auto& slot : mControllerInternal)
            slot.fill(-1);
        mMandatory[0][kMapModeEntry] = static_cast<int32_t>(kMapMode);
        // Assignments go into the current configuration, so one is added and selected by name
        // before a test starts.
        JuceKelvoraLib::MidiConfig config("Mine");
        mLearn.AddConfig("Mine", config, false);
        mLearn.SelectConfig("Mine");
    }

    // The controller and channel that hold the parameter, or {-1, -1}.
    std::pair<int32_t, int32_t> HeldBy(uint32_t paramId)
    {
        int32_t controller = -1;
        int32_t channel = -1;
        // The result of the search decides, not the two outputs, so {-1, -1} comes back for an
        // unassigned parameter whatever the search left in them.
        if (!mLearn.GetCurrentConfig(false).FindControllerForParam(paramId, controller, channel))
            return {-1, -1};
        return {controller, channel};
    }

    // mLearn is declared last because it is constructed from all the members above it. Moving it
    // up would hand it objects that are not constructed yet.
    LearnHooks mHooks;
    InstrumentParamDescProxy mDescriptors{Tables::kSlotCount};
    // Stays empty in this fixture, so these tests run without a preset manager.
    std::unique_ptr<JuceKelvoraLib::IPresetManager> mPresets;
    Tables::SlotIdTable<Tables::kMandatoryCount> mMandatory{};
    Tables::SlotIdTable<Tables::kMidiAndBrowseCount> mMidiAndBrowse{};
    Tables::SlotIdTable<Tables::kControllerInternalCount> mControllerInternal{};
    ControllerMidiLearn mLearn{mHooks, mDescriptors, mPresets, mMandatory, mMidiAndBrowse, mControllerInternal};
};

TEST_F(MidiLearnAloneTest, WithoutTheReservedParametersLearnIsOffNothingIsSelectedAndAClickChangesNothing)
{
    mHooks.mHasReserved = false;
    EXPECT_FALSE(mLearn.IsMidiAssignOn());
    EXPECT_EQ(mLearn.GetParamIdSelectedForMidiCCAssignment(), kInvalidParamId);
    EXPECT_EQ(mLearn.MIDICCAssignmentParamChanged(), kInvalidParamId);
    mLearn.SetLastSelectedParameterId(kCutoff, false, true, nullptr);
    mLearn.ClearSelectedParamIdForMidiAssignment();
    // Stored() reads the objects directly, past the mHasReserved switch, and both still hold their
    // initial 0. Neither the click nor the clearing wrote to them.
    EXPECT_EQ(mHooks.Stored(kLearnIndex), 0.0f);
    EXPECT_EQ(mHooks.Stored(kSelectionIndex), 0.0f);
}

TEST_F(MidiLearnAloneTest, TheSelectionParameterReadsAsAnIdOnlyInsideTheIdRange)
{
    // The selection is kept as a float but read as a 32-bit id. Converting -1, NaN or 4294967296
    // (2^32, one past the largest id) to uint32_t is undefined in C++, so the range has to be
    // checked before the cast. NaN fails every ordered comparison, which a check written as two
    // rejections would let through.
    const struct
    {
        float mStored;
        uint32_t mRead;
    } cases[] = {
        {0.0f, 0u},
        {42.0f, 42u},
        {-1.0f, kInvalidParamId},
        {std::numeric_limits<float>::quiet_NaN(), kInvalidParamId},
        {4294967296.0f, kInvalidParamId},
    };
    for (const auto& entry : cases)
    {
        mHooks.mReserved.at(kSelectionIndex)->SetValue(ParamValue(entry.mStored), 0);
        EXPECT_EQ(mLearn.GetParamIdSelectedForMidiCCAssignment(), entry.mRead) << entry.mStored;
        EXPECT_EQ(mLearn.MIDICCAssignmentParamChanged(), entry.mRead) << entry.mStored;
    }
    // Selecting none stores what reads back as none.
    mLearn.SetParamIdSelectedForMidiCCAssignment(kInvalidParamId);
    EXPECT_EQ(mLearn.GetParamIdSelectedForMidiCCAssignment(), kInvalidParamId);
}

TEST_F(MidiLearnAloneTest, AnAssignmentMarksTheConfigurationWritesItsRecordAndTellsTheHostOnlyWhenAsked)
{
    // The last argument decides whether the host is told. It is false here, so the restart list
    // must stay empty although the configuration already counts as modified.
    ASSERT_TRUE(mLearn.SetMIDICCAssigned(kCutoff, 7, 2, false, false));
    EXPECT_TRUE(mLearn.IsCurrentConfigModified(false));
    EXPECT_TRUE(mHooks.mHost.mRestarts.empty());

    const ParamValue& stored = mHooks.mReserved.at(kRecordIndex)->GetValue();
    const void* data = nullptr;
    uint64_t size = 0;
    stored.GetDataPointer(data, size);
    // Has to be an ASSERT: with a shorter value the memcpy below would read past its end.
    ASSERT_EQ(size, sizeof(JuceKelvoraLib::SMidiAssignmentData));
    JuceKelvoraLib::SMidiAssignmentData record;
    std::memcpy(&record, data, sizeof record);
    EXPECT_EQ(record.mParamId, kCutoff);
    EXPECT_EQ(record.mController, 7);
    EXPECT_EQ(record.mChannel, 2);
    // No range was given to the assignment, so the record carries the full one from 0 to 1.
    EXPECT_FLOAT_EQ(record.mMin, 0.0f);
    EXPECT_FLOAT_EQ(record.mMax, 1.0f);

    ASSERT_TRUE(mLearn.SetMIDICCAssigned(kResonance, 8, 0, false, true));
    // Comparing the whole list shows two things: this assignment caused one restart, and the
    // earlier one added none.
    EXPECT_EQ(mHooks.mHost.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kMidiCCAssignmentChanged});
}

TEST_F(MidiLearnAloneTest, ALearnedControllerMovesToTheSelectedParameterAndLeavesTheOneThatHeldIt)
{
    mLearn.SetMidiAssignOn(true);
    mLearn.SetParamIdSelectedForMidiCCAssignment(kCutoff);
    mLearn.LearnController(7, 0);
    EXPECT_EQ(HeldBy(kCutoff), std::make_pair(7, 0));

    mLearn.SetParamIdSelectedForMidiCCAssignment(kResonance);
    // The same controller and channel again, now with another selection. Both sides are checked,
    // because an assignment that was only added would leave controller 7 on two parameters.
    mLearn.LearnController(7, 0);
    EXPECT_EQ(HeldBy(kResonance), std::make_pair(7, 0));
    EXPECT_EQ(HeldBy(kCutoff), std::make_pair(-1, -1));

    // The selected parameter gives up its own controller for the new one.
    mLearn.LearnController(9, 1);
    EXPECT_EQ(HeldBy(kResonance), std::make_pair(9, 1));
    // Looks from the controller's side: the entry for 7 on channel 0 must be gone, not merely
    // unreachable from kResonance.
    EXPECT_EQ(mLearn.GetCurrentConfig(false).FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(7, 0)), nullptr);
}

TEST_F(MidiLearnAloneTest, NothingIsLearnedWhileLearnIsOffWithoutASelectionOrForARefusedController)
{
    // Each row breaks one of the three conditions and keeps the other two, so a row that fails
    // points at the condition that was ignored. The rows share one fixture, which works because
    // none of them may leave an assignment behind.
    const struct
    {
        bool mOn;
        uint32_t mSelected;
        bool mLearnable;
    } cases[] = {
        {false, kCutoff, true},
        {true, kInvalidParamId, true},
        {true, kCutoff, false},
    };
    for (const auto& entry : cases)
    {
        mLearn.SetMidiAssignOn(entry.mOn);
        mLearn.SetParamIdSelectedForMidiCCAssignment(entry.mSelected);
        mHooks.mLearnable = entry.mLearnable;
        mLearn.LearnController(7, 0);
        EXPECT_EQ(HeldBy(kCutoff), std::make_pair(-1, -1)) << entry.mOn << " " << entry.mSelected;
    }
}

TEST_F(MidiLearnAloneTest, AClickDuringAMappingGoesToTheMacroExceptOnTheMappingModeSwitch)
{
    mHooks.mMapping = true;
    // This id equals the table entry set in the constructor, so the click neither reaches the
    // macro nor turns learn on.
    mLearn.SetLastSelectedParameterId(kMapMode, false, true, nullptr);
    EXPECT_TRUE(mHooks.mToMacro.empty());
    EXPECT_FALSE(mLearn.IsMidiAssignOn());

    mLearn.SetLastSelectedParameterId(kCutoff, false, true, nullptr);
    EXPECT_EQ(mHooks.mToMacro, std::vector<uint32_t>{kCutoff});
    // The click also selects the parameter for learn, as outside a mapping.
    EXPECT_TRUE(mLearn.IsMidiAssignOn());
    EXPECT_EQ(mLearn.GetParamIdSelectedForMidiCCAssignment(), kCutoff);
}
} // namespace
