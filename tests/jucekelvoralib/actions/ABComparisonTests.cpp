/*
 * Checks an action that keeps a second copy of the sound and swaps it with the live one. The
 * action is built over a fake parameter model, through a builder that supplies a preset manager
 * with a real undo history. Tests edit the model directly, call the switch or the duplicate, and
 * read the outcome from a text summary of the sound, the recorded writes or the action's two
 * stored states. The history's clock and its deferred work are in the test's hands, so time moves
 * and queued work runs when a test says so.
 */
#include "ActionsTestSupport.h"
#include "FakeParamModel.h"

#include "jucekelvoralib/src/actions/localpresets/ABComparison.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "wrapperlib/src/Undo/UndoSystem.h"

#include <deque>
#include <functional>
#include <stdexcept>

namespace DispatchersTest
{
namespace ABComparisonFile
{
// Ids 0 to 6 form the first range compared, with kLastVst as its inclusive end.
constexpr uint32_t kV0 = 0, kV1 = 1, kBig = 2, kVariable = 3, kUnsaved = 4, kExcluded = 5, kLastVst = 6;
// The second range compared starts at 0x80000000 and ends with kLastInternal. kABView lies above
// the first range and below the second, so the view parameter does not count as part of the sound.
constexpr uint32_t kInternal0 = 0x80000000u, kLastInternal = 0x80000001u, kABView = 100;

// Seed 1 gives 1, 8, 15 and so on, wrapping at 256. Two different seeds differ at every position,
// so data from the wrong state cannot pass for the right one.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// Hands out a real undo history in place of the fake's own, so undo and redo run through the
// actual transaction code.
class HistoryPresets : public UITest::FakePresetManager
{
public:
    IUndoSystem* GetUndoSystem() override { return &mHistory; }

    int64_t mNow = 1000000000000LL;
    std::deque<std::function<void()>> mQueue;
    // The two functions read mNow and mQueue, which are declared first and therefore exist before
    // the history and outlive it.
    WrapperLib::UndoSystem mHistory{[this] { return mNow; },
                                    [this](std::function<void()> work) {
                                        // The work is only stored and reported as accepted; it
                                        // runs when a test takes it from the queue.
                                        mQueue.push_back(std::move(work));
                                        return true;
                                    }};
};

// A controller whose writes fail.
class ThrowingController : public FakeController
{
public:
    using FakeController::FakeController;
    // Throws before the model is touched, so the parameter keeps its value.
    void SetValue(float, bool) override { throw std::runtime_error("write refused"); }
};

class HistoryBuilder : public FakeModelBuilder
{
public:
    HistoryBuilder(FakeParamModel& model, IPresetManager& presets)
        : FakeModelBuilder(model), mModel(model), mPresets(presets)
    {
    }
    IPresetManager* GetPresetManager() override { return &mPresets; }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent* component,
                                                                    IViewControlled* view) override
    {
        // One chosen id gets the failing controller and the others get the ordinary fake. The
        // default of mThrowingId matches no id used here, so nothing fails unless a test sets it,
        // and it must do so before the action creates its controllers.
        if (id == mThrowingId)
            return new ThrowingController(mModel, id, view);
        return FakeModelBuilder::CreateParameterController(id, component, view);
    }

