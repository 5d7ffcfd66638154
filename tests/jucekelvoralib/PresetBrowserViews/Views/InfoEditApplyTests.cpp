// Edits written from the info viewer over real SQLite and a preset tree: user banks "Mine"
// ("Lead", "Pad", "Keys A") and "Drafts" ("Idea", "Pad"), factory bank "Basics" ("Sub Bass"),
// and a file "Mine/Ghost" written after the scan, which no row lists.

#include "InfoViewerTestSupport.h"
#include "Waits.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoEditChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
using namespace InfoTest;
using JuceKelvoraLib::CheckInfoEdit;
using JuceKelvoraLib::MakeInfoEditLookup;
using JuceKelvoraLib::SInfoEditCheckInput;

constexpr const char* kBankRefused = "This bank name is not allowed.";
constexpr const char* kMoveRefused =
    "You are trying to move a multiple selection, but one of the preset is already existing.\nOperation not permitted.";
constexpr const char* kExisting = "You are trying to update to an existing preset.\nOperation not permitted.";

// Adds a preset name that exists in two banks and a file without a row, plus helpers that read the
// database and the disk separately. A test can so check that an edit changed both, or neither.
class InfoEditFixture : public InfoViewerFixture
{
protected:
    void WritePresetFiles() override
    {
        InfoViewerFixture::WritePresetFiles();
        // One set of fields goes into both banks. Moving Mine/"Pad" to "Drafts" therefore
        // collides, and a search by name alone cannot tell the two apart.
        SPresetFields pad;
        pad.mType = "Pad";
        pad.mSubtype = "Warm Pad";
        pad.mCharacteristics = {{"Styles", {"Warm"}}, {"Moods", {"Calm"}}};
        pad.mTags = {"Analog", "Zeta"};
        mPaths["Pad"] = WritePreset("Mine", "Pad", pad);
        mPaths["Drafts/Pad"] = WritePreset("Drafts", "Pad", pad);
    }
    void SetUp() override
    {
        InfoViewerFixture::SetUp();
        // This has to come after the base set-up. Written earlier, together with the other
        // presets, the file would get a row, and the cases for an unlisted file would be refused
        // with the title for listed ones.
        mPaths["Ghost"] = WritePreset("Mine", "Ghost");
    }

    // The bank is part of the search because "Pad" has a row in two banks. A missing preset
    // records a test failure, yet the empty key is still returned and the caller runs on.
    std::string KeyOf(const std::string& pack, const std::string& name)
    {
        std::string key;
        mController->GetModel().mDatabase.ExecuteText(
            "SELECT pi.key_id FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE p.name = ? AND "
            "pi.name = ?",
            &key, {pack, name});
        EXPECT_FALSE(key.empty()) << pack << "/" << name;
        return key;
    }
    // Gives the path stored for the row, whereas UserFile composes the path where the file should
    // lie. Comparing the two shows whether the row followed a move.
    std::string PathOf(const std::string& pack, const std::string& name)
    {
        return mController->RowWriter().GetPresetPath(mController->GetModel().mDatabase, KeyOf(pack, name));
    }
    std::string UserFile(const std::string& pack, const std::string& name) const
    {
        return OwnFolder() + "/User/" + pack + "/" + name;
    }
    // The statement is run without bound values, so callers join keys and names into the text.
    // Without an ORDER BY the order of the result is not fixed.
    std::vector<std::string> Names(const std::string& sql)
    {
        std::vector<std::string> names;
        mController->GetModel().mDatabase.ExecuteList(sql, &names);
        return names;
    }

