// The modulable button: what its element must bind, its plain toggle, its click on the
// modulation amount, its feedback states and its answers to the modulation manager.
#include "ButtonTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/ModulableButton.h"

#include <memory>
#include <string>
#include <vector>

using namespace ButtonTest;
using JuceKelvoraLib::ModulableButton;
using JuceKelvoraLib::ModulationManagerDest;

namespace
{
// These ids appear as plain digits in the expected journal lines: "set 2 1 notify" writes 1 to the
// amount.
constexpr uint32_t kModOn = 1;
constexpr uint32_t kModAmount = 2;
constexpr uint32_t kModFeedback = 3;

class ModulableButtonTest : public ButtonFixture
{
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        // The length of the value list is what the binding rules look at: two entries make an
        // on/off amount, four a feedback. Power has no list, and parameters 4 and 5 exist to have
        // the wrong length.
        mModel.Param(kModOn) = {"Power", {}, 0.0f, 0.0f, ""};
        mModel.Param(kModAmount) = {"PowerMod", {"off", "on"}, 0.0f, 0.0f, ""};
        mModel.Param(kModFeedback) = {"PowerAssign", {"a", "b", "c", "d"}, 0.0f, 0.0f, ""};
        mModel.Param(4) = {"Three", {"a", "b", "c"}, 0.0f, 0.0f, ""};
        mModel.Param(5) = {"Two", {"a", "b"}, 0.0f, 0.0f, ""};
        // Each state has its own flat colour, so one pixel at the centre names the image drawn:
        // blue is off, green on, grey disabled, red assigned off and yellow assigned on.
        WriteStatePng("bitmap/pw_Off.png", juce::Colour(0xFF0000FFu));
        WriteStatePng("bitmap/pw_On.png", juce::Colour(0xFF00FF00u));
        // The hover images as the plain ones: a forced hover changes nothing seen.
        WriteStatePng("bitmap/pw_HoverOff.png", juce::Colour(0xFF0000FFu));
        WriteStatePng("bitmap/pw_HoverOn.png", juce::Colour(0xFF00FF00u));
        WriteStatePng("bitmap/pw_Disabled.png", juce::Colour(0xFF808080u));
        WriteStatePng("bitmap/assigned_off.png", juce::Colour(0xFFFF0000u));
        WriteStatePng("bitmap/assigned_on.png", juce::Colour(0xFFFFFF00u));
    }

    // The order of the names matters, because a parameter's role comes from its place: first the
    // on/off value, then the modulation amount, then the optional feedback.
    static std::string Params(const std::vector<std::string>& names)
    {
        std::string children;
        for (const std::string& name : names)
            children += R"(<multiple_params param=")" + name + R"("/>)";
        return children;
    }
    // The button is watched and hooked to the model after it is made, and the journal is emptied
    // last, so a test starts with no trace of the construction.
    std::unique_ptr<ModulableButton> Build(const std::vector<std::string>& params, const std::string& attributes = "")
    {
        auto button = Make<ModulableButton>(
            R"(<modbutton title="B" img-path="bitmap/pw_" img-assigned-off="bitmap/assigned_off.png" )"
            R"(img-assigned-on="bitmap/assigned_on.png" )" +
                attributes + ">" + Params(params) + "</modbutton>",
            [&](const XmlTools::Node* node, const std::string& name, UI::SShared& shared) {
                return ModulableButton::Create(node, name, &mMidi, shared);
            },
            40, 40);
        mRecorder.Watch(*button, "HasModulation");
        // The host tells the view of each write, as the plug-in's controllers do.
        ModulableButton* raw = button.get();
        // The hook holds a bare pointer to the button built last. Nothing may write through the
        // model once that button is gone, and an earlier button is no longer told of writes.
        mModel.mAfterSet = [raw](uint32_t id) { raw->OnParamValueChanged(id); };
        mModel.mJournal.clear();
        return button;
    }
    // Building has to throw a CException here; the button itself is not kept.
    std::string Failure(const std::vector<std::string>& params)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Build(params); }));
    }
    // The journal without the press notifications.
    std::vector<std::string> Writes()
    {
        std::vector<std::string> writes;
        // A find from the end limited to position 0 is a test for a prefix, so lines starting with
        // "select" or "unselect" are dropped. The journal is then emptied, which makes a call
        // report just what happened since the one before.
        for (const std::string& line : mModel.mJournal)
            if (line.rfind("select", 0) != 0 && line.rfind("unselect", 0) != 0)
                writes.push_back(line);
        mModel.mJournal.clear();
        return writes;
    }
    void Click(ModulableButton& button)
    {
        // No real pointer is over the button, so the hover is forced before the press and release.
        // It stays forced after the click; a test that wants the picture without hover has to take
        // it off.
        button.SetForcedHover(true);
        button.mouseDown(MouseAt(button, LeftButton(), 20, 20));
        button.mouseUp(MouseAt(button, LeftButton(), 20, 20));
    }
    void TearDown() override
    {
        // The hook is dropped before the base fixture is torn down, as the button it points to was
        // local to the test body and is already destroyed.
        mModel.mAfterSet = nullptr;
        ButtonFixture::TearDown();
    }

    UiTest::FakeMidiAssignmentManager mMidi;
    Recorder mRecorder;
};
} // namespace

