// The attachment of the browser's views to the controller through recording fakes: the
// errors of missing views, the children looked up in order, the characteristic type panels,
// and views and panels that go away without detaching.

#include "BrowserControllerTestSupport.h"

#include "basictools/Exception.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace
{
using namespace BrowserTest;

// Keeps the last list it was given, so a test can compare what the controller put in the panel.
// Its selection does not follow the controller: a test sets mSelected by hand.
class FakePanel : public IFilterPanel
{
public:
    void SetItems(const std::vector<std::string>& items, int, bool) override { mItems = items; }
    int GetItemCount() const override { return static_cast<int>(mItems.size()); }
    void UpdateItem(int) override {}
    void RebuildItems() override {}
    // Just notes the request; the panel itself is a local of the test and stays alive.
    void RemoveFromParent() override { mRemoved = true; }
    std::vector<std::string> GetItemNames() const override { return mItems; }
    std::vector<std::string> GetSelectedNames() const override { return mSelected; }

    std::vector<std::string> mItems;
    std::vector<std::string> mSelected;
    bool mRemoved = false;
};

class FakeView : public IBrowserView
{
public:
    IFilterPanel* FindPanel(const std::string& name, EChild) override
    {
        // Noted before the search, so names that are not found appear in mLookups as well, in the
        // order asked.
        mLookups.push_back(name);
        const auto panel = mPanels.find(name);
        return panel != mPanels.end() ? panel->second : nullptr;
    }
    IPlaylistView* FindPlaylistView(const std::string& name) override
    {
        mLookups.push_back(name);
        return name == "Playlists Filter" ? mPlaylist : nullptr;
    }
    IProjectView* FindProjectView(const std::string& name) override
    {
        mLookups.push_back(name);
        // The condition binds tighter than the choice, so both parts must hold. With mWithProject
        // at its default of false the project panel is never found.
        return mWithProject && name == "Project Main Panel" ? &mProject : nullptr;
    }

    // The panels are not owned. A test that lets a panel go before the view decides itself whether
    // its entry stays here.
    std::map<std::string, IFilterPanel*> mPanels;
    std::vector<std::string> mLookups;
    bool mWithProject = false;
    IPlaylistView* mPlaylist = nullptr;
    IProjectView mProject;
};

class BrowserAttachmentTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields fields;
        // This one preset is the source of the values expected in the panels below: type "Bass",
        // designer "Ann", pack "Pack" and style "Ambient".
        fields.mCharacteristics = {{"Styles", {"Ambient"}}};
        WritePreset("Pack", "a", fields);
        mController = Make();
        mController->Initialize(true, false, false);
        // The qualified call goes past TestController's override, which would just count. It does
        // the real fill, so the categories have values before a view is attached.
        mController->PresetBrowserController::UpdateSmartFilledControllers(false);
    }
    std::unique_ptr<TestController> mController;
};

