// The sample browser: creation and wiring, following the bound parameter, picking, stepping,
// its slots and keys, and the removal of user samples and banks.
#include "SampleBrowserTestSupport.h"

#include <gmock/gmock.h>

using namespace SampleBrowserSupport;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
class SampleBrowserTest : public BrowserFixture
{
};

// The first parameter is the slot selector, the three after it are the sample parameters. It takes
// the place of param="1", so a test passes empty params along with it.
const char* const kMultiSlot = R"(<params><multiple_params param="10"/><multiple_params param="11"/>)"
                               R"(<multiple_params param="12"/><multiple_params param="13"/></params>)";
} // namespace

TEST_F(SampleBrowserTest, CreationRefusesWhatCannotWork)
{
    // A slot selector with 2 values for 3 sample parameters.
    mParams[kSelectorParam].mIsData = false;
    mParams[kSelectorParam].mItemCount = 2;
    for (uint32_t id : {11u, 12u, 13u})
        mParams[id];
    struct SCase
    {
        const char* mWhat;
        std::function<bool()> mBuild;
        const char* mText;
    };
    const std::vector<SCase> cases = {
        {"slots and samples differ",
         [&] { return BuildBrowser("", "", true, true, kMultiSlot); },
         "SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples."},
        {"a float parameter",
         [&] {
             mParams[kSampleParam].mIsData = false;
             return BuildBrowser();
         },
         "SampleBrowser : Sample path param must be a data."},
        {"no root",
         [&] {
             mManager.mRoot.clear();
             return BuildBrowser();
         },
         "SampleBrowser : sample root folder not defined."},
        {"no import sample button", [&] { return BuildBrowser("", R"(param="1")", true, false); },
         "SampleBrowser : couldn't find import sample button."},
    };
    for (const SCase& each : cases)
    {
        Fresh();
        // The second case leaves a float parameter behind and the third an empty root. Both are
        // put back before the next build, or a later case would fail for an earlier one's reason.
        mParams[kSampleParam].mIsData = true;
        mManager.mRoot = mSamples;
        EXPECT_FALSE(each.mBuild()) << each.mWhat;
        EXPECT_THAT(Error(), HasSubstr(each.mText)) << each.mWhat;
    }
}

TEST_F(SampleBrowserTest, AMissingImportButtonFailsAfterTheListsAndTwoButtonsWereWired)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    const SampleBrowser::SSettings settings{mSamples, "Basic", "Init", "My Bank", ""};
    // Made by hand under the name B, so its parts have to be called B_FactoryBankList, B_Close and
    // so on. They are added before UpdateAfterChildrenLoading, which looks them up; B_ImportSample
    // is the one left out.
    SampleBrowser browser("B", mLayout.get(), {kSampleParam}, settings);
    auto* factory = new SampleBankList("B_FactoryBankList");
    auto* user = new SampleBankList("B_UserBankList");
    auto* samples = new SampleList("B_SampleList");
    auto* close = new SmartComponent("B_Close");
    auto* folder = new SmartComponent("B_ImportFolder");
    for (SmartComponent* child : std::vector<SmartComponent*>{factory, user, samples, close, folder})
        browser.AddChildWithRelativeBounds(child);
    try
    {
        browser.UpdateAfterChildrenLoading();
        // Reached just when nothing was thrown, so a missing exception fails the test and does not
        // pass in silence.
        ADD_FAILURE() << "no import sample button";
    }
    catch (const CException& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("SampleBrowser : couldn't find import sample button."));
        EXPECT_THAT(error.what(), HasSubstr("SampleBrowser"));
    }
    // The throw undoes nothing: the lists and the two buttons were handled before the missing one
    // was looked for, and they keep their owner, flags and listener.
    EXPECT_EQ(factory->mOwner, static_cast<SampleBankList::Owner*>(&browser));
    EXPECT_TRUE(factory->mShowFactoryBanks && !factory->mShowUserBanks);
    EXPECT_TRUE(user->mShowUserBanks && !user->mShowFactoryBanks);
    EXPECT_EQ(samples->mOwner, static_cast<SampleList::Owner*>(&browser));
    EXPECT_EQ(samples->mEmptyEntryName, "Init");
    EXPECT_TRUE(close->HasListener(&browser));
    EXPECT_TRUE(folder->HasListener(&browser));
}

