// A text box in a real window (an X server: scripts/xvfb-run-with-atoms): the window's peer
// gets the keyboard focus, a click through the peer starts editing, and a click elsewhere in
// the window ends it through the desktop's mouse listener, validated.

#include "TextBoxTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/RestingCaret.h"

#include <functional>
#include <optional>

using namespace TextBoxTest;

namespace
{
class TextBoxWindowTest : public TextBoxFixture
{
protected:
    void TearDown() override
    {
        mWindow.removeAllChildren();
        mWindow.removeFromDesktop();
        mDisplay.reset();
        TextBoxFixture::TearDown();
    }

    // The window on screen with the input focus; false without an X server.
    bool Open()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        mDisplay.emplace();
        mWindow.setBounds(40, 40, 300, 120);
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        juce::ComponentPeer* peer = mWindow.getPeer();
        if (peer == nullptr)
            return false;
        // Without a window manager the server gives the focus once the window is mapped.
        return TestWaits::PumpUntil([&] {
            peer->grabFocus();
            return peer->isFocused();
        });
    }

    void Click(int x, int y)
    {
        for (bool down : {true, false})
        {
            juce::Desktop::setMousePosition(mWindow.localPointToGlobal(juce::Point<int>(x, y)));
            mWindow.getPeer()->handleMouseEvent(
                juce::MouseInputSource::InputSourceType::mouse, {static_cast<float>(x), static_cast<float>(y)},
                down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++mTime);
        }
    }

    std::optional<UiTest::DisplayLock> mDisplay;
    juce::Component mWindow;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};
} // namespace

TEST_F(TextBoxWindowTest, AClickElsewhereValidatesTheEditingAndEndsTheGestureNeedsDisplay)
{
    mTextModel.mParams[5] = {"Data8", 0, 8, 0.0f, std::vector<unsigned char>(8)};
    auto box = Bound(R"(<textbox editable="1" param="Data8"/>)");
    box->setBounds(10, 10, 200, 24);
    mWindow.addAndMakeVisible(*box);
    TextRecorder recorder;
    recorder.WatchAll(*box);
    box->AddListener(&recorder);
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";

    Click(50, 20);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return box->EditorHasFocus(); })) << "the click gives the editor the focus";
    EXPECT_TRUE(box->IsEditing());
    Type(*box, "hi");
    Flush();
    recorder.Take();

    Click(250, 100);
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        return !recorder.mEvents.empty() && recorder.mEvents.back() == "TextValidatedSuccessfully hi";
    })) << ::testing::PrintToString(recorder.mEvents);
    EXPECT_FALSE(box->IsEditing());
    EXPECT_FALSE(box->EditorHasFocus());
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"onEditingEnded validated", "TextValidatedSuccessfully hi"}));
    const std::vector<std::string> journal = mTextModel.Take();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "end");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin"), 1) << ::testing::PrintToString(journal);
    EXPECT_FALSE(box->IsGestureOpen());

    box->RemoveListener(&recorder);
    mWindow.removeChildComponent(box.get());
}

// The toolkit's caret blinks on a 380 ms timer from its first placing on, focused or not; the
// library's blinks only while its editor has the focus.
TEST_F(TextBoxWindowTest, TheCaretBlinksOnlyWhileTheBoxIsEditedNeedsDisplay)
{
    mTextModel.mParams[5] = {"Data8", 0, 8, 0.0f, std::vector<unsigned char>(8)};
    // The product's look and feel, which makes the carets.
    mWindow.setLookAndFeel(JuceKelvoraLib::KLookAndFeel::Instance());
    auto box = Bound(R"(<textbox editable="1" param="Data8"/>)");
    box->setBounds(10, 10, 200, 24);
    mWindow.addAndMakeVisible(*box);
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    const auto caret = [&]() -> JuceKelvoraLib::RestingCaret* {
        std::function<JuceKelvoraLib::RestingCaret*(juce::Component&)> find = [&](juce::Component& c) {
            if (auto* found = dynamic_cast<JuceKelvoraLib::RestingCaret*>(&c))
                return found;
            for (juce::Component* child : c.getChildren())
                if (auto* found = find(*child))
                    return found;
            return static_cast<JuceKelvoraLib::RestingCaret*>(nullptr);
        };
        return find(*box);
    };

    Click(50, 20);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return box->EditorHasFocus(); }));
    ASSERT_NE(caret(), nullptr) << "the editor's caret is not the library's";
    EXPECT_TRUE(caret()->IsBlinking()) << "the edited box's caret does not blink";

    Click(250, 100);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !box->EditorHasFocus(); }));
    EXPECT_FALSE(caret()->IsBlinking()) << "the caret blinks on after the editing";
    EXPECT_FALSE(caret()->isVisible());
    mWindow.removeChildComponent(box.get());
    mWindow.setLookAndFeel(nullptr);
}
