// The developer toolbar's tools over a small layout: the mover's rows, Alt-drag, arrow keys
// and typed rows; the parameter editor's rows and kept display names, and their save into
// the user's copy of the parameter description.
#include "DebugToolbarFixture.h"
#include "ViewControlledTestSupport.h"

#include "basictools/Resources.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace
{
using namespace DebugToolbarTesting;
using JuceKelvoraLib::DebugToolbarComponent;
using JuceKelvoraLib::SmartComponentMover;
using JuceKelvoraLib::SmartComponentParamEditor;

// A drag of the component from downAt to at, in its own coordinates.
juce::MouseEvent DragEvent(juce::Component& component, juce::Point<float> downAt, juce::Point<float> at, bool alt)
{
    const juce::ModifierKeys mods(juce::ModifierKeys::leftButtonModifier |
                                  (alt ? juce::ModifierKeys::altModifier : juce::ModifierKeys::noModifiers));
    // The last argument tells JUCE whether the mouse was dragged. It is false when both points are
    // equal, which lets the same helper build a plain press.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time::getCurrentTime(), downAt,
                            juce::Time::getCurrentTime(), 1, at != downAt);
}

std::vector<int> RowXs(const DebugToolbarComponent& tool, const std::vector<std::string>& rows)
{
    std::vector<int> xs;
    for (const std::string& row : rows)
        xs.push_back(tool.FindAttributeEditor(row)->getX());
    return xs;
}

// Adds short access to the two tools, synthetic presses and drags, and widgets bound to parameters
// of a fake model.
class ToolsTest : public DebugToolbarTest
{
protected:
    SmartComponentMover& Mover() { return *mToolbar->GetMover(); }
    SmartComponentParamEditor& Editor() { return *mToolbar->GetParamEditor(); }
    // The separator keeps empty rows countable: five empty rows give four bars and three give two.
    std::string Rows(const DebugToolbarComponent& tool, const std::vector<std::string>& rows) const
    {
        std::string text;
        for (size_t i = 0; i < rows.size(); ++i)
            text += (i == 0 ? "" : "|") + RowOf(tool, rows[i]);
        return text;
    }
    // The knob's Alt-press, then a drag by (dx, dy) from it.
    void Press(SmartComponent& component, bool alt)
    {
        // Down point and current point are the same, so this is a press without movement.
        component.mouseDown(DragEvent(component, {2.0f, 2.0f}, {2.0f, 2.0f}, alt));
    }
    // The offset is counted from the fixed press point (2, 2). The mover adds it to the origin
    // taken at the last Alt-press and not to the present position, so successive calls do not add
    // up.
    void DragBy(SmartComponent& component, float dx, float dy, bool alt)
    {
        component.mouseDrag(DragEvent(component, {2.0f, 2.0f}, {2.0f + dx, 2.0f + dy}, alt));
    }
    // A parameter-bound widget on a parameter of the fake model, in the editor's tree.
    ViewTest::BoundWidget& Bound(uint32_t id, const std::string& name, float value)
    {
        // The parameter is described in the model before the widget with its id is built and
        // selected.
        mModel.Param(id) = {name, {}, 0.0f, value, ""};
        mWidgets.push_back(std::make_unique<ViewTest::BoundWidget>(&mGenerator, std::vector<uint32_t>{id},
                                                                    mModel.mJournal, "Widget" + std::to_string(id)));
        mWidgets.back()->setBounds(100, 100, 20, 20);
        mRootView->addAndMakeVisible(*mWidgets.back());
        // The reference stays valid when more widgets are added: the vector may move its
        // unique_ptrs, but the widgets themselves stay where they are.
        return *mWidgets.back();
    }

    void TearDown() override
    {
        // The widgets are children of mRootView and are deleted first, while the base view and the
        // toolbar that may have one selected still exist.
        mWidgets.clear();
        DebugToolbarTest::TearDown();
    }

    // The order of these members matters: mGenerator refers to mModel and the widgets point to
    // mGenerator. Destruction runs in reverse, so what is referred to goes last.
    ViewTest::SFakeModel mModel;
    ViewTest::FakeGenerator mGenerator{mModel};
    std::vector<std::unique_ptr<ViewTest::BoundWidget>> mWidgets;
};

