/*
 * Checks how a refilter combines its two steps, rebuilding the entries by a query and updating the
 * view, and how it guards against being started again from within the update. A scripted view
 * records each update and can throw or call back into the controller. The fixture switches the
 * query on, and a marker entry that exists only in memory disappears once the query has run. So
 * the tests can tell each step apart by the marker and by the recorded calls.
 */
#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace SelectionTest;

namespace
{
// A view whose update can refilter again or throw.
class UpdatingView : public RecordingView
{
public:
    void UpdateView(bool selectCurrent) override
    {
        mCalls.push_back(std::string("update") + (selectCurrent ? " select" : ""));
        if (mThrow)
        {
            // Reset before throwing, so that only one update fails and the next can succeed.
            mThrow = false;
            throw std::runtime_error("update failed");
        }
        // The nested call comes while the outer refilter is still running. Without the guard it
        // would update the view again and recurse without end.
        if (mNested != nullptr)
            mNested->Refilter(true, true);
    }

    bool mThrow = false;
    PresetBrowserController* mNested = nullptr;
};

class RefilterTest : public SelectionFixture
{
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        mController->mRunQuery = true;
    }
    void Attach()
    {
        mController->setBrowserComponent(&mView);
        // Attaching may itself call the view; each test starts with an empty record.
        mView.mCalls.clear();
    }
    // The query rebuilds the entries from the database: a marker entry shows whether it ran.
    void MarkEntries() { SetEntries({Entry("marker", "/marker.vxp")}); }
    bool EntriesKept() { return Model().mEntries.size() == 1 && Model().mEntries[0].id.mName == "marker"; }

    UpdatingView mView;
};
} // namespace

TEST_F(RefilterTest, ARefilterFromWithinTheViewsUpdateDoesNothing)
{
    Attach();
    mView.mNested = mController.get();
    mController->Refilter(true, true);
    // One update only: the nested request is dropped, not queued for later.
    EXPECT_EQ(mView.mCalls, std::vector<std::string>{"update select"});
}

TEST_F(RefilterTest, WithoutRebuildTheEntriesStayAndTheViewIsUpdated)
{
    Attach();
    MarkEntries();
    mController->Refilter(false, false);
    EXPECT_TRUE(EntriesKept());
    EXPECT_EQ(mView.mCalls, std::vector<std::string>{"update"});
    mController->Refilter(true, true);
    EXPECT_FALSE(EntriesKept()) << "a rebuild runs the query";
}

TEST_F(RefilterTest, WithoutAViewOnlyTheEntriesReload)
{
    MarkEntries();
    mController->Refilter(true, true);
    EXPECT_FALSE(EntriesKept());
    EXPECT_TRUE(mView.mCalls.empty());
}

TEST_F(RefilterTest, AFailedUpdateLeavesTheNextRefilterFree)
{
    Attach();
    mView.mThrow = true;
    EXPECT_THROW(mController->Refilter(false, true), std::runtime_error);
    // The running mark has to be cleared when the exception passes through, or the guard would
    // turn away all later refilters.
    EXPECT_FALSE(mController->IsViewUpdateRunning());
    mController->Refilter(false, true);
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"update select", "update select"}));
}
