// Taking a part down when the next load empties it: the part's interface goes before its
// actions, and its samples manager leaves the main editor's missing-sample popup before it
// is destroyed.

#include "EditorTestSupport.h"

#include "SamplesManagerWithoutSamples.h"
#include "TestPartResources.h"

#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <regex>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace EditorTest;

namespace
{
constexpr int32_t kTakeDownInstrument = 47; // "Test Instrument"
// The second part of the multi, the one LoadMulti fills or empties.
constexpr uint32_t kTakenPart = 2;

// What happened, in order, with what the part's interface looked like at that moment.
struct STakeDownEvent
{
    std::string mWhat;
    // True when the editor has no UI builder for the part at the moment of the event.
    bool mBuilderGone = false;
    bool mEditorOpen = false;
};

// GoogleTest finds this by argument type and uses it in failure messages, so it has to stay in the
// struct's namespace. An event reads, for example, "action destroyed (interface gone, editor
// closed)".
void PrintTo(const STakeDownEvent& event, std::ostream* out)
{
    *out << event.mWhat << (event.mBuilderGone ? " (interface gone" : " (interface kept")
         << (event.mEditorOpen ? ", editor open)" : ", editor closed)");
}

// Declared ahead because the recorders below hold a reference to the controller, while the
// controller creates them. Their bodies that call Record follow once the class is complete.
class TakeDownController;

// An action that ignores parameter changes; its destructor is what the tests watch.
class RecordedAction : public WrapperLib::IParamAction
{
public:
    explicit RecordedAction(TakeDownController& controller) : mController(controller) {}
    ~RecordedAction() override;
    void ParamChangedNotification(uint32_t, const WrapperLib::ParamValue&, int32_t) override {}

private:
    TakeDownController& mController;
};

// A samples manager that reports its own destruction to the controller.
class RecordedSamples : public TestStubs::SamplesManagerWithoutSamples
{
public:
    explicit RecordedSamples(TakeDownController& controller) : mController(controller) {}
    ~RecordedSamples() override;
    std::string GetSampleName(const void*, uint64_t) const override { return {}; }

private:
    TakeDownController& mController;
};

// The popup of the main editor, seen through a recorder.
class PopupRecorder : public JuceKelvoraLib::ISampleMissingPopup
{
public:
    explicit PopupRecorder(TakeDownController& controller) : mController(controller) {}
    void AddSamplesManager(JuceKelvoraLib::ISamplesManager* manager) override;
    void RemoveComponent(JuceKelvoraLib::ISamplesManager* manager) override;
    // The real popup, not owned. GetSampleMissingPopup refreshes it on each call and hands the
    // recorder out only when it isn't null, so the forwarding methods use it unchecked.
    JuceKelvoraLib::ISampleMissingPopup* mPopup = nullptr;

private:
    TakeDownController& mController;
};

// The real editor controller with its factory methods overridden, so that a part's action, samples
// manager and popup calls end up in one list of events. The order in that list is what the tests
// compare.
class TakeDownController : public EditorController
{
public:
    void Record(const std::string& what)
    {
        // The state of the interface is read at the moment of the event, not afterwards, so an
        // event shows whether the interface had already gone when it happened.
        mEvents.push_back({what, GetEditor().GetUIBuilder(kTakenPart) == nullptr, IsSlotEditorOpen(kTakenPart)});
    }

    void CreateParamAction(std::unique_ptr<WrapperLib::IParamAction>& out, uint32_t slot, const XmlTools::Node* node,
                           JuceKelvoraLib::DeclarativeUI::SShared& shared,
                           const WrapperLib::ParamIdFromName& paramIdFromName) override
    {
        // The element name is compared exactly, and just for the watched part. Other slots and
        // other actions get the base controller's handling.
        if (slot == kTakenPart && std::string(node->name(), node->name_size()) == "recordedaction")
            out = std::make_unique<RecordedAction>(*this);
        else
            EditorController::CreateParamAction(out, slot, node, shared, paramIdFromName);
    }

    std::unique_ptr<JuceKelvoraLib::ISamplesManager> CreateSamplesManager(const XmlTools::Node*, const std::string&,
                                                                          const WrapperLib::ParamIdFromName&, int32_t,
                                                                          bool) override
    {
        auto samples = std::make_unique<RecordedSamples>(*this);
        // Ownership goes to the caller. The raw pointer is kept to recognize the manager by its
        // address and is never dereferenced.
        mSamples = samples.get();
        return samples;
    }

    JuceKelvoraLib::ISampleMissingPopup* GetSampleMissingPopup() override
    {
        mPopup.mPopup = EditorController::GetSampleMissingPopup();
        // Null stays null: without a popup in the main editor the caller must see that there is
        // none, and not an empty recorder.
        return mPopup.mPopup != nullptr ? &mPopup : nullptr;
    }

    std::vector<STakeDownEvent> mEvents;
    const JuceKelvoraLib::ISamplesManager* mSamples = nullptr;
    PopupRecorder mPopup{*this};
};

RecordedAction::~RecordedAction() { mController.Record("action destroyed"); }
RecordedSamples::~RecordedSamples() { mController.Record("samples destroyed"); }

void PopupRecorder::AddSamplesManager(JuceKelvoraLib::ISamplesManager* manager)
{
    // Recorded before the call is passed on, so the event describes the state before the popup
    // reacts. "other" marks a manager that isn't the last one created here.
    mController.Record(manager == mController.mSamples ? "samples added" : "other added");
    mPopup->AddSamplesManager(manager);
}

void PopupRecorder::RemoveComponent(JuceKelvoraLib::ISamplesManager* manager)
{
    // The comparison tells the part's own manager from any other, so the test can't pass on the
    // removal of a different one.
    mController.Record(manager == mController.mSamples ? "samples removed" : "other removed");
    mPopup->RemoveComponent(manager);
}

class PartTakeDownTest : public EditorFixture
{
protected:
    PresetPluginTest::PluginController* NewController() override
    {
        auto* controller = new TakeDownController;
        // The same assignment the fixture's own displays need: the controller works on the
        // fixture's mDisplays.
        controller->mDisplays = &mDisplays;
        return controller;
    }

