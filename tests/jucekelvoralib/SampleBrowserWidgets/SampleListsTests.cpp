// What the bank list and the sample list show of a samples folder: which folders and files,
// in which order, at which sizes, and how they treat the layout's settings and a folder that
// cannot be listed.
#include "SampleListsTestSupport.h"

using namespace SampleListsSupport;

namespace
{
// Checks the rows that the two lists make from real folders, comparing names, bounds and log
// lines. A typical test builds a layout, sets the list's owner and options, and then calls
// SetFolder, which reads those options and creates the rows, so the options have to be in place
// first. The three flags of SetFolder force a new listing, lock the rows and add the empty entry,
// in that order. Fresh starts a new layout within a test, while the files below mSamples stay
// unless the test removes them, so later parts can see banks left by earlier ones.
class SampleListsTest : public ListFixture
{
};
} // namespace

TEST_F(SampleListsTest, ABankListLaysOutItsRowsFromItsWidth)
{
    ASSERT_TRUE(BuildBankList()) << Error();
    SampleBankList& list = SetUpBanks(true, false);
    list.SetFolder(mSamples, false, false, false);
    EXPECT_EQ(list.GetItemCount(), 0u) << "no factory folder: no rows, no message";
    // The height is one step more than the rows need, so zero rows still give 61.
    EXPECT_EQ(list.getHeight(), 61) << "an empty list is one step high";

    MakeFolders("Factory", {"B", "a", "C", "D"});
    // The folder is the one already shown, so the new banks appear only because the listing is
    // forced.
    list.SetFolder(mSamples, true, false, false);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "C", "D", "a"})) << "by bytes, upper case first";
    // Rows are 51 high at a step of 61, which leaves a gap of 10. Four rows and the spare step
    // give 5 * 61 = 305.
    for (size_t i = 0; i < list.GetItemCount(); ++i)
        EXPECT_EQ(list.GetItem(i)->getBounds(), juce::Rectangle<int>(0, static_cast<int>(i) * 61, 274, 51)) << i;
    EXPECT_EQ(list.getHeight(), 305);
    EXPECT_EQ(list.getWidth(), 300);
    EXPECT_TRUE(Removable(list).empty()) << "factory banks cannot be removed";
}

TEST_F(SampleListsTest, IgnoredBanksAreLeftOutByExactName)
{
    // The empty piece between the two commas has no effect, and "Older" stays because a name has
    // to match as a whole, not by its beginning.
    ASSERT_TRUE(BuildBankList(R"(ignore-banks="Old,,Tmp")")) << Error();
    MakeFolders("Factory", {"Old", "Tmp", "Older", "Keep"});
    SampleBankList& list = SetUpBanks(true, false);
    list.SetFolder(mSamples, false, false, false);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Keep", "Older"}));
}

TEST_F(SampleListsTest, TheDefaultUserBankIsCreatedAndComesFirstAmongTheUserBanks)
{
    ASSERT_TRUE(BuildBankList()) << Error();
    MakeFolders("User", {"Alpha", "Zed"});
    SampleBankList& list = SetUpBanks(false, true);
    list.SetFolder(mSamples, false, false, false);
    // The default bank is listed once, ahead of the byte order that the other user banks follow,
    // and it is the one user bank without a way to be removed.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"My Bank", "Alpha", "Zed"}));
    EXPECT_TRUE(fs::is_directory(mSamples + "/User/My Bank"));
    EXPECT_EQ(Removable(list), (std::vector<std::string>{"Alpha", "Zed"}));

    // With the factory banks it follows the last of them.
    Fresh();
    ASSERT_TRUE(BuildBankList()) << Error();
    MakeFolders("Factory", {"Keys", "Bass"});
    // "My Bank" is still on disk from the first part. With "Def" as the default it is an ordinary
    // bank and sorts between "Alpha" and "Zed".
    SampleBankList& both = SetUpBanks(true, true, "Def");
    both.SetFolder(mSamples, false, false, false);
    EXPECT_EQ(Names(both), (std::vector<std::string>{"Bass", "Keys", "Def", "Alpha", "My Bank", "Zed"}));
}

