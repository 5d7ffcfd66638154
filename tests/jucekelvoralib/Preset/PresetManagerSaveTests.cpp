/*
 * Saves presets to files, imports a list of them under free names, and writes temporary copies.
 * The fixture leaves the manager with a modified preset whose live value differs from the stored
 * one, so a file can show where its values came from. Most checks read the written file back or
 * look for it on disk. Failed calls are checked as closely as successful ones: they must leave the
 * edited preset and the caller's path as they were.
 */
#include "PresetManagerTestSupport.h"
#include "PresetFileTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace PresetManagerTest;

namespace
{
class PresetManagerSave : public PresetFileTest::PresetFileFixture
{
protected:
    void SetUp() override
    {
        PresetFileFixture::SetUp();
        juce::MessageManager::getInstance();
        mManager.SetRootFolder(mDir.Path() + "/presets");
        mManager.mWrapper->Add("Cutoff", 0, -1, 0.5f);
        PresetData edited;
        edited.mId = MakeId("Current", 51, 0, "Mine");
        mManager.SetEditedPreset(edited, 0);
        // The order matters. The live value is changed after the preset is set, so 0.8 is not part
        // of the stored preset, and SelectSlot comes last because setting a whole preset clears
        // the modified flag.
        mManager.mWrapper->Set("Cutoff", 0.8f);
        mManager.SelectSlot(0, 0, 0);
    }

    // The layout is root, full instrument name, "User", pack, then the preset name without an
    // extension.
    std::string PathOf(const std::string& pack, const std::string& name) const
    {
        return mDir.Path() + "/presets/" + JuceKelvoraLib::GetInstrumentFullName(51) + "/User/" + pack + "/" + name;
    }

    TestManager mManager;
};
} // namespace

TEST_F(PresetManagerSave, SavingUnderTheSameNameWritesTheLiveValuesAndRecordsNoPresetChange)
{
    PresetData info = mManager.GetEditedPreset().mPreset;
    ASSERT_TRUE(mManager.Save(info, 0, true));
    PresetData written;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(PathOf("Mine", "Current"), written, false, false, false));
    EXPECT_EQ(written.mValues.at("Cutoff"), 0.8f);
    EXPECT_EQ(written.mId.mInstrumentVersion, "1.2.0");
    // The identity is unchanged, so a save is no change of preset and must not be bracketed as
    // one.
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_FALSE(mManager.GetEditedPreset().mModified);
}

TEST_F(PresetManagerSave, SavingUnderAnotherNameBracketsThePresetChange)
{
    // Carries an identity but no values. The 0.8 found afterwards is therefore the live value,
    // which Save also puts into the edited preset.
    PresetData info;
    info.mId = MakeId("Other", 51, 0, "Mine");
    ASSERT_TRUE(mManager.Save(info, 0, true));
    EXPECT_TRUE(std::filesystem::exists(PathOf("Mine", "Other")));
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin change 0", "end change"}));
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mId.mName, "Other");
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mValues.at("Cutoff"), 0.8f);
}

TEST_F(PresetManagerSave, AFailedSaveLeavesTheEditedPresetAsItWas)
{
    PresetData info;
    // A name that would lead out of the pack folder is refused. The bracket for a preset change
    // must not be opened in that case, although the name differs from the current one.
    info.mId = MakeId("../Escape", 51, 0, "Mine");
    EXPECT_FALSE(mManager.Save(info, 0, true));
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mId.mName, "Current");
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    EXPECT_TRUE(mManager.mCalls.empty());
}

