// The playlist view base through a small derived view: its slots, the click rules, the drag of
// the selected rows under one stacked image, the row kept alive while it is pressed, the
// separators and the rows' icon look.

#include "../controls/ButtonTestSupport.h"
#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/lists/PlaylistViewBase.h"

#include <gtest/gtest.h>

#include <functional>

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using ButtonTest::CallSlot;
using ButtonTest::LeftButton;
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::PlaylistViewBase;
namespace UI = JuceKelvoraLib::DeclarativeUI;

namespace
{
// The alpha is full, so any transparency found in a drag image comes from the image and not from
// the row.
constexpr juce::uint32 kRowColour = 0xFF204060u;

// Rows from (header, name) pairs, an entry known by its playlist and name; a recorded drag
// instead of the toolkit's.
class ToyPlaylistView : public PlaylistViewBase
{
public:
    ToyPlaylistView() : PlaylistViewBase("Toy") {}

    // Rebuilds all rows as a real view would on new data: old items are cleared, new ones added in
    // order, and only then are states and the playlist filter applied to the complete set.
    void Fill(const std::vector<std::pair<bool, std::string>>& rows)
    {
        ClearItems();
        std::string playlist;
        for (const auto& [header, name] : rows)
        {
            auto item = std::make_unique<EditableButton>("Toy_Item_" + std::to_string(mItems.size()), false);
            item->SetText(name);
            if (header)
                playlist = name;
            // A header's key is its name and a preset's is "playlist/name". "Pad" under A and
            // "Pad" under B thus have different keys, while two equal names in one playlist share
            // theirs.
            item->getProperties().set(kEntry, juce::String(header ? name : playlist + "/" + name));
            item->SetBgColour(juce::Colour(kRowColour));
            AddItem(std::move(item), header);
        }
        RefreshItemStates();
        ApplyPlaylistFilter();
    }
    // The key stored by Fill survives a rebuild although the components do not, so a clicked entry
    // can be found again at its new row.
    std::string GetEntryKey(const EditableButton& item) const override
    {
        return item.getProperties()[kEntry].toString().toStdString();
    }
    std::string GetDragDescription() const override
    {
        // Lets a test make the drag fail halfway, before StartDrag is reached.
        if (mThrowOnDescription)
            throw std::runtime_error("no description");
        return "TOY_ROWS " + std::to_string(mSelection.size());
    }
    void OnItemActivated(int row) override { mActivated.push_back(row); }
    void ShowContextMenu(EditableButton& item) override
    {
        // Row and text are noted at the moment of the call, because the item may be replaced
        // before the test looks.
        mMenus.push_back(RowOfItem(&item));
        mMenuTexts.push_back(item.GetText());
    }
    void StartDrag(juce::DragAndDropContainer&, const juce::var& description, const juce::ScaledImage& image,
                   juce::Point<int> offset) override
    {
        // Keeps what the toolkit would be given, so image, offset and description can be checked
        // without a real drag.
        ++mDrags;
        mDescription = description.toString().toStdString();
        mImage = image.getImage();
        mOffset = offset;
    }
    void NotifySelectionChanged() override
    {
        // The base runs first, so signal receivers are told before the callback, which may rebuild
        // the rows.
        PlaylistViewBase::NotifySelectionChanged();
        // Its rebuild clears the selection, which tells the receiver again: once is enough.
        if (mOnSelectionChanged && !mReceiving)
        {
            mReceiving = true;
            mOnSelectionChanged();
            mReceiving = false;
        }
    }
    // Sets the rows directly: no signal is sent and the anchor row stays as it was.
    void SetSelection(std::set<int> rows) { mSelection = std::move(rows); }
    void SetAnchor(int row) { mAnchorRow = row; }

