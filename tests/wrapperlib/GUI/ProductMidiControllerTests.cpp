// A class-compliant MIDI controller in the product's editor, through the device layer's seam:
// scripted port pairs ("Knobs MIDI 1", and a synthesizer's) with the shipped controllers
// description. Before the user chooses a controller no port opens and nothing is sent; the MIDI
// panel's "Controller" list offers "Generic MIDI Controller", whose choice opens only the
// matching port and sends it the eight current values; its "Port" lists the matching ports and
// the user's pick is kept; a knob turned in the editor sends its CC to the port on the channel
// the knob is mapped on, a CC from the port moves the knob, and the list shows the
// controller's name in full. A port that did not open or has gone is marked so in "Port", and a
// choice changed before the loop runs opens nothing of the first. Without the sequencer device
// nothing reaches standard error.
#include "ProductLayoutFixture.h"

#include "../../basictools/mididevices/RegistryRig.h"

#include "tests/support/AlsaSequencer.h"
#include "tests/support/FakeMidiPorts.h"
#include "tests/support/RecordingMenuPresenter.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/Waits.h"

#include "basictools/mididevices/MidiDevices.h"
#include "basictools/mididevices/SystemSequencer.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Combobox.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "wrapperlib/src/GUI/MidiPortChoice.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::Combobox;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using MidiDevicesTest::Bytes;
using MidiDevicesTest::FakeMidiInput;
using PixelChecks::NearColour;
using WrapperLib::OutputMidiManager;

const std::string kKnobs = "Knobs MIDI 1";
const std::string kPads = "Pads MIDI 1";
// A synthesizer's pair: no name the generic controller matches.
const std::string kSynth = "Polysynth";
constexpr const char* kGeneric = "Generic MIDI Controller";
// The description's knobs: CC 21 to 28.
const std::vector<std::pair<const char*, uint8_t>> kKnobParams = {
    {"Detune", 21},  {"Cutoff", 22},  {"Attack", 23},  {"Volume", 24},
    {"Macro 1", 25}, {"Macro 2", 26}, {"Macro 3", 27}, {"Macro 4", 28}};

class ProductMidiControllerTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        ProductLayoutFixture::PrepareResources(resources);
        std::filesystem::copy(std::filesystem::path(VEXO_RESOURCES_DIR) / "controllers",
                              std::filesystem::path(resources) / "controllers", std::filesystem::copy_options::recursive);
    }
    void SetUp() override
    {
        // A USB bus without devices: the registry hears only of the system's ports.
        UsbMidiDeviceManager::SetInstance(new MidiPortsTest::QuietUsbManager);
        if (!mSystemPorts)
        {
            MidiDevices::SetEnvironment({mPorts, mSleeper});
            OutputMidiManager::SetDefaultEnvironment({mPorts, nullptr});
            mPorts->SetPorts(mPortNames, mPortNames);
        }
        StartWithBuiltLayout();
        if (HasFatalFailure())
            return;
        mChoice = dynamic_cast<Combobox*>(mBuilder->FindComponent("MidiControllerChoice"));
        ASSERT_NE(mChoice, nullptr);
        mChoice->SetMenuPresenter(mMenus);
        mPortChoice = dynamic_cast<WrapperLib::MidiPortChoice*>(mBuilder->FindComponent("MidiPortChoice"));
        ASSERT_NE(mPortChoice, nullptr);
        mPortChoice->SetMenuPresenter(mMenus);
    }
    void TearDown() override
    {
        // Announcements still posted keep the registry: they run before the instance goes.
        if (mController != nullptr)
            TestWaits::PumpQueued();
        ProductLayoutFixture::TearDown();
        OutputMidiManager::SetDefaultEnvironment({});
        MidiDevices::SetEnvironment({});
        UsbMidiDeviceManager::DeleteInstance();
    }

    SmartComponent& Find(const std::string& name)
    {
        SmartComponent* component = mBuilder->FindComponent(name);
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }
    // The port's input as the registry opened it, once the controller is chosen.
    FakeMidiInput* RegisteredInput(const std::string& port = kKnobs)
    {
        FakeMidiInput* input = nullptr;
        TestWaits::PumpUntil([&] {
            input = mPorts->FindOpenInput(port, CRefCountedSingleton<MidiDevices>::HasInstance()
                                                    ? &*CRefCountedSingleton<MidiDevices>::Ref()
                                                    : nullptr);
            return input != nullptr && input->Started();
        });
        return input;
    }
    // The Control Changes the port's output was sent, in order.
    std::vector<Bytes> ControlChanges(const std::string& port = kKnobs)
    {
        std::vector<Bytes> sent;
        for (const auto& [name, bytes] : mPorts->Sent())
            if (name == port && bytes.size() == 3 && (bytes[0] & 0xF0) == 0xB0)
                sent.push_back(bytes);
        return sent;
    }
    // The editor's knob dragged by a few steps.
    void TurnKnob(const std::string& name)
    {
        auto* knob = dynamic_cast<JuceKelvoraLib::ISlider*>(&Find(name));
        ASSERT_NE(knob, nullptr);
        knob->SetPointerPort(&mPointer);
        knob->mouseDown(ProductLayoutSupport::KnobEvent(*knob, 40.0f, 40.0f, false));
        for (float step = 10.0f; step <= 30.0f; step += 10.0f)
            knob->mouseDrag(ProductLayoutSupport::KnobEvent(*knob, 40.0f - step, 40.0f, true));
        knob->mouseUp(ProductLayoutSupport::KnobEvent(*knob, 10.0f, 40.0f, true));
        knob->SetPointerPort(nullptr);
    }
    // The eight values the choice sends, at the hardware's pace.
    bool PumpUntilValuesSent(const std::string& port = kKnobs)
    {
        return TestWaits::PumpUntil([&] { return ControlChanges(port).size() >= kKnobParams.size(); });
    }
    uint8_t CcOf(const char* param) { return static_cast<uint8_t>(std::lround(Value(param) * 127.0f)); }
    float Value(const char* param) { return mController->GetParamValue(IdOf(param)); }
    // The MIDI panel opened by its "List" button (which turns learn on), as a user opens it.
    void OpenPanel()
    {
        SmartComponent& panel = Find("MidiPanel");
        if (panel.isVisible())
            return;
        ProductLayoutSupport::ClickWith(Find("MidiListButton"), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return panel.isVisible(); }));
        // On the screen its list turns learn on as it shows; off the screen, here, the test does.
        mController->GetMidiAssignmentManager().SetMidiAssignOn(true);
    }
    // Closed by its "Close" button: learn goes off with its list, and the knobs turn again.
    void ClosePanel()
    {
        SmartComponent& panel = Find("MidiPanel");
        ProductLayoutSupport::ClickWith(Find("MidiPanel_Close"), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !panel.isVisible(); }));
        mController->GetMidiAssignmentManager().SetMidiAssignOn(false);
    }
    // In the open panel, the "Controller" list's menu, and the row chosen by its text.
    void Choose(const std::string& text)
    {
        ASSERT_NO_FATAL_FAILURE(OpenPanel());
        ProductLayoutSupport::ClickWith(*mChoice, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        ASSERT_FALSE(mMenus->mItems.empty()) << "the list opened no menu";
        for (const JuceKelvoraLib::SMenuItem& item : mMenus->mItems)
            if (item.mText == text)
            {
                mMenus->Choose(item.mId);
                return;
            }
        FAIL() << "no row " << text;
    }

    std::shared_ptr<MidiDevicesTest::FakePortDirectory> mPorts = std::make_shared<MidiDevicesTest::FakePortDirectory>();
    std::shared_ptr<MidiDevicesTest::CountingSleeper> mSleeper = std::make_shared<MidiDevicesTest::CountingSleeper>();
    std::shared_ptr<MenuTest::RecordingPresenter> mMenus = std::make_shared<MenuTest::RecordingPresenter>();
    Combobox* mChoice = nullptr;
    WrapperLib::MidiPortChoice* mPortChoice = nullptr;
    ProductLayoutSupport::KnobPointer mPointer;
    // The system's port pairs, inputs and outputs of these names.
    std::vector<std::string> mPortNames = {kKnobs};
    // JUCE's own ports (ALSA's sequencer) in place of the scripted ones.
    bool mSystemPorts = false;
};

