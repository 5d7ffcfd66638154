// The featured page: its columns and the list's frame, the rows and the drop marker as drawn,
// drops between and inside lists with their status and counts, removal, loading by Return and
// double click, and the reload of "Source" on the page's notification.

#include "FeaturedTestSupport.h"

#include "tests/support/DisplayLock.h"
#include "tests/support/WindowFocus.h"

#include <gtest/gtest.h>

namespace
{
using namespace FeaturedTest;

// Checks the featured page through its real components: layout by bounds, drawing by pixels of an
// off-screen image, and drops, removal and loading by calling the handlers directly. The fixture's
// Drag plays a whole drop from a row to a target list, after which the tests compare the vectors,
// the counts in the info panel, the status and the number of notifications. Tests that assign to a
// preset vector directly must call updateContent before they rely on row components, because the
// list boxes do not watch the vectors. MakeTab comes first in each test, since the accessors go
// through mTab.
class FeaturedListTest : public FeaturedFixture
{
protected:
    // Calls paint directly, so child components are not drawn and no window is needed. The image
    // starts fully transparent, which lets a test tell an unpainted pixel by its alpha of 0.
    static juce::Image PaintOf(juce::Component& component)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g(image);
        component.paint(g);
        return image;
    }
    // Looks for a single bright pixel instead of exact glyphs, so the check holds for different
    // fonts and smoothing. The row's frame, at 0x55 of 0xFF or about a third of full brightness,
    // and unpainted pixels stay under the threshold. The right and bottom edges of the area are
    // exclusive.
    static bool HasNearWhite(const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt(x, y).getBrightness() > 0.8f)
                    return true;
        return false;
    }
    DraggableListBox& Featured() { return mTab->GetFeaturedList().GetListBox(); }
    DraggableListBox& Candidate() { return mTab->GetCandidateList().GetListBox(); }
};

// Each column is a third of the width, rounded down, less 6. At 192 that is 64 - 6 = 58, with gaps
// of 6 between the columns. At 200 it is 66 - 6 = 60, and the 2 pixels lost in rounding widen the
// first gap: Source ends at 63 and Candidate starts at 71, while Featured starts 6 after
// Candidate's end at 131.
TEST_F(FeaturedListTest, ThePageSplitsInThreeColumnsWithTheLeftoverAfterSource)
{
    MakeTab();
    const struct
    {
        int mWidth;
        int mSourceX, mCandidateX, mFeaturedX, mColumn;
    } cases[] = {{192, 3, 67, 131, 58}, {200, 3, 71, 137, 60}};
    for (const auto& c : cases)
    {
        mTab->setSize(c.mWidth, 400);
        const int inset = c.mWidth / 64;
        EXPECT_EQ(mTab->GetSourceList().getBounds(), juce::Rectangle<int>(c.mSourceX, inset, c.mColumn, 400 - 2 * inset));
        EXPECT_EQ(mTab->GetCandidateList().getBounds(),
                  juce::Rectangle<int>(c.mCandidateX, inset, c.mColumn, 400 - 2 * inset));
        EXPECT_EQ(mTab->GetFeaturedList().getBounds(),
                  juce::Rectangle<int>(c.mFeaturedX, inset, c.mColumn, 400 - 2 * inset));
    }
}

