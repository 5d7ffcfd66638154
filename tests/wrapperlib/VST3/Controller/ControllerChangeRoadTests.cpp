// The one road every parameter change takes: what each source stores, announces, marks
// and sends, the links it follows, the "MIDI Channel" pulse and the undo capture.
#include "ControllerParametersTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Gives each rule of the road a parameter of its own: Cutoff is the ordinary case, Quiet and
// Unsaved must not mark the preset, Level is a meter, and NoUiHistory stays out of the undo
// history. The internal ones are not open to the host's setParamNormalized.
LoaderTest::SDescription RoadDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" mappable=\"1\" mapping_param=\"CutoffMap\"/>"
                       "<param name=\"Quiet\" defaultvalnorm=\"0.25\" notsetmodified=\"1\"/>"
                       "<param name=\"Unsaved\" defaultvalnorm=\"0.25\" savedinstate=\"0\" savedinpreset=\"0\"/>"
                       "<param name=\"Level\" ismetervalue=\"1\" defaultvalnorm=\"0\"/>";
    description.mInternal = "<param name=\"LinkA\" defaultvalnorm=\"0\"/>"
                            "<param name=\"LinkB\" defaultvalnorm=\"0\"/>"
                            "<param name=\"Gate\" defaultvalnorm=\"0\"/>"
                            "<param name=\"Macro\" defaultvalnorm=\"0\"/>"
                            "<param name=\"NoUiHistory\" defaultvalnorm=\"0\" historyignorefromUI=\"1\"/>"
                            "<param name=\"CutoffMap\" datasize=\"4\" mappable_param=\"Cutoff\" "
                            "is_mapping_param=\"1\"/>";
    return description;
}

class RoadController : public ParamsController
{
public:
    // The undo history on a clock that moves 10 s per reading: every captured change is a
    // step of its own, and nothing waits for the quiet time after a clear.
    RoadController()
    {
        // The first function is the clock, the second runs deferred calls. Running them at once
        // means that a captured step is already in the history when SetParamValue returns, so
        // tests can count transactions straight away.
        GetUndoSystem()->SetTiming([this] { return mNow += 10'000'000'000; },
                                   [](std::function<void()> call) {
                                       call();
                                       return true;
                                   });
    }

    // As initialize has it from its start on.
    void SetHostContext(Steinberg::FUnknown* context) { hostContext = context; }

    // Counts nanoseconds: the first reading gives 10,000,000,000, which is 10 s. It is initialised
    // before the constructor body runs, so the clock may be read as soon as it is installed.
    int64_t mNow = 0;
};

class ChangeRoadTest : public ParametersFixture
{
protected:
    // Parameters come first, since the ids and the listener depend on them. The host handler and
    // the preset manager are in place before the initialized flag goes up, because from then on
    // editor changes are sent to the host.
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // A new file name for each test of the process, so no test reads a description left by
        // another.
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Read(RoadDescription(), "road-" + std::to_string(++count) + ".xml"));
        mRoad = new RoadController;
        mController = mRoad;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
        mRoad->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
        mController->setComponentHandler(&mHost);
        mController->mInitialized = true;
        mCutoff = IdOf("Cutoff");
        mController->FindParam(mCutoff)->AddListener(&mListener);
    }

    void TearDown() override
    {
        // Taken down before the base teardown, so that it does not run on a controller that still
        // counts as initialized. The null check covers a SetUp that stopped before making one.
        if (mController != nullptr)
            mController->mInitialized = false;
        ParametersFixture::TearDown();
    }

    // Reads the edited preset's own mark, which is where a change of a saved parameter shows up.
    // Tests clear it first, so that it speaks for a single change.
    bool Modified() const { return mRoad->GetPresetManager()->GetEditedPreset().mModified; }
    void ClearModified() { mRoad->GetPresetManager()->SetEditedPresetModified(false); }
    size_t PerformEdits() const
    {
        size_t count = 0;
        // rfind with position 0 can match only at the start of the text, so this is a prefix test:
        // "begin" and "end" entries are not counted.
        for (const std::string& call : mHost.mCalls)
            count += call.rfind("perform ", 0) == 0 ? 1 : 0;
        return count;
    }

    // Points to the same object as mController; the derived type is needed for SetHostContext.
    RoadController* mRoad = nullptr;
    HostRecorder mHost;
    ParamValueRecorder mListener;
    uint32_t mCutoff = 0;
};

