// The preset menu: its rows and ids by packs and types, the choice applied when the presenter
// answers, the rules of separators, filters and multi presets, and the query instrument.

#include "PresetWidgetTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

namespace
{
using namespace PresetWidgetTest;

// Two blanks of indent stand for one menu level, and a number is the item's id. Each of the four
// presets appears four times, under all packs and its own pack, each by all types and by its own
// type: "Deep" has the ids 1, 5, 9 and 12. "Sub" is the current preset and is ticked at 3, 6, 11
// and 13.
const std::vector<std::string> kPacksMenu = {
    "sub All Packs",
    "  sub All Types ticked",
    "    1 Deep",
    "    2 Saw Lead",
    "    3 Sub ticked",
    "    4 Warm",
    "  separator",
    "  sub Bass",
    "    5 Deep",
    "    6 Sub ticked",
    "  sub Lead",
    "    7 Saw Lead",
    "  sub Pad",
    "    8 Warm",
    "separator",
    "sub Factory A ticked",
    "  sub All Types ticked",
    "    9 Deep",
    "    10 Saw Lead",
    "    11 Sub ticked",
    "  separator",
    "  sub Bass",
    "    12 Deep",
    "    13 Sub ticked",
    "  sub Lead",
    "    14 Saw Lead",
    "separator",
    "sub Mine",
    "  sub All Types ticked",
    "    15 Warm",
    "  separator",
    "  sub Pad",
    "    16 Warm",
};

class PresetPopupMenuTest : public PresetWidgetFixture
{
protected:
    // The rows of the menu of the kind as the presenter is handed it, the loader's menu.
    std::vector<std::string> Shown(PresetLoaderComponent& loader, int kind = 0)
    {
        // Showing returns 0 because the choice is not known yet; it arrives later through the
        // presenter's Choose.
        EXPECT_EQ(loader.GetPopupMenu().ShowPopupMenu(kind, true), 0);
        return mPresenter->Rows();
    }
    void AddRow(const PresetDataId& id) { mBrowser->mRows.push_back(id); }
};

TEST_F(PresetPopupMenuTest, ThePacksMenuNumbersItsItemsInBuildOrder)
{
    auto loader = Loader();
    EXPECT_EQ(Shown(*loader), kPacksMenu);
    const PresetPopupMenu& menu = loader->GetPopupMenu();
    // Four presets at four places each. Submenus and separators take no entry, so entry i belongs
    // to id i + 1.
    ASSERT_EQ(menu.mEntries.size(), 16u);
    const std::vector<std::string> names = {"Deep", "Saw Lead", "Sub", "Warm", "Deep", "Sub", "Saw Lead", "Warm",
                                            "Deep", "Saw Lead", "Sub", "Deep", "Sub", "Saw Lead", "Warm", "Warm"};
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(menu.mEntries[i].mId.mName, names[i]) << "id " << i + 1;
        EXPECT_EQ(menu.mEntries[i].mSingleIndex, 0) << "id " << i + 1;
    }
    // Entry 12 is id 13, the second "Sub" under "Factory A". The name alone would not tell it from
    // the ones under "All Packs".
    EXPECT_EQ(menu.mEntries[12].mId.mPack, "Factory A");
    EXPECT_EQ(menu.mEntries[15].mId.mPack, "Mine");
    // Without an anchor the menu opens at the pointer, on the loader's look.
    EXPECT_EQ(mPresenter->mTarget, loader.get());
    EXPECT_TRUE(mPresenter->mOptions.mAtMousePosition);
}

TEST_F(PresetPopupMenuTest, TheChosenIdBecomesTheCurrentPresetWhenThePresenterAnswers)
{
    auto loader = Loader();
    SignalRecorder changed(*loader, "ComponentChanged");
    // The text is emptied so that the name appearing later can only come from the choice.
    loader->SetText("");
    const juce::MouseEvent down = MouseOn(*loader);
    loader->mouseDown(down);
    ASSERT_EQ(mPresenter->mShowCount, 1);
    EXPECT_EQ(loader->GetText(), "") << "nothing changes before the answer";

    // Id 13 is entry 12, "Sub" of "Factory A". The answer sets the loader's text and emits
    // ComponentChanged once.
    mPresenter->Choose(13);
    const SPopupEntry chosen = loader->GetPopupMenu().GetSelectedPreset();
    EXPECT_EQ(chosen.mId.mName, "Sub");
    EXPECT_EQ(chosen.mId.mPack, "Factory A");
    EXPECT_EQ(chosen.mSingleIndex, 0);
    EXPECT_EQ(CountGui("notice", "presetselected on popupmenu : Name [ Sub ] - Pack [ Factory A ] - Idx [ 0 ]"), 1);
    EXPECT_EQ(loader->GetText(), "Sub");
    EXPECT_EQ(changed.mTexts, std::vector<std::string>{"loader"});

    // Dismissed: nothing changes, nothing is emitted.
    loader->SetText("kept");
    loader->mouseDown(down);
    // Id 0 is the answer of a menu closed without a choice.
    mPresenter->Choose(0);
    EXPECT_EQ(loader->GetText(), "kept");
    EXPECT_EQ(changed.mTexts.size(), 1u);

    // An id without entry is logged and changes nothing.
    loader->mouseDown(down);
    // The menu has 16 entries, so 17 is the first id past the end. The earlier selection stays in
    // place.
    mPresenter->Choose(17);
    EXPECT_EQ(CountGui("error", "could not find the preset from index 17"), 1);
    EXPECT_EQ(loader->GetText(), "kept");
    EXPECT_EQ(changed.mTexts.size(), 1u);
    EXPECT_EQ(loader->GetPopupMenu().GetSelectedPreset().mId.mName, "Sub");
}

