// Export and import from the toolbar with a scripted file dialog, at TZ=UTC and a fixed
// clock: the dialogs asked for, the wait and result messages, the files written, the banks
// selected after an import, and every road of an imported file by its extension.

#include "BrowserToolbarTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/Support/FileChooser.h"

#include <ctime>

namespace
{
using namespace ToolbarTest;
using JuceKelvoraLib::IFileChooser;
using JuceKelvoraLib::SFileChooserRequest;
namespace fs = std::filesystem;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// 2026-12-19 17:05 UTC.
constexpr std::time_t kNow = 1797699900;

// Stands in for the system's file dialog. It holds the callback until the test answers, so a test
// can look at the toolbar while the dialog is still open.
class ScriptedChooser : public IFileChooser
{
public:
    // Returns true without calling onChosen, as a dialog that has opened and waits for the user.
    // Only the latest callback is kept, so a second launch before an answer drops the first one.
    bool Launch(const SFileChooserRequest& request, Callback onChosen) override
    {
        mRequests.push_back(request);
        mCallback = std::move(onChosen);
        return true;
    }
    // The user's answer: no paths for a cancel.
    void Answer(const std::vector<std::string>& paths)
    {
        // An answer with no dialog open fails the test here instead of calling an empty callback.
        // The assertion leaves only this helper, so the calling test goes on.
        ASSERT_TRUE(mCallback);
        // The callback is taken out before it runs, so one that opens another dialog can store its
        // own callback without it being cleared afterwards.
        auto callback = std::move(mCallback);
        // A moved-from callable may still test as set. Clearing it makes a second answer to the
        // same dialog fail the assertion above.
        mCallback = nullptr;
        callback(paths);
    }
    // Requests stay here after their answer, oldest first, so the last one can be checked at any
    // time.
    std::vector<SFileChooserRequest> mRequests;
    Callback mCallback;
};

class ToolbarTransferTest : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        Configure("LogInRelease 1\ngui info\ninternal info\npreset notice\nplaylist notice\n");
        Build();
        // The plain pointer is taken before the toolbar becomes the owner. It is valid only as
        // long as the toolbar keeps this chooser.
        auto chooser = std::make_unique<ScriptedChooser>();
        mChooser = chooser.get();
        mToolbar->SetFileChooser(std::move(chooser));
        mToolbar->SetClock([] { return kNow; });
        fs::create_directories(mDir.File("out"));
    }
    // Needs at least one launched dialog, since back() on an empty vector is undefined.
    const SFileChooserRequest& LastRequest() const { return mChooser->mRequests.back(); }
    std::string LastDirectory() const { return mToolbar->GetLastDirectory().getFullPathName().toStdString(); }
    // Button 0 of the message is its OK button. The press is given as a mouse release at a point
    // just inside the button.
    void PressOk()
    {
        DeclarativeUI::SmartComponent* ok = mMessage->GetButton(0);
        ASSERT_NE(ok, nullptr);
        ok->mouseUp(SmartTest::MouseAt(*ok, 1, 1));
    }
    // The file imported through the dialog.
    void ImportThroughDialog(const std::string& path)
    {
        // The wait message has to be checked between Import and the answer, because the answer
        // runs the import at once and its result replaces the text.
        mToolbar->Import();
        EXPECT_EQ(mMessage->GetTitleText(), "Import");
        EXPECT_EQ(mMessage->GetMessageText(), "Importing, please wait . . .");
        mChooser->Answer({path});
    }
    void ExpectError(const std::string& message)
    {
        EXPECT_TRUE(mMessage->isVisible());
        EXPECT_EQ(mMessage->GetTitleText(), "Error");
        EXPECT_EQ(mMessage->GetMessageText(), message);
    }
    // Fills in only the id and leaves the other fields at their defaults, which is enough for a
    // preset that is told apart by bank and name.
    static PresetData PresetOf(const PresetDataId& id)
    {
        PresetData preset;
        preset.mId = id;
        return preset;
    }

    // As a member it is set before SetUp and lasts for the whole test. The tests that compare a
    // time stamp still have to call tzset.
    CoreTest::ScopedEnv mZone{"TZ", std::string("UTC")};
    // Not owned: the toolbar holds the chooser.
    ScriptedChooser* mChooser = nullptr;
};

