// The undo capture's decisions on a fake controller view: which changes qualify, and the undo
// steps two instruments' commands name.

#include "wrapperlib/src/VST3/ControllerUndoCapture.h"

#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Undo/IUndoController.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace
{
using namespace WrapperLib;

class FakeView : public IUndoCaptureView
{
public:
    const ParamDescriptor& CapturedDescriptor(uint32_t paramId) const override
    {
        const auto found = mDescriptors.find(paramId);
        return found == mDescriptors.end() ? mNone : found->second;
    }
    ParamInterface* FindCapturedParam(uint32_t) const override { return nullptr; }
    bool InstrumentOfParam(uint32_t, uint32_t& instrument) const override
    {
        instrument = mInstrument;
        return true;
    }
    bool IsDrivenByMapping(uint32_t) override { return false; }
    bool FindMappingDriver(uint32_t, uint32_t&) override { return false; }
    bool IsTerminating() const override { return mTerminating; }
    bool IsStateBeingApplied() const override { return mApplying; }
    void ChangeCaptured(int32_t, uint32_t, const ParamValue&) override {}

    ParamDescriptor& Describe(uint32_t id, const std::string& name, uint64_t flags)
    {
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mName = name;
        descriptor.mFlags = flags;
        return descriptor;
    }

    std::map<uint32_t, ParamDescriptor> mDescriptors;
    ParamDescriptor mNone;
    uint32_t mInstrument = 0;
    bool mTerminating = false;
    bool mApplying = false;
};

// The steps recorded here are never undone: nothing reaches the controller through it.
class NoController : public IUndoController
{
public:
    IParamManager& GetParamManager() override { std::abort(); }
    const InstrumentParamDescProxy& GetParamDescriptors() const override { std::abort(); }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
    bool IsInitialized() const override { return true; }
};

class UndoCaptureTest : public ::testing::Test
{
protected:
    FakeView mView;
    NoController mController;
    // Moved on by a test to let a pending step name run out.
    int64_t mNow = 0;
    UndoSystem mUndo{[this] { return mNow; }, [](std::function<void()> call) {
                         call();
                         return true;
                     }};
    ControllerUndoCapture mCapture{mView, mUndo, mController};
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
        mView.mApplying = c.mApplying;
        mUndo.SetEnabled(!c.mDisabled);
        EXPECT_EQ(mCapture.Qualifies(c.mSource, descriptor), c.mQualifies);
    }
}

TEST_F(UndoCaptureTest, TheSequencersCommandsNameTheNextStepWhenTheyFire)
{
    mView.Describe(1, "ArpSeq_Randomize", kSavedInPreset);
    mView.Describe(2, "ArpSeq_Apply", kSavedInPreset);
    struct SCase
    {
        const char* mName;
        uint32_t mInstrument;
        uint32_t mParam;
        float mValue;
        bool mTerminating;
        bool mNamed;
    };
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
        mNow += 1'000'000'000;
        mView.mInstrument = c.mInstrument;
        mView.mTerminating = c.mTerminating;
        mCapture.Capture(kFirstControllerSource, c.mParam, c.mValue, 0);
        EXPECT_EQ(mUndo.HasPendingTransactionName(), c.mNamed);
    }
}

TEST_F(UndoCaptureTest, AVoiceConversionIsOneStepUntilItsWavetableArrives)
{
    mView.mInstrument = 26;
    mView.Describe(1, "Voice3_ConvertToSynthesis", kSavedInPreset);
    mView.Describe(2, "Voice3_WavetableVoicePath", kSavedInPreset);
    mCapture.Capture(kSourceProcessor, 1, 0.5f, 0);
    EXPECT_FALSE(mUndo.IsInTransaction()) << "only the value 1 converts";
    mCapture.Capture(kSourceProcessor, 1, 1.0f, 0);
    EXPECT_TRUE(mUndo.IsInTransaction());
    mCapture.Capture(kSourceProcessor, 2, 0.0f, 0);
    EXPECT_FALSE(mUndo.IsInTransaction());
}
} // namespace
