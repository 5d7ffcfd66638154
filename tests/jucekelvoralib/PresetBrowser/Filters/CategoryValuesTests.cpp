// The value lists of the filter categories: their queries, what a run keeps and drops, the
// groupings of subtypes and characteristics, the designers' counts and the packs' order,
// and the refresh of all lists.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"

namespace
{
using namespace BrowserTest;

// A test writes its presets first, then calls Scan to build a controller over them and Refresh to
// fill the value lists, and reads the lists through the accessors below. mController is null until
// Scan, so no accessor may run before it.
class CategoryValuesTest : public BrowserFixture
{
protected:
    // Assigning the new controller destroys the one of an earlier Scan, so categories have to be
    // fetched again afterwards and selections made on the old ones are gone.
    void Scan()
    {
        mController = Make();
        mController->Initialize(true, false, false);
    }
    // The index is a position in the controller's own list and is not checked. The accessors below
    // depend on that order: inserting a category in front of one shifts every later number.
    SmartFilledController& At(size_t index) { return *mController->Categories().GetFilterControllers()[index]; }
    SmartFilledController& Banks() { return At(0); }
    SmartFilledController& Types() { return At(1); }
    // The cast is unchecked, so position 2 must really hold a FilterSubtypesController. Another
    // type there would be undefined behaviour, not a failed expectation.
    FilterSubtypesController& Subtypes() { return static_cast<FilterSubtypesController&>(At(2)); }
    FilterCharacteristicsController& Characteristics()
    {
        return static_cast<FilterCharacteristicsController&>(At(4));
    }
    SmartFilledController& Tags() { return At(5); }
    FilterDesignersController& Designers() { return static_cast<FilterDesignersController&>(At(6)); }
    SmartFilledController& MyBanks() { return At(7); }
    // The qualified name bypasses any override in TestController, so the base class's refresh
    // runs. The false leaves the result list unfiltered.
    void Refresh() { mController->PresetBrowserController::UpdateSmartFilledControllers(false); }