// The margin follows the width and the button height follows the height, each by a 32nd: 320 gives
// 10 and 640 gives 20. The list fills what lies between the two button rows, 640 - 2 * 30 = 580.
TEST_F(FeaturedListTest, TheListsFrameAndItsInfoPanelNeverBelowZero)
{
    MakeTab();
    FeaturedPresetList& list = mTab->GetFeaturedList();
    list.setSize(320, 640);
    EXPECT_EQ(list.GetImportButton().getBounds(), juce::Rectangle<int>(10, 10, 75, 20));
    EXPECT_EQ(list.GetNameEditor().getBounds(), juce::Rectangle<int>(85, 10, 225, 20));
    EXPECT_EQ(list.GetInfoButton().getBounds(), juce::Rectangle<int>(10, 610, 150, 20));
    EXPECT_EQ(list.GetExportButton().getBounds(), juce::Rectangle<int>(160, 610, 150, 20));
    EXPECT_EQ(list.GetListBox().getBounds(), juce::Rectangle<int>(10, 30, 300, 580));
    EXPECT_FALSE(list.GetInfo().isVisible());
    EXPECT_EQ(list.GetNameEditor().getText(), "Featured");

    list.buttonClicked(&list.GetInfoButton());
    ASSERT_TRUE(list.GetInfo().isVisible());
    const int labels = list.GetInfo().GetLabelsHeight();
    ASSERT_GT(labels, 0);
    // The open panel takes its height from the bottom of the list, so the two together still fill
    // the same 580 pixels.
    EXPECT_EQ(list.GetListBox().getBounds(), juce::Rectangle<int>(10, 30, 300, 580 - labels));
    EXPECT_EQ(list.GetInfo().getBounds(), juce::Rectangle<int>(10, 610 - labels, 300, labels));
    // At a height of 100 the buttons shrink to 3, leaving 100 - 2 * 13 = 74 between the rows. The
    // labels need at least that much, so the panel is cut to 74 and the list gets 0 instead of a
    // negative height.
    list.setSize(320, 100);
    EXPECT_EQ(list.GetListBox().getHeight(), 0);
    EXPECT_EQ(list.GetInfo().getBounds(), juce::Rectangle<int>(10, 13, 300, 74));

    list.buttonClicked(&list.GetInfoButton());
    EXPECT_FALSE(list.GetInfo().isVisible());
    EXPECT_EQ(list.GetListBox().getHeight(), 74);
}

// The item is built and sized by hand, outside its list box, so the pixel positions depend only on
// the 200 by 35 given here.
TEST_F(FeaturedListTest, ARowShowsItsFrameNameTypeAndRemoveButton)
{
    MakeTab();
    std::vector<PresetDataId> presets{Plain("Warm Pad", "Pad", "Ann")};
    DraggableListBoxItem item(Featured(), presets, 0);
    item.setSize(200, 35);
    EXPECT_EQ(item.GetRemoveButton().getBounds(), juce::Rectangle<int>(180, 0, 20, 17));
    EXPECT_EQ(item.GetRemoveButton().getButtonText(), "x");
    const juce::Image image = PaintOf(item);
    // One point on each side of a frame set in by 3 pixels: its last column is 200 - 3 - 1 = 196
    // and its last row 35 - 3 - 1 = 31.
    for (const juce::Point<int> frame : {juce::Point<int>(3, 17), juce::Point<int>(196, 20), juce::Point<int>(100, 3),
                                         juce::Point<int>(100, 31)})
        EXPECT_EQ(image.getPixelAt(frame.x, frame.y), juce::Colour(0xFF555555)) << frame.toString();
    EXPECT_EQ(image.getPixelAt(2, 17).getAlpha(), 0) << "outside the frame";
    EXPECT_EQ(image.getPixelAt(100, 17).getAlpha(), 0) << "between name and type";
    EXPECT_TRUE(HasNearWhite(image, {6, 4, 60, 14})) << "the name at the top left";
    EXPECT_TRUE(HasNearWhite(image, {150, 18, 44, 13})) << "the type at the bottom right";
    // The bottom left stays without text, so the bright pixels at the bottom right belong to the
    // type and not to a name that wrapped.
    EXPECT_FALSE(HasNearWhite(image, {6, 18, 60, 13}));

    // The background of a selected row comes from the model and not from the row component, so it
    // is painted and checked separately.
    DraggableListBoxModel model(Featured(), presets);
    juce::Image row(juce::Image::ARGB, 200, 35, true);
    {
        juce::Graphics g(row);
        model.paintListBoxItem(0, g, 200, 35, true);
    }
    EXPECT_EQ(row.getPixelAt(100, 17), juce::Colour(0xFF47464D));
    Featured().setSize(200, 100);
    EXPECT_EQ(PaintOf(Featured()).getPixelAt(100, 50), juce::Colour(0xFF27272D));
}