    uint32_t mThrowingId = 0xFFFFFFFFu;

private:
    FakeParamModel& mModel;
    IPresetManager& mPresets;
};

class ABComparisonTest : public ActionTest
{
protected:
    ABComparisonTest()
    {
        mModel.mParams.clear();
        mModel.mParams[kV0] = {"V0", {}, 0.1f, false, {}};
        mModel.mParams[kV1] = {"V1", {}, 0.2f, false, {}};
        mModel.mParams[kBig] = {"Big", {}, 0.0f, true, Pattern(7000, 1)};
        mModel.mParams[kVariable] = {"Variable", {}, 0.0f, true, Pattern(3, 9)};
        mModel.mParams[kVariable].mVariableSize = true;
        mModel.mParams[kUnsaved] = {"Unsaved", {}, 0.3f, false, {}};
        // Unsaved and Excluded both have ids inside the first range, so it is these marks, the
        // flags here and mExcludedFromComparison below, that keep them out of the comparison.
        mModel.mParams[kUnsaved].mFlags = 0x8 | 0x4;
        mModel.mParams[kExcluded] = {"Excluded", {}, 0.4f, false, {}};
        mModel.mParams[kExcluded].mExcludedFromComparison = true;
        mModel.mParams[kLastVst] = {"LastVSTParam", {}, 0.6f, false, {}};
        mModel.mParams[kInternal0] = {"I0", {}, 0.7f, false, {}};
        mModel.mParams[kLastInternal] = {"LastInternalParam", {}, 0.8f, false, {}};
        mModel.mParams[kABView] = {"ABView", {}, 0.0f, false, {}};
    }

    // The three parameters give the end of the first range, the end of the second and the view.
    // Both stored states start from the model as it is now, so a test that needs other parameters
    // has to change the model before this call.
    std::unique_ptr<ABComparison> Make(const std::string& params = R"(<multiple_params param="LastVSTParam"/>
        <multiple_params param="LastInternalParam"/><multiple_params param="ABView"/>)")
    {
        UITest::Xml xml("<abcomparison>" + params + "</abcomparison>");
        std::unique_ptr<ABComparison> action(ABComparison::Create(xml.Root(), "ab", mBuilder.GetShared()));
        action->onAllGUILoaded();
        // Drops whatever was written during the set-up, so that Written reports later writes
        // alone.
        mModel.TakeWrites();
        return action;
    }

    // The sound as "%g" values and data lengths with a checksum of their bytes.
    std::string Sound()
    {
        // Covers the compared parameters and leaves out Unsaved, Excluded and the view, so a
        // toggled view does not change the text. The checksum multiplies before it adds and thus
        // depends on the order of the bytes; it wraps at 32 bits.
        std::string text;
        for (uint32_t id : {kV0, kV1, kLastVst, kInternal0, kLastInternal})
            text += Number(mModel.Param(id).mValue) + " ";
        for (uint32_t id : {kBig, kVariable})
        {
            uint32_t sum = 0;
            for (uint8_t byte : mModel.Param(id).mData)
                sum = sum * 31 + byte;
            text += std::to_string(mModel.Param(id).mData.size()) + ":" + std::to_string(sum) + " ";
        }
        return text;
    }

    // The parameters written since the last look: "set <id>" or "data <id>".
    std::vector<std::string> Written()
    {
        std::vector<std::string> targets;
        // Cuts at the second space, which keeps the kind and the id and drops the value. A write
        // without a second space is kept whole, because find then returns npos.
        for (const std::string& write : mModel.TakeWrites())
            targets.push_back(write.substr(0, write.find(' ', write.find(' ') + 1)));
        return targets;
    }

    // An edit of the user: V0, the 7000 bytes and the variable data, whose length changes.
    void Edit()
    {
        mModel.Change(kV0, 0.5f);
        mModel.ChangeData(kBig, Pattern(7000, 77));
        mModel.ChangeData(kVariable, Pattern(9000, 5));
    }

    // The history learns the time from mNow alone, so time stands still for it until this is
    // called.
    void NextStep() { mPresets.mNow += 1000000000LL; }

