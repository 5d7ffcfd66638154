// The dialog base and the OK/Cancel dialog: where their parts stand, the results their windows
// hand back without a modal loop, what the layout elements give them, the name check, and the
// presenter the editor's widgets ask through.

#include "LayoutTestSupport.h"

#include "../../support/DisplayLock.h"
#include "../../support/Waits.h"

#include "jucekelvoralib/src/Support/NameCheck.h"
#include "jucekelvoralib/src/dialogs/KelvoraDialog.h"
#include "jucekelvoralib/src/dialogs/OkCancelDialog.h"
#include "jucekelvoralib/src/dialogs/OkCancelDialogPresenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using namespace LayoutSupport;
using JuceKelvoraLib::KelvoraDialog;
using JuceKelvoraLib::OkCancelDialog;

namespace
{
// A button callback that answers true, which lets the dialog end with that button's result.
bool Accept(KelvoraDialog*) { return true; }

// Tests call Show, act on the dialog, then wait with Ended before they read mResult. Results
// travel through the message loop, so mResult is still empty straight after a click.
class DialogTest : public LayoutTestBase
{
protected:
    // Its dialogs are real windows: they take the display's turn with the other window tests,
    // so that no other process's window comes and goes under them.
    HostFakes::DisplayLock mDisplayLock;

    // Shows the dialog modally; the result arrives in mResult.
    void Show(KelvoraDialog& dialog)
    {
        // Clears the result of an earlier showing; otherwise Ended would succeed at once on the
        // old value when a test shows the same dialog twice.
        mResult.reset();
        // The callback writes into the fixture, so a dialog must be closed or destroyed before the
        // fixture goes. The assertions below leave this helper only, not the test that called it.
        dialog.ShowTempDialog([this](int result) { mResult = result; });
        ASSERT_NE(dialog.GetWindow(), nullptr);
        ASSERT_TRUE(dialog.GetWindow()->isCurrentlyModal(false));
    }
    bool Ended() { return TestWaits::PumpUntil([&] { return mResult.has_value(); }); }
    // triggerClick posts the click as a message, so the button's callback has not run when this
    // returns. Callers pump messages before they check its effect.
    static void Click(juce::TextButton& button) { button.triggerClick(); }

    std::optional<int> mResult;
};

// Checks exact pixel positions for four arrangements. None of these dialogs is shown, so the
// layout must already be right after the setters and the Add calls.
TEST_F(DialogTest, TheButtonsStandRightAlignedUnderTheDescriptionAndTheRows)
{
    {
        SCOPED_TRACE("400 x 200, three buttons");
        KelvoraDialog dialog("D", 400, 200, nullptr, false);
        for (int i = 0; i < 3; ++i)
            dialog.AddButton("B", Accept);
        // Each button takes a slot of 100: 80 wide and a gap of 20. In a width of 400 three slots
        // start at 100, 200 and 300, and the last button ends at 380. The row stands 5 above the
        // bottom edge: 173 + 22 = 195 of 200.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.GetButton(i)->getBounds(), juce::Rectangle<int>(100 + 100 * static_cast<int>(i), 173, 80, 22));
    }
    {
        SCOPED_TRACE("400 wide, five buttons");
        KelvoraDialog dialog("D", 400, 200, nullptr, false);
        for (int i = 0; i < 5; ++i)
            dialog.AddButton("B", Accept);
        // Five slots of 100 would need 500, more than the 400 there are, so the slot shrinks to
        // 400 / 5 = 80. The gap of 20 stays and the buttons narrow to 60.
        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ(dialog.GetButton(i)->getWidth(), 60);
            EXPECT_EQ(dialog.GetButton(i)->getX(), 80 * static_cast<int>(i));
        }
    }
    {
        SCOPED_TRACE("the velocity editor's");
        OkCancelDialog dialog("D", "", nullptr, "", "", false, nullptr, "");
        dialog.setSize(300, 130);
        dialog.SetDescription("Please choose a new name", 50);
        dialog.AddTextEditor("velcurve", "", "", 25, 32, nullptr, false);
        // The description keeps 10 free on both sides, 300 - 20 = 280. The first row starts 5
        // below it, at 5 + 50 + 5 = 60, and is as wide as the dialog less 100 on either side.
        EXPECT_EQ(dialog.GetDescription().getBounds(), juce::Rectangle<int>(10, 5, 280, 50));
        EXPECT_EQ(dialog.GetTextEditor(0)->getBounds(), juce::Rectangle<int>(100, 60, 100, 25));
        EXPECT_EQ(dialog.GetCancelButton().getBounds(), juce::Rectangle<int>(100, 103, 80, 22));
        EXPECT_EQ(dialog.GetOkButton().getBounds(), juce::Rectangle<int>(200, 103, 80, 22));
        // The hidden button still holds the first slot, at 0, which is why Cancel stands at 100
        // and Ok at 200. Dropping it from the layout would move neither the indices nor the result
        // codes, but would break these positions.
        EXPECT_EQ(dialog.GetButton(OkCancelDialog::kDontShowAgain)->getX(), 0);
        EXPECT_FALSE(dialog.GetButton(OkCancelDialog::kDontShowAgain)->isVisible());
        EXPECT_EQ(dialog.GetEditLength(), 32);
    }
    {
        SCOPED_TRACE("an empty description, no buttons");
        KelvoraDialog dialog("D", 400, 200, nullptr, false);
        dialog.SetDescription("");
        dialog.AddTextEditor("a", "A", "", 20, 10, nullptr, false);
        dialog.AddTextEditor("b", "B", "", 30, 10, nullptr, false);
        // An empty text shrinks the description to nothing but leaves its top at 5, so the first
        // row starts at 5 + 0 + 5 = 10. The second follows the first row's height and a gap of 5:
        // 10 + 20 + 5 = 35.
        EXPECT_EQ(dialog.GetDescription().getBounds(), juce::Rectangle<int>(10, 5, 0, 0));
        EXPECT_EQ(dialog.GetTextEditor(0)->getBounds(), juce::Rectangle<int>(100, 10, 200, 20));
        EXPECT_EQ(dialog.GetTextEditor(1)->getBounds(), juce::Rectangle<int>(100, 35, 200, 30));
    }
}

