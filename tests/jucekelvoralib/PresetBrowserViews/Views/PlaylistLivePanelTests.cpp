/*
 * Exercises the song panel and the preset list beside it, from parsing their attributes to tearing
 * them down. Most tests build the layout, let the panel list the songs with OnPlaylistsChanged,
 * act through a click, key, slot or row change, and then compare item states, positions, recorded
 * signals and the files asked of the loader. Song clicks and scrolling finish in tasks on the
 * message queue, so those tests pump before they look at the result. Rows are numbered through the
 * whole playlist tree, song headers included, while items are numbered within their own list.
 */
#include "PlaylistLiveTestSupport.h"

namespace
{
using namespace LiveTest;
using JuceKelvoraLib::PlaylistLiveItemAttributes;

using LivePanelTest = LiveFixture;

TEST_F(LivePanelTest, TheItemHeightIsReadWithinItsRangeAndAtLeastOne)
{
    ASSERT_TRUE(Build()) << mError;
    EXPECT_EQ(mPanel->mItemHeight, 60) << "missing: the default";
    EXPECT_EQ(mPanel->mTextXPos, 0);
    ASSERT_TRUE(Build(R"(item-height="30" item-text-x-pos="12")")) << mError;
    EXPECT_EQ(mPanel->mItemHeight, 30);
    EXPECT_EQ(mPanel->mTextXPos, 12);
    // 2147483648 is one more than an int32_t can hold, and 0 and -5 lie below the least height of
    // 1. Each has to fail the build, name the attribute in the error and leave no panel to be
    // found.
    for (const char* refused : {"2147483648", "0", "-5"})
    {
        EXPECT_FALSE(Build(std::string("item-height=\"") + refused + "\"")) << refused;
        EXPECT_NE(mError.find("item-height"), std::string::npos) << refused << ": " << mError;
        EXPECT_EQ(mPanel, nullptr) << refused;
    }
    EXPECT_FALSE(Build(R"(item-text-x-pos="2147483648")"));
    EXPECT_NE(mError.find("item-text-x-pos"), std::string::npos) << mError;
}

TEST_F(LivePanelTest, AnItemIsStyledLeftAlignedWithoutBorderAndItsTextOffsetScaled)
{
    PlaylistLiveItemAttributes attributes;
    attributes.mTextXPos = 10;
    attributes.mTextColorActive = juce::Colour(0xFF112233u);
    attributes.mTextColorInactive = juce::Colour(0xFF445566u);
    attributes.mBgColorActive = juce::Colour(0xFF778899u);
    PresetLiveComponent item("P", 0, 0);
    item.setBounds(0, 0, 200, 60);
    item.SetStateBackgroundColour(false, juce::Colour(0xFF000001u));
    // The attributes hold no inactive background, so the 0xFF000001 set on the item above has to
    // survive this call and come back whenever the item goes off. The text offset 10 at scale 1.5
    // gives 15.
    attributes.ApplyToItem(item, 1.5f);
    EXPECT_EQ(item.GetJustification(), 33);
    EXPECT_EQ(item.GetBorderThickness(), 0.0f);
    EXPECT_FALSE(item.GetBorder());
    EXPECT_EQ(item.GetTextX(), 15);
    EXPECT_EQ(item.GetTextColour(), juce::Colour(0xFF445566u)) << "off: the inactive text colour at once";
    EXPECT_EQ(item.GetBgColour(), juce::Colour(0xFF000001u));
    item.SetToggleState(true);
    EXPECT_EQ(item.GetTextColour(), juce::Colour(0xFF112233u));
    EXPECT_EQ(item.GetBgColour(), juce::Colour(0xFF778899u));
    item.SetToggleState(false);
    EXPECT_EQ(item.GetBgColour(), juce::Colour(0xFF000001u));

    PresetLiveComponent transparent("T", 0, 0);
    transparent.setBounds(0, 0, 200, 60);
    EXPECT_TRUE(transparent.hitTest(5, 5)) << "an item without a background still takes clicks";
}

TEST_F(LivePanelTest, TheLiveComponentStacksTheEntriesWithANameAndFitsItsHeight)
{
    ASSERT_TRUE(Build()) << mError;
    // Entry 1 has no name and entry 3 no file path, so neither gets a row. The two that are left
    // stack at 0 and 60 and make the component 2 * 60 = 120 high.
    mLive->SetPlaylist("Live", 0, {{0, "/a.vxp", "One"}, {1, "/b.vxp", ""}, {2, "/c.vxp", "Three"}, {3, "", "Four"}});
    ASSERT_EQ(mLive->GetItemCount(), 2u);
    EXPECT_EQ(mLive->GetItem(0)->getBounds(), juce::Rectangle<int>(0, 0, 300, 60));
    EXPECT_EQ(mLive->GetItem(1)->getBounds(), juce::Rectangle<int>(0, 60, 300, 60));
    EXPECT_NEAR(mLive->GetItem(0)->GetFont().getHeight(), 26.4f, 1e-4);
    EXPECT_EQ(mLive->GetItem(1)->GetText(), "Three");
    EXPECT_EQ(mLive->GetItem(1)->mPresetIdx, 2) << "the entry's idx, not its position";
    EXPECT_EQ(mLive->GetItem(1)->mPlaylistIndex, 0);
    EXPECT_EQ(mLive->getHeight(), 120);
    EXPECT_TRUE(mLive->isVisible());
    EXPECT_EQ(mLive->GetPlaylistName(), "Live");

    // A list without rows does not keep the 120 pixels of the one before: it shrinks to a height
    // of 1 and hides.
    mLive->SetPlaylist("Empty", 1, {});
    EXPECT_EQ(mLive->GetItemCount(), 0u);
    EXPECT_FALSE(mLive->isVisible());
    EXPECT_EQ(mLive->getBounds(), juce::Rectangle<int>(0, 0, mLive->getParentComponent()->getWidth(), 1));
}

TEST_F(LivePanelTest, TheSongsAreListedWithTheSongShownOnAndItsTextsSent)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    ASSERT_EQ(mPanel->GetSongItemCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(mPanel->GetSongItem(i)->getBounds(), juce::Rectangle<int>(0, 60 * static_cast<int>(i), 200, 60));
    EXPECT_EQ(SongStates(), "1 0 0");
    EXPECT_EQ(mPanel->getHeight(), 180);
    EXPECT_TRUE(mPanel->isVisible());
    EXPECT_EQ(mLive->GetItemCount(), 3u);
    // The whole vector is compared, so the order of the signals is checked along with their texts.
    // Signals with nothing to tell are still sent, with an empty text.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"song-name-changed Live", "song-notes-changed ",
                                                 "preset-comments-changed ", "preset-name-changed ",
                                                 "song-preset-name-changed Live : "}));

    // Songs deleted under the song shown.
    mEvents.clear();
    // The songs are 0 to 2, so 5 is past the end. No song item stays on, the preset list is
    // emptied and all five signals go out with empty texts, so listeners do not keep showing the
    // old song.
    mPanel->SelectSong(5);
    EXPECT_EQ(SongStates(), "0 0 0");
    EXPECT_EQ(mLive->GetItemCount(), 0u);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"song-name-changed ", "song-notes-changed ",
                                                 "preset-comments-changed ", "preset-name-changed ",
                                                 "song-preset-name-changed  : "}));
    EXPECT_TRUE(LoadedPaths().empty());
}