    FakeParamModel mModel;
    HistoryPresets mPresets;
    // Declared last because it keeps references to the model and the presets, which must be
    // constructed before it and destroyed after it.
    HistoryBuilder mBuilder{mModel, mPresets};
};

TEST_F(ABComparisonTest, TwoSwitchesBringEveryParameterBack)
{
    auto ab = Make();
    const std::string a = Sound();
    Edit();
    const std::string b = Sound();
    ASSERT_NE(a, b);
    // These are copies, taken while the live side is the edited sound and the other side the
    // original, so the comparison after two switches is against a fixed snapshot.
    const ABComparison::Values current = ab->GetCurrentValues(), other = ab->GetOtherValues();
    const ABComparison::Data currentData = ab->GetCurrentData(), otherData = ab->GetOtherData();
    ab->SwitchStates();
    EXPECT_EQ(Sound(), a);
    ab->SwitchStates();
    EXPECT_EQ(Sound(), b);
    EXPECT_EQ(ab->GetCurrentValues(), current);
    EXPECT_EQ(ab->GetOtherValues(), other);
    EXPECT_EQ(ab->GetCurrentData(), currentData);
    EXPECT_EQ(ab->GetOtherData(), otherData);
    // The variable data started at 3 bytes; its new length must survive the way there and back.
    EXPECT_EQ(ab->GetCurrentData().at(kVariable).size(), 9000u);
}

TEST_F(ABComparisonTest, ASwitchWritesTheDifferingValuesAndAllData)
{
    auto ab = Make();
    mModel.Change(kV0, 0.5f);
    ab->SwitchStates();
    // V0 is the one number that differs, so the other numbers are not written. The two data
    // parameters are written although their bytes are the same on both sides.
    EXPECT_EQ(Written(), (std::vector<std::string>{"set 0", "data 2", "data 3"}));
    // Copies the live state over the stored one. The numbers then agree on both sides, while data
    // is still written without being compared.
    ab->DuplicateCurrentState();
    ab->SwitchStates();
    EXPECT_EQ(Written(), (std::vector<std::string>{"data 2", "data 3"})) << "after a duplicate no value differs";
}

TEST_F(ABComparisonTest, ASwitchWritesEachValueInsideAGestureOfItsParameter)
{
    auto ab = Make();
    mModel.Change(kV0, 0.5f);
    // The edit above is not what is tested, so what it left in the list is removed and the gesture
    // below comes from the switch alone.
    mModel.mHostEdits.clear();
    ab->SwitchStates();
    EXPECT_EQ(mModel.mHostEdits, (std::vector<std::string>{"begin 0", "perform 0", "end 0"}));
    ab->SwitchStates();
    EXPECT_EQ(mModel.FirstPerformOutsideAGesture(), "");
}

TEST_F(ABComparisonTest, AFailedSwitchInsideAClickIsLoggedAndEnds)
{
    // Set before Make, because the controllers are created there.
    mBuilder.mThrowingId = kV0;
    auto ab = Make();
    mModel.Change(kV0, 0.5f);
    Button button("switch", false);
    button.setBounds(0, 0, 20, 20);
    ASSERT_TRUE(SignalConnector(&button, ab.get()).Connect("MouseUpVoid", "SwitchStates"));
    ASSERT_TRUE(SignalConnector(ab.get(), &Target("out")).Connect("StartSwitchingStates", "int"));
    // The switch runs inside a mouse event, so the exception must stop at the signal dispatch and
    // be logged. The announcement still ends with 0, and a listener is not left believing that a
    // switch is in progress.
    EXPECT_NO_THROW(button.mouseUp(::ActionTest::MouseWith(button, ::ActionTest::kLeft)));
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(1)", "out.int(0)"}));
    const std::vector<std::string> errors = LoggedTexts("gui", "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SwitchStates: write refused"), std::string::npos) << errors[0];
    EXPECT_TRUE(mPresets.mHistory.IsEnabled()) << "the history records again";
}

TEST_F(ABComparisonTest, OnlyParametersOfTheSoundAreCompared)
{
    auto ab = Make();
    std::vector<uint32_t> ids;
    for (const auto& entry : ab->GetCurrentValues())
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<uint32_t>{kV0, kV1, kLastVst, kInternal0, kLastInternal}));
    // Big and Variable, which hold bytes and are therefore missing from the values above.
    EXPECT_EQ(ab->GetCurrentData().size(), 2u);
}