// The marker depends on how far the drag has moved since it entered the box, and half a row is
// 17.5 pixels. From 10 to 30 is 20, so it shows, and the boundary nearest to 30 is the one at 35.
// From 10 to 20 is only 10, so it hides again.
TEST_F(FeaturedListTest, TheMarkerShowsHalfARowFromTheStartOnTheNearestBoundary)
{
    MakeTab();
    FeaturedPresetList& list = mTab->GetFeaturedList();
    list.GetPresets() = {Plain("a", "Pad", "A"), Plain("b", "Pad", "A"), Plain("c", "Pad", "A")};
    list.GetListBox().updateContent();
    DraggableListBox& box = list.GetListBox();
    std::vector<PresetDataId> other{Plain("x", "Pad", "A")};
    // The dragged item belongs to another list, so the box sees a drop from outside and not a move
    // among its own rows.
    DraggableListBoxItem item(Candidate(), other, 0);
    const juce::var description(DraggableListBox::kDragDescription);
    const int x = box.getWidth() / 2;

    box.itemDragEnter({description, &item, {10, 10}});
    box.itemDragMove({description, &item, {10, 30}});
    ASSERT_TRUE(box.IsDropMarkerShown());
    const juce::Image image = PaintOf(box);
    EXPECT_EQ(image.getPixelAt(x, 31), juce::Colour(0xFF27272D));
    // The bar is 5 pixels high, from 32 to 36 around the boundary at 35; the pixels just above and
    // below it keep the background colour.
    for (int y = 32; y < 37; ++y)
        EXPECT_EQ(image.getPixelAt(x, y), juce::Colours::white) << y;
    EXPECT_EQ(image.getPixelAt(x, 37), juce::Colour(0xFF27272D));

    box.itemDragMove({description, &item, {10, 20}});
    EXPECT_FALSE(box.IsDropMarkerShown());
    EXPECT_EQ(PaintOf(box).getPixelAt(x, 33), juce::Colour(0xFF27272D));

    box.itemDragMove({description, &item, {10, 60}});
    box.itemDragExit({description, &item, {10, 60}});
    EXPECT_FALSE(box.IsDropMarkerShown());
    // Entering again restarts the measurement at 50. Measured from the first entry at 10, the same
    // position would be far enough to show the marker.
    box.itemDragEnter({description, &item, {10, 50}});
    EXPECT_EQ(box.GetDragStartY(), 50);
    EXPECT_FALSE(box.IsDropMarkerShown());
}

TEST_F(FeaturedListTest, ADropFromAnotherListAddsMovesCountsAndNotifiesOnce)
{
    MakeTab();
    std::vector<PresetDataId>& featured = mTab->GetFeaturedList().GetPresets();
    std::vector<PresetDataId>& candidate = mTab->GetCandidateList().GetPresets();
    featured = {Plain("New", "Pad", "Zoe")};
    candidate = {Plain("a", "Lead", "A"), Plain("b", "Lead", "A")};
    // The boundaries come from the rows the box knows of, so it has to learn of the two assigned
    // entries before the drop.
    Candidate().updateContent();
    // Dropped at the boundary above row 1.
    Drag(Featured(), featured, 0, Candidate(), 60, 35);
    EXPECT_EQ(Names(candidate), (std::vector<std::string>{"a", "New", "b"}));
    EXPECT_EQ(Status().mText, "Added New");
    EXPECT_EQ(Status().mKind, Controller::kStatusSuccess);
    // The entry, the counts and the status all change, yet the observer hears of the drop once.
    EXPECT_EQ(mObserver->Notifications(), 1u);
    const InfoFeatured& info = mTab->GetCandidateList().GetInfo();
    // The dropped entry alone is counted here: "a" and "b" were assigned to the vector directly
    // and never passed through the counts.
    EXPECT_EQ(info.GetTypeCounts().at("Pad"), 1);
    EXPECT_EQ(info.GetDesignerCounts().at("Zoe"), 1);
    EXPECT_EQ(Names(featured), (std::vector<std::string>{"New"})) << "a copy";
    EXPECT_NE(Candidate().getComponentForRowNumber(2), nullptr) << "the rows reloaded";
    EXPECT_FALSE(Candidate().IsDropMarkerShown());

    // A second copy is refused and changes nothing else.
    Drag(Featured(), featured, 0, Candidate(), 60, 100);
    EXPECT_EQ(Names(candidate), (std::vector<std::string>{"a", "New", "b"}));
    EXPECT_EQ(Status().mText, "New is already in list");
    EXPECT_EQ(Status().mKind, Controller::kStatusError);
    EXPECT_EQ(info.GetTypeCounts().at("Pad"), 1);
    // A refusal also notifies, since it changes the status.
    EXPECT_EQ(mObserver->Notifications(), 2u);
}