TEST_F(SampleListsTest, TheBankSubfolderIsInsertedBelowFactoryAndUser)
{
    ASSERT_TRUE(BuildBankList()) << Error();
    MakeFolders("Factory/V", {"Pads"});
    MakeFolders("Factory", {"Elsewhere"});
    SampleBankList& list = SetUpBanks(true, true, "Mine", "V");
    list.SetFolder(mSamples, false, false, false);
    // Only the children of Factory/V are banks here; "Elsewhere" and "V" itself lie one level too
    // high.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Pads", "Mine"}));
    EXPECT_TRUE(fs::is_directory(mSamples + "/User/V/Mine"));
}

TEST_F(SampleListsTest, BankNamesFromTheLayoutMustBePlainFolderNames)
{
    // An empty default bank name is refused, while an empty subfolder is valid and means that none
    // is inserted.
    const struct
    {
        const char* mDefaultBank;
        const char* mSubfolder;
        const char* mLogged;
    } cases[] = {
        {"../x", "", "Invalid sample bank name: ../x"},
        {"", "", "Invalid sample bank name: "},
        {"..", "", "Invalid sample bank name: .."},
        {"a/b", "", "Invalid sample bank name: a/b"},
        {"Mine", "../../etc", "Invalid sample bank name: ../../etc"},
        {"Mine", "..", "Invalid sample bank name: .."},
    };
    for (const auto& c : cases)
    {
        Fresh();
        fs::remove_all(mSamples);
        MakeFolders("User", {"Alpha"});
        ASSERT_TRUE(BuildBankList()) << Error();
        SampleBankList& list = SetUpBanks(false, true, c.mDefaultBank, c.mSubfolder);
        // Lines are matched by substring, so the text for ".." also matches the lines for "../x"
        // and "../../etc". Comparing the counts before and after leaves just the line of this
        // case.
        const int before = SampleLines(c.mLogged);
        list.SetFolder(mSamples, false, false, false);
        EXPECT_EQ(SampleLines(c.mLogged) - before, 1) << c.mDefaultBank << " " << c.mSubfolder;
        // Nothing is created: the samples folder holds what the test made, its parent no "etc".
        std::vector<std::string> made;
        for (const auto& entry : fs::recursive_directory_iterator(mSamples))
            made.push_back(fs::relative(entry.path(), mSamples).string());
        // Directory iteration has no fixed order, so the paths are sorted before they are
        // compared.
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, (std::vector<std::string>{"User", "User/Alpha"})) << c.mDefaultBank;
        // From S/User, "../../etc" would lead to an "etc" beside the samples folder S, which the
        // listing of S above could not reveal.
        EXPECT_FALSE(fs::exists(mDir.Path() + "/etc"));
        // A bad default bank only loses that bank, and "Alpha" is still listed. A bad subfolder
        // leaves no valid place to look, so no user bank is listed.
        const std::vector<std::string> listed =
            std::string(c.mSubfolder).empty() ? std::vector<std::string>{"Alpha"} : std::vector<std::string>{};
        EXPECT_EQ(Names(list), listed) << c.mDefaultBank << " " << c.mSubfolder;
    }
}