TEST_F(BrowserAttachmentTest, MissingViewsAreReportedAndChangeNothing)
{
    // Each pair holds a call with a null view and the exact text it must throw.
    for (const auto& [call, message] :
         {std::pair<std::function<void()>, std::string>{[&] { mController->setBrowserComponent(nullptr); },
                                                         "Failed to load preset browser"},
          {[&] { mController->setToolbarComponent(nullptr); }, "Failed to load toolbar browser"}})
    {
        try
        {
            call();
            // Reached when the call returns normally, so a missing exception fails the test
            // instead of passing unseen.
            ADD_FAILURE() << message;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    // After both failed calls neither view is set.
    EXPECT_EQ(mController->GetBrowserView(), nullptr);
    EXPECT_EQ(mController->GetToolbar(), nullptr);
}

TEST_F(BrowserAttachmentTest, ChildrenAreLookedUpInOrderAndTheProjectPanelIsMandatory)
{
    FakeView view;
    FakePanel types;
    view.mPanels["Types Filter"] = &types;
    // mWithProject is still false, so the attachment gets as far as the project panel and throws
    // there.
    EXPECT_THROW(mController->setBrowserComponent(&view), CException);
    // The project panel comes last, so the other children were already asked for when the
    // exception left the call. The whole list is compared, so an added, dropped or moved lookup
    // fails here.
    EXPECT_EQ(view.mLookups,
              (std::vector<std::string>{"Active Filters", "Packs Filter", "Types Filter", "Subtypes Filter",
                                        "Variations Filter", "Designers Filter", "Characteristics Styles Filter",
                                        "Characteristics Genres Filter", "Characteristics Characteristics Filter",
                                        "My Banks Filter", "Explore Panel Instruments Filter",
                                        "Explore Panel Types Filter", "Explore Panel Designers Filter",
                                        "Playlists Filter", "Project Main Panel"}));
    // What was attached before the throw stays attached.
    EXPECT_EQ(types.mItems, (std::vector<std::string>{"Bass"}));
    EXPECT_TRUE(types.mFilledByController);
    // Clears what Initialize and the failed attempt counted, so the single rebuild expected below
    // belongs to the second attachment.
    mController->ResetCounts();
    view.mWithProject = true;
    // The same view can be attached again after the failed attempt, now with its project panel.
    mController->setBrowserComponent(&view);
    EXPECT_TRUE(mController->IsProjectViewAttached());
    EXPECT_EQ(mController->mRebuilds, 1);
}

class FakePlaylistView : public IPlaylistView
{
public:
    bool IsLiveViewVisible() const override { return true; }
};

TEST_F(BrowserAttachmentTest, ThePlaylistAndProjectViewsAreHandedOverAndGoWithTheirView)
{
    // Declared outside the block, so it outlives the views that hand it over and its mAttachedTo
    // can still be read afterwards.
    FakePlaylistView playlist;
    {
        FakeView view;
        view.mWithProject = true;
        view.mPlaylist = &playlist;
        mController->setBrowserComponent(&view);
        EXPECT_EQ(mController->GetPlaylistComponent(), &playlist);
        EXPECT_EQ(mController->GetProjectController().GetProjectComponent(), &view.mProject);
        // A view without a playlist view leaves none attached.
        FakeView other;
        // The second view has a project panel but no playlist view, so the project moves over to
        // it while the playlist has to be let go.
        other.mWithProject = true;
        mController->setBrowserComponent(&other);
        EXPECT_EQ(mController->GetPlaylistComponent(), nullptr);
        EXPECT_EQ(playlist.mAttachedTo, nullptr);
        EXPECT_EQ(mController->GetProjectController().GetProjectComponent(), &other.mProject);
        // Attached again so that the block ends with this view in use. The other view is destroyed
        // first, being declared later, and must not disturb the attachment.
        mController->setBrowserComponent(&view);
    }
    // Their view went: neither is kept.
    EXPECT_EQ(mController->GetPlaylistComponent(), nullptr);
    EXPECT_FALSE(mController->IsProjectViewAttached());

    // A controller that goes first leaves the views without it.
    FakeView view;
    view.mWithProject = true;
    view.mPlaylist = &playlist;
    mController->setBrowserComponent(&view);
    // Here the order is turned round: the controller goes while the view, its project panel and
    // the playlist view are alive, and it has to clear the back pointer in each of them.
    mController.reset();
    EXPECT_EQ(playlist.mAttachedTo, nullptr);
    EXPECT_EQ(view.mProject.mAttachedTo, nullptr);
    EXPECT_EQ(view.mAttachedTo, nullptr);
}

TEST_F(BrowserAttachmentTest, AViewDetachedAndThenOutlivingTheControllerDoesNotCallItBack)
{
    FakeView view;
    view.mWithProject = true;
    mController->setBrowserComponent(&view);
    // Detaching has to clear both directions, the controller's pointer to the view and the view's
    // pointer back.
    mController->DetachView(&view);
    EXPECT_EQ(mController->GetBrowserView(), nullptr);
    EXPECT_EQ(view.mAttachedTo, nullptr);
    // The view's destruction after the controller's would call the freed controller back
    // (caught by AddressSanitizer).
    mController.reset();
}

TEST_F(BrowserAttachmentTest, ACharacteristicTypeRegisteredAgainReplacesItsPanel)
{
    FakeView view;
    view.mWithProject = true;
    FakePanel first;
    FakePanel second;
    // The map is keyed by the child's name, so storing another panel under the same name makes the
    // next attachment find that one.
    view.mPanels["Characteristics Styles Filter"] = &first;
    mController->setBrowserComponent(&view);
    EXPECT_EQ(first.mItems, (std::vector<std::string>{"Ambient"}));
    view.mPanels["Characteristics Styles Filter"] = &second;
    mController->setBrowserComponent(&view);
    // The cast is unchecked and relies on the characteristics category standing at index 4; a
    // change in the order of the categories has to be followed here.
    auto& characteristics = static_cast<FilterCharacteristicsController&>(*mController->Categories().GetFilterControllers()[4]);
    // One entry after two attachments shows that the type was replaced and not added a second
    // time. This is an ASSERT because the next line reads element 0.
    ASSERT_EQ(characteristics.mTypeComponents.size(), 1u);
    EXPECT_EQ(characteristics.mTypeComponents[0].second, &second);
    // The replaced panel is asked to leave its parent, and the new one is not.
    EXPECT_TRUE(first.mRemoved);
    EXPECT_FALSE(second.mRemoved);
}

TEST_F(BrowserAttachmentTest, ActiveFiltersBecomeChipsOnceAttachedExceptThePackKind)
{
    auto& filters = mController->GetActiveFilters();
    // The entries are set directly, without any selection in a panel, one each of the types 1, 4
    // and 8.
    filters.mEntries = {{"Bass", FilterCallback(1, "Bass", mController.get())},
                         {"Pack", FilterCallback(4, "Pack", mController.get())},
                         {"Ann", FilterCallback(8, "Ann", mController.get())}};
    FakeView view;
    view.mWithProject = true;
    FakePanel chips;
    // Refreshing the list must also work before a view is attached.
    mController->UpdateResultList();
    view.mPanels["Active Filters"] = &chips;
    EXPECT_TRUE(chips.mItems.empty());
    mController->setBrowserComponent(&view);
    mController->UpdateResultList();
    // The entry of type 4 makes no chip, so "Pack" is missing and the other two keep their order.
    EXPECT_EQ(chips.mItems, (std::vector<std::string>{"Bass", "Ann"}));
    // Without a view the reset leaves the active filters alone; with one it empties them.
    mController->ResetFilters(false);
    EXPECT_TRUE(chips.mItems.empty());
    // The reset empties the entries as well as the chips, including the one that had no chip.
    EXPECT_TRUE(filters.mEntries.empty());
}

std::vector<std::string> Described(const ActiveFilterList& filters)
{
    // Turns each entry into name and type, such as "Bass/1", keeping the order. The type matters
    // because one name can stand under two types, as "Pack/5" and "Pack/4" do.
    std::vector<std::string> described;
    for (const ActiveFilterList::SEntry& entry : filters.mEntries)
        described.push_back(entry.mName + "/" + std::to_string(entry.mType));
    return described;
}

TEST_F(BrowserAttachmentTest, TheActiveFiltersFollowWhatThePanelsShowSelected)
{
    FakeView view;
    view.mWithProject = true;
    FakePanel chips, types, packs, variations;
    view.mPanels = {{"Active Filters", &chips}, {"Types Filter", &types}, {"Packs Filter", &packs},
                    {"Variations Filter", &variations}};
    mController->setBrowserComponent(&view);
    ASSERT_EQ(types.mItems, (std::vector<std::string>{"Bass"}));
    ASSERT_EQ(packs.mItems, (std::vector<std::string>{"Pack"}));
    // With one instrument the variations category starts disabled.
    mController->Categories().GetFilterControllers()[3]->mEnabled = true;
    // Items and selection are both given by hand, because the category was disabled when the view
    // was attached. An added entry comes from the selection; the items tell which values the panel
    // is answerable for.
    variations.mItems = {"Keys"};
    variations.mSelected = {"Keys"};
    auto& filters = mController->GetActiveFilters();
    // "Gone" is not listed by the types panel, so its entry stays.
    filters.mEntries = {{"Gone", FilterCallback(1, "Gone", mController.get())}};
    types.mSelected = {"Bass"};
    packs.mSelected = {"Pack"};

    mController->UpdateResultList();
    // The old entry keeps its place and the selected values follow. One selected pack gives two
    // entries, of type 5 and type 4.
    EXPECT_EQ(Described(filters), (std::vector<std::string>{"Gone/1", "Bass/1", "Keys/0", "Pack/5", "Pack/4"}));
    // The type 4 entry is left out of the chips, so "Pack" shows once although it has two entries.
    EXPECT_EQ(chips.mItems, (std::vector<std::string>{"Gone", "Bass", "Keys", "Pack"}));

    // A value no longer selected leaves; one still selected is not added twice.
    types.mSelected.clear();
    mController->UpdateResultList();
    // "Bass" is still listed by the types panel but not selected, so its entry goes. "Keys" and
    // "Pack" are still selected and stay single.
    EXPECT_EQ(Described(filters), (std::vector<std::string>{"Gone/1", "Keys/0", "Pack/5", "Pack/4"}));

    // A disabled variations category is not refreshed.
    mController->Categories().GetFilterControllers()[3]->mEnabled = false;
    // The panel no longer shows "Keys" as selected, yet its entry stays in the list, because the
    // disabled category is passed over.
    variations.mSelected.clear();
    mController->UpdateResultList();
    EXPECT_EQ(Described(filters), (std::vector<std::string>{"Gone/1", "Keys/0", "Pack/5", "Pack/4"}));
}

TEST_F(BrowserAttachmentTest, WithoutAViewTheResetKeepsTheActiveFilters)
{
    mController->GetActiveFilters().mEntries = {{"Bass", FilterCallback(1, "Bass", mController.get())}};
    mController->ResetFilters(false);
    EXPECT_EQ(mController->GetActiveFilters().mEntries.size(), 1u);
}

TEST_F(BrowserAttachmentTest, AViewDestroyedWithoutDetachingIsNotTouchedAfterwards)
{
    {
        FakeView view;
        view.mWithProject = true;
        // The panels are declared after the view, so at the block's end they are destroyed first,
        // while the view is still attached. The controller has to cope with that order.
        FakePanel types;
        FakePanel styles;
        view.mPanels["Types Filter"] = &types;
        view.mPanels["Characteristics Styles Filter"] = &styles;
        mController->setBrowserComponent(&view);
    }
    // The view is gone as well, and its destruction has cleared the controller's pointer.
    EXPECT_EQ(mController->GetBrowserView(), nullptr);
    // Would write into the freed panels (caught by AddressSanitizer).
    mController->PresetBrowserController::UpdateSmartFilledControllers(false);
    mController->ResetFilters(false);
    auto& characteristics = static_cast<FilterCharacteristicsController&>(*mController->Categories().GetFilterControllers()[4]);
    // The characteristics keep a list of panels and the types category, at index 1, a single
    // component; both must have dropped what was destroyed.
    EXPECT_TRUE(characteristics.mTypeComponents.empty());
    EXPECT_EQ(mController->Categories().GetFilterControllers()[1]->mComponent, nullptr);
}
} // namespace

namespace
{
TEST_F(BrowserAttachmentTest, AChipPanelDestroyedWithoutDetachingIsNotTouchedAfterwards)
{
    FakeView view;
    view.mWithProject = true;
    {
        FakePanel chips;
        view.mPanels["Active Filters"] = &chips;
        mController->setBrowserComponent(&view);
        // Empties the fake's map so that it holds no pointer to the panel about to go. The view
        // itself stays attached, so just the chip panel disappears.
        view.mPanels.clear();
    }
    // An entry of type 1 would become a chip, so the refresh below has something to write if a
    // panel were still known.
    mController->GetActiveFilters().mEntries = {{"Bass", FilterCallback(1, "Bass", mController.get())}};
    // Would write into the freed chip panel (caught by AddressSanitizer).
    mController->UpdateResultList();
    mController->ResetFilters(false);
    // The list has forgotten the destroyed panel.
    EXPECT_EQ(mController->GetActiveFilters().mPanel, nullptr);
}

class CountingManager : public IPresetManager
{
public:
    void IncrementStatistic(const std::string& section, const std::string& property) override
    {
        // Both parts are joined into one text, so a test can compare the counted calls and their
        // order as plain strings.
        mCounted.push_back(section + " / " + property);
    }
    std::vector<std::string> mCounted;
};

TEST_F(BrowserAttachmentTest, ChoosingAValueCountsItsCategoryAndDeselectingDoesNot)
{
    CountingManager manager;
    // The fixture's own controller has no preset manager, so this test builds a second one that is
    // given the counting manager.
    auto controller = std::make_unique<TestController>(
        DatabaseFile(), &manager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, MakeOptions());
    controller->Initialize(false, false, false);
    SmartFilledController& banks = *controller->Categories().GetFilterControllers()[0];
    // The same call twice works as a switch: the first selects "Pack", the second takes it out
    // again.
    banks.SelectValue("Pack", false, false);
    banks.SelectValue("Pack", false, false);
    // One entry after two calls: the choice was counted under the category's label and the
    // deselection was not.
    EXPECT_EQ(manager.mCounted, (std::vector<std::string>{"Filter " + banks.mCategory.label + " / Pack"}));
    EXPECT_TRUE(banks.mSelectedValues.empty());

    // A panel handed the category gets its value names.
    FakePanel panel;
    // Values set directly, so the names expected in the panel do not depend on any preset file.
    banks.mValues = {"Factory", "Pack"};
    banks.SetView(&panel);
    // Compared with GetValueNames rather than the two values written above, so the test holds to
    // whatever names the category gives for them.
    EXPECT_EQ(panel.mItems, banks.GetValueNames());
    EXPECT_EQ(banks.mComponent, &panel);
    // Deleted by hand while the panel and the manager, to which it holds pointers, still exist.
    // Left to the end of the test, the panel would go first.
    controller.reset();
}
} // namespace

namespace
{
class ReducedViewManager : public IPresetManager
{
public:
    bool IsReducedViewEnabled() const override { return mReduced; }
    bool mReduced = false;
};

TEST_F(BrowserAttachmentTest, TheProjectPanelIsMandatoryOnlyOutsideTheReducedView)
{
    // Each pass has its own manager, controller and view, so nothing attached in the first pass
    // reaches the second.
    for (const bool reduced : {false, true})
    {
        ReducedViewManager manager;
        // Set before the controller is built, so the setting is in place for the whole of its
        // life.
        manager.mReduced = reduced;
        TestController controller(DatabaseFile(), &manager,
                                  std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, MakeOptions());
        controller.Initialize(false, false, false);
        FakeView view;
        std::string message;
        try
        {
            // The view has no project panel in either pass; the outcome differs just by the
            // manager's setting.
            controller.setBrowserComponent(&view);
        }
        catch (const CException& error)
        {
            message = error.what();
        }
        // The text names where it was thrown after the message.
        EXPECT_EQ(message.rfind("Mandatory ProjectComponent named Project Main Panel not found.", 0),
                  reduced ? std::string::npos : 0u)
            << message;
        // The view is attached in both passes, even when the missing project panel made the call
        // throw.
        EXPECT_EQ(controller.GetBrowserView(), &view);
        // Done while the view still exists; being declared after the controller, it is destroyed
        // before it.
        controller.SetViewsAttached(false);
    }
}
} // namespace

namespace
{
// A panel whose selection is its category's, as the real panels show it.
class FollowingPanel : public FakePanel
{
public:
    std::vector<std::string> GetSelectedNames() const override
    {
        // Until a category is attached there is no selection to show, so the answer is empty.
        // Afterwards a change of the category's values shows here at once, without the test
        // setting mSelected.
        return mFilterController == nullptr ? std::vector<std::string>{}
                                            : std::vector<std::string>(mFilterController->mSelectedValues.begin(),
                                                                       mFilterController->mSelectedValues.end());
    }
};

TEST_F(BrowserAttachmentTest, RemovingAChipTurnsItsFilterOffAndKeepsEveryOtherEntry)
{
    FakeView view;
    view.mWithProject = true;
    FakePanel chips;
    FollowingPanel types, packs;
    FollowingPanel designers;
    view.mPanels = {{"Active Filters", &chips},
                    {"Types Filter", &types},
                    {"Packs Filter", &packs},
                    {"Designers Filter", &designers}};
    mController->setBrowserComponent(&view);
    // FollowingPanel depends on this link: without it the panel would report nothing selected and
    // the refresh would drop the type's entry.
    ASSERT_EQ(types.mFilterController, mController->Categories().GetCategoryOfFilterType(1));
    mController->Categories().GetCategoryOfFilterType(5)->SelectValue("Pack", true, false);
    mController->Categories().GetCategoryOfFilterType(1)->SelectValue("Bass", true, false);
    auto& filters = mController->GetActiveFilters();
    // Choosing the pack gives the entries of types 5 and 4, and the type comes after them. The
    // indexes used below refer to this list, not to the chips.
    ASSERT_EQ(Described(filters), (std::vector<std::string>{"Pack/5", "Pack/4", "Bass/1"}));
    ASSERT_EQ(chips.mItems, (std::vector<std::string>{"Pack", "Bass"}));

    // The type's chip is the second: its entry stands third, after the bank's two.
    mController->RemoveActiveFilter(2, true);
    // The category itself has lost the value, so the removal went through the entry's callback and
    // not just through the list.
    EXPECT_TRUE(mController->Categories().GetCategoryOfFilterType(1)->mSelectedValues.empty());
    EXPECT_EQ(Described(filters), (std::vector<std::string>{"Pack/5", "Pack/4"}));
    EXPECT_EQ(chips.mItems, (std::vector<std::string>{"Pack"}));

    // With the type first, the callback's refresh drops it and the entries behind it move up:
    // none of them is erased in its place.
    mController->Categories().GetCategoryOfFilterType(1)->SelectValue("Bass", true, false);
    mController->Categories().GetCategoryOfFilterType(8)->SelectValue("Ann", true, false);
    // Takes out the pack's two entries while its category still has it selected. The refresh
    // therefore adds them again at the end, which brings "Bass" to the front.
    filters.mEntries.erase(filters.mEntries.begin(), filters.mEntries.begin() + 2);
    mController->UpdateResultList();
    ASSERT_EQ(Described(filters), (std::vector<std::string>{"Bass/1", "Ann/8", "Pack/5", "Pack/4"}));
    mController->RemoveActiveFilter(0, true);
    // After the refresh dropped "Bass", "Ann" stands at index 0. Erasing index 0 once more would
    // have removed it.
    EXPECT_EQ(Described(filters), (std::vector<std::string>{"Ann/8", "Pack/5", "Pack/4"}));
    EXPECT_EQ(chips.mItems, (std::vector<std::string>{"Ann", "Pack"}));

    // The only entry, out of range or not, empties the list and refreshes it.
    for (FilterType type : {1, 5, 8})
        mController->Categories().GetCategoryOfFilterType(type)->mSelectedValues.clear();
    // The selections were cleared first, so a refresh has nothing to add and an empty result can
    // be expected.
    filters.mEntries = {{"Gone", FilterCallback(1, "Gone", mController.get())}};
    // Index 7 lies beyond the one entry in the list, and the second argument is false here, unlike
    // in the removals above.
    mController->RemoveActiveFilter(7, false);
    EXPECT_TRUE(filters.mEntries.empty());
    EXPECT_TRUE(chips.mItems.empty());
}
} // namespace