TEST_F(PresetManagerSave, ImportedPresetsGoToAFreePackAndFreeNames)
{
    auto browser = std::make_unique<FakeBrowser>();
    // These names and packs count as taken. "Imports" and "Imports_1" exist, so the import moves
    // on to "Imports_2", and "Lead" becomes "Lead_1".
    browser->mPaths = {{"Lead", "/db/Lead"}, {"Lead_3", "/db/Lead_3"}};
    browser->mNames = {"Lead"};
    browser->mPacks = {"Imports", "Imports_1"};
    mManager.SetPresetBrowserController(std::move(browser));

    std::vector<PresetData> presets(3);
    presets[0].mId = MakeId("Lead", 51, 0, "Imports");
    presets[1].mId = MakeId("Lead_3", 51, 0, "Elsewhere");
    presets[2].mId = MakeId("Fresh", 51, 0, "Elsewhere");
    // An imported preset becomes a user preset, so the factory mark must be gone afterwards.
    presets[2].mId.mFactory = true;
    mManager.AddPresetsToDataBase(presets, true);

    EXPECT_EQ(presets[0].mId.mPack, "Imports_2");
    EXPECT_EQ(presets[0].mId.mName, "Lead_1");
    EXPECT_EQ(presets[1].mId.mName, "Lead_3_1"); // "Lead" is taken
    EXPECT_EQ(presets[2].mId.mName, "Fresh");
    EXPECT_FALSE(presets[2].mId.mFactory);
    // All three files lie in the one new pack, including the two presets that came from
    // "Elsewhere".
    for (const char* name : {"Lead_1", "Lead_3_1", "Fresh"})
        EXPECT_TRUE(std::filesystem::exists(PathOf("Imports_2", name))) << name;
}

TEST_F(PresetManagerSave, AnImportThatCannotBeSavedIsLoggedAndTheRestSaved)
{
    std::vector<PresetData> presets(2);
    // The empty name cannot become a file. It yields one message in the returned list, and the
    // loop goes on to save "Good".
    presets[0].mId = MakeId("", 51, 0, "Pack");
    presets[1].mId = MakeId("Good", 51, 0, "Pack");
    EXPECT_EQ(mManager.AddPresetsToDataBase(presets, false),
              std::vector<std::string>{"\"\": its file could not be written in Pack"});
    EXPECT_TRUE(std::filesystem::exists(PathOf("Pack", "Good")));
    EXPECT_TRUE(Logged("IPresetManager:764 [ AddPresetsToDataBase ] Import : could not save to file "));
}

TEST_F(PresetManagerSave, TemporaryFilesLieInTheTmpFolderOfThePresetRoot)
{
    auto browser = std::make_unique<FakeBrowser>();
    // The temporary folder follows the folder of the browser, not the root set in SetUp, which
    // ends in "presets".
    browser->mFolder = mDir.Path() + "/db";
    mManager.SetPresetBrowserController(std::move(browser));

    std::string path = "unchanged";
    ASSERT_TRUE(mManager.WriteEditedPresetToTempFile(path));
    EXPECT_EQ(path, mDir.Path() + "/db/tmp/Current");
    PresetData written;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(path, written, false, false, false));
    EXPECT_EQ(written.mValues.at("Cutoff"), 0.8f);

    // The path is written on success only, so both failures below must leave this text in place:
    // one file exists but cannot be read, the other does not exist.
    path = "unchanged";
    CoreTest::WriteFile(mDir.Path() + "/broken", "not an archive");
    EXPECT_FALSE(mManager.WriteFileSlotToTempFile(path, 1, mDir.Path() + "/broken"));
    EXPECT_FALSE(mManager.WriteFileSlotToTempFile(path, 1, mDir.Path() + "/missing"));
    EXPECT_EQ(path, "unchanged");
    // The single entry is the "Current" file from above; the two failed calls leave no partial
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mDir.Path() + "/db/tmp"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(PresetManagerSave, APresetNameThatIsNoFileNameWritesNoTemporaryFile)
{
    PresetData edited;
    // The preset name is used as the file name, so one that climbs out of the temporary folder has
    // to be refused before anything is written.
    edited.mId = MakeId("../../outside", 51, 0, "Mine");
    mManager.SetEditedPreset(edited, 0);
    std::string path = "unchanged";
    EXPECT_FALSE(mManager.WriteEditedPresetToTempFile(path));
    EXPECT_EQ(path, "unchanged");
}
