// The list of component rows, built from layout snippets: its rows, its selection by clicks
// and keys with what it announces, its stacking, and rows that die before it.
#include "../../DeclarativeUI/LayoutTestSupport.h"

#include "jucekelvoralib/src/widgets/lists/SCList.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::SCList;
using UI::SmartComponent;

// The keys the test holds down.
class HeldKeys : public JuceKelvoraLib::IKeyStates
{
public:
    // Answers from the test's own set, so the real keyboard has no influence on the result.
    bool IsKeyDown(int keyCode) const override { return mHeld.count(keyCode) != 0; }
    std::set<int> mHeld;
};

// What the list announced, as "signal index".
class Announcements : public UI::Slots
{
public:
    void Listen(SCList& list)
    {
        for (const char* signal : {"SCList_LastActive", "SCList_CleanItem"})
        {
            // Each signal gets a slot of the same name. The lambda copies the pointer to the
            // literal, which stays valid after the loop, and writes to this object's events.
            RegisterSlot(signal, UI::e_void_string_int,
                         UI::SlotOf<UI::e_void_string_int>([this, signal](const std::string& name, int index) {
                             mEvents.push_back(std::string(signal) + " " + name + " " + std::to_string(index));
                         }));
            UI::SignalConnector(&list, this).Connect(signal, signal);
        }
    }
    std::vector<std::string> mEvents;
};

class SCListTest : public LayoutSupport::LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutSupport::LayoutTestBase::SetUp();
        NewBuilder();
    }

    // A list "L" of rows 10 high, each with a bright background; row 5 (index 4) has a clean
    // button.
    SCList* BuildList(int rows, const std::string& attributes)
    {
        // The list is exactly as high as its rows: 10 pixels each, so 10 rows give h="100".
        std::string body = R"(<components x="0" y="0" w="PW" h="PH"><sclist title="L" x="0" y="0" w="100" h=")" +
                           std::to_string(rows * 10) + "\" " + attributes + ">";
        for (int k = 1; k <= rows; ++k)
        {
            // Titles count from 1 while the list's indexes count from 0: "L_Item_1" is index 0 at
            // y 0. The name has to begin with the list's title.
            const std::string name = "L_Item_" + std::to_string(k);
            body += "<smartcomponent title=\"" + name + "\" x=\"0\" y=\"" + std::to_string((k - 1) * 10) +
                    "\" w=\"100\" h=\"10\" bg-color=\"FF202020\">";
            if (k == 5)
                body += "<button title=\"L_Item_5_Clean\" x=\"90\" y=\"0\" w=\"10\" h=\"10\"/>";
            body += "</smartcomponent>";
        }
        body += "</sclist></components>";
        // A file of its own per layout: the builder keeps what it read of a path.
        const std::string path =
            WriteLayout("list" + std::to_string(++mLayouts) + "_gui.xml", "<rootnode>" + body + "</rootnode>");
        // A layout that fails to build is reported here with the builder's error, and the null
        // result tells the caller to stop.
        if (!mLayout->BuildUI(path, "", false))
        {
            ADD_FAILURE() << mLayout->GetLastError();
            return nullptr;
        }
        auto* list = dynamic_cast<SCList*>(Find("L"));
        if (list != nullptr)
        {
            // Connected after the build, so anything announced while the rows are created is not
            // recorded.
            list->SetKeyStates(&mKeys);
            mAnnounced.Listen(*list);
        }
        return list;
    }

    static juce::MouseEvent ClickOn(SmartComponent& component, juce::ModifierKeys modifiers)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        // The left button is added to the given modifiers, since kCtrl or kShift alone would be no
        // button press. The point (5, 5) lies inside both a row and the 10-pixel clean button.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                modifiers.withFlags(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &component, &component, now, {5.0f, 5.0f}, now, 1, false);
    }
    // A click as the row reports it: the mouse-up on the row.
    static void Click(SmartComponent& row, juce::ModifierKeys modifiers = {})
    {
        // Pointed at: a button's release counts only over it.
        row.SetForcedHover(true);
        // Press and release both go to the same component. The forced hover is taken back
        // afterwards, so it does not carry over to the next click.
        row.mouseDown(ClickOn(row, modifiers));
        row.mouseUp(ClickOn(row, modifiers));
        row.SetForcedHover(false);
    }
    // The selection made without announcement, in order; the last is the last active one.
    static void Preselect(SCList& list, const std::vector<int>& indexes)
    {
        // Starts from an empty selection, as SelectIndex adds to what is there: {0, 1, 2} selects
        // three rows and makes 2 the last active one.
        list.ClearSelection();
        for (int index : indexes)
            list.SelectIndex(index, false);
    }
    void Press(int keyCode, SCList& list)
    {
        // The list asks which keys are held when it is told of a change, so the key has to be in
        // the set before the call. It must return true, meaning the key was used.
        mKeys.mHeld = {keyCode};
        EXPECT_TRUE(list.keyStateChanged(true));
        mKeys.mHeld.clear();
    }

    HeldKeys mKeys;
    Announcements mAnnounced;
    // Numbers the layout files, so that two lists built in one test never share a path.
    int mLayouts = 0;
};

constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;

TEST_F(SCListTest, ClicksAndKeysSelectAsTheirModifiersSay)
{
    enum class EAction
    {
        kClick,
        kKey,
        kSelectIndex,
        kClean,
    };
    // One row per action: the selection before it, then the selection, the last active row and the
    // announcements expected after it. Shift from 7 to 3 keeps 7 as the last active row. Arrow
    // keys stop at the ends but still announce. A page step depends on the row count: 3 rows in a
    // list of 25, 1 row in a list of 10. Index 12 in 10 rows ends up as 10, one past the last row.
    const struct
    {
        const char* mWhat;
        int mRows;
        const char* mAttributes;
        std::vector<int> mBefore;
        EAction mAction;
        int mIndex; // the row clicked, the key, the index selected
        int mModifiers;
        std::vector<int> mSelected;
        int mLastActive;
        std::vector<std::string> mAnnounced;
    } cases[] = {
        {"plain click", 10, "", {7}, EAction::kClick, 3, 0, {3}, 3, {"SCList_LastActive L 3"}},
        {"Shift-click", 10, "", {7}, EAction::kClick, 3, kShift, {3, 4, 5, 6, 7}, 7, {"SCList_LastActive L 7"}},
        {"Ctrl-click adds", 10, "", {3}, EAction::kClick, 5, kCtrl, {3, 5}, 5, {"SCList_LastActive L 5"}},
        {"Ctrl-click on the only row, kept", 10, "allow-empty-selection=\"0\"", {3}, EAction::kClick, 3, kCtrl,
         {3}, 3, {}},
        {"Ctrl-click on the only row", 10, "", {3}, EAction::kClick, 3, kCtrl, {}, -1, {}},
        {"Shift without multiple selection", 10, "allow-multiple-selection=\"0\"", {7}, EAction::kClick, 3, kShift,
         {3}, 3, {"SCList_LastActive L 3"}},
        {"down on the last row", 10, "", {9}, EAction::kKey, juce::KeyPress::downKey, 0, {9}, 9,
         {"SCList_LastActive L 9"}},
        {"up on the first row", 10, "", {0}, EAction::kKey, juce::KeyPress::upKey, 0, {0}, 0,
         {"SCList_LastActive L 0"}},
        {"page down in 25 rows", 25, "", {4}, EAction::kKey, juce::KeyPress::pageDownKey, 0, {7}, 7,
         {"SCList_LastActive L 7"}},
        {"page down in 10 rows", 10, "", {4}, EAction::kKey, juce::KeyPress::pageDownKey, 0, {5}, 5,
         {"SCList_LastActive L 5"}},
        {"page up in 25 rows", 25, "", {4}, EAction::kKey, juce::KeyPress::pageUpKey, 0, {1}, 1,
         {"SCList_LastActive L 1"}},
        {"an index past the rows", 10, "", {}, EAction::kSelectIndex, 12, 0, {10}, 10, {"SCList_LastActive L 10"}},
        {"the clean button of row 4", 10, "", {2}, EAction::kClean, 4, 0, {2}, 2, {"SCList_CleanItem L 4"}},
    };
    for (const auto& c : cases)
    {
        // The last case's layout goes: names are found from the root.
        mLayout.reset();
        // The old rows leave the root before the new list is built, or a search for "L" could find
        // the previous case's list.
        mRoot->RemoveAllChildrenWithRelativeBounds();
        mAnnounced.mEvents.clear();
        NewBuilder();
        // The active colour is added to each case's attributes, because the check of the row
        // colours below depends on it.
        SCList* list = BuildList(c.mRows, std::string(c.mAttributes) + " active-color=\"FFFF0000\"");
        ASSERT_NE(list, nullptr) << c.mWhat;
        // Not announced, so the events compared afterwards come from the action alone.
        Preselect(*list, c.mBefore);
        switch (c.mAction)
        {
        case EAction::kClick:
            Click(*list->GetItem(c.mIndex), juce::ModifierKeys(c.mModifiers));
            break;
        case EAction::kKey:
            Press(c.mIndex, *list);
            break;
        case EAction::kSelectIndex:
            list->SelectIndex(c.mIndex, true);
            break;
        case EAction::kClean:
            // The button sits inside the row at index 4. Its click announces the clean signal with
            // that index and leaves row 2 selected, so it must not count as a click on the row.
            Click(*list->GetItem(c.mIndex)->FindChild("L_Item_5_Clean", false));
            break;
        }
        EXPECT_EQ(list->GetSelectedIndexes(), c.mSelected) << c.mWhat;
        EXPECT_EQ(list->GetLastActiveIndex(), c.mLastActive) << c.mWhat;
        EXPECT_EQ(mAnnounced.mEvents, c.mAnnounced) << c.mWhat;
        // Selected rows are lit, the others keep their colour.
        for (int row = 0; row < c.mRows; ++row)
        {
            // An index past the rows matches no row here, so in that case each row must keep its
            // own colour.
            const bool selected = std::count(c.mSelected.begin(), c.mSelected.end(), row) != 0;
            EXPECT_EQ(list->GetItem(row)->GetBgColour(), juce::Colour(selected ? 0xFFFF0000u : 0xFF202020u))
                << c.mWhat << ", row " << row;
        }
        if (c.mAction == EAction::kSelectIndex)
        {
            // The selection holds index 10 of 10 rows, so resetting colours has to cope with an
            // index that has no row.
            list->ClearSelection();
            EXPECT_EQ(list->GetLastActiveIndex(), -1) << "clearing an index past the rows touches no row";
        }
    }
}