    // The viewer showing the edited user preset of that bank, its editors open.
    void ShowOne(const std::string& pack, const std::string& name)
    {
        // The edited preset is set before Select, because Select ends in UpdateInfo, which reads
        // it; with no row selected the viewer shows the edited preset. The final ASSERT leaves
        // this helper alone, not the calling test.
        Start();
        Edit(pack, name);
        Select({});
        mViewer->SetEditing(true);
        mViewer->UpdateEditState();
        ASSERT_EQ(mViewer->GetShownInfos().presetKeys, std::vector<std::string>{KeyOf(pack, name)});
    }
    void ShowRows(const std::vector<std::pair<std::string, std::string>>& presets)
    {
        // Shows a selection of rows instead of the edited preset. "Lead" is still set as edited,
        // so that the viewer has a valid edited preset beside the selection.
        Start();
        Edit("Mine", "Lead");
        mView.mRows.clear();
        // Rows are matched by name and bank, unlike RowOf, which would take the first "Pad" it
        // meets. They are added in the order of the argument, and the size check below catches a
        // preset that has no row.
        const auto& entries = mController->GetModel().mEntries;
        for (const auto& [pack, name] : presets)
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].id.mName == name && entries[i].id.mPack == pack)
                    mView.mRows.push_back(static_cast<int32_t>(i));
        ASSERT_EQ(mView.mRows.size(), presets.size());
        mViewer->UpdateInfo();
        mViewer->SetEditing(true);
        mViewer->UpdateEditState();
    }
    // Every file of the tree with its bytes.
    std::map<std::string, std::string> Tree() const
    {
        // With the full path as key and the bytes as value, comparing two of these maps reveals a
        // created, removed, renamed or rewritten file. Folders are not recorded, so a new empty
        // one goes unnoticed.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(OwnFolder()))
            if (entry.is_regular_file())
                files[entry.path().string()] = CoreTest::ReadFile(entry.path().string());
        return files;
    }
    // Sorting by key keeps the order stable, so two calls can be compared directly to see whether
    // a row was added, dropped, renamed or given another path.
    std::vector<std::string> Rows() { return Names("SELECT name || ' ' || file_path FROM Preset_Id ORDER BY key_id"); }

    // The checks alone for a shown record built from these presets' keys.
    std::optional<JuceKelvoraLib::SInfoEditRefusal> Check(const std::vector<std::pair<std::string, std::string>>& shown,
                                                          const std::string& name, const std::string& bank,
                                                          bool soundDesign = false)
    {
        // The input is filled by hand, so the checks run without a viewer, editors or popup. The
        // probe holds the name and bank that are asked for, while the shown record and the edited
        // id hold what the presets have now.
        SInfoEditCheckInput input;
        for (const auto& [pack, preset] : shown)
            input.mShown.presetKeys.push_back(KeyOf(pack, preset));
        // The shown bank survives only if the presets share it: Mine/"Lead" with Mine/"Pad" keeps
        // "Mine", but Mine/"Pad" with Drafts/"Pad" ends with an empty bank.
        input.mShown.packName = shown.front().first;
        for (const auto& entry : shown)
            if (entry.first != input.mShown.packName)
                input.mShown.packName.clear();
        input.mShown.instrumentKey = std::to_string(static_cast<int32_t>(kThisInstrumentId));
        input.mMultiple = shown.size() >= 2;
        input.mSoundDesign = soundDesign;
        input.mProbe.mName = name;
        input.mProbe.mPack = bank;
        input.mProbe.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        input.mProbe.mFactory = soundDesign;
        // For a selection the first preset stands in as the edited one.
        input.mEdited.mName = shown.front().second;
        input.mEdited.mPack = shown.front().first;
        return CheckInfoEdit(input, *MakeInfoEditLookup(*mController));
    }
};

// Runs the checks directly against a table of edits. Nothing is applied, so the cases can share
// one database and one tree without affecting each other.
TEST_F(InfoEditFixture, EachCheckRefusesWithItsTitleAndText)
{
    Start();
    struct SCase
    {
        const char* mCase;
        std::vector<std::pair<std::string, std::string>> mShown;
        std::string mName;
        std::string mBank;
        bool mSoundDesign;
        std::string mTitle; // empty: the edit passes
        std::string mText;
    };
    // Moving "Lead" and "Pad" to "Drafts" fails because "Pad" is already there, although "Lead"
    // would fit. The two presets named "Pad" cannot both go to "Basics", where they would meet
    // each other. An empty name is refused for one preset, but in a selection it means that the
    // presets keep their names. "Ghost" and "Keys A" both exist on disk; whether a row lists the
    // file decides between the two titles.
    const SCase cases[] = {
        {"empty bank", {{"Mine", "Lead"}}, "Lead", "", false, "Action canceled", kBankRefused},
        {"Factory outside sound design", {{"Mine", "Lead"}}, "Lead", "Factory", false, "Action canceled", kBankRefused},
        {"factory in sound design", {{"Mine", "Lead"}}, "Lead", "factory", true, "", ""},
        {"Factory in sound design", {{"Mine", "Lead"}}, "Lead", "Factory", true, "", ""},
        {"empty name", {{"Mine", "Lead"}}, "", "Mine", false, "Action canceled", "This preset name is not allowed."},
        {"one of two collides", {{"Mine", "Lead"}, {"Mine", "Pad"}}, "", "Drafts", false, "Overwriting", kMoveRefused},
        {"two of one name", {{"Mine", "Pad"}, {"Drafts", "Pad"}}, "", "Basics", false, "Overwriting", kMoveRefused},
        {"moved out of the tree", {{"Mine", "Lead"}, {"Mine", "Keys A"}}, "", "..", false, "Action canceled",
         kBankRefused},
        {"onto a file without a row", {{"Mine", "Lead"}}, "Ghost", "Mine", false, "Overwriting (Case-Sensitive)",
         kExisting},
        {"onto a factory preset", {{"Mine", "Lead"}}, "Sub Bass", "Basics", true, "Overwriting (SD Mode)",
         "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK "
         "name.\nOperation not permitted."},
        {"onto a listed preset", {{"Mine", "Lead"}}, "Keys A", "Mine", false, "Overwriting", kExisting},
        {"kept as it is", {{"Mine", "Lead"}}, "Lead", "Mine", false, "", ""},
        {"renamed freely", {{"Mine", "Lead"}}, "Lead 2", "Mine", false, "", ""},
        {"moved where nothing is", {{"Mine", "Lead"}, {"Mine", "Keys A"}}, "", "Drafts", false, "", ""},
        {"selection left in its bank", {{"Mine", "Lead"}, {"Mine", "Pad"}}, "", "Mine", false, "", ""},
    };
    for (const SCase& c : cases)
    {
        const auto refusal = Check(c.mShown, c.mName, c.mBank, c.mSoundDesign);
        // An empty title marks an edit that must pass. The message may read the refusal's title,
        // since it is built only when the expectation fails, which means that a refusal is there.
        if (c.mTitle.empty())
        {
            EXPECT_FALSE(refusal.has_value()) << c.mCase << ": " << refusal->mTitle;
            continue;
        }
        // This must be an ASSERT, because the two comparisons below dereference the refusal.
        ASSERT_TRUE(refusal.has_value()) << c.mCase;
        EXPECT_EQ(refusal->mTitle, c.mTitle) << c.mCase;
        EXPECT_EQ(refusal->mText, c.mText) << c.mCase;
    }
}