TEST_F(LivePanelTest, WithoutSongsThePanelHidesAtOnePixel)
{
    ASSERT_TRUE(Build()) << mError;
    // OnPlaylistsChanged is not called here: the panel is a view of the controller, and the
    // deletion itself has to reach it.
    ASSERT_TRUE(Playlists().DeleteAllPlaylists());
    EXPECT_EQ(mPanel->GetSongItemCount(), 0u);
    EXPECT_FALSE(mPanel->isVisible());
    EXPECT_EQ(mPanel->getBounds(), juce::Rectangle<int>(0, 0, mPanel->getParentComponent()->getWidth(), 1));
    EXPECT_FALSE(mLive->isVisible());
    EXPECT_NE(std::find(mEvents.begin(), mEvents.end(), "song-name-changed "), mEvents.end());
    EXPECT_NE(std::find(mEvents.begin(), mEvents.end(), "song-notes-changed "), mEvents.end());
    EXPECT_EQ(mEvents.back(), "song-preset-name-changed  : ");
}

TEST_F(LivePanelTest, TheLoadedRowSwitchesItsItemOnAndSendsThePresetTexts)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    mManager.EditedPreset().mPreset.mId.mComment = "warm and wide";
    // The row is written straight into the controller and the panel is told by hand, so only the
    // panel's own answer is seen. Row 0 is the header of Live, so row 2 is its entry 1, Saw Lead,
    // the middle item. The comment text comes from the manager's edited preset.
    Playlists().mCurrentRow = 2;
    mEvents.clear();
    mPanel->OnCurrentRowChanged(2);
    EXPECT_EQ(PresetStates(), "0 1 0");
    EXPECT_EQ(mEvents, (std::vector<std::string>{"preset-comments-changed warm and wide",
                                                 "preset-name-changed Saw Lead",
                                                 "song-preset-name-changed Live : Saw Lead"}));

    Playlists().mCurrentRow = -1;
    mEvents.clear();
    mPanel->OnCurrentRowChanged(-1);
    EXPECT_EQ(PresetStates(), "0 0 0");
    EXPECT_EQ(mEvents, (std::vector<std::string>{"preset-comments-changed ", "preset-name-changed ",
                                                 "song-preset-name-changed Live : "}));

    // A row of another song than the one shown switches nothing on.
    Playlists().mCurrentRow = 6;
    mEvents.clear();
    mPanel->OnCurrentRowChanged(6);
    EXPECT_EQ(PresetStates(), "0 0 0");
    EXPECT_EQ(mEvents.back(), "song-preset-name-changed Live : ");
}

