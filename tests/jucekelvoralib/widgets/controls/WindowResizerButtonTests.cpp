// The window resizer buttons on a root view that records the sizes asked of it: on and off,
// the state at build with and without the root, a parameter's change, a new resolution, and
// steps too large for a window. The retry timer's callback is called directly.

#include "ButtonTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/widgets/controls/WindowResizerButton.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace ButtonTest;
using JuceKelvoraLib::WindowResizerButton;
using JuceKelvoraLib::WindowResizerButtonControlled;

namespace
{
using SSize = std::pair<int, int>;

// Stands in for the editor's root: it records each size asked through SetSize and still passes it
// on, so that the next step starts from the last size asked. JUCE's own setSize is not recorded.
class RecordingRoot : public UI::ViewComp
{
public:
    RecordingRoot() : ViewComp("root") {}
    void SetSize(int width, int height) override
    {
        mCalls.emplace_back(width, height);
        ViewComp::SetSize(width, height);
    }
    float GetScale() const override { return mScale; }

    std::vector<SSize> mCalls;
    // Steps are multiplied by this: a width-resize of 300 asks for 300 x 1.5 = 450 px more.
    float mScale = 1.5f;
};

class WindowResizerTest : public ButtonFixture
{
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        mModel.Param(1) = {"Panel", {}, 0.0f, 0.0f, ""};
        // 800 x 600 shown, 700 asked for.
        mRoot.SetSize(800, 700);
        // Changes the bounds alone, which sets the shown height apart from the asked one. A button
        // that started from the shown height would ask for 600 and fail the tests.
        mRoot.setSize(800, 600);
        // The SetSize above was recorded too; the tests count from here.
        mRoot.mCalls.clear();
    }

    // The default is replaced as a whole, so a test that passes attributes has to name the steps
    // it needs itself.
    std::unique_ptr<WindowResizerButton> Plain(const std::string& attributes = "width-resize=\"300\" height-resize=\"0\"")
    {
        return Make<WindowResizerButton>("<windowresizerbutton title=\"R\" " + attributes + "/>",
                                         &WindowResizerButton::Create);
    }
    std::unique_ptr<WindowResizerButtonControlled> Controlled()
    {
        // Create takes the MIDI manager as well, so the lambda fits it to the three arguments Make
        // hands over. The manager belongs to the fixture and outlives the button.
        return Make<WindowResizerButtonControlled>(
            R"(<windowresizerbuttoncontrolled title="R" param="Panel" width-resize="300" height-resize="0"/>)",
            [&](const XmlTools::Node* node, const std::string& name, UI::SShared& shared) {
                return WindowResizerButtonControlled::Create(node, name, &mMidi, shared);
            });
    }
    // Built inside the root, as the builder does.
    template <class T>
    void Install(T& button)
    {
        // The button joins the root before it is initialised, so one that is already on can resize
        // at once.
        mRoot.addAndMakeVisible(button);
        button.InitAfterAllGUILoaded(&mRoot);
    }

    RecordingRoot mRoot;
    UiTest::FakeMidiAssignmentManager mMidi;
};
} // namespace

TEST_F(WindowResizerTest, OnGrowsTheEditorByTheScaledStepAndOffShrinksItBack)
{
    auto button = Plain();
    Install(*button);
    EXPECT_TRUE(mRoot.mCalls.empty()) << "off at build";
    button->SetToggleState(true);
    button->SetToggleState(false);
    // 800 + 300 x 1.5 = 1250, and off takes the same 450 away again.
    EXPECT_EQ(mRoot.mCalls, (std::vector<SSize>{{1250, 700}, {800, 700}})) << "the asked height, not the shown one";
}

TEST_F(WindowResizerTest, OnAtBuildGrowsOnceAndTellsItsState)
{
    auto button = Plain();
    Recorder recorder;
    recorder.Watch(*button, "ToggleStatus");
    // Switched on before there is a root. The Take below drops what this click sent, so that only
    // the message sent by the build is compared.
    button->SetToggleState(true);
    recorder.Take();
    Install(*button);
    EXPECT_EQ(mRoot.mCalls, (std::vector<SSize>{{1250, 700}}));
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"ToggleStatus 1"});
}