// Covers two early exits of ApplyChanges that are silent: it returns false and changes no file,
// and no popup appears, in contrast to a refused edit.
TEST_F(InfoEditFixture, WithoutPanelOrKeyNothingIsDone)
{
    const auto before = Tree();
    // The viewer is built without Attach, so the controller has no browser view yet.
    BuildViewer();
    Edit("Mine", "Lead");
    mViewer->UpdateInfo();
    mViewer->GetNameEditor()->SetText("Lead 2");
    EXPECT_FALSE(mViewer->ApplyChanges()) << "no panel attached";

    Attach();
    // No row matches this name, so the viewer shows one preset whose key is an empty string, not
    // an empty list of keys.
    Edit("Mine", "Nowhere");
    mViewer->UpdateInfo();
    ASSERT_EQ(mViewer->GetShownInfos().presetKeys, std::vector<std::string>{""});
    mViewer->GetNameEditor()->SetText("Lead 2");
    EXPECT_FALSE(mViewer->ApplyChanges()) << "no key id";
    EXPECT_FALSE(mMessage->isVisible());
    EXPECT_EQ(Tree(), before);
}

// Drives refused edits through the viewer's own editors, then compares files, rows, logged calls
// and editor texts with the state before.
TEST_F(InfoEditFixture, ARefusedEditTouchesNothingAndShowsTheStoredValuesAgain)
{
    struct SCase
    {
        const char* mCase;
        std::vector<std::pair<std::string, std::string>> mRows; // empty: the edited "Lead"
        std::string mName;
        std::string mBank;
        std::string mTitle;
    };
    const SCase cases[] = {
        {"listed name", {}, "Keys A", "Mine", "Overwriting"},
        {"unlisted file", {}, "Ghost", "Mine", "Overwriting (Case-Sensitive)"},
        {"selection moved onto a preset", {{"Mine", "Lead"}, {"Mine", "Pad"}}, "", "Drafts", "Overwriting"},
    };
    for (const SCase& c : cases)
    {
        if (c.mRows.empty())
            ShowOne("Mine", "Lead");
        else
            ShowRows(c.mRows);
        // Both snapshots and the cleared call log come after the viewer is built and shown, so a
        // difference found later can only stem from ApplyChanges.
        const auto files = Tree();
        const auto rows = Rows();
        mController->mCalls.clear();
        // For the selection the name editor is left alone: the presets have different names, and
        // the case is about the bank.
        if (!c.mName.empty())
            mViewer->GetNameEditor()->SetText(c.mName);
        mPacks->SetText(c.mBank);
        EXPECT_FALSE(mViewer->ApplyChanges()) << c.mCase;
        EXPECT_TRUE(mMessage->isVisible()) << c.mCase;
        EXPECT_EQ(mMessage->GetTitleText(), c.mTitle) << c.mCase;
        EXPECT_EQ(Tree(), files) << c.mCase;
        EXPECT_EQ(Rows(), rows) << c.mCase;
        // Even a refilter would be logged here. Reading the first entry for the message is fine,
        // because the message is built only if the log is not empty.
        EXPECT_TRUE(mController->mCalls.empty()) << c.mCase << ": " << mController->mCalls.front();
        // The typed text must be gone again: after the first case the editor shows "Lead", not
        // "Keys A".
        EXPECT_EQ(Text(mViewer->GetNameEditor()), mViewer->GetShownInfos().name) << c.mCase;
        EXPECT_EQ(mPacks->GetBoxText(), mViewer->GetShownInfos().packName) << c.mCase;
        mMessage->setVisible(false);
        mRoot.reset();
    }
}

