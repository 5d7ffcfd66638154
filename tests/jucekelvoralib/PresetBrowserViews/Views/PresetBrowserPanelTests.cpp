/*
 * Builds a preset browser panel with a controller that records its calls, and checks how the panel
 * starts from stored preferences, answers its slots and announces changes. Preferences are written
 * to the manager before Build, because the panel takes its state from them while it is set up. The
 * tests call slots by name, as a layout's connections would, and watch signals through a recorder
 * or through slots of their own. A controller serves one main panel at a time, so tests that set
 * up another one detach the views first.
 */
#include "ViewsTestSupport.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
class PanelTest : public ViewsFixture
{
protected:
    template <class Call>
    static std::string FailureText(Call&& call)
    {
        try
        {
            call();
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        // A call that does not throw yields this text, so the comparison fails with a readable
        // message.
        return "no exception";
    }
    void Slot(const std::string& name)
    {
        namespace UI = JuceKelvoraLib::DeclarativeUI;
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(mPanel->GetSlot(name, entry)) << name;
        // The cast must name the exact slot type that was registered, or boost throws
        // bad_any_cast. That is why slots taking a string have a helper of their own.
        boost::any_cast<UI::SlotOf<UI::e_void_void>>(entry.object)();
    }
    void StringSlot(const std::string& name, const std::string& text)
    {
        namespace UI = JuceKelvoraLib::DeclarativeUI;
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(mPanel->GetSlot(name, entry)) << name;
        boost::any_cast<UI::SlotOf<UI::e_void_string>>(entry.object)(text);
    }
    int Count(const std::string& call) const
    {
        // Compares whole entries: "favourites on rebuild" is not counted as "favourites on".
        return static_cast<int>(std::count(mController->mCalls.begin(), mController->mCalls.end(), call));
    }
};
} // namespace

TEST_F(PanelTest, TheTogglesFollowTheirPreferences)
{
    // No valid choice for the third column, so the header is expected to fall back to choice 0.
    mManager.mPreferences[kPrefResultListColumn2Type] = 7.0f;
    Build();
    EXPECT_EQ(mController->GetBrowserView(), mPanel);
    EXPECT_TRUE(mFeatured->GetToggleState()) << "never stored: on";
    EXPECT_FALSE(mFavourites->GetToggleState()) << "never stored: as it was";
    EXPECT_EQ(Count("featured on"), 1);
    EXPECT_EQ(Count("favourites on") + Count("favourites off"), 0);
    EXPECT_EQ(mHeader->Columns()[2].mChoice, 0u);
    EXPECT_EQ(mHeader->Columns()[2].mTitle, "DESIGNER");

    // The controller hears the list and the header once each.
    mController->mCalls.clear();
    mFavourites->SetToggleState(true);
    mHeader->onSmartComponentClicked(mFavourites, SmartTest::MouseAt(*mFavourites, 1, 1));
    EXPECT_EQ(mController->mCalls, std::vector<std::string>{"favourites on rebuild"});
}

TEST_F(PanelTest, StoredPreferencesOfAnyValueGiveAValidColumn)
{
    // Only 1 selects the second choice here. -1 and 2 are out of range and NaN equals nothing, so
    // all three must give choice 0.
    for (float stored : {1.0f, -1.0f, std::nanf(""), 2.0f})
    {
        mManager.mPreferences[kPrefResultListColumn2Type] = stored;
        mManager.mPreferences[kPrefResultListFavorites] = 1.0f;
        mManager.mPreferences[kPrefResultListFeatured] = 0.0f;
        // A panel set up while the controller still has its views would only listen to its filter
        // and sort buttons, so the previous pass is detached before each Build.
        mController->SetViewsAttached(false);
        Build();
        EXPECT_EQ(mHeader->Columns()[2].mChoice, stored == 1.0f ? 1u : 0u) << stored;
        EXPECT_TRUE(mFavourites->GetToggleState());
        EXPECT_FALSE(mFeatured->GetToggleState());
    }
}