// The controller's side as virtual ports of the system: what it sends is a MIDI input of the
// system, what it hears an output.
class ProductMidiControllerOnAlsaTest : public ProductMidiControllerTest
{
protected:
    class Heard : public juce::MidiInputCallback
    {
    public:
        void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
        {
            if (message.isController() && message.getControllerNumber() == 22)
                mCutoff.store(message.getControllerValue());
        }
        std::atomic<int> mCutoff{-1};
    };

    void SetUp() override
    {
        if (!AlsaSequencer::Opens())
            GTEST_SKIP() << "/dev/snd/seq does not open here: virtual MIDI ports need the ALSA sequencer";
        mSystemPorts = true;
        mDeviceOut = juce::MidiOutput::createNewDevice(kVirtual);
        mDeviceIn = juce::MidiInput::createNewDevice(kVirtual, &mHeard);
        ASSERT_NE(mDeviceOut, nullptr);
        ASSERT_NE(mDeviceIn, nullptr);
        mDeviceIn->start();
        ProductMidiControllerTest::SetUp();
    }
    void TearDown() override
    {
        if (mDeviceIn != nullptr)
            mDeviceIn->stop();
        ProductMidiControllerTest::TearDown();
        mDeviceIn.reset();
        mDeviceOut.reset();
    }

    const std::string kVirtual = "Vexo Test Knobs MIDI 1";
    Heard mHeard;
    std::unique_ptr<juce::MidiOutput> mDeviceOut;
    std::unique_ptr<juce::MidiInput> mDeviceIn;
};

// A synthesizer and the controller plugged in: the instance with "None" opens neither and sends
// neither anything; choosing the generic controller opens only the controller's port pair and
// sends it the eight current values, and nothing goes to the synthesizer.
class ProductMidiControllerBesideSynthTest : public ProductMidiControllerTest
{
protected:
    ProductMidiControllerBesideSynthTest() { mPortNames = {kSynth, kKnobs}; }
};

TEST_F(ProductMidiControllerBesideSynthTest, WithNoneNoPortOpensAndTheChoiceOpensOnlyTheControllersPort)
{
    EXPECT_EQ(mChoice->GetText(), "None");
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(mPorts->Opened().empty()) << testing::PrintToString(mPorts->Opened());
    EXPECT_TRUE(mPorts->Sent().empty()) << mPorts->Sent().size() << " messages sent";

    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ProductLayoutSupport::ClickWith(*mChoice, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(mMenus->Rows(), (std::vector<std::string>{"1 None ticked", "2 Generic MIDI Controller"}));
    mMenus->Choose(0);
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    EXPECT_EQ(mChoice->GetText(), kGeneric);
    EXPECT_EQ(mController->GetHardware().GetOutputMidiManager().GetCurrentOutputName(), kKnobs);
    ASSERT_NE(RegisteredInput(), nullptr) << "the chosen port's input never opened";
    ASSERT_TRUE(PumpUntilValuesSent()) << ControlChanges().size() << " values sent";
    const std::vector<Bytes> sent = ControlChanges();
    ASSERT_EQ(sent.size(), kKnobParams.size());
    for (size_t i = 0; i < kKnobParams.size(); ++i)
        EXPECT_EQ(sent[i], (Bytes{0xB0, kKnobParams[i].second, CcOf(kKnobParams[i].first)})) << kKnobParams[i].first;
    for (const std::string& opened : mPorts->Opened())
        EXPECT_NE(opened.find(kKnobs), std::string::npos) << opened;
    for (const auto& [port, bytes] : mPorts->Sent())
    {
        EXPECT_EQ(port, kKnobs);
        EXPECT_NE(bytes.at(0), 0xF0) << "SysEx sent to " << port;
    }

    // Back to "None": the port closes.
    ASSERT_NO_FATAL_FAILURE(Choose("None"));
    EXPECT_TRUE(mController->GetHardware().GetOutputMidiManager().GetCurrentOutputName().empty());
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mPorts->OpenInputCount() == 0; }));
    EXPECT_EQ(mPortChoice->GetText(), WrapperLib::MidiPortChoice::kNoController);
}