TEST_F(SampleBrowserTest, WithoutThePopupTheBrowserIsBuiltAndTheBuildFails)
{
    // The browser's pass after the tree fails the build; the browser built stays.
    EXPECT_FALSE(BuildBrowser("", R"(param="1")", false));
    // The build reports failure, yet the tree keeps the browser, so the calls below reach a live
    // object whose popup is null.
    ASSERT_NE(Browser(), nullptr);
    EXPECT_EQ(Browser()->GetMessagePopup(), nullptr);
    bool logged = false;
    for (const std::string& line : SinkLines())
        logged = logged || line.find("Mandatory component MessagePopup not found") != std::string::npos;
    EXPECT_TRUE(logged);
    // A refused pick then reaches only the log.
    Browser()->OnSampleSelected(std::string(300, 'x'), false);
    EXPECT_EQ(SampleLines("The selected sample path is too long"), 1);
}

TEST_F(SampleBrowserTest, TheParameterDecidesTheLoadedBankAndName)
{
    struct SCase
    {
        std::string mRoot;
        std::string mValue;
        std::string mSubfolder;
        std::string mLoaded;
    };
    fs::create_directories(mSamples + "/Inst");
    fs::create_directories(mSamples + "/Factory/V");
    // The bank comes from the path when that lies below Factory or User of the root, and a
    // subfolder counts as part of the folder: User/V/Pads/a.wav gives User/V, Pads and a.
    // Otherwise the default factory bank stands in while the name still comes from the file, so
    // /elsewhere/kick.wav gives Factory/Basic/kick.
    const std::vector<SCase> cases = {
        {mSamples, Path("User/Kicks/kick 01.wav"), "", "User/Kicks/kick 01"},
        {mSamples, Path("Other/Pads/a.wav"), "", "Factory/Basic/a"},
        {mSamples, "/elsewhere/kick.wav", "", "Factory/Basic/kick"},
        {mSamples, Path("User/V/Pads/a.wav"), "V", "User/V/Pads/a"},
        // The root's name is a prefix of another folder's: that folder lies outside.
        {mSamples + "/Inst", mSamples + "/Inst2/Factory/B/x.wav", "", "Factory/Basic/x"},
        {mSamples + "/Inst", mSamples + "/Inst/Factory/B/x.wav", "", "Factory/B/x"},
    };
    for (const SCase& each : cases)
    {
        Fresh();
        mManager.mRoot = each.mRoot;
        // Set before the build, because the browser reads its parameter while it is created and no
        // notification is sent here.
        mParams[kSampleParam].mValue = each.mValue;
        ASSERT_TRUE(BuildBrowser(each.mSubfolder.empty() ? "" : "bank-subfolder=\"" + each.mSubfolder + "\""))
            << Error();
        EXPECT_EQ(Loaded(), each.mLoaded) << each.mValue;
    }
}

TEST_F(SampleBrowserTest, ASubfolderListsTheFactoryBanksBelowIt)
{
    MakeFiles("Factory/V/Strings", {"s.wav"});
    // With the subfolder V the bank folder becomes Factory/V, and Strings is a bank in it. Basic,
    // Pads and Zero lie beside V, so they are not listed.
    mParams[kSampleParam].mValue = Path("Factory/V/Strings/s.wav");
    ASSERT_TRUE(BuildBrowser(R"(bank-subfolder="V")")) << Error();
    EXPECT_EQ(Loaded(), "Factory/V/Strings/s");
    EXPECT_EQ(Names(FactoryBanks()), std::vector<std::string>{"Strings"});
    EXPECT_EQ(Highlighted(), Path("Factory/V/Strings/s.wav"));
}