TEST_F(SCListTest, OnlyTheNumberedChildrenUpToTheFirstGapAreRows)
{
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW" h="PH"><sclist title="L" x="0" y="0" w="100" h="40">
      <smartcomponent title="L_Item_1" x="0" y="0" w="100" h="10" bg-color="FF202020"/>
      <smartcomponent title="L_Item_2" x="0" y="10" w="100" h="10" bg-color="FF202020"/>
      <smartcomponent title="L_Item_4" x="0" y="20" w="100" h="10" bg-color="FF202020"/>
    </sclist></components>)"))
        << mLayout->GetLastError();
    auto* list = dynamic_cast<SCList*>(Find("L"));
    ASSERT_NE(list, nullptr);
    // "L_Item_3" is missing, so the search ends there: "L_Item_4" is a child of the list but not
    // one of its rows.
    EXPECT_EQ(list->GetItemCount(), 2u);
    EXPECT_EQ(list->GetItem(1), Find("L_Item_2"));
    // Without "active-color" no row ever changes its colour.
    Click(*list->GetItem(0));
    // Ctrl adds the second row, so both are selected when the colours are compared.
    Click(*list->GetItem(1), juce::ModifierKeys(kCtrl));
    EXPECT_EQ(list->GetSelectedIndexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(list->GetItem(0)->GetBgColour(), juce::Colour(0xFF202020u));
    EXPECT_EQ(list->GetItem(1)->GetBgColour(), juce::Colour(0xFF202020u));
}