TEST_F(PresetPopupMenuTest, TheAnswerNamesThePresetShownEvenAfterTheEntriesChanged)
{
    // While the menu is open its entries are rebuilt (a preset sorting first was added) or
    // emptied (the manager changed); the answer still loads what the user saw at that id.
    struct SCase
    {
        const char* mWhat;
        bool mRebuild;
    };
    for (const SCase& c : {SCase{"rebuilt", true}, SCase{"emptied", false}})
    {
        mBrowser->mRows = {Preset("Factory A", true, "Bass", "Deep"), Preset("Factory A", true, "Bass", "Sub"),
                           Preset("Mine", false, "Pad", "Warm")};
        auto loader = Loader();
        PresetPopupMenu& menu = loader->GetPopupMenu();
        loader->mouseDown(MouseOn(*loader));
        // Row 2 is the first item, after the headings of the two submenus around it.
        ASSERT_EQ(mPresenter->Rows()[2], "    1 Deep") << c.mWhat;
        // "Aaa First" sorts before "Deep", so id 1 would name a different preset in a menu built
        // now.
        AddRow(Preset("Factory A", true, "Bass", "Aaa First"));
        if (c.mRebuild)
        {
            // Rebuilds the entries without showing them; the menu the presenter holds is still the
            // older one.
            menu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
            ASSERT_EQ(menu.mEntries[0].mId.mName, "Aaa First");
        }
        else
            mManager.DeliverListenerMessage(JuceKelvoraLib::IPresetManager::kPresetManagerChanged);
        // Id 1 is resolved against the entries as they were when shown, so it gives "Deep" in both
        // cases. Looking it up in mEntries would give "Aaa First" after the rebuild and nothing
        // after the emptying.
        mPresenter->Choose(1);
        EXPECT_EQ(menu.GetSelectedPreset().mId.mName, "Deep") << c.mWhat;
        EXPECT_EQ(loader->GetText(), "Deep") << c.mWhat;
    }
}

TEST_F(PresetPopupMenuTest, WithoutPacksTheMenuIsEmptyAndNeverStartsWithASeparator)
{
    mBrowser->mRows.clear();
    auto loader = Loader();
    EXPECT_TRUE(Shown(*loader).empty());
    EXPECT_TRUE(loader->GetPopupMenu().mEntries.empty());

    // Only hidden presets: their pack and type give nothing, and they take no ids.
    AddRow(Preset("Ghost", true, "Bass", "Gone", 51, 0, 1));
    // The hidden preset is the only row, so not even a submenu for its pack or type is left.
    EXPECT_TRUE(Shown(*loader).empty());
    EXPECT_TRUE(loader->GetPopupMenu().mEntries.empty());
}

TEST_F(PresetPopupMenuTest, TheFilterRowsComeFromTheResultListWithSingleIndexMinusOne)
{
    // The second result has no name: it takes id 2 but gives no row, which is why the filter rows
    // go from 1 to 3.
    mBrowser->mResults = {Preset("Factory A", true, "Bass", "Sub"), Preset("Factory A", true, "Bass", ""),
                          Preset("Mine", false, "Pad", "Warm")};
    auto loader = Loader();
    PresetPopupMenu& menu = loader->GetPopupMenu();
    // The filter rows come first and take ids 1 to 3, so "All Types" starts at 4.
    menu.SetShowFilterMenu(true);
    const std::vector<std::string> rows = Shown(*loader, 1);
    const std::vector<std::string> head(rows.begin(), rows.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"sub Filter", "  1 Sub ticked", "  3 Warm", "sub All Types ticked",
                                              "  4 Deep"}));
    // The nameless result is counted here, as it holds an entry.
    EXPECT_EQ(menu.mFilterEntryCount, 3);
    EXPECT_EQ(menu.mAllTypesEntryCount, 4);
    // -1 marks entries from the result list; the packs menu gives its entries 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(menu.mEntries[static_cast<size_t>(i)].mSingleIndex, -1);
    mPresenter->Choose(3);
    EXPECT_EQ(menu.GetSelectedPreset().mId.mName, "Warm");
    EXPECT_EQ(menu.GetSelectedPreset().mSingleIndex, -1);
}

