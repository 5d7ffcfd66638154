/*
 * Drives a result list of four presets with made-up mouse events and checks what a drag announces
 * and which presets it hands over. A recorder writes the list's drag signals as text into mEvents,
 * in the order they arrive, and the tests compare that log. The dragged presets are read from
 * their files only when asked for, so files removed or rows replaced after the drag began shorten
 * the result.
 */
#include "ViewsTestSupport.h"

#include "../../widgets/lists/ResultListTestSupport.h"

#include "Waits.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
class DragTest : public ViewsFixture
{
protected:
    void WritePresetFiles() override
    {
        mScan = true;
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
            mPaths.push_back(WritePreset("Basics", name));
    }
    void SetUp() override
    {
        ViewsFixture::SetUp();
        Build();
        // The list gets its rows from this refilter, so it must come after Build and before the
        // count is checked.
        mController->Refilter(true, false);
        ASSERT_EQ(mList->GetRowCount(), 4u);
        for (const char* signal : {"StartDraggingPreset", "StartDraggingPresetList", "PresetDropped"})
            ASSERT_TRUE(mRecorder.Listen(*mList, signal));
    }
    // A drag far enough along the row, starting on it.
    void DragRow(int row)
    {
        // The middle of a row 20 pixels high: row 2 gives 50. The drag runs 30 pixels sideways,
        // from x 10 to x 40, and stays in the row.
        const float y = static_cast<float>(row * 20 + 10);
        mList->mouseDrag(::ResultListTest::MouseAt(*mList, {40.0f, y}, kLeft, {10.0f, y}));
    }
    void Release() { mList->mouseUp(::ResultListTest::MouseAt(*mList, {40.0f, 10.0f}, kLeft)); }

    const juce::ModifierKeys kLeft{juce::ModifierKeys::leftButtonModifier};
    std::vector<std::string> mPaths;
    std::vector<std::string> mEvents;
    SignalRecorder mRecorder{mEvents};
};
} // namespace

TEST_F(DragTest, OneRowIsDraggedAsAPresetAndReleasedOnce)
{
    DragRow(0);
    // A second move of the same gesture must not announce the drag again.
    DragRow(0);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"StartDraggingPresetList 1", "StartDraggingPreset"}));
    EXPECT_EQ(mList->GetDraggedPresetCount(), 1);
    const std::string path = mList->GetDraggedPresetPath();
    EXPECT_NE(std::find(mPaths.begin(), mPaths.end(), path), mPaths.end()) << path;
    mEvents.clear();
    Release();
    Release();
    EXPECT_EQ(mEvents, std::vector<std::string>{"PresetDropped"});
}

TEST_F(DragTest, SeveralRowsHaveNoSinglePathAndUnreadableFilesAreLeftOut)
{
    mList->SetSelectedRows({1, 2, 3}, false);
    DragRow(2);
    EXPECT_EQ(mEvents, std::vector<std::string>{"StartDraggingPresetList 3"});
    EXPECT_EQ(mList->GetDraggedPresetPath(), "");

    // The file of row 2 is deleted after the drag has started. Rows 1 and 3 must still come
    // through in list order, with one log line for the missing file.
    const std::string gone = mController->FindPresetFilePath(mController->GetModel().mEntries[2].id, true);
    ASSERT_FALSE(gone.empty());
    std::filesystem::remove(gone);
    const std::vector<PresetData> presets = mList->GetDraggedPresets();
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].mId.mName, mList->mRows[1].mName);
    EXPECT_EQ(presets[1].mId.mName, mList->mRows[3].mName);
    const std::vector<std::string> lines = SinkLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                                return line.find("Preset " + gone + " could not be read") != std::string::npos;
                            }),
              1);
}

TEST_F(DragTest, RowsReplacedDuringTheDragAreLeftOut)
{
    mList->SetSelectedRows({2, 3}, false);
    DragRow(3);
    // The list shrinks to one entry, so the dragged rows 2 and 3 no longer exist and both are
    // reported in a single line.
    SetEntries({mController->GetModel().mEntries[0]});
    EXPECT_TRUE(mList->GetDraggedPresets().empty());
    const std::vector<std::string> lines = SinkLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("2 dragged rows left out") != std::string::npos; }),
              1);
}

TEST_F(DragTest, ANewListsEmptyRowStartsNoDrag)
{
    // This list never gets any entries, so the mouse is over the place of a first row that is not
    // there.
    auto* fresh = Add(*mPanel, new PresetBrowserResultList("Fresh", ListInfos(), *mController));
    fresh->setBounds(0, 0, 400, 20);
    ASSERT_TRUE(mRecorder.Listen(*fresh, "StartDraggingPresetList"));
    mEvents.clear();
    fresh->mouseDrag(::ResultListTest::MouseAt(*fresh, {40.0f, 10.0f}, kLeft, {10.0f, 10.0f}));
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(DragTest, TheDragEndedCallbackRunsOnceEvenAfterTheListIsGone)
{
    DragRow(1);
    int calls = 0;
    mList->mDragEndedCallback = [&calls] { ++calls; };
    Release();
    EXPECT_EQ(calls, 0) << "later, on the message thread";
    // Destroys the list between the release and the queued callback, so the callback has to run
    // without it. The counter outlives both, as the queue is pumped within the test.
    mRoot.reset();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
}