TEST_F(SampleBrowserTest, EmptyDataStandForTheDefaultSample)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    // A real sample comes first so that the empty value is a change: the bank has to go back from
    // User/Kicks to Factory/Basic, not just keep what creation chose.
    SetFromElsewhere(kSampleParam, Path("User/Kicks/kick 01.wav"));
    SetFromElsewhere(kSampleParam, "");
    EXPECT_EQ(Loaded(), "Factory/Basic/Init");
    EXPECT_EQ(mSignals.back(), "FileNameChanged Init");
    EXPECT_EQ(Highlighted(), "Init") << "the extra entry";

    Fresh();
    mParams[kSampleParam].mValue.clear();
    // Without a default sample there is nothing to go back to: the bank of the last sample stays,
    // its name becomes empty, and the signal says Empty.
    ASSERT_TRUE(BuildBrowser(R"(default-sample="")")) << Error();
    SetFromElsewhere(kSampleParam, Path("User/Kicks/kick 01.wav"));
    SetFromElsewhere(kSampleParam, "");
    EXPECT_EQ(Loaded(), "User/Kicks/") << "the bank kept";
    EXPECT_EQ(mSignals.back(), "FileNameChanged Empty");
}

TEST_F(SampleBrowserTest, APickWritesThePathAndALongerOneIsRefused)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    Browser()->OpenComponent("");
    Click(*Row(SampleRows(), Path("Factory/Basic/b2.wav")));
    EXPECT_EQ(Value(), Path("Factory/Basic/b2.wav"));
    EXPECT_EQ(Highlighted(), Path("Factory/Basic/b2.wav"));
    EXPECT_EQ(mSignals.back(), "FileNameChanged b2");

    // One slash and kMaxSamplePathLength - 1 letters make exactly the limit, 256 characters, which
    // is accepted; one letter more makes 257 and is refused. The test creates no such file, so the
    // pick does not depend on the file being there.
    const std::string longest = "/" + std::string(SampleBrowser::kMaxSamplePathLength - 1, 'a');
    Browser()->OnSampleSelected(longest, false);
    EXPECT_EQ(Value().size(), 256u);

    const std::string tooLong = longest + "b";
    Browser()->OnSampleSelected(tooLong, false);
    EXPECT_EQ(Value(), longest) << "unchanged";
    EXPECT_EQ(SampleLines("The selected sample path is too long to be loaded. (" + tooLong + ")."), 1);
    ASSERT_TRUE(Popup()->isVisible());
    EXPECT_EQ(Popup()->GetTitleText(), "Loading failed");
    EXPECT_EQ(Popup()->GetMessageText(), "Failed to load sample: Sample path is too long.");
    EXPECT_EQ(Popup()->GetButton(0)->GetText(), "OK");
}

TEST_F(SampleBrowserTest, TheLoadedSampleIsHighlightedByItsPathWhateverItsDots)
{
    MakeFiles("Factory/Pads", {"kick.v2.wav"});
    mParams[kSampleParam].mValue = Path("Factory/Pads/kick.v2.wav");
    ASSERT_TRUE(BuildBrowser()) << Error();
    EXPECT_EQ(Highlighted(), Path("Factory/Pads/kick.v2.wav"));
    EXPECT_EQ(mSignals.empty() ? "" : mSignals.back(), "");
    // The rows of Pads are a.wav, kick.v2.wav and p2.wav, so the step reaches p2.wav just if it
    // starts from the highlighted middle row.
    Browser()->StepSample(1);
    EXPECT_EQ(Value(), Path("Factory/Pads/p2.wav")) << "the row after it";
}

TEST_F(SampleBrowserTest, SteppingSkipsEmptyBanksBothWays)
{
    mParams[kSampleParam].mValue = Path("Factory/Pads/p2.wav");
    // An empty default-sample keeps the extra Init entry out of the rows, so the steps meet files
    // alone.
    ASSERT_TRUE(BuildBrowser(R"(default-sample="")")) << Error();
    EXPECT_THAT(Names(FactoryBanks()), ElementsAre("Basic", "Pads", "Zero"));
    Browser()->StepSample(1);
    EXPECT_EQ(Value(), Path("Factory/Basic/b1.wav")) << "Zero skipped, round to the first bank";
    Browser()->StepSample(-1);
    EXPECT_EQ(Value(), Path("Factory/Pads/p2.wav")) << "back past Zero to the last of Pads";
    Browser()->StepSample(-1);
    EXPECT_EQ(Value(), Path("Factory/Pads/a.wav"));
}

