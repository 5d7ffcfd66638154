// The history widgets against a real undo system: the Undo and Redo buttons follow it and
// drive it, their tooltips name the transaction, and the list shows every state, the current
// one selected, a click on a row going to that state.
#include "UndoDisplayTestSupport.h"

#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <utf8.h>

using JuceKelvoraLib::Button;
using JuceKelvoraLib::UndoSystemDisplay;
using JuceKelvoraLib::UndoSystemDisplayList;
using UndoDisplayTest::HistoryFixture;

namespace
{
// Builds widgets from XML on top of the fixture's undo system, then moves the history from either
// side: AddChange and GoToTransaction act on the system directly, while Click and ClickRow go
// through the widgets. Each test then compares the buttons, tooltips and rows with the history and
// with mApplied, which logs the callbacks in the order they ran. No test here drains mQueue, so
// the expectations rest on updates made during the call itself. Time passes only through AddChange
// and Later.
const char* const kButtons = R"(<components x="0" y="0" w="PW" h="PH">
  <undosystemdisplay title="History" x="0" y="0" w="68" h="32">
    <icon-button title="Undo" x="0" y="0" w="32" h="32" icon-text="U" tooltip="Undo"/>
    <icon-button title="Redo" x="36" y="0" w="32" h="32" icon-text="R" tooltip="Redo"/>
  </undosystemdisplay>
  <undosystemdisplaylist title="List" x="100" y="0" w="200" h="20" row-height="20"/>
</components>)";

class UndoSystemDisplayTest : public HistoryFixture
{
protected:
    // The ASSERT returns from this helper but not from the test, so a layout that fails to build
    // also shows up in the lookups that follow.
    void BuildButtons(const char* layout = kButtons) { ASSERT_TRUE(Build(layout)) << mLayout->GetLastError(); }
    // The three lookups search the layout at each call instead of keeping a pointer, because a
    // test may free the widgets. They give null when the title is absent or belongs to another
    // type.
    Button* Undo() { return dynamic_cast<Button*>(Find("Undo")); }
    Button* Redo() { return dynamic_cast<Button*>(Find("Redo")); }
    UndoSystemDisplayList* List() { return dynamic_cast<UndoSystemDisplayList*>(Find("List")); }
    // Needs a layout that contains the list, since the result of List() is used without a check.
    // Row 0 is the oldest state.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (size_t i = 0; i < List()->GetRowCount(); ++i)
            rows.push_back(List()->GetRowText(i, 0));
        return rows;
    }
    // A click in the middle of a row of the list.
    void ClickRow(int row)
    {
        UndoSystemDisplayList& list = *List();
        const juce::Point<float> at(10.0f, (static_cast<float>(row) + 0.5f) * list.GetRowHeight());
        const juce::Time now = juce::Time::getCurrentTime();
        list.mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                      juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &list, &list, now, at, now, 1, false));
    }
};
} // namespace

TEST_F(UndoSystemDisplayTest, WithoutTransactionsBothButtonsAreOffAndTheListHoldsTheInitialState)
{
    BuildButtons();
    ASSERT_NE(Undo(), nullptr);
    ASSERT_NE(Redo(), nullptr);
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());
    EXPECT_EQ(Undo()->GetTooltipText(), "Undo");
    EXPECT_EQ(Redo()->GetTooltipText(), "Redo");
    ASSERT_NE(List(), nullptr);
    // The list has one row more than there are transactions, because the state before the first
    // one has its own row. The selected row therefore equals the current transaction number, here
    // 0.
    EXPECT_EQ(Rows(), std::vector<std::string>{"Initial State"});
    EXPECT_EQ(List()->GetSelectedRows(), std::vector<int>{0});
}

TEST_F(UndoSystemDisplayTest, AfterThreeTransactionsAndOneUndoTheTooltipsNameTheStepsEitherSide)
{
    BuildButtons();
    for (const char* name : {"one", "two", "three"})
        AddChange(name);
    EXPECT_TRUE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());
    // The button's own tooltip from the layout becomes the prefix, and the name of the transaction
    // it would undo is added in quotes.
    EXPECT_EQ(Undo()->GetTooltipText(), "Undo \"three\"");
    Click(*Undo());
    EXPECT_EQ(mApplied, std::vector<std::string>{"undo three"});
    EXPECT_FALSE(Undo()->GetToggleState()) << "the click leaves the button off";
    EXPECT_TRUE(Redo()->isEnabled());
    EXPECT_EQ(Undo()->GetTooltipText(), "Undo \"two\"");
    EXPECT_EQ(Redo()->GetTooltipText(), "Redo \"three\"");
    // An undone transaction keeps its row so that it can be reached again. Just the selection
    // moves, from row 3 to row 2.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Initial State", "one", "two", "three"}));
    EXPECT_EQ(List()->GetSelectedRows(), std::vector<int>{2});

    // The test clock stands still during clicks, so without this the redo would happen at the same
    // instant as the undo.
    Later();
    Click(*Redo());
    EXPECT_EQ(mApplied.back(), "redo three");
    EXPECT_FALSE(Redo()->isEnabled());
    EXPECT_EQ(List()->GetSelectedRows(), std::vector<int>{3});
}