TEST_F(ChangeRoadTest, EachSourceStoresAnnouncesMarksAndSendsAsItsRowSays)
{
    struct SCase
    {
        // One row of the table: the source, the value left in the parameter, then whether the
        // listener, the host and the preset's modified mark each react.
        int32_t mSource;
        float mStored;
        bool mNotified;
        bool mPerformEdit;
        bool mModified;
    };
    // Sources 1 and 4 (the loads) store quietly: the refresh that ends a load announces them. A
    // mapping's target (8) is not sent on the road; the host is told it once the change ends.
    // The controller's own value (2) outside any gesture is no edit the host hears.
    const SCase cases[] = {
        {0, 0.75f, true, false, true},  {1, 0.75f, false, false, false}, {2, 0.75f, true, false, true},
        {3, 0.75f, true, false, false}, {4, 0.75f, false, false, false}, {5, 0.75f, true, false, true},
        {6, 0.25f, true, false, true},  {7, 0.75f, true, false, true},   {8, 0.75f, true, true, false},
        {9, 0.75f, true, true, true},   {10, 0.75f, true, true, true},   {24, 0.75f, true, true, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("source " + std::to_string(c.mSource));
        // Back to 0.25 before every row, so that 0.75 is a real change each time. The mark and
        // both recordings are cleared after this reset, otherwise its traces would be counted for
        // the row.
        mController->SetParamValue(kSourceState, mCutoff, 0.25f);
        ClearModified();
        mListener.mNotifications.clear();
        mHost.mCalls.clear();

        const int32_t result = mController->SetParamValue(c.mSource, mCutoff, 0.75f);
        // The return value tells whether the value was stored: 1 for a stored change, 0 for the
        // show-only source, which leaves 0.25 in place.
        EXPECT_EQ(result, c.mSource == kSourceShowOnly ? 0 : 1);
        EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), c.mStored);
        // Asserted and not merely expected, because the block below reads the first entry.
        ASSERT_EQ(mListener.mNotifications.size(), c.mNotified ? 1u : 0u);
        if (c.mNotified)
        {
            // The listener gets the new 0.75 even from the show-only source, where the parameter
            // itself still reads 0.25.
            EXPECT_FLOAT_EQ(mListener.mNotifications[0].mValue.GetFloat(), 0.75f);
            EXPECT_EQ(mListener.mNotifications[0].mSource, c.mSource);
        }
        EXPECT_EQ(PerformEdits(), c.mPerformEdit ? 1u : 0u);
        EXPECT_EQ(Modified(), c.mModified);
    }
}

TEST_F(ChangeRoadTest, FlagsAndEqualValuesLeaveThePresetUnmodified)
{
    // NaN is unequal to everything, so a bare "not equal" test would take it for a change and mark
    // the preset.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        const char* mName;
        const char* mParam;
        float mStart;
        float mValue;
        bool mModified;
    };
    const SCase cases[] = {
        {"a changed preset parameter", "Cutoff", 0.25f, 0.5f, true},
        {"the same value again", "Cutoff", 0.5f, 0.5f, false},
        {"NaN compared with a value", "Cutoff", 0.5f, nan, false},
        {"notsetmodified", "Quiet", 0.25f, 0.5f, false},
        {"saved nowhere", "Unsaved", 0.25f, 0.5f, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Every row sets its own start value, so the rows do not depend on each other. The mark is
        // cleared afterwards and answers for the second change alone.
        mController->SetParamValue(kSourceState, IdOf(c.mParam), c.mStart);
        ClearModified();
        mController->SetParamValue(kFirstControllerSource, IdOf(c.mParam), c.mValue);
        EXPECT_EQ(Modified(), c.mModified);
    }
}

TEST_F(ChangeRoadTest, EditorGestureReachesTheHostAsBeginPerformEnd)
{
    mController->BeginParamEdit(kFirstControllerSource, mCutoff);
    mController->SetParamValue(kFirstControllerSource, mCutoff, 0.5f);
    mController->EndParamEdit(kFirstControllerSource, mCutoff);
    const std::string id = std::to_string(mCutoff);
    // The list must match in full and in order: a perform outside the begin and end pair, or a
    // second one, would fail here. The recorder writes values with six decimals.
    EXPECT_THAT(mHost.mCalls, testing::ElementsAre("begin " + id, "perform " + id + " 0.500000", "end " + id));
}