TEST_F(InfoEditFixture, ATypedBankStaysListedAfterARefusalUntilTheOrphansGo)
{
    // The empty name gets the edit refused, yet "Fresh" already has its row in Packs by then. No
    // preset refers to that row, so cleaning the orphans removes it.
    ShowOne("Mine", "Lead");
    mViewer->GetNameEditor()->SetText("");
    mPacks->SetText("Fresh");
    EXPECT_FALSE(mViewer->ApplyChanges()) << "no name";
    // A lambda, so that the query runs anew for both checks, before and after the cleaning.
    const auto packs = [&] { return Names("SELECT name FROM Packs WHERE name = 'Fresh'"); };
    EXPECT_EQ(packs(), std::vector<std::string>{"Fresh"});
    mController->Scanner().CleanOrphanRows(mController->GetModel().mDatabase, true);
    EXPECT_TRUE(packs().empty());
}

// Exactly one trailing star is dropped: "Init*" is stored as "Init", and "A**" as "A*". The second
// round renames the preset left by the first, so it starts from "Init".
TEST_F(InfoEditFixture, ARenameMovesTheFileAndTheRowAndDropsOneStar)
{
    const std::pair<const char*, const char*> cases[] = {{"Init*", "Init"}, {"A**", "A*"}};
    std::string shown = "Lead";
    for (const auto& [typed, stored] : cases)
    {
        ShowOne("Mine", shown);
        // After a preset change the name editor takes the star of a modified preset.
        mViewer->OnSlotPresetSelected(mManager.GetEditedPreset().mPreset.mId, 0, 0);
        mViewer->GetNameEditor()->SetText(typed);
        EXPECT_TRUE(mViewer->ApplyChanges()) << typed;
        EXPECT_FALSE(std::filesystem::exists(UserFile("Mine", shown))) << typed;
        EXPECT_TRUE(std::filesystem::exists(UserFile("Mine", stored))) << typed;
        // The row holds the canonical form of the path, so the expected path is converted before
        // the comparison.
        EXPECT_EQ(PathOf("Mine", stored), JuceKelvoraLib::GetCanonicalPath(UserFile("Mine", stored))) << typed;
        PresetData read;
        // The name is also read back from inside the file; a rename that moved the file but left
        // the old name in its content would fail here.
        ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(UserFile("Mine", stored), read, true, false, true));
        EXPECT_EQ(read.mId.mName, stored);
        mRoot.reset();
        // The next round has to look for the preset under its new name.
        shown = stored;
    }
}

TEST_F(InfoEditFixture, AMixedNameLeftEmptyRenamesNothingAndRefiltersWithoutTheView)
{
    ShowRows({{"Mine", "Lead"}, {"Mine", "Keys A"}});
    // The condition this case rests on: the record marks this field as differing between the two
    // presets, so the empty editor stands for mixed values and not for a name that was erased.
    ASSERT_TRUE(mViewer->GetShownInfos().differs.test(0));
    mController->mCalls.clear();
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_TRUE(std::filesystem::exists(UserFile("Mine", "Lead")));
    EXPECT_TRUE(std::filesystem::exists(UserFile("Mine", "Keys A")));
    ASSERT_FALSE(mController->mCalls.empty());
    // The last call lacks the "select" that the renaming of a single preset logs in the test of
    // the info edit flag.
    EXPECT_EQ(mController->mCalls.back(), "refilter rebuild");
}

