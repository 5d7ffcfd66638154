// Imports into the banks through the browser's slots: free names, folder banks, the accepted
// extensions, the bank a single file lands in, the batch slots' selection, and the failures
// logged on the way and told in the popup.
#include "SampleBrowserTestSupport.h"
#include "UnremovableFolder.h"

#include <gmock/gmock.h>

#include <sys/resource.h>
#include <unistd.h>

using namespace SampleBrowserSupport;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace
{
class SampleImportTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        mSources = mDir.Path() + "/Sources";
        fs::create_directories(mSources);
    }

    // Empty files below the sources folder; returns the first one's path.
    std::string Source(std::initializer_list<const char*> names, const std::string& folder = "")
    {
        const std::string at = mSources + (folder.empty() ? "" : "/" + folder);
        fs::create_directories(at);
        for (const char* name : names)
            std::ofstream(at + "/" + name) << "RIFF";
        // At least one name has to be given, since the first is read here unchecked.
        // Source({"notes.txt", "KICK.WAV"}, "Drums") writes both files and returns the path of
        // Drums/notes.txt.
        return at + "/" + *names.begin();
    }

    static std::vector<std::string> Entries(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, while ElementsAre compares by position. The
        // sort goes by character code: "(" comes before ".", so "kick(1).wav" precedes "kick.wav".
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string mSources;
};
} // namespace

TEST_F(SampleImportTest, ASampleImportedThreeTimesGetsFreeNames)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    const std::string kick = Source({"kick.wav"});
    // The first round finds kick.wav free, the second takes kick(1).wav and the third kick(2).wav.
    for (int i = 0; i < 3; ++i)
        CallSlot("AddSample", kick);
    EXPECT_THAT(Entries(Path("User/My Bank")), ElementsAre("kick(1).wav", "kick(2).wav", "kick.wav"));
    EXPECT_EQ(Value(), Path("User/My Bank/kick(2).wav")) << "each import becomes the current sample";
    EXPECT_EQ(Highlighted(), Path("User/My Bank/kick(2).wav"));
    EXPECT_TRUE(fs::exists(kick)) << "the source stays";
}

TEST_F(SampleImportTest, AFolderBecomesAUserBankOfItsAcceptedSamples)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    // The folder import matches the extension whatever its case and stays on the top level: of
    // notes.txt, KICK.WAV and sub/hat.wav, just KICK.WAV arrives.
    Source({"notes.txt", "KICK.WAV"}, "Drums");
    Source({"hat.wav"}, "Drums/sub");
    CallSlot("AddFolder", mSources + "/Drums");
    EXPECT_THAT(Entries(Path("User/Drums")), ElementsAre("KICK.WAV"));
    // The trailing separator must not leave the bank without a name. The name is still Drums, and
    // as that bank exists by now, the new one becomes Drums(1).
    CallSlot("AddFolder", mSources + "/Drums/");
    EXPECT_THAT(Entries(Path("User/Drums(1)")), ElementsAre("KICK.WAV"));
    EXPECT_EQ(Shown(), "User/Drums(1)");
    EXPECT_EQ(Browser()->GetCurrentBankList(), &UserBanks());
    EXPECT_NE(Row(UserBanks(), "Drums(1)"), nullptr) << "the banks rebuilt";
    EXPECT_EQ(UserBanks().GetSelectedName(), "Drums(1)");
    EXPECT_EQ(mSignals.back(), "SwitchedToFactoryBankList 0");
}

TEST_F(SampleImportTest, AFolderImportOfAFileChangesNothing)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    const std::string file = Source({"kick.wav"});
    const std::string shown = Shown();
    CallSlot("AddFolder", file);
    EXPECT_EQ(SampleLines(file + " is not a valid folder path."), 1);
    EXPECT_EQ(Shown(), shown);
    EXPECT_THAT(Entries(Path("User")), ElementsAre("Kicks", "My Bank"));
}

