// The layout's message popup: its name and children, the information state, the message's
// height, the clicks on its buttons and its background, and what it paints over the editor.

#include "LayoutTestSupport.h"
#include "MessagePopupFixture.h"
#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace LayoutSupport;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::MessagePopup;

namespace
{
// The tests build a popup from a layout string, set it up through its public calls, then hand
// mouse events straight to a button or to the background panel. They check which callbacks ran and
// in what order, what is still visible, and how the popup was sized or painted.
class MessagePopupTest : public LayoutTestBase
{
protected:
    // The popup 400 × 200 at (200, 200) under the 800 × 600 root, white behind it.
    MessagePopup* BuildPopup(const std::string& name = "MessagePopup", const std::string& extra = "")
    {
        Fresh();
        mRoot->SetBgColour(juce::Colours::white);
        // The popup starts hidden, so a test that needs it on screen calls OpenComponent first.
        // The painting test at the end reads the bg-color back as a pixel, so the two values must
        // change together.
        if (!Build("<components x=\"0\" y=\"0\" w=\"800\" h=\"600\">" +
                   MessagePopupFixture::PopupElement(name, 200, 200, 400, 200, "hide=\"1\" bg-color=\"FF3A424E\" " + extra) +
                   "</components>"))
            return nullptr;
        // Null means either a failed build or a found object that is no MessagePopup; callers
        // assert on the pointer before they use it and print Error().
        return dynamic_cast<MessagePopup*>(Find(name));
    }
    // Buttons act on the release, so no mouseDown is sent. The handler is called directly, which
    // skips the toolkit's own hit testing.
    static void Click(juce::Component& component) { component.mouseUp(SmartTest::MouseAt(component, 2, 2)); }
    // Unlike a button, the background answers to the press.
    void ClickBackground(MessagePopup& popup) { popup.GetTransparentPanel().mouseDown(SmartTest::MouseAt(popup.GetTransparentPanel(), 5, 5)); }
};

TEST_F(MessagePopupTest, TheNameGivesThePrefixOfTheChildren)
{
    // The last "MessagePopup" ends the name and all before it is the prefix, so the third name
    // keeps its first "MessagePopup" in the prefix. The space before the word belongs to the
    // prefix too.
    const struct
    {
        const char* mName;
        const char* mPrefix;
    } cases[] = {{"MessagePopup", ""}, {"First Start MessagePopup", "First Start "},
                 {"A MessagePopup B MessagePopup", "A MessagePopup B "}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        MessagePopup* popup = BuildPopup(c.mName);
        ASSERT_NE(popup, nullptr) << Error();
        EXPECT_EQ(popup->GetPrefix(), c.mPrefix);
        // Child names are the prefix plus a fixed ending: "First Start " gives "First Start
        // MessagePopup Title".
        EXPECT_EQ(popup->GetTitle(), Find(std::string(c.mPrefix) + "MessagePopup Title"));
        // GetButton counts from 0 and the child names from 1, so index 2 is "Buttons 3".
        EXPECT_EQ(popup->GetButton(2), Find(std::string(c.mPrefix) + "MessagePopup Buttons 3"));
    }
    // The name is checked by the constructor itself, so no layout is needed to see it fail.
    EXPECT_THAT([] { MessagePopup popup("Popup"); },
                testing::ThrowsMessage<CException>(testing::HasSubstr(
                    "Popup title must have the format \"<some optional string> MessagePopup\"")));
}

TEST_F(MessagePopupTest, AMissingMessageOrATitleThatIsNoButtonFailsTheBuild)
{
    // The first layout has a proper title but no message. The second has both names, but its title
    // is a plain smartcomponent, so finding the name is not enough: the type counts as well.
    const std::string layouts[] = {
        R"(<message-popup title="MessagePopup" x="0" y="0" w="400" h="200">
             <button title="MessagePopup Title" x="0" y="0" w="400" h="32"/></message-popup>)",
        R"(<message-popup title="MessagePopup" x="0" y="0" w="400" h="200">
             <smartcomponent title="MessagePopup Title" x="0" y="0" w="400" h="32"/>
             <smartcomponent title="MessagePopup Message" x="10" y="40" w="380" h="100"/></message-popup>)",
    };
    for (const std::string& layout : layouts)
    {
        Fresh();
        EXPECT_FALSE(Build("<components x=\"0\" y=\"0\" w=\"800\" h=\"600\">" + layout + "</components>"));
        EXPECT_THAT(Error(), testing::HasSubstr("Missing mandatory button in MessagePopup"));
    }
}