TEST_F(DialogTest, TheWindowHandsBackTheAcceptingButtonOrMinusOneWithTheTypedValues)
{
    KelvoraDialog dialog("D", 400, 200, nullptr, false);
    // Asking for an attribute that no row has added yet gives an empty string and a log line, not
    // an exception.
    EXPECT_EQ(dialog.GetAttributeValue("name"), "");
    EXPECT_TRUE(Logged("Attribute name not found for dialog D"));
    dialog.AddTextEditor("name", "Name", "first", 25, 32, nullptr, false);
    int refusals = 0;
    // Counts its calls and refuses each time: the incremented counter is 1 or more, so the
    // comparison with 0 is false.
    dialog.AddButton("No", [&](KelvoraDialog*) { return ++refusals < 0; });
    dialog.AddButton("Yes", Accept);

    Show(dialog);
    Click(*dialog.GetButton(0));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return refusals == 1; }));
    // Runs what the refused click may have left in the queue. Without it a close that arrives one
    // message later would go unnoticed by the next check.
    TestWaits::PumpQueued();
    EXPECT_FALSE(mResult.has_value()) << "a refusing callback leaves it open";
    ASSERT_NE(dialog.GetWindow(), nullptr);
    Click(*dialog.GetButton(1));
    ASSERT_TRUE(Ended());
    // The result is the index of the button in the order of the AddButton calls, so Yes, added
    // second, gives 1.
    EXPECT_EQ(*mResult, 1);
    EXPECT_EQ(dialog.GetWindow(), nullptr);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetAttributeValue("name"), "first");

    // The same dialog object can be shown again after its window has gone, and it gets a new
    // window.
    Show(dialog);
    dialog.GetTextEditor(0)->setText("second");
    dialog.GetWindow()->closeButtonPressed();
    ASSERT_TRUE(Ended());
    // The window's own close button belongs to no dialog button, hence -1, a value no button index
    // can take. The typed text is collected all the same, so a caller has to look at the result
    // before it uses the values.
    EXPECT_EQ(*mResult, -1);
    EXPECT_EQ(dialog.GetAttributeValue("name"), "second") << "also when closed";
}

TEST_F(DialogTest, ANonModalDialogCollectsWhenItsWindowHidesAndGoesInALaterMessage)
{
    KelvoraDialog dialog("D", 400, 200, nullptr, false);
    // The mode is chosen before the dialog opens, because opening it creates the window.
    dialog.SetModal(false);
    dialog.AddTextEditor("name", "Name", "typed", 25, 32, nullptr, false);
    dialog.OpenComponent(std::string());
    ASSERT_NE(dialog.GetWindow(), nullptr);
    EXPECT_FALSE(dialog.GetWindow()->isCurrentlyModal(false));
    dialog.GetWindow()->setVisible(false);
    // Read without pumping any message: the values are collected during the setVisible call
    // itself, while the window is dropped later from the message loop.
    EXPECT_EQ(dialog.GetAttributeValue("name"), "typed");
    EXPECT_NE(dialog.GetWindow(), nullptr) << "not inside the visibility notification";
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return dialog.GetWindow() == nullptr; }));
}