TEST_F(ProductMidiControllerTest, AKnobTurnedSendsItsCcAndACcFromThePortMovesTheKnob)
{
    // The values sent at the choice come first, at the hardware's pace.
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
    FakeMidiInput* input = RegisteredInput();
    ASSERT_NE(input, nullptr) << "the port was never opened";
    ASSERT_TRUE(PumpUntilValuesSent());
    const size_t before = ControlChanges().size();
    const float start = Value("Cutoff");
    ASSERT_NO_FATAL_FAILURE(TurnKnob("Knob_Cutoff"));
    ASSERT_NE(Value("Cutoff"), start) << "the drag moved nothing";
    const Bytes turned{0xB0, 22, CcOf("Cutoff")};
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        const std::vector<Bytes> sent = ControlChanges();
        return sent.size() > before && sent.back() == turned;
    })) << "the port did not hear CC 22 at " << int(turned[2]) << ", only " << testing::PrintToString(ControlChanges());
    for (size_t i = before; i < ControlChanges().size(); ++i)
        EXPECT_EQ(ControlChanges()[i][1], 22) << "another knob's CC after the drag";

    // The knob's CC on channel 3, from the MIDI input thread.
    std::thread device([&] { input->Deliver(juce::MidiMessage::controllerEvent(3, 22, 100)); });
    device.join();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return std::abs(Value("Cutoff") - 100.0f / 127.0f) < 1e-5f; }))
        << Value("Cutoff");
    auto* view = dynamic_cast<JuceKelvoraLib::DeclarativeUI::IViewControlled*>(&Find("Knob_Cutoff"));
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->GetParamControllerById(IdOf("Cutoff"))->GetValue(), 100.0f / 127.0f, 1e-5f)
        << "the knob does not show the value";
}

// The knob mapped on channel 5 hears its value back on channel 5: B4, the controller, the value.
TEST_F(ProductMidiControllerTest, AKnobMappedOnChannelFiveHearsItsValueOnChannelFive)
{
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
    ASSERT_TRUE(PumpUntilValuesSent());
    ASSERT_TRUE(mController->GetMidiLearn().SetMIDICCAssigned(IdOf("Cutoff"), 22, 4, true, false));
    const size_t before = ControlChanges().size();
    ASSERT_NO_FATAL_FAILURE(TurnKnob("Knob_Cutoff"));
    const Bytes turned{0xB4, 22, CcOf("Cutoff")};
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        const std::vector<Bytes> sent = ControlChanges();
        return sent.size() > before && sent.back() == turned;
    })) << "heard " << testing::PrintToString(ControlChanges());
    for (size_t i = before; i < ControlChanges().size(); ++i)
        EXPECT_EQ(ControlChanges()[i][0], 0xB4) << "a CC on another channel after the drag";
}

// Only a synthesizer plugged in: the generic controller has no port, and its list says why.
class ProductMidiControllerNoPortTest : public ProductMidiControllerTest
{
protected:
    ProductMidiControllerNoPortTest() { mPortNames = {kSynth}; }
};

TEST_F(ProductMidiControllerNoPortTest, TheGenericControllerShowsNoPortAndOffersNone)
{
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mPortChoice->GetText() == WrapperLib::MidiPortChoice::kNoPort; }))
        << mPortChoice->GetText();
    ProductLayoutSupport::ClickWith(*mPortChoice, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(mMenus->Rows(),
              (std::vector<std::string>{std::string("1 ") + WrapperLib::MidiPortChoice::kNoneListed + " disabled"}));
    mMenus->Choose(0);
    EXPECT_TRUE(mPorts->Opened().empty()) << testing::PrintToString(mPorts->Opened());
}

// Two controllers with "MIDI" in their names: the panel's "Port" offers both, the CCs go to the
// one picked, and the next start takes it again.
class ProductMidiControllerTwoPortsTest : public ProductMidiControllerTest
{
protected:
    ProductMidiControllerTwoPortsTest() { mPortNames = {kKnobs, kSynth, kPads}; }
};