// The joined texts compared below follow the order of these lists.
const std::vector<std::string> kMoverRows = {"title", "x", "y", "w", "h"};
const std::vector<std::string> kEditorRows = {"param", "val", "display_name"};

TEST_F(ToolsTest, TheRowsSitSideBySideAndShowNothingWithoutASelection)
{
    // The title row takes 215 pixels and the other rows 115 each: 215, 330, 445, 560, and 560 +
    // 115 gives the width of 675.
    EXPECT_EQ(RowXs(Mover(), kMoverRows), (std::vector<int>{0, 215, 330, 445, 560}));
    EXPECT_EQ(Mover().getWidth(), 675);
    EXPECT_EQ(Mover().getHeight(), 30);
    EXPECT_EQ(Mover().FindAttributeEditor("title")->GetEditor().getWidth(), 150);
    EXPECT_EQ(Rows(Mover(), kMoverRows), "Undefined||||");

    EXPECT_EQ(RowXs(Editor(), kEditorRows), (std::vector<int>{0, 215, 330}));
    EXPECT_EQ(Editor().getWidth(), 695);
    EXPECT_EQ(Editor().FindAttributeEditor("display_name")->GetEditor().getWidth(), 315);
    EXPECT_EQ(Rows(Editor(), kEditorRows), "||");
    // A component bound to no parameter shows none either.
    AltSelect(Component("Knob"));
    EXPECT_EQ(Rows(Editor(), kEditorRows), "||");
}

TEST_F(ToolsTest, AnAltDragMovesWithinTheParentAndTheParentsLayoutKeepsThePlace)
{
    SmartComponent& knob = Component("Knob");
    auto* parent = dynamic_cast<SmartComponent*>(knob.getParentComponent());
    ASSERT_NE(parent, nullptr);
    // The check of parent->resized() further down depends on this entry. If the parent did not lay
    // the knob out, the knob would stay put whether or not the drag had updated the layout.
    ASSERT_NE(parent->FindRelativeEntry(&knob), nullptr) << "the parent lays the knob out";
    // The largest left position at which the knob still lies wholly inside its parent; the same
    // goes for the bottom.
    const int right = parent->getWidth() - knob.getWidth();
    const int bottom = parent->getHeight() - knob.getHeight();
    AltSelect(knob);

    Press(knob, true);
    // The press stores the knob's position in its parent, while the mouse points of the event are
    // in the knob's own coordinates.
    EXPECT_EQ(Mover().GetDragOrigin(), juce::Point<int>(10, 20));
    DragBy(knob, 5.4f, 6.6f, true);
    // 10 + 5.4 = 15.4 gives 15, and 20 + 6.6 = 26.6 gives 27.
    EXPECT_EQ(knob.getPosition(), juce::Point<int>(15, 27)) << "the offset rounded";
    EXPECT_EQ(Rows(Mover(), kMoverRows), "Knob|15|27|30|40");
    DragBy(knob, 5000.0f, 5000.0f, true);
    EXPECT_EQ(knob.getPosition(), juce::Point<int>(right, bottom)) << "stops at the far edges";
    DragBy(knob, -5000.0f, -5000.0f, true);
    EXPECT_EQ(knob.getPosition(), juce::Point<int>(0, 0));
    DragBy(knob, 40.0f, 40.0f, false);
    EXPECT_EQ(knob.getPosition(), juce::Point<int>(0, 0)) << "a drag without Alt moves nothing";

    // A press without Alt keeps the origin of the last Alt-press.
    Press(knob, false);
    // The knob stands at (0, 0) by now, but the stored origin is still (10, 20), so a drag by (1,
    // 1) lands on (11, 21).
    DragBy(knob, 1.0f, 1.0f, true);
    EXPECT_EQ(knob.getPosition(), juce::Point<int>(11, 21));
    // Lays the children out again from their entries. Had the drag moved the component without its
    // entry, the knob would jump back to its old place.
    parent->resized();
    EXPECT_EQ(knob.getPosition(), juce::Point<int>(11, 21)) << "the next layout keeps the new place";

    // The far limit is now parent width minus knob width, which is -100. The left edge has to win
    // over it: the drag asks for 11 + 50 = 61, and the result is 0.
    knob.setSize(parent->getWidth() + 100, 40);
    Press(knob, true);
    DragBy(knob, 50.0f, 0.0f, true);
    EXPECT_EQ(knob.getX(), 0) << "wider than its parent: at its left edge";
}

