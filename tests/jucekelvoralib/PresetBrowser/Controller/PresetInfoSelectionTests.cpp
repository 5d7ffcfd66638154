// The info viewer's description of the selected presets: fields merged where the presets
// agree, their characteristics and tags, a pack's key, and packs, types and subtypes typed
// into the combo boxes, on a real database.

#include "SelectionTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetInfoSelection.h"

namespace
{
using namespace SelectionTest;

TEST(PresetInfoFieldsMerge, AFieldKeepsOnlyWhatAllPresetsShare)
{
    struct SCase
    {
        std::vector<std::string> mValues;
        std::string mField;
        bool mDiffers;
    };
    // The second value decides: B against A empties the field and sets its bit, while x after an
    // empty value simply fills it. In the last case the third value equals the first, so the bit
    // must survive the later merges or the emptied field would take A again.
    const SCase cases[] = {{{"A", "A", "B"}, "", true},
                           {{"A", "A"}, "A", false},
                           {{"", "x"}, "x", false},
                           {{"A", "B", "A"}, "", true}};
    for (const SCase& item : cases)
    {
        SPresetInfoFields fields;
        // Index 6 is the pack name: the merged value lands in packName and a disagreement in bit 6
        // of differs.
        for (const std::string& value : item.mValues)
            fields.MergeField(6, value);
        EXPECT_EQ(fields.packName, item.mField);
        EXPECT_EQ(fields.differs.test(6), item.mDiffers);
    }
}

// Keeps what a test puts in apart from what the code under test sends back. SetItems replaces
// mItems, so a refilled list can be inspected. SetText only appends to mShown and leaves mText
// alone, so a second call still reads the same typed text.
class RecordingCombo : public IBrowserCombobox
{
public:
    int32_t GetSelectedIndex() const override { return mSelected; }
    std::string GetEditorText() const override { return mText; }
    std::vector<std::string> GetItems() const override { return mItems; }
    void SetItems(const std::vector<std::string>& items) override { mItems = items; }
    void SetText(const std::string& text) override { mShown.push_back(text); }
    int GetListKind() const override { return mKind; }

    int32_t mSelected = -1;
    std::string mText;
    std::vector<std::string> mItems;
    std::vector<std::string> mShown;
    int mKind = kPackList;
};

// The mode can be switched within a test. Only the selection object gets this manager; the
// controller was already built by the base fixture.
class SoundDesignManager : public SelectionManager
{
public:
    bool GetSoundDesignMode() const override { return mSoundDesign; }
    bool mSoundDesign = false;
};

// Each preset has a tag and a style of its own, so a result shows which presets contributed to it.
// Keys follow the order a, b, c, which makes index 1 stand for b.
class PresetInfoSelectionTest : public SelectionFixture
{
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        for (const std::string name : {"a", "b", "c"})
        {
            SPresetFields fields;
            fields.mTags = {"Tag " + name};
            fields.mCharacteristics = {{"Styles", {"Style " + name}}};
            mPaths.push_back(WritePreset("Pack", name, fields));
        }
        // The qualified name bypasses any override in the test controller. It runs after the files
        // are written and before the keys are looked up, because the lookup needs the stored rows.
        mController->PresetBrowserController::Initialize(true, false, false);
        mSelectionObject = std::make_unique<PresetInfoSelection>(mController.get(), &mDesignManager);
        // Keys are kept as decimal text, in the order of mPaths.
        for (const std::string& path : mPaths)
            Selection().mFields.presetKeys.push_back(
                std::to_string(mController->RowWriter().GetPresetKeyForPath(Model().mDatabase, path)));
    }
    uint64_t Count(const std::string& sql, const SqlValues& values)
    {
        return Model().mDatabase.ExecuteCount(sql, values);
    }

    std::vector<std::string> mPaths;
    SoundDesignManager mDesignManager;
    std::unique_ptr<PresetInfoSelection> mSelectionObject;
    PresetInfoSelection& Selection() { return *mSelectionObject; }
};

