// The undo capture's decisions on fake controller hooks: which changes qualify, and the undo
// steps two instruments' commands name.

#include "wrapperlib/src/VST3/Parts/ControllerUndoCapture.h"

#include "../../enginelib/Params/FakeParamManager.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamId.h"
#include "wrapperlib/src/Undo/IUndoController.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <iterator>
#include <memory>
#include <sstream>
#include <functional>
#include <map>
#include <string>

namespace
{
using namespace WrapperLib;

class FakeHooks : public IUndoCaptureHooks
{
public:
    const ParamDescriptor& CapturedDescriptor(uint32_t paramId) const override
    {
        const auto found = mDescriptors.find(paramId);
        return found == mDescriptors.end() ? mNone : found->second;
    }
    ParamInterface* FindCapturedParam(uint32_t paramId) const override
    {
        // Without a parameter manager every lookup gives null. That is the situation in
        // UndoCaptureTest, where the decisions have to work from descriptors alone.
        return mParams != nullptr ? mParams->GetParamInterface(paramId) : nullptr;
    }
    bool InstrumentOfParam(uint32_t, uint32_t& instrument) const override
    {
        // Every parameter belongs to the one instrument a test has set, whatever its id.
        instrument = mInstrument;
        return true;
    }
    // No parameter is driven by a mapping in these tests, so changes are judged as changes of the
    // parameter itself.
    bool IsDrivenByMapping(uint32_t) override { return false; }
    bool FindMappingDriver(uint32_t, uint32_t&) override { return false; }
    bool IsTerminating() const override { return mTerminating; }
    bool IsStateBeingApplied() const override { return mApplying; }
    void ChangeCaptured(int32_t, uint32_t, const ParamValue&) override {}

    // Describing an id a second time replaces its name and flags. The last test relies on this to
    // let an id name another parameter.
    ParamDescriptor& Describe(uint32_t id, const std::string& name, uint64_t flags)
    {
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mName = name;
        descriptor.mFlags = flags;
        return descriptor;
    }

