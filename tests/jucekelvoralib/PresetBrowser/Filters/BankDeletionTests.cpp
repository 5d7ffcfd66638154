// Deleting a bank from the bank list: refused names, a user bank with its files, folders,
// description and shared folder, a factory bank only in sound-design mode, a folder that
// still holds a stray file, and a shared folder that is a link to elsewhere.

#include "FilterCategoryTestSupport.h"
#include "UnremovableFolder.h"

#include <fstream>

namespace
{
using namespace FilterCategoryTesting;
namespace fs = std::filesystem;

// Gives the bank Mine everything a deletion has to take along: two presets with their rows from
// the base fixture, a description beside the banks and a shared folder with a file in it. The path
// helpers only build names, so they also serve for folders that should be gone.
class BankDeletionTest : public CategoryFixture
{
protected:
    void SetUp() override
    {
        CategoryFixture::SetUp();
        // Two of the tests count log lines, so the categories must be switched on before a bank is
        // deleted.
        Configure("LogInRelease 1\npreset info\ngui info\ndatabase notice\n");
        std::ofstream(PresetsFolder() + "/Mine.json") << "{}";
        fs::create_directories(SharedOf("Mine"));
        std::ofstream(SharedOf("Mine") + "/sample.wav") << "x";
    }
    std::string UserFolder(const std::string& bank) const { return OwnFolder() + "/User/" + bank; }
    std::string FactoryFolder(const std::string& bank) const { return OwnFolder() + "/Factory/" + bank; }
    std::string SharedOf(const std::string& bank) const
    {
        // The shared folder is a sibling of the presets folder: with presets in /a/b, the bank
        // Mine has /a/Shared/Mine.
        return fs::path(PresetsFolder()).parent_path().string() + "/Shared/" + bank;
    }
    size_t PresetsOf(const std::string& bank)
    {
        // Counts through the bank's name, so the answer is 0 when no preset row joins a pack of
        // that name.
        return static_cast<size_t>(Db().ExecuteCount(
            "SELECT COUNT(*) FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.name = ?", {bank}));
    }
    size_t LinesWith(const std::string& text) const
    {
        size_t count = 0;
        // A line counts once, however often it holds the text.
        for (const std::string& line : SinkLines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(BankDeletionTest, RefusedNamesRemoveNothing)
{
    // An empty name or ".." joined to a path would mean the folder of all user banks or its
    // parent, and "a/b" a folder inside another bank. The files are checked after every name, so a
    // failure tells which one removed something.
    for (const std::string name : {"Factory", "Unknown", "", "..", "a/b"})
    {
        EXPECT_FALSE(Packs().DeleteBank(name, -1)) << name;
        EXPECT_TRUE(fs::exists(UserFolder("Mine") + "/apple")) << name;
        EXPECT_TRUE(fs::exists(FactoryFolder("Basics") + "/Sub")) << name;
        EXPECT_TRUE(fs::exists(PresetsFolder() + "/Mine.json")) << name;
    }
    EXPECT_EQ(mController->mRefilters, 0);
}

TEST_F(BankDeletionTest, AUserBankGoesWithItsFilesFoldersAndRows)
{
    // Without this check the count of 0 after the deletion could also come from a bank that never
    // had rows.
    ASSERT_EQ(PresetsOf("Mine"), 2u);
    EXPECT_TRUE(Packs().DeleteBank("Mine", -1));
    EXPECT_FALSE(fs::exists(UserFolder("Mine")));
    EXPECT_EQ(PresetsOf("Mine"), 0u);
    EXPECT_FALSE(fs::exists(PresetsFolder() + "/Mine.json"));
    EXPECT_FALSE(fs::exists(SharedOf("Mine")));
    EXPECT_EQ(mController->mRefilters, 1);
    EXPECT_TRUE(fs::exists(UserFolder("Drafts") + "/Draft")) << "the other banks stay";
    EXPECT_EQ(PresetsOf("Basics"), 1u);
}

// Presets whose files cannot go keep the bank: its description and shared folder stay, and the
// bank list learns their names; once they can go, the bank goes whole.
TEST_F(BankDeletionTest, PresetsThatCannotGoKeepTheBanksDescriptionAndSharedFolder)
{
    // Both obstacles must leave the same state: the two presets apple and Banana reported as kept,
    // and everything on disk in place. Since nothing is removed, the second obstacle and the final
    // deletion find the bank whole.
    const auto keeps = [&](const char* what) {
        EXPECT_FALSE(Packs().DeleteBank("Mine", -1)) << what;
        EXPECT_EQ(Packs().GetKeptByDeletion().size(), 2u) << what;
        EXPECT_TRUE(fs::exists(UserFolder("Mine") + "/apple")) << what;
        EXPECT_EQ(PresetsOf("Mine"), 2u) << what;
        EXPECT_TRUE(fs::exists(PresetsFolder() + "/Mine.json")) << what;
        EXPECT_TRUE(fs::exists(SharedOf("Mine") + "/sample.wav")) << what;
    };
    {
        CoreTest::UnremovableFolder locked(UserFolder("Mine"));
        // Without the lock the deletion would succeed and the cases after it would have no bank
        // left to test.
        ASSERT_TRUE(locked.IsSet());
        keeps("its folder unremovable");
    }
    {
        // Another connection's write holds the library.
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        JuceKelvoraLib::Database other(mController->GetDatabaseFilePath(), options);
        // Declared after its connection, so the transaction ends before the connection closes at
        // the end of the block.
        JuceKelvoraLib::Database::Transaction held(other);
        ASSERT_TRUE(held.IsOpen());
        const unsigned timeout = Db().GetBusyTimeout();
        // The lock is held by this very thread until the block ends, so waiting cannot help; 20 ms
        // lets a statement on this connection give up soon. The former timeout is put back for the
        // final deletion.
        Db().SetBusyTimeout(20);
        keeps("under the write lock");
        Db().SetBusyTimeout(timeout);
    }
    EXPECT_TRUE(Packs().DeleteBank("Mine", -1));
    // A deletion that succeeds also clears the names the failed ones left.
    EXPECT_TRUE(Packs().GetKeptByDeletion().empty());
    EXPECT_FALSE(fs::exists(UserFolder("Mine")));
    EXPECT_FALSE(fs::exists(PresetsFolder() + "/Mine.json"));
    EXPECT_FALSE(fs::exists(SharedOf("Mine")));
}

TEST_F(BankDeletionTest, AFactoryBankGoesOnlyInSoundDesignMode)
{
    EXPECT_FALSE(Packs().DeleteBank("Basics", -1));
    EXPECT_TRUE(fs::exists(FactoryFolder("Basics") + "/Sub"));
    EXPECT_EQ(PresetsOf("Basics"), 1u);
    EXPECT_EQ(mController->mRefilters, 0);

    // The same bank and the same call as before; the manager's mode is all that differs.
    mManager.mSoundDesign = true;
    EXPECT_TRUE(Packs().DeleteBank("Basics", -1));
    EXPECT_FALSE(fs::exists(FactoryFolder("Basics")));
    EXPECT_EQ(PresetsOf("Basics"), 0u);
    EXPECT_EQ(mController->mRefilters, 1);
}

TEST_F(BankDeletionTest, AFolderWithAStrayFileStaysAndIsLoggedOnce)
{
    std::ofstream(UserFolder("Drafts") + "/notes.txt") << "keep";
    // The deletion counts as done although the folder stays: its preset is gone, and the stray
    // file is not the library's to remove.
    EXPECT_TRUE(Packs().DeleteBank("Drafts", -1));
    EXPECT_FALSE(fs::exists(UserFolder("Drafts") + "/Draft"));
    EXPECT_TRUE(fs::exists(UserFolder("Drafts") + "/notes.txt"));
    EXPECT_EQ(LinesWith("Bank folder not empty: " + UserFolder("Drafts")), 1u);
}

TEST_F(BankDeletionTest, ADescriptionThatCannotBeRemovedIsLoggedUnderItsOwnPath)
{
    // A folder that is not empty in the description's place, and no Shared folder.
    const std::string description = PresetsFolder() + "/Mine.json";
    // The set-up wrote a file at this path, which must go before a folder can take its place. A
    // folder with something in it cannot be removed by a plain remove, which gives the failure the
    // test needs.
    fs::remove(description);
    fs::create_directories(description);
    std::ofstream(description + "/inside") << "x";
    fs::remove_all(SharedOf("Mine"));
    EXPECT_TRUE(Packs().DeleteBank("Mine", -1));
    EXPECT_EQ(LinesWith("could not remove " + description + ": "), 1u);
    // A shared folder that does not exist is no failure and leaves no line, so the description's
    // failure is not reported under the wrong path.
    EXPECT_EQ(LinesWith("could not remove " + SharedOf("Mine")), 0u);
}

TEST_F(BankDeletionTest, ASharedFolderThatIsALinkGoesButNotItsTarget)
{
    const std::string outside = mDir.File("outside");
    fs::create_directories(outside);
    std::ofstream(outside + "/kept.wav") << "x";
    // The real folder from the set-up has to go first, as a link cannot be created over an
    // existing path.
    fs::remove_all(SharedOf("Mine"));
    fs::create_directory_symlink(outside, SharedOf("Mine"));
    EXPECT_TRUE(Packs().DeleteBank("Mine", -1));
    // symlink_status looks at the link itself. A plain exists would follow it, and would report a
    // link left behind with its target deleted as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(SharedOf("Mine"))));
    EXPECT_TRUE(fs::exists(outside + "/kept.wav"));
}
} // namespace