TEST_F(PresetPopupMenuTest, APresetWithoutANameTakesAnIdButShowsNoItem)
{
    AddRow(Preset("Mine", false, "Pad", ""));
    auto loader = Loader();
    // The nameless preset sorts first and takes id 1, so the visible items start at 2.
    const std::vector<std::string> rows = Shown(*loader, 1);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
              (std::vector<std::string>{"sub All Types ticked", "  2 Deep", "  3 Saw Lead", "  4 Sub ticked",
                                        "  5 Warm"}));
    const PresetPopupMenu& menu = loader->GetPopupMenu();
    // Kind 1 lists a preset under all types and under its own type: five presets make ten entries.
    ASSERT_EQ(menu.mEntries.size(), 10u);
    EXPECT_EQ(menu.mEntries[0].mId.mName, "");
    EXPECT_EQ(menu.mEntries[4].mId.mName, "Warm") << "entry id - 1 stays the preset of id";
}

TEST_F(PresetPopupMenuTest, ATypeFilterTicksTheCurrentTypeInsteadOfAllTypes)
{
    // The filter is "Lead" while the current preset "Sub" is of type "Bass". The tick goes to
    // "Bass", not to the filtered type.
    mBrowser->mTypeFilter = {"Lead"};
    auto loader = Loader();
    const std::vector<std::string> rows = Shown(*loader, 1);
    // The count compares whole rows, so "sub All Types ticked" would not match and a single hit
    // shows that the tick is gone.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "sub All Types"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "sub Bass ticked"), 1) << "the current preset's type";
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "sub Lead"), 1);
}

TEST_F(PresetPopupMenuTest, MultiPresetsInSingleModeBecomeTheirSingles)
{
    // The last argument is the mode: "Duo" is a multi preset, "Solo" a single one.
    mBrowser->mRows = {Preset("Banks", true, "Keys", "Duo", 13, 1), Preset("Banks", true, "Keys", "Solo", 13, 0)};
    PresetData edited;
    edited.mId = Preset("Banks", true, "Keys", "Duo", 13, 1);
    mManager.Take(edited);

    auto single = Loader("mode=\"single\"");
    // Single index 0 of "Duo" is the current choice, which ticks both the submenu and "Voice 1".
    single->SetCurrentPreset({Preset("Banks", true, "Keys", "Duo", 13, 1), 0}, false);
    std::vector<std::string> rows = Shown(*single, 1);
    std::vector<std::string> expected = {"sub All Types ticked", "  sub Duo ticked"};
    // The twelve singles take ids 1 to 12 and the submenu itself takes none, so "Solo" gets 13.
    // With the two headings that makes the 15 rows compared below.
    for (int i = 1; i <= 12; ++i)
        expected.push_back("    " + std::to_string(i) + " Voice " + std::to_string(i) + (i == 1 ? " ticked" : ""));
    expected.push_back("  13 Solo");
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 15), expected);
    // Ids count from 1 and single indexes from 0: id 2 is "Voice 2", index 1.
    mPresenter->Choose(2);
    EXPECT_EQ(single->GetPopupMenu().GetSelectedPreset().mSingleIndex, 1);
    EXPECT_EQ(single->GetPopupMenu().GetSelectedPreset().mId.mName, "Duo");

    // Without its singles offered the multi preset takes no id.
    auto plain = Loader("mode=\"single\" display-multi-child=\"0\"");
    rows = Shown(*plain, 1);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 2),
              (std::vector<std::string>{"sub All Types ticked", "  1 Solo"}));

    // "multi" and "all" list it by its name.
    for (const char* mode : {"multi", "all"})
    {
        auto byName = Loader(std::string("mode=\"") + mode + "\"");
        rows = Shown(*byName, 1);
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
                  (std::vector<std::string>{"sub All Types ticked", "  1 Duo", "  2 Solo"}))
            << mode;
    }
}

TEST_F(PresetPopupMenuTest, AMultiPresetOfAnInstrumentWithoutSinglesIsADisabledEmptySubMenu)
{
    // Instrument 51 gives no singles to list. The multi preset stays visible as a disabled submenu
    // without an id, so "Plain" takes id 1.
    mBrowser->mRows = {Preset("P", true, "Keys", "Multi", 51, 1), Preset("P", true, "Keys", "Plain", 51, 0)};
    auto loader = Loader("mode=\"single\"");
    const std::vector<std::string> rows = Shown(*loader, 1);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
              (std::vector<std::string>{"sub All Types ticked", "  sub Multi disabled", "  1 Plain"}));
}

