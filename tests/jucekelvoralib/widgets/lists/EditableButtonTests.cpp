/*
 * Drives an editable list row by direct mouse, key and focus calls and checks that its label,
 * inline editor and toggle state change together. A click on an editable row opens an empty text
 * box over the label; Return takes over the typed text, while Escape or a lost focus drops it and
 * turns the toggle off. Keys take effect through the message loop, so those tests pump messages
 * until the box is hidden, whereas focus loss is called on the row and checked at once. The
 * remaining tests cover label shortening, the editor's selection colour, and the placement and
 * hover visibility of a row's child components.
 */
#include "../controls/ButtonTestSupport.h"
#include "../WidgetFromSnippet.h"
#include "../../DeclarativeUI/FakeParameterController.h"

#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "Waits.h"

#include <gtest/gtest.h>

using ButtonTest::LeftButton;
using ButtonTest::MouseAt;
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::EditorSelectionColour;
using JuceKelvoraLib::TextBox;

namespace
{
// Rows come from XML snippets here; tests that need hover or action children construct
// RowWithChildren directly instead.
class EditableButtonTest : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    void TearDown() override
    {
        // The short-form name is static and shared by all rows, so a value left behind would
        // change the labels of later tests.
        EditableButton::SetShortFormName("");
        WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>::TearDown();
    }

    // The attributes are pasted into a single editablebutton element, so an empty string gives a
    // row with default settings.
    std::unique_ptr<EditableButton> Row(const std::string& attributes, int width = 120, int height = 20)
    {
        return Make<EditableButton>("<editablebutton " + attributes + "/>", &EditableButton::Create, width, height);
    }

    static void Click(EditableButton& button)
    {
        // Press and release fall on the same point, which makes a click and not a drag. An
        // editable row opens its editor on the release.
        button.mouseDown(MouseAt(button, LeftButton(), 30, 5));
        button.mouseUp(MouseAt(button, LeftButton(), 30, 5));
    }

    static void PressKey(TextBox& box, int key)
    {
        // The key goes straight to the inner editor, so the test needs neither a window nor
        // keyboard focus.
        box.mEditor.keyPressed(juce::KeyPress(key));
    }
};

// A row with the children derived rows create.
class RowWithChildren : public EditableButton
{
public:
    // The row takes ownership of the three plain components. The expand button is not among them:
    // tests that need it call CreateExpandButton themselves.
    RowWithChildren() : EditableButton("row", false)
    {
        SetHoverChildren(std::make_unique<juce::Component>("first"), std::make_unique<juce::Component>("second"));
        SetWideActionChild(std::make_unique<juce::Component>("wide"));
    }
};
} // namespace

TEST_F(EditableButtonTest, WithoutEditableAClickOnlyToggles)
{
    auto button = Row("");
    ASSERT_FALSE(button->IsEditable());
    Click(*button);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(button->GetEditor(), nullptr);
}

TEST_F(EditableButtonTest, MouseUpOpensAnEmptyEditorOverTheLabel)
{
    auto button = Row(R"(editable="1")", 120, 20);
    button->SetTextX(20);
    button->SetText("Bass");
    Click(*button);
    TextBox* editor = button->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getName().toStdString(), "m_textEditor");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(editor->mEditor.isEmpty());
    // The box starts at the label's x of 20 and takes the rest of the row: 120 - 20 = 100 wide, at
    // full height.
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(20, 0, 100, 20));
    EXPECT_EQ(button->GetEditorMaxLength(), EditableButton::kDefaultEditorMaxLength);
    // The label is not drawn while the editor is open, since both occupy the same place.
    EXPECT_FALSE(button->GetTextDisplay());
}

TEST_F(EditableButtonTest, ReturnCommitsTheTypedTextAndSetsTheCommitToggle)
{
    auto button = Row(R"(editable="1")");
    button->SetText("Bass");
    button->SetToggleOnCommit(true);
    Click(*button);
    TextBox& editor = *button->GetEditor();
    // The second argument suppresses the change notification; only the key press below tells the
    // row about the text.
    editor.mEditor.setText("Bass 2", false);
    PressKey(editor, juce::KeyPress::returnKey);
    // JUCE's text editor posts Return and Escape as messages, so the row closes the box only once
    // the loop has run.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !editor.isVisible(); }));
    EXPECT_EQ(button->GetText(), "Bass 2");
    // The box is emptied on commit, so that the next click opens it empty again.
    EXPECT_TRUE(editor.mEditor.isEmpty());
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_TRUE(button->GetTextDisplay());
}