TEST_F(SampleListsTest, TheWildcardChoosesTheExtensionsWhateverTheirCase)
{
    // Without a wildcard only .wav files show, in either case. An empty piece at the start lets
    // files without an extension in, as ";*.wav" shows "noext", but an empty piece in the middle
    // does not. Extensions match as a whole: "*.Aif" takes hat.aif and leaves loop.aiff out.
    const struct
    {
        const char* mWildcard;
        std::vector<std::string> mShown;
    } cases[] = {
        {"", {"Snare", "kick"}},
        {R"(wildcard="*.WAV;*.Aif")", {"Snare", "hat", "kick"}},
        {R"(wildcard=";*.wav")", {"Snare", "kick", "noext"}},
        {R"(wildcard="*.aiff;;*.txt")", {"loop", "notes"}},
    };
    const std::string bank = MakeFiles("Factory/Kicks", {"kick.wav", "Snare.WAV", "hat.aif", "loop.aiff", "noext",
                                                          "notes.txt"});
    // A folder whose name fits the wildcard must not become a sample row.
    fs::create_directories(bank + "/sub.wav");
    for (const auto& c : cases)
    {
        Fresh();
        ASSERT_TRUE(BuildSampleList(c.mWildcard)) << Error();
        SampleList& list = SetUpSamples();
        list.SetFolder(bank, false, false, false);
        std::vector<std::string> shown;
        for (size_t i = 0; i < list.GetItemCount(); ++i)
        {
            shown.push_back(list.GetItem(i)->GetText());
            EXPECT_EQ(list.GetItem(i)->getName().toStdString().rfind(bank + "/", 0), 0u) << "named by full path";
        }
        EXPECT_EQ(shown, c.mShown) << c.mWildcard;
    }
}

TEST_F(SampleListsTest, SampleRowsFollowTheItemHeightAtTheInterfaceScale)
{
    // This replaces the root and the builder, so it has to come before the list is built.
    ScaledRoot(1.5f);
    ASSERT_TRUE(BuildSampleList(R"(item-height="30")")) << Error();
    const std::string bank = MakeFiles("Factory/Ten", {"0.wav", "1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "6.wav",
                                                        "7.wav", "8.wav", "9.wav"});
    SampleList& list = SetUpSamples();
    list.SetFolder(bank, false, true, false);
    ASSERT_EQ(list.GetItemCount(), 10u);
    // The item height scales, 30 * 1.5 = 45, but the width does not: 0.969 of 300 is cut to 290.
    // Ten rows and a spare step give 495.
    for (size_t i = 0; i < list.GetItemCount(); ++i)
        EXPECT_EQ(list.GetItem(i)->getBounds(), juce::Rectangle<int>(0, static_cast<int>(i) * 45, 290, 45)) << i;
    EXPECT_EQ(list.getHeight(), 495);
    EXPECT_TRUE(Removable(list).empty()) << "locked rows outside the sound-design mode";

    const std::string empty = MakeFiles("Factory/Empty", {});
    list.SetFolder(empty, false, false, true);
    EXPECT_EQ(Names(list), std::vector<std::string>{"None"});
    EXPECT_TRUE(list.GetItem(0)->IsEmptyEntry());
    // The empty entry counts as a row: 45 for it and 45 for the spare step.
    EXPECT_EQ(list.getHeight(), 90);
}

TEST_F(SampleListsTest, AnItemHeightOverAThousandIsRefused)
{
    BuildSampleList(R"(item-height="5000")");
    EXPECT_EQ(Samples(), nullptr);
    EXPECT_TRUE(Logged("attribute item-height too big: 5000") ||
                Error().find("attribute item-height too big: 5000") != std::string::npos)
        << "the reader's report: " << Error();

    Fresh();
    ASSERT_TRUE(BuildSampleList(R"(item-height="0")")) << Error();
    EXPECT_EQ(Samples()->mItemHeight, 1.0f) << "at least a pixel";
}

TEST_F(SampleListsTest, ShowingAFolderRebuildsTheRowsOnlyWhenItChangesOrIsForced)
{
    ASSERT_TRUE(BuildSampleList()) << Error();
    const std::string bank = MakeFiles("User/Kicks", {"a.wav", "b.wav"});
    SampleList& list = SetUpSamples();
    list.SetFolder(bank, false, false, false);
    // Kept only to compare addresses: the same pointer after the second call shows that the rows
    // were not rebuilt. The forced call further down makes new rows, so it must not be used after
    // that.
    const SampleBrowserItem* first = list.GetItem(0);
    MakeFiles("User/Kicks", {"c.wav"});
    list.SetFolder(bank, false, false, false);
    EXPECT_EQ(list.GetItem(0), first) << "the same rows";
    EXPECT_EQ(list.GetItemCount(), 2u) << "not listed again";

    list.SetFolder(mSamples + "/User/Gone", true, false, false);
    EXPECT_EQ(list.GetFolder(), bank) << "a missing folder changes nothing, even forced";
    EXPECT_EQ(list.GetItemCount(), 2u);

    list.SetFolder(bank, true, false, false);
    EXPECT_EQ(list.GetItemCount(), 3u) << "forced: listed again";
}