TEST_F(SampleImportTest, AFileLandsInTheDefaultUserBankUnlessInSoundDesignMode)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    ASSERT_EQ(Shown(), "Factory/Basic");
    const std::string notes = Source({"notes.txt"});
    // A factory bank is shown, and outside sound design mode it takes no import. The file goes to
    // the bank named by default-user-bank, and the browser switches to the user list to show it.
    // Unlike a folder import, a single file is not filtered by extension.
    CallSlot("AddSample", notes);
    EXPECT_THAT(Entries(Path("User/My Bank")), ElementsAre("notes.txt")) << "any extension";
    EXPECT_EQ(Shown(), "User/My Bank");
    EXPECT_THAT(mSignals, ::testing::Contains("SwitchedToFactoryBankList 0"));

    SoundDesignMode(true);
    // The import above left the user list current, so the factory list is brought back before its
    // Pads row is clicked.
    CallSlot("ViewFactoryBankList", 1);
    Click(*Row(FactoryBanks(), "Pads"));
    CallSlot("AddSample", Source({"pad.wav"}));
    EXPECT_TRUE(fs::exists(Path("Factory/Pads/pad.wav")));
    EXPECT_EQ(Shown(), "Factory/Pads");
    SoundDesignMode(false);
}

TEST_F(SampleImportTest, WithoutAShownBankAFileLandsInTheDefaultUserBank)
{
    // Empty data and no default sample: no bank is loaded, none shown.
    ASSERT_TRUE(BuildBrowser(R"(default-sample="")")) << Error();
    ASSERT_EQ(Browser()->GetShownBankName(), "");
    CallSlot("AddSample", Source({"kick.wav"}));
    EXPECT_THAT(Entries(Path("User/My Bank")), ElementsAre("kick.wav"));
    // An empty bank name, joined as it stands, would put the copy directly in User, outside a
    // bank.
    EXPECT_FALSE(fs::exists(Path("User/kick.wav")));

    // A shown bank name that is no bank folder (a slot's text names it).
    CallSlot("ViewFactoryBankList", 0);
    // Joined as it stands, ".." would turn User/../snare.wav into snare.wav at the root of the
    // samples tree, which the last check rules out.
    Browser()->OnBankSelected("..", false);
    ASSERT_EQ(Shown(), "User/..");
    CallSlot("AddSample", Source({"snare.wav"}));
    EXPECT_TRUE(fs::exists(Path("User/My Bank/snare.wav")));
    EXPECT_FALSE(fs::exists(Path("snare.wav")));
}

TEST_F(SampleImportTest, SeveralFilesAreImportedAndOnlyASingleOneSelected)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    const std::string a = Source({"a.wav", "b.wav"});
    const std::string b = mSources + "/b.wav";
    // The empty pieces after the separators do not count as files, so this is an import of one,
    // and a.wav becomes the current sample.
    CallSlot("AddSamples", a + ";;");
    EXPECT_EQ(Value(), Path("User/My Bank/a.wav"));
    CallSlot("AddSamples", a + ";" + b);
    EXPECT_THAT(Entries(Path("User/My Bank")), ElementsAre("a(1).wav", "a.wav", "b.wav"));
    EXPECT_EQ(Value(), Path("User/My Bank/a.wav")) << "none of two selected";
    EXPECT_EQ(SampleRows().GetItemCount(), 3u) << "refreshed at the end";
}