// The editor opens empty: taking its text on Escape would blank the label.
TEST_F(EditableButtonTest, EscapeKeepsTheLabelAndTurnsTheToggleOff)
{
    auto button = Row(R"(editable="1")");
    button->SetText("Bass");
    Click(*button);
    // The click must have turned the toggle on, or finding it off at the end would prove nothing.
    ASSERT_TRUE(button->GetToggleState());
    TextBox& editor = *button->GetEditor();
    editor.mEditor.setText("Lead", false);
    PressKey(editor, juce::KeyPress::escapeKey);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !editor.isVisible(); }));
    EXPECT_EQ(button->GetText(), "Bass");
    EXPECT_EQ(button->GetDisplayedText(), "Bass");
    EXPECT_FALSE(button->GetToggleState());
}

TEST_F(EditableButtonTest, FocusLossClosesAndEscapeWhileHiddenDoesNothing)
{
    auto button = Row(R"(editable="1")");
    button->SetText("Bass");
    Click(*button);
    TextBox& editor = *button->GetEditor();
    // Called as the editor's listener would be, so no real focus is needed and the box is hidden
    // on return.
    button->textEditorFocusLost(editor.mEditor);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(button->GetToggleState());

    // With the box already hidden, a late Escape or focus loss must not turn off a toggle that was
    // set since.
    button->SetToggleState(true);
    button->textEditorEscapeKeyPressed(editor.mEditor);
    button->textEditorFocusLost(editor.mEditor);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(button->GetText(), "Bass");
}

TEST_F(EditableButtonTest, TheSelectionColourContrastsWithTheBackground)
{
    // The background is overlaid with white or black at 0.8, whichever contrasts. For 0x20 = 32
    // that is 32 + 0.8 * 223 = 210 = 0xD2; for 0xE0 = 224 it is 0.2 * 224 = 45 = 0x2D. A tolerance
    // of 1 allows for rounding.
    EXPECT_TRUE(ButtonTest::Near(EditorSelectionColour(juce::Colour(0xFF202020u)).getARGB(), 0xFFD2D2D2u, 1));
    EXPECT_TRUE(ButtonTest::Near(EditorSelectionColour(juce::Colour(0xFFE0E0E0u)).getARGB(), 0xFF2D2D2Du, 1));
    // A fully transparent background adds nothing to the mix, so the overlay remains as it is; its
    // white channels still select black.
    EXPECT_EQ(EditorSelectionColour(juce::Colour(0x00FFFFFFu)), juce::Colours::black.withAlpha(0.8f));

    auto button = Row(R"(editable="1")");
    // Both state backgrounds and the current one get the same colour, so the highlight does not
    // depend on the toggle the click changes.
    button->SetStateBackgrounds(juce::Colour(0xFF202020u), juce::Colour(0xFF202020u));
    button->SetBgColour(juce::Colour(0xFF202020u));
    Click(*button);
    const juce::Colour highlight = button->GetEditor()->mEditor.findColour(juce::TextEditor::highlightColourId);
    EXPECT_TRUE(ButtonTest::Near(highlight.getARGB(), 0xFFD2D2D2u, 1)) << highlight.toDisplayString(true);
}

TEST_F(EditableButtonTest, LongTextsAreShownShortenedAndGivenBackWhole)
{
    EditableButton::SetShortFormName("Instrument Name Long");
    struct SCase
    {
        // The limit counts the letters kept, not the dots. With 12, a longer text keeps 12 - 4 = 8
        // leading letters and its last 4, so 15 characters are shown, while a text of exactly 12
        // stays whole. With 0 only the registered short-form name is cut, to 8 letters and one
        // dot.
        int mLimit;
        std::string mText;
        std::string mShown;
    };
    const SCase cases[] = {
        {12, "PresetNameLong123", "PresetNa...g123"},
        {12, "PresetName12", "PresetName12"},
        {0, "Instrument Name Long", "Instrume."},
        {0, "Other", "Other"},
        // Too short a limit for leading characters: only the last four stay.
        {2, "PresetNameLong123", "...g123"},
    };
    for (const SCase& test : cases)
    {
        auto button = Row("");
        button->SetMaxDisplayChars(test.mLimit);
        button->SetText(test.mText);
        EXPECT_EQ(button->GetDisplayedText(), test.mShown) << test.mLimit << " " << test.mText;
        // The shortening is for display only; a caller reading the text must get what was set.
        EXPECT_EQ(button->GetText(), test.mText) << test.mLimit << " " << test.mText;
    }
}

