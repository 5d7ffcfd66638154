/*
 * Drives SavePresetFileAndUpdatePresetList against real files in a temporary folder, while the
 * database and the playlist are small fakes passed in through SPresetSaveContext. The tests build
 * records with MakePreset, save them, and then look at the files on disk, the calls the fake
 * database noted and the log. In the library tree a preset lies at root, instrument, bank ("User"
 * or "Factory"), pack and name. The fixture owns both fakes and a context holds only pointers to
 * them, so a context must not outlive its test.
 */
#include "PresetFileTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetDatabaseFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace JuceKelvoraLib;
using namespace PresetFileTest;
namespace fs = std::filesystem;

namespace
{
// Keeps the calls as text in one list, so a single comparison checks their arguments, their order
// and that no further call was made. The two getters answer an empty string and leave no trace in
// the list.
class RecordingDatabase : public IPresetDatabaseFiles
{
public:
    std::string GetDatabaseFolder() const override { return {}; }
    std::string GetPresetFilePath(const PresetDataId&, bool) const override { return {}; }
    bool AddOrUpdatePresetFile(const PresetDataId& id, const std::string& path, uint64_t time,
                               bool inTransaction) override
    {
        mCalls.push_back("add " + id.mName + " " + path + " " + std::to_string(time) +
                         (inTransaction ? " transaction" : ""));
        // The call is noted before the refusal, so a test can tell a row that was refused from one
        // that was never offered.
        return !mRefuseRows;
    }
    void UpdateSmartFilledControllers() override { mCalls.push_back("filters"); }
    void RefreshResultList(bool view) override { mCalls.push_back(view ? "results view" : "results"); }

    std::vector<std::string> mCalls;
    // As a database that another connection holds locked.
    bool mRefuseRows = false;
};

class OnePlaylist : public IPlaylistController
{
public:
    SPlaylistPreset GetCurrentPreset() const override { return mEntry; }
    int32_t FindPresetRowByPath(const std::string&) const override { return -1; }
    bool SelectPreset(int32_t, bool, bool) override { return true; }
    SPlaylistPreset mEntry;
};

class SavePresetTest : public PresetFileFixture
{
protected:
    // Each call builds a new context, so a mode or root changed in one copy does not reach the
    // next save, but all copies point to the same two fakes. The sound design mode stays at its
    // default, which the first test expects to mean the user bank.
    SPresetSaveContext Context()
    {
        SPresetSaveContext context;
        context.mPresetRoot = Root();
        context.mDatabase = &mDatabase;
        context.mPlaylist = &mPlaylist;
        // Turns MakePreset's instrument index 51 into "v51", which shows that the version in the
        // saved file came from this callback.
        context.mVersionOf = [](int32_t instrument) { return "v" + std::to_string(instrument); };
        return context;
    }
    std::string Root() const { return DataHome() + "/Kelvora/Presets"; }

    RecordingDatabase mDatabase;
    OnePlaylist mPlaylist;
};
} // namespace

TEST_F(SavePresetTest, BankFollowsTheSoundDesignModeAndTheFileIsRegistered)
{
    SPresetSaveContext context = Context();
    // The record claims to be a factory preset, yet with the mode off it must land under "User"
    // with the flag cleared: the mode decides, not the record.
    ASSERT_TRUE(SavePresetFileAndUpdatePresetList(MakePreset("Pack", "Lead", true), 0, false, true, context));
    const std::string user = Root() + "/Vexo V/User/Pack/Lead";
    const PresetData read = ReadArchive(user);
    EXPECT_FALSE(read.mId.mFactory);
    EXPECT_EQ(read.mId.mInstrumentVersion, "v51");
    // The row has to come first, then the filters, then the result list; comparing the whole list
    // fixes that order.
    EXPECT_EQ(mDatabase.mCalls, (std::vector<std::string>{"add Lead " + user + " 0 transaction", "filters",
                                                          "results view"}));

    context.mSoundDesignMode = true;
    // The reverse case: the record's factory flag is false, and the mode alone sends it to
    // "Factory" and sets the flag.
    ASSERT_TRUE(SavePresetFileAndUpdatePresetList(MakePreset("Pack", "Lead"), 0, true, false, context));
    EXPECT_TRUE(ReadArchive(Root() + "/Vexo V/Factory/Pack/Lead").mId.mFactory);
}

TEST_F(SavePresetTest, PlaylistPresetGoesToThePlaylistPathMarkedInitialised)
{
    mPlaylist.mEntry = {3, mDir.File("playlist/Entry 3"), "Entry 3"};
    fs::create_directories(mDir.File("playlist"));
    PresetData preset = MakePreset("Pack", "Lead");
    preset.mId.mPlaylistPreset = 1;
    ASSERT_TRUE(SavePresetFileAndUpdatePresetList(preset, 0, false, false, Context()));
    EXPECT_TRUE(ReadArchive(mDir.File("playlist/Entry 3")).mId.mPlaylistPresetMappingInitialized);
    // Nothing in this test creates the library root, so its absence proves that the save went to
    // the playlist's path alone.
    EXPECT_FALSE(fs::exists(Root()));
}

