// Dragging over the playlist view: which drags it takes, the line and the highlighted header
// while one hovers, what a drop of its own rows or of presets from another list makes of the
// playlists, and the presets it hands out of its own selection.

#include "PlaylistViewTestSupport.h"

#include "../../../support/CoreTestSupport.h"

#include <filesystem>

namespace PlaylistViewTest
{
namespace
{
using Details = juce::DragAndDropTarget::SourceDetails;
using JuceKelvoraLib::IPresetDragSource;
using JuceKelvoraLib::PresetData;

// A list whose rows drag presets, as the browser's result list does.
class PresetListSource : public juce::Component, public IPresetDragSource
{
public:
    // Counts its calls, which lets tests tell a drag that only asks for the number of presets from
    // one that reads them.
    std::vector<PresetData> GetDraggedPresets() override
    {
        ++mReads;
        return mPresets;
    }
    int GetDraggedPresetCount() override { return static_cast<int>(mPresets.size()); }

    std::vector<PresetData> mPresets;
    int mReads = 0;
};

// Starts with a built view, three presets x1 to x3 that belong to no playlist, and a list to drag
// them from.
class PlaylistDropTest : public PlaylistViewFixture
{
protected:
    void SetUp() override
    {
        PlaylistViewFixture::SetUp();
        Build();
        for (int i = 1; i <= 3; ++i)
            mExternal.push_back(PlaylistTest::ReadPreset(WritePreset("Other", "x" + std::to_string(i))));
        // The notice about copies would open at every drop.
        mManager.mPreferences[PlaylistComponent::kWarnPreference] = 0.0f;
    }
    // Refills the one shared list, so details made earlier see the new presets as well. The count
    // may be 3 at most, the number of presets prepared.
    Details FromList(juce::Point<int> at, size_t count = 1)
    {
        mList.mPresets.assign(mExternal.begin(), mExternal.begin() + static_cast<std::ptrdiff_t>(count));
        return Details(juce::var("DRAG_RESULT_ROWS"), &mList, at);
    }
    // The view itself is the source, which together with the description marks a drag of its own
    // rows.
    Details Own(juce::Point<int> at) { return Details(juce::var(PlaylistComponent::kDragDescription), mView, at); }
    bool LineShown() const { return mView->GetDraggingLine().isVisible(); }
    juce::Rectangle<int> Line() const { return mView->GetDraggingLine().getBounds(); }
    // Hovers, then drops there: the drop's posted move runs too.
    void Drop(const Details& details)
    {
        mView->itemDragMove(details);
        mView->itemDropped(details);
        // An assertion here ends only this helper; the calling test goes on.
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : SinkLines())
            if (line.find("Cannot add") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // The text names the step in the failure output, because the reported line lies in this helper
    // and is the same for every caller.
    void ExpectCleared(const char* after)
    {
        EXPECT_EQ(mView->GetDropTargetRow(), -1) << after;
        EXPECT_FALSE(LineShown()) << after;
    }

    std::vector<PresetData> mExternal;
    PresetListSource mList;
};

TEST_F(PlaylistDropTest, OnlyItsOwnRowsAndOtherPresetListsAreTaken)
{
    PlaylistComponent other("Other Playlists", mManager, Playlists(), 1);
    juce::Component plain;
    PresetListSource fromPlaylists;
    struct SCase
    {
        Details details;
        bool taken;
        const char* what;
    };
    // The description of playlist rows is accepted only with this very view as the source, not
    // from a second playlist view or a preset list. With another description the source has to be
    // one that hands out presets.
    const std::vector<SCase> cases{
        {Details(juce::var(PlaylistComponent::kDragDescription), &other, {}), false, "another playlist view"},
        {Details(juce::var(PlaylistComponent::kDragDescription), &fromPlaylists, {}), false, "a playlist's description"},
        {Details(juce::var("DRAG_RESULT_ROWS"), &plain, {}), false, "a component without presets"},
        {Details(juce::var("DRAG_RESULT_ROWS"), nullptr, {}), false, "no source"},
        {Details(juce::var("DRAG_RESULT_ROWS"), &mList, {}), true, "the result list"},
        {Own({}), true, "its own rows"}};
    for (const SCase& each : cases)
        EXPECT_EQ(mView->isInterestedInDragSource(each.details), each.taken) << each.what;
}

TEST_F(PlaylistDropTest, OwnRowsShowTheLineWhereTheyWouldGoAndNoneWhereRefused)
{
    // The line spans the view, as wide as the column shows beside its scroll bar.
    const int shown = mZoomable->GetViewport().getMaximumVisibleWidth();
    // Row 8 is the header of B, so the whole playlist is dragged. Over the upper half of a1's row
    // it would go in front of A, and the line therefore sits at the very top of the view.
    Select({8});
    mView->itemDragMove(Own(Upper(1)));
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(Line(), juce::Rectangle<int>(0, 0, shown, 5));

    Select({3});
    mView->itemDragMove(Own(Lower(5)));
    EXPECT_TRUE(LineShown());
    // The gap below row 5 is at 6 * 20 = 120. The line starts 2 pixels above it, so it straddles
    // the border between the rows.
    EXPECT_EQ(Line(), juce::Rectangle<int>(0, 118, shown, 5));
    EXPECT_EQ(mView->GetDropTargetRow(), -1) << "a move highlights no header";

    // A row dragged onto itself has nowhere to go: no line is shown, and the drop leaves the order
    // as it was.
    mView->itemDragMove(Own(Lower(3)));
    EXPECT_FALSE(LineShown());
    mView->itemDropped(Own(Lower(3)));
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(Names(0), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7"}));
}

TEST_F(PlaylistDropTest, DroppedOwnRowsMoveAfterTheTargetAndTheDropIsSignalledFirst)
{
    ASSERT_TRUE(mRecorder.Listen(*mView, "ItemDropped"));
    ASSERT_TRUE(mRecorder.Listen(*mView, "PlaylistNbChanged"));
    Select({3});
    // Selecting may already have raised events, and the first one after the drop is what counts
    // here.
    mEvents.clear();
    Drop(Own(Lower(5)));
    // a3 leaves position 2 and ends up right behind a5, the row whose lower half was hit.
    EXPECT_EQ(Names(0), (std::vector<std::string>{"a1", "a2", "a4", "a5", "a3", "a6", "a7"}));
    ASSERT_FALSE(mEvents.empty());
    EXPECT_EQ(mEvents.front(), "ItemDropped");
    ExpectCleared("the move");
}

TEST_F(PlaylistDropTest, PresetsFromTheListLandWhereThePointerIs)
{
    const std::vector<std::string> a{"a1", "a2", "a3", "a4", "a5", "a6", "a7"};
    // Each drop adds a row above the following ones: the cases point at rows as they are then.
    struct SCase
    {
        juce::Point<int> at;
        int32_t playlist;
        std::vector<std::string> names;
        const char* where;
    };
    // The first drop inserts at position 3, behind a3. The second, above the first header, adds
    // nothing. After the third A holds nine presets, so B is row 10 and b2 is row 12. The fourth
    // lengthens B, which moves C to row 14. Changing or reordering a case shifts the rows of those
    // after it.
    const std::vector<SCase> cases{
        {Lower(3), 0, {"a1", "a2", "a3", "x1", "a4", "a5", "a6", "a7"}, "a3's row: position 3"},
        {Upper(0), 0, {"a1", "a2", "a3", "x1", "a4", "a5", "a6", "a7"}, "the upper half of the first header"},
        {Lower(0), 0, {"x1", "a1", "a2", "a3", "x1", "a4", "a5", "a6", "a7"}, "the lower half of the first header"},
        {Lower(12), 1, {"b1", "b2", "x1"}, "b2's row"},
        {Lower(14), 2, {"x1"}, "the empty C's header"}};
    for (const SCase& each : cases)
    {
        Drop(FromList(each.at));
        EXPECT_EQ(Names(each.playlist), each.names) << each.where;
        ExpectCleared(each.where);
    }
}

TEST_F(PlaylistDropTest, HoveringHighlightsTheHeaderOfTheFillingPlaylistAndMarksTheInsertion)
{
    mView->itemDragMove(FromList(Lower(3), 2));
    // The pointer is over a3, but the highlighted row is the header of the playlist that would
    // receive the presets.
    EXPECT_EQ(mView->GetDropTargetRow(), 0);
    EXPECT_TRUE(mView->IsItemHighlighted(0));
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(Line().getY(), 4 * 20 - 2) << "at the top of the next row";
    const juce::Image image = mView->createComponentSnapshot(mView->getLocalBounds(), false);
    EXPECT_EQ(image.getPixelAt(150, 3), mView->GetItemHoverColour()) << "the header in the highlight";

    mView->itemDragMove(FromList(Lower(9)));
    // Moving on into B shifts the highlight from header 0 to header 8.
    EXPECT_EQ(mView->GetDropTargetRow(), 8);
    EXPECT_FALSE(mView->IsItemHighlighted(0));
    // The last row: the line at the bottom of the last item.
    mView->itemDragMove(FromList(Lower(11)));
    EXPECT_EQ(mView->GetDropTargetRow(), 11);
    // Behind the last row the usual 12 * 20 - 2 = 238 would push part of the 5-pixel line out of
    // the view, so it is placed to end exactly at the bottom.
    EXPECT_EQ(Line().getY(), 240 - 5);

    mView->itemDragExit(FromList(Lower(11)));
    ExpectCleared("the exit");
    EXPECT_FALSE(mView->IsItemHighlighted(11));
}

TEST_F(PlaylistDropTest, TheRowsBuiltAgainAfterADropKeepTheRowsFont)
{
    const float height = mView->GetItem(1)->GetFont().getHeight();
    ASSERT_GT(height, 0.0f);
    Drop(FromList(Lower(0)));
    ASSERT_EQ(mView->GetItemCount(), 13);
    // The drop made 13 rows. Row 8 was the header of B before it and is a7 now, so it must not
    // keep a header's font.
    for (int row : {1, 8})
        EXPECT_FLOAT_EQ(mView->GetItem(row)->GetFont().getHeight(), height) << row;
    // A playlist's row 1.3 times as large.
    for (int row : {0, 12})
        EXPECT_NEAR(mView->GetItem(row)->GetFont().getHeight(), 1.3f * height, 0.01f) << row;
}

TEST_F(PlaylistDropTest, AFullPlaylistTakesNothingAndSaysWhy)
{
    // Leaves room for exactly two more: 126 + 2 = 128 is accepted, while three would make 129.
    FillA(126);
    mView->itemDragMove(FromList(Lower(0), 2));
    EXPECT_EQ(mView->GetDropTargetRow(), 0);
    EXPECT_TRUE(LineShown());
    mView->itemDragMove(FromList(Lower(0), 3));
    // The refused hover must also remove the line and the highlight left by the accepted hover
    // before it.
    ExpectCleared("hovering with three");
    EXPECT_FALSE(mView->IsItemHighlighted(0));

    mView->itemDropped(FromList(Lower(0), 3));
    EXPECT_EQ(Playlists().mPlaylists[0].mPresets.size(), 126u);
    EXPECT_EQ(mList.mReads, 0) << "a refused drop reads nothing";
    const std::vector<std::string> warnings = Warnings();
    // One warning after a hover and a drop: hovering over a full playlist logs nothing, only the
    // drop does.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Cannot add 3preset on playlist 0 because it already has 126 presets."),
              std::string::npos)
        << warnings[0];
    ExpectCleared("the refused drop");

    mView->itemDropped(FromList(Lower(0), 2));
    // Checked without pumping the queue, so presets from a list are added within the drop call
    // itself.
    EXPECT_EQ(Playlists().mPlaylists[0].mPresets.size(), 128u);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(PlaylistDropTest, WithNoPlaylistTheDropMakesTheFirstWithThePresetsAtItsTop)
{
    // With no rows there is no header to highlight, and the line at the top is the only sign that
    // a drop will work.
    ASSERT_TRUE(Playlists().DeleteAllPlaylists());
    ASSERT_EQ(mView->GetItemCount(), 0);
    mView->itemDragMove(FromList({10, 5}, 2));
    EXPECT_TRUE(LineShown()) << "a drop will make a playlist";
    EXPECT_EQ(Line().getY(), 0);
    mView->itemDropped(FromList({10, 5}, 2));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"Untitled Song"}));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"x1", "x2"}));
    ExpectCleared("the drop");
}