TEST_F(EditableButtonTest, TheChildrenArePlacedAlongTheRow)
{
    RowWithChildren row;
    row.setSize(200, 20);
    row.CreateExpandButton(1.0f);
    // Placement needs the row's size and the expand button, so it comes after both.
    row.LayoutChildren();
    struct SCase
    {
        const char* mWhat;
        juce::Rectangle<int> mBounds;
        juce::Rectangle<int> mExpected;
    };
    const SCase cases[] = {
        {"expand", row.GetExpandButton()->getBounds(), {1, 2, 15, 15}},
        {"first hover", row.GetFirstHoverChild()->getBounds(), {180, 3, 15, 15}},
        {"second hover", row.GetSecondHoverChild()->getBounds(), {163, 2, 15, 15}},
        {"wide action", row.GetWideActionChild()->getBounds(), {132, 2, 30, 15}},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(test.mBounds, test.mExpected) << test.mWhat;
    // The expand button spans 1 to 16, and the label starts one pixel after it.
    EXPECT_EQ(row.GetTextStart(), 17);
    EXPECT_EQ(row.GetExpandButton()->getName().toStdString(), "row expand");
}

// The start must not creep right by the label's own x at every layout.
TEST_F(EditableButtonTest, AnExplicitExpandXKeepsTheTextStartAcrossLayouts)
{
    RowWithChildren row;
    row.setSize(200, 20);
    row.SetTextX(10);
    row.CreateExpandButton(1.0f);
    row.SetExpandButtonX(5);
    std::vector<int> starts;
    for (int i = 0; i < 3; ++i)
    {
        row.LayoutChildren();
        starts.push_back(row.GetTextStart());
    }
    // Comparing with the first start, and not with a number, catches any drift between layouts.
    EXPECT_EQ(starts, (std::vector<int>{starts[0], starts[0], starts[0]}));
    EXPECT_EQ(row.GetExpandButton()->getX(), 5);
}

TEST_F(EditableButtonTest, TheHoverChildrenFollowThePointerOverTheWholeRow)
{
    RowWithChildren row;
    row.setSize(200, 20);
    row.CreateExpandButton(1.0f);
    row.SetStateTextColours(juce::Colours::green, juce::Colours::grey, juce::Colours::white);
    auto& group = row.GetGroupListener();
    juce::Component& expand = *row.GetExpandButton();
    juce::Component& second = *row.GetSecondHoverChild();

    group.mouseEnter(MouseAt(expand, {}, 2, 2));
    // Enter and exit only schedule an update; this runs it at once, without a message loop.
    group.handleUpdateNowIfNeeded();
    ASSERT_TRUE(row.IsMouseInGroup());
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(row.GetFirstHoverChild()->isVisible());

    // Each crossing of one turn: out of a child, into the next.
    for (juce::Component* next : {static_cast<juce::Component*>(&row), &second})
    {
        // Exit and enter come before a single update, as when the pointer crosses between
        // children, so the row must judge the final state and not hide its child in between.
        group.mouseExit(MouseAt(expand, {}, 2, 2));
        group.mouseEnter(MouseAt(*next, {}, 2, 2));
        group.handleUpdateNowIfNeeded();
        EXPECT_TRUE(second.isVisible()) << next->getName();
    }

    // A colour other than the expected grey is set first, so the last check shows that leaving the
    // row restored it.
    row.SetTextColour(juce::Colours::white);
    group.mouseExit(MouseAt(second, {}, 2, 2));
    group.handleUpdateNowIfNeeded();
    EXPECT_FALSE(row.IsMouseInGroup());
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(row.GetFirstHoverChild()->isVisible());
    EXPECT_EQ(row.GetTextColour(), juce::Colours::grey);
}

TEST_F(EditableButtonTest, TheFirstHoverChildShowsOnlyWhenAskedFor)
{
    RowWithChildren row;
    row.setSize(200, 20);
    // The first hover child stays hidden on hover unless this is set; the second shows either way.
    row.SetShowFirstHoverChild(true);
    row.GetGroupListener().mouseEnter(MouseAt(row, {}, 2, 2));
    row.GetGroupListener().handleUpdateNowIfNeeded();
    EXPECT_TRUE(row.GetFirstHoverChild()->isVisible());
    EXPECT_TRUE(row.GetSecondHoverChild()->isVisible());
}