TEST_F(ToolbarTransferTest, APresetExportAsksForAFileAndACancelWritesNothing)
{
    // The C library may have cached another zone already. tzset makes it read TZ again, so that
    // kNow is written as 17h05 on any machine.
    tzset();
    mManager.EditedPreset().mPreset.mId = IdOf("Factory", "Default", true);
    const std::string documents = LastDirectory();
    mToolbar->onExportPreset();
    EXPECT_TRUE(mMessage->isVisible());
    EXPECT_EQ(mMessage->GetTitleText(), "Export Preset");
    EXPECT_EQ(mMessage->GetMessageText(), "Exporting , please wait . . .");
    EXPECT_EQ(LastRequest().mTitle, "Export Preset Factory/Factory/Default");
    // The name is built from the preset's name and the clock: Default, then 20261219 for the day
    // and 17h05 for the time. The folder is the last directory, which no export has changed yet.
    EXPECT_EQ(LastRequest().mInitialLocation, documents + "/Vexo_Preset_Default_20261219_17h05.vxp");
    EXPECT_EQ(LastRequest().mWildcard, "*.vxp");
    // The flags are tested bit by bit, so further flags in the request do not break the test.
    EXPECT_NE(LastRequest().mFlags & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_NE(LastRequest().mFlags & juce::FileBrowserComponent::warnAboutOverwriting, 0);

    // A cancel must take down the wait message, export nothing and leave the last directory as it
    // was.
    mChooser->Answer({});
    EXPECT_FALSE(mMessage->isVisible());
    EXPECT_TRUE(mManager.mExported.empty());
    EXPECT_EQ(LastDirectory(), documents);

    mToolbar->onExportPreset();
    const std::string target = mDir.File("out/Default.vxp");
    mChooser->Answer({target});
    EXPECT_FALSE(mMessage->isVisible());
    EXPECT_TRUE(fs::is_regular_file(target));
    // The last directory follows the chosen file: out/Default.vxp makes it out.
    EXPECT_EQ(LastDirectory(), mDir.File("out"));
    // One entry for two export commands: the cancelled one is not counted.
    EXPECT_EQ(mManager.mStatistics, (std::vector<std::string>{"Preset / Export Preset"}));
    // The outer list has one entry per export, the inner one the presets of that export. The sizes
    // are asserted first because the next line indexes both.
    ASSERT_EQ(mManager.mExported.size(), 1u);
    ASSERT_EQ(mManager.mExported[0].size(), 1u);
    EXPECT_EQ(mManager.mExported[0][0].mId.mName, "Default");
}

TEST_F(ToolbarTransferTest, AMultiWithBothPartInstrumentsIsNamedAfterThisInstrument)
{
    tzset();
    // A reference, so the changes below go straight into the edited preset that the export reads.
    PresetDataId& id = mManager.EditedPreset().mPreset.mId;
    id = IdOf("Mine", "Layers", false);
    id.mInstrumentIndex = 60;
    id.mMode = 1;
    id.mInstrumentPart1 = 3;
    id.mInstrumentPart2 = 51;
    mToolbar->onExportPreset();
    // Only the file name matters here: it starts with Vexo although both part instruments are set
    // to other values.
    EXPECT_EQ(fs::path(LastRequest().mInitialLocation).filename().string(), "Vexo_Preset_Layers_20261219_17h05.vxp");
}

TEST_F(ToolbarTransferTest, ABankExportLeavesOutUnreadablePresets)
{
    tzset();
    SPresetFields user;
    const std::string pad = WritePreset("Mine", "Pad", user);
    PresetData written;
    ASSERT_TRUE(ReadPresetFile(pad, written, true, false, true));
    // The id read back from the file is what registers Pad with the controller, so the bank's
    // listing and the file agree.
    ASSERT_NE(mController->addPresetFromFile(Db(), written.mId, pad, 0, true, false),
              PresetBrowserController::kAddFailed);
    // The file is spoiled after the database has taken it in. Lead is therefore still listed in
    // the bank, and the failure shows only when the export reads it.
    CoreTest::WriteFile(mLeadPath, "not a preset");
    mToolbar->onExportPack("Mine");
    EXPECT_EQ(mMessage->GetTitleText(), "Export Bank");
    EXPECT_EQ(mMessage->GetMessageText(), "Exporting, please wait . . .");
    EXPECT_EQ(LastRequest().mTitle, "Export Bank User/Mine");
    EXPECT_EQ(fs::path(LastRequest().mInitialLocation).filename().string(), "Vexo V_Bank_Mine_20261219_17h05.vxp");
    mChooser->Answer({mDir.File("out/Mine.vxp")});
    ASSERT_EQ(mManager.mExported.size(), 1u);
    ASSERT_EQ(mManager.mExported[0].size(), 1u);
    EXPECT_EQ(mManager.mExported[0][0].mId.mName, "Pad");
    // The log gives the file's path, while the message to the user gives the preset's name and the
    // target.
    EXPECT_EQ(Count("Preset " + mLeadPath + " could not be read"), 1u);
    ASSERT_TRUE(mMessage->isVisible()) << "the preset left out is named";
    EXPECT_EQ(mMessage->GetMessageText(), "The preset \"Lead\" could not be read and is left out of " +
                                              mDir.File("out/Mine.vxp") + "; the others are exported.");
    // An export that leaves a preset out still counts as one bank export.
    EXPECT_EQ(mManager.mStatistics, (std::vector<std::string>{"Preset / Export Bank"}));

    // A failed export says so.
    mManager.mExportAnswer = false;
    mToolbar->onExportPack("Mine");
    mChooser->Answer({mDir.File("out/Mine again.vxp")});
    // The failed export is recorded too, which makes two. Lead is still unreadable, but the
    // failure is what the message reports, not the preset left out.
    ASSERT_EQ(mManager.mExported.size(), 2u);
    ExpectError("An error occured while exporting the bank.");
}

// The bundle's presets as the bundle reader finds them, by name.
std::vector<std::string> BundleNames(const std::string& path, const std::string& filesRoot)
{
    std::vector<PresetData> presets;
    // An expectation rather than an assertion, since gtest's fatal assertions need a function
    // returning void. After a failed import the names are still returned and compared.
    EXPECT_TRUE(PresetBundle::Import(path, presets, {}, filesRoot)) << path;
    std::vector<std::string> names;
    for (const PresetData& preset : presets)
        names.push_back(preset.mId.mPack + "/" + preset.mId.mName);
    // Sorting makes the result independent of the order in the bundle, so expected lists have to
    // be written in sorted order, as Mine/Lead before Mine/Pad.
    std::sort(names.begin(), names.end());
    return names;
}

struct SBankExportCase
{
    const char* mWhat;
    bool mSoundDesign;
    std::string mBank;
    // Empty: the export fails and writes nothing.
    std::vector<std::string> mBundle;
};

// A bank the menu lists exports its presets; a bank it does not list, or one without a
// preset, asked for by name, writes no bundle and says so, never reporting success.
TEST_F(ToolbarTransferTest, AListedBankExportsItsPresetsAndAnExportOfNothingFails)
{
    // Pad is written before Initialize, the only step here through which the database can learn of
    // the new file.
    SPresetFields user;
    WritePreset("Mine", "Pad", user);
    mController->Initialize(true, false, false);
    // Factory presets leave the bundle as user presets of their bank.
    const std::vector<SBankExportCase> cases = {
        {"a user bank", false, "Mine", {"Mine/Lead", "Mine/Pad"}},
        {"a factory bank in sound-design mode", true, "Basics", {"Basics/Sub Bass"}},
        {"a factory bank outside it", false, "Basics", {}},
        {"a bank without presets", true, "Nobody's", {}},
    };
    // Gives the cases the targets bank1.vxp to bank4.vxp, so a file written by one case cannot
    // upset the check that another wrote none.
    int n = 0;
    for (const SBankExportCase& c : cases)
    {
        // Has to be set before the menu is built, because it decides whether factory banks are
        // listed: Basics is in the menu in the second case and not in the third.
        mManager.mSoundDesign = c.mSoundDesign;
        const std::vector<std::string> listed = mToolbar->BuildSettingsMenu().mBanks;
        // Ties the menu to the export: a bank is listed exactly when a bundle is expected from it.
        EXPECT_EQ(std::find(listed.begin(), listed.end(), c.mBank) != listed.end(), !c.mBundle.empty()) << c.mWhat;
        const std::string target = mDir.File("out/bank" + std::to_string(++n) + ".vxp");
        mMessage->setVisible(false);
        mToolbar->onExportPack(c.mBank);
        // Answer needs an open dialog, so a bank with nothing to export asks for a file as well.
        // The error comes after the choice.
        mChooser->Answer({target});
        if (c.mBundle.empty())
        {
            ExpectError("The bank " + c.mBank + " holds no preset that can be exported.");
            EXPECT_FALSE(fs::exists(target)) << c.mWhat;
            continue;
        }
        EXPECT_FALSE(mMessage->isVisible()) << c.mWhat;
        EXPECT_EQ(BundleNames(target, mDir.File("samples")), c.mBundle) << c.mWhat;
    }
}

// The layouts' "ExportPack" (a bank panel's export) takes the same road with the bank it names.
TEST_F(ToolbarTransferTest, TheExportPackSlotWritesTheNamedBanksBundle)
{
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(mToolbar->GetSlot("ExportPack", entry));
    // The cast needs the exact slot type. If the slot were registered with another signature,
    // boost would throw bad_any_cast here.
    boost::any_cast<UI::SlotOf<UI::e_void_string>>(entry.object)("Drafts");
    EXPECT_EQ(LastRequest().mTitle, "Export Bank User/Drafts");
    const std::string target = mDir.File("out/Drafts.vxp");
    mChooser->Answer({target});
    EXPECT_FALSE(mMessage->isVisible());
    EXPECT_EQ(BundleNames(target, mDir.File("samples")), std::vector<std::string>{"Drafts/Idea"});
}

TEST_F(ToolbarTransferTest, AFailureInsideTheDialogsCallbackShowsTheCommandsError)
{
    mToolbar->onExportPack("Mine");
    // The bank's presets are read through the browser, gone by the time the user answers.
    mManager.mBrowser = nullptr;
    // The failure must not leave the callback, which a real dialog would call from the message
    // loop. It ends up as the command's error message instead.
    EXPECT_NO_THROW(mChooser->Answer({mDir.File("out/Mine.vxp")}));
    ExpectError("An error occured while exporting the bank.");
    // The cause goes to the log only; the user sees the general text.
    EXPECT_EQ(Count("The preset Browser Controller hasn't been created yet"), 1u);
    EXPECT_TRUE(mManager.mExported.empty());
}

TEST_F(ToolbarTransferTest, TheImportFilterOffersSysExOnlyWithADecoder)
{
    mToolbar->Import();
    EXPECT_EQ(LastRequest().mWildcard, "*.vxp;*.qdplaylist;*.kplst;*.qdconcert");
    EXPECT_NE(LastRequest().mFlags & juce::FileBrowserComponent::openMode, 0);
    EXPECT_EQ(LastRequest().mTitle, "Import");
    mChooser->Answer({});
    EXPECT_FALSE(mMessage->isVisible());
    // Switched on between two imports of the same toolbar, which shows that the filter is put
    // together anew for each dialog.
    mManager.mSysExDecoder = true;
    mToolbar->Import();
    EXPECT_EQ(LastRequest().mWildcard, "*.vxp;*.qdplaylist;*.kplst;*.qdconcert;*.syx");
}

TEST_F(ToolbarTransferTest, SysExFilesGoToTheirDecoderWhateverTheLetterCase)
{
    fs::create_directories(mDir.File("Banks"));
    const std::string sysex = mDir.File("Banks/X.SYX");
    CoreTest::WriteFile(sysex, "\xF0\xF7");
    mManager.mSysExPresets = 2;
    ImportThroughDialog(sysex);
    // The recorded call holds the path and Banks, the name of the folder the file lies in.
    EXPECT_EQ(mManager.mSysExCalls, (std::vector<std::string>{sysex + " Banks"}));
    EXPECT_EQ(mMessage->GetMessageText(), "Presets imported successfully.");
    EXPECT_EQ(LastDirectory(), mDir.File("Banks"));

    ImportThroughDialog(mDir.File("Banks/gone.syx"));
    // The count stays at one: a file that does not exist fails before it reaches the decoder.
    EXPECT_EQ(mManager.mSysExCalls.size(), 1u);
    ExpectError("The Sysex file could not be converted.");
}

TEST_F(ToolbarTransferTest, FilesThatCannotBeImportedSayWhich)
{
    // Three ways to fail end in the same message with the path: a project file with unusable
    // content, an archive that does not exist, and a bundle that is not a zip.
    const std::string project = mDir.File("out/Show.kplst");
    CoreTest::WriteFile(project, "<project/>");
    ImportThroughDialog(project);
    ExpectError("An error occured while importing " + project);
    EXPECT_EQ(Count("An error occured while importing " + project), 1u);

    const std::string archive = mDir.File("out/Gone.qdplaylist");
    ImportThroughDialog(archive);
    ExpectError("An error occured while importing " + archive);

    const std::string bundle = mDir.File("out/Broken.vxp");
    // Starts with the zip signature, so a look at the first bytes alone would accept it. The
    // failure has to come from reading the archive.
    CoreTest::WriteFile(bundle, "PK\x03\x04 not really a zip");
    ImportThroughDialog(bundle);
    ExpectError("An error occured while importing " + bundle);
    EXPECT_EQ(Count("An error occured while importing " + bundle + " : "), 1u);
}

TEST_F(ToolbarTransferTest, AnImportedBundleSelectsTheBankItsPresetsWentTo)
{
    Listen({"ImportSuccessful"});
    mManager.SetRootFolder(mDir.File("Presets"));
    // The database takes a bundle's presets into one free bank, named after the first.
    std::vector<PresetData> presets{PresetOf(IdOf("Imported A", "One", false)),
                                    PresetOf(IdOf("Imported B", "Two", false))};
    const std::string bundle = mDir.File("out/Two banks.vxp");
    ASSERT_TRUE(PresetBundle::Export(bundle, presets, {}));
    // Cleared so that the last call checked below comes from the import.
    mController->mCalls.clear();
    ImportThroughDialog(bundle);
    EXPECT_EQ(mMessage->GetTitleText(), "Import");
    EXPECT_EQ(mMessage->GetMessageText(), "Presets imported successfully.");
    // The selection holds only Imported A, the bank of the first preset, though the second came
    // from Imported B.
    EXPECT_EQ(mController->Categories().GetCategoryOfFilterType(5)->mSelectedValues, (std::set<std::string>{"Imported A"}));
    // Two was exported from Imported B, yet its file lies in the folder of Imported A.
    EXPECT_TRUE(fs::is_regular_file(mDir.File("Presets/Vexo V/User/Imported A/Two")));
    EXPECT_EQ(mController->mCalls.back(), "refilter rebuild select");
    // The signal waits for the user: nothing is sent while the success message is open, and OK
    // both sends it and closes the message.
    EXPECT_TRUE(mEvents.empty());
    PressOk();
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ImportSuccessful"}));
    EXPECT_FALSE(mMessage->isVisible());
}

TEST_F(ToolbarTransferTest, SelectedValuesReplaceTheWholeSelection)
{
    SmartFilledController& banks = *mController->Categories().GetCategoryOfFilterType(5);
    // A first value to be replaced. Mine must be missing after the next call, which would fail if
    // values were added to the selection.
    banks.SetSelectedValues({"Mine"}, false);
    banks.SetSelectedValues({"Drafts", "Basics"}, false);
    EXPECT_EQ(banks.mSelectedValues, (std::set<std::string>{"Basics", "Drafts"}));
    // Drops whatever the earlier calls recorded, so the single refilter below belongs to the call
    // that passes true, even though it selects nothing.
    mController->mCalls.clear();
    banks.SetSelectedValues({}, true);
    EXPECT_TRUE(banks.mSelectedValues.empty());
    EXPECT_EQ(mController->mCalls, (std::vector<std::string>{"refilter rebuild select"}));
}
} // namespace