TEST_F(WindowResizerTest, WithoutARootTheRequestsWaitForTheTick)
{
    struct SCase
    {
        const char* name;
        bool offBeforeTheRoot;
        std::vector<SSize> expected;
    };
    for (const SCase& c : {SCase{"on", false, {{1250, 700}}}, SCase{"on then off", true, {}}})
    {
        SCOPED_TRACE(c.name);
        // Only the record is cleared, not the root's size, so a new case that expects sizes has to
        // allow for the cases before it.
        mRoot.mCalls.clear();
        auto button = Plain();
        button->SetToggleState(true);
        button->InitAfterAllGUILoaded(nullptr);
        EXPECT_TRUE(button->IsPending());
        EXPECT_TRUE(button->isTimerRunning());
        if (c.offBeforeTheRoot)
            button->SetToggleState(false);
        // A tick that finds no root must leave the request pending for a later one.
        button->timerCallback();
        EXPECT_TRUE(mRoot.mCalls.empty()) << "still no root";
        // The button was initialised with a null root, so its parent is how the next tick can find
        // one. For "on then off" that tick has nothing to ask for, yet it still has to clear the
        // pending state and stop the timer.
        mRoot.addAndMakeVisible(*button);
        button->timerCallback();
        EXPECT_EQ(mRoot.mCalls, c.expected);
        EXPECT_FALSE(button->IsPending());
        EXPECT_FALSE(button->isTimerRunning()) << "the timer stops once applied";
        // A late tick must not add the step a second time.
        button->timerCallback();
        EXPECT_EQ(mRoot.mCalls, c.expected);
    }
}

TEST_F(WindowResizerTest, AParameterTurnedOnResizesLikeAClick)
{
    auto button = Controlled();
    Install(*button);
    EXPECT_TRUE(mRoot.mCalls.empty());
    // Writing the field tells nobody, so the change is reported by hand on the next line.
    mModel.Param(1).mValue = 1.0f;
    button->OnParamValueChanged(1);
    EXPECT_EQ(mRoot.mCalls, (std::vector<SSize>{{1250, 700}}));
}

TEST_F(WindowResizerTest, ANewResolutionGetsTheExtraSizeAgainAtItsScale)
{
    auto button = Plain();
    Install(*button);
    button->SetToggleState(true);
    // The builder gives the root the resolution's size, then tells the resizers.
    mRoot.mScale = 2.0f;
    // Replaces the enlarged size with the plain one of the resolution. The button is still on and
    // adds its step at the new scale: 1000 + 300 x 2 = 1600.
    mRoot.SetSize(1000, 700);
    mRoot.mCalls.clear();
    button->OnResolutionChanged();
    EXPECT_EQ(mRoot.mCalls, (std::vector<SSize>{{1600, 700}}));
}

TEST_F(WindowResizerTest, StepsBeyondAWindowAreRefusedAndSizesClamped)
{
    const std::string tooBig =
        UITest::MessageOf(UITest::ThrownText<CException>([&] { Plain("width-resize=\"100000\""); }));
    EXPECT_NE(tooBig.find("too big"), std::string::npos) << tooBig;

    // The step itself is accepted here; it is the resulting size that is limited. 800 + 16384 x
    // 1.5 = 25376 comes down to 16384, and 700 - 24576 comes up to 1, never zero or negative.
    auto button = Plain("width-resize=\"16384\" height-resize=\"-16384\"");
    Install(*button);
    button->SetToggleState(true);
    EXPECT_EQ(mRoot.mCalls, (std::vector<SSize>{{16384, 1}}));
}

TEST_F(WindowResizerTest, AnIconResizerTakesTheIconAttributes)
{
    auto button = Plain(R"(width-resize="10" is-icon="1" icon-text="X")");
    EXPECT_TRUE(button->HasIcon());
    EXPECT_EQ(button->GetIconText(), "X");
}
