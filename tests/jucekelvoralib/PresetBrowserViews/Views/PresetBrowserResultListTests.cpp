/*
 * Drives a preset result list with made-up mouse, key and drag events and checks the controller
 * calls and signals that come out. A click takes two steps: the release is noted by mouseUp, and
 * the click timer's callback carries it out. The tests therefore call ReleaseAt, then Decide, and
 * then Later before a click that must not pair up with the last one. Time comes from the fixture's
 * own clock, so nothing waits for real. The controller's mCalls is the shared record, cleared
 * wherever a test cares about the next step alone.
 */
#include "ViewsTestSupport.h"

#include "../../widgets/lists/ResultListTestSupport.h"

#include "Waits.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
const juce::ModifierKeys kLeft(juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kRight(juce::ModifierKeys::rightButtonModifier);
// Ctrl and Shift are combined with the left button, because the event has to say which button was
// used as well as which key was held.
const juce::ModifierKeys kCtrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

// Lets a test choose the scale factor through mScale.
class ScaledList : public PresetBrowserResultList
{
public:
    using PresetBrowserResultList::PresetBrowserResultList;
    float GetScale() const override { return mScale; }
    float mScale = 1.0f;
};

class PresetListTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        Build();
        Fill(6);
        // The list reads mNow through the fixture, so moving mNow moves the list's time.
        mList->SetClock([this] { return mNow; });
        // Building and filling may already have recorded calls. They are dropped, so that a test
        // starts from an empty record.
        mController->mCalls.clear();
    }
    void ReleaseAt(int x, int row, juce::ModifierKeys mods = kLeft)
    {
        // The point is the middle of a 20-pixel row: row 2 gives y = 50.
        const juce::Point<float> at(static_cast<float>(x), static_cast<float>(row * 20 + 10));
        mList->mouseUp(MouseAt(*mList, at, mods));
    }
    static juce::MouseEvent MouseAt(juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods)
    {
        return ::ResultListTest::MouseAt(c, at, mods);
    }
    // The double-click wait ends.
    void Decide() { mList->timerCallback(ResultList::kClickTimer); }
    // The next click comes after the double-click time.
    void Later() { mNow += std::chrono::seconds(1); }

    // The start is far from zero, so a first click is not within a double-click time of a default
    // time_point.
    std::chrono::steady_clock::time_point mNow{std::chrono::seconds(1000)};
};
} // namespace

TEST_F(PresetListTest, TheFavouriteSquareTogglesOnlyTheFavourite)
{
    ASSERT_EQ(mList->getWidth(), 400);
    ASSERT_EQ(mList->GetRowHeight(), 20);
    ASSERT_EQ(mList->GetFavoriteX(), 380);
    struct SCase
    {
        int mX;
        juce::ModifierKeys mMods;
        std::vector<std::string> mCalls;
    };
    // The cases share row 2, so their order counts: on, off, then on again by the right button,
    // which is the state checked at the end. The square's own first pixel, 380, still belongs to
    // the row, and 400 lies just past its last pixel, 399.
    const std::vector<SCase> cases = {
        {380, kLeft, {"selection 2", "load 2"}},
        {381, kLeft, {"favourite 2 on"}},
        {399, kLeft, {"favourite 2 off"}},
        {390, kRight, {"favourite 2 on"}},
        {400, kLeft, {"selection 2", "load 2"}},
    };
    for (const SCase& c : cases)
    {
        mController->mCalls.clear();
        ReleaseAt(c.mX, 2, c.mMods);
        EXPECT_TRUE(mController->mCalls.empty()) << "nothing before the double-click wait ends";
        Decide();
        EXPECT_EQ(mController->mCalls, c.mCalls) << c.mX;
        // Without this step the next release on row 2 would fall within the double-click time of
        // this one.
        Later();
    }
    EXPECT_TRUE(mList->mRows[2].mFavorite);
}

TEST_F(PresetListTest, TheFavouriteXOfTheLayoutScales)
{
    ScaledList list("L", ListInfos(), *mController);
    list.mScale = 1.5f;
    // The layout gives the position unscaled and the getter answers in scaled pixels: 500 * 1.5 =
    // 750.
    list.SetFavoriteX(500);
    EXPECT_EQ(list.GetFavoriteX(), 750);
}

TEST_F(PresetListTest, ADoubleClickLoadsOnceAndIsSignalled)
{
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mList, "ListDoubleClicked"));
    // The clock stands still between the two releases, so the second makes a double click. One end
    // of the wait then gives one selection and one load.
    ReleaseAt(10, 1);
    ReleaseAt(10, 1);
    Decide();
    EXPECT_EQ(mController->mCalls, (std::vector<std::string>{"selection 1", "load 1"}));
    EXPECT_EQ(events, std::vector<std::string>{"ListDoubleClicked"});
}