TEST_F(LivePanelTest, ArrowKeysStepThroughThePresetsAcrossTheSongs)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    const juce::KeyPress up(juce::KeyPress::upKey);
    const juce::KeyPress down(juce::KeyPress::downKey);
    // Headers are stepped over on the way down: from row 3 the key passes 4 (Pads, empty) and 5
    // (the header of Keys) and loads row 6; from -1 it passes 0 and loads row 1. Going up from row
    // 1 ends on header 0, which becomes the current row without a load. Up from -1 and down from
    // the last row, 6, change nothing.
    const struct
    {
        int32_t row;
        juce::KeyPress key;
        // What keyPressed returns: true for a plain up or down key even where there is nowhere to
        // go, false with shift, ctrl or alt held and for the left key, so that others may handle
        // it.
        bool used;
        int32_t rowAfter;
        std::vector<std::string> loaded;
    } cases[] = {
        {1, up, true, 0, {}},
        {6, down, true, 6, {}},
        {-1, down, true, 1, {Path(0, 0)}},
        {-1, up, true, -1, {}},
        {3, down, true, 6, {Path(2, 0)}},
        {2, up, true, 1, {Path(0, 0)}},
        {3, juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0), false, 3, {}},
        {3, juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0), false, 3, {}},
        {3, juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::altModifier, 0), false, 3, {}},
        {3, juce::KeyPress(juce::KeyPress::leftKey), false, 3, {}},
    };
    for (const auto& c : cases)
    {
        // Each case sets its own row and empties the loader's record, so none depends on where the
        // one before ended.
        Playlists().mCurrentRow = c.row;
        mManager.mLoader.mCalls.clear();
        EXPECT_EQ(mPanel->keyPressed(c.key), c.used) << c.row << " " << c.key.getTextDescription();
        EXPECT_EQ(Playlists().mCurrentRow, c.rowAfter) << c.row << " " << c.key.getTextDescription();
        EXPECT_EQ(LoadedPaths(), c.loaded) << c.row << " " << c.key.getTextDescription();
    }
}