TEST_F(DialogTest, ACallbackThatThrowsIsLoggedAndTheDialogStaysOpen)
{
    // The return type is spelled out because the body only throws. Without it the lambda would
    // return void and would not convert to a callback that answers a bool.
    OkCancelDialog dialog("D", "Sure ?", [](KelvoraDialog*) -> bool { throw std::runtime_error("disk gone"); }, "", "",
                          false, nullptr, "");
    Show(dialog);
    Click(dialog.GetOkButton());
    // The log line joins the dialog's title and the exception's text. A throwing callback then
    // counts as a refusal: no result arrives and the window stays.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Logged("dialog D button: disk gone"); }));
    TestWaits::PumpQueued();
    EXPECT_FALSE(mResult.has_value());
    EXPECT_NE(dialog.GetWindow(), nullptr);
    dialog.GetWindow()->closeButtonPressed();
    EXPECT_TRUE(Ended());

    // The null callback of this second dialog behaves like one that answers true, so Ok ends it
    // with its own index.
    OkCancelDialog empty("E", "Sure ?", nullptr, "", "", false, nullptr, "");
    Show(empty);
    Click(empty.GetOkButton());
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*mResult, OkCancelDialog::kOk) << "an empty callback accepts";
}

TEST_F(DialogTest, ADialogDestroyedWhileShownLeavesNoCallbackBehind)
{
    auto dialog = std::make_unique<KelvoraDialog>("D", 400, 200, nullptr, false);
    dialog->AddButton("Yes", Accept);
    Show(*dialog);
    // Destroys the dialog while its window is modal and the result callback is still pending.
    dialog.reset();
    // A callback still queued for the destroyed dialog would run here and fill mResult. The modal
    // state must be gone as well, or later tests would find their windows blocked.
    TestWaits::PumpQueued();
    EXPECT_FALSE(mResult.has_value());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

// Covers the attributes that fail the build, those that reach the dialog, and the kind of parent
// that a dialog accepts.
TEST_F(DialogTest, TheLayoutElementsGiveTitleAttributesAndParent)
{
    Fresh();
    EXPECT_FALSE(Build(R"(<components x="0" y="0" w="800" h="600"><dialog title="D" x="0" y="0" w="300" h="100"/></components>)"));
    EXPECT_THAT(Error(), testing::HasSubstr("Attribute (window-title) required not defined"));
    Fresh();
    EXPECT_FALSE(Build(R"(<components x="0" y="0" w="800" h="600"><dialog title="D" window-title="T" edit-length="99999" x="0" y="0" w="300" h="100"/></components>)"));
    EXPECT_THAT(Error(), testing::HasSubstr("attribute edit-length too big: 99999 (max 4096)"));

    // Flag 1 expects a panel of half transparent black (alpha 0x7F) to darken what lies behind the
    // dialog; flag 0 expects a panel with alpha 0, which shows nothing.
    for (const auto& [flag, colour] : {std::pair{"1", 0x7F000000u}, std::pair{"0", 0x00FFFFFFu}})
    {
        Fresh();
        ASSERT_TRUE(Build(std::string(R"(<components x="0" y="0" w="800" h="600"><dialog title="D" window-title="Name it" edit-length="40" padding-w="60" darkening-parent=")") +
                          flag + R"(" x="0" y="0" w="300" h="100"/></components>)"))
            << Error();
        auto* dialog = dynamic_cast<KelvoraDialog*>(Find("D"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTitle(), "Name it");
        EXPECT_EQ(dialog->GetEditLength(), 40);
        EXPECT_EQ(dialog->GetRowIndent(), 60);
        EXPECT_EQ(dialog->GetTransparentPanel().GetBgColour().getARGB(), colour);
        // The panel is a child of the root, the dialog's parent, and not of the dialog, so it can
        // cover the area around the dialog.
        EXPECT_EQ(dialog->GetTransparentPanel().getParentComponent(), mRoot.get());
    }

    // A bare JUCE component is no SmartComponent, so the step that runs after loading has to
    // throw. It is declared before the dialog and therefore outlives its child.
    juce::Component plain;
    KelvoraDialog orphan("Orphan", 100, 100, nullptr, false);
    plain.addAndMakeVisible(orphan);
    EXPECT_THAT([&] { orphan.UpdateAfterChildrenLoading(); },
                testing::ThrowsMessage<CException>(
                    testing::HasSubstr("The parent component of toplevel Orphan should be a smartcomponent")));
}

TEST_F(DialogTest, TheOkCancelElementShowsCancelAndOkThatEndIt)
{
    Fresh();
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="800" h="600"><okcanceldialog title="Q" window-title="Question" label="Go on ?" x="0" y="0" w="400" h="200"/></components>)"))
        << Error();
    auto* dialog = dynamic_cast<OkCancelDialog*>(Find("Q"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Question");
    EXPECT_EQ(dialog->GetDescription().getText(), "Go on ?");
    EXPECT_FALSE(dialog->GetButton(OkCancelDialog::kDontShowAgain)->isVisible());
    EXPECT_EQ(dialog->GetCancelButton().getButtonText(), "Cancel");
    EXPECT_EQ(dialog->GetOkButton().getButtonText(), "Ok");
    // Each value serves twice, as the index of the button to click and as the result to expect.
    // The second round also shows that the dialog built from the layout can be shown again after
    // it has ended.
    for (int button : {OkCancelDialog::kCancel, OkCancelDialog::kOk})
    {
        Show(*dialog);
        // The panel follows the showing: visible while the dialog is open and hidden once the
        // result has arrived.
        EXPECT_TRUE(dialog->GetTransparentPanel().isVisible());
        Click(*dialog->GetButton(static_cast<size_t>(button)));
        ASSERT_TRUE(Ended());
        EXPECT_EQ(*mResult, button);
        EXPECT_FALSE(dialog->GetTransparentPanel().isVisible());
    }
}

// The order of the checks decides which message a name with two faults gets: 128 letters and a
// slash are both too long and badly spelt, and the length is reported. Exactly 128 characters
// pass, 129 do not, and bytes outside ASCII are refused like the slash.
TEST(NameCheckTest, LengthComesFirstThenEmptinessThenCharacters)
{
    const std::string letters128(128, 'a');
    const struct
    {
        std::string mName;
        const char* mMessage;
    } cases[] = {
        {letters128 + "a", "The name's length cannot exceed 128 characters"},
        {letters128 + "/", "The name's length cannot exceed 128 characters"},
        {"", "Please enter a name for this config"},
        {"a/b", "Please use alphanumeric characters or any of ' _-.&(){}[]'"},
        {"\xC3\xA9", "Please use alphanumeric characters or any of ' _-.&(){}[]'"},
        {letters128, ""},
        {"Take 2 (b)", ""},
        {"a.b", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // A marker text, to show that an accepted name leaves the caller's message as it was and
        // that only a refusal writes to it.
        std::string message = "untouched";
        const bool accepted = JuceKelvoraLib::CheckName(c.mName, 128, message);
        EXPECT_EQ(accepted, std::string(c.mMessage).empty());
        EXPECT_EQ(message, accepted ? "untouched" : c.mMessage);
    }
}

// Adds to DialogTest an OK/Cancel dialog with one checked, empty row called name. Its callback
// accepts, so when Ok does not end the dialog, the name check is what stopped it.
class OkCancelTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        mDialog = std::make_unique<OkCancelDialog>("D", "Name it", Accept, "", "", false, nullptr, "");
        mDialog->AddTextEditor("name", "Name", "", 25, 32, nullptr, false);
    }
    void TearDown() override
    {
        // The dialog and any window it still has go first, while what the base fixture set up is
        // still there.
        mDialog.reset();
        DialogTest::TearDown();
    }
    juce::TextEditor& Editor() { return *mDialog->GetTextEditor(0); }
    // Red pixels where the description stands.
    int RedPixels()
    {
        // Paints the dialog into an image without reading the screen, so windows above it cannot
        // affect the count.
        const juce::Image image = mDialog->createComponentSnapshot(mDialog->getLocalBounds(), true, 1.0f);
        int red = 0;
        for (int y = 5; y < 35; ++y)
            for (int x = 10; x < 390; ++x)
            {
                // The narrow limits count strong red only. Grey or black text and pale edges of
                // the letters do not pass, so a normal description gives 0.
                const juce::Colour pixel = image.getPixelAt(x, y);
                red += pixel.getRed() > 200 && pixel.getGreen() < 60 && pixel.getBlue() < 60 ? 1 : 0;
            }
        return red;
    }
    std::unique_ptr<OkCancelDialog> mDialog;
};

TEST_F(OkCancelTest, ARefusedNameShowsInRedAndDisablesOkUntilTheUserTypes)
{
    Show(*mDialog);
    // The baseline: nothing in the region is red before the refusal, so red found later comes from
    // the message.
    EXPECT_EQ(RedPixels(), 0);
    Editor().setText("a/b");
    Click(mDialog->GetOkButton());
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mDialog->GetOkButton().isEnabled(); }));
    EXPECT_EQ(mDialog->GetDescription().getText(), "Please use alphanumeric characters or any of ' _-.&(){}[]'");
    EXPECT_TRUE(mDialog->GetDescription().getFont().isBold());
    EXPECT_GT(RedPixels(), 0);
    EXPECT_FALSE(mResult.has_value());
    Editor().moveCaretToEnd();
    // The row now reads a/bc, which still holds the forbidden slash, yet Ok comes back. Typing
    // only lifts the block and does not check the name.
    Editor().insertTextAtCaret("c");
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mDialog->GetOkButton().isEnabled(); }));
    mDialog->GetWindow()->closeButtonPressed();
    EXPECT_TRUE(Ended());
}