    static constexpr const char* kEntry = "entry";
    bool mThrowOnDescription = false;
    // A receiver of the selection change, as the playlist controller is.
    std::function<void()> mOnSelectionChanged;
    bool mReceiving = false;
    std::vector<int> mActivated;
    std::vector<int> mMenus;
    std::vector<std::string> mMenuTexts;
    int mDrags = 0;
    std::string mDescription;
    juce::Image mImage;
    juce::Point<int> mOffset;
};

// The view's parent in these tests; being a drag container, it gives the view something to start a
// drag in.
class DragHost : public juce::Component, public juce::DragAndDropContainer
{
};

juce::MouseEvent EventOn(juce::Component& component, juce::ModifierKeys mods, juce::Point<float> down,
                         juce::Point<float> at)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Time now = juce::Time::getCurrentTime();
    // The press position is passed apart from the current one, so the drag distance the view sees
    // is the distance between "down" and "at". Both times are the same, and the event counts as
    // one click.
    return juce::MouseEvent(source, at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, down, now, 1,
                            false);
}

juce::ModifierKeys With(juce::ModifierKeys::Flags flags)
{
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | flags);
}

class PlaylistViewBaseTest : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    // Rows 20 high at scale 1, indented by 10, in a view 300 wide inside a drag host.
    void Build(const std::vector<std::pair<bool, std::string>>& rows, const std::string& attributes = "",
               int itemHeight = 20)
    {
        // Most tests fix the row height through the attribute, so their numbers do not depend on
        // the view's default.
        BuildWith(rows, "item-height=\"" + std::to_string(itemHeight) + "\" " + attributes);
    }
    // The element's attributes as given, beside the indent.
    void BuildWith(const std::vector<std::pair<bool, std::string>>& rows, const std::string& attributes)
    {
        const UITest::Xml element("<playlist children-offset-x=\"10\" " + attributes + "/>");
        // A new view replaces the earlier one, so tests that build in a loop start each case with
        // empty records and no selection callback.
        mView = std::make_unique<ToyPlaylistView>();
        mView->ReadAttributes(element.Root(), Shared());
        mHost.setBounds(0, 0, 300, 400);
        mHost.addAndMakeVisible(*mView);
        // The height of 20 is only a start; laying out the rows in Fill sets the real one.
        mView->setBounds(0, 0, 300, 20);
        mView->Fill(rows);
        // Watching begins after the first Fill, so the recorder holds only what the test itself
        // causes.
        mRecorder.Watch(*mView, "SelectionChanged");
    }
    void TearDown() override
    {
        // The view is destroyed first, while its host and the fixture's shared state still exist.
        mView.reset();
        BuilderWidgetFixture::TearDown();
    }
    // Row 0 is the header "A", so preset "pk" stands at row k + 1: Presets(3) gives rows A, p0,
    // p1, p2.
    static std::vector<std::pair<bool, std::string>> Presets(int count)
    {
        std::vector<std::pair<bool, std::string>> rows{{true, "A"}};
        for (int k = 0; k < count; ++k)
            rows.emplace_back(false, "p" + std::to_string(k));
        return rows;
    }
    EditableButton& Row(int row) { return *mView->GetItem(row); }
    void Click(int row, juce::ModifierKeys mods)
    {
        // Calls the view's click handler directly, without the row's own press and release; tests
        // about a held row use mouseDown and mouseUp instead.
        mView->onSmartComponentClicked(&Row(row), EventOn(Row(row), mods, {30, 5}, {30, 5}));
    }
    void Drag(int row, juce::ModifierKeys mods, float distance, float x = 30, float y = 5)
    {
        // The pointer is at (x, y) and was pressed "distance" pixels straight above, so the drag
        // length is exactly that number.
        mView->onSmartComponentMouseDrag(&Row(row), EventOn(Row(row), mods, {x, y - distance}, {x, y}));
    }
    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (int row = 0; row < mView->GetItemCount(); ++row)
            shown.push_back(mView->GetItem(row)->isVisible());
        return shown;
    }

    DragHost mHost;
    std::unique_ptr<ToyPlaylistView> mView;
    ButtonTest::Recorder mRecorder;
};

