// A bound widget's edits and the changes that reach it, through the plug-in's own GUI
// parameter controllers on a controller built from a description: what the host receives,
// what the view is told, the macro copy, the MIDI-learn selection and the discrete checks.
#include "ControllerParametersTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"

#include "basictools/Exception.h"

#include <boost/any.hpp>
#include <gmock/gmock.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

using namespace ControllerTest;
using namespace WrapperLib;
using testing::ElementsAre;

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

// Builds the description the fixture loads. The defaults matter to the tests: Cutoff must start at
// 0.25 and Resonance at 0.5, because the checks expect those numbers when a write should not have
// arrived. Waveform is the one parameter here with an item list, four entries counted from 0,
// while Volume has none, so the pair covers both outcomes of the discrete checks.
LoaderTest::SDescription EditRoadDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Volume\" defaultvalnorm=\"0.8\" unit=\"%\"/>"
                       "<param name=\"Waveform\"><item text=\"Saw\"/><item text=\"Square\"/>"
                       "<item text=\"Triangle\"/><item text=\"Additive\"/></param>"
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\"/>"
                       "<param name=\"Resonance\" defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Macro 1\" defaultvalnorm=\"0\"/>";
    return description;
}

// What the plug-in's builder hands its widgets, reduced to the controllers.
class ControllerGenerator : public UI::IParameterControllerGenerator
{
public:
    explicit ControllerGenerator(BaseController& controller) : mController(controller) {}

    // Hands out a controller made with new and keeps no pointer to it. It is given the addresses
    // of the parameter's descriptor, the mapping manager and the description proxy, all obtained
    // from mController, so that controller has to stay alive as long as the widget does.
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent* owner,
                                                                    UI::IViewControlled* view) override
    {
        return new JucedGuiParamController(&mController, id, owner, view, &mController.GetParamDescriptor(id),
                                           &mController.GetParamMappingMgr(), &mController.GetDescProxy());
    }
    // The id and the descriptor are changed in one call, so they never describe two different
    // parameters. A controller of another type fails the cast and is left as it is, without an
    // error.
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        if (auto* juced = dynamic_cast<JucedGuiParamController*>(controller))
            juced->ChangeParamId(id, &mController.GetParamDescriptor(id));
    }
    // Widgets get no preset manager by this way; the fixture sets one on the controller itself in
    // SetUp.
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

private:
    // Held by reference, so the generator must not be used after the controller has gone.
    BaseController& mController;
};

// Is both the component and the view bound to it, and writes each of the two callbacks into
// mEvents as text. Tests compare whole lists, so an unexpected extra callback fails them just as a
// missing one does.
class RoadWidget : public UI::SmartComponent, public UI::IViewControlled
{
public:
    // The order of ids fixes the entry indices that the tests use later: with Cutoff, Resonance
    // and Volume, index 2 is Volume. The name "K" turns up again in the texts of the discrete
    // checks.
    RoadWidget(UI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids)
        : SmartComponent("K"), IViewControlled(generator, ids, this)
    {
    }

    // Only the id is recorded, since this callback brings no value; a test that wants the value
    // reads it back with GetParamValue or ValueOf.
    void OnParamValueChanged(uint32_t id) override { mEvents.push_back("changed " + std::to_string(id)); }
    void OnParamValueReceived(uint32_t id, float value) override
    {
        mEvents.push_back("received " + std::to_string(id) + " " + std::to_string(value));
    }

    // Looks a slot up by name and calls it with the given arguments. Sig must be named by the
    // caller and match the stored slot type exactly, because any_cast does no conversion and
    // throws on a mismatch. The ASSERT leaves only this function when the name is unknown; the
    // test goes on after it.
    template <class Sig, class... Args>
    void CallSlot(const std::string& name, Args... args)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(GetSlot(name, entry)) << name;
        boost::any_cast<UI::Slot<Sig>>(entry.object)(args...);
    }

    std::vector<std::string> mEvents;
};

// Notes each selection and then passes it to the base class, so MIDI learn really changes state
// and can be checked too. An entry reads "select 12 1" or "unselect 12 1", where the last digit is
// the flag argument.
class SelectionRecordingController : public ParamsController
{
public:
    void SetLastSelectedParameterId(uint32_t id, bool unselect, bool flag, UI::IViewControlled* view) override
    {
        mSelections.push_back(std::string(unselect ? "unselect " : "select ") + std::to_string(id) +
                              (flag ? " 1" : " 0"));
        ParamsController::SetLastSelectedParameterId(id, unselect, flag, view);
    }
    std::vector<std::string> mSelections;
};

class ViewEditRoadTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // The count lives as long as the test program, so each test of this fixture gets a
        // description file name of its own.
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Read(EditRoadDescription(), "view-road-" + std::to_string(++count) + ".xml"));
        mRecording = new SelectionRecordingController;
        // Both pointers name the same object: mController is what the base fixture's helpers work
        // with, mRecording gives access to the recorded lists.
        mController = mRecording;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
        mRecording->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
        mController->setComponentHandler(&mHost);
        // Set by hand once the parameters and the host handler are in place, and cleared again in
        // TearDown.
        mController->mInitialized = true;
        mGenerator = std::make_unique<ControllerGenerator>(*mController);
    }

    void TearDown() override
    {
        // The widgets' controllers unregister before the controller goes.
        mWidget.reset();
        // GoogleTest runs TearDown even when an ASSERT ended SetUp early, so the controller may
        // not exist yet.
        if (mController != nullptr)
            mController->mInitialized = false;
        // The fixture's members are destroyed after TearDown, so mJuce is still alive while this
        // instance is deleted.
        JuceKelvoraLib::KColour::DeleteInstance();
        ParametersFixture::TearDown();
    }

    // Binds a new widget to the named parameters, in the order given. The fixture owns it and
    // holds one at a time, so a second call would leave references from the first one dangling.
    RoadWidget& Make(const std::vector<std::string>& names)
    {
        std::vector<uint32_t> ids;
        for (const std::string& name : names)
            ids.push_back(IdOf(name));
        mWidget = std::make_unique<RoadWidget>(mGenerator.get(), ids);
        return *mWidget;
    }

    std::string Id(const std::string& name) const { return std::to_string(IdOf(name)); }

    // Members are destroyed in reverse order. Declared first, JUCE outlasts the others here, and
    // the generator outlasts the widget that was built with it. Keep this order when adding
    // members.
    juce::ScopedJuceInitialiser_GUI mJuce;
    SelectionRecordingController* mRecording = nullptr;
    HostRecorder mHost;
    std::unique_ptr<ControllerGenerator> mGenerator;
    std::unique_ptr<RoadWidget> mWidget;
};

TEST_F(ViewEditRoadTest, ADragIsOneGestureAtTheHost)
{
    RoadWidget& widget = Make({"Cutoff"});
    // Drops whatever building the widget may have sent, so the list below holds the drag alone.
    mHost.mCalls.clear();

    JuceKelvoraLib::IParameterController* controller = widget.GetParamController(UI::kCurrentParamId);
    EXPECT_TRUE(controller->BeginEdit());
    // Inside the open gesture each write must give one "perform" and no begin or end of its own.
    // The first argument is the notify switch: false keeps the widget from hearing about its own
    // edit.
    widget.SetActiveParamsValue(false, 0.3f);
    widget.SetActiveParamsValue(false, 0.4f);
    widget.SetActiveParamsValue(false, 0.5f);
    EXPECT_TRUE(controller->EndEdit());

    const std::string id = Id("Cutoff");
    EXPECT_THAT(mHost.mCalls, ElementsAre("begin " + id, "perform " + id + " 0.300000", "perform " + id + " 0.400000",
                                          "perform " + id + " 0.500000", "end " + id));
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.5f);
    // The widget's own edits come back to it only when it asks (notify).
    EXPECT_TRUE(widget.mEvents.empty());
    widget.SetActiveParamsValue(true, 0.6f);
    EXPECT_THAT(widget.mEvents, ElementsAre("changed " + id));
}

TEST_F(ViewEditRoadTest, ChangesFromTheHostAndFromAPresetReachTheView)
{
    RoadWidget& widget = Make({"Cutoff", "Resonance"});
    const uint32_t cutoff = IdOf("Cutoff");
    const uint32_t resonance = IdOf("Resonance");

    // This is the entry the host itself calls, so the change takes the same road as automation
    // would.
    ASSERT_EQ(mController->setParamNormalized(cutoff, 0.7), Steinberg::kResultOk);
    EXPECT_THAT(widget.mEvents, ElementsAre("changed " + Id("Cutoff")));
    EXPECT_FLOAT_EQ(widget.GetParamValue(cutoff), 0.7f);

    // A preset load stores quietly; the refresh that ends it tells every listener.
    widget.mEvents.clear();
    mController->SetParamValue(kSourcePresetLoad, resonance, 0.9f);
    EXPECT_TRUE(widget.mEvents.empty());
    mController->NotifySlotParameters(0, 4);
    // The refresh also reports Cutoff, although the quiet write touched Resonance only. The
    // superset match asks for these two and leaves room for further events.
    EXPECT_THAT(widget.mEvents, testing::IsSupersetOf({"changed " + Id("Resonance"), "changed " + Id("Cutoff")}));
    EXPECT_FLOAT_EQ(widget.GetParamValue(resonance), 0.9f);
}

TEST_F(ViewEditRoadTest, AShownValueReachesOnlyOnParamValueReceived)
{
    RoadWidget& widget = Make({"Cutoff"});
    mController->SetParamValue(kSourceShowOnly, IdOf("Cutoff"), 0.75f);
    EXPECT_THAT(widget.mEvents, ElementsAre("received " + Id("Cutoff") + " 0.750000"));
    // Still the default: a value that is only shown goes to the view and is not stored.
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.25f);
}