TEST_F(LivePanelTest, TheSlotsStepThroughPresetsAndSongs)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    // Row 1 is Sub Bass, so the next preset is row 2, entry 1 of song 0, and the previous one is
    // row 1 again. The loader's record is not emptied between the two steps, hence the growing
    // list.
    Playlists().mCurrentRow = 1;
    RunSlot("next-preset");
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{Path(0, 1)}));
    RunSlot("previous-preset");
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{Path(0, 1), Path(0, 0)}));

    mManager.mLoader.mCalls.clear();
    RunSlot("previous-song");
    EXPECT_EQ(mPanel->GetCurrentSong(), 0) << "the first song has none before it";
    RunSlot("next-song");
    EXPECT_EQ(mPanel->GetCurrentSong(), 1);
    EXPECT_EQ(SongStates(), "0 1 0");
    EXPECT_EQ(mLive->GetPlaylistName(), "Pads");
    EXPECT_TRUE(LoadedPaths().empty()) << "a song without presets is only shown";
    // From the empty Pads the step reaches Keys, and as that song has a preset, its first one is
    // loaded: header row 5, so row 6.
    RunSlot("next-song");
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{Path(2, 0)}));
    EXPECT_EQ(Playlists().mCurrentRow, 6);
    RunSlot("next-song");
    EXPECT_EQ(mPanel->GetCurrentSong(), 2) << "the last song has none after it";
    RunSlot("previous-song");
    EXPECT_EQ(mPanel->GetCurrentSong(), 1);
}

TEST_F(LivePanelTest, ASongClickSelectsItOnlyOnceTheClickIsOver)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    // Makes song 0 the song of the loaded row. The pump finishes what the selection queued, and
    // the record is emptied afterwards, so the clicks below are judged on their own loads.
    ASSERT_TRUE(Playlists().SelectPreset(2, false, false));
    ASSERT_TRUE(PumpQueued());
    mManager.mLoader.mCalls.clear();

    int builds = mPanel->GetBuildCount();
    Click(*mPanel->GetSongItem(0));
    EXPECT_EQ(mPanel->GetBuildCount(), builds) << "nothing inside the click";
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(mPanel->GetBuildCount(), builds + 1) << "the loaded row's song: only rebuilt";
    EXPECT_TRUE(LoadedPaths().empty());

    // Song 2 does not hold the loaded row, so here the queued task also loads the song's first
    // preset, where the click on song 0 only rebuilt the list.
    Click(*mPanel->GetSongItem(2));
    EXPECT_TRUE(LoadedPaths().empty());
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{Path(2, 0)}));
    EXPECT_EQ(mPanel->GetCurrentSong(), 2);
    EXPECT_EQ(SongStates(), "0 0 1");
}

TEST_F(LivePanelTest, ASongClickWhoseSongWentAwayDoesNothing)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    // The click has only queued its task when song 2 is deleted. By the time the task runs, the
    // index 2 it was given is past the remaining songs 0 and 1, so the index has to be checked in
    // the task and not just at the click.
    Click(*mPanel->GetSongItem(2));
    std::vector<int32_t> keys{2};
    Playlists().DeletePlaylists(keys);
    ASSERT_EQ(mPanel->GetSongItemCount(), 2u);
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(LoadedPaths().empty());
    EXPECT_EQ(mPanel->GetCurrentSong(), 0);
}