TEST_F(MessagePopupTest, ShowInfoLeavesOnlyAClosingOkUnderTheInfoTitle)
{
    MessagePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    // Title, message and buttons all get other values first, so the checks below can only pass if
    // ShowInfo replaced them.
    popup->SetTitle("Overwrite ?");
    popup->SetMessage("Sure ?");
    int runs = 0;
    // These buttons are visible and do not close the popup. When the click below closes it without
    // counting a run, both the callback and the closing flag of button 0 have been replaced.
    for (size_t i = 0; i < 3; ++i)
        popup->SetButton(i, "B" + std::to_string(i), [&] { return ++runs > 0; }, true, false);
    popup->ShowInfo();
    EXPECT_EQ(popup->GetTitleText(), "Info");
    EXPECT_EQ(popup->GetTitle()->GetIconText(), "\xEE\xA4\x8E");
    EXPECT_EQ(popup->GetMessageText(), "");
    EXPECT_EQ(popup->GetButton(0)->GetText(), "Ok");
    EXPECT_TRUE(popup->GetButton(0)->isVisible());
    EXPECT_FALSE(popup->GetButton(1)->isVisible());
    EXPECT_FALSE(popup->GetButton(2)->isVisible());
    popup->OpenComponent(std::string());
    ASSERT_TRUE(popup->isVisible());
    Click(*popup->GetButton(0));
    EXPECT_EQ(runs, 0) << "the old callbacks are gone";
    EXPECT_FALSE(popup->isVisible());

    // Valid indices are 0 to 2, so 3 is the first one out of range, for the setter and the getter
    // alike. Only the start of the text is compared, because the rest depends on the standard
    // library.
    EXPECT_THAT([&] { popup->SetButton(3, "No", nullptr, true, true); },
                testing::ThrowsMessage<std::out_of_range>(testing::StartsWith("array::at")));
    EXPECT_THAT([&] { popup->GetButton(3); }, testing::ThrowsMessage<std::out_of_range>(testing::StartsWith("array::at")));
}

TEST_F(MessagePopupTest, TheMessageGrowsThePopupByItsTextHeight)
{
    MessagePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    SmartComponent& message = popup->GetMessageComponent();
    // What does not grow with the text: the popup less its message.
    const int fixed = popup->GetFixedHeight();
    ASSERT_EQ(fixed, popup->getHeight() - message.getHeight());
    ASSERT_GT(fixed, 0);
    // Both are taken before the text changes: the title must stay where it is, and the buttons
    // must keep their distance from the bottom edge.
    const juce::Rectangle<int> title = popup->GetTitle()->getBounds();
    const int buttonGap = popup->getHeight() - popup->GetButton(0)->getY();
    std::string text;
    // 60 times "word " makes 300 characters, enough to wrap into several lines.
    for (int i = 0; i < 60; ++i)
        text += "word ";
    popup->SetMessage(text);

    // The same text is laid out here with the message's own font, justification and width, which
    // gives a height to compare with that does not come from the popup. The width matters because
    // it decides where the lines wrap.
    juce::AttributedString string;
    string.setText(juce::String(text));
    string.setFont(message.GetFont());
    string.setJustification(juce::Justification(message.GetJustification()));
    juce::TextLayout layout;
    layout.createLayout(string, static_cast<float>(message.getWidth()));
    // The sum is made in float and cut to an integer once. With a fixed height of 90 and a text of
    // 45.7, 13.5 + 45.7 = 59.2 gives 59; cutting each part first would give 58.
    const int expected = static_cast<int>(static_cast<float>(fixed) * 0.15f + layout.getHeight());
    ASSERT_GT(layout.getHeight(), 40.0f) << "several lines";
    EXPECT_EQ(message.getHeight(), expected);
    EXPECT_EQ(popup->getHeight(), expected + fixed);
    EXPECT_EQ(popup->GetTitle()->getBounds(), title);
    // The same gap in a taller popup means that the button moved down by the whole growth.
    EXPECT_EQ(popup->getHeight() - popup->GetButton(0)->getY(), buttonGap);
    // The growth is not added to the fixed height, so the next message is measured from the same
    // base.
    EXPECT_EQ(popup->GetFixedHeight(), fixed);
}