// The host hears as an edit what a user changed, inside the gesture the editor opened: a value
// for the user joins it. The controller's own value outside any gesture (a reset following
// another choice, a pulse) is no edit; the editor's own value outside one still reaches the
// host, unframed, the fault the whole layout's check names. A parameter the host does not show
// (the meter) hears nothing, gesture or not.
TEST_F(ChangeRoadTest, TheHostHearsAsEditsOnlyWhatAGestureOfTheEditorCovers)
{
    const std::string id = std::to_string(mCutoff);
    struct SCase
    {
        const char* mName;
        // The change is kept as a function because the rows differ in their calls and not just in
        // their values. It captures by reference, so it must run while the ids above are in scope.
        std::function<void()> mChange;
        std::vector<std::string> mHeard;
    };
    const uint32_t level = IdOf("Level");
    const SCase cases[] = {
        {"a value for the user inside the editor's gesture",
         [&] {
             mController->BeginParamEdit(kFirstControllerSource, mCutoff);
             // Takes no source. The expected list shows a single begin and end, so the value joins
             // the open gesture instead of opening another.
             mController->SetParamValueForUser(mCutoff, ParamValue(0.5f));
             mController->EndParamEdit(kFirstControllerSource, mCutoff);
         },
         {"begin " + id, "perform " + id + " 0.500000", "end " + id}},
        {"the controller's own value outside any gesture",
         [&] { mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.25f); }, {}},
        {"the editor's value outside any gesture",
         [&] { mController->SetParamValue(kFirstControllerSource, mCutoff, 0.75f); }, {"perform " + id + " 0.750000"}},
        {"the meter inside the editor's gesture",
         [&] {
             mController->BeginParamEdit(kFirstControllerSource, level);
             mController->SetParamValue(kFirstControllerSource, level, 0.5f);
             mController->EndParamEdit(kFirstControllerSource, level);
         },
         {}},
    };
    // The rows run on one controller and move Cutoff from 0.5 to 0.25 to 0.75, each a real change.
    // The host's recording is cleared before each row.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mHost.mCalls.clear();
        c.mChange();
        EXPECT_EQ(mHost.mCalls, c.mHeard);
    }
    // What the host is told and what is stored are separate matters. The last value written to
    // Cutoff stands, and the meter's row did not touch it.
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.75f);
}

TEST_F(ChangeRoadTest, FailedPerformEditIsLoggedAndTheChangeStillStands)
{
    // From here on the recording host answers its calls with a failure.
    mHost.mAnswer = Steinberg::kResultFalse;
    // The refusal is not passed on to the caller: the result is still 1 and the new value is kept.
    // The single log entry is its only trace.
    EXPECT_EQ(mController->SetParamValue(kFirstControllerSource, mCutoff, 0.5f), 1);
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.5f);
    EXPECT_THAT(Logged("could not send vst param perform edit : id " + std::to_string(mCutoff) + " name Cutoff"),
                testing::SizeIs(1));
}

TEST_F(ChangeRoadTest, BeforeInitialisationAnEditorChangeIsStoredAndShownButNotSent)
{
    // The component handler is still set, so the missing edit comes from this flag and not from
    // the lack of a host.
    mController->mInitialized = false;
    mController->SetParamValue(kFirstControllerSource, mCutoff, 0.5f);
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.5f);
    EXPECT_EQ(mListener.mNotifications.size(), 1u);
    EXPECT_EQ(PerformEdits(), 0u);
}

TEST_F(ChangeRoadTest, MidiChannelFromTheEditorPulsesAllSoundsOff)
{
    ParamValueRecorder allSoundsOff;
    // Recording this parameter's notifications is the only way to see the pulse, since its value
    // is back at 0 when the call returns.
    mController->FindParam(IdOf("VST3_CtrlAllSoundsOff"))->AddListener(&allSoundsOff);
    const uint32_t channel = mController->GetReservedInternalParam(5, 0)->GetId();

    // Both values differ from what the channel held before, so the silence of the listener is due
    // to the source and not to an unchanged value.
    mController->SetParamValue(kSourceHost, channel, 0.5f);
    mController->SetParamValue(kSourcePresetLoad, channel, 0.6f);
    EXPECT_TRUE(allSoundsOff.mNotifications.empty()) << "host and preset changes do not pulse";

    mController->SetParamValue(kFirstControllerSource, channel, 0.7f);
    ASSERT_EQ(allSoundsOff.mNotifications.size(), 2u);
    // The pulse is 1 followed by 0, in that order. Ending at 0 leaves the parameter ready, so the
    // next pulse is again a change from 0 to 1.
    EXPECT_FLOAT_EQ(allSoundsOff.mNotifications[0].mValue.GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(allSoundsOff.mNotifications[1].mValue.GetFloat(), 0.0f);
    // The pulse is the controller's own value, not the editor's, although an editor change set it
    // off.
    EXPECT_EQ(allSoundsOff.mNotifications[0].mSource, kSourceProgrammatic);
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("VST3_CtrlAllSoundsOff")), 0.0f);
}