TEST_F(UndoSystemDisplayTest, ARowClickGoesToItsState)
{
    BuildButtons();
    for (const char* name : {"one", "two", "three"})
        AddChange(name);
    ClickRow(0);
    EXPECT_EQ(mHistory.GetCurrentTransactionNumber(), 0) << "row 0 undoes everything";
    // Jumping back runs the undo callbacks from newest to oldest, since each one expects the state
    // its own change left behind.
    EXPECT_EQ(mApplied, (std::vector<std::string>{"undo three", "undo two", "undo one"}));
    EXPECT_EQ(List()->GetSelectedRows(), std::vector<int>{0});
    Later();
    // Row 3 stands for all three transactions applied, so this click takes three redo steps at
    // once.
    ClickRow(3);
    EXPECT_EQ(mHistory.GetCurrentTransactionNumber(), 3) << "the last row redoes everything";
    EXPECT_FALSE(Redo()->isEnabled());
}

TEST_F(UndoSystemDisplayTest, LongTooltipsAreCutAtACharacterBoundary)
{
    // This character takes two bytes in UTF-8, which lets the cases below place it on either side
    // of the cut.
    const std::string e(u8"\u00e9");
    const struct
    {
        const char* mWhat;
        std::string mText;
        std::string mCut;
    } cases[] = {
        {"149 bytes stay whole", std::string(149, 'a'), std::string(149, 'a')},
        {"150 bytes", std::string(150, 'a'), std::string(147, 'a') + "..."},
        {"a two-byte character over byte 147", std::string(146, 'a') + e + "bcd", std::string(146, 'a') + "..."},
        {"a two-byte character ending at byte 147", std::string(145, 'a') + e + "bcd",
         std::string(145, 'a') + e + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UndoSystemDisplay::CutTooltip(c.mText), c.mCut) << c.mWhat;

    BuildButtons();
    // The full tooltip would have 6 + 200 + 1 = 207 bytes. The cut applies to prefix and name
    // together, so 141 letters of the name remain before the dots.
    AddChange(std::string(200, 'x'));
    const std::string ascii = Undo()->GetTooltipText();
    EXPECT_EQ(ascii.size(), 150u);
    EXPECT_EQ(ascii.substr(0, 6), "Undo \"");
    EXPECT_EQ(ascii.substr(147), "...");

    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += e;
    AddChange(accents);
    const std::string cut = Undo()->GetTooltipText();
    EXPECT_TRUE(utf8::is_valid(cut.begin(), cut.end())) << "no character is split";
    // The prefix takes 6 bytes and 70 accents take 140, which makes 146. One more accent would end
    // at byte 148, past the limit of 147, so the result is 146 + 3 = 149.
    EXPECT_EQ(cut.size(), 149u) << "\"Undo \\\"\" and 70 characters of two bytes, then the dots";
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
}

TEST_F(UndoSystemDisplayTest, OlderRowsFadeAndTheSelectedRowKeepsTheListsColour)
{
    // Both row colours are the same here, so a difference between rows can come only from fading
    // or selection, not from alternating colours.
    BuildButtons(R"(<components x="0" y="0" w="PW" h="PH">
      <undosystemdisplaylist title="List" x="0" y="0" w="200" h="20" row-height="20" row-color="FF806040"
                             row-color-2="FF806040" row-selected-color="FF00FF00"/>
    </components>)");
    UndoSystemDisplayList& list = *List();
    juce::Colour colour;
    juce::Colour text;
    list.GetRowColours(0, colour, text);
    EXPECT_EQ(colour, juce::Colour(0xFF00FF00u)) << "the only row is selected";

    for (const char* name : {"1", "2", "3", "4"})
        AddChange(name);
    ASSERT_EQ(list.GetRowCount(), 5u);
    const juce::Colour base(0xFF806040u);
    // With five rows the brightness drops by 0.1 for each step back from the newest, from 1.0 at
    // row 4 to 0.6 at row 0. Hue and alpha must stay as they were.
    const float factors[] = {0.6f, 0.7f, 0.8f, 0.9f};
    for (int row = 0; row < 4; ++row)
    {
        list.GetRowColours(row, colour, text);
        EXPECT_NEAR(colour.getBrightness(), base.getBrightness() * factors[row], 0.01f) << row;
        EXPECT_NEAR(colour.getHue(), base.getHue(), 0.01f) << row;
        EXPECT_EQ(colour.getAlpha(), base.getAlpha()) << row;
    }
    list.GetRowColours(4, colour, text);
    EXPECT_EQ(colour, juce::Colour(0xFF00FF00u)) << "the current state, selected, is not faded";
    // The selected colour hides the factor of the newest row, so the selection is cleared to read
    // it and restored before painting.
    list.SetSelectedRows({}, false);
    list.GetRowColours(4, colour, text);
    EXPECT_EQ(colour, base) << "the newest state at the colour's own brightness";
    list.SetSelectedRows({4}, false);
    // Painted: the middle of row 1 shows the faded colour.
    const juce::Image image = list.createComponentSnapshot(list.getLocalBounds(), true, 1.0f);
    // Rows are 20 high, so y = 30 is the middle of row 1, whose factor is 0.7.
    EXPECT_NEAR(image.getPixelAt(190, 30).getBrightness(), base.getBrightness() * 0.7f, 0.02f);
}

// One row is both the oldest and the newest. The rule for the newest applies, so the initial state
// is not dimmed.
TEST_F(UndoSystemDisplayTest, ASingleRowHasTheFactorOne)
{
    BuildButtons(R"(<components x="0" y="0" w="PW" h="PH">
      <undosystemdisplaylist title="List" x="0" y="0" w="200" h="20" row-color="FF806040"/>
    </components>)");
    // Not selected: the hook alone decides its colour.
    List()->SetSelectedRows({}, false);
    juce::Colour colour;
    juce::Colour text;
    List()->GetRowColours(0, colour, text);
    EXPECT_EQ(colour, juce::Colour(0xFF806040u));
}

TEST_F(UndoSystemDisplayTest, ADisplayWithoutRedoStillDrivesUndo)
{
    BuildButtons(R"(<components x="0" y="0" w="PW" h="PH">
      <undosystemdisplay title="History" x="0" y="0" w="68" h="32">
        <icon-button title="Undo" x="0" y="0" w="32" h="32" icon-text="U"/>
      </undosystemdisplay>
    </components>)");
    auto* display = dynamic_cast<UndoSystemDisplay*>(Find("History"));
    ASSERT_NE(display, nullptr);
    // The display has to accept a missing button: the change and the click below both alter the
    // redo side while this pointer is null.
    EXPECT_EQ(display->GetRedoButton(), nullptr);
    AddChange("one");
    ASSERT_TRUE(Undo()->isEnabled());
    Click(*Undo());
    EXPECT_EQ(mApplied, std::vector<std::string>{"undo one"});
    EXPECT_FALSE(Undo()->isEnabled());
}

TEST_F(UndoSystemDisplayTest, AnUndoThatRebuildsTheEditorLeavesTheFreedButtonAlone)
{
    BuildButtons();
    // As an undone preset load reloads the view: the undo frees the whole layout.
    mHistory.AddLambdaChange([] { return true; },
                             [this] {
                                 mRoot->RemoveAllChildrenWithRelativeBounds();
                                 return true;
                             },
                             "load");
    Later();
    // The SafePointer becomes null when the button is deleted, so it can be checked after the
    // click without touching freed memory.
    juce::Component::SafePointer<juce::Component> undo(Undo());
    Click(*Undo());
    EXPECT_EQ(undo.getComponent(), nullptr) << "the button went with the layout";
    // The undo still completes although the widget that started it was destroyed halfway through
    // the click.
    EXPECT_EQ(mHistory.GetCurrentTransactionNumber(), 0);
}

TEST_F(UndoSystemDisplayTest, TheListInAViewportScrollsTheCurrentStateToTheThirdRow)
{
    BuildButtons(R"(<components x="0" y="0" w="PW" h="PH">
      <zoomablecomponent title="Z" x="0" y="0" w="200" h="60" attached_comp="List" show-scrollbar="0">
        <undosystemdisplaylist title="List" x="0" y="0" w="200" h="20" row-height="20"/>
      </zoomablecomponent>
    </components>)");
    UndoSystemDisplayList* list = List();
    ASSERT_NE(list, nullptr);
    auto* zoomable = dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(Find("Z"));
    ASSERT_NE(zoomable, nullptr);
    for (int i = 1; i <= 9; ++i)
        AddChange(std::to_string(i));
    EXPECT_EQ(list->getHeight(), 200) << "ten rows of 20";
    // The area is 60 high and shows three rows. Row 9 starts at 180, and two rows above it put the
    // top at 180 - 40 = 140.
    EXPECT_EQ(zoomable->GetVisibleArea().getY(), 140) << "rows 7, 8 and 9 shown, 9 the third";
    Later();
    mHistory.GoToTransaction(1);
    // Transaction 1 is at row 1, so the same sum gives 20 - 40 = -20, which is held at 0.
    EXPECT_EQ(zoomable->GetVisibleArea().getY(), 0) << "row 0 on top: the current state cannot be third";
}