    // The part instrument has the product's parameters on its own processor, one recorded
    // action and a samples manager; the main editor has the missing-sample popup.
    void PrepareResources(const std::string& resources) override
    {
        EditorFixture::PrepareResources(resources);
        const std::string name = "Test Instrument";
        TestPartResources::InstallTestPart(resources, name);
        // Written after the test part is installed, under the instrument's name: "Test
        // Instrument_actions.xml". The two elements lead to CreateParamAction and
        // CreateSamplesManager above.
        CoreTest::WriteFile(resources + "/" + name + "_actions.xml",
                            "<rootnode><recordedaction/><samplesmanager/></rootnode>");
        // Without a file name this is the main editor's layout. It needs a view for each part's
        // interface and the popup with its top, bottom and button; the popup starts hidden.
        WriteLayout(LayoutWith(R"(<smartcomponent title="Slot 1 View" x="0" y="100" w="400" h="300"/>
                                  <smartcomponent title="Slot 2 View" x="400" y="100" w="400" h="300"/>
                                  <sample-missing-popup title="SampleMissingPopup" x="0" y="0" w="100" h="40" hide="1">
                                    <smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="100" h="10"/>
                                    <smartcomponent title="SampleMissingPopup Bottom" x="0" y="30" w="100" h="10">
                                      <button title="SampleMissingPopup Ok Button" x="0" y="0" w="20" h="10"/>
                                    </smartcomponent>
                                  </sample-missing-popup>)"));
        // The part's own layout, "Test Instrument_gui.xml", so that the part has an interface to
        // lose.
        WriteLayout(LayoutWith(R"(<smartcomponent title="PartLabel" x="0" y="50" w="100" h="20"/>)"),
                    name + "_gui.xml");
    }

    // Loads a multi whose first part is empty and whose second is the given instrument; 0 empties
    // the second too.
    void LoadMulti(int32_t part2)
    {
        JuceKelvoraLib::PresetData preset = TestPartResources::MultiPreset("Parts", 0, part2);
        ASSERT_TRUE(mController->Presets().Load(preset, 0));
        // The load may still be running when Load returns. Events are complete only once it has
        // ended and the pending slot build has run.
        TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); });
        mController->GetEditor().RunPendingSlotBuild();
    }

    // The cast holds because NewController creates no other type.
    TakeDownController& TakeDown() { return static_cast<TakeDownController&>(*mController); }
};

TEST_F(PartTakeDownTest, TheInterfaceGoesFirstAndTheSamplesManagerLeavesThePopupBeforeItIsDestroyed)
{
    Open();
    // The qualified call asks the base controller directly and leaves the recorder out of it.
    ASSERT_NE(TakeDown().EditorController::GetSampleMissingPopup(), nullptr) << "the main editor has its popup";
    LoadMulti(kTakeDownInstrument);
    ASSERT_NE(TakeDown().mSamples, nullptr);
    // The part's interface has to be open first, or finding it gone later would prove nothing.
    ASSERT_TRUE(mController->LoadSlotGui(kTakenPart, "Test Instrument", false));
    ASSERT_NE(mController->GetEditor().GetUIBuilder(kTakenPart), nullptr);
    ASSERT_TRUE(mController->IsSlotEditorOpen(kTakenPart));
    ASSERT_THAT(TakeDown().mEvents, testing::ElementsAre(testing::Field(&STakeDownEvent::mWhat, "samples added")));
    // Drops the event of the load, so the list below holds the take-down alone.
    TakeDown().mEvents.clear();

    LoadMulti(0);
    // Matches an event by name and also demands that the builder was gone and the editor closed by
    // then. Used for all three events, it proves that the interface went before the first of them.
    const auto event = [](const char* what) {
        return testing::AllOf(testing::Field(&STakeDownEvent::mWhat, what), testing::Field(&STakeDownEvent::mBuilderGone, true),
                              testing::Field(&STakeDownEvent::mEditorOpen, false));
    };
    // The manager leaves the popup between the two destructions, while it still exists, so the
    // popup isn't left with a pointer to a destroyed manager.
    EXPECT_THAT(TakeDown().mEvents,
                testing::ElementsAre(event("action destroyed"), event("samples removed"), event("samples destroyed")));
}

// Without the main editor there is no popup to leave; the part still goes in the same order.
TEST_F(PartTakeDownTest, WithoutTheEditorThePartGoesWithoutThePopup)
{
    // The main editor is never opened here, so GetSampleMissingPopup returns null.
    LoadMulti(kTakeDownInstrument);
    TakeDown().mEvents.clear();
    LoadMulti(0);
    // The exact list also shows that no popup event was recorded. Just the names are compared,
    // since this test opens no interface.
    EXPECT_THAT(TakeDown().mEvents, testing::ElementsAre(testing::Field(&STakeDownEvent::mWhat, "action destroyed"),
                                                         testing::Field(&STakeDownEvent::mWhat, "samples destroyed")));
}
} // namespace
#endif