TEST_F(LivePanelTest, APresetClickLoadsItsRowAndAStaleItemNothing)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    // A preset click loads at once, with no pump needed, unlike a song click. The row is the
    // song's header plus one plus the entry: 0 + 1 + 1 = 2.
    Click(*mLive->GetItem(1));
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{Path(0, 1)}));
    EXPECT_EQ(Playlists().mCurrentRow, 2);
    EXPECT_EQ(PresetStates(), "0 1 0");

    mManager.mLoader.mCalls.clear();
    // Items whose indices no longer fit the playlists: song 7 is past the last song, 2; entry 3 is
    // one past the entries 0 to 2 of Live; and the negative values are out of range from below.
    for (const auto& [song, idx] : {std::pair{7, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}})
    {
        PresetLiveComponent stale("stale", song, idx);
        Click(stale);
        EXPECT_TRUE(LoadedPaths().empty()) << song << " " << idx;
    }
}

TEST_F(LivePanelTest, TheConcertMenuTicksTheCurrentConcertAndLoadsAnother)
{
    mController->mProjects.mNames = {"Gig A", "Gig B"};
    mController->mProjects.SetCurrentProjectName("Gig A");
    ASSERT_TRUE(Build()) << mError;
    auto* button = mBuilder->FindComponent("Stage Choose Concert Menu Button");
    ASSERT_NE(button, nullptr);
    Click(*button);
    ASSERT_EQ(mPresenter->mShowCount, 1);
    EXPECT_EQ(mPresenter->mTarget, button);
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"1 Gig A ticked", "2 Gig B"}));
    // 1 is the concert that is already current, 0 is what a JUCE menu gives when it is closed
    // without a choice, and 3 is past the two rows. None of them may start a load.
    for (const int unchanged : {1, 0, 3})
    {
        Click(*button);
        mPresenter->Choose(unchanged);
        EXPECT_TRUE(mController->mProjects.mLoads.empty()) << unchanged;
    }
    Click(*button);
    mPresenter->Choose(2);
    // The name is followed by the three flags of LoadProject in order: force off, noQuestion off,
    // the last one on.
    EXPECT_EQ(mController->mProjects.mLoads, (std::vector<std::string>{"Gig B 0 0 1"}));

    // A load that fails is logged and goes no further.
    mController->mProjects.mThrowOnLoad = true;
    Click(*button);
    EXPECT_NO_THROW(mPresenter->Choose(2));
    EXPECT_TRUE(LoggedLine("project folder gone"));

    // The panel gone before the choice: nothing.
    mController->mProjects.mLoads.clear();
    Click(*button);
    // Destroys the panel and the button while the presenter still has the open menu to answer.
    // mPanel is a plain pointer into that tree, so the test has to null it itself.
    mRoot.reset();
    mPanel = nullptr;
    mPresenter->Choose(2);
    EXPECT_TRUE(mController->mProjects.mLoads.empty());
}

TEST_F(LivePanelTest, WithoutConcertsNoMenuIsShown)
{
    // Sends the panel to the base class's project controller, which has no concerts to list here,
    // so the click must not bring up an empty menu.
    mController->mUseRecordingProjects = false;
    ASSERT_TRUE(Build()) << mError;
    Click(*mBuilder->FindComponent("Stage Choose Concert Menu Button"));
    EXPECT_EQ(mPresenter->mShowCount, 0);
}

TEST_F(LivePanelTest, RowsAreCountedThroughTheSongsAndBeyondTheLastIsTheLastSongsFirstPreset)
{
    ASSERT_TRUE(Build()) << mError;
    // Position -1 means the header of the song. Row 3 is entry 3 - 0 - 1 = 2 of song 0. Row 4 is
    // the header of Pads, and since Pads has no presets, row 5 is already the header of Keys. Rows
    // 7 and 99 lie past the last row, 6, and both give song 2, position 0.
    const struct
    {
        int32_t row, song, position;
    } cases[] = {{0, 0, -1}, {1, 0, 0}, {3, 0, 2}, {4, 1, -1}, {5, 2, -1}, {6, 2, 0}, {7, 2, 0}, {99, 2, 0}};
    for (const auto& c : cases)
    {
        const PlaylistLivePanel::SSongPosition at = mPanel->CountRow(c.row);
        EXPECT_EQ(at.mSong, c.song) << c.row;
        EXPECT_EQ(at.mPosition, c.position) << c.row;
    }
}