TEST_F(SCListTest, AHiddenRowLeavesNoGapAndABadFirstIndexIsLogged)
{
    SCList* list = BuildList(3, "fit-on-child-resize=\"1\"");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getHeight(), 30);
    // Hiding a row leaves it in the list; it drops out of the visible count and, once reorganized,
    // takes no space.
    list->GetItem(1)->setVisible(false);
    EXPECT_EQ(list->GetVisibleItemCount(), 2u);
    // Stacks the visible rows from index 0: the third moves from y 20 to y 10, and the list
    // shrinks from 30 to 20.
    list->ReorganizeToFit(0);
    EXPECT_EQ(list->GetItem(2)->getY(), 10) << "the third row moved up into the gap";
    EXPECT_EQ(list->getHeight(), 20) << "shorter by the hidden row";

    // An index past the three rows is logged and leaves the visible count at 0. The next call with
    // a valid index brings it back to 2.
    list->ReorganizeToFit(5);
    EXPECT_TRUE(Logged("SCList: ReorganizeToFit called with invalid index 5 (size = 3)"));
    EXPECT_EQ(list->GetVisibleItemCount(), 0u);
    list->ReorganizeToFit(0);
    EXPECT_EQ(list->GetVisibleItemCount(), 2u) << "the guard was cleared";
}

TEST_F(SCListTest, ARowThatDiesTakesOnlyItselfOutOfTheListAndTheSelection)
{
    auto list = std::make_unique<SCList>("L", true);
    list->setSize(100, 30);
    // A SafePointer turns null when its component is deleted, so the test can tell later whether
    // the list deleted a row.
    std::vector<juce::Component::SafePointer<juce::Component>> rows;
    for (int i = 0; i < 3; ++i)
    {
        auto* row = new SmartComponent("row " + std::to_string(i));
        row->setSize(100, 10);
        // The true hands the row to the list, which is why the test does not delete the remaining
        // rows itself.
        list->AddItem(row, true);
        rows.emplace_back(row);
    }
    list->AddItem(nullptr, true);
    EXPECT_EQ(list->GetItemCount(), 3u) << "a null row is refused";
    Preselect(*list, {0, 1, 2});

    // Deleted behind the list's back, so the list has to notice by itself. Of the selection {0, 1,
    // 2}, index 1 goes and 2 becomes 1, which leaves {0, 1}; the last active index moves from 2 to
    // 1 with its row.
    delete list->GetItem(1);
    EXPECT_EQ(list->GetItemCount(), 2u);
    EXPECT_EQ(list->GetItem(1), rows[2].getComponent()) << "the old row 2 is row 1 now";
    EXPECT_EQ(list->GetSelectedIndexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(list->GetLastActiveIndex(), 1);
    EXPECT_TRUE(list->GetItem(0)->HasListener(list.get())) << "the others are still listened to";

    // Rows 0 and 2 are still alive here, so their pointers turn null through the list's
    // destructor.
    list.reset();
    EXPECT_EQ(rows[0].getComponent(), nullptr) << "owned rows go with the list";
    EXPECT_EQ(rows[2].getComponent(), nullptr);
}

TEST_F(SCListTest, TheUpdateSlotReplacesTheSelection)
{
    SCList* list = BuildList(10, "active-color=\"FFFF0000\"");
    ASSERT_NE(list, nullptr);
    Preselect(*list, {1, 2});
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(list->GetSlot("SCList_UpdateLastActive", entry));
    // Calls the slot directly, as a connected signal would. Rows 1 and 2 are dropped rather than
    // kept beside row 6, the change is announced once, and row 1 gets its own colour back.
    boost::any_cast<UI::SlotOf<UI::e_void_int>>(entry.object)(6);
    EXPECT_EQ(list->GetSelectedIndexes(), std::vector<int>{6});
    EXPECT_EQ(mAnnounced.mEvents, std::vector<std::string>{"SCList_LastActive L 6"});
    EXPECT_EQ(list->GetItem(1)->GetBgColour(), juce::Colour(0xFF202020u));
}
} // namespace