TEST_F(ABComparisonTest, UndoAndRedoOfASwitchSwitchAgainAndToggleTheView)
{
    auto ab = Make();
    const std::string a = Sound();
    Edit();
    const std::string b = Sound();
    NextStep();
    Invoke<e_void_void>(*ab, "SwitchStates");
    ASSERT_EQ(mPresets.mHistory.GetTransactionDescription(1), "Switch A / B");
    NextStep();
    mPresets.mHistory.Undo();
    EXPECT_EQ(Sound(), b);
    // The slot itself leaves the view alone, so it is still 0 after the switch. Undo flips it to 1
    // and redo flips it back to 0.
    EXPECT_EQ(mModel.Param(kABView).mValue, 1.0f);
    NextStep();
    mPresets.mHistory.Redo();
    EXPECT_EQ(Sound(), a);
    EXPECT_EQ(mModel.Param(kABView).mValue, 0.0f);
    EXPECT_EQ(mPresets.mHistory.GetNumberOfTransactions(), 1u) << "the undo's own switch is no step";
}

TEST_F(ABComparisonTest, UndoOfADuplicateRestoresTheOtherStateOnly)
{
    auto ab = Make();
    const ABComparison::Values other = ab->GetOtherValues();
    const ABComparison::Data otherData = ab->GetOtherData();
    Edit();
    NextStep();
    Invoke<e_void_void>(*ab, "DuplicateState");
    EXPECT_EQ(ab->GetOtherValues(), ab->GetCurrentValues());
    const std::string edited = Sound();
    // Emptied so that any write seen after the undo must come from the undo.
    mModel.TakeWrites();
    NextStep();
    mPresets.mHistory.Undo();
    EXPECT_EQ(ab->GetOtherValues(), other);
    EXPECT_EQ(ab->GetOtherData(), otherData);
    // A duplicate changes the stored side alone, so undoing it has nothing to write to the live
    // sound, and the user's edit stays.
    EXPECT_TRUE(mModel.TakeWrites().empty());
    EXPECT_EQ(Sound(), edited);
}

TEST_F(ABComparisonTest, StepsOfADestroyedComparisonDoNothing)
{
    auto ab = Make();
    Edit();
    NextStep();
    ab->SwitchStates();
    // The history still holds the step of the switch, whose action no longer exists. Undoing it
    // must neither reach into the destroyed object nor write a parameter.
    ab.reset();
    mModel.TakeWrites();
    NextStep();
    mPresets.mHistory.Undo();
    EXPECT_TRUE(mModel.TakeWrites().empty());
    EXPECT_EQ(mPresets.mHistory.GetCurrentTransactionNumber(), 0) << "the step counts as undone";
}

TEST_F(ABComparisonTest, ASwitchIsAnnouncedBeforeAndAfter)
{
    auto ab = Make();
    RecordingTarget& out = Target("out");
    ASSERT_TRUE(SignalConnector(ab.get(), &out).Connect("StartSwitchingStates", "int"));
    ab->SwitchStates();
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(1)", "out.int(0)"}));
}

TEST_F(ABComparisonTest, BuildErrors)
{
    // Building has to throw a CException; its message is compared without the source position at
    // the end.
    const auto refusal = [this](const std::string& params) {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(params); }));
    };
    EXPECT_EQ(refusal(R"(<multiple_params param="LastVSTParam"/><multiple_params param="LastInternalParam"/>)"),
              "[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.");
    mModel.mParams[70000] = {"Far", {}, 0.0f, false, {}};
    // Three parameters are given, but V0 stands where LastVSTParam belongs, so the count alone
    // does not satisfy the check.
    EXPECT_EQ(refusal(R"(<multiple_params param="V0"/><multiple_params param="LastInternalParam"/>
                         <multiple_params param="ABView"/>)"),
              "[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.");
    // Moves the end of the first range to id 70000. Ids are counted across the range, gaps
    // included: 0 to 70000 are 70001, plus 2 internal ones makes 70003, above the limit of 65536.
    mModel.mParams[70000].mName = "LastVSTParam";
    mModel.mParams.erase(kLastVst);
    EXPECT_EQ(refusal(R"(<multiple_params param="LastVSTParam"/><multiple_params param="LastInternalParam"/>
                         <multiple_params param="ABView"/>)"),
              "[AB Comparison] 70003 parameters to compare, at most 65536");
}

