// The browser controller's hooks with their default answers, and a derived controller that
// adds conditions to the filter query and counts the featured-list notifications.

#include "BrowserControllerTestSupport.h"

namespace
{
using namespace BrowserTest;

class HookedController : public TestController
{
public:
    using TestController::TestController;
    std::string GetLeadingFilterCondition() override { return mLeading; }
    std::string GetTrailingFilterCondition() override { return mTrailing; }
    void OnFeaturedPresetsUpdated() override { ++mFeaturedUpdates; }

    std::string mLeading;
    std::string mTrailing;
    std::atomic<int> mFeaturedUpdates{0};
};

class BrowserHooksTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        mPaths.push_back(WritePreset("Pack", "Sub Bass"));
        mPaths.push_back(WritePreset("Pack", "Warm Pad"));
    }
    std::unique_ptr<HookedController> MakeHooked()
    {
        auto controller = std::make_unique<HookedController>(
            DatabaseFile(), nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        controller->Initialize(true, false, false);
        return controller;
    }
    static std::string QueryOf(PresetBrowserController& controller, bool favoritesOnly)
    {
        controller.Query().BuildFilterQuery("", favoritesOnly, false, false, false, false, 1, false, 3, false);
        return controller.Query().GetLastFilterQuery().mText;
    }

    std::vector<std::string> mPaths;
};
} // namespace

TEST_F(BrowserHooksTest, TheDefaultConditionsLeaveTheQueryAsItIs)
{
    auto plain = Make();
    plain->Initialize(true, false, false);
    auto hooked = MakeHooked();
    for (bool favoritesOnly : {false, true})
        EXPECT_EQ(QueryOf(*hooked, favoritesOnly), QueryOf(*plain, favoritesOnly)) << favoritesOnly;
    EXPECT_EQ(hooked->GetModel().mEntries.size(), 0u);
    QueryOf(*hooked, false);
    EXPECT_EQ(hooked->GetModel().mEntries.size(), 2u);
}

TEST_F(BrowserHooksTest, TheLeadingAndTrailingConditionsFollowTheQuickFilters)
{
    auto hooked = MakeHooked();
    hooked->mLeading = "pi.favorite = 1";
    hooked->mTrailing = "pi.key_id > 0";
    const std::string query = QueryOf(*hooked, true);
    const size_t quick = query.find("( pi.favorite=1 )");
    const size_t leading = query.find(" AND pi.favorite = 1");
    const size_t trailing = query.find(" AND pi.key_id > 0");
    ASSERT_NE(quick, std::string::npos) << query;
    ASSERT_NE(leading, std::string::npos) << query;
    ASSERT_NE(trailing, std::string::npos) << query;
    EXPECT_LT(quick, leading);
    EXPECT_LT(leading, trailing);

    // Alone, the first condition opens the clause.
    hooked->mLeading.clear();
    hooked->mTrailing = "pi.name = 'Warm Pad'";
    hooked->Query().BuildFilterQuery("", false, false, false, false, false, 1, false, 3, false);
    ASSERT_EQ(hooked->GetModel().mEntries.size(), 1u) << hooked->Query().GetLastFilterQuery().mText;
    EXPECT_EQ(hooked->GetModel().mEntries[0].id.mName, "Warm Pad");
}

TEST_F(BrowserHooksTest, TheFeaturedListIsAnnouncedTwicePerUpdate)
{
    auto hooked = MakeHooked();
    EXPECT_EQ(hooked->mFeaturedUpdates.load(), 2);
}

// What the other defaults leave a user (no custom settings items, the playlist view's
// wording) is seen in the toolbar's settings menu and the playlist view's deletion tests.
TEST_F(BrowserHooksTest, TheDefaultsLeaveTheBrowsersPresetsAsTheyAre)
{
    auto controller = Make();
    controller->Initialize(true, false, false);
    controller->Query().BuildFilterQuery("", false, false, false, false, false, 1, false, 3, false);
    ASSERT_EQ(controller->GetModel().mEntries.size(), 2u);

    // The Delete key of the result list deletes nothing in the browser.
    controller->OnDeleteRequested({0, 1});
    controller->OnRowHovered(1);
    EXPECT_EQ(controller->GetModel().mEntries.size(), 2u);
    for (const std::string& path : mPaths)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;

    // A hardware slot choice of the mapping manager leaves the slot's shown text.
    std::string text = "kept";
    controller->SelectSlotFromHardware(1, 2, text);
    EXPECT_EQ(text, "kept");
}