TEST_F(LivePanelTest, ScrollingToARowScrollsTheSongListAndForLaterPresetsThePresetList)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    // Both lists are 3 * 60 = 180 high in views of 120, so -60 is as far as either can move.
    // Centring the item at 120 would take 60 - 120 - 30 = -90, which is held at -60.
    const struct
    {
        int32_t row;
        int32_t song;
        int songTop;
        int presetTop;
    } cases[] = {
        {3, 0, 0, -60},  // song 0 wholly visible; Wide Pad at 120 of 180 is not
        {1, 0, 0, 0},    // a first preset never scrolls the preset list
        {0, 0, 0, 0},    // nor does a header
        {5, 2, -60, 0},  // Keys at 120: as low as the song list goes
        {99, 2, -60, 0}, // beyond the last row: the last song's first preset
    };
    // The cases share one panel with no reset between them, so the second also shows that the
    // preset list is back at 0 after the first moved it to -60.
    for (const auto& c : cases)
    {
        mPanel->AutoScrollToIndex(c.row);
        // The scrolling is done by a queued task, so the positions are right only after the pump.
        ASSERT_TRUE(PumpQueued());
        EXPECT_EQ(mPanel->GetCurrentSong(), c.song) << c.row;
        EXPECT_EQ(mPanel->getY(), c.songTop) << c.row;
        EXPECT_EQ(mLive->getY(), c.presetTop) << c.row;
    }
}

TEST_F(LivePanelTest, ASongFarDownIsCentredAsFarAsTheContentAllows)
{
    // Seven songs on top of the three make ten, and ten items of 60 make the list 600 high.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(Playlists().CreatePlaylist("More " + std::to_string(i), -1, false));
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    ASSERT_EQ(mPanel->getHeight(), 600);
    // Song 5 at 300, 60 high, in a view 120 high: max(min(0, 120 - 600), min(0, 60 - 300 - 30)).
    mPanel->AutoScrollToIndex(Playlists().FindHeaderRow(5));
    ASSERT_TRUE(PumpQueued());
    // The first term, -480, is the end of the list and the second, -270, the centred place; the
    // larger one wins. Song 5 then stands at 300 - 270 = 30 and fills 30 to 90 of the 120 in view,
    // the exact middle.
    EXPECT_EQ(mPanel->getY(), -270);
}

TEST_F(LivePanelTest, AScrollTaskWhoseSongWentAwayStopsAfterTheRebuild)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    mPanel->AutoScrollToIndex(6);
    std::vector<int32_t> keys{2};
    Playlists().DeletePlaylists(keys);
    ASSERT_TRUE(PumpQueued());
    // Song 2 remains the current one although only songs 0 and 1 are left. It therefore has no
    // presets to list, and as there is no song item to scroll to, the panel stays at 0.
    EXPECT_EQ(mPanel->GetCurrentSong(), 2);
    EXPECT_EQ(mPanel->getY(), 0);
    EXPECT_EQ(mLive->GetItemCount(), 0u);
}

TEST_F(LivePanelTest, AScrollTaskOfAPanelGoneDoesNothing)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    mPanel->AutoScrollToIndex(6);
    // Now two tasks wait in the queue, one from the scroll and one from this click, and both
    // outlive the panel. When they run they have to notice that it is gone before they touch any
    // of its members.
    Click(*mPanel->GetSongItem(2));
    mRoot.reset();
    mPanel = nullptr;
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(LoadedPaths().empty());
}

