// The playlist view's base as a user meets it: rows stacked at the layout's height, a playlist's
// row in the larger font, selected rows coloured as their background, shift and command before
// a popup click, the selected presets counted without their playlists, and a view never under
// 10 pixels high.

#include "PlaylistViewTestSupport.h"

#include <set>
#include <string>
#include <vector>

namespace PlaylistViewTest
{
namespace
{
constexpr int kShift = juce::ModifierKeys::shiftModifier;
// In JUCE this is the command key on macOS and Ctrl on other desktop systems.
constexpr int kCommand = juce::ModifierKeys::commandModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

class PlaylistViewBaseTest : public PlaylistViewFixture
{
protected:
    void SetUp() override
    {
        PlaylistViewFixture::SetUp();
        Build();
    }
    std::set<int> Selected() const { return mView->GetSelection(); }
};

TEST_F(PlaylistViewBaseTest, RowsStackAtTheirHeightAndAPlaylistsRowSpeaksLarger)
{
    // 0 A, 1-7 its presets, 8 B, 9-10 its presets, 11 C: twelve rows of 20 pixels.
    int y = 0;
    for (int row = 0; row < mView->GetItemCount(); ++row)
    {
        // The fixture's layout has no gap between items, so row n starts at 20 * n: row 8 at 160,
        // and the twelfth row ends at 240.
        EXPECT_EQ(mView->GetItem(row)->getY(), y) << row;
        EXPECT_EQ(mView->GetItem(row)->getHeight(), 20) << row;
        y += 20;
    }
    EXPECT_EQ(mView->getHeight(), 240);
    const float preset = mView->GetItem(1)->GetFont().getHeight();
    for (int header : {0, 8, 11})
        EXPECT_NEAR(mView->GetItem(header)->GetFont().getHeight(), 1.3f * preset, 0.01f) << header;
    EXPECT_FLOAT_EQ(mView->GetItem(9)->GetFont().getHeight(), preset);
}

TEST_F(PlaylistViewBaseTest, SelectedRowsTakeTheHighlightAsTheirBackground)
{
    // Selects through real clicks: row 3 with a plain one, row 9 with command held so that row 3
    // stays selected.
    Select({3, 9});
    const juce::Colour highlight = mView->GetItemHoverColour();
    for (int row = 0; row < mView->GetItemCount(); ++row)
    {
        const bool selected = row == 3 || row == 9;
        EXPECT_EQ(mView->GetItem(row)->GetBgColour(), selected ? highlight : mView->GetBgColour()) << row;
        // The hover colour is the same for every row, selected or not. Only the background tells
        // them apart.
        EXPECT_EQ(mView->GetItem(row)->GetHoverColour(), highlight) << row;
    }
    ClickRow(5);
    EXPECT_EQ(mView->GetItem(3)->GetBgColour(), mView->GetBgColour()) << "a row let go loses the highlight";
    EXPECT_EQ(mView->GetItem(5)->GetBgColour(), highlight);
}

TEST_F(PlaylistViewBaseTest, ShiftAndCommandComeBeforeAPopupClick)
{
    struct SCase
    {
        const char* mName;
        std::set<int> mBefore;
        int mRow;
        int mMods;
        std::set<int> mAfter;
    };
    const SCase cases[] = {
        {"shift popup extends from the anchor", {2}, 5, kShift | kRight, {2, 3, 4, 5}},
        {"command popup on an unselected row adds it", {2}, 5, kCommand | kRight, {2, 5}},
        {"command popup on a selected row keeps it", {2, 5}, 5, kCommand | kRight, {2, 5}},
        {"popup on a selected row keeps the selection", {2, 5}, 2, kRight, {2, 5}},
        {"popup on another row selects it alone", {2, 5}, 4, kRight, {4}},
    };
    for (const SCase& c : cases)
    {
        // Select clicks the rows in ascending order, the first one plainly, so each case starts
        // from exactly this set. With {2} the anchor is row 2, and shift on row 5 yields 2 to 5.
        Select(c.mBefore);
        // Read after Select, so that only the popup click below can raise the count.
        const int shown = mPresenter->mShowCount;
        ClickRow(c.mRow, juce::ModifierKeys(c.mMods));
        EXPECT_EQ(Selected(), c.mAfter) << c.mName;
        EXPECT_EQ(mPresenter->mShowCount, shown + 1) << c.mName << ": the row's menu opens";
        mPresenter->Choose(0);
    }
}

TEST_F(PlaylistViewBaseTest, TheSelectedPresetsAreCountedWithoutTheirPlaylists)
{
    // Rows 0 and 8 are the playlists A and B. {0, 3, 9} therefore counts 2 and {0, 8} counts none,
    // while {1, 2, 10} counts presets across both playlists.
    const std::vector<std::pair<std::set<int>, int>> cases{{{3}, 1}, {{0, 3, 9}, 2}, {{0, 8}, 0}, {{1, 2, 10}, 3}};
    for (const auto& [rows, count] : cases)
    {
        Select(rows);
        EXPECT_EQ(mView->GetSelectedPresetCount(), count) << ::testing::PrintToString(rows);
    }
}

TEST_F(PlaylistViewFixture, AnEmptyViewIsTenPixelsHigh)
{
    // The shared fixture is used directly because PlaylistViewBaseTest would already have built a
    // tree in SetUp. mPopup stays null here.
    BuildTree(1, {"MessagePopup", "PresetSavePopup"});
    mView->InitAfterAllGUILoaded(mRoot.get());
    ASSERT_EQ(mView->GetItemCount(), 0);
    // The requested height of 3 lies below the minimum, and the view itself raises it to 10.
    mView->setSize(200, 3);
    EXPECT_EQ(mView->getHeight(), 10);
}
} // namespace
} // namespace PlaylistViewTest