TEST_F(ModulableButtonTest, TheElementMustBindAnOnOffAmountAndAFourStateFeedback)
{
    struct Case
    {
        std::vector<std::string> mParams;
        std::string mText;
    };
    // Power used twice fails as an amount because it has no two-entry value list, not because it
    // is a repeat. The third parameter is judged only once the first two are accepted.
    for (const Case& c : {
             Case{{"Power"}, "ModulableButton need a param for the on/off value and a param for the modulation."},
             Case{{"Power", "Three"}, "ModulableButton: Mod Amount must be a On/Off parameter."},
             Case{{"Power", "Power"}, "ModulableButton: Mod Amount must be a On/Off parameter."},
             Case{{"Power", "PowerMod", "Two"}, "ModulableButton: Feedback param must have 4 discrete values: Off, "
                                                "Not Assigned Off, Note Assigned On, and On."},
         })
        EXPECT_EQ(Failure(c.mParams), c.mText) << c.mParams.size();
    auto button = Build({"Power", "PowerMod", "PowerAssign"});
    EXPECT_TRUE(button->HasFeedback());
    EXPECT_FALSE(Build({"Power", "PowerMod"})->HasFeedback());
}

TEST_F(ModulableButtonTest, UnmodulatedItIsTheParameterBoundToggle)
{
    auto button = Build({"Power", "PowerMod"});
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF0000FFu);
    Click(*button);
    // One click is one complete gesture on parameter 1: begin, a single notified write, end. The
    // amount, parameter 2, is left alone.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 1", "set 1 1 notify", "end 1"}));
    EXPECT_TRUE(button->GetToggleState());
    // Setting mValue directly passes by the hook that follows a write, so the button has to be
    // notified by hand.
    mModel.Param(kModOn).mValue = 0.0f;
    button->OnParamValueChanged(kModOn);
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF0000FFu);
    mModel.Param(kModOn).mValue = 1.0f;
    button->OnParamValueChanged(kModOn);
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF00FF00u);
    EXPECT_TRUE(mRecorder.Take().empty());
}

TEST_F(ModulableButtonTest, ModulatedAClickSwitchesTheAmountAsOneGestureAndShowsTheModulationColour)
{
    auto button = Build({"Power", "PowerMod"});
    button->SetHasModulation(true);
    // The number in the message is the state of the amount, not of the modulation: turning
    // modulation on reports 0 because the amount is still off, and the click below makes it 1.
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"HasModulation 0"}));

    Click(*button);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 2", "set 2 1 notify", "end 2"}));
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"HasModulation 1"}));
    // While modulated, the click is diverted to the amount, so the on/off parameter and the toggle
    // state keep their values.
    EXPECT_FLOAT_EQ(mModel.Value(kModOn), 0.0f);
    EXPECT_FALSE(button->GetToggleState());
    button->SetForcedHover(false);
    EXPECT_EQ(Centre(Snapshot(*button)), ModulableButton::kDefaultModColour);

    Click(*button);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 2", "set 2 0 notify", "end 2"}));
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"HasModulation 0"}));
    button->SetForcedHover(false);
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF0000FFu);
}

// With this attribute the press carries the whole gesture, begin to end, and the release adds no
// write. The picture also shows that mod-color replaces the default modulation colour.
TEST_F(ModulableButtonTest, TriggeringOnPressWritesTheAmountAtThePress)
{
    auto button = Build({"Power", "PowerMod"}, R"(istrigonmousedown="1" mod-color="FF00FFFF")");
    button->SetHasModulation(true);
    mRecorder.Take();
    button->mouseDown(MouseAt(*button, LeftButton(), 20, 20));
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 2", "set 2 1 notify", "end 2"}));
    button->mouseUp(MouseAt(*button, LeftButton(), 20, 20));
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF00FFFFu);
}