TEST_F(LivePanelTest, AMarkedRowShowsTheHoverColourOrTheSelectedOnColour)
{
    // Has to be set before Build, which writes this text into the layout file.
    mLiveAttributes = R"(bg-color="0xFF000010" item-hover-color="0xFF00AA00" item-bg-color-active="0xFFAA0000")";
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    Playlists().mCurrentRow = 2;
    mPanel->OnCurrentRowChanged(2);
    // Row 3 is item 2 of Live, marked but not loaded, while item 1 (row 2) is on and keeps its
    // active colour. Marking row 2 next moves the mark onto the item that is on, and item 2 must
    // drop the hover colour.
    mPanel->SetSelectedRow(3);
    EXPECT_EQ(mLive->GetItem(2)->GetBgColour(), juce::Colour(0xFF00AA00u)) << "off: the hover colour";
    EXPECT_EQ(mLive->GetItem(1)->GetBgColour(), juce::Colour(0xFFAA0000u));
    mPanel->SetSelectedRow(2);
    EXPECT_EQ(mLive->GetItem(1)->GetBgColour(), juce::Colour(0xFFAA0000u)) << "on: the selected-and-on colour";
    EXPECT_EQ(mLive->GetItem(2)->GetBgColour(), mLive->GetBgColour()) << "back to its off background";
    mPanel->SetSelectedRow(6);
    EXPECT_EQ(mLive->GetItem(0)->GetBgColour(), mLive->GetBgColour()) << "another song's row marks nothing";
}

TEST_F(LivePanelTest, AMissingChildStopsTheSetUpThereAndLeavesThePanelUnregistered)
{
    // Without its viewport the panel is placed in a plain smartcomponent instead, so it is still
    // built but finds no zoomable parent. The other two cases take away a component that the panel
    // looks up by title.
    const struct
    {
        const char* leftOut;
        const char* message;
    } cases[] = {
        {"Playlist Live Viewport", "Cannot find zoomable parent of PlaylistLivePanel."},
        {"Live Playlist Component", "Cannot find \"Live Playlist Component\" for PlaylistLivePanel."},
        {"Stage Choose Concert Menu Button",
         "Cannot find \"Stage Choose Concert Menu Button\" button for PlaylistLivePanel."},
    };
    for (const auto& c : cases)
    {
        // The log grows through the whole test, so the mark makes sure a message found below comes
        // from this build.
        MarkLog();
        Build("", {c.leftOut});
        ASSERT_NE(mPanel, nullptr) << c.leftOut;
        EXPECT_TRUE(LoggedLine(c.message)) << c.leftOut;
        EXPECT_FALSE(IsView()) << c.leftOut;
        mRoot.reset();
    }
    MarkLog();
    // With two pieces missing, only the parent is reported: it is looked for first, and the set-up
    // ends there.
    Build("", {"Playlist Live Viewport", "Live Playlist Component"});
    EXPECT_TRUE(LoggedLine("PlaylistLivePanel."));
    EXPECT_FALSE(LoggedLine("Cannot find \"Live Playlist Component\"")) << "stopped at the first";

    MarkLog();
    // The live component's own pass fails, which fails the build; what was built stays.
    EXPECT_FALSE(Build("", {"Playlist Content Viewport"}));
    EXPECT_TRUE(LoggedLine(
        "Cannot find zoomable parent of PlaylistLiveComponent(Live Playlist Component) named Playlist Content Viewport"));
    EXPECT_FALSE(IsView()) << "the build ended there, before the panel's own pass";
}