    std::map<uint32_t, ParamDescriptor> mDescriptors;
    ParamDescriptor mNone;
    ParamTest::FakeParamManager* mParams = nullptr;
    uint32_t mInstrument = 0;
    bool mTerminating = false;
    bool mApplying = false;
};

// The steps recorded here are never undone: nothing reaches the controller through it.
class NoController : public IUndoController
{
public:
    // There is no manager to return, so a call would end the run at once instead of continuing
    // with a wrong object.
    IParamManager& GetParamManager() override { std::abort(); }
    const InstrumentParamDescProxy& GetParamDescriptors() const override { std::abort(); }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
    bool IsInitialized() const override { return true; }
};

class UndoCaptureTest : public ::testing::Test
{
protected:
    FakeHooks mHooks;
    NoController mController;
    // Moved on by a test to let a pending step name run out.
    int64_t mNow = 0;
    // The first callback is the clock and reads mNow on each call, so a test moves time by
    // changing that member. The second runs the call it is given immediately and reports success,
    // so nothing is left waiting when a test checks the result.
    UndoSystem mUndo{[this] { return mNow; }, [](std::function<void()> call) {
                         call();
                         return true;
                     }};
    // Constructed from the three objects above and therefore declared after them.
    ControllerUndoCapture mCapture{mHooks, mUndo, mController};
};

TEST_F(UndoCaptureTest, ChangesQualifyBySourceFlagsAndTheHistorysState)
{
    struct SCase
    {
        const char* mName;
        int32_t mSource;
        uint64_t mFlags;
        bool mApplying;
        bool mDisabled;
        bool mQualifies;
    };
    // The first row qualifies and the later ones change the source, a flag or the state. A sample
    // path qualifies without kSavedInPreset, while kSavedInState alone is not enough. Each ignore
    // flag is tried with the source it is meant for, and the last two rows show that an applied
    // state or a disabled history overrules a change that would otherwise qualify.
    const SCase cases[] = {
        {"editor change of a preset parameter", kFirstControllerSource, kSavedInPreset, false, false, true},
        {"editor change of a sample path", kFirstControllerSource, kIsAudioSamplePath, false, false, true},
        {"editor change of a state-only parameter", kFirstControllerSource, kSavedInState, false, false, false},
        {"editor change of a file indexer", kFirstControllerSource, kSavedInPreset | kIsFileIndexer, false, false,
         false},
        {"editor change ignored from the UI", kFirstControllerSource, kSavedInPreset | kHistoryIgnoreFromUI, false,
         false, false},
        {"processor change", kSourceProcessor, kSavedInPreset, false, false, true},
        {"processor change ignored from the processor", kSourceProcessor,
         kSavedInPreset | kHistoryIgnoreFromProcessor, false, false, false},
        {"programmatic change", kSourceProgrammatic, kSavedInPreset, false, false, false},
        {"host change", kSourceHost, kSavedInPreset, false, false, false},
        {"while a state is applied", kFirstControllerSource, kSavedInPreset, true, false, false},
        {"while the history is disabled", kFirstControllerSource, kSavedInPreset, false, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ParamDescriptor descriptor;
        descriptor.mFlags = c.mFlags;
        mHooks.mApplying = c.mApplying;
        // Set again for every row, as is mApplying, because the rows share one fixture and would
        // otherwise inherit the state of the row before.
        mUndo.SetEnabled(!c.mDisabled);
        EXPECT_EQ(mCapture.Qualifies(c.mSource, descriptor), c.mQualifies);
    }
}

TEST_F(UndoCaptureTest, TheSequencersCommandsNameTheNextStepWhenTheyFire)
{
    mHooks.Describe(1, "ArpSeq_Randomize", kSavedInPreset);
    mHooks.Describe(2, "ArpSeq_Apply", kSavedInPreset);
    struct SCase
    {
        const char* mName;
        uint32_t mInstrument;
        uint32_t mParam;
        float mValue;
        bool mTerminating;
        bool mNamed;
    };
    // The value 0.8 fires the command and 0.2 does not, so the command need not arrive as exactly
    // 1. The last two rows repeat the first one with only the instrument or the terminating state
    // changed.
    const SCase cases[] = {
        {"regeneration fired", 22, 1, 1.0f, false, true},
        {"application fired", 22, 2, 0.8f, false, true},
        {"command released", 22, 1, 0.2f, false, false},
        {"another instrument", 5, 1, 1.0f, false, false},
        {"while the controller terminates", 22, 1, 1.0f, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // One second in nanoseconds, enough for the name left by the previous row to run out.
        // Without this step the released command in the third row would still find the name from
        // the second.
        mNow += 1'000'000'000;
        mHooks.mInstrument = c.mInstrument;
        mHooks.mTerminating = c.mTerminating;
        mCapture.Capture(kFirstControllerSource, c.mParam, c.mValue, 0);
        EXPECT_EQ(mUndo.HasPendingTransactionName(), c.mNamed);
    }
}

TEST_F(UndoCaptureTest, AVoiceConversionIsOneStepUntilItsWavetableArrives)
{
    // The instrument has to be set before the changes are captured, since these parameter names
    // are looked at together with the instrument.
    mHooks.mInstrument = 26;
    mHooks.Describe(1, "Voice3_ConvertToSynthesis", kSavedInPreset);
    mHooks.Describe(2, "Voice3_WavetableVoicePath", kSavedInPreset);
    mCapture.Capture(kSourceProcessor, 1, 0.5f, 0);
    EXPECT_FALSE(mUndo.IsInTransaction()) << "only the value 1 converts";
    // Opens a transaction that stays open after the call returns, so the changes that follow can
    // join the same step.
    mCapture.Capture(kSourceProcessor, 1, 1.0f, 0);
    EXPECT_TRUE(mUndo.IsInTransaction());
    // The wavetable path of the same voice closes the step. Its value is 0 here, so it is the
    // arrival that counts and not the number.
    mCapture.Capture(kSourceProcessor, 2, 0.0f, 0);
    EXPECT_FALSE(mUndo.IsInTransaction());
}

// A controller whose parameters hold values, on a history whose steps never merge.
class UndoValuesTest : public ::testing::Test
{
protected:
    class Controller : public IUndoController
    {
    public:
        explicit Controller(IParamManager& params) : mParams(params) {}
        IParamManager& GetParamManager() override { return mParams; }
        // No descriptions: the steps' texts show plain numbers.
        const InstrumentParamDescProxy& GetParamDescriptors() const override { return mDescriptors; }
        JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
        bool IsInitialized() const override { return true; }
        IParamManager& mParams;
        InstrumentParamDescProxy mDescriptors{3};
    };

    void SetUp() override
    {
        // Has to happen before the first capture. Without it FindCapturedParam would return null
        // and a parameter's own value could not be read.
        mHooks.mParams = &mParams;
        mUndo.SetEnabled(true);
    }

    // Steps a second apart (in nanoseconds) never merge, and the history's quiet start is over.
    static constexpr int64_t kSecond = 1000000000;
    ParamTest::FakeParamManager mParams{false};
    Controller mController{mParams};
    FakeHooks mHooks;
    int64_t mNow = 10 * kSecond;
    // Reads mNow through this, so mNow is declared first and already holds ten seconds when the
    // history is constructed.
    UndoSystem mUndo{[this] { return mNow; }, [](std::function<void()> call) {
                         call();
                         return true;
                     }};
    ControllerUndoCapture mCapture{mHooks, mUndo, mController};
};

// A step's old value is the value the parameter's last change recorded, each parameter its
// own: the same index in another part, of the other kind or in any slot names another one.
TEST_F(UndoValuesTest, AStepStartsFromTheValueLastRecordedForThatParameter)
{
    // All five use index 3 and differ only in slot and kind. Values recorded by index alone, or by
    // slot and index without the kind, would overwrite each other.
    const uint32_t ids[] = {BuildParamId(0, 3, true), BuildParamId(0, 3, false), BuildParamId(1, 3, true),
                            BuildParamId(2, 3, false), BuildParamId(9, 3, true)};
    for (uint32_t k = 0; k < std::size(ids); ++k)
    {
        const std::string name = "P" + std::to_string(k);
        mHooks.Describe(ids[k], name, kSavedInPreset);
        // The parameters themselves hold 0, which differs from every value recorded below. A step
        // that starts from 0.000 would show that the recorded value was not used.
        mParams.Add(std::make_unique<ParamTest::TestInternalParam>(ids[k], name, 0.0f));
    }
    // Changes that enter no step only record their values.
    for (uint32_t k = 0; k < std::size(ids); ++k)
        mCapture.Capture(kSourceProgrammatic, ids[k], 0.125f * static_cast<float>(k + 1), 0);
    // The programmatic changes left values of 0.125, 0.25 and so on up to 0.625, but no step.
    ASSERT_EQ(mUndo.GetNumberOfTransactions(), 0u);
    for (uint32_t round = 0; round < 2; ++round)
        for (uint32_t k = 0; k < std::size(ids); ++k)
        {
            SCOPED_TRACE(k);
            mNow += kSecond;
            // In the first round a step starts from the programmatic value, for P1 0.25, and goes
            // to 0.9. In the second it starts from that 0.9, which shows that an undoable change
            // also updates the recorded value.
            const float from = round == 0 ? 0.125f * static_cast<float>(k + 1) : 0.9f;
            const float to = round == 0 ? 0.9f : 0.05f;
            mCapture.Capture(kFirstControllerSource, ids[k], to, 0);
            // Steps are counted from 1, so the current count is also the number of the newest
            // step.
            const unsigned step = mUndo.GetNumberOfTransactions();
            // Host and internal parameters show their numbers with more or fewer digits.
            std::ostringstream expected;
            expected << "P" << k << " : " << std::fixed << std::setprecision(3) << from;
            const std::string text = mUndo.GetTransactionDescription(step);
            // Tests for a prefix: rfind from position 0 can only match at the start. For the first
            // parameter the text must begin with "P0 : 0.125", and whatever follows is free.
            EXPECT_EQ(text.rfind(expected.str(), 0), 0u) << text;
        }
    // Two rounds over five parameters give ten steps, so no two changes were merged into one.
    EXPECT_EQ(mUndo.GetNumberOfTransactions(), 2 * std::size(ids));
}

// The recorded values are kept by the name a preset stores: when a part's id names another
// parameter (the part holds another instrument now), that parameter starts from its own value.
TEST_F(UndoValuesTest, RecordedValuesFollowTheParametersName)
{
    // Takes the five characters after the first separator, which is the old value with three
    // decimals. A text that starts with "Cutoff : 0.300" gives "0.300".
    const auto oldValueOfLastStep = [this] {
        const std::string text = mUndo.GetTransactionDescription(mUndo.GetNumberOfTransactions());
        return text.substr(text.find(" : ") + 3, 5);
    };

    const uint32_t first = BuildParamId(1, 3, false);
    const uint32_t second = BuildParamId(1, 4, false);
    mHooks.Describe(first, "Cutoff", kSavedInPreset);
    mHooks.Describe(second, "Resonance", kSavedInPreset);
    // The parameters hold 0.25 and 0.5, while 0.3 and 0.6 are recorded below. Four different
    // numbers make it plain where a step's old value came from.
    mParams.Add(std::make_unique<ParamTest::TestInternalParam>(first, "Cutoff", 0.25f));
    mParams.Add(std::make_unique<ParamTest::TestInternalParam>(second, "Resonance", 0.5f));
    mCapture.Capture(kSourceProgrammatic, first, 0.3f, 0);
    mCapture.Capture(kSourceProgrammatic, second, 0.6f, 0);

    // The part's instrument changed: its ids name the other parameters now.
    mHooks.Describe(first, "Resonance", kSavedInPreset);
    mHooks.Describe(second, "Cutoff", kSavedInPreset);
    mNow += kSecond;
    mCapture.Capture(kFirstControllerSource, first, 0.9f, 0);
    EXPECT_EQ(oldValueOfLastStep(), "0.600") << "Resonance's own last value";
    mNow += kSecond;
    mCapture.Capture(kFirstControllerSource, second, 0.9f, 0);
    EXPECT_EQ(oldValueOfLastStep(), "0.300") << "Cutoff's own last value";

    // The same name in another part is another parameter.
    const uint32_t other = BuildParamId(2, 3, false);
    mHooks.Describe(other, "Resonance", kSavedInPreset);
    // Nothing has been recorded for this part, so the step has to start from the 0.125 the
    // parameter holds. Looking the name up without its part would find the 0.9 last recorded for
    // Resonance in part 1.
    mParams.Add(std::make_unique<ParamTest::TestInternalParam>(other, "Resonance", 0.125f));
    mNow += kSecond;
    mCapture.Capture(kFirstControllerSource, other, 0.9f, 0);
    EXPECT_EQ(oldValueOfLastStep(), "0.125");
}
} // namespace
