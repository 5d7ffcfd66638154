/*
 * Checks which folder becomes the preset root, how the sound design marker is read, and which file
 * a preset identity leads to. The root tests steer the choice by creating or removing folders
 * under the temporary HOME and by setting the resources folder. That folder lives in the Resources
 * singleton, shared by the whole process, so the fixture drops it after each test. The lookups use
 * real archives and, for the database, a fake that answers from a map.
 */
#include "PresetFileTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetDatabaseFiles.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace JuceKelvoraLib;
using namespace PresetFileTest;
namespace fs = std::filesystem;

namespace
{
class PresetFoldersTest : public PresetFileFixture
{
protected:
    void TearDown() override
    {
        // Without this, a resources folder set by one test would still be in force in the next and
        // could change the root chosen there.
        CSingleton<Resources>::DeleteInstance();
        PresetFileFixture::TearDown();
    }
    std::string MakerFolder() const { return DataHome() + "/Kelvora"; }
};

// Answers the files a test lists, per bank.
class ListedFiles : public IPresetDatabaseFiles
{
public:
    std::string GetDatabaseFolder() const override { return mFolder; }
    std::string GetPresetFilePath(const PresetDataId& id, bool factory) const override
    {
        // The key is the name and the requested bank; the pack and the flag inside the identity
        // play no part. An unlisted pair gives an empty path.
        const auto found = mFiles.find({id.mName, factory});
        return found == mFiles.end() ? std::string() : found->second;
    }
    bool AddOrUpdatePresetFile(const PresetDataId&, const std::string&, uint64_t, bool) override { return true; }
    void UpdateSmartFilledControllers() override {}
    void RefreshResultList(bool) override {}

    std::string mFolder;
    std::map<std::pair<std::string, bool>, std::string> mFiles;
};
} // namespace

TEST_F(PresetFoldersTest, RootIsThePresetsFolderOfTheMakerInTheDataHome)
{
    fs::create_directories(MakerFolder() + "/Presets");
    EXPECT_EQ(GetUserPresetsFolder(), MakerFolder() + "/Presets");
    EXPECT_TRUE(Logged("[CONF] Presets located on " + MakerFolder() + "/Presets"));
}

TEST_F(PresetFoldersTest, WithoutPresetsFolderTheInstallationsPresetsAreTakenButNeverCreated)
{
    // The candidate is "preset" beside the resources folder, here "install/preset", which does not
    // exist yet.
    Resources::Instance()->SetResourcesFolder(mDir.Path() + "/install/Resources/");
    // Nothing is created inside the installation: the per-user root is.
    EXPECT_EQ(GetUserPresetsFolder(), MakerFolder() + "/Presets");
    EXPECT_FALSE(fs::exists(mDir.Path() + "/install/preset"));

    // The call above created the per-user root, which would be found first again; it has to go
    // before the installation's folder can be chosen.
    fs::remove_all(MakerFolder() + "/Presets");
    fs::create_directories(mDir.Path() + "/install/preset");
    EXPECT_EQ(GetUserPresetsFolder(), mDir.Path() + "/install/preset");
}

TEST_F(PresetFoldersTest, WithoutResourcesFolderTheRootIsCreatedInTheDataHome)
{
    const std::set<std::string> before = ListHome();
    EXPECT_EQ(GetUserPresetsFolder(), MakerFolder() + "/Presets");
    EXPECT_TRUE(fs::is_directory(MakerFolder() + "/Presets"));
    // The path that the "preset" beside the resources folder would become if the part before it
    // were empty.
    EXPECT_FALSE(fs::exists("/preset"));
    std::set<std::string> added;
    for (const std::string& entry : ListHome())
        if (before.count(entry) == 0)
            added.insert(entry);
    // Comparing the whole difference shows that the three nested folders were made and nothing
    // else.
    EXPECT_EQ(added, (std::set<std::string>{"share", "share/Kelvora", "share/Kelvora/Presets"}));
}

TEST_F(PresetFoldersTest, SoundDesignMarker)
{
    // In these cases a marker switches the mode off only when its first character is "0": "0 off"
    // is off, while an empty file and " 0" with its leading space are on.
    const struct
    {
        const char* content; // null: no marker
        bool present, enabled;
    } cases[] = {{nullptr, false, false}, {"0", true, false}, {"0 off", true, false},
                 {"", true, true},        {"1", true, true},  {" 0", true, true}};
    fs::create_directories(MakerFolder());
    for (const auto& c : cases)
    {
        // Removing a file that is not there is no error, so this also suits the first pass, and
        // the null case starts without a marker.
        fs::remove(MakerFolder() + "/sounddesignmode.txt");
        if (c.content != nullptr)
            CoreTest::WriteFile(MakerFolder() + "/sounddesignmode.txt", c.content);
        const SSoundDesignMode mode = IsSoundDesignMode();
        EXPECT_EQ(mode.mPresent, c.present) << (c.content ? c.content : "none");
        EXPECT_EQ(mode.mEnabled, c.enabled) << (c.content ? c.content : "none");
    }
}

TEST_F(PresetFoldersTest, PresetFileExistsLooksInTheBankOfTheFactoryFlag)
{
    const std::string root = mDir.Path() + "/root";
    WriteArchive(root + "/Vexo V/User/Pack/Mine", MakePreset("Pack", "Mine"));
    PresetDataId id = MakePreset("Pack", "Mine").mId;
    EXPECT_TRUE(PresetFileExists(root, id));
    // Same names, other bank: the file under "User" no longer counts until one lies under
    // "Factory".
    id.mFactory = true;
    EXPECT_FALSE(PresetFileExists(root, id));
    WriteArchive(root + "/Vexo V/Factory/Pack/Mine", MakePreset("Pack", "Mine", true));
    EXPECT_TRUE(PresetFileExists(root, id));
    id.mPack = "..";
    EXPECT_FALSE(PresetFileExists(root, id));
}

TEST_F(PresetFoldersTest, DatabaseReadTakesOnlyFactoryFiles)
{
    const std::string userPath = mDir.Path() + "/root/Vexo V/User/Pack/Mine";
    WriteArchive(userPath, MakePreset("Pack", "Mine"));
    ListedFiles database;
    // Listed for the user bank alone, so HasPresetFile finds it there while
    // ReadPresetFromDatabase, which asks for the factory bank, does not.
    database.mFiles[{"Mine", false}] = userPath;
    const PresetDataId id = MakePreset("Pack", "Mine").mId;
    PresetData preset;
    EXPECT_FALSE(ReadPresetFromDatabase(nullptr, id, preset));
    EXPECT_FALSE(ReadPresetFromDatabase(&database, id, preset));
    EXPECT_TRUE(HasPresetFile(&database, id, false));
    EXPECT_FALSE(HasPresetFile(&database, id, true));

    // The same archive under "User", now listed as factory, is read: what counts is the database's
    // answer, not the folder or the flag stored in the file.
    database.mFiles[{"Mine", true}] = userPath;
    ASSERT_TRUE(ReadPresetFromDatabase(&database, id, preset));
    EXPECT_EQ(preset.mId.mName, "Mine");
    EXPECT_FLOAT_EQ(preset.mValues.at("Cutoff"), 0.5f);
}