TEST_F(SavePresetTest, MissingOrUnsafeNamesWriteNothingAnywhere)
{
    // Both climbing rows would end at the same place if joined blindly: from "Vexo V/User/Pack"
    // four steps up, or from "Vexo V/User" three steps up, give "Kelvora/escaped", beside the
    // presets root. An empty pack or name has its own message, and the backslash is refused
    // although POSIX allows it in a file name.
    const struct
    {
        std::string pack, name;
        const char* message;
    } cases[] = {
        {"", "Lead", "can not save a preset that has no pack nor preset name : "},
        {"Pack", "", "can not save a preset that has no pack nor preset name : "},
        {"..", "Lead", "is not a file name"},
        {"Pack", "..", "is not a file name"},
        {"Pack", "../../../../escaped", "is not a file name"},
        {"../../..", "escaped", "is not a file name"},
        {"a/b", "Lead", "is not a file name"},
        {"Pack", "a\\b", "is not a file name"},
        {".", "Lead", "is not a file name"},
    };
    // Made before the listing is taken, so the comparison at the end shows only what the refused
    // saves would add, empty folders included.
    fs::create_directories(Root());
    const std::set<std::string> before = ListHome();
    for (const auto& c : cases)
    {
        EXPECT_FALSE(SavePresetFileAndUpdatePresetList(MakePreset(c.pack, c.name), 0, false, false, Context()))
            << c.pack << " / " << c.name;
        EXPECT_TRUE(Logged(c.message)) << c.pack << " / " << c.name;
    }
    EXPECT_EQ(ListHome(), before);
    EXPECT_TRUE(mDatabase.mCalls.empty());
    EXPECT_TRUE(Logged("[ SavePresetFileAndUpdatePresetList ] could not save to file "));
}

TEST_F(SavePresetTest, ARowTheDatabaseRefusesFailsTheSaveAndRefreshesNothing)
{
    mDatabase.mRefuseRows = true;
    ASSERT_FALSE(SavePresetFileAndUpdatePresetList(MakePreset("Pack", "Lead"), 0, false, true, Context()));
    const std::string user = Root() + "/Vexo V/User/Pack/Lead";
    // The file stays for a later scan to register.
    EXPECT_EQ(ReadArchive(user).mId.mName, "Lead");
    // Neither "filters" nor "results" follows the refused row.
    EXPECT_EQ(mDatabase.mCalls, (std::vector<std::string>{"add Lead " + user + " 0 transaction"}));
    EXPECT_TRUE(Logged("the preset file is written but the browser's database did not take its row : "));
}

// A user's bank may be a link to a folder elsewhere (the library lists it): its saves go
// through the link. A link anywhere else on the way out of the tree still refuses the save.
TEST_F(SavePresetTest, AUserBankThatIsALinkTakesTheSaveAndNoOtherLinkOutOfTheTreeDoes)
{
    const std::string outside = mDir.File("outside");
    // "Bank" is the target of the one link that is allowed, "Shipped" that of a linked factory
    // bank, and "Tree" that of a linked instrument folder.
    fs::create_directories(outside + "/Bank");
    fs::create_directories(outside + "/Shipped");
    fs::create_directories(outside + "/Tree/User/Pack");
    fs::create_directories(Root() + "/Vexo V/User");
    fs::create_directories(Root() + "/Vexo V/Factory");
    fs::create_directory_symlink(outside + "/Bank", Root() + "/Vexo V/User/Linked");
    fs::create_directory_symlink(outside + "/Shipped", Root() + "/Vexo V/Factory/Linked");

    ASSERT_TRUE(SavePresetFileAndUpdatePresetList(MakePreset("Linked", "Lead"), 0, false, false, Context()));
    EXPECT_EQ(ReadArchive(outside + "/Bank/Lead").mId.mName, "Lead");
    // The row carries the path through the link, not the resolved "outside/Bank/Lead".
    EXPECT_EQ(mDatabase.mCalls.front(), "add Lead " + Root() + "/Vexo V/User/Linked/Lead 0 transaction");

    // Emptied here so that the check for no calls at the end covers just the refused saves.
    mDatabase.mCalls.clear();
    SPresetSaveContext designing = Context();
    designing.mSoundDesignMode = true;
    EXPECT_FALSE(SavePresetFileAndUpdatePresetList(MakePreset("Linked", "Lead"), 0, false, false, designing))
        << "a factory bank that is a link";
    // The instrument's own folder a link: its banks lie out of the tree, linked or not.
    const std::string other = mDir.File("other");
    fs::create_directories(other);
    fs::create_directory_symlink(outside + "/Tree", other + "/Vexo V");
    // A linked user bank like the one accepted above, but reached through an instrument folder
    // that is itself a link, so it must be refused too.
    fs::create_directory_symlink(outside + "/Bank", outside + "/Tree/User/Linked");
    SPresetSaveContext elsewhere = Context();
    elsewhere.mPresetRoot = other;
    EXPECT_FALSE(SavePresetFileAndUpdatePresetList(MakePreset("Pack", "Lead"), 0, false, false, elsewhere));
    EXPECT_FALSE(SavePresetFileAndUpdatePresetList(MakePreset("Linked", "Second"), 0, false, false, elsewhere));

    EXPECT_TRUE(mDatabase.mCalls.empty());
    EXPECT_TRUE(fs::is_empty(outside + "/Shipped"));
    EXPECT_TRUE(fs::is_empty(outside + "/Tree/User/Pack"));
    // The name "Second" is needed because "Lead" is already in this folder from the accepted save.
    EXPECT_FALSE(fs::exists(outside + "/Bank/Second"));
    EXPECT_TRUE(Logged("is not a file name"));
}
