/*
 * Sends parameter changes and knob gestures through a test controller and checks which of them
 * become undo transactions, and with which old value. The recorder first filters a change by its
 * source and its parameter; the undo system then groups what is left by time and by open gestures.
 * Time is a fake clock that the tests advance by hand: 200 ms is enough for a change to start its
 * own transaction, 100 ms is not.
 */
#include "UndoTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace UndoTest;

namespace
{
class ParamChangeRecorderTest : public UndoTestBase
{
protected:
    TestController mC;
};

TEST_F(ParamChangeRecorderTest, OnlyQualifyingSourcesAndParametersEnterTheHistory)
{
    struct Case
    {
        const char* mWhat;
        uint32_t mId;
        int32_t mSource;
        bool mRecorded;
    };
    // The ignore rules depend on the source: one parameter is skipped when the processor (3)
    // changes it but recorded from the GUI (10), and another the other way round. Sources 2 and 5
    // are left out even for Amount, which is otherwise recorded.
    for (const Case& c : {Case{"programmatic", kAmountId, 2, false},
                          Case{"linked copy", kAmountId, 5, false},
                          Case{"processor", kAmountId, 3, true},
                          Case{"gui", kAmountId, 10, true},
                          Case{"later gui source", kAmountId, 24, true},
                          Case{"processor, ignored", kProcessorOnlyId, 3, false},
                          Case{"gui, processor ignored", kProcessorOnlyId, 10, true},
                          Case{"gui, ignored", kUiIgnoredId, 10, false},
                          Case{"processor, gui ignored", kUiIgnoredId, 3, true},
                          Case{"file indexer", kIndexerId, 10, false},
                          Case{"sample path", kSamplePathId, 10, true},
                          Case{"not in presets", kNotInPresetId, 10, false}})
    {
        SCOPED_TRACE(c.mWhat);
        // A fresh controller for each row: in a shared one, a change could join the previous row's
        // transaction and leave the count as it was.
        TestController controller;
        controller.Set(c.mId, 0.75f, c.mSource);
        EXPECT_EQ(controller.mUndo.GetNumberOfTransactions(), c.mRecorded ? 1u : 0u);
    }
}

TEST_F(ParamChangeRecorderTest, ForcedRecordingSkipsTheTestsButNotTheGate)
{
    // The table above refuses both this source and this parameter; a direct call to the recorder
    // takes them.
    mC.mParamRecorder.RecordChange(2, kNotInPresetId, 0.5f, 1);
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
    mC.mUndo.SetEnabled(false);
    // Without the wait, a change recorded by mistake would join the first transaction, and the
    // count would stay 1 and hide it.
    mC.mClock.Advance(200);
    mC.mParamRecorder.RecordChange(2, kNotInPresetId, 0.7f, 1);
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
}

TEST_F(ParamChangeRecorderTest, APresetParameterTakesItsOldValueFromThePresetCopy)
{
    JuceKelvoraLib::PresetData& current = mC.mPresetRecorder.mCurrentPresetData;
    // The copy differs from the parameter's own value on purpose, so the description tells which
    // of the two was used as the old one.
    current.mValues["Amount"] = 0.125f;
    mC.Set(kAmountId, 0.5f);
    EXPECT_EQ(mC.mUndo.GetTransactionDescription(1), "Amount : 0.125 --> 0.500");
    // Recording also writes the new value into the copy, which makes it the old value of the next
    // change.
    EXPECT_FLOAT_EQ(current.mValues["Amount"], 0.5f);

    // A data value lives as text in the copy.
    mC.mClock.Advance(200);
    mC.Set(kSampleId, WrapperLib::ParamValue("kick", 4));
    EXPECT_EQ(current.mStringValues["Sample"], "kick");
    mC.mClock.Advance(200);
    mC.Set(kSampleId, WrapperLib::ParamValue("kick", 4));
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 2u); // unchanged: nothing recorded

    // Not saved in presets: the parameter's own value.
    mC.mClock.Advance(200);
    mC.Set(kSamplePathId, 0.5f);
    EXPECT_EQ(mC.mUndo.GetTransactionDescription(3), "P5 : 0.000 --> 0.500");
}

TEST_F(ParamChangeRecorderTest, GesturesAreTrackedOnlyForRecordedEdits)
{
    // An ignored parameter's gesture does not hold the next change in its transaction.
    mC.mParams.BeginParamEdit(kGui, kUiIgnoredId);
    EXPECT_FALSE(mC.mUndo.IsEditInProgress());
    mC.mParams.EndParamEdit(kGui, kUiIgnoredId);
    mC.mParams.BeginParamEdit(kGui, kAmountId);
    EXPECT_TRUE(mC.mUndo.IsEditInProgress());
    mC.mParams.EndParamEdit(kGui, kAmountId);
    EXPECT_FALSE(mC.mUndo.IsEditInProgress());
}

TEST_F(ParamChangeRecorderTest, TwoKnobsHeldTogetherShareAStepUntilBothAreReleased)
{
    // Trace: Amount is held, Cutoff is taken too, and 500 ms pass twice. Neither wait splits the
    // step, as one knob is held throughout, even after Amount is released. The two Cutoff values
    // merge, so the step has one change for each knob.
    mC.mParams.BeginParamEdit(kGui, kAmountId);
    mC.Set(kAmountId, 0.4f);
    mC.mParams.BeginParamEdit(kGui, kCutoffId);
    mC.mClock.Advance(500);
    mC.Set(kCutoffId, 0.5f);
    mC.mParams.EndParamEdit(kGui, kAmountId);
    mC.mClock.Advance(500);
    mC.Set(kCutoffId, 0.6f);
    mC.mParams.EndParamEdit(kGui, kCutoffId);
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
    EXPECT_EQ(mC.mUndo.GetTransaction(1).mChanges.size(), 2u);

    // A change soon after the release still joins; a later one does not.
    mC.mClock.Advance(100);
    mC.Set(kAmountId, 0.45f);
    // No gesture is open any more, so time alone decides, and 200 ms is past the window.
    mC.mClock.Advance(200);
    mC.Set(kAmountId, 0.55f);
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 2u);
}
} // namespace