TEST_F(InfoEditFixture, ASubtypeTypedAloneFindsItsTypeAndAnUnknownOneIsCleared)
{
    ShowOne("Mine", "Lead");
    // With the type cleared, the subtype text is all there is to go by. "Sub Bass" belongs to
    // "Bass", so that type must appear in the selector as well as in the row.
    mTypes->SetChosenType("");
    mTypes->SetText("Sub Bass");
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_EQ(mTypes->GetChosenType(), "Bass");
    EXPECT_EQ(mTypes->GetPreviousType(), "Bass");
    EXPECT_EQ(Names("SELECT t.name FROM Preset_Id pi INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 WHERE "
                    "pi.name = 'Lead'"),
              std::vector<std::string>{"Bass"});
    mRoot.reset();

    // The inner joins need both a type and a subtype. A preset that had lost either would give an
    // empty list instead of half a value.
    const auto typeOf = [&](const std::string& name) {
        return Names("SELECT t.name || '/' || st.name FROM Preset_Id pi INNER JOIN Types_V2 t ON t.key_id = "
                     "pi.type_v2 INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 WHERE pi.name = '" +
                     name + "'");
    };
    // Nothing owns "Zzz": the presets keep what they have, and no such subtype is made.
    ShowOne("Mine", "Lead");
    mTypes->SetChosenType("");
    mTypes->SetText("Zzz");
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_EQ(typeOf("Lead"), std::vector<std::string>{"Bass/Sub Bass"}) << "as the first edit left it";
    mRoot.reset();
    // The same unknown text for a selection whose types differ: "Lead" is "Bass/Sub Bass" by now
    // and "Keys A" is still "Keys/Piano", and "Keys A" must not take on the other's type.
    ShowRows({{"Mine", "Lead"}, {"Mine", "Keys A"}});
    mTypes->SetChosenType("");
    mTypes->SetText("Zzz");
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_EQ(typeOf("Keys A"), std::vector<std::string>{"Keys/Piano"});
    EXPECT_TRUE(Names("SELECT name FROM Subtypes_V2 WHERE name = 'Zzz'").empty());

    mTypes->SetChosenType("");
    mTypes->SetText("Zzz");
    // The bank text contains a step up to the parent folder, which the bank check refuses, so the
    // edit ends before the unknown subtype can be applied.
    mPacks->SetText("Drafts/..");
    EXPECT_FALSE(mViewer->ApplyChanges()) << "the bank is refused";
    EXPECT_FALSE(mTypes->GetTextBox()->IsEditable()) << "the type's field stays closed";
}

TEST_F(InfoEditFixture, OnePresetMovedToAnotherBankAndTheMyBanksFilterReset)
{
    ShowOne("Mine", "Lead");
    // Chooses "Mine" as the bank filter. Once "Lead" is in "Drafts" that filter would hide it, so
    // the filters have to be reset.
    mController->Categories().GetMyBanksCategory().mSelectedValues.insert("Mine");
    mController->mCalls.clear();
    mPacks->SetText("Drafts");
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_TRUE(std::filesystem::exists(UserFile("Drafts", "Lead")));
    EXPECT_FALSE(std::filesystem::exists(UserFile("Mine", "Lead")));
    EXPECT_EQ(PathOf("Drafts", "Lead"), JuceKelvoraLib::GetCanonicalPath(UserFile("Drafts", "Lead")));
    ASSERT_FALSE(mController->mCalls.empty());
    // The reset must come first in the log; a refilter before it would still run with the old bank
    // chosen.
    EXPECT_EQ(mController->mCalls.front(), "reset");
}

// The bank chosen in the filter column of every bank is not the "My Banks" filter: the move
// keeps the filters as they are.
TEST_F(InfoEditFixture, OnePresetMovedOutOfABankChosenAmongAllBanksKeepsTheFilters)
{
    ShowOne("Mine", "Lead");
    // The same value as in the test above, but put into another category, which leads to the
    // opposite result.
    mController->Categories().GetCategoryOfFilterType(5)->mSelectedValues.insert("Mine");
    mController->mCalls.clear();
    mPacks->SetText("Drafts");
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_TRUE(std::filesystem::exists(UserFile("Drafts", "Lead")));
    // Counting finds a reset at any place in the log, not just at its start.
    EXPECT_EQ(std::count(mController->mCalls.begin(), mController->mCalls.end(), "reset"), 0);
    EXPECT_EQ(mController->Categories().GetCategoryOfFilterType(5)->mSelectedValues, (std::set<std::string>{"Mine"}));
}

// Items that the list offers are decided by the edit: selected ones are added to the presets,
// unselected ones removed. Values that the list does not offer stay as they are.
TEST_F(InfoEditFixture, CharacteristicsOfThreePresetsFollowTheSwitchedItems)
{
    ShowRows({{"Mine", "Lead"}, {"Mine", "Pad"}, {"Drafts", "Pad"}});
    // The list is looked up by its category, so the test does not depend on the order of the sets.
    SmartFilledComponent* styles = nullptr;
    for (const auto& [category, list] : mViewer->GetCharacteristicsSets())
        if (category == "Styles")
            styles = list;
    ASSERT_NE(styles, nullptr);
    // "Warm" and "Bright" are offered and "Bright" alone is selected. Mine/"Lead" goes from Warm
    // to Bright, and both "Pad" presets go from Calm and Warm to Bright and Calm, as Calm is not
    // on offer.
    styles->SetItems({"Warm", "Bright"}, 0, false);
    styles->SelectNames({"Bright"}, true);
    EXPECT_TRUE(mViewer->ApplyChanges());
    const auto of = [&](const std::string& pack, const std::string& name) {
        return Names("SELECT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON "
                     "pc.characteristic_key = c.key_id WHERE pc.preset_key = " +
                     KeyOf(pack, name) + " ORDER BY c.name");
    };
    EXPECT_EQ(of("Mine", "Lead"), std::vector<std::string>{"Bright"}) << "Warm switched off, Bright on";
    EXPECT_EQ(of("Mine", "Pad"), (std::vector<std::string>{"Bright", "Calm"})) << "an unlisted one stays";
    EXPECT_EQ(of("Drafts", "Pad"), (std::vector<std::string>{"Bright", "Calm"}));
}