TEST_F(ABComparisonTest, AStepHoldingASwitchOfADestroyedComparisonIsUndoneWhole)
{
    auto ab = Make();
    Edit();
    NextStep();
    // The open transaction gathers the switch and the change added below into a single step, which
    // is why one transaction is counted afterwards.
    mPresets.mHistory.BeginTransaction("edit", false);
    ab->SwitchStates();
    int othersUndone = 0;
    mPresets.mHistory.AddLambdaChange([] { return true; },
                                      [&othersUndone] {
                                          ++othersUndone;
                                          return true;
                                      },
                                      "restore");
    mPresets.mHistory.EndTransaction(false);
    ASSERT_EQ(mPresets.mHistory.GetNumberOfTransactions(), 1u);
    ab.reset();
    NextStep();
    mPresets.mHistory.Undo();
    // The undo may hand parts of its work to the queue, and that work may queue more, so the loop
    // runs until nothing is left.
    while (!mPresets.mQueue.empty())
    {
        // Taken out of the queue before it runs, as running it can add to the same queue.
        auto work = std::move(mPresets.mQueue.front());
        mPresets.mQueue.pop_front();
        NextStep();
        work();
    }
    EXPECT_EQ(othersUndone, 1) << "the change after the switch is undone too";
    EXPECT_EQ(mPresets.mHistory.GetCurrentTransactionNumber(), 0);
    EXPECT_FALSE(mPresets.mHistory.IsBusy());
}

TEST_F(ABComparisonTest, TheViewFollowsSwitchUndoAndRedo)
{
    auto ab = Make();
    const std::string a = Sound();
    Edit();
    const std::string b = Sound();
    const struct
    {
        const char* mStep;
        std::function<void()> mRun;
        float mView;
        // The expected pairs are 1 with the first sound, 0 with the edited one and 1 with the
        // first again: view and sound have to move together.
        std::string mSound;
    } steps[] = {
        // The switch button toggles the view, then calls the slot.
        {"switch",
         [&] {
             mModel.Change(kABView, 1.0f);
             Invoke<e_void_void>(*ab, "SwitchStates");
         },
         1.0f, a},
        {"undo", [&] { mPresets.mHistory.Undo(); }, 0.0f, b},
        {"redo", [&] { mPresets.mHistory.Redo(); }, 1.0f, a},
    };
    for (const auto& step : steps)
    {
        NextStep();
        step.mRun();
        EXPECT_FLOAT_EQ(mModel.Param(kABView).mValue, step.mView) << step.mStep;
        EXPECT_EQ(Sound(), step.mSound) << step.mStep;
    }
    // Undo and redo move along the one recorded step and add none of their own.
    EXPECT_EQ(mPresets.mHistory.GetNumberOfTransactions(), 1u);
    EXPECT_EQ(mPresets.mHistory.GetTransactionDescription(1), "Switch A / B");
}

TEST_F(ABComparisonTest, UndoOfADuplicateWithoutDataRestoresTheNumbers)
{
    // Removed before Make, so the action starts with no data parameters and the undo step has
    // numbers alone to restore.
    mModel.mParams.erase(kBig);
    mModel.mParams.erase(kVariable);
    auto ab = Make();
    const ABComparison::Values other = ab->GetOtherValues();
    mModel.Change(kV0, 0.5f);
    NextStep();
    Invoke<e_void_void>(*ab, "DuplicateState");
    EXPECT_NE(ab->GetOtherValues(), other);
    NextStep();
    mPresets.mHistory.Undo();
    EXPECT_EQ(ab->GetOtherValues(), other);
    EXPECT_TRUE(ab->GetOtherData().empty());
    EXPECT_TRUE(ab->GetCurrentData().empty());
    EXPECT_FLOAT_EQ(mModel.Param(kV0).mValue, 0.5f);
}
} // namespace ABComparisonFile
} // namespace DispatchersTest
