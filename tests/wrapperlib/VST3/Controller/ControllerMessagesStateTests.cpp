// A host state applied on the message thread: the preset road, the MIDI controller
// configuration it was saved with, and the mapping selection around both.
#include "ControllerTestSupport.h"

#include <gmock/gmock.h>

#include <cctype>
#include <ostream>
#include <thread>

using namespace ControllerTest;
using WrapperLib::ParamValue;

namespace
{
// Provides what the state road looks up: two reserved parameters, an item list of controller
// names, and a MIDI learn configuration for each named keyboard.
class StateTest : public MessagesFixture
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        WrapperLib::InstrumentParamDesc& table = Table(0);
        WrapperLib::ItemList* items = table.CreateItemList();
        // The position in this list gives the value sent for a configuration: index 1 of 0 to 2 is
        // 0.5 for Keyboard A, index 2 is 1.0 for Keyboard B.
        items->mTexts = {"", "Keyboard A", "Keyboard B"};
        const uint32_t controller = AddDescriptor(table, "MIDI Controller", 0, false, items);
        const uint32_t name = AddDescriptor(table, "MidiControllerName", 0, false);
        mMidiController = std::make_unique<PlainParameter>(WrapperLib::BuildParamId(0, controller, false),
                                                           "MIDI Controller");
        mMidiControllerName = std::make_unique<PlainParameter>(WrapperLib::BuildParamId(0, name, false),
                                                               "MidiControllerName");
        // The controller gets plain pointers; the fixture keeps ownership through its two
        // unique_ptr members.
        mController->mReserved = {{7, mMidiController.get()}, {8, mMidiControllerName.get()}};
        for (const char* name : {"Keyboard A", "Keyboard B"})
        {
            // The names must match the item texts above, or a selected configuration would have no
            // value to send.
            JuceKelvoraLib::MidiConfig config(name);
            mController->GetMidiLearn().AddConfig(name, config, true);
        }
        mController->mHostName = "Test Host";
        mController->GetParamMappingMgr().SetReady(true);
        mController->GetParamMappingMgr().SelectCurrentPart(1);
    }

    void SetSavedName(const ParamValue& value) { mMidiControllerName->SetValue(value, 2); }

    // What setState does once it has stored the state.
    void ApplyState() { mController->GetMessaging().Post(1, 2, 0.0f); }

    std::unique_ptr<PlainParameter> mMidiController;
    std::unique_ptr<PlainParameter> mMidiControllerName;
};
} // namespace

TEST_F(StateTest, StateIsAppliedWithSelectionSuspendedAndTheMainFamilySelectedAfter)
{
    ApplyState();
    ASSERT_EQ(mController->mApplications.size(), 1u);
    // The very object held as the pending state is applied, not a copy of it.
    EXPECT_EQ(mController->mApplications[0].mPreset, &mController->GetHostState().GetPendingState());
    EXPECT_TRUE(mController->mApplications[0].mFlag);
    // Recorded during the application, while the next check looks at the manager afterwards:
    // suspension has to cover the application and end with it.
    EXPECT_TRUE(mController->mApplications[0].mSelectionSuspended);
    EXPECT_FALSE(mController->GetParamMappingMgr().IsPartSelectionSuspended());
    EXPECT_EQ(mController->GetParamMappingMgr().GetCurrentPart(), 0u);
}

namespace
{
struct SNameCase
{
    const char* mName;
    // Stored in the parameter before the saved value, so that its bytes follow the saved
    // ones in the parameter's storage.
    ParamValue mEarlier;
    ParamValue mSaved;
    const char* mHost;
    // Empty where no configuration may be selected; the test then expects no reset line in the log
    // either.
    std::string mSelected;
    std::vector<float> mControllerValues;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const SNameCase& test, std::ostream* out) { *out << test.mName; }

// Stands for a saved name that no configuration has; it must neither be selected nor cause a value
// change.
const std::string kPath = "../../../../etc/passwd";

class SavedNameTest : public StateTest, public ::testing::WithParamInterface<SNameCase>
{
};
} // namespace

TEST_P(SavedNameTest, SelectsOnlyAKnownConfigurationReadWithinTheValue)
{
    const SNameCase& test = GetParam();
    mController->mHostName = test.mHost;
    SetSavedName(test.mEarlier);
    // Must follow the earlier value, whose bytes are then left behind this one.
    SetSavedName(test.mSaved);
    ApplyState();

    EXPECT_EQ(mController->GetMidiLearn().GetCurrentControllerConfigName(), test.mSelected);
    std::vector<float> values;
    // Every change must be for the MIDI controller parameter; the values are gathered so that
    // their number is checked too.
    for (const auto& change : mController->mChanges)
    {
        EXPECT_EQ(change.mId, mMidiController->GetId());
        EXPECT_EQ(change.mSource, WrapperLib::kSourceProgrammatic);
        values.push_back(change.mValue.GetFloat());
    }
    EXPECT_EQ(values, test.mControllerValues);
    EXPECT_EQ(Logged("Reset the midi controller config to ").size(), test.mSelected.empty() ? 0u : 1u);
    // The count above shows that there is a single reset line, this one that it names the right
    // configuration.
    EXPECT_EQ(Logged("Reset the midi controller config to " + test.mSelected + " for state except for standalone")
                  .size(),
              test.mSelected.empty() ? 0u : 1u);
    EXPECT_FALSE(mController->GetParamMappingMgr().IsPartSelectionSuspended());
}

