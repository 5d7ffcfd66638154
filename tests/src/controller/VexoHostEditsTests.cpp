// What the host hears as edits of the product's controller, with a component handler that
// records every call: an edit only of a parameter it shows and automates that a user changed,
// inside a gesture the editor (or the undo the user asked for) opened. A preset load, a reset
// that follows a choice and the all-sounds-off pulse bring no edit of what the user did not
// touch; the host reads the values again instead, and the processor still gets them.

#include "VexoPluginTestSupport.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "tests/support/GestureJournal.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using WrapperLib::ParamValue;

constexpr int32_t kEditorSource = WrapperLib::kFirstControllerSource;

class VexoHostEditsTest : public VexoTest::VexoMacrosFixture
{
protected:
    void SetUp() override
    {
        VexoMacrosFixture::SetUp();
        ASSERT_EQ(mController->setComponentHandler(&mHost), Steinberg::kResultOk);
        // The history on a clock that moves 10 s per reading: each edit is a step of its own,
        // and nothing waits for the quiet time after the start's clear.
        mController->GetUndoSystem()->SetTiming([this] { return mNow += 10'000'000'000; },
                                                [](std::function<void()> call) {
                                                    call();
                                                    return true;
                                                });
        // The default macros are mapped and named once the message thread has run.
        ASSERT_TRUE(TestWaits::PumpUntil([this] {
            uint32_t target = 0;
            return mController->GetParamMappingMgr().GetMappedParamIdByName("Macro 1", target, 0);
        }));
        ASSERT_TRUE(TestWaits::PumpQueued());
        Forget();
    }

    void TearDown() override
    {
        if (mController != nullptr)
            mController->setComponentHandler(nullptr);
        VexoPluginFixture::TearDown();
    }

    void Forget()
    {
        mHost.mCalls.clear();
        mHost.mRestarts.clear();
    }

    // A user's edit in the editor: the control's gesture around its value.
    void EditorEdit(const std::string& name, float value)
    {
        const uint32_t id = IdOf(name);
        mController->BeginParamEdit(kEditorSource, id);
        mController->SetParamValue(kEditorSource, id, ParamValue(value));
        mController->EndParamEdit(kEditorSource, id);
    }

    // The names of the parameters the host was told a value of.
    std::set<std::string> Performed() const
    {
        std::set<std::string> names;
        for (const std::string& call : mHost.mCalls)
            if (call.rfind("perform ", 0) == 0)
                names.insert(mController->GetParamDescriptor(
                                            static_cast<uint32_t>(std::stoul(call.substr(8, call.find(' ', 8) - 8))))
                                 .mName);
        return names;
    }

    bool AskedToReadValuesAgain() const
    {
        for (const Steinberg::int32 flags : mHost.mRestarts)
            if ((flags & Steinberg::Vst::kParamValuesChanged) != 0)
                return true;
        return false;
    }

    float Value(const std::string& name) const { return mController->GetParamValue(IdOf(name)); }

    ControllerTest::HostRecorder mHost;
    int64_t mNow = 0;
};

struct SUserAction
{
    const char* mName;
    std::function<void()> mBefore;
    std::function<void()> mAction;
    // The parameters the user changed, which the host hears.
    std::set<std::string> mHeard;
    // The host is asked to read every value again (what it did not hear as an edit).
    bool mReadAgain;
    std::function<bool()> mValuesHold;
};

TEST_F(VexoHostEditsTest, TheHostHearsAsEditsOnlyTheVisibleParametersAUserChanged)
{
    const std::vector<SUserAction> actions = {
        {"a preset load", [] {},
         [this] {
             JuceKelvoraLib::PresetData preset;
             preset.mId.mName = "Quiet";
             preset.mId.mPack = "User Pack";
             preset.mId.mInstrumentIndex = 51;
             preset.mValues = {{"Volume", 0.25f}, {"Cutoff", 0.4f}, {"Macro 1", 0.7f}, {"Macro 2", 0.3f}};
             ASSERT_TRUE(Presets().Load(preset, 0));
             ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
         },
         {}, true,
         [this] {
             return std::fabs(Value("Volume") - 0.25f) < 1e-6f && std::fabs(Value("Cutoff") - 0.4f) < 1e-6f;
         }},
        {"an undo of the user's edit",
         [this] {
             WrapperLib::UndoSystem& undo = *mController->GetUndoSystem();
             const uint64_t before = undo.GetNumberOfTransactions();
             EditorEdit("Volume", 0.3f);
             ASSERT_GT(undo.GetNumberOfTransactions(), before);
         },
         [this] { mController->GetUndoSystem()->Undo(); }, {"Volume"}, false,
         [this] { return std::fabs(Value("Volume") - 0.3f) > 1e-3f; }},
        // One voice has nothing to detune: the choice puts the detune back to its default.
        {"a reset that follows the user's choice",
         [this] {
             EditorEdit("Unison", 1.0f);
             EditorEdit("Detune", 0.6f);
         },
         [this] { EditorEdit("Unison", 0.0f); }, {"Unison"}, true,
         [this] { return std::fabs(Value("Detune") - 0.2f) < 1e-6f; }},
        // A new MIDI channel silences what sounds: the pulse is the plug-in's own.
        {"the all-sounds-off pulse of a MIDI channel change", [] {},
         [this] { EditorEdit("MIDI Channel", 0.5f); }, {}, false,
         [this] { return Value("VST3_CtrlAllSoundsOff") == 0.0f; }},
    };
    for (const SUserAction& action : actions)
    {
        SCOPED_TRACE(action.mName);
        action.mBefore();
        ASSERT_TRUE(TestWaits::PumpQueued());
        Forget();

        action.mAction();
        ASSERT_TRUE(TestWaits::PumpQueued());

        EXPECT_TRUE(action.mValuesHold());
        EXPECT_EQ(Performed(), action.mHeard) << ::testing::PrintToString(mHost.mCalls);
        EXPECT_EQ(GestureJournal::FirstBreak(mHost.mCalls, "perform"), "");
        if (action.mReadAgain)
            EXPECT_TRUE(AskedToReadValuesAgain()) << ::testing::PrintToString(mHost.mRestarts);
    }
}

// A host's own choice of one voice, set or played, resets nothing: the host would hear neither
// the reset nor record it, and the request to read every value again that could tell it would
// overwrite what the host's automation thread set and has not delivered yet (JUCE's host
// re-reads its whole copy): a state saved after would not give back what the host holds.
TEST_F(VexoHostEditsTest, TheHostsOwnChoiceOfOneVoiceKeepsItsDetuneAndAsksForNoRereading)
{
    const uint32_t unison = IdOf("Unison");
    const std::vector<std::pair<const char*, std::function<void()>>> roads = {
        {"set on the controller", [&] { mController->setParamNormalized(unison, 0.0); }},
        {"played in a block", [&] { PlayBlock(false, {{unison, 0.0}}); }},
    };
    for (const auto& [road, choose] : roads)
    {
        SCOPED_TRACE(road);
        EditorEdit("Unison", 1.0f);
        EditorEdit("Detune", 0.6f);
        ASSERT_TRUE(TestWaits::PumpQueued());
        Forget();

        choose();
        ASSERT_TRUE(TestWaits::PumpQueued());

        EXPECT_FLOAT_EQ(Value("Unison"), 0.0f);
        EXPECT_FLOAT_EQ(Value("Detune"), 0.6f);
        EXPECT_FALSE(AskedToReadValuesAgain()) << ::testing::PrintToString(mHost.mRestarts);
        EXPECT_EQ(Performed(), std::set<std::string>()) << ::testing::PrintToString(mHost.mCalls);
    }
}

// The pulse the host no longer hears still reaches the processor: a note that sounds stops at
// the change of MIDI channel.
TEST_F(VexoHostEditsTest, TheAllSoundsOffPulseStillSilencesTheProcessor)
{
    ASSERT_GT(PlayBlock(true), 1e-3f);
    ASSERT_GT(PlayBlock(false), 1e-3f) << "the note sounds on";

    EditorEdit("MIDI Channel", 0.5f);
    PlayBlock(false);

    EXPECT_LT(PlayBlock(false), 1e-6f);
    EXPECT_EQ(Performed(), std::set<std::string>());
}
} // namespace
#endif