TEST_F(ProductMidiControllerTwoPortsTest, ThePortListOffersBothAndTheCcsGoToTheOneChosen)
{
    EXPECT_EQ(mPortChoice->GetText(), WrapperLib::MidiPortChoice::kNoController);
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    // The row follows the controller's choice by itself.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mPortChoice->GetText() == kKnobs; })) << mPortChoice->GetText();
    ASSERT_TRUE(PumpUntilValuesSent(kKnobs));

    ProductLayoutSupport::ClickWith(*mPortChoice, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(mMenus->Rows(), (std::vector<std::string>{"1 " + kKnobs + " ticked", "2 " + kPads}));
    mMenus->Choose(2);
    EXPECT_EQ(mPortChoice->GetText(), kPads);
    EXPECT_EQ(mController->GetHardware().GetOutputMidiManager().GetCurrentOutputName(), kPads);
    ASSERT_TRUE(PumpUntilValuesSent(kPads));
    ASSERT_NE(RegisteredInput(kPads), nullptr) << "the chosen port's input never opened";
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mPorts->FindOpenInput(kKnobs, nullptr) == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
    const size_t knobsBefore = ControlChanges(kKnobs).size();
    const size_t padsBefore = ControlChanges(kPads).size();
    ASSERT_NO_FATAL_FAILURE(TurnKnob("Knob_Cutoff"));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return ControlChanges(kPads).size() > padsBefore; }));
    EXPECT_EQ(ControlChanges(kPads).back(), (Bytes{0xB0, 22, CcOf("Cutoff")}));
    EXPECT_EQ(ControlChanges(kKnobs).size(), knobsBefore) << "the other port heard the knob";

    // Kept: in the user's file, and by the next instance that chooses the controller.
    const std::filesystem::path file = std::filesystem::path(Kelvora::UserDataFolder()) / "tmp" / "midiports.xml";
    const std::unique_ptr<juce::XmlElement> kept = juce::XmlDocument::parse(juce::File(file.string()));
    ASSERT_NE(kept, nullptr) << file;
    const juce::XmlElement* port = kept->getChildByName("port");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->getStringAttribute("controller").toStdString(), kGeneric);
    EXPECT_EQ(port->getStringAttribute("name").toStdString(), kPads);
    Vexo::VexoController* next = NewController();
    next->LocateDescriptionFiles("Vexo V.so");
    ASSERT_EQ(next->initialize(mContext.get()), Steinberg::kResultOk);
    next->GetHardware().GetOutputMidiManager().SendControllerInit(kGeneric);
    EXPECT_EQ(next->GetHardware().GetOutputMidiManager().GetCurrentOutputName(), kPads);
    next->GetHardware().GetOutputMidiManager().SendControllerInit("None");
    TestWaits::PumpQueued();
    next->terminate();
    next->release();
}

