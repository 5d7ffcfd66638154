// The filter categories against real SQLite and recording fake lists and views: selection
// and shown values, the tags condition, the keyboard highlight, the hover panel's place,
// the closing click, the subtype key, user banks and the preset name query.

#include "FilterCategoryTestSupport.h"

namespace
{
using namespace FilterCategoryTesting;
using FilterCategoryTest = CategoryFixture;

// Clicks are replayed on a fresh category per case, and then on one attached to the fixture's
// browser, whose manager records the counted choices.
TEST_F(FilterCategoryTest, SelectingTogglesInEveryModeAndCountsOnlyChoices)
{
    // A plain click replaces the selection: A then B leaves B. With either flag set, B joins A.
    // Clicking a selected value removes it in each mode, so A, B, B leaves A with a flag and
    // nothing without.
    const struct
    {
        bool multiple;
        bool additive;
        std::vector<std::string> clicks;
        std::set<std::string> selected;
    } cases[] = {
        {false, false, {"A", "B"}, {"B"}},
        {false, true, {"A", "B"}, {"A", "B"}},
        {false, true, {"A", "B", "B"}, {"A"}},
        {true, false, {"A", "B"}, {"A", "B"}},
        {true, false, {"A", "B", "B"}, {"A"}},
        {false, false, {"A", "B", "B"}, {}},
    };
    for (const auto& c : cases)
    {
        // A new category per case keeps one case's selection out of the next. It has no browser,
        // so selecting must work without one.
        SmartFilledController category;
        category.mCategory.multipleSelection = c.multiple;
        for (const std::string& value : c.clicks)
            category.SelectValue(value, c.additive, false);
        EXPECT_EQ(category.mSelectedValues, c.selected) << c.multiple << c.additive << c.clicks.size();
        EXPECT_EQ(category.HasSelection(), !c.selected.empty());
    }

    // The first click selects Mine and the second deselects it. One entry is expected, since
    // taking a choice back is not counted.
    Banks().SelectValue("Mine", false, false);
    Banks().SelectValue("Mine", false, false);
    EXPECT_EQ(mManager.mCounted, (std::vector<std::string>{"Filter Banks / Mine"}));
}

TEST_F(FilterCategoryTest, ShownValuesFollowTheExpandedFlag)
{
    SmartFilledController& types = Types();
    types.mValues = {"Bass", "Keys", "Pad", "Strings"};
    types.mAvailableValues = {"Bass", "Pad"};
    types.mSelectedValues = {"Keys", "Pad"};
    // Expanded, a value shows when it is available or selected: Bass is available, Keys is
    // selected, Pad is both, and Strings, being neither, is left out.
    EXPECT_EQ(types.GetShownIndexes(), (std::vector<int>{0, 1, 2}));
    // The indexes point into mValues, so Pad is 2 here although it is second among the available
    // values.
    EXPECT_EQ(types.GetAvailableIndexes(), (std::vector<int>{0, 2}));
    // Collapsed, the selection alone decides what is shown.
    types.mExpanded = false;
    EXPECT_EQ(types.GetShownValues(), (std::vector<std::string>{"Keys", "Pad"})) << "even the unavailable Keys";
    EXPECT_TRUE(types.ContainsValue("Keys"));
    EXPECT_FALSE(types.ContainsValue("keys"));

    // Without a browser the index lists are empty even though the value is available, while
    // ContainsValue still answers from the category itself.
    SmartFilledController alone;
    alone.mValues = {"a"};
    alone.mAvailableValues = {"a"};
    EXPECT_TRUE(alone.GetShownIndexes().empty()) << "no browser";
    EXPECT_TRUE(alone.GetAvailableIndexes().empty());
    EXPECT_FALSE(alone.ContainsValue("A"));
    EXPECT_TRUE(alone.ContainsValue("a"));
}

TEST_F(FilterCategoryTest, TheTagsConditionBindsEveryName)
{
    FilterTagsController tags;
    std::string joins = "J";
    // The old text shows that BuildCondition empties the fragment even when it has nothing to add.
    SSqlFragment condition("stale");
    tags.BuildCondition(" OR ", condition, joins);
    EXPECT_TRUE(condition.mText.empty());
    EXPECT_EQ(joins, "J") << "nothing selected: joins unchanged";

    // The apostrophe would end a quoted SQL string. Bound as a value, it needs no escaping.
    tags.mSelectedValues = {"x", "y'z"};
    tags.BuildCondition(" OR ", condition, joins);
    // The joins are appended to what the caller already collected, whereas the condition is
    // replaced.
    EXPECT_EQ(joins, "J" + FilterTagsController::kJoins);
    EXPECT_EQ(condition.mText, "t0.name IN ( ?, ? )");
    EXPECT_EQ(condition.mValues, (SqlValues{std::string("x"), std::string("y'z")}));

    // Names that have no key restrict nothing.
    Types().mSelectedValues = {"No Such Type"};
    // The condition still holds the tags' text at this point, so finding it empty afterwards
    // proves that it was cleared.
    std::string typeJoins;
    Types().BuildCondition(" OR ", condition, typeJoins);
    EXPECT_TRUE(condition.mText.empty());
}

TEST_F(FilterCategoryTest, TheHighlightGoesToTheListAndSelectingItTouchesBothLists)
{
    SmartFilledController& types = Types();
    // The panels live on the stack while the category belongs to the fixture, so the raw pointers
    // to them are reset before the panels go.
    RecordingPanel first;
    RecordingPanel second;
    types.mComponent = &first;
    types.mSecondComponent = &second;
    types.mValues = {"a", "b", "c", "d", "e"};
    types.SetHighlightedIndex(2);
    EXPECT_EQ(types.mHighlightedIndex, 2);
    EXPECT_EQ(first.mHighlights, std::vector<int>{2});
    // Both lists get the items before the selection, whose update is expected at row 2 in each.
    first.mItems = second.mItems = types.mValues;

    // These are the nearest indexes outside the five values, whose valid range is 0 to 4. Both
    // must select nothing.
    for (const int index : {-1, 5})
    {
        types.mHighlightedIndex = index;
        types.SelectHighlighted();
        EXPECT_TRUE(types.mSelectedValues.empty()) << index;
    }
    types.mHighlightedIndex = 2;
    first.mUpdated.clear();
    second.mUpdated.clear();
    // Index 2 picks c. The selection changes and both lists redraw that row, but the results are
    // not refiltered.
    types.SelectHighlighted();
    EXPECT_EQ(types.mSelectedValues, std::set<std::string>{"c"});
    EXPECT_EQ(mController->mRefilters, 0) << "no notification";
    EXPECT_EQ(first.mUpdated.back(), 2);
    EXPECT_EQ(second.mUpdated.back(), 2);
    types.mComponent = types.mSecondComponent = nullptr;

    // The subtypes highlight the sub-list of the first selected type, in set order.
    RecordingPanel keys;
    RecordingPanel bass;
    FilterSubtypesController& subtypes = Subtypes();
    // Keys is listed first here, but the selection is a sorted set that begins with Bass, so the
    // highlight must reach the bass panel.
    subtypes.mTypeComponents = {{"Keys", &keys}, {"Bass", &bass}};
    types.mSelectedValues = {"Keys", "Bass"};
    subtypes.SetHighlightedIndex(1);
    EXPECT_EQ(bass.mHighlights, std::vector<int>{1});
    EXPECT_TRUE(keys.mHighlights.empty());
    // The highlight went to the sub-list, so the category's own index keeps its unset value.
    EXPECT_EQ(subtypes.mHighlightedIndex, -1);
    subtypes.ForgetComponent(&bass);
    ASSERT_EQ(subtypes.mTypeComponents.size(), 2u) << "the entry stays";
    EXPECT_EQ(subtypes.mTypeComponents[1].second, nullptr);
    // Bass is still the first selected type and its panel is now null, so this call and the next
    // must cope with a missing component.
    subtypes.SetHighlightedIndex(0);
    subtypes.UpdateComponent();
    // Drops the remaining pointer to a panel that ends with this test.
    subtypes.mTypeComponents.clear();
}

TEST_F(FilterCategoryTest, TheHoverPanelIsPlacedInsideTheView)
{
    AttachView();
    SmartFilledController& types = Types();
    types.mDescriptions = {{"Bass", "Low notes"}};
    RecordingPanel panel;
    panel.mItems = {"Bass", "Keys"};
    // The second item lies at the right edge of an 800 wide view, and the panel is pulled back to
    // x 600. In the 150 wide view x stops at 0 instead of going negative. The last case points at
    // Keys, which has no description, so nothing is shown.
    const struct
    {
        SScreenRect item;
        int viewWidth;
        int index;
        bool shown;
        int x;
        int y;
    } cases[] = {
        {{10, 100, 80, 20}, 800, 0, true, 0, 85},
        {{790, 580, 10, 20}, 800, 0, true, 600, 500},
        {{100, 100, 80, 20}, 150, 0, true, 0, 85},
        {{100, 100, 80, 20}, 800, 1, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Cleared for each case, so that the size check counts this call alone and entry 0 is its
        // panel.
        mView.mShown.clear();
        mView.mBounds.width = c.viewWidth;
        panel.mItemBounds = c.item;
        types.ShowDescription(&panel, c.index, 100.0f);
        // This has to stop the test on a mismatch, because the checks below read entry 0.
        ASSERT_EQ(mView.mShown.size(), c.shown ? 1u : 0u) << c.item.x << " " << c.viewWidth;
        if (!c.shown)
            continue;
        EXPECT_EQ(mView.mShown[0].x, c.x) << c.item.x << " " << c.viewWidth;
        EXPECT_EQ(mView.mShown[0].y, c.y) << c.item.x << " " << c.viewWidth;
        EXPECT_EQ(mView.mShown[0].title, "Bass");
        EXPECT_EQ(mView.mShown[0].text, "Low notes");
        EXPECT_FLOAT_EQ(mView.mShown[0].imageScale, 100.0f);
        EXPECT_EQ(mView.mHovering, &types);
    }
    mView.mShown.clear();
    // The image scale is the given width divided by the layout width: 100 / 50 = 2.
    mView.mLayout.imageLayoutWidth = 50.0f;
    types.ShowDescription(&panel, 0, 100.0f);
    ASSERT_EQ(mView.mShown.size(), 1u);
    EXPECT_FLOAT_EQ(mView.mShown[0].imageScale, 2.0f);
}

TEST_F(FilterCategoryTest, AClickClosesTheFilterPanelsOfASingleSelectionCategoryOnly)
{
    AttachView();
    RecordingPanel panel;
    Types().OnItemClicked(&panel, 0, true);
    EXPECT_EQ(mView.mCloses, 0) << "Ctrl held";
    Category(4).OnItemClicked(&panel, 0, false);
    EXPECT_EQ(mView.mCloses, 0) << "characteristics: several values at once";
    Types().OnItemClicked(&panel, 0, false);
    // The count is never reset, so 1 also confirms that the two earlier clicks closed nothing.
    EXPECT_EQ(mView.mCloses, 1);
}

TEST_F(FilterCategoryTest, SubtypeKeysAndUserBanks)
{
    // The expected key is read with a separate join, so the test does not depend on how keys are
    // numbered.
    const std::string key = Text("SELECT st.key_id FROM Subtypes_V2 st JOIN Types_V2 t ON t.key_id = st.type_key "
                                 "WHERE st.name = 'Sub Bass' AND t.name = 'Bass'");
    // An empty key would make the next comparison pass without proving anything, since a failed
    // lookup also returns an empty string.
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(mController->GetSubtypeKey("Sub Bass", "Bass"), key);
    // Both names exist, but not as a pair: the subtype is looked up within its type.
    EXPECT_EQ(mController->GetSubtypeKey("Sub Bass", "Keys"), "");
    EXPECT_EQ(mController->GetSubtypeKey("Sub Bass", "No' Type"), "");

    EXPECT_TRUE(Packs().IsUserBank("Mine"));
    EXPECT_FALSE(Packs().IsUserBank("Basics"));
    // Without a browser even Mine, a user bank above, is not recognised.
    PacksController alone;
    EXPECT_FALSE(alone.IsUserBank("Mine"));
}

TEST_F(FilterCategoryTest, PresetNamesOfABankOriginAndInstrument)
{
    // "Tune" stands for a multi.
    Db().executeValues("UPDATE Preset_Id SET mode = 1 WHERE name = ?", {std::string("Tune")}, nullptr, nullptr);
    const int any = PresetBrowserController::kAllModes;
    const uint32_t all = PresetBrowserController::kAllInstruments;
    // Origin 0 gives only Sub, 1 gives the other four and 2 gives all five. An empty pack
    // restricts nothing, and the apostrophe in Bob's must not break the query. Mode 1 finds just
    // the updated Tune, mode 0 the rest. The names are ordered without regard to case, apple
    // before Banana.
    const struct
    {
        std::string pack;
        int origin;
        int mode;
        uint32_t instrument;
        std::vector<std::string> names;
    } cases[] = {
        {"", 2, any, all, {"apple", "Banana", "Draft", "Sub", "Tune"}},
        {"Bob's", 2, any, all, {"Tune"}},
        {"", 1, any, all, {"apple", "Banana", "Draft", "Tune"}},
        {"", 0, any, all, {"Sub"}},
        {"", 2, 1, all, {"Tune"}},
        {"", 2, 0, all, {"apple", "Banana", "Draft", "Sub"}},
        {"Mine", 2, any, kThisInstrumentId, {"apple", "Banana"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesOf(mController->QueryPresetNames(c.mode, c.pack, c.origin, "", c.instrument)), c.names)
            << c.pack << " " << c.origin << " " << c.mode;
}

TEST_F(FilterCategoryTest, StringSetContainsComparesWholeNames)
{
    SmartFilledController category;
    // An empty name gets no special treatment: it is missing from an empty selection and found
    // once the set holds it.
    EXPECT_FALSE(StringSetContains(category, ""));
    category.mSelectedValues = {""};
    EXPECT_TRUE(StringSetContains(category, ""));
    category.mSelectedValues = {"Bass"};
    EXPECT_FALSE(StringSetContains(category, "bass"));
    EXPECT_TRUE(StringSetContains(category, "Bass"));
}
} // namespace