TEST_F(PlaylistDropTest, TheDropWarnsThatPresetsBecomeCopiesInThePlaylistsFolder)
{
    // Undoes what SetUp stored. With no preference present the notice is on.
    mManager.mPreferences.erase(PlaylistComponent::kWarnPreference);
    Drop(FromList(Lower(0)));
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetTitleText().rfind("Add to ", 0), 0u) << mPopup->GetTitleText();
    const std::string copy = RowPath(1);
    // A search that may only match at position 0 is a test for a prefix: the file of the new row
    // lies in A's own folder.
    EXPECT_EQ(copy.rfind(Playlists().GetFolder() + "/A/", 0), 0u) << copy;
    // The hover got by with the count, and the drop read the presets a single time.
    EXPECT_EQ(mList.mReads, 1);
}

TEST_F(PlaylistDropTest, OwnRowsPreparedByAnotherTargetComeBackAsCopies)
{
    Select({3});
    // With the cache filled, the drop that elsewhere moves a3 behind a5 inserts a copy there and
    // leaves the original in place.
    mView->CacheDraggedPresets();
    ASSERT_EQ(mView->CountDraggedPresets(), 1);
    Drop(Own(Lower(5)));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a3", "a6", "a7"}));
    // The cache must be empty afterwards, or a later drag of own rows would find these presets
    // still prepared.
    EXPECT_FALSE(mView->mCacheFilled);
    EXPECT_TRUE(mView->mCachedPresets.empty());
}