// Keyboard B has 10 characters, so length 11 includes its terminating zero. In the second case
// only 10 bytes are saved over an earlier 16: reading on to a zero would give Keyboard AXXXXXX,
// which is unknown, instead of Keyboard A. The standalone case saves a known name, and only the
// host's name keeps it from being selected.
INSTANTIATE_TEST_SUITE_P(
    StateNames, SavedNameTest,
    ::testing::Values(
        SNameCase{"known", ParamValue(0.0f), ParamValue("Keyboard B", 11), "Test Host", "Keyboard B", {1.0f}},
        SNameCase{"without terminating zero", ParamValue("Keyboard AXXXXXX", 16), ParamValue("Keyboard A", 10),
                  "Test Host", "Keyboard A", {0.5f}},
        SNameCase{"unknown path", ParamValue(0.0f), ParamValue(kPath.c_str(), kPath.size() + 1), "Test Host", "", {}},
        SNameCase{"empty", ParamValue(0.0f), ParamValue("", 1), "Test Host", "", {}},
        SNameCase{"not data", ParamValue(0.0f), ParamValue(0.5f), "Test Host", "", {}},
        SNameCase{"standalone", ParamValue(0.0f), ParamValue("Keyboard B", 11), "Standalone Kelvora", "", {}}),
    [](const ::testing::TestParamInfo<SNameCase>& info) {
        std::string name = info.param.mName;
        // GoogleTest accepts only letters, digits and underscores here, so "unknown path" becomes
        // "unknown_path". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(StateTest, UnknownNameKeepsTheCurrentConfigurationAndSaysSo)
{
    // A current configuration is needed first, to tell keeping it from having none.
    mController->GetMidiLearn().SelectControllerConfig("Keyboard A");
    SetSavedName(ParamValue("Keyboard Z", 11));
    ApplyState();
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentControllerConfigName(), "Keyboard A");
    // The saved value is 11 bytes long, but the logged name ends before its terminating zero.
    EXPECT_EQ(Logged("Unknown midi controller config in the state, kept the current one: \"Keyboard Z\"").size(), 1u);
    EXPECT_TRUE(mController->mChanges.empty());
}

namespace
{
class FailedStateTest : public StateTest, public ::testing::WithParamInterface<bool>
{
};
} // namespace

TEST_P(FailedStateTest, LeavesSelectionWorkingAndLaterMessagesHandled)
{
    const bool failApplication = GetParam();
    mController->mFailApplication = failApplication;
    if (!failApplication)
        mController->mReserved.clear();
    // From the host's thread, as setState posts; a value change follows it.
    std::thread host([this] {
        // Posted from another thread, both messages wait in the queue, so the second one is
        // handled after the first has failed.
        mController->GetMessaging().Post(1, 2, 0.0f);
        mController->GetMessaging().PostParamValue(WrapperLib::kSourceProgrammatic, 9, ParamValue(0.5f));
    });
    host.join();
    // The value change stands behind the state message, so once it has arrived the failure is
    // over.
    ASSERT_TRUE(TestWaits::PumpUntil([this] { return !mController->mChanges.empty(); }));

    EXPECT_EQ(mController->mChanges[0].mId, 9u);
    // The suspension has to be lifted on the failing way out as well, or later selections would
    // have no effect.
    EXPECT_FALSE(mController->GetParamMappingMgr().IsPartSelectionSuspended());
    // The failure is caught and logged once; it doesn't leave the message handler.
    EXPECT_EQ(Logged("message of kind 1 failed: ").size(), 1u);
    // Selection works again: a later selection takes effect (the edited single preset has
    // only the main part, whatever part is hinted).
    mController->GetParamMappingMgr().SelectCurrentPart(2);
    EXPECT_EQ(mController->GetParamMappingMgr().GetCurrentPart(), 0u);
    EXPECT_EQ(mController->GetParamMappingMgr().GetCurrentSlot(), 0u);
}

// True: the preset road throws; false: slot 0 lacks its reserved parameters.
INSTANTIATE_TEST_SUITE_P(Failures, FailedStateTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PresetRoadThrows" : "ReservedParametersMissing";
                         });