TEST_F(SampleBrowserTest, UpWithNothingSelectedChangesTheBank)
{
    // A path outside the root loads as the default bank Basic, which has no row for it. With no
    // row selected, a step up moves to the bank before Basic: that wraps round to Zero, which is
    // empty, and goes on to the last row of Pads.
    mParams[kSampleParam].mValue = "/elsewhere/x.wav";
    ASSERT_TRUE(BuildBrowser(R"(default-sample="")")) << Error();
    EXPECT_EQ(Highlighted(), "(none)");
    Browser()->StepSample(-1);
    EXPECT_EQ(Value(), Path("Factory/Pads/p2.wav")) << "from Basic back to the last of Pads";
}

TEST_F(SampleBrowserTest, AStepFirstReturnsToTheLoadedBank)
{
    mParams[kSampleParam].mValue = Path("Factory/Basic/b1.wav");
    ASSERT_TRUE(BuildBrowser(R"(default-sample="")")) << Error();
    Browser()->OpenComponent("");
    // The click changes what is shown and not what is loaded. The step starts from the loaded
    // b1.wav and gives b2.wav; counted from the shown bank it would give a row of Pads.
    Click(*Row(FactoryBanks(), "Pads"));
    EXPECT_EQ(Shown(), "Factory/Pads");
    EXPECT_EQ(Highlighted(), "(none)");
    Browser()->StepSample(1);
    EXPECT_EQ(Value(), Path("Factory/Basic/b2.wav"));
}

TEST_F(SampleBrowserTest, InMultiSlotModeOnlyTheCurrentSlotIsFollowed)
{
    mParams[kSelectorParam].mIsData = false;
    // Three selector values match the three sample parameters 11 to 13, the condition that the
    // creation test breaks with 2. The index starts at 0, which stands for parameter 11.
    mParams[kSelectorParam].mItemCount = 3;
    mParams[11].mValue = Path("Factory/Basic/b1.wav");
    mParams[12].mValue = Path("User/Kicks/kick 01.wav");
    mParams[13];
    ASSERT_TRUE(BuildBrowser("", "", true, true, kMultiSlot)) << Error();
    EXPECT_FALSE(Browser()->IsSingleParam());
    EXPECT_EQ(Browser()->GetNbSamples(), 3u);
    EXPECT_EQ(Loaded(), "Factory/Basic/b1");

    // The value changes while its slot is not current, so nothing is loaded now. The change of
    // slot below reads the parameter afresh and finds a.wav, not the kick it held at creation.
    SetFromElsewhere(12, Path("Factory/Pads/a.wav"));
    EXPECT_EQ(Loaded(), "Factory/Basic/b1") << "another slot's sample";

    mParams[kSelectorParam].mItemIndex = 1;
    Notify(kSelectorParam);
    EXPECT_EQ(Loaded(), "Factory/Pads/a");
    EXPECT_EQ(Shown(), "Factory/Basic") << "the shown bank kept";
    // A pick goes to the parameter of the current slot: index 1 is parameter 12, and parameter 11
    // keeps b1.wav.
    Browser()->OnSampleSelected(Path("Factory/Pads/p2.wav"), false);
    EXPECT_EQ(Value(12), Path("Factory/Pads/p2.wav"));
    EXPECT_EQ(Value(11), Path("Factory/Basic/b1.wav"));
}