TEST_F(ViewEditRoadTest, AMidiChangeOfTheMacroSetsTheActiveEntriesOnly)
{
    RoadWidget& widget = Make({"Cutoff", "Resonance", "Volume"});
    widget.SetMacroController(mGenerator->CreateParameterController(IdOf("Macro 1"), &widget, &widget));
    // After this call entries 0 and 2 follow the macro and entry 1 does not, which is why
    // Resonance keeps its 0.5 below while Cutoff and Volume go to 0.6.
    widget.CallSlot<void(int, int)>("Parameter_NotifyIdx", 2, 1);
    mRecording->mWrites.clear();

    mController->SetParamValue(kSourceMidi, IdOf("Macro 1"), 0.6f);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.6f);
    EXPECT_FLOAT_EQ(ValueOf("Resonance"), 0.5f);
    EXPECT_FLOAT_EQ(ValueOf("Volume"), 0.6f);
    std::vector<std::string> copies;
    for (const ParamsController::SWrite& write : mRecording->mWrites)
        if (write.mId != IdOf("Macro 1"))
            copies.push_back(std::to_string(write.mId) + " source " + std::to_string(write.mSource));
    // The copies come in entry order and carry source 2, and the inactive Resonance gets no write
    // at all, not even one with its old value.
    EXPECT_THAT(copies, ElementsAre(Id("Cutoff") + " source 2", Id("Volume") + " source 2"));
    EXPECT_EQ(widget.GetMacroParamId(), static_cast<int32_t>(IdOf("Macro 1")));
}

TEST_F(ViewEditRoadTest, SelectControllerForAssignmentMarksEveryEntry)
{
    RoadWidget& widget = Make({"Cutoff", "Resonance"});
    widget.CallSlot<void()>("SelectControllerForAssignment");
    EXPECT_THAT(mRecording->mSelections, ElementsAre("select " + Id("Cutoff") + " 1", "select " + Id("Resonance") + " 1"));
    EXPECT_TRUE(mController->GetMidiLearn().IsMidiAssignOn());

    // With a macro, the macro is the target of every entry.
    mRecording->mSelections.clear();
    widget.SetMacroController(mGenerator->CreateParameterController(IdOf("Macro 1"), &widget, &widget));
    widget.CallSlot<void()>("UnselectControllerForAssignment");
    // The widget has two entries and both now resolve to the macro, so the macro's id is expected
    // twice, once per entry.
    EXPECT_THAT(mRecording->mSelections,
                ElementsAre("unselect " + Id("Macro 1") + " 1", "unselect " + Id("Macro 1") + " 1"));
}

TEST_F(ViewEditRoadTest, DiscreteChecksNameTheParameterAndTheWidget)
{
    RoadWidget& widget = Make({"Volume", "Waveform"});
    // Runs the call and returns the text of the exception up to its last opening bracket, which
    // removes the bracketed tail of what(). The "(3)" in the second message survives because the
    // tail's bracket comes after it. Exceptions of another type are not caught and fail the test.
    const auto message = [](const std::function<void()>& call) {
        try
        {
            call();
        }
        catch (const CException& error)
        {
            const std::string text = error.what();
            return text.substr(0, text.rfind('('));
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { widget.CheckParamIsDiscrete(IdOf("Volume")); }),
              "IViewControlled - The parameter Volume(attached to K) should be discrete but isn't, maybe you forgot "
              "to assign an item list for this parameter.");
    EXPECT_EQ(message([&] { widget.CheckDiscreteValueCount(IdOf("Waveform"), 3); }),
              "IViewControlled - The parameter Waveform(attached to K) have 4 discrete values but this not match to "
              "the component nb values (3)");
    EXPECT_EQ(message([&] { widget.CheckDiscreteValueCount(IdOf("Waveform"), 4); }), "no exception");

    // Item 2 of 4 is two thirds of the way; outside a press the write is a gesture of its own.
    mHost.mCalls.clear();
    // Items count from 0, so index 2 is Triangle, and with four items the normalised value is 2 /
    // (4 - 1) = 0.666667.
    widget.SetParamDiscreteValue(IdOf("Waveform"), 2, false);
    EXPECT_THAT(mHost.mCalls, ElementsAre("begin " + Id("Waveform"), "perform " + Id("Waveform") + " 0.666667",
                                          "end " + Id("Waveform")));
    EXPECT_EQ(widget.GetParamController(IdOf("Waveform"))->GetValueText(), "Triangle");
}

TEST_F(ViewEditRoadTest, ARebindMovesTheControllerToTheNewParameter)
{
    RoadWidget& widget = Make({"Cutoff"});
    widget.SetParamIdForIndex(0, IdOf("Resonance"));
    // Forgets anything the rebind itself may have reported, so the next check concerns the old
    // parameter only.
    widget.mEvents.clear();
    // The widget must have let go of Cutoff: a controller still listening to its former parameter
    // would show up here as an event.
    mController->SetParamValue(kSourceProgrammatic, IdOf("Cutoff"), 0.1f);
    EXPECT_TRUE(widget.mEvents.empty());
    mController->SetParamValue(kSourceProgrammatic, IdOf("Resonance"), 0.2f);
    EXPECT_THAT(widget.mEvents, ElementsAre("changed " + Id("Resonance")));
    EXPECT_EQ(widget.GetParamName(UI::kCurrentParamId), "Resonance");
}
} // namespace
