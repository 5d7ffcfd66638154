// The filter history kept in step with a list: deselected values leave without their
// callbacks, new selections join in order, a disabled selected value is deselected by its
// callback, unshown values stay, and callbacks that change the history during the refresh.

#include "FilterCategoryTestSupport.h"

#include <stdexcept>

namespace
{
using namespace FilterCategoryTesting;

// Each test sets up a recording panel with its items, selected and disabled values, fills the
// history, and lets RefreshFilterComponent bring the two together for one filter type. The result
// is read from the entries left in the history and from mRan, the names whose callbacks ran. Entry
// puts a recorder in place of the real callback, so nothing is deselected in a category and only
// the refresh itself moves entries.
class FilterHistoryTest : public CategoryFixture
{
protected:
    FilterHistory& History() { return mController->GetActiveFilters(); }
    // An entry whose callback only records that it ran.
    FilterHistory::SEntry Entry(FilterType type, const std::string& value)
    {
        // The constructor looks up the type's callback and throws for a type without one, so tests
        // can only use known types here.
        FilterCallback filter(type, value, mController.get());
        filter.mCallback = [this](const std::string& name, PresetBrowserController*) { mRan.push_back(name); };
        return {value, filter};
    }
    std::vector<std::string> Values()
    {
        std::vector<std::string> values;
        for (const FilterHistory::SEntry& entry : History().mEntries)
            values.push_back(std::to_string(entry.mType) + ":" + entry.mName);
        return values;
    }

    RecordingPanel mPanel;
    std::vector<std::string> mRan;
};

TEST_F(FilterHistoryTest, TheHistoryFollowsWhatTheListShowsSelected)
{
    using Entries = std::vector<std::pair<FilterType, std::string>>;
    // Type 1 is the list being refreshed; type 8 belongs to another list, so "8:Ann" must survive
    // each case. New values join behind it in the order of the selection, Pad before Bass, though
    // the list shows Bass first. In the disabled case "1:Bass" stays, since the recorder does not
    // deselect it.
    const struct
    {
        const char* what;
        std::vector<std::string> selected;
        std::set<std::string> disabled;
        Entries before;
        std::vector<std::string> after;
        std::vector<std::string> ran;
    } cases[] = {
        {"deselected", {}, {}, {{1, "Bass"}, {8, "Ann"}, {1, "Pad"}}, {"8:Ann"}, {}},
        {"two new values in the order of the list's selection", {"Pad", "Bass"}, {}, {{8, "Ann"}},
         {"8:Ann", "1:Pad", "1:Bass"}, {}},
        {"a disabled selected value", {"Bass"}, {"Bass"}, {{1, "Bass"}, {8, "Ann"}}, {"1:Bass", "8:Ann"}, {"Bass"}},
        {"a value the list does not show", {}, {}, {{1, "Gone"}, {8, "Ann"}}, {"1:Gone", "8:Ann"}, {}},
    };
    // "Gone" is not among the items, so its not being selected does not mean that the user
    // deselected it.
    mPanel.mItems = {"Bass", "Pad"};
    for (const auto& c : cases)
    {
        History().mEntries.clear();
        mRan.clear();
        for (const auto& [type, value] : c.before)
            History().mEntries.push_back(Entry(type, value));
        mPanel.mSelected = c.selected;
        mPanel.mDisabled = c.disabled;
        mController->RefreshFilterComponent(History(), &mPanel, 1);
        EXPECT_EQ(Values(), c.after) << c.what;
        EXPECT_EQ(mRan, c.ran) << c.what << ": only a disabled value's callback runs";
    }
    EXPECT_THROW(FilterCallback(6, "x", mController.get()), std::runtime_error);
    try
    {
        // EXPECT_THROW checks only the type of the exception; this second try is for its text.
        FilterCallback(6, "x", mController.get());
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Filter callback not found");
    }
}

TEST_F(FilterHistoryTest, RemovingTheLastEntryRefreshesTheListsOnce)
{
    History().mController = mController.get();
    mPanel.mItems = {"Bass"};
    History().mEntries = {Entry(1, "Bass")};
    int refreshes = 0;
    struct CountingChips : RecordingPanel
    {
        int* mCount = nullptr;
        void SetItems(const std::vector<std::string>& items, int first, bool notify) override
        {
            // Counts each refill and passes it on, so the panel still behaves like the recording
            // one.
            ++*mCount;
            RecordingPanel::SetItems(items, first, notify);
        }
    } counting;
    counting.mCount = &refreshes;
    History().mPanel = &counting;
    // Nothing is selected, so Bass leaves and the history becomes empty.
    mController->RefreshFilterComponent(History(), &mPanel, 1);
    EXPECT_TRUE(History().mEntries.empty());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(mRan.empty());
    // The panel is a local of this test while the history lives on in the controller, so the
    // pointer must not outlast it.
    History().mPanel = nullptr;
    History().mController = nullptr;
}

TEST_F(FilterHistoryTest, CallbacksThatChangeTheHistoryEachRunOnce)
{
    mPanel.mItems = {"Bass", "Pad"};
    mPanel.mSelected = {"Bass", "Pad"};
    mPanel.mDisabled = {"Bass", "Pad"};
    History().mEntries = {Entry(1, "Bass"), Entry(1, "Pad")};
    for (FilterHistory::SEntry& entry : History().mEntries)
        entry.mCallback = [this](const std::string& name, PresetBrowserController*) {
            // The front entry erased next is the one whose callback is running: first Bass, then
            // Pad. The refresh therefore has to call a copy and pass a name that does not live in
            // the entry, as the name is still used after the erase.
            mRan.push_back(name);
            // Re-entering the refresh would move and drop entries under the walk.
            History().mEntries.erase(History().mEntries.begin());
            for (int i = 0; i < 8; ++i)
                History().mEntries.push_back(Entry(8, name + std::to_string(i)));
        };
    mController->RefreshFilterComponent(History(), &mPanel, 1);
    EXPECT_EQ(mRan, (std::vector<std::string>{"Bass", "Pad"}));
    // Each callback takes one entry out and adds eight: 2 - 1 + 8 = 9, then 9 - 1 + 8 = 16. The
    // added entries of type 8 are not run.
    EXPECT_EQ(History().mEntries.size(), 16u);
}
} // namespace