TEST_F(SampleBrowserTest, SlotsPickBanksAndLists)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    std::string shownAtWrite;
    // The shown bank is read from inside the write, which proves the order: the bank is shown
    // first, the value written after.
    mParams[kSampleParam].mOnWrite = [&] { shownAtWrite = Shown(); };
    CallSlot("LoadInSampleRoot", "Pads/a.wav");
    EXPECT_EQ(shownAtWrite, "Factory/Pads");
    EXPECT_EQ(Value(), "a.wav") << "written as it stands";
    // The text has to be one bank and one name. Two slashes or none leave the value alone.
    for (const char* ignored : {"a/b/c", "x"})
    {
        CallSlot("LoadInSampleRoot", ignored);
        EXPECT_EQ(Value(), "a.wav") << ignored;
    }

    struct SCase
    {
        int mValue;
        bool mFactory;
    };
    // Values above zero mean the factory list; zero and below mean the user list.
    for (const SCase& each : std::vector<SCase>{{0, false}, {-1, false}, {1, true}, {2, true}})
    {
        CallSlot("ViewFactoryBankList", each.mValue);
        EXPECT_EQ(Browser()->GetCurrentBankList(), each.mFactory ? &FactoryBanks() : &UserBanks()) << each.mValue;
        EXPECT_EQ(Browser()->IsFactoryListShown(), each.mFactory) << each.mValue;
    }
    EXPECT_EQ(Shown(), "Factory/Basic") << "the list's selected bank";

    // The browser's own announcement comes back through a connection: ignored.
    mOnSwitched = [&](int) { CallSlot("ViewFactoryBankList", 1); };
    // AddSample moves to the user list and announces it, and the handler above answers by asking
    // for the factory list in the middle of that call. If the slot obeyed, the import would end on
    // the wrong list.
    Browser()->AddSample(Path("Factory/Pads/a.wav"), true, false);
    EXPECT_EQ(Browser()->GetCurrentBankList(), &UserBanks());
}

TEST_F(SampleBrowserTest, ButtonsAndDoubleClicks)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    Browser()->OpenComponent("");
    ASSERT_TRUE(Browser()->isVisible());
    // The layout connects nothing to these two signals, so a click leaves just its record.
    Click(*Find("SB_ImportFolder"));
    Click(*Find("SB_ImportSample"));
    EXPECT_THAT(mSignals, ::testing::IsSupersetOf({"OpenFolderNavigator", "OpenFileNavigator"}));
    SampleBrowserItem& row = *Row(SampleRows(), "Init");
    SampleRows().onSmartComponentDoubleClicked(&row, EventOn(row));
    EXPECT_FALSE(Browser()->isVisible()) << "a double click on the default entry closes";
    Browser()->OpenComponent("");
    Click(*Find("SB_Close"));
    EXPECT_FALSE(Browser()->isVisible());
}

TEST_F(SampleBrowserTest, KeysStepAndOtherKeysAreLeft)
{
    mParams[kSampleParam].mValue = Path("Factory/Basic/b1.wav");
    ASSERT_TRUE(BuildBrowser(R"(default-sample="")")) << Error();
    // True tells the caller that the key was used. The letter gives false, so the key is left for
    // others to handle.
    EXPECT_TRUE(Browser()->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(Value(), Path("Factory/Basic/b2.wav"));
    EXPECT_TRUE(Browser()->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(Value(), Path("Factory/Basic/b1.wav"));
    EXPECT_FALSE(Browser()->keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(Value(), Path("Factory/Basic/b1.wav"));
}

TEST_F(SampleBrowserTest, AFailingWriteIsLoggedAndTheBrowserStays)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    mParams[kSampleParam].mThrowOnWrite = true;
    // SetData throws before it stores, so the value stays empty. The slot and the key press both
    // keep the exception from the caller and log it, hence the two lines, and the key still counts
    // as used.
    CallSlot("LoadInSampleRoot", "Pads/a.wav");
    EXPECT_TRUE(Browser()->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(Value(), "");
    int logged = 0;
    for (const std::string& line : SinkLines())
        logged += line.find("parameter refused") != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 2);
    mParams[kSampleParam].mThrowOnWrite = false;
    // The same browser writes again once the parameter accepts, so a failed write leaves no state
    // that blocks the next one.
    CallSlot("LoadNext");
    EXPECT_FALSE(Value().empty());
}

TEST_F(SampleBrowserTest, DeletingTheLoadedUserBankEmptiesTheLoaderAfterTheMessage)
{
    // The sample is set in two places, the browser's parameter and the loader's slot, because the
    // removal treats them differently: the slot is emptied through the RemovedFolder connection,
    // the parameter is left alone.
    mParams[kSampleParam].mValue = Path("User/Kicks/kick 01.wav");
    mManager.mSamples[kLoaderParam].mName = Path("User/Kicks/kick 01.wav");
    ASSERT_TRUE(BuildBrowser()) << Error();
    Browser()->OpenComponent("");
    EXPECT_EQ(Shown(), "User/Kicks");
    EXPECT_THAT(Names(UserBanks()), ElementsAre("My Bank", "Kicks"));
    // Another bank is shown before the removal, so the check on the shown bank tells that it stays
    // when the deleted one was loaded but not shown.
    Click(*Row(UserBanks(), "My Bank"));

    Browser()->OnRemoveBank("Kicks");
    EXPECT_FALSE(fs::exists(Path("User/Kicks")));
    EXPECT_EQ(Shown(), "User/My Bank");
    EXPECT_EQ(Loaded(), "Factory/Basic/") << "the default factory bank, no name";
    EXPECT_EQ(Value(), Path("User/Kicks/kick 01.wav")) << "the browser changes no parameter";
    EXPECT_EQ(mSignals.back(), "RemovedFolder " + Path("User/Kicks"));
    // Already empty before messages are pumped, so the connected loader is called within
    // OnRemoveBank, while the rows wait for a queued message.
    EXPECT_EQ(mManager.mSamples[kLoaderParam].mName, "") << "the loader's slot emptied";
    EXPECT_THAT(Names(UserBanks()), ElementsAre("My Bank", "Kicks")) << "rows kept until the message";
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Names(UserBanks()).size() == 1; }));
}

