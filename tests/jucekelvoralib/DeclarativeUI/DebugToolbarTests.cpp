// The developer toolbar in a base view over a built layout: its buttons and tools, the
// Alt-click selection, and Save, which rewrites only the selected component's entry of the
// layout file the build read.
#include "DebugToolbarFixture.h"

#include <limits>

namespace
{
using namespace DebugToolbarTesting;

TEST_F(DebugToolbarTest, SaveAndRebuildSitAtTheRightInThePopupMenuColoursBesideTheTwoTools)
{
    // Checked with ASSERT because ToolbarButton uses at(), which throws for an index past the end.
    ASSERT_EQ(mToolbar->GetButtons().size(), 2u);
    JuceKelvoraLib::KColour& colours = *JuceKelvoraLib::KColour::Instance();
    const struct
    {
        const char* mName;
        // The first button covers x 900 to 1000 and the second starts at 1002, which leaves a gap
        // of 2 pixels.
        juce::Rectangle<int> mBounds;
    } buttons[] = {{"Save_Button", {900, 0, 100, 60}}, {"Rebuild_Button", {1002, 0, 100, 60}}};
    for (size_t i = 0; i < 2; ++i)
    {
        JuceKelvoraLib::Button& button = ToolbarButton(i);
        EXPECT_EQ(button.getName().toStdString(), buttons[i].mName);
        EXPECT_EQ(button.getBounds(), buttons[i].mBounds) << buttons[i].mName;
        EXPECT_EQ(button.GetTextColour(), colours.GetColour("popupmenu-text")) << buttons[i].mName;
        EXPECT_EQ(button.GetHoverTextColour(), colours.GetColour("popupmenu-active-text")) << buttons[i].mName;
        EXPECT_EQ(button.GetHoverColour(), colours.GetColour("popupmenu-active-bg")) << buttons[i].mName;
        // The normal background is read from a painted pixel near the corner, so this checks what
        // is drawn and not just a stored colour.
        const juce::Image shot = button.createComponentSnapshot(button.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(shot.getPixelAt(2, 2).getARGB(), colours.GetColour("popupmenu-bg").getARGB()) << buttons[i].mName;
    }
    EXPECT_EQ(mToolbar->GetMover()->getBounds(), juce::Rectangle<int>(0, 0, 675, 30));
    // The editor starts at y 30, right below the mover, so the two tools together are 60 pixels
    // high like the buttons.
    EXPECT_EQ(mToolbar->GetParamEditor()->getBounds(), juce::Rectangle<int>(0, 30, 695, 30));
}

TEST_F(DebugToolbarTest, OnlyAnAltClickSelectsHighlightsAndShowsTheComponentInBothTools)
{
    SmartComponent& knob = Component("Knob");
    SmartComponent& other = Component("Other");
    // The click goes through the component's own mouse handlers, so the toolbar learns of it as a
    // listener and not by a direct call.
    ClickWith(knob);
    EXPECT_EQ(mToolbar->GetCurrentComponent(), nullptr) << "a plain click selects nothing";
    EXPECT_FALSE(knob.IsHighlighted());

    ClickWith(knob, juce::ModifierKeys::altModifier);
    EXPECT_EQ(mToolbar->GetCurrentComponent(), &knob);
    EXPECT_TRUE(knob.IsHighlighted());
    // The values are those of the Knob entry in kToolbarLayout.
    EXPECT_EQ(Row("title") + " " + Row("x") + " " + Row("y") + " " + Row("w") + " " + Row("h"), "Knob 10 20 30 40");
    EXPECT_EQ(mToolbar->GetParamEditor()->GetTarget(), &knob);

    ClickWith(other, juce::ModifierKeys::altModifier);
    EXPECT_EQ(mToolbar->GetCurrentComponent(), &other);
    EXPECT_FALSE(knob.IsHighlighted()) << "the highlight moves";
    EXPECT_TRUE(other.IsHighlighted());
    EXPECT_EQ(Row("x"), "50");

    // An edited row moves the component on Return, and a move shows in the rows.
    TypeAndReturn(*mToolbar->GetMover(), "x", "2*30");
    // The row's text is evaluated as an expression, 2*30 = 60, before it is applied.
    EXPECT_EQ(other.getX(), 60);
    other.setTopLeftPosition(70, 25);
    // No messages are pumped between the move and this check, so the rows must follow the
    // component at once.
    EXPECT_EQ(Row("x") + " " + Row("y"), "70 25");
}

TEST_F(DebugToolbarTest, SaveRewritesOnlyTheSelectedEntryAndWithoutASelectionNothing)
{
    const std::string before = CoreTest::ReadFile(mPath);
    ClickWith(ToolbarButton(0));
    EXPECT_EQ(CoreTest::ReadFile(mPath), before) << "no selection, no write";
    EXPECT_TRUE(Logged("Could not save the current component's position since no current component is set"));

    SmartComponent& knob = Component("Knob");
    ClickWith(knob, juce::ModifierKeys::altModifier);
    TypeAndReturn(*mToolbar->GetMover(), "x", "15");
    ASSERT_EQ(knob.getX(), 15);
    ClickWith(ToolbarButton(0));
    EXPECT_EQ(mToolbar->GetCurrentComponent(), &knob) << "Save keeps the selection";
    std::string expected = before;
    const std::string entry = R"(<label title="Knob" x="10")";
    // Without this guard a missing entry would make replace throw std::out_of_range. The expected
    // text differs from the old file in this one attribute, so the comparison also covers the
    // other entry and the white space.
    ASSERT_NE(expected.find(entry), std::string::npos);
    expected.replace(expected.find(entry), entry.size(), R"(<label title="Knob" x="15")");
    EXPECT_EQ(CoreTest::ReadFile(mPath), expected);
}

TEST_F(DebugToolbarTest, DeletingTheSelectionClearsBothTools)
{
    // A component of the editor's tree that the build does not list (a rebuild clears the
    // build's own list before it deletes the components in it).
    auto panel = std::make_unique<SmartComponent>("Transient");
    panel->setBounds(5, 5, 20, 20);
    mRootView->addAndMakeVisible(*panel);
    const juce::ModifierKeys alt(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    mToolbar->onSmartComponentClicked(panel.get(), juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(),
                                                                    {2.0f, 2.0f}, alt, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                                    panel.get(), panel.get(), juce::Time(),
                                                                    {2.0f, 2.0f}, juce::Time(), 1, false));
    // Proves that the selection took hold. Otherwise the null checks after the deletion would pass
    // without showing anything.
    ASSERT_EQ(mToolbar->GetMover()->GetTarget(), panel.get());
    ASSERT_EQ(Row("title"), "Transient");
    // The component dies while it is selected, so the toolbar and both tools must drop their
    // pointers to it or they would be left dangling.
    panel.reset();
    EXPECT_EQ(mToolbar->GetCurrentComponent(), nullptr);
    EXPECT_EQ(mToolbar->GetMover()->GetTarget(), nullptr);
    EXPECT_EQ(mToolbar->GetParamEditor()->GetTarget(), nullptr);
    EXPECT_EQ(Row("title") + "|" + Row("x"), "Undefined|");
}

TEST_F(DebugToolbarTest, AttachingAgainLeavesOnePairOfButtonsAndNoStaleListener)
{
    // The fixture has already attached the toolbar to this view, so these calls repeat the
    // attachment twice.
    mToolbar->SetRootComponent(mView.get());
    mToolbar->SetRootComponent(mView.get());
    ASSERT_EQ(mToolbar->GetButtons().size(), 2u);
    EXPECT_TRUE(ToolbarButton(0).HasListener(mView.get()));
    EXPECT_TRUE(ToolbarButton(0).HasListener(mToolbar));
    // The children are counted as well as the list, because an old button could be gone from
    // GetButtons and still sit in the toolbar.
    int buttons = 0;
    for (juce::Component* child : mToolbar->getChildren())
        buttons += dynamic_cast<JuceKelvoraLib::Button*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(buttons, 2);
}

TEST_F(DebugToolbarTest, RowsReadArithmeticTruncatedTowardZero)
{
    JuceKelvoraLib::SmartComponentMover& mover = *mToolbar->GetMover();
    // Fractions are cut off and not floored, so -7.9 gives -7 and not -8. 100000 cubed is 10^15,
    // far beyond an int, and is held at the int limit of its sign. An empty row counts as 0.
    const struct
    {
        const char* mText;
        int mValue;
    } cases[] = {{"12*2", 24},
                 {"7.9", 7},
                 {"-7.9", -7},
                 {"", 0},
                 {"100000*100000*100000", std::numeric_limits<int>::max()},
                 {"-100000*100000*100000", std::numeric_limits<int>::min()}};
    for (const auto& c : cases)
    {
        // With false as the second argument setText sends no change message, so the loop tests the
        // reading of the row alone.
        mover.FindAttributeEditor("w")->GetEditor().setText(c.mText, false);
        EXPECT_EQ(mover.GetValueText("w"), c.mValue) << c.mText;
    }
    EXPECT_EQ(mover.GetValueText("unknown"), 0);
    mover.FindAttributeEditor("w")->GetEditor().setText("1+", false);
    // An incomplete expression throws instead of giving 0, so a caller that reads typed text must
    // be ready for the exception.
    EXPECT_THROW(mover.GetValueText("w"), CException);
}
} // namespace