const std::vector<std::pair<bool, std::string>> kTwoPlaylists{
    {true, "A"}, {false, "p"}, {false, "p"}, {true, "B"}, {false, "q"}};
} // namespace

TEST_F(PlaylistViewBaseTest, FilterPlaylistShowsOnlyThatPlaylistsPresets)
{
    Build(kTwoPlaylists);
    const std::vector<bool> all{true, true, true, true, true};
    // The list has two playlists, 0 and 1, so both values lie outside; an index that fits no
    // playlist shows every row.
    for (int outOfRange : {-1, 7})
    {
        CallSlot<void(int)>(*mView, "FilterPlaylist", outOfRange);
        EXPECT_EQ(Shown(), all) << outOfRange;
    }
    CallSlot<void(int)>(*mView, "FilterPlaylist", 1);
    // The index counts playlists and not rows: 1 is B, whose only preset is at row 4. Its header
    // at row 3 is hidden as well.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(Row(4).getY(), 0) << "hidden rows take no space";
}

TEST_F(PlaylistViewBaseTest, ResetSelectionIsIgnoredWhileTheSelectionIsBeingTold)
{
    Build(kTwoPlaylists);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(mView->GetSignal("SelectionChanged", entry));
    std::vector<size_t> seenByReceiver;
    // This receiver resets the selection from inside the notification. Were that obeyed, the click
    // that caused the notification would end with nothing selected.
    boost::any_cast<UI::SignalOf<UI::e_void_int>*>(entry.object)->connect([this, &seenByReceiver](int) {
        CallSlot<void()>(*mView, "ResetSelection");
        seenByReceiver.push_back(mView->GetSelection().size());
    });
    Click(1, LeftButton());
    EXPECT_EQ(mView->GetSelection(), std::set<int>{1});
    EXPECT_EQ(seenByReceiver, std::vector<size_t>{1});

    // Drops the signals of the click, so that the last check sees only those of the reset.
    mRecorder.Take();
    CallSlot<void()>(*mView, "ResetSelection");
    EXPECT_TRUE(mView->GetSelection().empty());
    EXPECT_EQ(mView->GetAnchorRow(), -1);
    EXPECT_TRUE(mRecorder.Take().empty()) << "no signal from a reset";
}