// With no rows there is no boundary to choose, so a drop far below the top still has to give index
// 0 and not one past the end.
TEST_F(FeaturedListTest, ADropOntoAnEmptyListTakesPositionZero)
{
    MakeTab();
    std::vector<PresetDataId> source{Plain("a", "Pad", "A")};
    Drag(Featured(), source, 0, Candidate(), 200, 400);
    EXPECT_EQ(Names(mTab->GetCandidateList().GetPresets()), (std::vector<std::string>{"a"}));
}

// Row 1 is dragged in each case. Boundaries 1 and 2, at 35 and 70, are its own upper and lower
// edges, so dropping there leaves the order alone. Boundary 0 puts it above "a"; boundary 3, at
// 105, puts it below "c", where it ends at index 2 because its old place closes up.
TEST_F(FeaturedListTest, InsideOneListARowMovesOnlyAboveAnotherOrBelowTheNext)
{
    const struct
    {
        int mDropY; // the insertion index is the nearest boundary over rows of 35
        std::vector<std::string> mOrder;
    } cases[] = {{0, {"b", "a", "c"}}, {35, {"a", "b", "c"}}, {70, {"a", "b", "c"}}, {105, {"a", "c", "b"}}};
    MakeTab();
    std::vector<PresetDataId>& presets = mTab->GetCandidateList().GetPresets();
    for (const auto& c : cases)
    {
        presets = {Plain("a", "Pad", "A"), Plain("b", "Pad", "A"), Plain("c", "Pad", "A")};
        Candidate().updateContent();
        // A known status set beforehand shows that a move inside one list stays silent: the text
        // has to be unchanged afterwards.
        mMode->SetStatus("before", Controller::kStatusBusy);
        Drag(Candidate(), presets, 1, Candidate(), 300, c.mDropY);
        EXPECT_EQ(Names(presets), c.mOrder) << c.mDropY;
        EXPECT_EQ(Status().mText, "before") << c.mDropY;
    }
}

TEST_F(FeaturedListTest, DropsThatCannotApplyChangeNothing)
{
    MakeTab();
    std::vector<PresetDataId>& candidate = mTab->GetCandidateList().GetPresets();
    candidate = {Plain("a", "Pad", "A")};
    // Setting the status here does not itself notify the observer, so the count of zero at the end
    // speaks for the two drops alone.
    mMode->SetStatus("before", Controller::kStatusBusy);
    // A plain label is not a list row, so the target finds no preset behind it and ignores the
    // drop.
    juce::Label stranger;
    Drag(stranger, Candidate(), 0, 100);
    std::vector<PresetDataId> shrunk{Plain("x", "Pad", "A")};
    // The item refers to the vector and keeps its index 0. Once the vector is cleared that index
    // is out of range, so it has to be checked again at the drop and not only when the drag
    // starts.
    DraggableListBoxItem stale(Featured(), shrunk, 0);
    // The vector shrank during the drag, as the pack selection's commit does to "Source".
    shrunk.clear();
    Drag(stale, Candidate(), 0, 100);
    EXPECT_EQ(Names(candidate), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Status().mText, "before");
    EXPECT_EQ(mObserver->Notifications(), 0u);
}