TEST_F(MessagePopupTest, ClicksRunTheCallbacksAndCloseAsTheirFlagsSay)
{
    enum ETarget
    {
        kButton0,
        kBackground
    };
    // The numbers in mList are answers: 0 is the first button and 3, one past the last button, is
    // the background. The box's callback runs when the box is ticked and the answer given is in
    // the list, so a background click with {3} runs it and with {0} does not.
    const struct
    {
        const char* mCase;
        ETarget mTarget;
        bool mCloses;
        bool mIgnoreBackground;
        bool mTicked;
        std::vector<int> mList;
        std::vector<std::string> mRuns;
        bool mOpenAfter;
    } cases[] = {
        {"a button that does not close", kButton0, false, false, false, {}, {"button"}, true},
        {"a button that closes", kButton0, true, false, false, {}, {"button"}, false},
        {"a ticked box after its button", kButton0, true, false, true, {0}, {"button", "box"}, false},
        {"the background closes", kBackground, true, false, false, {}, {}, false},
        {"the background ignored", kBackground, true, true, false, {}, {}, true},
        {"a ticked box listing 3", kBackground, true, false, true, {3}, {"box"}, false},
        {"an unticked box listing 3", kBackground, true, false, false, {3}, {}, false},
        {"a ticked box listing only 0", kBackground, true, false, true, {0}, {}, false},
    };
    MessagePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCase);
        // Each case twice: as it is, then with a dismiss action, which runs only when the
        // background closes the popup unanswered.
        for (const bool withDismiss : {false, true})
        {
            // The callbacks refer to this vector, which lives for one pass only; the next pass
            // replaces them before it clicks anything.
            std::vector<std::string> runs;
            popup->ShowInfo();
            // The callback returns false, yet the popup closes in the rows whose flag says so: the
            // flag decides here, not the result.
            popup->SetButton(0, "Go", [&] { runs.push_back("button"); return false; }, true, c.mCloses);
            popup->SetCheckbox("Remember", [&] { runs.push_back("box"); return true; }, c.mList, c.mTicked);
            if (withDismiss)
                popup->SetDismissAction([&] { runs.push_back("dismissed"); });
            // Set on each pass, so the row that ignores the background cannot affect the rows
            // after it.
            popup->mIgnoreBackgroundClick = c.mIgnoreBackground;
            popup->OpenComponent(std::string());
            if (c.mTarget == kButton0)
                Click(*popup->GetButton(0));
            else
                ClickBackground(*popup);
            std::vector<std::string> expected = c.mRuns;
            // The dismiss action comes before the box: the ticked box listing 3 gives "dismissed",
            // then "box". A button click or an ignored background click does not run it.
            if (withDismiss && c.mTarget == kBackground && !c.mIgnoreBackground)
                expected.insert(expected.begin(), "dismissed");
            EXPECT_EQ(runs, expected) << withDismiss;
            EXPECT_EQ(popup->isVisible(), c.mOpenAfter);
            EXPECT_EQ(popup->GetTransparentPanel().isVisible(), c.mOpenAfter);
            // Some rows end with the popup open; closing it lets the next pass start from a hidden
            // popup.
            popup->CloseComponent(std::string());
        }
    }
    // A new question forgets the last one's dismiss action.
    std::vector<std::string> runs;
    popup->ShowInfo();
    popup->SetDismissAction([&] { runs.push_back("dismissed"); });
    // ShowInfo drops the dismiss action, so a caller has to set the action after ShowInfo and not
    // before it.
    popup->ShowInfo();
    popup->OpenComponent(std::string());
    ClickBackground(*popup);
    EXPECT_TRUE(runs.empty());
}