// A list without items decides nothing, so the stored values survive. That differs from an item
// that is offered but not selected, which is removed.
TEST_F(InfoEditFixture, ASelectionWithEmptyListsKeepsItsCharacteristicsAndTags)
{
    ShowRows({{"Mine", "Lead"}, {"Mine", "Pad"}});
    for (const auto& [category, list] : mViewer->GetCharacteristicsSets())
        list->SetItems({}, 0, false);
    mViewer->GetTagsView()->SetItems({}, 0, false);
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_EQ(Names("SELECT t.name FROM Tags t INNER JOIN Preset_Tags pt ON pt.tag_key = t.key_id WHERE "
                    "pt.preset_key = " +
                    KeyOf("Mine", "Pad") + " ORDER BY t.name"),
              (std::vector<std::string>{"Analog", "Zeta"}));
    EXPECT_EQ(Names("SELECT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON "
                    "pc.characteristic_key = c.key_id WHERE pc.preset_key = " +
                    KeyOf("Mine", "Pad") + " ORDER BY c.name"),
              (std::vector<std::string>{"Calm", "Warm"}));
    PresetData read;
    // The file is read as well as the database, because a save that dropped the values from the
    // file alone would pass the queries above.
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(UserFile("Mine", "Pad"), read, true, false, true));
    EXPECT_EQ(read.mId.mTags, (std::vector<std::string>{"Analog", "Zeta"}));
    EXPECT_EQ(read.mId.mCharacteristics.at("Moods"), std::vector<std::string>{"Calm"});
}

// A layout without the characteristics sets (the product's): the viewer is built, says so once,
// and a save of an edited preset keeps its characteristics as they are.
TEST_F(InfoEditFixture, WithoutTheCharacteristicsSetsASaveKeepsThePresetsCharacteristics)
{
    Attach();
    // These are the three lists that BuildViewer places beside the viewer under the root;
    // everything else is built as usual.
    BuildViewer({"Characteristics Set Styles", "Characteristics Set Genres", "Characteristics Set Characteristics"});
    EXPECT_TRUE(mViewer->GetCharacteristicsSets().empty());
    // Edit fills in no characteristics, so the values found after the save must have come from the
    // stored preset and not from the edited record.
    Edit("Mine", "Pad");
    Select({});
    mViewer->SetEditing(true);
    mViewer->UpdateEditState();
    ASSERT_EQ(mViewer->GetShownInfos().presetKeys, std::vector<std::string>{KeyOf("Mine", "Pad")});
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_EQ(Names("SELECT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON "
                    "pc.characteristic_key = c.key_id WHERE pc.preset_key = " +
                    KeyOf("Mine", "Pad") + " ORDER BY c.name"),
              (std::vector<std::string>{"Calm", "Warm"}));
    PresetData read;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(UserFile("Mine", "Pad"), read, true, false, true));
    // The file keeps the values by category, while the query above sees plain names, so here it
    // also shows that neither value changed its category.
    EXPECT_EQ(read.mId.mCharacteristics.at("Styles"), std::vector<std::string>{"Warm"});
    EXPECT_EQ(read.mId.mCharacteristics.at("Moods"), std::vector<std::string>{"Calm"});
}

TEST_F(InfoEditFixture, TagsOfTwoPresetsAreMergedSortedAndUnique)
{
    ShowRows({{"Mine", "Lead"}, {"Mine", "Pad"}});
    SmartFilledComponent* view = mViewer->GetTagsView();
    // "Analog" is offered but not selected and "Mellow" is selected. "Lead" goes from Analog to
    // Mellow, and "Pad" from Analog and Zeta to Mellow and Zeta, since Zeta is not on offer.
    view->SetItems({"Analog", "Mellow"}, 0, false);
    view->SelectNames({"Mellow"}, true);
    EXPECT_TRUE(mViewer->ApplyChanges());
    const auto of = [&](const std::string& name) {
        return Names("SELECT t.name FROM Tags t INNER JOIN Preset_Tags pt ON pt.tag_key = t.key_id WHERE "
                     "pt.preset_key = " +
                     KeyOf("Mine", name));
    };
    EXPECT_EQ(of("Lead"), std::vector<std::string>{"Mellow"}) << "Analog switched off";
    const std::vector<std::string> pad = of("Pad");
    // The query has no ORDER BY, so the names are compared as a set. In the file the order counts,
    // and there the tags must be sorted.
    EXPECT_EQ(std::set<std::string>(pad.begin(), pad.end()), (std::set<std::string>{"Mellow", "Zeta"}));
    PresetData read;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(UserFile("Mine", "Pad"), read, true, false, true));
    EXPECT_EQ(read.mId.mTags, (std::vector<std::string>{"Mellow", "Zeta"}));
}