TEST_F(ChangeRoadTest, LinksCarryTheSourceAndACycleEndsWhereItStarted)
{
    const uint32_t a = IdOf("LinkA");
    const uint32_t b = IdOf("LinkB");
    // Links in both directions form a loop, a to b and b to a, which would run forever if nothing
    // stopped it.
    mController->GetParamLinks().Add(a, b, true);
    mController->GetParamLinks().Add(b, a, true);
    ParamValueRecorder onB;
    ParamValueRecorder onA;
    mController->FindParam(b)->AddListener(&onB);
    mController->FindParam(a)->AddListener(&onA);

    EXPECT_EQ(mController->SetParamValue(kFirstControllerSource, a, 0.4f), 1);
    EXPECT_FLOAT_EQ(mController->GetParamValue(b), 0.4f);
    // Trace: a takes 0.4, the link gives b 0.4 with the same source, and the way back to a is cut.
    // Each parameter announces the change once.
    ASSERT_EQ(onB.mNotifications.size(), 1u);
    EXPECT_EQ(onB.mNotifications[0].mSource, kFirstControllerSource);
    EXPECT_EQ(onA.mNotifications.size(), 1u) << "the cycle does not come back to the first parameter";
}

TEST_F(ChangeRoadTest, LinkIsFollowedOnlyWhileItsConditionIsNotZero)
{
    const uint32_t a = IdOf("LinkA");
    const uint32_t b = IdOf("LinkB");
    const uint32_t gate = IdOf("Gate");
    // The last argument is the id of the parameter that must be non-zero for the link to work.
    // Gate starts at 0, so the link begins closed.
    mController->GetParamLinks().Add(a, b, true, static_cast<int32_t>(gate));
    // Registered but switched off: Macro must stay at 0 through both changes of LinkA, with Gate
    // closed and with it open.
    mController->GetParamLinks().Add(a, IdOf("Macro"), false);

    mController->SetParamValue(kSourceProgrammatic, a, 0.4f);
    EXPECT_FLOAT_EQ(mController->GetParamValue(b), 0.0f);
    mController->SetParamValue(kSourceProgrammatic, gate, 1.0f);
    // With Gate at 1, a new value is sent through the link. It differs from the 0.4 that was held
    // back, so LinkB at 0.6 can come only from this change.
    mController->SetParamValue(kSourceProgrammatic, a, 0.6f);
    EXPECT_FLOAT_EQ(mController->GetParamValue(b), 0.6f);
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Macro")), 0.0f) << "a disabled link is not followed";
}