// The stored sort comes back in the header and the controller where a column shows its key;
// any other number leaves the names ascending.
TEST_F(PanelTest, TheStoredSortComesBackWhereAColumnShowsItsKey)
{
    struct SCase
    {
        float mStored;
        float mThirdColumnType;
        size_t mColumn;
        int32_t mOrder;
        bool mDescending;
    };
    // The sign of the stored number is the direction and its size the sort key. -3 sorts
    // descending by key 3, shown in column 2 while its type is 0. Key 5 is shown there only with
    // type 1, so 5 with type 0 falls back to column 0 ascending, as do fractions such as 2.5, zero
    // and NaN.
    const SCase cases[] = {
        {-3.0f, 0.0f, 2, 3, true},  {5.0f, 1.0f, 2, 5, false}, {-1.0f, 0.0f, 0, 1, true},
        {2.0f, 0.0f, 1, 2, false},  {5.0f, 0.0f, 0, 1, false}, {6.0f, 0.0f, 0, 1, false},
        {2.5f, 0.0f, 0, 1, false},  {99.0f, 0.0f, 0, 1, false}, {0.0f, 0.0f, 0, 1, false},
        {std::nanf(""), 0.0f, 0, 1, false},
    };
    for (const SCase& item : cases)
    {
        SCOPED_TRACE("stored " + std::to_string(item.mStored));
        mManager.mPreferences[kPrefResultListSort] = item.mStored;
        mManager.mPreferences[kPrefResultListColumn2Type] = item.mThirdColumnType;
        mManager.mPreferences[kPrefResultListFeatured] = 0.0f;
        mController->SetViewsAttached(false);
        // Puts the controller in the same sort state before each case, so a sort left by the case
        // before cannot pass for a restored one.
        mController->SetSortState(1, false, 3, false);
        Build();
        EXPECT_EQ(mHeader->GetSortColumn(), item.mColumn);
        EXPECT_EQ(mHeader->GetColumns()[item.mColumn].mSortUp, !item.mDescending);
        EXPECT_EQ(mController->Query().GetSortOrder(), item.mOrder);
        EXPECT_EQ(mController->Query().IsSortDescending(), item.mDescending);
    }
}

TEST_F(PanelTest, ASecondPanelOnlyListensToItsFilterAndSortButtons)
{
    Build();
    PresetBrowser second("Second", mManager);
    auto* filter = new Button("filter_button", false);
    auto* clear = new Button("clear_searchbar_button", false);
    Add(second, filter);
    Add(second, clear);
    // The second panel has no list or header. Its setup still succeeds because the first panel is
    // attached; with the views detached, a missing body throws.
    second.UpdateAfterChildrenLoading();
    EXPECT_EQ(mController->GetBrowserView(), mPanel);
    EXPECT_TRUE(filter->HasListener(&second));
    EXPECT_FALSE(clear->HasListener(&second));
    EXPECT_EQ(second.GetResultList(), nullptr);
}

TEST_F(PanelTest, SelectingABankEmitsItsPanelSignals)
{
    Build();
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    for (const char* signal : {"ShowHideBanksPanel", "SetBankName", "SetBankImage", "CloseFilterPanels"})
        ASSERT_TRUE(recorder.Listen(*mPanel, signal));
    ASSERT_NE(mController->Categories().GetFilterControllers()[0]->mComponent, nullptr);
    // An empty bank name closes the banks panel and sends neither a name nor an image.
    StringSlot("SelectPackInBrowser", "");
    EXPECT_EQ(events, (std::vector<std::string>{"CloseFilterPanels", "ShowHideBanksPanel 0"}));
    events.clear();
    StringSlot("SelectPackInBrowser", "Basics");
    EXPECT_EQ(events,
              (std::vector<std::string>{"CloseFilterPanels", "ShowHideBanksPanel 1", "SetBankName Basics",
                                        "SetBankImage /images/Basics.png"}))
        << "the image the bank list finds for the bank";
}

TEST_F(PanelTest, TheSearchSlotFiltersWithAnEmptyTextWithoutASearchBar)
{
    Build(false);
    // An old search text is set first, to show that the slot replaces it with an empty one when
    // there is no search bar to read.
    mController->Query().SetSearchText("old");
    mController->mCalls.clear();
    Slot("UpdateSearchBar");
    EXPECT_EQ(mController->Query().GetSearchText(), "");
    EXPECT_EQ(mController->mCalls, std::vector<std::string>{"refilter rebuild select"});
    EXPECT_EQ(mManager.mStatistics.back(), "Filter Search / ");
}

