// How targets follow their mappings on the message thread: the contributions and the total
// rule, base values kept under the mappings, hardware controls and chains, new targets, undo,
// ranges, envelopes' middle points and range formulas.

#include "PropagationFixture.h"

#include "wrapperlib/src/Macros/IMappingUndoCapture.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <cmath>
#include <limits>
#include <tuple>

using namespace MappingTest;
using testing::HasSubstr;

namespace
{
// One mapping of Macro1 onto a target; the target's total after its base is set.
struct SContributionCase
{
    const char* mLabel;
    const char* mTarget;
    // Runs from 0 to 1 with 0.5 as neutral: the mapping adds (2 * amount - 1) times the envelope's
    // value, so 0 subtracts the full envelope and 1 adds it.
    float mAmount;
    std::vector<std::pair<float, float>> mPoints;
    // Number of active steps, held as a float. n steps use points 0 to n; a value below 1, such as
    // 0.6, leaves no step active and the points between the ends are not used.
    float mSteps;
    float mMacro;
    float mBase;
    float mTotal;
};

// Each case compares clip(base + (2 * amount - 1) * envelope(macro)) with the stored total. For
// "two steps interpolate" the macro at 0.6 lies a fifth of the way from (0.5, 0.9) to (1.0, 1.0),
// so the envelope gives 0.92, and with amount 1 and base 0 the total is 0.92. The switch has the
// same input but holds the step's low point, 0.9.
TEST_F(PropagationTest, ATargetPlaysItsBasePlusWhatItsMappingsAddClippedToTheRange)
{
    // With one active step only the first two points count, which makes this envelope the
    // identity: a macro at 0.3 gives 0.3.
    const std::vector<std::pair<float, float>> line = {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    // The start at 0.2 instead of 0 tells the cases at macro 1.0 apart: without steps the envelope
    // gives y(0) = 0.2, halved by amount 0.75 to 0.1; with two steps it gives the last point's
    // 1.0, halved to 0.5.
    const std::vector<std::pair<float, float>> curve = {{0.0f, 0.2f}, {0.5f, 0.9f}, {1.0f, 1.0f}};
    const std::vector<SContributionCase> cases = {
        {"amount 0.5 adds nothing", "Cutoff", 0.5f, line, 1, 0.3f, 0.4f, 0.4f},
        {"amount 0 subtracts the envelope", "Cutoff", 0.0f, line, 1, 0.3f, 0.8f, 0.5f},
        {"amount 1 adds it, clipped at 1", "Cutoff", 1.0f, line, 1, 0.3f, 0.8f, 1.0f},
        {"clipped at 0", "Cutoff", 0.0f, line, 1, 0.3f, 0.1f, 0.0f},
        {"two steps interpolate", "Cutoff", 1.0f, curve, 2, 0.6f, 0.0f, 0.92f},
        {"a switch takes the step's low point", "Switch", 1.0f, curve, 2, 0.6f, 0.0f, 0.9f},
        {"no active step is the identity", "Cutoff", 0.75f, curve, 0.6f, 0.6f, 0.0f, 0.3f},
        {"at 1.0 without steps: y(0)", "Cutoff", 0.75f, curve, 0.6f, 1.0f, 0.0f, 0.1f},
        {"at 1.0: the last active point", "Cutoff", 0.75f, curve, 2, 1.0f, 0.0f, 0.5f},
        {"a NaN amount has no effect", "Cutoff", kNaN, line, 1, 0.3f, 0.4f, 0.4f},
        {"an infinite point counts as 0", "Cutoff", 1.0f, {{0.0f, 0.0f}, {1.0f, INFINITY}, {1.0f, 1.0f}}, 1, 0.5f, 0.2f,
         0.2f},
    };
    for (const SContributionCase& entry : cases)
    {
        // The cases share one manager and one mapping, so each case stores target, amount,
        // envelope and macro again before it sets the base.
        Target("Macro1_Mapped1", entry.mTarget);
        SetValue("Macro1_0Amount", entry.mAmount);
        Envelope("Macro1", 0, entry.mPoints, entry.mSteps);
        SetValue("Macro1", entry.mMacro);
        // The base comes last because this call is what brings the target to its total; amount,
        // envelope and macro value have to be in place by then.
        mManager->UpdateMappedBaseValue(kSourceHost, Id(entry.mTarget), entry.mBase);
        EXPECT_NEAR(Value(entry.mTarget), entry.mTotal, 1e-5f) << entry.mLabel;
        // The base stays as it was set even where the total was clipped: base 0.8 with a total of
        // 1.0 still reads back as 0.8.
        EXPECT_FLOAT_EQ(BaseOf(entry.mTarget), entry.mBase) << entry.mLabel;
        // The processing path, from the copy that change published, plays the same total.
        const std::map<uint32_t, float> played = ProcessTotals("Macro1", entry.mMacro);
        // Must be an ASSERT: the next line looks the target up with at(), which throws when the
        // processing path reported no total for it.
        ASSERT_EQ(played.count(Id(entry.mTarget)), 1u) << entry.mLabel;
        EXPECT_NEAR(played.at(Id(entry.mTarget)), entry.mTotal, 1e-5f) << entry.mLabel;
    }
}

TEST_F(PropagationTest, TwoMacrosAddBeforeTheTotalIsClipped)
{
    const std::vector<std::pair<float, float>> line = {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    Target("Macro1_Mapped1", "Cutoff");
    Target("Macro2_Mapped1", "Cutoff");
    Envelope("Macro1", 0, line, 1);
    Envelope("Macro2", 0, line, 1);
    SetValue("Macro1_0Amount", 1.0f);
    SetValue("Macro2_0Amount", 0.0f);
    SetValue("Macro1", 0.9f);
    SetValue("Macro2", 0.6f);
    // 0.5 + 0.9 - 0.6: clipping each contribution first would give 0.4.
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.5f);
    EXPECT_NEAR(Value("Cutoff"), 0.8f, 1e-5f);
}

// A turn recomputes every target from its kept base: 0.2 + 1.0 * 0.5 = 0.7 for Cutoff, and 0.4 +
// 0.5 * 0.5 = 0.65 for Reso, whose amount 0.75 halves the envelope. Because the bases stay put,
// repeated turns do not add up.
TEST_F(PropagationTest, TurningAMacroMovesItsTargetsAndKeepsTheirBases)
{
    // The names count differently: mapping parameters start at Mapped1, while amounts, envelopes
    // and totals start at 0, so Macro1_Mapped1 belongs with Macro1_0Amount.
    Target("Macro1_Mapped1", "Cutoff");
    Target("Macro1_Mapped2", "Reso");
    Envelope("Macro1", 0, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    Envelope("Macro1", 1, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    SetValue("Macro1_0Amount", 1.0f);
    SetValue("Macro1_1Amount", 0.75f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.2f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Reso"), 0.4f);

    // This one call stores the macro's own new value as well as moving its targets, which the next
    // expectations check in that order.
    mManager->UpdateMappedOfMappable(kFirstControllerSource, Id("Macro1"), 0.5f);
    EXPECT_FLOAT_EQ(Value("Macro1"), 0.5f);
    EXPECT_NEAR(Value("Cutoff"), 0.7f, 1e-5f);
    EXPECT_NEAR(Value("Reso"), 0.65f, 1e-5f);
    // The mapping's Total parameter repeats the total its target plays, not the base and not the
    // contribution.
    EXPECT_NEAR(Value("Macro1_0Total"), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(BaseOf("Cutoff"), 0.2f);
    EXPECT_FLOAT_EQ(BaseOf("Reso"), 0.4f);
}

// Here the value set is the total the user wants, and the base is solved from it: 0.2 minus the
// macro's contribution of 0.5 gives -0.3. The base is deliberately left outside 0 to 1; clipping
// it to 0 would make the target play 0.5 instead of the 0.2 just set.
TEST_F(PropagationTest, SettingATargetKeepsItsMappingsOnTopOfItsNewBase)
{
    Target("Macro1_Mapped1", "Cutoff");
    Target("Hw1_Mapped1", "Cutoff");
    Envelope("Macro1", 0, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    SetValue("Macro1_0Amount", 1.0f);
    SetValue("Macro1", 0.5f);
    // Starts far from the expected 0 so that the check below fails if the control is not updated.
    SetValue("Hw1", 0.9f);

    mManager->OnMappedParamSet(kFirstControllerSource, Id("Cutoff"), 0.2f);
    EXPECT_NEAR(BaseOf("Cutoff"), -0.3f, 1e-6f);
    // The direct link (the hardware control) follows the base, limited to the range.
    EXPECT_FLOAT_EQ(Value("Hw1"), 0.0f);
}

// The same control is used with two kinds of target. On a plain parameter its value becomes the
// base; on a macro it becomes the macro's value, which then runs on to the macro's targets while
// their bases stay: 0.1 + 0.6 = 0.7 for Cutoff.
TEST_F(PropagationTest, AHardwareControlSetsThePlainParametersBaseOrTurnsTheMacro)
{
    Target("Hw1_Mapped1", "Reso");
    mManager->OnMappableParamChanged(kFirstControllerSource, Id("Hw1"), 0.7f);
    EXPECT_FLOAT_EQ(BaseOf("Reso"), 0.7f);
    EXPECT_FLOAT_EQ(Value("Reso"), 0.7f);

    // Replaces the link to Reso, as the control has a single mapping.
    Target("Hw1_Mapped1", "Macro1");
    Target("Macro1_Mapped1", "Cutoff");
    Envelope("Macro1", 0, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    SetValue("Macro1_0Amount", 1.0f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.1f);
    mManager->OnMappableParamChanged(kFirstControllerSource, Id("Hw1"), 0.6f);
    EXPECT_FLOAT_EQ(Value("Macro1"), 0.6f);
    EXPECT_NEAR(Value("Cutoff"), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(BaseOf("Cutoff"), 0.1f);
}

// The undo history gets what a control moves: the plain parameter it sets, or the control
// itself when it turns a macro; nothing for programmatic changes, nor when the control is
// itself driven by a macro (the macro's change is the user's).
TEST_F(PropagationTest, AControlsChangeIsRecordedForUndoAsWhatItMoves)
{
    // Stores the arguments of each call in order, so that a case can compare the whole list,
    // including an empty one.
    struct SRecordingCapture : IMappingUndoCapture
    {
        void ExecuteSpecialCommand(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force) override
        {
            mCalls.push_back({source, paramId, value.GetFloat(), force});
        }
        std::vector<std::tuple<int32_t, uint32_t, float, int32_t>> mCalls;
    };
    using SCall = std::tuple<int32_t, uint32_t, float, int32_t>;
    struct SCase
    {
        const char* mTarget;
        const char* mControlDrivenBy; // a macro mapping whose target is the control, or ""
        int32_t mSource;
        std::vector<SCall> mRecorded;
    };
    // The last number is the force argument: 0 when the plain target is recorded, 1 when the
    // control itself is recorded because it turns a macro. Source and value are the ones passed to
    // OnMappableParamChanged.
    const SCase cases[] = {
        {"Reso", "", kFirstControllerSource, {SCall{kFirstControllerSource, Id("Reso"), 0.4f, 0}}},
        {"Reso", "", kSourceProgrammatic, {}},
        {"Macro1", "", kFirstControllerSource, {SCall{kFirstControllerSource, Id("Hw1"), 0.4f, 1}}},
        {"Reso", "Macro2_Mapped1", kFirstControllerSource, {}},
    };
    SRecordingCapture capture;
    mManager->SetUndoCapture(&capture);
    for (const SCase& entry : cases)
    {
        // Clears the mapping that drives the control, so that a case without such a driver does
        // not depend on what an earlier one stored.
        Target("Macro2_Mapped1", "");
        Target("Hw1_Mapped1", entry.mTarget);
        if (*entry.mControlDrivenBy != '\0')
            Target(entry.mControlDrivenBy, "Hw1");
        // Storing the mappings above is preparation; only calls caused by the control's change may
        // count.
        capture.mCalls.clear();
        mManager->OnMappableParamChanged(entry.mSource, Id("Hw1"), 0.4f);
        EXPECT_EQ(capture.mCalls, entry.mRecorded) << entry.mTarget << " " << entry.mSource;
    }
    // The capture is a local object, so the manager has to let go of its pointer before the test
    // returns.
    mManager->SetUndoCapture(nullptr);
}

// Min shows the base and Max the total at a full envelope: 0.3 + (2 * 0.75 - 1) = 0.8. The macro's
// current position plays no part in either.
TEST_F(PropagationTest, WithoutRangeEditTheRangeParametersShowBaseAndBaseWithAmount)
{
    Target("Macro1_Mapped1", "Cutoff");
    SetValue("Macro1_0Amount", 0.75f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.3f);
    EXPECT_FLOAT_EQ(Value("Macro1_0Min"), 0.3f);
    EXPECT_FLOAT_EQ(Value("Macro1_0Max"), 0.8f);
    EXPECT_FLOAT_EQ(Value("Macro1_0Base"), 0.3f);
}

// Covers both defences against cycles: a new target is checked along its chain before it is
// stored, and propagation has a length limit for chains that were stored without that check.
TEST_F(PropagationTest, AChainThatReachesItselfIsRefusedAndStopsWhenStoredAnyway)
{
    Target("Hw1_Mapped1", "Macro1");
    // Hw1 already drives Macro1, so this target would close the loop Hw1, Macro1, Hw1. It is
    // refused with one log line and the mapping stays empty at -1.
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Hw1"), 0);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), -1);
    EXPECT_EQ(Lines("would make a mappable drive itself").size(), 1u);

    // A preset may still store a cycle: the propagation stops instead of overflowing.
    Target("Hw1_Mapped1", "Hw1");
    mManager->OnMappableParamChanged(kFirstControllerSource, Id("Hw1"), 0.4f);
    EXPECT_FALSE(Lines("is longer than").empty());
}

// Adds a live undo history to the propagation fixture, for tests that change targets through
// SetMappedParameterModel. Cutoff and Reso start at distinct values that are not at an end of the
// range, so a jump on assignment shows.
class TargetChangeTest : public PropagationTest
{
protected:
    void SetUp() override
    {
        // Has to run first, since the parameters set below belong to what the base fixture builds.
        PropagationTest::SetUp();
        mUndo.SetEnabled(true);
        mPresets.mUndo = &mUndo;
        SetValue("Cutoff", 0.35f);
        SetValue("Reso", 0.6f);
    }
    void TearDown() override
    {
        // mUndo is a member of this class and is destroyed before the base fixture's members, so
        // the presets must drop their pointer while it still exists.
        mPresets.mUndo = nullptr;
        PropagationTest::TearDown();
    }
    // Declared before mUndo because its clock callback reads and advances this value; members are
    // initialised in order of declaration.
    int64_t mNow = 1000000000000;
    // The clock moves on by 1000000000 at each call, so times differ and do not depend on the real
    // clock. The second callable returns false and does not run the function it receives.
    UndoSystem mUndo{[this] { return mNow += 1000000000; }, [](std::function<void()>) { return false; }};
};

TEST_F(TargetChangeTest, ANewMacroTargetStartsAtItsValueWithFullAmountAndRange)
{
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Cutoff"), 0);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff")));
    EXPECT_FLOAT_EQ(Value("Macro1_0Total"), 0.35f);
    EXPECT_FLOAT_EQ(Value("Macro1_0Amount"), 1.0f);
    EXPECT_FLOAT_EQ(Value("Macro1_0Min"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Macro1_0Max"), 1.0f);
    EXPECT_NEAR(Value("Cutoff"), 0.35f, 1e-5f);
}

// A macro has several mappings, so index -1 does not say which one is meant and the call leaves
// neither a target nor an undo step. Hw1 has one mapping, so for it -1 can be resolved to mapping
// 0.
TEST_F(TargetChangeTest, IndexMinusOneOnAMacroDoesNothingAndASingleMappingTakesMappingZero)
{
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Cutoff"), kNoMappingParam);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), -1);
    EXPECT_EQ(mUndo.GetNumberOfTransactions(), 0u);
    mManager->SetMappedParameterModel(Id("Hw1"), Id("Reso"), kNoMappingParam);
    EXPECT_EQ(StoredOf("Hw1_Mapped1"), static_cast<int32_t>(Id("Reso")));
}

// Index 1 is the second mapping, Macro2_Mapped2. Storing Cutoff there empties Macro1_Mapped1, so
// the two macros do not both hold it after an assignment by this route.
TEST_F(TargetChangeTest, ATargetAnotherMacroDrivesIsReleasedFirst)
{
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Cutoff"), 0);
    mManager->SetMappedParameterModel(Id("Macro2"), Id("Cutoff"), 1);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), -1);
    EXPECT_EQ(StoredOf("Macro2_Mapped2"), static_cast<int32_t>(Id("Cutoff")));
}

// A target of a part that is not loaded (an undo step may name one after the part was
// emptied) is refused before anything changes.
TEST_F(TargetChangeTest, ATargetThatNamesNoParameterIsRefused)
{
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Cutoff"), 0);
    // Ids are slot * 60000 + index, so 120001 is index 1 of slot 2, which has no parameters here.
    mManager->SetMappedParameterModel(Id("Macro1"), 120001, 0);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff")));
    // The one transaction is the valid assignment above; the refused call adds none and leaves
    // Cutoff in place.
    EXPECT_EQ(mUndo.GetNumberOfTransactions(), 1u);
    EXPECT_EQ(Lines("to parameter id 120001: no such parameter; refused").size(), 1u);
}

TEST_F(TargetChangeTest, EachChangeIsOneUndoStepThatRestoresThroughTheSameOperation)
{
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Cutoff"), 0);
    // Storing the target a mapping already has is no change, so the history still holds one step.
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Cutoff"), 0);
    ASSERT_EQ(mUndo.GetNumberOfTransactions(), 1u);
    // Descriptions are numbered from 1. The old target's name is empty for a mapping that had
    // none, hence the two spaces before the arrow.
    EXPECT_EQ(mUndo.GetTransactionDescription(1), "Macro1 :  --> Cutoff");
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Reso"), 0);
    ASSERT_EQ(mUndo.GetNumberOfTransactions(), 2u);
    EXPECT_EQ(mUndo.GetTransactionDescription(2), "Macro1 : Cutoff --> Reso");

    mUndo.Undo();
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff")));
    // Undo restores the target through the same setter that records steps, so the count must stay
    // at 2: a restore that recorded itself would grow the history and cut off redo.
    EXPECT_EQ(mUndo.GetNumberOfTransactions(), 2u);
    mUndo.Undo();
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), -1);
    // Both steps are undone at this point, so one redo repeats the first step and gives Cutoff,
    // not Reso.
    mUndo.Redo();
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff")));
    EXPECT_EQ(mUndo.GetNumberOfTransactions(), 2u);
}

TEST_F(PropagationTest, RangeEditByTurningTheMacroMovesOnlyFromControllerSources)
{
    Target("Macro1_Mapped1", "Cutoff");
    Target("Macro1_Mapped2", "Reso");
    Envelope("Macro1", 0, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    Envelope("Macro1", 1, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    SetValue("Macro1_0Amount", 1.0f);
    SetValue("Macro1_1Amount", 1.0f);
    SetValue("Macro1", 0.5f);
    // In this mode the totals to keep are worked out from the Base parameters, here together with
    // a macro value of 0.5 at full amount.
    SetValue("Macro1_0Base", 0.2f);
    SetValue("Macro1_1Base", 0.1f);
    SetValue("Macro1_0Min", 0.1f);
    SetValue("Macro1_0Max", 0.3f);
    SetValue("Macro1_1Min", 0.9f);
    SetValue("Macro1_1Max", 0.2f); // inverted
    SetValue("MacroMinMaxMode", 1.0f);

    // A programmatic source must leave the range as it is; the user's turn is told apart by its
    // controller source.
    mManager->UpdateMacroMappingRange(kSourceProgrammatic, 0, 0);
    EXPECT_FLOAT_EQ(Value("Macro1_0Max"), 0.3f);

    mManager->UpdateMacroMappingRange(kFirstControllerSource, 0, 0);
    // Saved totals: 0.2 + 0.5 = 0.7 and 0.1 + 0.5 = 0.6.
    EXPECT_NEAR(Value("Macro1_0Max"), 0.7f, 1e-5f);
    // The first total, 0.7, lies above its range of 0.1 to 0.3 and becomes the new Max. The
    // second, 0.6, lies inside a range running from 0.9 down to 0.2, and that Max stays.
    EXPECT_NEAR(Value("Macro1_1Max"), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(Value("Macro1_0Min"), 0.1f);
    // Both amounts end at 0.5, where a mapping adds nothing, although the call named only one
    // mapping: the edit covers the macro's other mapping too.
    EXPECT_FLOAT_EQ(Value("Macro1_0Amount"), 0.5f);
    EXPECT_FLOAT_EQ(Value("Macro1_1Amount"), 0.5f);
}

// The macro's position is (total - min) / (max - min), which here would be 0.2 / 0. The range must
// therefore be caught as a special case: amount 0.5 + (max - min) / 2 = 0.5, and the macro keeps
// its 0.25.
TEST_F(PropagationTest, ARangeWithBothEndsAlikeWritesOnlyFiniteValues)
{
    Target("Macro1_Mapped1", "Cutoff");
    Envelope("Macro1", 0, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    SetValue("Macro1", 0.25f);
    SetValue("Macro1_0Min", 0.4f);
    SetValue("Macro1_0Max", 0.4f);
    SetValue("Macro1_0Total", 0.6f);
    // Drops the writes made while preparing, so the loop looks only at what the range update
    // writes.
    mController.mWrites.clear();
    mManager->UpdateMacroMappingRange(kSourceProgrammatic, 0, 0);
    for (const SWrite& write : mController.mWrites)
        if (write.mValue.IsFloat())
            EXPECT_TRUE(std::isfinite(write.mValue.GetFloat())) << write.mId;
    EXPECT_FLOAT_EQ(Value("Macro1_0Amount"), 0.5f);
    EXPECT_FLOAT_EQ(Value("Macro1"), 0.25f);
    // Env0 holds the steps, Env1 to Env3 the X values and Env4 to Env6 the Y values; these two are
    // the Y values of points 0 and 1, a plain rise from 0 to 1.
    EXPECT_FLOAT_EQ(Value("Macro1_0Env4"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Macro1_0Env5"), 1.0f);
}

// Two switches on one macro: the macro goes to the first position where both envelopes
// give the switches their current states; where none exists it goes to the end and the
// envelopes are made to end on the current states.
TEST_F(PropagationTest, SwitchTargetsShareTheMacrosTravel)
{
    struct SCase
    {
        float mSecondSwitch;
        float mMacro;
        float mFirstEnd;  // Y of point 2 of each envelope afterwards
        float mSecondEnd;
    };
    // Both envelopes: off on [0, 0.5], on on [0.5, 1] (two active steps).
    const std::vector<std::pair<float, float>> curve = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}};
    // With both switches on, 0.5 is the first position where both envelopes are on. With Switch on
    // and Switch2 off no position fits, as the envelopes are equal; the macro goes to 1.0 and the
    // second envelope's last Y becomes 0.
    for (const SCase& entry : {SCase{1.0f, 0.5f, 1.0f, 1.0f}, SCase{0.0f, 1.0f, 1.0f, 0.0f}})
    {
        Target("Macro1_Mapped1", "Switch");
        Target("Macro1_Mapped2", "Switch2");
        // Stored again for each case, because the update may rewrite the last point of an
        // envelope.
        Envelope("Macro1", 0, curve, 2);
        Envelope("Macro1", 1, curve, 2);
        // Values other than the defaults, to show that the update sets a switch mapping back to
        // amount 1 and the range 0 to 1.
        SetValue("Macro1_1Amount", 0.3f);
        SetValue("Macro1_1Max", 0.4f);
        SetValue("Switch", 1.0f);
        SetValue("Switch2", entry.mSecondSwitch);
        mManager->UpdateMacroMappingRange(kSourceProgrammatic, 0, 1);
        EXPECT_FLOAT_EQ(Value("Macro1"), entry.mMacro) << entry.mSecondSwitch;
        EXPECT_FLOAT_EQ(Value("Macro1_0Env6"), entry.mFirstEnd) << entry.mSecondSwitch;
        EXPECT_FLOAT_EQ(Value("Macro1_1Env6"), entry.mSecondEnd) << entry.mSecondSwitch;
        EXPECT_FLOAT_EQ(Value("Macro1_1Amount"), 1.0f) << entry.mSecondSwitch;
        EXPECT_FLOAT_EQ(Value("Macro1_1Min"), 0.0f) << entry.mSecondSwitch;
        EXPECT_FLOAT_EQ(Value("Macro1_1Max"), 1.0f) << entry.mSecondSwitch;
    }
}

TEST_F(PropagationTest, AContinuousRangeMovesTheMacroToWhereTheTargetKeepsItsValue)
{
    Target("Macro1_Mapped1", "Cutoff");
    Envelope("Macro1", 0, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    SetValue("Macro1_0Min", 0.2f);
    SetValue("Macro1_0Max", 0.6f);
    SetValue("Macro1_0Total", 0.3f);
    mManager->UpdateMacroMappingRange(kSourceProgrammatic, 0, 0);
    EXPECT_FLOAT_EQ(Value("Macro1_0Amount"), 0.7f);
    EXPECT_NEAR(Value("Macro1"), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(BaseOf("Cutoff"), 0.2f);
}

TEST_F(PropagationTest, AnEnvelopesMiddlePointIsAddedOnlyOffTheCurve)
{
    // The envelope holds parameter ids rather than values, so this reference can be taken before
    // the points are stored.
    const MappingEnvelope& envelope = mManager->GetSlot(0).mFamilyMappings.at("Macro1_Mapped").mEnvelopes.at(0);
    Envelope("Macro1", 0, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    // (0.5, 0.5) lies on the straight line, so nothing is added and the steps stay at one, stored
    // as 1/3 of the three possible.
    EXPECT_FALSE(mManager->SetEnvelopeMidPoint(envelope, 0.5f, 0.5f));
    EXPECT_NEAR(Value("Macro1_0Env0"), 1.0f / 3.0f, 1e-6f);

    EXPECT_TRUE(mManager->SetEnvelopeMidPoint(envelope, 0.25f, 0.5f));
    EXPECT_NEAR(Value("Macro1_0Env0"), 2.0f / 3.0f, 1e-6f);
    // Three X values, then three Y values. The old end point (1, 1) has moved from point 1 to
    // point 2 to make room for (0.25, 0.5).
    const float expected[] = {0.0f, 0.25f, 1.0f, 0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(Value("Macro1_0Env" + std::to_string(1 + i)), expected[i]) << i;
}

// An empty text gives the default silently, as it means no formula; a text that cannot be
// evaluated gives the default and one log line. With v = 0.2, "v*2" gives 0.4.
TEST_F(PropagationTest, RangeFormulasFallBackToTheDefault)
{
    struct SCase
    {
        const char* mText;
        std::map<std::string, double> mVariables;
        float mResult;
        bool mLogged;
    };
    const SCase cases[] = {{"", {}, 0.5f, false},
                           {"0.25", {}, 0.25f, false},
                           {"abc", {}, 0.5f, true},
                           {"v*2", {{"v", 0.2}}, 0.4f, false},
                           {"v*(", {{"v", 0.2}}, 0.5f, true}};
    for (const SCase& entry : cases)
    {
        // The log is kept across the cases, so only the increase counts. The empty text would
        // otherwise match the line of any other formula.
        const size_t before = Lines(std::string("Invalid formula ") + entry.mText).size();
        EXPECT_FLOAT_EQ(mManager->EvaluateMappingFormula(entry.mText, entry.mVariables, 0.5f), entry.mResult)
            << entry.mText;
        EXPECT_EQ(Lines(std::string("Invalid formula ") + entry.mText).size() - before, entry.mLogged ? 1u : 0u)
            << entry.mText;
    }
}
} // namespace

namespace
{
// A value set from outside is taken as the wanted total, so the base becomes 0.6 - 0.25 = 0.35,
// with 0.25 coming from the macro at full amount.
TEST_F(TargetChangeTest, MovingATargetFromTheEditorOrHostKeepsTheMacrosEffectOnTop)
{
    mManager->SetMappedParameterModel(Id("Macro1"), Id("Cutoff"), 0);
    Envelope("Macro1", 0, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1);
    SetValue("Macro1", 0.25f);
    // The casts give both constants one type, which a loop over a braced list needs.
    for (const int32_t source : {int32_t(kFirstControllerSource), int32_t(kSourceHost)})
    {
        mController.SetParamValue(source, Id("Cutoff"), 0.6f);
        EXPECT_NEAR(BaseOf("Cutoff"), 0.35f, 1e-6f) << source;
    }
    // The manager's own writes and programmatic ones leave the base alone.
    mController.SetParamValue(kSourceProgrammatic, Id("Cutoff"), 0.9f);
    // Had the programmatic write been treated like the two sources above, the base would now be
    // 0.9 - 0.25 = 0.65.
    EXPECT_NEAR(BaseOf("Cutoff"), 0.35f, 1e-6f);
}
} // namespace