TEST_F(ModulableButtonTest, RemovingTheModulationTellsOnceAndGivesTheClickBack)
{
    auto button = Build({"Power", "PowerMod"});
    button->SetHasModulation(true);
    mRecorder.Take();
    button->SetHasModulation(false);
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"HasModulation 0"}));
    // Repeating the same state is silent; a message goes out when the state really changes.
    button->SetHasModulation(false);
    EXPECT_TRUE(mRecorder.Take().empty());
    Click(*button);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 1", "set 1 1 notify", "end 1"}));
}

// The feedback's four states sit at thirds of the range: 1/3 is state 1, assigned off; 2/3 is
// state 2, assigned on; 1 is state 3. States 1 and 2 disable the button, but modulation overrules
// them and enables it again.
TEST_F(ModulableButtonTest, AnAssignSourceGreysTheButtonOutUnlessModulated)
{
    auto button = Build({"Power", "PowerMod", "PowerAssign"});
    std::vector<UI::SParamInfo> infos;
    mModel.Param(kModFeedback).mValue = 1.0f / 3.0f;
    button->OnParamValueChanged(kModFeedback);
    EXPECT_EQ(button->GetFeedbackState(), 1);
    EXPECT_FALSE(button->isEnabled());
    // Under the disabled veil: the red image, darkened.
    const juce::Colour off(Centre(Snapshot(*button)));
    // The veil changes the exact colour, so the hue is tested: red well above green and blue,
    // which stay equal, as in the assigned-off image.
    EXPECT_GT(off.getRed(), 60);
    EXPECT_EQ(off.getGreen(), off.getBlue());
    EXPECT_LT(off.getGreen() + 40, off.getRed());
    button->GetParamInfos(infos);
    // The same vector serves all the calls, and its size goes 1, 2, 1, 1, so GetParamInfos
    // replaces the contents and does not append.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mParamId, 1);
    EXPECT_EQ(infos[0].mName, "Power");
    EXPECT_EQ(infos[0].mValueText, "Off (Controlled by an ASSIGN source)");
    // A disabled button must leave the model untouched even when press and release reach it
    // directly.
    Click(*button);
    EXPECT_TRUE(Writes().empty());

    // Feedback is still in state 1 here. Modulation alone brings the button back, drops the ASSIGN
    // note from the text and adds the amount as a second entry.
    button->SetHasModulation(true);
    EXPECT_TRUE(button->isEnabled());
    button->GetParamInfos(infos);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].mValueText, "Off");
    EXPECT_EQ(infos[1].mParamId, 2);
    EXPECT_EQ(infos[1].mName, "PowerMod");
    EXPECT_EQ(infos[1].mValueText, "Off");

    // Modulation has to go first, or it would keep the button enabled whatever the feedback says.
    button->SetHasModulation(false);
    mModel.Param(kModFeedback).mValue = 2.0f / 3.0f;
    button->OnParamValueChanged(kModFeedback);
    EXPECT_EQ(button->GetFeedbackState(), 2);
    EXPECT_FALSE(button->isEnabled());
    const juce::Colour on(Centre(Snapshot(*button)));
    // Equal red and green with less blue is yellow under the veil, the assigned-on image, although
    // the on/off parameter itself is still 0.
    EXPECT_EQ(on.getRed(), on.getGreen());
    EXPECT_LT(on.getBlue() + 40, on.getRed());
    button->GetParamInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mValueText, "On (Controlled by an ASSIGN source)");

    // State 3 is no longer controlled by a source: the button is enabled and the ASSIGN note is
    // gone.
    mModel.Param(kModFeedback).mValue = 1.0f;
    button->OnParamValueChanged(kModFeedback);
    EXPECT_TRUE(button->isEnabled());
    button->GetParamInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mValueText, "0 units");
}

TEST_F(ModulableButtonTest, ItAnswersTheModulationManagerAsAnOnOffDestination)
{
    auto button = Build({"Power", "PowerMod"});
    ModulationManagerDest& dest = *button;
    // This is the zero-based place in the element's list, where PowerMod comes second, and not the
    // parameter id 2. The two answers of -1 stand for roles that this element does not bind.
    EXPECT_EQ(dest.GetModAmountParamIdx(), 1);
    EXPECT_EQ(dest.GetModActivatedParamIdx(), -1);
    EXPECT_EQ(dest.GetAssignedParamIdx(), -1);
    EXPECT_FLOAT_EQ(dest.GetNeutralAmount(), 0.0f);
    dest.SetDestIndex(7);
    dest.SetHasModulation(true);
    EXPECT_TRUE(button->HasModulation());
}