TEST_F(OkCancelTest, ReturnAcceptsATypedNameAndEscapeCancels)
{
    Show(*mDialog);
    Editor().setText("");
    // Calls the listener method directly, so the test does not depend on keyboard focus.
    mDialog->textEditorReturnKeyPressed(Editor());
    TestWaits::PumpQueued();
    EXPECT_FALSE(mResult.has_value()) << "Return on an empty row does nothing";
    Editor().setText("x");
    mDialog->textEditorReturnKeyPressed(Editor());
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*mResult, OkCancelDialog::kOk);
    EXPECT_EQ(mDialog->GetAttributeValue("name"), "x");

    Show(*mDialog);
    // Escape gives the Cancel button's result, not the -1 that DialogTest gets from the window's
    // close button.
    mDialog->textEditorEscapeKeyPressed(Editor());
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*mResult, OkCancelDialog::kCancel);
}

TEST_F(OkCancelTest, ARowExemptFromTheCheckPassesAnyText)
{
    // The last argument exempts this row from the name check. Its a/b is the text that a checked
    // row refuses in the test above.
    mDialog->AddTextEditor("path", "Path", "a/b", 25, 32, nullptr, true);
    // The first row is still checked and starts out empty, so it needs a valid name or Ok would be
    // refused on its account.
    Editor().setText("fine");
    Show(*mDialog);
    Click(mDialog->GetOkButton());
    ASSERT_TRUE(Ended());
    EXPECT_EQ(*mResult, OkCancelDialog::kOk);
    EXPECT_EQ(mDialog->GetAttributeValue("path"), "a/b");
}

