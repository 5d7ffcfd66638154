// An instrument's samples folder: the shared data folder's when it is usable, else the
// installation's, else none; a file-system error rejects a candidate and throws nothing.

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "basictools/Resources.h"

#include "CoreTestSupport.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace SamplesFolderTest
{
namespace fs = std::filesystem;
using JuceKelvoraLib::ISamplesManager;

// Works on a data home and an installation folder inside the test's temporary folder. Shared and
// Installed name the two candidates, and Find passes both roots in, so the user's real folders
// play no part.
class SamplesFolderTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ndescription info\n");
        fs::create_directories(mBase);
    }

    void TearDown() override
    {
        // Closed folders open again, so that the temporary folder can go.
        for (const std::string& closed : mClosed)
        {
            // Errors are ignored because a closed folder may have been removed since, as happens
            // between the table's cases.
            std::error_code ignored;
            fs::permissions(closed, fs::perms::owner_all, ignored);
        }
        LogTest::TearDown();
    }

public:
    // The case tables' set-ups build through these.
    std::string Shared(const std::string& instrument) const
    {
        // An empty instrument name gives the Samples folder itself, without a trailing slash.
        return mData + "/Kelvora/Samples" + (instrument.empty() ? "" : "/" + instrument);
    }
    std::string Installed(const std::string& instrument) const
    {
        return mBase + "/data/sample" + (instrument.empty() ? "" : "/" + instrument);
    }

    // The entry matters because an empty shared folder gives way to the installation's.
    static void MakeFolder(const std::string& path, bool withEntry)
    {
        fs::create_directories(path);
        if (withEntry)
            CoreTest::WriteFile(path + "/kick.wav", "RIFF");
    }

    void Close(const std::string& path)
    {
        // The path is remembered so that TearDown can open it again.
        fs::permissions(path, fs::perms::none);
        mClosed.push_back(path);
    }

protected:
    std::string Find(const std::string& instrument) const
    {
        return ISamplesManager::FindSamplesFolder(instrument, mData, mBase);
    }

    bool Logged(const std::string& text) const
    {
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // mDir belongs to the base class, so it exists before these initialisers run.
    std::string mData = mDir.File("data-home");
    std::string mBase = mDir.File("install");
    std::vector<std::string> mClosed;
};

// An empty shared folder loses even to an empty installed one, yet is still taken when there is no
// other. A closed folder or a plain file at the shared path loses to the installation's.
TEST_F(SamplesFolderTest, TheSharedFolderWinsWhenUsableElseTheInstallationsElseNone)
{
    const struct
    {
        const char* mWhat;
        std::function<void(SamplesFolderTest&)> mSetUp;
        bool mShared; // else the installation's, when mInstalled
        bool mInstalled;
    } cases[] = {
        {"both", [](SamplesFolderTest& t) { MakeFolder(t.Shared("Inst"), true); MakeFolder(t.Installed("Inst"), false); },
         true, false},
        {"the shared one empty",
         [](SamplesFolderTest& t) { MakeFolder(t.Shared("Inst"), false); MakeFolder(t.Installed("Inst"), false); },
         false, true},
        {"the shared one closed to everyone",
         [](SamplesFolderTest& t) {
             MakeFolder(t.Shared("Inst"), true);
             MakeFolder(t.Installed("Inst"), false);
             t.Close(t.Shared("Inst"));
         },
         false, true},
        {"the shared one empty and no other", [](SamplesFolderTest& t) { MakeFolder(t.Shared("Inst"), false); }, true,
         false},
        {"the shared one an empty file",
         [](SamplesFolderTest& t) {
             MakeFolder(t.Shared(""), true);
             CoreTest::WriteFile(t.Shared("Inst"), "");
             MakeFolder(t.Installed("Inst"), true);
         },
         false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // Each case gets a fresh fixture within the one test. TearDown runs first because it
        // reopens closed folders, which remove_all could not otherwise empty, and SetUp then
        // creates the installation folder again. The framework's own SetUp and TearDown enclose
        // the loop, so the calls stay paired.
        TearDown();
        std::error_code ignored;
        fs::remove_all(mData, ignored);
        fs::remove_all(mBase, ignored);
        SetUp();
        c.mSetUp(*this);
        const std::string expected = c.mShared ? Shared("Inst") : Installed("Inst");
        EXPECT_EQ(Find("Inst"), expected);
        EXPECT_TRUE(Logged("[CONF] Samples located on " + expected));
    }
}

TEST_F(SamplesFolderTest, NeitherFolderGivesNoneAndSaysSo)
{
    // SetUp has created the installation root but no sample folder in it, so both candidates are
    // missing.
    EXPECT_EQ(Find("Inst"), "");
    EXPECT_TRUE(Logged("[CONF] No samples folder defined."));
}

TEST_F(SamplesFolderTest, AnEmptyInstrumentNameGivesTheSamplesFolderItself)
{
    // The instrument's folder is itself the entry that makes the Samples folder non-empty.
    MakeFolder(Shared("Inst"), true);
    EXPECT_EQ(Find(""), mData + "/Kelvora/Samples");
}

// A folder above the shared candidate that cannot be searched (closed, or a link loop, which
// even a superuser cannot follow) is an error other than "not found".
TEST_F(SamplesFolderTest, AFileSystemErrorAboveTheSharedFolderRejectsItWithoutThrowing)
{
    for (const bool withInstalled : {true, false})
    {
        SCOPED_TRACE(withInstalled ? "with the installation's folder" : "without");
        std::error_code ignored;
        // Clears what the previous round left, since the second round must find no installed
        // folder.
        fs::remove_all(mBase, ignored);
        if (withInstalled)
            MakeFolder(Installed("Inst"), true);
        fs::create_directories(mData);
        fs::remove_all(mData + "/Kelvora", ignored);
        // The link points to itself, so resolving any path through it fails with a loop error.
        fs::create_directory_symlink(mData + "/Kelvora", mData + "/Kelvora");
        const std::string expected = withInstalled ? Installed("Inst") : std::string();
        std::string found;
        EXPECT_NO_THROW(found = Find("Inst"));
        EXPECT_EQ(found, expected);
        // Removes the link itself without following it, which makes room for a real folder of the
        // same name.
        fs::remove(mData + "/Kelvora");
        MakeFolder(Shared("Inst"), true);
        // Permission bits do not stop a superuser, so the closed folder is tried as an ordinary
        // user.
        CoreTest::AsUnprivilegedUser({mDir.Path()}, [&] {
            Close(mData + "/Kelvora");
            EXPECT_NO_THROW(found = Find("Inst"));
            EXPECT_EQ(found, expected);
            // Opened here rather than left to TearDown, because the next round has to delete this
            // folder.
            fs::permissions(mData + "/Kelvora", fs::perms::owner_all);
        });
    }
}

// The lookup's folders come from the resources: the data home the environment names and the
// installation's folder.
TEST_F(SamplesFolderTest, TheSharedFolderIsBelowTheDataHome)
{
    // The variable ends in a slash and the expected path has no doubled one, so the lookup must
    // cope with both spellings.
    const CoreTest::ScopedEnv dataHome("XDG_DATA_HOME", mData + "/");
    // Dropping the shared instance makes the next lookup create one that sees the new variable.
    Resources::DeleteInstance();
    MakeFolder(Shared("Inst"), true);
    EXPECT_EQ(ISamplesManager::FindSamplesFolder("Inst"), Shared("Inst"));
    // Dropped again so that later tests do not inherit an instance tied to this temporary folder.
    Resources::DeleteInstance();
}
} // namespace SamplesFolderTest