TEST_F(ToolsTest, TheArrowKeysMoveByAPixelWithinTheParent)
{
    const juce::KeyPress right(juce::KeyPress::rightKey);
    // In JUCE, false means that the key was not used and may go on to other handlers.
    EXPECT_FALSE(Mover().keyPressed(right)) << "nothing selected";
    SmartComponent& knob = Component("Knob");
    AltSelect(knob);
    // The steps build on one another and walk a square of one pixel, back to the start at (10,
    // 20).
    const struct
    {
        int mKey;
        juce::Point<int> mAt;
    } steps[] = {{juce::KeyPress::rightKey, {11, 20}},
                 {juce::KeyPress::downKey, {11, 21}},
                 {juce::KeyPress::leftKey, {10, 21}},
                 {juce::KeyPress::upKey, {10, 20}}};
    for (const auto& step : steps)
    {
        EXPECT_TRUE(Mover().keyPressed(juce::KeyPress(step.mKey))) << step.mKey;
        EXPECT_EQ(knob.getPosition(), step.mAt) << step.mKey;
    }
    const int rightEdge = knob.getParentComponent()->getWidth() - knob.getWidth();
    // In the top right corner both the right and the up key are blocked. They still count as
    // handled, unlike the letter key below.
    knob.setTopLeftPosition(rightEdge, 0);
    EXPECT_TRUE(Mover().keyPressed(right));
    EXPECT_TRUE(Mover().keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(knob.getPosition(), juce::Point<int>(rightEdge, 0)) << "held at the edges";
    EXPECT_FALSE(Mover().keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(knob.getPosition(), juce::Point<int>(rightEdge, 0));
}

TEST_F(ToolsTest, TypedRowsPlaceTheComponentOnReturnOnly)
{
    SmartComponent& knob = Component("Knob");
    AltSelect(knob);
    TypeAndReturn(Mover(), "x", "10+5");
    EXPECT_EQ(knob.getX(), 15);
    // An empty row reads as 0, so Return gives the knob a width of 0 instead of leaving it alone.
    TypeAndReturn(Mover(), "w", "");
    EXPECT_EQ(knob.getWidth(), 0);
    TypeAndReturn(Mover(), "y", "5000");
    EXPECT_EQ(knob.getY(), 5000) << "typed values are not limited to the parent";

    // The change message is sent and pumped, so the height of 40 shows that the mover waits for
    // Return and not merely that the message is still queued.
    Mover().FindAttributeEditor("h")->GetEditor().setText("99", true);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(knob.getHeight(), 40) << "typing alone moves nothing";

    const juce::Rectangle<int> before = knob.getBounds();
    // The incomplete expression makes the reading of the row throw. The mover turns that into a
    // log line and leaves the bounds untouched.
    TypeAndReturn(Mover(), "x", "1+");
    EXPECT_EQ(knob.getBounds(), before);
    EXPECT_EQ(Row("x"), "1+") << "the row keeps its text to be mended";
    EXPECT_TRUE(Logged("Component Mover: row x is not a number"));
}

TEST_F(ToolsTest, TheParamEditorShowsTheBoundParameterWithItsValueInAnyLocale)
{
    ViewTest::BoundWidget& knob = Bound(1, "Cutoff", 0.5f);
    AltSelect(knob);
    // The value is written with four decimals, 0.5 as 0.5000.
    EXPECT_EQ(Rows(Editor(), kEditorRows), "Cutoff|0.5000|Cutoff shown");
    {
        // A locale with a decimal comma would turn the text into 0,5000 if the number were
        // formatted through it. The inner block ends the locale before the later checks.
        UiTest::ScopedCommaLocale comma(mDir.Path());
        // The row has to be filled again under the new locale; otherwise it would still show the
        // text written before.
        Editor().UpdateFromSelection();
        EXPECT_EQ(RowOf(Editor(), "val"), "0.5000");
    }
    AltSelect(Component("Other"));
    EXPECT_EQ(Rows(Editor(), kEditorRows), "||");
    EXPECT_EQ(Editor().GetCurrentParamName(), "Cutoff") << "kept for a name typed next";
}

TEST_F(ToolsTest, TheFirstDisplayNameTypedForAParameterStaysUntilTheSave)
{
    ViewTest::BoundWidget& knob = Bound(1, "Cutoff", 0.5f);
    TypeAndReturn(Editor(), "display_name", "Nothing selected");
    // With no parameter selected so far there is no name to file the text under, so it is dropped.
    EXPECT_TRUE(Editor().GetEditedDisplayNames().empty());

    AltSelect(knob);
    TypeAndReturn(Editor(), "display_name", "Cut");
    TypeAndReturn(Editor(), "display_name", "Second");
    // The entry is keyed by the parameter's name, and the first text wins: Second does not replace
    // Cut.
    EXPECT_EQ(Editor().GetEditedDisplayNames(), (std::map<std::string, std::string>{{"Cutoff", "Cut"}}));
    // Selecting another component and coming back makes the editor fill its rows anew, so the row
    // shows the kept name and not what was typed last.
    AltSelect(Component("Other"));
    AltSelect(knob);
    EXPECT_EQ(RowOf(Editor(), "display_name"), "Cut");
}

// A parameter description in the shared-data folder and the user's data home, both temporary.
class DisplayNamesSaveTest : public ToolsTest
{
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        // Both paths are built from the product name. The description lies directly in the
        // temporary folder, the user's copy below the data home inside it.
        const std::string product = Resources::Instance()->GetProductName();
        ASSERT_FALSE(product.empty());
        mDescription = mDir.File(product + ".xml");
        mUserCopy = mDir.File("data/Kelvora/" + product + "/" + product + ".xml");
    }

    // Types the display name for a parameter of that name, through a widget bound to it.
    void Edit(uint32_t id, const std::string& name, const std::string& displayName)
    {
        // Bound makes a new widget at every call, and selecting it sets the parameter that the
        // typed name is filed under.
        AltSelect(Bound(id, name, 0.0f));
        TypeAndReturn(Editor(), "display_name", displayName);
    }

    // As a member the variable is set before SetUp runs and holds for the whole test, so the save
    // writes into the temporary folder and not into the real data home.
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("data")};
    std::string mDescription;
    std::string mUserCopy;
};