// The port choices' file taken by a folder: the editor's message popup names it once, and the
// choice holds until close, the CCs going to the port picked.
TEST_F(ProductMidiControllerTwoPortsTest, AChoiceThatCannotBeWrittenIsToldOnceAndHolds)
{
    // The controller's own editor, whose message popup tells; released however the test ends.
    const std::unique_ptr<Steinberg::IPlugView, void (*)(Steinberg::IPlugView*)> view(
        mController->createView("editor"), [](Steinberg::IPlugView* opened) {
            if (opened != nullptr)
                opened->release();
        });
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(TestWaits::PumpQueued());
    auto* popup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(
        mController->GetEditor().GetUIBuilder(0)->FindComponent("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    const std::filesystem::path file = std::filesystem::path(Kelvora::UserDataFolder()) / "tmp" / "midiports.xml";
    std::filesystem::remove_all(file);
    // Not empty: an empty folder would be removed to make way.
    std::filesystem::create_directories(file / "kept");

    OutputMidiManager& midi = mController->GetHardware().GetOutputMidiManager();
    midi.SendControllerInit(kGeneric);
    ASSERT_TRUE(PumpUntilValuesSent(kKnobs));
    midi.ChoosePort(kPads);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetMessageText(), file.string() + " could not be written: your change holds until the "
                                                       "plug-in closes, and is lost then.");
    popup->setVisible(false);
    EXPECT_EQ(midi.GetCurrentOutputName(), kPads);
    EXPECT_TRUE(PumpUntilValuesSent(kPads));
    midi.ChoosePort(kKnobs);
    EXPECT_FALSE(popup->isVisible()) << "told once";
    EXPECT_EQ(midi.GetChosenPort(kGeneric), kKnobs);
    EXPECT_TRUE(std::filesystem::is_directory(file));

    midi.SendControllerInit("None");
    TestWaits::PumpQueued();
}

// The "Port" row names only a port in use: one that cannot open, and one that leaves the
// system's listing, are marked not open.
TEST_F(ProductMidiControllerTwoPortsTest, APortThatDidNotOpenOrHasGoneIsMarkedNotOpen)
{
    const std::string notOpen = WrapperLib::MidiPortChoice::kNotOpen;
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mPortChoice->GetText() == kKnobs; })) << mPortChoice->GetText();

    // Pads' pair (the third) refuses to open.
    mPorts->SetUnopenable("in-2");
    mPorts->SetUnopenable("out-2");
    ProductLayoutSupport::ClickWith(*mPortChoice, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    mMenus->Choose(2);
    EXPECT_EQ(mPortChoice->GetText(), kPads + notOpen);
    EXPECT_TRUE(mController->GetHardware().GetOutputMidiManager().GetMidiOutput() == nullptr);

    // Back on Knobs, whose pair then leaves the listing.
    ProductLayoutSupport::ClickWith(*mPortChoice, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    mMenus->Choose(1);
    EXPECT_EQ(mPortChoice->GetText(), kKnobs);
    mPorts->SetPorts({kSynth, kPads}, {kSynth, kPads});
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mPortChoice->GetText() == kKnobs + notOpen; }))
        << mPortChoice->GetText();
}

// The generic controller chosen, then "None" or the other port before the message loop runs:
// the first port's opening, posted meanwhile, opens nothing.
TEST_F(ProductMidiControllerTwoPortsTest, AChoiceChangedInTheSameTurnLeavesNoInputOpenOnTheFirstPort)
{
    for (const bool other : {false, true})
    {
        SCOPED_TRACE(other ? "the other port" : "None");
        ASSERT_NO_FATAL_FAILURE(OpenPanel());
        const size_t opened = mPorts->Opened().size();
        ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
        if (other)
            mController->GetHardware().GetOutputMidiManager().ChoosePort(kPads);
        else
            ASSERT_NO_FATAL_FAILURE(Choose("None"));
        if (other)
            ASSERT_NE(RegisteredInput(kPads), nullptr) << "the chosen port's input never opened";
        ASSERT_TRUE(TestWaits::PumpQueued());
        const std::vector<std::string> all = mPorts->Opened();
        const std::vector<std::string> since(all.begin() + static_cast<std::ptrdiff_t>(opened), all.end());
        EXPECT_EQ(std::count(since.begin(), since.end(), "in " + kKnobs), 0) << testing::PrintToString(since);
        EXPECT_TRUE(ControlChanges(kKnobs).empty()) << ControlChanges(kKnobs).size() << " values sent";
    }
}