TEST_F(SampleBrowserTest, DeletingTheShownUserBankShowsTheDefaultFactoryBank)
{
    MakeFiles("User/Loops", {"l.wav"});
    // The loaded sample lies in Pads and the shown bank will be Loops, so the two reactions can be
    // told apart: the shown bank falls back to the default, the loaded one does not move.
    mParams[kSampleParam].mValue = Path("Factory/Pads/a.wav");
    ASSERT_TRUE(BuildBrowser()) << Error();
    CallSlot("ViewFactoryBankList", 0);
    Click(*Row(UserBanks(), "Loops"));
    EXPECT_EQ(Shown(), "User/Loops");
    Browser()->OnRemoveBank("Loops");
    EXPECT_EQ(Shown(), "Factory/Basic");
    EXPECT_EQ(Loaded(), "Factory/Pads/a") << "another bank's sample stays loaded";
}

TEST_F(SampleBrowserTest, DeletingASampleRemovesTheFileAndClearsTheLoader)
{
    const std::string kick = Path("User/Kicks/kick 01.wav");
    mParams[kSampleParam].mValue = kick;
    mManager.mSamples[kLoaderParam].mName = kick;
    ASSERT_TRUE(BuildBrowser()) << Error();
    Browser()->OpenComponent("");
    ASSERT_EQ(Names(SampleRows()), std::vector<std::string>{kick});
    // The file goes and the signal is sent inside this call; the row follows with the queued
    // message, as for a bank.
    Browser()->OnRemoveSample(kick);
    EXPECT_FALSE(fs::exists(kick));
    EXPECT_EQ(mSignals.back(), "RemovedSample " + kick);
    EXPECT_EQ(mManager.mSamples[kLoaderParam].mName, "");
    EXPECT_EQ(SampleRows().GetItemCount(), 1u) << "until the message";
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return SampleRows().GetItemCount() == 0; }));
}