TEST_F(ChangeRoadTest, EditorChangesEnterTheUndoHistoryButProgrammaticOnesDoNot)
{
    UndoSystem& undo = *mRoad->GetUndoSystem();
    struct SCase
    {
        const char* mName;
        int32_t mSource;
        const char* mParam;
        float mValue;
        bool mCaptured;
    };
    // The order of the rows counts, since each starts from the value the last one left. Cutoff
    // goes 0.5, 0.5, 0.6, 0.7, 0.8, 0.9, so only the second row is an unchanged value; the other
    // uncaptured rows are refused for their source, flag or state.
    const SCase cases[] = {
        {"editor change", kFirstControllerSource, "Cutoff", 0.5f, true},
        {"the same value again", kFirstControllerSource, "Cutoff", 0.5f, false},
        {"programmatic change", kSourceProgrammatic, "Cutoff", 0.6f, false},
        {"processor change", kSourceProcessor, "Cutoff", 0.7f, true},
        {"host change", 0, "Cutoff", 0.8f, false},
        {"editor change of a UI-ignored parameter", kFirstControllerSource, "NoUiHistory", 0.5f, false},
        {"editor change while a state is applied", -1, "Cutoff", 0.9f, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // -1 is no source but a marker for the last row: it is replaced by the editor's source
        // while the applying flag is up. Apart from that flag, the row is an ordinary editor
        // change.
        const bool applying = c.mSource == -1;
        mRoad->GetHostState().SetApplying(applying);
        // Emptied before each change, so the count is 0 or 1 for this row alone.
        undo.Clear();
        mController->SetParamValue(applying ? kFirstControllerSource : c.mSource, IdOf(c.mParam), c.mValue);
        EXPECT_EQ(undo.GetNumberOfTransactions(), c.mCaptured ? 1u : 0u);
    }
    // The last row leaves the flag raised, so it is lowered again before teardown.
    mRoad->GetHostState().SetApplying(false);
}

TEST_F(ChangeRoadTest, UndoRestoresTheValueBeforeTheCapturedChange)
{
    UndoSystem& undo = *mRoad->GetUndoSystem();
    mController->SetParamValue(kFirstControllerSource, mCutoff, 0.5f);
    // Not captured, but remembered as the value the next capture starts from.
    mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.6f);
    // Drops the step from 0.25 to 0.5 but must not drop the remembered 0.6, which the next capture
    // needs as its starting value.
    undo.Clear();
    mController->SetParamValue(kFirstControllerSource, mCutoff, 0.7f);
    ASSERT_EQ(undo.GetNumberOfTransactions(), 1u);
    // Goes back to 0.6, the value just before the captured change. Had only captured values been
    // remembered, it would land on 0.5 and lose the programmatic change.
    undo.Undo();
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.6f);
    undo.Redo();
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.7f);
}

TEST_F(ChangeRoadTest, InitializesOwnValuesEnterNoHistoryAndTheFirstUndoRestoresThem)
{
    UndoSystem& undo = *mRoad->GetUndoSystem();
    // Any non-null object will do as the context. The local pointer keeps it alive for the whole
    // test.
    Steinberg::IPtr<Steinberg::FObject> context = Steinberg::owned(new Steinberg::FObject);
    // Inside initialize: the host's context is set, the instance not initialized yet. Even a
    // forced capture (what an editor change would be) stays out of the history.
    mController->mInitialized = false;
    mRoad->SetHostContext(context);
    mController->SetParamValue(kFirstControllerSource, mCutoff, 0.5f);
    // The forced capture carries 0.55, but the parameter must still read 0.5 afterwards: the
    // command adds no step and does not store its value.
    mRoad->ExecuteSpecialCommand(kFirstControllerSource, mCutoff, ParamValue(0.55f), 1);
    EXPECT_EQ(undo.GetNumberOfTransactions(), 0u);
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.5f);

    mController->mInitialized = true;
    mController->SetParamValue(kFirstControllerSource, mCutoff, 0.7f);
    ASSERT_EQ(undo.GetNumberOfTransactions(), 1u);
    // Returns to 0.5, the value set during initialisation, not to the default 0.25 and not to the
    // 0.55 of the forced capture. Values set early are left out of the history but still count as
    // the starting point.
    undo.Undo();
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.5f);
    // Cleared while the local object still exists, so the controller is not left pointing at a
    // context that goes away with the test.
    mRoad->SetHostContext(nullptr);
}

TEST_F(ChangeRoadTest, HostMovingAMacroDrivenParameterSkipsTheMacrosNextCapture)
{
    UndoSystem& undo = *mRoad->GetUndoSystem();
    const uint32_t macro = IdOf("Macro");
    // Cutoff drives the plain parameter Macro.
    ASSERT_NO_FATAL_FAILURE(LoadMappings(
        mRoad->GetParamMappingMgr(), "<param name=\"CutoffMap\" dest_slot=\"current\"><dest name=\"Macro\"/></param>"));
    // From here on a move of Cutoff also moves Macro, so the host's change below touches a
    // parameter the host did not name.
    mRoad->GetParamMappingMgr().SetMappedParameterModel(mCutoff, macro, 0);

    mController->SetParamValue(kSourceHost, mCutoff, 0.5f);
    // Cleared after the host's move, so the counts below belong to the editor's two changes alone.
    undo.Clear();
    mController->SetParamValue(kFirstControllerSource, macro, 0.5f);
    EXPECT_EQ(undo.GetNumberOfTransactions(), 0u) << "the echo of the host's move";
    // The skip is used up by one change: the next editor move of Macro is captured as usual.
    mController->SetParamValue(kFirstControllerSource, macro, 0.7f);
    EXPECT_EQ(undo.GetNumberOfTransactions(), 1u);
}
} // namespace