TEST_F(MessagePopupTest, ACallbackThatAsksTheNextQuestionKeepsThePopupOpen)
{
    MessagePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    popup->ShowInfo();
    // The button has the closing flag, but its callback opens the popup again during the click,
    // and that must win over the flag.
    popup->SetButton(0, "Next", [popup] {
        // This replaces the callback of button 0 while that same callback is running, and the next
        // line still reads the captured pointer. The popup therefore has to keep the running
        // callback alive until it returns.
        popup->ShowInfo("Second", "Really ?");
        popup->OpenComponent(std::string());
        return true;
    }, true, true);
    popup->OpenComponent(std::string());
    Click(*popup->GetButton(0));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Second");
    Click(*popup->GetButton(0));
    EXPECT_FALSE(popup->isVisible()) << "the second question's Ok closes";
}

TEST_F(MessagePopupTest, AThrowingCallbackIsLoggedAndLeavesThePopupOpen)
{
    MessagePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    popup->ShowInfo();
    // The return type is spelled out because a body that only throws would deduce void, where the
    // other callbacks return bool.
    popup->SetButton(0, "Go", []() -> bool { throw std::runtime_error("disk gone"); }, true, true);
    popup->SetButton(1, "Empty", nullptr, true, true);
    popup->OpenComponent(std::string());
    Click(*popup->GetButton(0));
    // The closing flag is set, but the exception comes first, so the popup stays open and its
    // other buttons can still be used.
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(Logged("MessagePopup MessagePopup button: disk gone"));
    Click(*popup->GetButton(1));
    EXPECT_FALSE(popup->isVisible()) << "an empty callback closes as its flag says";
}

TEST_F(MessagePopupTest, ACheckboxWithoutItsChildrenIsLoggedAndChangesNothing)
{
    Fresh();
    // A title button and a message are enough for the build to succeed; the buttons and the
    // checkbox are optional children.
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="800" h="600"><message-popup title="MessagePopup" x="0" y="0" w="400" h="200">
             <button title="MessagePopup Title" x="0" y="0" w="400" h="32"/>
             <smartcomponent title="MessagePopup Message" x="10" y="40" w="380" h="100"/></message-popup></components>)"))
        << Error();
    auto* popup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    popup->SetCheckbox("Remember", [] { return true; }, {3}, true);
    EXPECT_TRUE(Logged("Trying to use a checkbox in a popup that does not have it."));
    EXPECT_EQ(popup->GetCheckbox(), nullptr);
    EXPECT_NO_THROW(popup->SetButton(1, "Missing", nullptr, true, true)) << "a missing button is skipped";
    EXPECT_EQ(popup->GetButton(1), nullptr);
}

TEST_F(MessagePopupTest, TheOpenPopupDarkensTheEditorAroundIt)
{
    MessagePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    popup->ShowInfo("Info", "Hello");
    popup->OpenComponent(std::string());
    // At scale 1 the image has the root's own coordinates, so component positions can be used as
    // pixel positions.
    const juce::Image image = mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f);
    // Half-transparent black over white.
    const juce::Colour outside = image.getPixelAt(10, 10);
    // Half of white is 255 × 0.5 = 127.5 in each channel; the tolerance of 2 accepts either
    // rounding.
    EXPECT_NEAR(outside.getRed(), 0x80, 2);
    EXPECT_NEAR(outside.getGreen(), 0x80, 2);
    EXPECT_NEAR(outside.getBlue(), 0x80, 2);
    // Inside the popup, below the title and left of the message.
    const juce::Colour inside = image.getPixelAt(popup->getX() + 4, popup->getY() + 60);
    // The comparison is exact because the background is opaque: the darkening lies behind the
    // popup and must not tint it.
    EXPECT_EQ(inside.getARGB(), 0xFF3A424Eu) << inside.toDisplayString(true);
}
} // namespace