TEST_F(PlaylistViewBaseTest, ShiftClicksExtendFromTheLastShiftClickedRow)
{
    Build(Presets(6));
    Click(5, LeftButton());
    Click(2, With(juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(mView->GetSelection(), (std::set<int>{2, 3, 4, 5}));
    // The shift click on 2 moved the anchor there, so this one selects 2 to 4. With the anchor
    // still at 5 the result would be 4 and 5.
    Click(4, With(juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(mView->GetSelection(), (std::set<int>{2, 3, 4}));
    EXPECT_EQ(mView->GetAnchorRow(), 4);
}

TEST_F(PlaylistViewBaseTest, ACtrlClickThatRemovesARowLeavesNoAnchor)
{
    Build(Presets(4));
    Click(2, LeftButton());
    Click(3, ButtonTest::CtrlLeftButton());
    // The second ctrl click takes row 3 out again and clears the anchor, although row 2 is still
    // selected.
    Click(3, ButtonTest::CtrlLeftButton());
    EXPECT_EQ(mView->GetSelection(), std::set<int>{2});
    EXPECT_EQ(mView->GetAnchorRow(), -1);
    Click(1, With(juce::ModifierKeys::shiftModifier));
    // With no anchor there is no range to extend, so the result is {1} and not {1, 2}.
    EXPECT_EQ(mView->GetSelection(), std::set<int>{1}) << "a plain click after the removal";
}

TEST_F(PlaylistViewBaseTest, ARightClickOnASelectedRowKeepsTheSelection)
{
    Build(Presets(3));
    mView->SetSelection({1, 2});
    // A right click on a selected row opens the menu for the whole selection, so it must neither
    // reduce the selection nor activate the row.
    mView->onSmartComponentClicked(&Row(2), EventOn(Row(2), ButtonTest::RightButton(), {5, 5}, {5, 5}));
    EXPECT_EQ(mView->GetSelection(), (std::set<int>{1, 2}));
    EXPECT_EQ(mView->mMenus, std::vector<int>{2});
    EXPECT_TRUE(mView->mActivated.empty());
}

// The rows are rebuilt while a row is pressed, by a receiver of the selection change or before
// the release, one more row above the clicked one: the menu and the load are the clicked entry's
// at its new row, never those of the row that took its place or of another playlist's row of the
// same label, and none once the entry is gone.
TEST_F(PlaylistViewBaseTest, APressAndReleaseOverARebuildActsOnTheClickedEntry)
{
    using Rows = std::vector<std::pair<bool, std::string>>;
    // The new row goes in right after the header, so each preset moves down by one: p1 from row 2
    // to 3, p2 from 3 to 4.
    Rows withNew = Presets(3); // A, p0, p1, p2
    withNew.insert(withNew.begin() + 1, {false, "new"});
    // Both playlists hold a "Pad". B's moves from row 3 to 4 in the rebuild, so a search by label
    // alone would stop at A's in row 1.
    const Rows pads{{true, "A"}, {false, "Pad"}, {true, "B"}, {false, "Pad"}};
    const Rows padsWithNew{{true, "A"}, {false, "Pad"}, {false, "new"}, {true, "B"}, {false, "Pad"}};
    struct SCase
    {
        const char* mName;
        Rows mRows;
        juce::ModifierKeys mMods;
        int mPressed;
        Rows mRebuilt;
        bool mBeforeRelease; // else by the selection's receiver
        std::vector<std::string> mMenus;
        std::vector<int> mActivated;
        std::set<int> mSelection;
    };
    const SCase cases[] = {
        {"right click on p2", Presets(3), ButtonTest::RightButton(), 3, withNew, false, {"p2"}, {}, {4}},
        {"left click on p1", Presets(3), LeftButton(), 2, withNew, false, {}, {3}, {3}},
        {"B's Pad", pads, LeftButton(), 3, padsWithNew, false, {}, {4}, {4}},
        {"rebuilt before the release", Presets(3), LeftButton(), 2, withNew, true, {}, {3}, {3}},
        {"p1 gone", Presets(3), LeftButton(), 2, {{true, "A"}, {false, "p0"}, {false, "p2"}}, false, {}, {}, {}},
    };
    for (const SCase& c : cases)
    {
        Build(c.mRows);
        // The reference outlives the rebuild because the view keeps a pressed row alive; mouseUp
        // below may therefore still be called on it.
        EditableButton& pressed = Row(c.mPressed);
        const juce::MouseEvent event = EventOn(pressed, c.mMods, {30, 5}, {30, 5});
        pressed.mouseDown(event);
        if (c.mBeforeRelease)
            mView->Fill(c.mRebuilt);
        else
            mView->mOnSelectionChanged = [&] { mView->Fill(c.mRebuilt); };
        pressed.mouseUp(event);
        EXPECT_EQ(mView->mMenuTexts, c.mMenus) << c.mName;
        // The menu's row is compared with the selection, which fits because each case ends with at
        // most one selected row.
        if (!c.mMenus.empty())
            EXPECT_EQ(mView->mMenus, std::vector<int>(c.mSelection.begin(), c.mSelection.end())) << c.mName;
        EXPECT_EQ(mView->mActivated, c.mActivated) << c.mName;
        EXPECT_EQ(mView->GetSelection(), c.mSelection) << c.mName;
    }
}

TEST_F(PlaylistViewBaseTest, ADragStartsPastSixPixels)
{
    Build(Presets(3));
    // The limit is exclusive: 6 pixels are still a click, 7 start a drag.
    Drag(1, LeftButton(), 6);
    EXPECT_EQ(mView->mDrags, 0);
    Drag(1, LeftButton(), 7);
    EXPECT_EQ(mView->mDrags, 1);
    EXPECT_EQ(mView->GetSelection(), std::set<int>{1}) << "the dragged row takes the selection";
}

TEST_F(PlaylistViewBaseTest, TheDragImageStacksTheSelectedRowsUnderThePointer)
{
    Build(Presets(3));
    // Both rows are selected beforehand, so dragging one of them must take the other along.
    mView->SetSelection({1, 2});
    Drag(2, LeftButton(), 10, 30, 6);
    ASSERT_EQ(mView->mDrags, 1);
    // A row is the view's 300 less the indent of 10, and two rows of 20 make the height of 40.
    EXPECT_EQ(mView->mImage.getWidth(), 290);
    EXPECT_EQ(mView->mImage.getHeight(), 40);
    // Row 2 is second in the stack, 20 down, and the pointer is at (30, 6) inside it. The image is
    // moved back by that much, so the grabbed point stays under the pointer.
    EXPECT_EQ(mView->mOffset, juce::Point<int>(-30, -(20 + 6)));
    // The rows' right end shows their opaque background.
    for (int y : {10, 30})
        EXPECT_EQ(mView->mImage.getPixelAt(286, y).getAlpha(), 178) << y;
    EXPECT_EQ(mView->mDescription, "TOY_ROWS 2");
}

TEST_F(PlaylistViewBaseTest, ACtrlDragOfAnUnselectedRowJoinsTheSelection)
{
    Build(Presets(4));
    mView->SetSelection({1, 2});
    Drag(4, ButtonTest::CtrlLeftButton(), 10);
    EXPECT_EQ(mView->GetSelection(), (std::set<int>{1, 2, 4}));
    // Rows 1, 2 and 4 are stacked without a gap for the unselected row 3: 3 * 20 = 60.
    EXPECT_EQ(mView->mImage.getHeight(), 60);
}

TEST_F(PlaylistViewBaseTest, AFailingDragIsLoggedAndTheViewGoesOn)
{
    Build(Presets(2));
    mView->mThrowOnDescription = true;
    Drag(1, LeftButton(), 10);
    EXPECT_EQ(mView->mDrags, 0);
    // The exception stops in the view and becomes one log line made of the view's name, the step
    // and the message.
    EXPECT_EQ(CountLogged("gui", "error", "Toy OnItemDragged: no description"), 1);
    mView->mThrowOnDescription = false;
    // A second drag shows that the failed one left no state behind that blocks the next.
    Drag(2, LeftButton(), 10);
    EXPECT_EQ(mView->mDrags, 1);
}

TEST_F(PlaylistViewBaseTest, TheDragImageOfAThousandRowsIsCapped)
{
    Build(Presets(1000));
    std::set<int> all;
    for (int row = 1; row <= 1000; ++row)
        all.insert(row);
    mView->SetSelection(all);
    int offset = -1;
    // Row 500 lies far beyond the first rows of the stack, so an image that always began at the
    // top would leave it out. The -1 in offset makes sure that the call sets it.
    const juce::Image image = mView->BuildDragImage(500, offset);
    EXPECT_EQ(image.getHeight(), 20 * PlaylistViewBase::kMaxDragImageRows);
    EXPECT_GE(offset, 0);
    EXPECT_LT(offset, image.getHeight()) << "the dragged row is in the image";
    Drag(500, LeftButton(), 10);
    EXPECT_LE(mView->mImage.getHeight(), PlaylistViewBase::kMaxDragImageHeight);
    // Only the picture is capped; the description still covers all selected rows.
    EXPECT_EQ(mView->mDescription, "TOY_ROWS 1000");
}

TEST_F(PlaylistViewBaseTest, TallRowsAreCappedAtTheImagesHeightWithTheDraggedRowKept)
{
    // Twelve rows of 500 would make 6000 pixels, so here the height limits the image and not the
    // number of rows.
    Build(Presets(12), "", 500);
    mView->SetSelection({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    int offset = -1;
    const juce::Image image = mView->BuildDragImage(12, offset);
    EXPECT_LE(image.getHeight(), PlaylistViewBase::kMaxDragImageHeight);
    // offset is the dragged row's top inside the image. Adding its height of 500 gives the image's
    // end, so the rows left out are those above it.
    EXPECT_EQ(offset + 500, image.getHeight()) << "the last row is the dragged one";
}

TEST_F(PlaylistViewBaseTest, APressedRowOutlivesTheRebuildUntilTheNextOneAfterItsRelease)
{
    Build(Presets(4));
    EditableButton& pressed = Row(3);
    // A SafePointer becomes null when its component is deleted, so it shows whether the row still
    // lives without touching it.
    juce::Component::SafePointer<juce::Component> held(&pressed);
    pressed.mouseDown(EventOn(pressed, LeftButton(), {30, 5}, {30, 5}));
    mView->Fill(Presets(2));
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->isVisible());
    // The held row is hidden and no longer counted: one header and two presets remain.
    EXPECT_EQ(mView->GetItemCount(), 3);

    // Its release reports a click on a row that is no item any more.
    pressed.mouseUp(EventOn(pressed, LeftButton(), {30, 5}, {30, 5}));
    EXPECT_TRUE(mView->mActivated.empty());
    ASSERT_NE(held, nullptr);
    // The release lets go of the row but does not delete it, since its own mouseUp is still
    // running then; the next rebuild does.
    mView->Fill(Presets(2));
    EXPECT_EQ(held, nullptr);
}

TEST_F(PlaylistViewBaseTest, AHeldRowGoesWithTheView)
{
    Build(Presets(2));
    juce::Component::SafePointer<juce::Component> held(&Row(1));
    Row(1).mouseDown(EventOn(Row(1), LeftButton(), {30, 5}, {30, 5}));
    mView->Fill(Presets(2));
    ASSERT_NE(held, nullptr);
    // The row was never released, so destroying the view is what must free it here.
    mView.reset();
    EXPECT_EQ(held, nullptr);
}

TEST_F(PlaylistViewBaseTest, RowsAndTheGapBeforeEachLaterPlaylistAsTheLayoutSetsThemOrThe87And92Defaults)
{
    struct SCase
    {
        const char* mAttributes;
        float mScale;
        int mHeight;
        int mGap;
    };
    // Scaled sizes are truncated: 87 * 1.5 = 130.5 gives 130, and 92 * 1.5 gives 138.
    const SCase cases[] = {
        {"", 1.0f, 87, 92},
        {"", 1.5f, 130, 138},
        {R"(item-height="20" item-gap="0")", 1.0f, 20, 0},
        {R"(item-height="30" item-gap="5")", 2.0f, 60, 10},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " at " + std::to_string(c.mScale));
        // Two playlists of 2 and 0 presets: rows A, p, p, B.
        BuildWith({{true, "A"}, {false, "p"}, {false, "p"}, {true, "B"}}, c.mAttributes);
        UI::SmartComponent column("column");
        column.SetLayoutBounds({0, 0, 300, 400});
        // The layout width stays 300 while the real one grows, which sets the scale: 450 / 300 =
        // 1.5.
        column.setBounds(0, 0, static_cast<int>(300 * c.mScale), 400);
        column.addAndMakeVisible(*mView);
        mView->setBounds(0, 0, column.getWidth(), 10);
        // Runs the layout again, because the rows were first placed by Fill at scale 1.
        mView->ApplyPlaylistFilter();
        const int indent = static_cast<int>(10 * c.mScale);
        // The gap comes only before the second header. At scale 1.5 the tops are 0, 130, 260 and
        // 390 + 138 = 528, and the view is 4 * 130 + 138 = 658 high.
        const int tops[] = {0, c.mHeight, 2 * c.mHeight, 3 * c.mHeight + c.mGap};
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Row(row).getBounds(),
                      juce::Rectangle<int>(indent, tops[row], column.getWidth() - indent, c.mHeight))
                << "row " << row;
        EXPECT_EQ(mView->getHeight(), 4 * c.mHeight + c.mGap);
        // The second playlist opened: its header hidden, and no gap before the first row shown.
        CallSlot<void(int)>(*mView, "FilterPlaylist", 0);
        EXPECT_EQ(Row(1).getY(), 0);
        EXPECT_EQ(Row(2).getY(), c.mHeight);
        EXPECT_EQ(mView->getHeight(), 2 * c.mHeight);
        // The view is taken out of the local column before the column ends with this turn of the
        // loop.
        column.removeChildComponent(mView.get());
        mView.reset();
    }
}

TEST_F(PlaylistViewBaseTest, SeparatorsRunUnderEachRowFromTheIndent)
{
    struct SCase
    {
        float scale;
        int thickness;
    };
    // The thickness follows the scale, truncated: 1.5 still gives one pixel, 2.0 gives two.
    for (const SCase& c : {SCase{1.0f, 1}, SCase{1.5f, 1}, SCase{2.0f, 2}})
    {
        Build(Presets(2), "separator-color=\"FF00FF00\"");
        // The view's scale is its laid-out ancestor's width over its layout width.
        UI::SmartComponent column("column");
        column.SetLayoutBounds({0, 0, 300, 400});
        column.setBounds(0, 0, static_cast<int>(300 * c.scale), 400);
        column.addAndMakeVisible(*mView);
        mView->setBounds(0, 0, column.getWidth(), 10);
        mView->ApplyPlaylistFilter();
        const juce::Image image = Snapshot(*mView);
        const int indent = static_cast<int>(10 * c.scale);
        const int rowHeight = static_cast<int>(20 * c.scale);
        for (int row = 0; row < 3; ++row)
        {
            // The separator lies inside the row, on its last pixels. At scale 1.5 rows are 30
            // high, so the lines are at y 29, 59 and 89.
            const int bottom = (row + 1) * rowHeight;
            for (int y = bottom - c.thickness; y < bottom; ++y)
            {
                EXPECT_EQ(image.getPixelAt(indent, y).getARGB(), 0xFF00FF00u) << c.scale << " row " << row;
                EXPECT_EQ(image.getPixelAt(column.getWidth() - 1, y).getARGB(), 0xFF00FF00u) << c.scale;
            }
            // The pixel just above the line must differ, which catches a separator that is too
            // thick.
            EXPECT_NE(image.getPixelAt(indent, bottom - c.thickness - 1).getARGB(), 0xFF00FF00u) << c.scale;
            EXPECT_NE(image.getPixelAt(indent / 2, bottom - 1).getARGB(), 0xFF00FF00u) << "left of the indent";
        }
        column.removeChildComponent(mView.get());
        mView.reset();
    }
}

TEST_F(PlaylistViewBaseTest, RowsTakeTheViewsIcon)
{
    const auto iconBox = [this](const std::string& attributes) {
        // Both rows have empty names, so no label is drawn and a difference between the two builds
        // comes from the icon.
        Build({{false, ""}, {false, ""}}, attributes);
        std::vector<juce::Image> boxes;
        for (int row = 0; row < 2; ++row)
            boxes.push_back(Snapshot(Row(row)).getClippedImage({0, 0, 20, 20}));
        return boxes;
    };
    const auto plain = iconBox("");
    // The icon is set on the view's element and not on a row, and its box of 20 by 20 matches the
    // part cut from each snapshot.
    const auto withIcon = iconBox("icon-text=\"X\" icon-x=\"0\" icon-y=\"0\" icon-w=\"20\" icon-h=\"20\"");
    for (size_t row = 0; row < 2; ++row)
    {
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                differing += plain[row].getPixelAt(x, y) != withIcon[row].getPixelAt(x, y) ? 1 : 0;
        // One differing pixel is enough, so the test does not depend on how the font draws the
        // character.
        EXPECT_GT(differing, 0) << "row " << row;
    }
}