TEST_F(DialogTest, ThePresenterAsksTheVelocityEditorsNameUntilItPasses)
{
    const std::shared_ptr<JuceKelvoraLib::IDialogPresenter> presenter = JuceKelvoraLib::OkCancelDialogPresenter();
    JuceKelvoraLib::SNamePrompt prompt;
    prompt.mTitle = "Save current velocity curve";
    prompt.mMessage = "Please choose a new name";
    prompt.mFieldName = "velcurve";
    prompt.mMaxLength = 32;
    prompt.mWidth = 300;
    prompt.mHeight = 130;
    std::vector<std::string> answers;
    // Receives a name that has passed the check and accepts it. It records each call, which lets
    // the test tell a refused name from one that was handed on.
    presenter->AskName(*mRoot, prompt, [&](const std::string& text, std::string&) {
        answers.push_back(text);
        return true;
    });
    OkCancelDialog* dialog = nullptr;
    // AskName hands back no dialog, so the test looks for it among the desktop's windows, as the
    // content of a TempDialog.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* window = dynamic_cast<KelvoraDialog::TempDialog*>(juce::Desktop::getInstance().getComponent(i)))
            dialog = dynamic_cast<OkCancelDialog*>(window->getContentComponent());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBounds().getWidth(), 300);
    EXPECT_EQ(dialog->getBounds().getHeight(), 130);
    EXPECT_EQ(dialog->GetWindow()->getName(), "Save current velocity curve");
    dialog->GetTextEditor(0)->setText("a/b");
    Click(dialog->GetOkButton());
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !dialog->GetOkButton().isEnabled(); }));
    EXPECT_EQ(dialog->GetDescription().getText(), "Please use alphanumeric characters or any of ' _-.&(){}[]'");
    // The name check comes before the caller's callback: a/b never reaches it, and the prompt
    // stays open for another try.
    EXPECT_TRUE(answers.empty());
    ASSERT_NE(dialog->GetWindow(), nullptr) << "still open";
    dialog->GetTextEditor(0)->setText("Soft");
    Click(dialog->GetOkButton());
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return dialog->GetWindow() == nullptr; }));
    // One entry exactly: the refused attempt left no trace, and the accepted name was delivered
    // once.
    EXPECT_EQ(answers, std::vector<std::string>{"Soft"});
}
} // namespace