TEST_F(SampleImportTest, MultipleSamplesSelectOnlyALastFile)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    const std::string a = Source({"a.wav", "b.wav", "notes.txt"});
    const std::string b = mSources + "/b.wav";
    Source({"x.wav"}, "Loops");

    // Here the piece after the last separator decides the selection. It is empty, so both files
    // are copied and the value stays as it was.
    CallSlot("AddMultipleSamples", a + ";" + b + ";");
    EXPECT_EQ(Value(), "") << "a trailing separator: no last file";
    // Both names are taken since the first call, so the copies are a(1).wav and b(1).wav. The last
    // piece names a file, and its copy is selected under the new name.
    CallSlot("AddMultipleSamples", a + ";" + b);
    EXPECT_EQ(Value(), Path("User/My Bank/b(1).wav"));
    // The text may mix files and folders. The folder becomes a bank of its own and is shown; the
    // file before it does not end up in that bank.
    CallSlot("AddMultipleSamples", mSources + "/notes.txt;" + mSources + "/Loops");
    EXPECT_FALSE(fs::exists(Path("User/Loops/notes.txt")));
    EXPECT_THAT(Entries(Path("User/Loops")), ElementsAre("x.wav"));
    EXPECT_EQ(Value(), Path("User/My Bank/b(1).wav")) << "a bank is not selected";
    EXPECT_EQ(Shown(), "User/Loops");
    EXPECT_NE(Row(UserBanks(), "Loops"), nullptr);
}

TEST_F(SampleImportTest, AFailedCopyIsLoggedQuotedAndStillRefreshes)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    CallSlot("ViewFactoryBankList", 0);
    const std::string missing = mSources + "/a\"b&c.wav";
    // Written behind the browser's back: its row can appear just if the list is read again after
    // the failed copy.
    std::ofstream(Path("User/My Bank/new.wav")) << "RIFF";
    CallSlot("AddSample", missing);
    // The source path is logged in quotes with & as the escape sign, so a"b&c.wav reads
    // a&"b&&c.wav, while the target stands plain. The match stops at the colon because the reason
    // for the failure follows.
    EXPECT_EQ(SampleLines("Cannot copy file \"" + mSources + "/a&\"b&&c.wav\" to " + Path("User/My Bank/a\"b&c.wav") +
                          ": "),
              1);
    EXPECT_EQ(Value(), "");
    EXPECT_NE(Row(SampleRows(), Path("User/My Bank/new.wav")), nullptr) << "refreshed";
}

TEST_F(SampleImportTest, AFolderThatCannotBeListedLogsAndImportsNothing)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    const std::string source = mSources + "/Locked";
    Source({"a.wav"}, "Locked");
    // Listing needs a descriptor: with none left the folder cannot be opened, whoever runs
    // the test (the permission bits do not bind every user).
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest unused descriptor, so the numbers below it are taken. If it is 7, a
    // limit of 7 allows 0 to 6 and the next open fails. The hard limit is kept, so the soft one
    // can be raised again.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    CallSlot("AddFolder", source);
    // Restored before the checks, since reading a folder there needs a descriptor too. Making a
    // folder needs none, which is why the empty bank Locked exists.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(SampleLines("Cannot list \"" + source + "\": "), 1);
    EXPECT_THAT(Entries(Path("User/Locked")), ElementsAre());
    EXPECT_EQ(Shown(), "User/Locked") << "the new bank shown";
}

TEST_F(SampleImportTest, NoFreeNameStopsTheImportOfThatFile)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    CallSlot("ViewFactoryBankList", 0);
    const std::string bank = Path("User/My Bank");
    std::ofstream(bank + "/kick.wav") << "RIFF";
    // The bound is inclusive: one number left out would be a free name, and the import would
    // succeed.
    for (int n = 1; n <= SampleBrowser::kMaxFreeNameCandidates; ++n)
        std::ofstream(bank + "/kick(" + std::to_string(n) + ").wav") << "";
    CallSlot("AddSample", Source({"kick.wav"}));
    EXPECT_EQ(SampleLines("No free name for \"" + bank + "/kick.wav\""), 1);
    EXPECT_FALSE(fs::exists(bank + "/kick(10001).wav"));
    EXPECT_EQ(Value(), "");
}