namespace
{
TEST_F(ChangeRoadTest, PartsHoldingTheSameInstrumentKeepTheirOwnUndoValues)
{
    static int count = 0;
    // Reads the same parameters once more under instrument id 5. The counter is separate from
    // SetUp's, and the different file prefix keeps the names apart.
    ASSERT_NO_FATAL_FAILURE(Read(RoadDescription(), "road-part-" + std::to_string(++count) + ".xml", 5));
    ASSERT_TRUE(mController->CreateAndAddAllParameters(1, 5));
    ASSERT_TRUE(mController->CreateAndAddAllParameters(2, 5));
    const uint32_t first = IdOf("LinkA", 1);
    const uint32_t second = IdOf("LinkA", 2);
    // The two parts share parameter names but not ids. Without this the test would write one
    // parameter twice and prove nothing.
    ASSERT_NE(first, second);
    UndoSystem& undo = *mRoad->GetUndoSystem();

    mController->SetParamValue(kFirstControllerSource, first, 0.3f);
    mController->SetParamValue(kFirstControllerSource, second, 0.8f);
    ASSERT_EQ(undo.GetNumberOfTransactions(), 2u);
    // Undo takes back the latest step, the second part's 0.8. Its earlier value is the default 0;
    // a memory shared by both parts would have restored the 0.3 of the first.
    undo.Undo();
    EXPECT_FLOAT_EQ(mController->GetParamValue(second), 0.0f) << "not the other part's value";
    EXPECT_FLOAT_EQ(mController->GetParamValue(first), 0.3f);
}
} // namespace

namespace
{
TEST_F(ChangeRoadTest, AHostChangeIsShownButNeverSentBack)
{
    mListener.mNotifications.clear();
    mHost.mCalls.clear();
    EXPECT_EQ(mController->setParamNormalized(mCutoff, 0.6), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.6f);
    ASSERT_EQ(mListener.mNotifications.size(), 1u);
    EXPECT_EQ(mListener.mNotifications[0].mSource, kSourceHost);
    // The value came from the host, so reporting it back as an edit would only return the host's
    // own change.
    EXPECT_EQ(PerformEdits(), 0u);
    // Automation plays the preset; it does not edit it.
    EXPECT_FALSE(Modified());

    // The value it already has: nothing to tell.
    EXPECT_EQ(mController->setParamNormalized(mCutoff, 0.6000000238418579), Steinberg::kResultOk);
    // 0.6000000238418579 is what the float 0.6 becomes as a double, so the second call carries
    // exactly the stored value. The count stays at the one notification from the first call.
    EXPECT_EQ(mListener.mNotifications.size(), 1u);
}

TEST_F(ChangeRoadTest, HostValuesOutsideTheRangeOrWhileLoadingChangeNothing)
{
    struct SCase
    {
        double mValue;
        Steinberg::tresult mResult;
    };
    // Values outside 0 to 1 are refused, with two exceptions: exactly -1 and NaN are answered with
    // kResultOk. That answer does not mean the value was taken, as Cutoff stays at 0.25 in all
    // four cases.
    const SCase cases[] = {{1.5, Steinberg::kResultFalse},
                           {-0.5, Steinberg::kResultFalse},
                           {-1.0, Steinberg::kResultOk},
                           {std::numeric_limits<double>::quiet_NaN(), Steinberg::kResultOk}};
    for (const SCase& c : cases)
    {
        EXPECT_EQ(mController->setParamNormalized(mCutoff, c.mValue), c.mResult) << c.mValue;
        EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.25f) << c.mValue;
    }
    // LinkA is declared among the internal parameters, so the host cannot set it even with a valid
    // value. An id that belongs to no parameter gets the same answer.
    EXPECT_EQ(mController->setParamNormalized(IdOf("LinkA"), 0.5), Steinberg::kResultFalse);
    EXPECT_EQ(mController->setParamNormalized(59999, 0.5), Steinberg::kResultFalse);

    // 0.5 is a valid value for Cutoff, so the refusal comes from the loading flag alone.
    mController->SetPresetLoadingFlag(true);
    EXPECT_EQ(mController->setParamNormalized(mCutoff, 0.5), Steinberg::kResultFalse);
    mController->SetPresetLoadingFlag(false);
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.25f);
    // One entry, from the single call made while loading. The refusals above it do not write this
    // message.
    EXPECT_THAT(Logged("Preset is loading : do not process host event."), ::testing::SizeIs(1));
}
} // namespace