    std::unique_ptr<TestController> mController;
};

TEST_F(CategoryValuesTest, ARestrictionJoinsTheConditionsWithWhereOrAnd)
{
    // Building the query needs neither a browser nor a database, so the controller stands alone.
    SmartFilledController controller;
    FilterCategoryInfo category;
    category.restrictionColumn = "instrument_id";
    category.restrictionValue = "51";
    category.sortByName = false;
    controller.mCategory = category;
    // With no condition passed in, the restriction has to open the WHERE itself. Its value 51 is
    // written into the text, not bound.
    EXPECT_EQ(controller.BuildValuesQuery("J ", {}, "t", {}).mText,
              "SELECT DISTINCT t.name  FROM Preset_Id pi J  WHERE t.instrument_id = 51");
    // Mode 1 turns = into !=. The condition passed in already has its WHERE, so the restriction
    // follows with AND, and the 3 stays the only bound value.
    controller.mCategory.restrictionMode = 1;
    controller.mCategory.sortByName = true;
    const SSqlFragment query = controller.BuildValuesQuery("J ", SSqlFragment(" WHERE x = ?", {int64_t{3}}), "t", {});
    EXPECT_EQ(query.mText, "SELECT DISTINCT t.name  FROM Preset_Id pi J  WHERE x = ? AND t.instrument_id != 51 "
                           "ORDER BY LOWER(t.name) ASC");
    EXPECT_EQ(query.mValues, (SqlValues{int64_t{3}}));
}

TEST_F(CategoryValuesTest, AVanishedSelectionIsDroppedButACharacteristicStays)
{
    SPresetFields fields;
    fields.mCharacteristics = {{"Styles", {"Ambient"}}};
    WritePreset("Pack", "a", fields);
    Scan();
    // The first refresh fills the lists. The second, after the selections are set, is the one that
    // compares them with the values found.
    Refresh();
    Types().mSelectedValues = {"Bass", "Gone"};
    Characteristics().mSelectedValues = {"Ambient", "Gone"};
    Refresh();
    EXPECT_EQ(Types().mSelectedValues, (std::set<std::string>{"Bass"}));
    // Gone is offered by no preset, yet it survives here, unlike in the types.
    EXPECT_EQ(Characteristics().mSelectedValues, (std::set<std::string>{"Ambient", "Gone"}));
    EXPECT_EQ(Characteristics().mTypeValues, (std::map<std::string, std::vector<std::string>>{{"Styles", {"Ambient"}}}));
}

TEST_F(CategoryValuesTest, AFailedValueQueryKeepsTheValuesAndTheSelection)
{
    WritePreset("Pack", "a");
    Scan();
    Refresh();
    Types().mSelectedValues = {"Bass"};
    // The table does not exist, so the statement fails. The list was filled by the refresh above;
    // without it, keeping the old values could not be told from having none.
    Types().UpdateValues(SSqlFragment("SELECT name FROM No_Such_Table"));
    EXPECT_EQ(Types().mValues, (std::vector<std::string>{"Bass"}));
    EXPECT_EQ(Types().mSelectedValues, (std::set<std::string>{"Bass"}));
    bool logged = false;
    for (const std::string& line : SinkLines())
        logged = logged || line.find("value query of Types failed") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(CategoryValuesTest, TypesOfTheFixedOrderComeFirst)
{
    SPresetFields fields;
    // Neither the writing order nor the alphabet gives the expected list: by name, Custom would
    // come before Keys.
    for (const char* type : {"Custom", "Keys", "Bass"})
    {
        fields.mType = type;
        // The default subtype is Sub Bass, which would otherwise be written under Custom and Keys
        // too.
        fields.mSubtype = "";
        WritePreset("Pack", type, fields);
    }
    Scan();
    Refresh();
    EXPECT_EQ(Types().mValues, (std::vector<std::string>{"Bass", "Keys", "Custom"}));
}

TEST_F(CategoryValuesTest, SubtypesAreGroupedUnderTheirTypes)
{
    SPresetFields fields;
    fields.mType = "Keys";
    fields.mSubtype = "Piano";
    WritePreset("Pack", "k1", fields);
    fields.mSubtype = "Organ";
    WritePreset("Pack", "k2", fields);
    // The default fields supply the third pair, Bass with Sub Bass.
    WritePreset("Pack", "b1");
    Scan();
    Refresh();
    using Groups = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // Keys stands before Bass although the types list puts Bass first: the groups agree with the
    // name order of their subtypes, where Organ precedes Sub Bass.
    EXPECT_EQ(Subtypes().mSubtypesByType, (Groups{{"Keys", {"Organ", "Piano"}}, {"Bass", {"Sub Bass"}}}));
    EXPECT_EQ(Subtypes().mValues, (std::vector<std::string>{"Organ", "Piano", "Sub Bass"}));
}

TEST_F(CategoryValuesTest, DesignersWithFewPresetsAreDroppedAndTheOthersOrderedByCount)
{
    SPresetFields fields;
    // The counts lie on both sides of the limit: 10 presets are too few, 11 are enough.
    for (const auto& [designer, count] : {std::pair<std::string, int>{"Bo", 11}, {"Cy", 12}, {"Di", 10}})
    {
        fields.mSoundDesigner = designer;
        // The number keeps the names of one designer apart, from Bo0 to Bo10 for the 11 of Bo.
        for (int i = 0; i < count; ++i)
            WritePreset("Pack", designer + std::to_string(i), fields);
    }
    Scan();
    Refresh();
    // Cy with 12 goes before Bo with 11, the reverse of their names.
    EXPECT_EQ(Designers().mValues, (std::vector<std::string>{"Cy", "Bo"}));
    using Counts = std::vector<std::pair<std::string, int32_t>>;
    // The counts still hold Di, so dropping a designer affects the offered values only.
    EXPECT_EQ(Designers().mDesignerCounts, (Counts{{"Cy", 12}, {"Bo", 11}, {"Di", 10}}));
}

TEST_F(CategoryValuesTest, PacksListFactoryFirstThenFactoryPacksThenByName)
{
    SPresetFields user;
    WritePreset("alpha", "u1", user);
    WritePreset("Zeta", "u2", user);
    SPresetFields factory;
    factory.mFactory = true;
    WritePreset("Beta", "f1", factory);
    WritePreset("Factory", "f2", factory);
    Scan();
    Refresh();
    // Beta precedes alpha because it is a factory pack, not by name. Among the user packs case is
    // ignored: a plain byte comparison would put Zeta before alpha.
    EXPECT_EQ(Banks().mValues, (std::vector<std::string>{"Factory", "Beta", "alpha", "Zeta"}));
    EXPECT_EQ(MyBanks().mValues, Banks().mValues);
    // The mode is set on the query and shows in the list after the next refresh, which then leaves
    // out both factory packs.
    mController->Query().SetMyBanksMode(true);
    Refresh();
    EXPECT_EQ(MyBanks().mValues, (std::vector<std::string>{"alpha", "Zeta"}));
}

TEST_F(CategoryValuesTest, TheListsFollowTheBrowsersInstrumentsButNotTheSelections)
{
    SPresetFields own;
    own.mTags = {"Dark"};
    WritePreset("Pack", "own", own);
    SPresetFields other;
    other.mInstrument = 1;
    other.mType = "Keys";
    other.mSubtype = "Piano";
    WritePreset("Pack", "other", other);
    Scan();
    // Of a shown instrument only when it is not excluded.
    Db().executeValues("UPDATE Preset_Id SET instrument_key = 2 WHERE name = 'other'", {}, nullptr, nullptr);
    // Were the lists narrowed by selections, Bass would remove Piano from the subtypes below.
    Types().mSelectedValues = {"Bass"};
    Refresh();
    EXPECT_EQ(Types().mValues, (std::vector<std::string>{"Bass"}));
    // Piano belongs to the preset whose type has just vanished from the types, so the subtypes are
    // limited neither by the instrument nor by the selected type.
    EXPECT_EQ(Subtypes().mValues, (std::vector<std::string>{"Piano", "Sub Bass"}));
    EXPECT_EQ(Tags().mValues, (std::vector<std::string>{"Dark"}));
}

TEST_F(CategoryValuesTest, TheRefreshRefiltersOnlyWhenAsked)
{
    WritePreset("Pack", "a");
    Scan();
    // Starts from zero so that only the two refreshes below are counted.
    mController->ResetCounts();
    Refresh();
    EXPECT_EQ(mController->mRefilters, 0);
    EXPECT_EQ(Types().mValues, (std::vector<std::string>{"Bass"}));
    // Called directly because Refresh passes false.
    mController->PresetBrowserController::UpdateSmartFilledControllers(true);
    EXPECT_EQ(mController->mRefilters, 1);
}

TEST_F(CategoryValuesTest, ResetFiltersKeepsTheTagsAndTheMyBanksListUnlessRefiltering)
{
    WritePreset("Pack", "a");
    Scan();
    mController->Query().SetSearchText("x");
    Types().mSelectedValues = {"Bass"};
    Tags().mSelectedValues = {"Dark"};
    MyBanks().mSelectedValues = {"Pack"};
    mController->ResetFilters(false);
    EXPECT_TRUE(Types().mSelectedValues.empty());
    EXPECT_EQ(Tags().mSelectedValues, (std::set<std::string>{"Dark"}));
    EXPECT_EQ(MyBanks().mSelectedValues, (std::set<std::string>{"Pack"}));
    mController->ResetFilters(true);
    EXPECT_TRUE(MyBanks().mSelectedValues.empty());
    EXPECT_EQ(Tags().mSelectedValues, (std::set<std::string>{"Dark"}));
    // The counter was not reset in this test, so 1 also shows that the first reset did not
    // refilter.
    EXPECT_EQ(mController->mRefilters, 1);
}

TEST_F(CategoryValuesTest, CountsAndTheDefaultPresetPath)
{
    Scan();
    EXPECT_EQ(mController->CountAllPresets(), 0u);
    WritePreset("Pack", "a");
    WritePreset("Pack", "b");
    // The presets were written after the first scan, so a new controller has to scan again.
    Scan();
    Db().executeValues("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'b'", {}, nullptr, nullptr);
    // The hidden preset b still counts in both totals.
    EXPECT_EQ(mController->CountAllPresets(), 2u);
    EXPECT_EQ(mController->CountInstrumentPresets(), 2u);
    const std::string path = mController->GetDefaultPresetPath();
    // No preset called Default is written here, so the path is given without such a file existing.
    EXPECT_EQ(path, GetUserPresetsFolder() + "/Vexo V/Factory/Factory/Default");
}
} // namespace