TEST_F(SampleImportTest, FreeNamesCountDotsAndDanglingLinks)
{
    const fs::path folder = mDir.Path() + "/names";
    fs::create_directories(folder / "Drums");
    // An existence test that follows links finds nothing at dangling.wav, yet the name is taken in
    // the folder.
    fs::create_symlink(folder / "gone", folder / "dangling.wav");
    std::ofstream(folder / "kick.v2.wav") << "";
    // The flag marks a folder name, where the number follows the name. For a file it goes before
    // the last dot, so kick.v2.wav keeps .wav as its extension.
    EXPECT_EQ(SampleBrowser::FreeName(folder.string(), "Drums", true), "Drums(1)");
    EXPECT_EQ(SampleBrowser::FreeName(folder.string(), "kick.v2.wav", false), "kick.v2(1).wav");
    EXPECT_EQ(SampleBrowser::FreeName(folder.string(), "new.wav", false), "new.wav");
    EXPECT_EQ(SampleBrowser::FreeName(folder.string(), "dangling.wav", false), "dangling(1).wav");
}

// What the file system refuses is told in the popup, and the lists show what is there.
class SampleFailureTest : public SampleImportTest
{
protected:
    // A failed assertion leaves this helper alone, and the test goes on. Hiding the popup at the
    // end makes the next call prove that it was shown again. The match is partial because the
    // message goes on after the given text.
    void ExpectPopup(const std::string& text)
    {
        ASSERT_TRUE(Popup()->isVisible());
        EXPECT_EQ(Popup()->GetTitleText(), "Import or removal failed");
        EXPECT_THAT(Popup()->GetMessageText(), HasSubstr(text));
        Popup()->setVisible(false);
    }
};

TEST_F(SampleFailureTest, RemovalsInAnUnremovableFolderAreToldAndKeepTheRows)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    CallSlot("ViewFactoryBankList", 0);
    Click(*Row(UserBanks(), "Kicks"));
    const std::string kick = Path("User/Kicks/kick 01.wav");
    const std::vector<std::string> signals = mSignals;
    {
        const CoreTest::UnremovableFolder locked(Path("User/Kicks"));
        if (!locked.IsSet())
            GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
        Browser()->OnRemoveSample(kick);
        ExpectPopup("Cannot remove sample \"" + kick + "\": ");
        EXPECT_THAT(Popup()->GetMessageText(), HasSubstr("It is kept."));
        Browser()->OnRemoveBank("Kicks");
        ExpectPopup("Cannot remove sample bank \"" + Path("User/Kicks") + "\": ");
    }
    // A removal rebuilds the lists through a queued message, so rows dropped by mistake would be
    // missed without this.
    TestWaits::PumpQueued();
    EXPECT_TRUE(fs::exists(kick));
    EXPECT_EQ(Names(SampleRows()), std::vector<std::string>{kick});
    EXPECT_THAT(Names(UserBanks()), ElementsAre("My Bank", "Kicks"));
    EXPECT_EQ(mSignals, signals) << "nothing emitted";
}

TEST_F(SampleFailureTest, ImportsWhereAFileTakesTheTargetAreToldAndShowNoNewBank)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    CallSlot("ViewFactoryBankList", 0);
    Click(*Row(UserBanks(), "My Bank"));
    // The shown bank's folder and the user banks' folder become files.
    fs::remove_all(Path("User/My Bank"));
    // With a regular file in the bank's place nothing can be created below it, whatever rights the
    // user has.
    std::ofstream(Path("User/My Bank")) << "taken";
    CallSlot("AddSample", Source({"kick.wav"}));
    ExpectPopup("Cannot copy file \"" + mSources + "/kick.wav\" to " + Path("User/My Bank/kick.wav") + ": ");
    EXPECT_EQ(Value(), "");

    const std::string shown = Shown();
    fs::remove_all(Path("User"));
    std::ofstream(Path("User")) << "taken";
    Source({"hat.wav"}, "Drums");
    CallSlot("AddFolder", mSources + "/Drums");
    ExpectPopup("Cannot create directory \"" + Path("User/Drums") + "\": ");
    EXPECT_THAT(Popup()->GetMessageText(), HasSubstr("Nothing was imported."));
    EXPECT_EQ(Shown(), shown) << "no bank shown that was not made";
    EXPECT_EQ(Row(UserBanks(), "Drums"), nullptr);
}