TEST_F(PresetListTest, CtrlAddsShiftExtendsAndARightClickElsewhereDoesNothing)
{
    ReleaseAt(10, 1);
    Decide();
    Later();
    ReleaseAt(10, 3, kCtrl);
    Decide();
    EXPECT_EQ(mList->GetSelectedRows(), (std::vector<int>{1, 3}));
    Later();
    // Shift extends from the row clicked last, 3, up to 5. Row 1, which Ctrl had kept, drops out.
    ReleaseAt(10, 5, kShift);
    Decide();
    EXPECT_EQ(mList->GetSelectedRows(), (std::vector<int>{3, 4, 5}));
    Later();
    mController->mCalls.clear();
    // x = 10 is outside the favourite square, the place where a right click has an effect.
    ReleaseAt(10, 0, kRight);
    Decide();
    EXPECT_TRUE(mController->mCalls.empty());
    EXPECT_EQ(mList->GetSelectedRows(), (std::vector<int>{3, 4, 5}));
}

TEST_F(PresetListTest, ANewListsEmptyRowCannotBeClicked)
{
    PresetBrowserResultList fresh("L", ListInfos(), *mController);
    fresh.setBounds(0, 0, 400, 20);
    fresh.SetClock([this] { return mNow; });
    // The controller listens to this list too, so a click that got through would show up in
    // mCalls.
    fresh.AddListener(static_cast<IResultListListener*>(mController.get()));
    ASSERT_EQ(fresh.GetRowCount(), 1u);
    mController->mCalls.clear();
    // One click on the name and one in the favourite square: the list reports one row before it is
    // filled, and neither place may act on it.
    for (int x : {10, 390})
    {
        fresh.mouseUp(MouseAt(fresh, {static_cast<float>(x), 5.0f}, kLeft));
        fresh.timerCallback(ResultList::kClickTimer);
        Later();
    }
    EXPECT_TRUE(mController->mCalls.empty());
    EXPECT_TRUE(fresh.GetSelectedRows().empty());
}

TEST_F(PresetListTest, TabMovesToTheSearchBarAndEscapeIsSignalledWithoutModifiers)
{
    mList->InitAfterAllGUILoaded(mRoot.get());
    ASSERT_EQ(mList->GetSearchBar(), mSearchBar);
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    // Shift+Tab is taken like Tab, while Ctrl+Tab is left unhandled for others.
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE(mList->keyPressed(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::ctrlModifier, 0)));

    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mList, "EscapePressed"));
    mList->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    mList->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ(events, std::vector<std::string>{"EscapePressed"});

    const size_t before = mList->GetRowCount();
    // A row is selected first, so that the Delete key has something it could remove. Both the list
    // and the model must keep their size.
    mList->SetSelectedRows({1}, false);
    mList->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
    EXPECT_EQ(mList->GetRowCount(), before);
    EXPECT_EQ(mController->GetModel().mEntries.size(), before);
}

TEST_F(PresetListTest, WithoutASearchBarTheEditorIsNotBuilt)
{
    SmartComponent root("root");
    try
    {
        mList->InitAfterAllGUILoaded(&root);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // Part of the text is searched for, so anything the exception puts around it does not
        // matter.
        EXPECT_NE(std::string(error.what()).find("[PresetBrowserResultList] cannot find searchbar"), std::string::npos)
            << error.what();
    }
}

TEST_F(PresetListTest, OnlyPlaylistDragsAreAccepted)
{
    // The drag details carry a plain component pointer. The source is therefore both a component
    // and an IPlaylistDragSource, which the list has to find behind that pointer.
    struct SPlaylist : public juce::Component, public IPlaylistDragSource
    {
        void DeleteCurrentSelection() override { ++mDeletes; }
        int mDeletes = 0;
    } playlist;
    const auto details = [&](const std::string& text) {
        return juce::DragAndDropTarget::SourceDetails(juce::var(juce::String(text)), &playlist, {});
    };
    EXPECT_FALSE(mList->isInterestedInDragSource(details("ROW_PRESET_DRAG")));
    EXPECT_TRUE(mList->isInterestedInDragSource(details("DRAG_PRESETS_FROM_PLAYLISTS")));
    // A drop counts when a drag has entered before it, and it uses that entry up. Of the three
    // drops, the first has no entry and the third finds the entry spent, which leaves one
    // deletion.
    mList->itemDropped(details("DRAG_PRESETS_FROM_PLAYLISTS"));
    EXPECT_EQ(playlist.mDeletes, 0) << "nothing entered";
    mList->itemDragEnter(details("DRAG_PRESETS_FROM_PLAYLISTS"));
    mList->itemDropped(details("DRAG_PRESETS_FROM_PLAYLISTS"));
    mList->itemDropped(details("DRAG_PRESETS_FROM_PLAYLISTS"));
    EXPECT_EQ(playlist.mDeletes, 1);
}

TEST_F(PresetListTest, TheDragEndedCallbackRunsOnceAfterTheListIsGone)
{
    int calls = 0;
    auto list = std::make_unique<PresetBrowserResultList>("L", ListInfos(), *mController);
    list->mDragEndedCallback = [&calls] { ++calls; };
    list->DragEnded();
    list->DragEnded();
    // The list is destroyed before messages are pumped, so the callback has to run without it. The
    // first DragEnded has already taken the callback out of the list.
    list.reset();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1) << "the second end found no callback left";
}