TEST_F(SampleListsTest, AFolderThatCannotBeListedShowsWhatWasReadAndLogs)
{
    ASSERT_TRUE(BuildSampleList()) << Error();
    const std::string bank = MakeFiles("User/Kicks", {"a.wav"});
    SampleList& list = SetUpSamples();
    list.SetFolder(bank, false, false, false);
    // A path that exists but is no folder: listing it fails as an unreadable folder does.
    const std::string file = bank + "/a.wav";
    // Unlike a missing folder, which leaves the list as it was, this path exists and replaces the
    // old rows. The empty entry is added although the listing fails.
    EXPECT_NO_THROW(list.SetFolder(file, false, false, true));
    EXPECT_EQ(SampleLines("Failed to list sample folder: " + file + ": Not a directory"), 1);
    EXPECT_EQ(Names(list), std::vector<std::string>{"None"}) << "nothing was read";

    Fresh();
    ASSERT_TRUE(BuildBankList()) << Error();
    fs::create_directories(mSamples + "/Factory");
    // The folder is removed so that a plain file can take its name. "Kicks" in the user banks
    // comes from the first part of the test.
    fs::remove_all(mSamples + "/Factory");
    std::ofstream(mSamples + "/Factory") << "not a folder";
    SampleBankList& banks = SetUpBanks(true, true);
    EXPECT_NO_THROW(banks.SetFolder(mSamples, false, false, false));
    EXPECT_EQ(SampleLines("Failed to list sample folder: " + mSamples + "/Factory"), 1);
    EXPECT_EQ(Names(banks), (std::vector<std::string>{"My Bank", "Kicks"})) << "the user banks still listed";

    // A user folder that cannot be made: logged, no user banks.
    Fresh();
    ASSERT_TRUE(BuildBankList()) << Error();
    fs::remove_all(mSamples + "/User");
    // With a file in the place of "User", the default bank's folder cannot be created below it.
    std::ofstream(mSamples + "/User") << "not a folder";
    SampleBankList& users = SetUpBanks(false, true);
    EXPECT_NO_THROW(users.SetFolder(mSamples, false, false, false));
    EXPECT_EQ(SampleLines("Failed to create sample default user bank directory: "), 1);
    EXPECT_TRUE(Names(users).empty());
}

TEST_F(SampleListsTest, AListMustSitDirectlyInAZoomableComponent)
{
    // The smart component "H" stands between the zoomable component and the list, so the list's
    // direct parent has the wrong type.
    const std::string body =
        R"(<components x="0" y="0" w="PW" h="PH"><zoomablecomponent title="Z" x="0" y="0" w="300" h="200" )"
        R"(attached_comp="H"><smartcomponent title="H" x="0" y="0" w="300" h="200">)"
        R"(<samplelist title="L" x="0" y="0" w="300" h="100"/></smartcomponent></zoomablecomponent>)" +
        MessagePopupFixture::PopupElement("MessagePopup", 200, 150, 400, 200, "hide=\"1\"") + "</components>";
    // The list's pass after the tree fails the build; the list built stays.
    EXPECT_FALSE(Build(body));
    EXPECT_TRUE(Logged("Parent of SampleBrowserList \"L\" should be a zoomablecomponent"));
    // The list can still be found after the failed build, which is why its parent can be asked for
    // here.
    EXPECT_EQ(Samples()->GetZoomableParent(), nullptr);

    Fresh();
    ASSERT_TRUE(BuildSampleList()) << Error();
    EXPECT_EQ(Samples()->GetZoomableParent(), dynamic_cast<ZoomableComponent*>(Find("Z")));
    EXPECT_EQ(Samples()->GetPopup(), dynamic_cast<JuceKelvoraLib::DeclarativeUI::IMessagePopup*>(Popup()));
}