TEST_F(PlaylistDropTest, TheSelectionHandsOutThePresetsOfItsPresetRowsOnly)
{
    // Header 0 is selected too, but it adds neither itself nor the presets of its playlist.
    Select({0, 2, 9, 10});
    std::vector<std::string> names;
    for (const PresetData& preset : mView->GetDraggedPresets())
        names.push_back(preset.mId.mName);
    EXPECT_EQ(names, (std::vector<std::string>{"a2", "b1", "b2"}));

    // Taken before the file is removed, to be compared with the path in the log. The unreadable
    // preset is left out and reported, and the ones after it are still handed out.
    const std::string gone = RowPath(9);
    std::filesystem::remove(gone);
    names.clear();
    for (const PresetData& preset : mView->GetDraggedPresets())
        names.push_back(preset.mId.mName);
    EXPECT_EQ(names, (std::vector<std::string>{"a2", "b2"}));
    bool logged = false;
    for (const std::string& line : SinkLines())
        logged = logged || line.find("Preset " + gone + " could not be read") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(PlaylistDropTest, ThePointerNearTheZoomablesEdgeScrollsTheView)
{
    juce::Viewport& viewport = mZoomable->GetViewport();
    viewport.setViewPosition(0, 100);
    ASSERT_EQ(viewport.getViewPositionY(), 100);
    // 5 pixels below the zoomable's top edge: in the view's coordinates that is 105.
    mView->itemDragMove(FromList({10, 105}));
    // A single move is sent. The scrolling itself happens while messages are pumped, so the
    // position is awaited rather than read at once.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return viewport.getViewPositionY() < 100; }))
        << viewport.getViewPositionY();
}
} // namespace
} // namespace PlaylistViewTest