// A parameter's full name is made of the names of its blocks and its own, joined by underscores:
// outer, inner and name give outer_inner_name. The top-level inner_name looks like the tail of
// that and must not be taken for it.
const char* const kDescription = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!-- kept in the copy -->\n"
                                 "<rootnode>\n"
                                 "\t<vst>\n"
                                 "\t\t<block name=\"outer\">\n"
                                 "\t\t\t<block name=\"inner\">\n"
                                 "\t\t\t\t<param name=\"name\"/>\n"
                                 "\t\t\t\t<param name=\"kept\" display_name=\"Keep\"/>\n"
                                 "\t\t\t</block>\n"
                                 "\t\t</block>\n"
                                 "\t\t<param name=\"inner_name\"/>\n"
                                 "\t</vst>\n"
                                 "\t<internal>\n"
                                 "\t\t<param name=\"Bare\" display_name=\"old\"/>\n"
                                 "\t</internal>\n"
                                 "</rootnode>\n";

TEST_F(DisplayNamesSaveTest, SaveWritesTheNamesIntoTheUserCopyAndLeavesTheDescription)
{
    CoreTest::WriteFile(mDescription, kDescription);
    // Three kinds of edit: one that adds an attribute inside nested blocks, one that replaces an
    // existing attribute in the internal part, and one whose parameter does not exist.
    Edit(1, "outer_inner_name", "Inner Name");
    Edit(2, "Bare", "Fresh");
    Edit(3, "nowhere", "Lost");
    ClickWith(ToolbarButton(0));

    const std::string copy = CoreTest::ReadFile(mUserCopy);
    EXPECT_NE(copy.find("<param name=\"name\" display_name=\"Inner Name\"/>"), std::string::npos) << copy;
    EXPECT_NE(copy.find("<param name=\"Bare\" display_name=\"Fresh\"/>"), std::string::npos) << copy;
    EXPECT_NE(copy.find("<param name=\"kept\" display_name=\"Keep\"/>"), std::string::npos) << copy;
    EXPECT_NE(copy.find("<param name=\"inner_name\"/>"), std::string::npos) << "a bare name at the top is another";
    EXPECT_NE(copy.find("kept in the copy"), std::string::npos) << "comments stay";
    EXPECT_EQ(CoreTest::ReadFile(mDescription), kDescription);
    EXPECT_TRUE(Logged("Display names saved into " + mUserCopy));
    EXPECT_TRUE(Logged("no parameter named nowhere takes \"Lost\""));
    // A successful save empties the list, including the name that found no parameter and was only
    // logged.
    EXPECT_TRUE(Editor().GetEditedDisplayNames().empty());

    // The next save reads the user's copy: nothing is lost, nothing changes.
    EXPECT_TRUE(Editor().SaveDisplayNames());
    // The copy already holds Inner Name and Fresh. Reading the untouched description instead would
    // write a file without them.
    EXPECT_EQ(CoreTest::ReadFile(mUserCopy), copy);
}