// The panel's list row as a user sees it: the label, then the list's box with the controller's
// name in full inside it (its ink reaches far wider than "None"'s, and stays off the box's ends).
TEST_F(ProductMidiControllerTest, TheListShowsTheControllersNameInFull)
{
    ProductLayoutSupport::ClickWith(Find("MidiListButton"), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    SmartComponent& panel = Find("MidiPanel");
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return panel.isVisible(); }));
    const juce::Rectangle<int> box = mChoice->getBounds();
    const juce::Colour background = Colour("KNOB_TRACK");
    const juce::Colour ink = Colour("INK_BRIGHT");
    // The columns of the box whose middle band holds text ink.
    const auto inkColumns = [&]() {
        const juce::Image shot = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
        std::pair<int, int> span{box.getRight(), box.getX() - 1};
        for (int x = box.getX(); x < box.getRight(); ++x)
            for (int y = box.getCentreY() - 5; y <= box.getCentreY() + 5; ++y)
                if (!NearColour(shot.getPixelAt(x, y), background, 40) &&
                    shot.getPixelAt(x, y).getBrightness() > background.getBrightness())
                {
                    span.first = std::min(span.first, x);
                    span.second = std::max(span.second, x);
                }
        return span;
    };
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    const juce::Image shot = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    // The box's own colour beside its text, at both ends.
    EXPECT_TRUE(NearColour(shot.getPixelAt(box.getX() + 4, box.getCentreY()), background, 8));
    EXPECT_TRUE(NearColour(shot.getPixelAt(box.getRight() - 4, box.getCentreY()), background, 8));
    EXPECT_TRUE(NearColour(shot.getPixelAt(box.getCentreX(), box.getY() + 2), background, 8));
    ASSERT_EQ(mChoice->GetText(), kGeneric);
    const auto generic = inkColumns();
    ASSERT_LE(generic.first, generic.second) << "no text in the list's box";
    EXPECT_GT(generic.first, box.getX() + 2) << "the name touches the box's left end";
    EXPECT_LT(generic.second, box.getRight() - 3) << "the name touches the box's right end";
    EXPECT_GT(generic.second - generic.first, box.getWidth() * 6 / 10) << "the name is cut";
    bool inkSeen = false;
    for (int x = generic.first; x <= generic.second && !inkSeen; ++x)
        for (int y = box.getY(); y < box.getBottom() && !inkSeen; ++y)
            inkSeen = NearColour(shot.getPixelAt(x, y), ink, 24);
    EXPECT_TRUE(inkSeen) << "the text is not in the bright ink";
    // The label before it, in the label's ink, on the panel's background.
    const juce::Rectangle<int> label = Find("MidiControllerChoice_Label").getBounds();
    EXPECT_TRUE(NearColour(shot.getPixelAt(label.getRight() - 2, label.getCentreY()), Colour("BG_TITLEBAR"), 8));

    ASSERT_NO_FATAL_FAILURE(Choose("None"));
    const auto none = inkColumns();
    ASSERT_LE(none.first, none.second) << "no text in the list's box";
    EXPECT_LT(none.second - none.first, (generic.second - generic.first) / 2);
}
// Without the sequencer device (a path that does not exist stands for it), an instance starts
// and the generic controller is chosen: standard error stays empty, and the log says once why
// no port is listed.
class ProductMidiControllerWithoutSequencerTest : public ProductMidiControllerTest
{
protected:
    void SetUp() override
    {
        SetSystemSequencerDevice("/nonexistent/snd/seq");
        mSystemPorts = true;
        ASSERT_TRUE(mStandardError.Start());
        ProductMidiControllerTest::SetUp();
    }
    void TearDown() override
    {
        mStandardError.Stop();
        ProductMidiControllerTest::TearDown();
        SetSystemSequencerDevice("");
    }

    TestSupport::StandardErrorCapture mStandardError;
};

TEST_F(ProductMidiControllerWithoutSequencerTest, NothingIsWrittenToStandardError)
{
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(mController->GetHardware().GetOutputMidiManager().GetCurrentOutputName().empty());
    EXPECT_EQ(mStandardError.Stop(), "");
    size_t said = 0;
    for (const std::string& line : SinkLines())
        said += line.find("No MIDI sequencer device") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1u);
}

TEST_F(ProductMidiControllerOnAlsaTest, AVirtualControllerHearsItsKnobAndMovesIt)
{
    ASSERT_NO_FATAL_FAILURE(Choose(kGeneric));
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
    if (mController->GetHardware().GetOutputMidiManager().GetCurrentOutputName() != kVirtual)
        GTEST_SKIP() << "another port of this machine holds \"MIDI\" before the test's own: "
                     << mController->GetHardware().GetOutputMidiManager().GetCurrentOutputName();
    // The values sent at the choice reach the controller's side.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mHeard.mCutoff.load() == CcOf("Cutoff"); }))
        << mHeard.mCutoff.load();
    // Its knob, once the registry has opened the port.
    const bool moved = TestWaits::PumpUntil([&] {
        mDeviceOut->sendMessageNow(juce::MidiMessage::controllerEvent(1, 22, 90));
        return std::abs(Value("Cutoff") - 90.0f / 127.0f) < 1e-5f;
    });
    EXPECT_TRUE(moved) << Value("Cutoff");
}
} // namespace
#endif