TEST_F(InfoEditFixture, TheInfoEditFlagHoldsDuringTheRefilterOnlyAndAThrowClearsIt)
{
    ShowOne("Mine", "Lead");
    CountingListener listener;
    mManager.AddListener(&listener);
    std::vector<bool> seen;
    // The hook runs inside the refilter and notes the flag at that moment; after ApplyChanges
    // returns, the flag is down again and could not be observed.
    mController->mDuringRefilter = [&] { seen.push_back(mManager.IsInfoEditActive()); };
    mController->mCalls.clear();
    mViewer->GetNameEditor()->SetText("Lead 2");
    EXPECT_TRUE(mViewer->ApplyChanges());
    // The category lists refilter first, then the browser refreshes.
    EXPECT_EQ(mController->mCalls, (std::vector<std::string>{"refilter rebuild select", "refilter rebuild select"}));
    // One value for each of the two refilters: the flag is still down during the first and up
    // during the second.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(mManager.IsInfoEditActive());
    // Two refilters, but a single notice to the listeners.
    EXPECT_EQ(listener.mEditedChanged, 1);

    // From here on each refilter throws. The edit is committed through the text box callback,
    // which must hold the exception back, or it would end the test.
    mController->mDuringRefilter = [] { throw std::runtime_error("refilter failed"); };
    // The preset was renamed above, so it has to be named "Lead 2" for the viewer to find its row.
    Edit("Mine", "Lead 2");
    mViewer->UpdateInfo();
    mViewer->GetNameEditor()->SetText("Lead 3");
    mViewer->onTextBoxEditingEnded(mViewer->GetNameEditor(), true);
    EXPECT_FALSE(mManager.IsInfoEditActive()) << "cleared on the way out";
    EXPECT_EQ(Text(mViewer->GetNameEditor()), mViewer->GetShownInfos().name) << "the editors show the record";
    // The listener lives on this test's stack while the manager outlives it, so it must be taken
    // out before the test returns.
    mManager.RemoveListener(&listener);
}

TEST_F(InfoEditFixture, ACommittedEditGivesTheFocusToTheResultListNeedsDisplay)
{
    // Keyboard focus needs a real window, so the test stops here when there is no display.
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "needs an X server (scripts/xvfb-run-with-atoms)";
    UiTest::DisplayLock display;
    ShowOne("Mine", "Lead");
    // A component can take the keyboard focus only when it is showing, which requires its root to
    // be on the desktop and visible.
    mRoot->addToDesktop(0);
    mRoot->setVisible(true);
    TextBox* name = mViewer->GetNameEditor();
    name->mEditor.setEnabled(true);
    name->mEditor.grabKeyboardFocus();
    // The window system grants focus with a delay, so messages are pumped until it arrives;
    // without the wait the edit could run on an unfocused editor.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return name->mEditor.hasKeyboardFocus(true); }));
    // The false argument suppresses the change notice. The new text is then known to the focused
    // editor alone, and ApplyChanges has to pick it up from there.
    name->mEditor.setText("Lead 2", false);
    EXPECT_TRUE(mViewer->ApplyChanges());
    EXPECT_EQ(mView.mFocusGiven, 1);
    EXPECT_TRUE(std::filesystem::exists(UserFile("Mine", "Lead 2"))) << "the focused editor was committed";
    mRoot->removeFromDesktop();
}
} // namespace

// A playlist holds its own copy of a preset, with a separate file and a row hidden from the
// browser. Renaming it concerns four places that must agree: the file, the row, the playlist entry
// and the saved playlists file.
class PlaylistCopyEditFixture : public InfoEditFixture
{
protected:
    // A playlist "Gig" holding a copy of Mine/"Pad", its row current, the copy edited.
    void ShowCopy(int32_t currentRow)
    {
        Start();
        JuceKelvoraLib::PlaylistController* playlists = Playlists();
        ASSERT_TRUE(playlists->CreatePlaylist("Gig", -1, false));
        PresetData pad;
        ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(mPaths["Pad"], pad, true, false, true));
        playlists->AddPresetsToPlaylist({pad}, 0, -1);
        // Row 0 is the playlist and row 1 its preset, which is why the copy is read from index 1.
        ASSERT_EQ(playlists->mRows.size(), 2u);
        // The path is kept now, since a successful rename changes it in the playlist and the tests
        // still need to look for the old file.
        mCopy = playlists->mRows[1].mPreset.mFilePath;
        playlists->mCurrentRow = currentRow;
        PresetDataId& edited = Edit("Mine", "Pad");
        // The edited id has the same name and bank as the browser's preset. The hidden mark is
        // what makes the viewer pick the row of the copy.
        edited.mHideInBrowser = 1;
        Select({});
        mViewer->SetEditing(true);
        mViewer->UpdateEditState();
    }
    // The pattern matches "Pad" before a rename and "Pad 2" after it, and the hidden mark leaves
    // out the browser's two presets of that name.
    std::string CopyRow(const std::string& column)
    {
        std::string value;
        mController->GetModel().mDatabase.ExecuteText(
            "SELECT " + column + " FROM Preset_Id WHERE hide_in_browser = 1 AND name LIKE 'Pad%'", &value);
        return value;
    }

    std::string mCopy;
};