TEST_F(PanelTest, TheCurrentPresetIsNotReselectedWhileTheSelectionIsAnnounced)
{
    Build();
    Fill(3);
    mList->SetSelectedRows({2}, false);
    namespace UI = JuceKelvoraLib::DeclarativeUI;
    UI::Slots reactor;
    int reselected = 0;
    // Runs in the middle of the announcement and asks for the reselection from there. It counts
    // one if the selection is then no longer row 2, so 0 means that the nested request was
    // ignored.
    reactor.RegisterSlot("react", UI::e_void_void, UI::SlotOf<UI::e_void_void>([&] {
                             Slot("UpdateResultListToCurrentPreset");
                             reselected += mList->GetSelectedRows() == std::vector<int>{2} ? 0 : 1;
                         }));
    ASSERT_TRUE(UI::SignalConnector(mPanel, &reactor).Connect("ResultListSelectionChanged", "react"));
    mPanel->OnResultListSelectionChanged();
    EXPECT_EQ(reselected, 0);
    Slot("UpdateResultListToCurrentPreset");
    EXPECT_NE(mList->GetSelectedRows(), std::vector<int>{2}) << "outside the announcement it reselects";
}

TEST_F(PanelTest, ExploreWithTheHomePageOnOnlyClosesTheFilterPanels)
{
    Build();
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mPanel, "CloseFilterPanels"));
    mHome->SetToggleState(true);
    // Shown first, so that the slot has a panel to hide. The recorded calls are cleared as well,
    // so that any refilter it started would be seen.
    mHoverPanel->setVisible(true);
    mController->mCalls.clear();
    Slot("SetExploreMode");
    EXPECT_EQ(events, std::vector<std::string>{"CloseFilterPanels"});
    EXPECT_FALSE(mHoverPanel->isVisible());
    EXPECT_TRUE(mController->mCalls.empty());
}

TEST_F(PanelTest, MissingMandatoryChildrenAreNamed)
{
    Build(true, false);
    // The whole message is compared, including the two spaces before "in".
    EXPECT_EQ(FailureText([&] { mPanel->InitAfterAllGUILoaded(mRoot.get()); }),
              "Mandatory component MessagePopup not found  in PresetBrowser");
    EXPECT_EQ(FailureText([&] { mHeader->InitAfterAllGUILoaded(mRoot.get()); }),
              "Mandatory component MessagePopup not found");

    // With the views detached the empty panel counts as the main one and must look for its
    // mandatory children.
    mController->SetViewsAttached(false);
    PresetBrowser empty("Empty", mManager);
    EXPECT_EQ(FailureText([&] { empty.UpdateAfterChildrenLoading(); }), "Failed to load mandatory component PRL Body");

    PresetBrowserResultListHeader lone("PRL Header", ListInfos());
    EXPECT_NE(FailureText([&] { lone.UpdateAfterChildrenLoading(); })
                  .find("PRL component is missing : PRL Header Favorites Button"),
              std::string::npos);

    // This manager has no browser controller, so the constructor itself throws.
    ViewManager none;
    EXPECT_EQ(FailureText([&] { PresetBrowser panel("P", none); }),
              "The preset Browser Controller hasn't been created yet");
}

TEST_F(PanelTest, AThrowingSlotOfTheSelectionLeavesTheNextReselectionFree)
{
    Build();
    Fill(3);
    namespace UI = JuceKelvoraLib::DeclarativeUI;
    UI::Slots failing;
    failing.RegisterSlot("fail", UI::e_void_void, UI::SlotOf<UI::e_void_void>([] { throw std::runtime_error("slot"); }));
    ASSERT_TRUE(UI::SignalConnector(mPanel, &failing).Connect("ResultListSelectionChanged", "fail"));
    // The exception passes through the announcement to the caller. The block on reselecting has to
    // be lifted on that way out too, or the slot called below would do nothing and row 2 would
    // stay selected.
    EXPECT_THROW(mPanel->OnResultListSelectionChanged(), std::runtime_error);
    mList->SetSelectedRows({2}, false);
    Slot("UpdateResultListToCurrentPreset");
    EXPECT_TRUE(mList->GetSelectedRows().empty()) << "the current preset's row (none) was selected again";
}