TEST_F(LivePanelTest, TheLiveComponentDeletesTheRowsItOwnsWhenReplacedOrDestroyed)
{
    ASSERT_TRUE(Build()) << mError;
    const auto showThree = [&] {
        mLive->SetPlaylist("Live", 0, {{0, "/a.vxp", "One"}, {1, "/b.vxp", "Two"}, {2, "/c.vxp", "Three"}});
        // A SafePointer turns null when its component is deleted, so the test can tell that a row
        // is gone without touching freed memory.
        std::vector<juce::Component::SafePointer<juce::Component>> rows;
        for (size_t i = 0; i < mLive->GetItemCount(); ++i)
            rows.emplace_back(mLive->GetItem(i));
        return rows;
    };
    const auto allGone = [](const std::vector<juce::Component::SafePointer<juce::Component>>& rows) {
        return std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row == nullptr; });
    };
    auto rows = showThree();
    ASSERT_EQ(rows.size(), 3u);
    mLive->SetPlaylist("Pads", 1, {});
    EXPECT_TRUE(allGone(rows)) << "another playlist releases the old rows";

    rows = showThree();
    ASSERT_EQ(mLive->getNumChildComponents(), 3);
    auto* content = mBuilder->FindComponent("Playlist Content Viewport");
    ASSERT_NE(content, nullptr);
    // Deletes the viewport together with the live component inside it, so mLive would be left
    // dangling and is nulled by hand.
    mRoot->RemoveChildWithRelativeBounds(content);
    mLive = nullptr;
    EXPECT_TRUE(allGone(rows)) << "the destroyed component takes its rows with it, each once";
}

TEST_F(LivePanelTest, TheLiveComponentGoingFirstLeavesThePanelListingSongs)
{
    ASSERT_TRUE(Build()) << mError;
    EXPECT_TRUE(IsView());
    mPanel->OnPlaylistsChanged();
    auto* content = mBuilder->FindComponent("Playlist Content Viewport");
    ASSERT_NE(content, nullptr);
    mRoot->RemoveChildWithRelativeBounds(content);
    EXPECT_EQ(mPanel->GetLiveComponent(), nullptr);
    mEvents.clear();
    mPanel->OnPlaylistsChanged();
    EXPECT_EQ(mPanel->GetSongItemCount(), 3u);
    // Four signals instead of the usual five: with no live component preset-comments-changed is
    // not sent, while the preset name still goes out, empty.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"song-name-changed Live", "song-notes-changed ",
                                                 "preset-name-changed ", "song-preset-name-changed Live : "}));
}

TEST_F(LivePanelTest, ALayoutPassBuildsOnlyWhatChangedAndOnce)
{
    ASSERT_TRUE(Build()) << mError;
    mPanel->OnPlaylistsChanged();
    const int builds = mPanel->GetBuildCount();
    mPanel->LayoutChildren();
    mPanel->LayoutChildren();
    EXPECT_EQ(mPanel->GetBuildCount(), builds) << "nothing changed";
    // A new width lays out again from inside the build (its height is set there): once.
    mPanel->setSize(250, 40);
    EXPECT_EQ(mPanel->GetBuildCount(), builds + 1);
    EXPECT_EQ(mPanel->GetSongItem(0)->getWidth(), 250);
    // The 40 passed to setSize does not last, because the build sets the height from the songs: 3
    // * 60 = 180.
    EXPECT_EQ(mPanel->getHeight(), 180);
    mPanel->LayoutChildren();
    EXPECT_EQ(mPanel->GetBuildCount(), builds + 1);
    ASSERT_TRUE(Playlists().CreatePlaylist("Encore", -1, false));
    EXPECT_EQ(mPanel->GetSongItemCount(), 4u) << "the controller's change rebuilds at once";
    const int afterChange = mPanel->GetBuildCount();
    mPanel->LayoutChildren();
    EXPECT_EQ(mPanel->GetBuildCount(), afterChange);
}

TEST_F(LivePanelTest, ThePanelLeavesTheControllerWhenDestroyed)
{
    ASSERT_TRUE(Build()) << mError;
    EXPECT_TRUE(IsView());
    // The controller outlives the panel, so the panel has to take itself off the list of views as
    // it is destroyed. The reload below then runs with no view left to tell.
    mRoot.reset();
    mPanel = nullptr;
    EXPECT_TRUE(Playlists().GetViews().empty());
    EXPECT_NO_FATAL_FAILURE(Playlists().LoadPlaylists());
}
} // namespace