TEST_F(PlaylistCopyEditFixture, ARenamedCopyIsRenamedOnceAndItsEntryFollows)
{
    ShowCopy(1);
    ASSERT_FALSE(mViewer->GetShownInfos().presetKeys.at(0).empty()) << "the copy's row is shown";
    mViewer->GetNameEditor()->SetText("Pad 2");
    EXPECT_TRUE(mViewer->ApplyChanges());
    // The renamed copy is expected in the folder of the old one; just the file name changes.
    const std::string renamed = (std::filesystem::path(mCopy).parent_path() / "Pad 2").string();
    EXPECT_FALSE(std::filesystem::exists(mCopy)) << "gone at once: no task removes it later";
    EXPECT_TRUE(std::filesystem::exists(renamed));
    EXPECT_EQ(CopyRow("name"), "Pad 2");
    // The row stores the canonical path, whereas the playlist entry checked below keeps the path
    // as composed here.
    EXPECT_EQ(CopyRow("file_path"), JuceKelvoraLib::GetCanonicalPath(renamed));
    const JuceKelvoraLib::SPlaylistPreset& entry = Playlists()->mPlaylists.at(0).mPresets.at(0);
    EXPECT_EQ(entry.mName, "Pad 2");
    EXPECT_EQ(entry.mFilePath, renamed);
    EXPECT_EQ(Playlists()->mRows.at(1).mPreset.mName, "Pad 2");
    EXPECT_NE(CoreTest::ReadFile(Playlists()->GetFilePath()).find("Pad 2"), std::string::npos)
        << "the playlist file is saved";
    EXPECT_TRUE(std::filesystem::exists(mPaths["Pad"])) << "the browser's preset is another";
}

// A browser row's selection clears the playlist's current row: the entry is found by its copy
// all the same, and the playlists file names the copy's new file.
TEST_F(PlaylistCopyEditFixture, WithoutACurrentRowTheEntryFollowsItsCopy)
{
    // A current row of -1 means none, so the entry can be found only by the file of the copy.
    ShowCopy(-1);
    mViewer->GetNameEditor()->SetText("Pad 2");
    EXPECT_TRUE(mViewer->ApplyChanges());
    const std::string renamed = (std::filesystem::path(mCopy).parent_path() / "Pad 2").string();
    const JuceKelvoraLib::SPlaylistPreset& entry = Playlists()->mPlaylists.at(0).mPresets.at(0);
    EXPECT_EQ(entry.mName, "Pad 2");
    EXPECT_EQ(entry.mFilePath, renamed);
    EXPECT_TRUE(std::filesystem::exists(renamed));
    // The entry in memory is not enough: the new name must also have reached the file on disk.
    EXPECT_NE(CoreTest::ReadFile(Playlists()->GetFilePath()).find("Pad 2"), std::string::npos);
}

// The playlists file cannot take the new name: the copy keeps its old file, row and entry, and
// the popup says so.
TEST_F(PlaylistCopyEditFixture, ACopyWhoseEntryCannotBeSavedKeepsItsName)
{
    ShowCopy(1);
    const std::string file = Playlists()->GetFilePath();
    std::filesystem::remove(file);
    // A folder that is not empty now has the name of the playlists file, so a file can neither be
    // opened for writing there nor be moved into its place.
    std::filesystem::create_directories(file + "/blocked");
    mViewer->GetNameEditor()->SetText("Pad 2");
    mViewer->ApplyChanges();
    // File, row and entry must agree on the old name; a rename that stopped halfway would leave
    // the entry pointing at a missing file.
    EXPECT_TRUE(std::filesystem::exists(mCopy));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mCopy).parent_path() / "Pad 2"));
    EXPECT_EQ(CopyRow("name"), "Pad");
    EXPECT_EQ(Playlists()->mPlaylists.at(0).mPresets.at(0).mName, "Pad");
    EXPECT_EQ(Playlists()->mPlaylists.at(0).mPresets.at(0).mFilePath, mCopy);
    EXPECT_TRUE(mMessage->isVisible());
    // Only this part of the text is compared, so the wording after it is free to vary.
    EXPECT_NE(mMessage->GetMessageText().find("The preset \"Pad\" could not be changed"), std::string::npos)
        << mMessage->GetMessageText();
}