TEST_F(SampleBrowserTest, RemovalsOutsideTheirPlaceRemoveNothing)
{
    MakeFiles("Elsewhere", {"keep.wav"});
    fs::create_directories(Path("User/Kicks/inner"));
    fs::create_directories(Path("Keep"));
    std::ofstream(Path("Keep/k.wav")) << "RIFF";
    fs::create_directory_symlink(Path("Keep"), Path("User/Linked"));
    // With a user sample loaded the user list is current. Under the factory list the bank removals
    // below would do nothing, whatever their names, and prove nothing about the names.
    mParams[kSampleParam].mValue = Path("User/Kicks/kick 01.wav");
    ASSERT_TRUE(BuildBrowser()) << Error();
    Browser()->OpenComponent("");
    const size_t signalsBefore = mSignals.size();
    // A folder inside a bank, a file outside User, and a path that starts in a user bank but
    // climbs out of it with "..". Comparing just the start of the path would let the last one
    // through.
    Browser()->OnRemoveSample(Path("User/Kicks/inner"));
    Browser()->OnRemoveSample(Path("Elsewhere/keep.wav"));
    Browser()->OnRemoveSample(Path("User/Kicks/../../Elsewhere/keep.wav"));
    EXPECT_TRUE(fs::exists(Path("User/Kicks/inner")));
    EXPECT_TRUE(fs::exists(Path("Elsewhere/keep.wav")));
    // Joined to User, ".." is the samples root, "a/b" lies below a bank, and the empty name is
    // User itself. Three samples and three names make the six log lines counted below.
    for (const char* bank : {"..", "a/b", ""})
        Browser()->OnRemoveBank(bank);
    EXPECT_TRUE(fs::exists(Path("User/My Bank")));
    EXPECT_TRUE(fs::exists(mSamples));
    EXPECT_EQ(mSignals.size(), signalsBefore) << "nothing emitted";
    EXPECT_EQ(SampleLines("Cannot remove"), 6);

    Browser()->OnRemoveBank("Linked");
    // symlink_status asks about the link itself, where a plain exists would follow it to the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("User/Linked"))));
    EXPECT_TRUE(fs::exists(Path("Keep/k.wav"))) << "the link goes, its target stays";

    // A bank removal while the factory list is current does nothing.
    CallSlot("ViewFactoryBankList", 1);
    Browser()->OnRemoveBank("My Bank");
    EXPECT_TRUE(fs::exists(Path("User/My Bank")));
    TestWaits::PumpQueued();
}

TEST_F(SampleBrowserTest, ALinkedSampleGoesAsItsLinkAndALinkedBanksFilesStayWithoutARemoveButton)
{
    // Files outside the samples folder, reached through links from inside it.
    const std::string outside = mDir.Path() + "/Outside";
    fs::create_directories(outside + "/bank");
    std::ofstream(outside + "/bank/away.wav") << "RIFF";
    std::ofstream(outside + "/lone.wav") << "RIFF";
    // Away makes a whole bank lie outside, while linked.wav below is a link inside a real bank.
    // The folder holding the entry makes the difference: Kicks is inside the samples folder, so
    // its entry may go; Away leads outside, so its files stay.
    fs::create_directory_symlink(outside + "/bank", Path("User/Away"));
    fs::create_symlink(outside + "/lone.wav", Path("User/Kicks/linked.wav"));
    mParams[kSampleParam].mValue = Path("User/Kicks/kick 01.wav");
    ASSERT_TRUE(BuildBrowser()) << Error();
    Browser()->OpenComponent("");

    ASSERT_EQ(Shown(), "User/Kicks");
    const std::string linked = Path("User/Kicks/linked.wav");
    ASSERT_NE(Row(SampleRows(), linked), nullptr);
    EXPECT_NE(Row(SampleRows(), linked)->GetRemoveButton(), nullptr) << "a linked sample can go: its link";
    Browser()->OnRemoveSample(linked);
    EXPECT_FALSE(fs::exists(fs::symlink_status(linked))) << "the link is gone";
    EXPECT_TRUE(fs::exists(outside + "/lone.wav")) << "its target stays";

    Click(*Row(UserBanks(), "Away"));
    ASSERT_EQ(Shown(), "User/Away");
    const std::string away = Path("User/Away/away.wav");
    ASSERT_NE(Row(SampleRows(), away), nullptr);
    EXPECT_EQ(Row(SampleRows(), away)->GetRemoveButton(), nullptr) << "a file outside the samples folder";
    Browser()->OnRemoveSample(away);
    EXPECT_TRUE(fs::exists(outside + "/bank/away.wav"));
    TestWaits::PumpQueued();
}

TEST_F(SampleBrowserTest, AMessageForADestroyedBrowserIsNotDelivered)
{
    ASSERT_TRUE(BuildBrowser()) << Error();
    CallSlot("ViewFactoryBankList", 0);
    // The removal queues its message for the lists and returns before it is delivered.
    Browser()->OnRemoveBank("My Bank");
    // The layout and the component tree go while that message still waits. Pumping then must not
    // reach the destroyed browser; there is no value to compare, so the check is that the test
    // gets to its end.
    mLayout.reset();
    mRoot.reset();
    TestWaits::PumpQueued();
    SUCCEED();
}