TEST_F(PresetInfoSelectionTest, TagsAndCharacteristicsOfOneOrAllSelectedPresets)
{
    std::vector<std::string> tags;
    // Three keys take the indexes 0 to 2, so 1 answers for b alone.
    Selection().GetPresetTags(tags, 1);
    EXPECT_EQ(tags, (std::vector<std::string>{"Tag b"}));
    tags.clear();
    // The first index past the keys means all the selected presets together.
    Selection().GetPresetTags(tags, 3);
    EXPECT_EQ(tags, (std::vector<std::string>{"Tag a", "Tag b", "Tag c"}));
    std::map<std::string, std::vector<std::string>> characteristics;
    // A negative index also means all of them.
    Selection().GetPresetCharacteristics(characteristics, -1);
    EXPECT_EQ(characteristics["Styles"], (std::vector<std::string>{"Style a", "Style b", "Style c"}));
}

TEST_F(PresetInfoSelectionTest, APresetNotStoredYetGivesItsOwnCharacteristics)
{
    // An empty key marks a preset without a row, so the answer has to come from the fields
    // themselves.
    Selection().mFields.presetKeys = {""};
    Selection().mFields.characteristics = {{"Genres", {"Jazz"}}};
    std::map<std::string, std::vector<std::string>> characteristics;
    // Counted just before the call, since SetUp has already executed statements; an equal count
    // afterwards shows that the database was not asked.
    const size_t statements = Lines("[execute] ").size();
    Selection().GetPresetCharacteristics(characteristics, 0);
    EXPECT_EQ(characteristics, Selection().mFields.characteristics);
    EXPECT_EQ(Lines("[execute] ").size(), statements);
}

TEST_F(PresetInfoSelectionTest, APackTypedTwiceIsStoredOnceWithTheSoundDesignModesFactoryFlag)
{
    mDesignManager.mSoundDesign = true;
    RecordingCombo combo;
    // The apostrophe would end a quoted SQL literal, so the name has to travel as a bound value.
    combo.mText = "Bob's Pack";
    Selection().AddLookupValue(combo, "Packs", "");
    Selection().AddLookupValue(combo, "Packs", "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Packs WHERE name = ?", {std::string("Bob's Pack")}), 1u);
    // The key is found with the factory flag and not without it, so the pack took the flag from
    // the sound design mode.
    EXPECT_EQ(Selection().GetPackKey("Bob's Pack", true).empty(), false);
    EXPECT_TRUE(Selection().GetPackKey("Bob's Pack", false).empty());
    EXPECT_TRUE(std::find(combo.mItems.begin(), combo.mItems.end(), "Bob's Pack") != combo.mItems.end());
    // The refilled list holds the typed name, so the text is not set again.
    EXPECT_TRUE(combo.mShown.empty());
}

TEST_F(PresetInfoSelectionTest, TheSelectedItemAgainChangesNothingButForTypes)
{
    RecordingCombo combo;
    combo.mItems = {"", "Keys", "Fresh"};
    // Index 2 is the item "Fresh", the same as the typed text. For a pack list this counts as no
    // change and nothing is stored.
    combo.mSelected = 2;
    combo.mText = "Fresh";
    Selection().AddLookupValue(combo, "Packs", "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Packs WHERE name = ?", {std::string("Fresh")}), 0u);
    // With a type list the same selection and text do go through: "Fresh" becomes a subtype of
    // "Organ".
    combo.mKind = IBrowserCombobox::kTypeList;
    Selection().AddLookupValue(combo, "Types", "Organ");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Subtypes_V2 st INNER JOIN Types_V2 t ON t.key_id = st.type_key WHERE "
                    "st.name = ? AND t.name = ?",
                    {std::string("Fresh"), std::string("Organ")}),
              1u);
    // The type list has no "Fresh": the typed text is shown again.
    EXPECT_EQ(combo.mShown, (std::vector<std::string>{"Fresh"}));
    // Asked for the subtypes of "Organ", where "Fresh" is now stored, the call shows no text again
    // and the count stays at 1.
    Selection().AddLookupValue(combo, "Subtypes", "Organ");
    EXPECT_EQ(combo.mShown.size(), 1u);
}
} // namespace