TEST_F(DisplayNamesSaveTest, ADescriptionMissingUnreadableOrIncompleteWritesNothingAndKeepsTheNames)
{
    // One pending name is set before the loop and must survive every failed save, so that it can
    // still be written later.
    Edit(1, "Bare", "Fresh");
    const struct
    {
        const char* mLabel;
        // Null means that no file is written for the case, which differs from a file with bad
        // content.
        const char* mText;
        const char* mLogged;
    } cases[] = {
        {"none", nullptr, "no parameter description at "},
        {"no internal", "<rootnode><vst/></rootnode>", "has no \"rootnode\" with \"vst\" and \"internal\""},
        {"no rootnode", "<other><vst/><internal/></other>", "has no \"rootnode\" with"},
        {"unparsable", "<rootnode><vst>", "nothing saved: Failed to parse file"},
    };
    for (const auto& c : cases)
    {
        // Clears away the file of the case before. In the first round there is none, and remove
        // then just returns false.
        std::filesystem::remove(mDescription);
        if (c.mText != nullptr)
            CoreTest::WriteFile(mDescription, c.mText);
        EXPECT_FALSE(Editor().SaveDisplayNames()) << c.mLabel;
        EXPECT_TRUE(Logged(c.mLogged)) << c.mLabel;
        // The user's copy must not appear at all, not even as an empty or partial file.
        EXPECT_FALSE(std::filesystem::exists(mUserCopy)) << c.mLabel;
        EXPECT_EQ(Editor().GetEditedDisplayNames().size(), 1u) << c.mLabel;
    }
}
} // namespace

namespace
{
TEST_F(DisplayNamesSaveTest, BlocksNestedBeyondTheLimitAreNotWalked)
{
    // One level more than the limit. The log text below gives that limit as 64, so the parameter
    // sits in 65 blocks.
    const int depth = SmartComponentParamEditor::kMaxBlockDepth + 1;
    std::string blocks;
    std::string closing;
    std::string fullName;
    for (int i = 0; i < depth; ++i)
    {
        blocks += "<block name=\"b\">";
        closing += "</block>";
        // The full name grows with the nesting, so the edited name is exactly the one a complete
        // walk would find.
        fullName += "b_";
    }
    CoreTest::WriteFile(mDescription, "<rootnode><vst>" + blocks + "<param name=\"deep\"/>" + closing +
                                          "</vst><internal><param name=\"Bare\"/></internal></rootnode>");
    Edit(1, fullName + "deep", "Deep");
    Edit(2, "Bare", "Fresh");
    // Too deep a nesting does not fail the save: Bare in the internal part is still written, and
    // the deep name is reported like one that matches no parameter.
    EXPECT_TRUE(Editor().SaveDisplayNames());
    const std::string copy = CoreTest::ReadFile(mUserCopy);
    EXPECT_NE(copy.find("display_name=\"Fresh\""), std::string::npos) << copy;
    EXPECT_EQ(copy.find("display_name=\"Deep\""), std::string::npos);
    EXPECT_TRUE(Logged("blocks nested deeper than 64"));
    EXPECT_TRUE(Logged("no parameter named " + fullName + "deep"));
}
} // namespace