TEST_F(PresetPopupMenuTest, BuiltWithoutShowingTheEntriesStayUntilTheManagerChanges)
{
    auto loader = Loader();
    PresetPopupMenu& menu = loader->GetPopupMenu();
    // -1 means that nothing was shown; entries and items are built all the same.
    EXPECT_EQ(menu.ShowPopupMenu(0, false), -1);
    EXPECT_EQ(mPresenter->mShowCount, 0);
    EXPECT_EQ(menu.mEntries.size(), 16u);
    EXPECT_EQ(MenuTest::RecordingPresenter::RowsOf(menu.GetItems()), kPacksMenu);
    // The manager's change message empties the entries, so they do not outlive the presets they
    // were built from.
    mManager.DeliverListenerMessage(JuceKelvoraLib::IPresetManager::kPresetManagerChanged);
    EXPECT_TRUE(menu.mEntries.empty());

    // The types menu lists every pack; another kind is empty.
    EXPECT_EQ(menu.ShowPopupMenu(1, false), -1);
    // Four presets at two places each, against four places in the packs menu.
    EXPECT_EQ(menu.mEntries.size(), 8u);
    // Each menu reads the presets of its mode and instrument once.
    EXPECT_EQ(mBrowser->mQueries, (std::vector<std::string>{"all 2 51", "all 2 51"}));
    EXPECT_EQ(menu.ShowPopupMenu(7, false), -1);
    EXPECT_TRUE(menu.mEntries.empty());
    EXPECT_TRUE(menu.GetItems().empty());
}

TEST_F(PresetPopupMenuTest, TheQueryInstrumentComesFromTheEditedPreset)
{
    auto loader = Loader();
    PresetPopupMenu& menu = loader->GetPopupMenu();
    struct SCase
    {
        // The instrument and slot of the edited preset go in; the instrument and mode of the
        // browser query are expected out.
        int32_t mInstrument;
        int32_t mSlot;
        int32_t mQueried;
        int mMode;
    };
    // Instrument 0 falls back to 62. Instrument 50 is queried itself at slot 0, but at slot 2 the
    // query goes to the instrument of the preset in that slot, in mode 1.
    const SCase cases[] = {
        {51, 0, 51, 2}, {0, 0, 62, 2}, {26, 0, 26, 1}, {50, 2, 26, 1}, {50, 0, 50, 2}, {60, 3, 60, 2},
    };
    for (const SCase& c : cases)
    {
        PresetData edited;
        edited.mId = Preset("P", true, "Bass", "Host", c.mInstrument, 1);
        edited.mSlotIds = {Preset("P", true, "Bass", "One", 26), Preset("P", true, "Bass", "Two", 13)};
        // After the swap the slots hold 13 and 26, so slot 2 gives 26: slots count from 1, and
        // slot 0 is the preset as a whole. For 60, slot 3 lies past the two slot ids and the
        // instrument stays 60.
        if (c.mInstrument == 50)
            std::swap(edited.mSlotIds[0], edited.mSlotIds[1]);
        mManager.Take(edited);
        mManager.SetCurrentSlot(c.mSlot);
        menu.ShowPopupMenu(0, false);
        EXPECT_EQ(menu.GetQueryInstrument(), c.mQueried) << c.mInstrument << " slot " << c.mSlot;
        EXPECT_EQ(menu.GetQueryMode(), c.mMode) << c.mInstrument << " slot " << c.mSlot;
        EXPECT_EQ(mBrowser->mQueries,
                  std::vector<std::string>{"all " + std::to_string(c.mMode) + " " + std::to_string(c.mQueried)});
        // Emptied so that the next case is compared with its own query alone.
        mBrowser->mQueries.clear();
    }
}

TEST_F(PresetPopupMenuTest, AnAnchorPlacesTheMenuAtLeastAsWideInFiveColumnsAtMost)
{
    auto loader = Loader();
    juce::Component anchor;
    // The anchor's width of 230 comes back as the menu's minimum width.
    anchor.setSize(230, 20);
    PresetPopupMenu& menu = loader->GetPopupMenu();
    menu.SetAnchorComponent(&anchor);
    menu.ShowPopupMenu(0, true);
    // With an anchor set, the target is the anchor instead of the loader, and the pointer's
    // position no longer counts.
    EXPECT_EQ(mPresenter->mTarget, &anchor);
    EXPECT_FALSE(mPresenter->mOptions.mAtMousePosition);
    EXPECT_EQ(mPresenter->mOptions.mMinimumWidth, 230);
    EXPECT_EQ(mPresenter->mOptions.mMaximumColumns, 5);
}
} // namespace