TEST_F(FeaturedListTest, SourceTakesDropsCountedByFeaturedAndRefusesThemWhileATaskRuns)
{
    MakeTab();
    std::vector<PresetDataId>& featured = mTab->GetFeaturedList().GetPresets();
    featured = {Plain("f", "Keys", "Kim")};
    Drag(Featured(), featured, 0, mTab->GetSourceList(), 0, 10);
    EXPECT_EQ(Names(mMode->mLoadedPresets), (std::vector<std::string>{"f"}));
    // Source has no panel of its own here: a preset dropped on it is counted in the featured
    // list's info. The 1 cannot come from the assignment above, which bypasses the counts.
    EXPECT_EQ(mTab->GetFeaturedList().GetInfo().GetDesignerCounts().at("Kim"), 1);

    // A pack selection that has not finished: its commit would overwrite what is dropped.
    std::atomic<bool> release{false};
    // The job spins until the flag is set, which holds the task in the running state for the
    // checks below. It captures the local flag by reference, so it has to finish before the test
    // returns.
    mMode->RunJob([&](SJob&) {
        while (!release.load())
            std::this_thread::yield();
    });
    ASSERT_EQ(mMode->GetTaskState(), Controller::kTaskRunning);
    // A new preset, so the refusal below comes from the running task and not from the check for
    // duplicates.
    featured.push_back(Plain("g", "Keys", "Kim"));
    Drag(Featured(), featured, 1, mTab->GetSourceList(), 0, 10);
    EXPECT_EQ(Names(mMode->mLoadedPresets), (std::vector<std::string>{"f"}));
    EXPECT_EQ(Status().mText, "A task is running. Wait or cancel it");
    EXPECT_EQ(Status().mKind, Controller::kStatusBusy);
    mTab->GetSourceList().updateContent();
    auto* row = dynamic_cast<DraggableListBoxItem*>(mTab->GetSourceList().getComponentForRowNumber(0));
    ASSERT_NE(row, nullptr);
    // Removal changes the same vector as a drop, so it is refused as well while the task runs.
    row->buttonClicked(&row->GetRemoveButton());
    EXPECT_EQ(Names(mMode->mLoadedPresets), (std::vector<std::string>{"f"}));
    release = true;
    ASSERT_TRUE(TestWaits::PollUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
    ASSERT_TRUE(mQueue.DeliverAfterJoin());
}

// Types are listed by ascending name, including those at zero. Both designers have a count of 1,
// so "Bob" before "Ann" shows the descending order of names.
TEST_F(FeaturedListTest, TheLabelsListTypesAscendingAndDesignersDescendingAndRemovalCountsDown)
{
    MakeTab();
    std::vector<PresetDataId> source{Plain("one", "Pad", "Ann"), Plain("two", "Bass", "Bob")};
    Drag(Candidate(), source, 0, Featured(), 0, 0);
    Drag(Candidate(), source, 1, Featured(), 0, 100);
    const InfoFeatured& info = mTab->GetFeaturedList().GetInfo();
    const std::string types = info.GetTypeLabel().getText().toStdString();
    EXPECT_NE(types.find("1 Bass\n"), std::string::npos) << types;
    EXPECT_NE(types.find("1 Pad\n"), std::string::npos) << types;
    EXPECT_LT(types.find("1 Bass\n"), types.find("1 Pad\n"));
    EXPECT_NE(types.find("0 Template\n"), std::string::npos) << "every catalogue type";
    EXPECT_EQ(info.GetDesignerLabel().getText(), "1 Bob\n1 Ann\n");

    std::vector<PresetDataId>& featured = mTab->GetFeaturedList().GetPresets();
    ASSERT_EQ(Names(featured), (std::vector<std::string>{"one", "two"}));
    Featured().updateContent();
    auto* last = dynamic_cast<DraggableListBoxItem*>(Featured().getComponentForRowNumber(1));
    ASSERT_NE(last, nullptr);
    const size_t before = mObserver->Notifications();
    // Row 1 no longer exists once this click returns, so its pointer is not used again. The info
    // reference stays valid and shows the new counts.
    last->buttonClicked(&last->GetRemoveButton());
    EXPECT_EQ(Names(featured), (std::vector<std::string>{"one"}));
    EXPECT_EQ(Status().mText, "Removed two");
    EXPECT_EQ(Status().mKind, Controller::kStatusSuccess);
    EXPECT_EQ(mObserver->Notifications(), before + 1);
    // A designer whose count reaches zero leaves the label, while the type "Bass" stays in it as a
    // line with 0.
    EXPECT_EQ(info.GetDesignerLabel().getText(), "1 Ann\n");
    EXPECT_EQ(info.GetTypeCounts().at("Bass"), 0);
    EXPECT_NE(info.GetTypeLabel().getText().indexOf("0 Bass\n"), -1);
    EXPECT_EQ(Featured().getComponentForRowNumber(1), nullptr);
}

TEST_F(FeaturedListTest, ReturnLoadsTheSelectedPresetAndTheTimerWaitsForTheLoad)
{
    MakeTab();
    std::vector<PresetDataId>& presets = mTab->GetFeaturedList().GetPresets();
    presets = Records();
    DraggableListBox& box = Featured();
    box.updateContent();
    auto& model = *box.GetDraggableModel();

    // The key acts on the box's selection and not on the row passed in: row 0 exists, but nothing
    // is selected, so there is no load, no status and no timer.
    model.returnKeyPressed(0);
    EXPECT_TRUE(mBrowser->mFileLoads.empty()) << "no row selected";
    EXPECT_EQ(mObserver->Notifications(), 0u);
    EXPECT_FALSE(model.isTimerRunning());

    const HostFakes::DisplayLock display; // the list takes the keyboard focus
    // Keyboard focus needs a real window on the desktop, so the page is shown and focused before
    // the key is tried.
    mTab->addToDesktop(0);
    mTab->setVisible(true);
    ASSERT_TRUE(TestWaits::FocusWindow(*mTab));
    box.selectRow(2);
    // Keeps the load pending, so that the busy status and the waiting timer can be seen before it
    // completes.
    mManager.mLoading = true;
    model.returnKeyPressed(2);
    EXPECT_EQ(mBrowser->mFileLoads, (std::vector<std::string>{"0 " + mSubPath + " read"}));
    ASSERT_EQ(mObserver->mSeen.size(), 1u);
    EXPECT_EQ(mObserver->mSeen[0].mText, "Loading Preset");
    EXPECT_EQ(mObserver->mSeen[0].mKind, Controller::kStatusBusy);
    EXPECT_TRUE(model.isTimerRunning());
    EXPECT_EQ(model.getTimerInterval(), 33);

    // The ticks are called by hand, so the test does not depend on the 33 ms interval or on a
    // running message loop. While the load is pending a tick changes neither the status nor the
    // timer.
    model.timerCallback();
    model.timerCallback();
    EXPECT_EQ(Status().mText, "Loading Preset");
    EXPECT_TRUE(model.isTimerRunning());
    mManager.mLoading = false;
    // The first tick after the load ends reports success and stops the timer. The focus must then
    // be on the list box itself, not on a child, so the keyboard goes on working there.
    model.timerCallback();
    EXPECT_EQ(Status().mText, "Preset Loaded");
    EXPECT_EQ(Status().mKind, Controller::kStatusSuccess);
    EXPECT_FALSE(model.isTimerRunning());
    EXPECT_TRUE(box.hasKeyboardFocus(false));
    mTab->removeFromDesktop();
}

TEST_F(FeaturedListTest, ADoubleClickLoadsTheRowWithoutStatus)
{
    MakeTab();
    std::vector<PresetDataId>& presets = mTab->GetFeaturedList().GetPresets();
    presets = Records();
    Featured().updateContent();
    auto* row = dynamic_cast<DraggableListBoxItem*>(Featured().getComponentForRowNumber(1));
    ASSERT_NE(row, nullptr);
    // Builds a mouse press by hand, because the click count in the event is what separates
    // selecting a row from loading it.
    const auto press = [&](int clicks) {
        const juce::Time now = juce::Time::getCurrentTime();
        row->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, {}, 0.0f,
                                        0.0f, 0.0f, 0.0f, 0.0f, row, row, now, {5.0f, 5.0f}, now, clicks, false));
    };
    press(1);
    EXPECT_EQ(Featured().getSelectedRow(), 1);
    EXPECT_TRUE(mBrowser->mFileLoads.empty());
    press(2);
    EXPECT_EQ(mBrowser->mFileLoads, (std::vector<std::string>{"0 " + mPluckPath + " read"}));
    // Unlike Return, a double click reports nothing and starts no timer, so no "Preset Loaded"
    // follows.
    EXPECT_EQ(mObserver->Notifications(), 0u);
    EXPECT_FALSE(Featured().GetDraggableModel()->isTimerRunning());
}

TEST_F(FeaturedListTest, OnlyTheFeaturedTabsNotificationReloadsSource)
{
    MakeTab();
    DraggableListBox& source = mTab->GetSourceList();
    mMode->mLoadedPresets = Records();
    // The vector was assigned without a refresh, so Source still has no rows. A notification for
    // another tab has to leave it that way; the one for this tab brings in all three records.
    mTab->OnStateChanged(Controller::kTabValidation);
    EXPECT_EQ(source.getComponentForRowNumber(0), nullptr);
    mTab->OnStateChanged(Controller::kTabFeatured);
    for (int row = 0; row < 3; ++row)
        EXPECT_NE(source.getComponentForRowNumber(row), nullptr) << row;
}
} // namespace
