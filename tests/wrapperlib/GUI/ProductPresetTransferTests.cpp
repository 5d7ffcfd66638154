// The product's toolbar exports the start preset into a bundle and imports it again, the
// file dialog answered by the test as a user would answer it.
#include "AnsweringFileChooser.h"
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/Support/FileChooser.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <set>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::BrowserToolbarPreset;
namespace fs = std::filesystem;

using AnsweringChooser = GuiTestSupport::AnsweringFileChooser;

class ProductPresetTransferTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    CoreTest::ScopedEnv mZone{"TZ", std::string("UTC")};

    void SetUp() override
    {
        ProductEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        // Each test is a first start, whose library scan is a task: the presets are listed
        // once it has ended and the browser has read what it wrote.
        ASSERT_TRUE(TestWaits::PumpUntil(
            [&] { return !Browser().UpdateTask().IsWaitingForUpdate() && !Browser().UpdateTask().HasUpdateTask(); }))
            << LoggedText();
    }

    BrowserToolbarPreset& Toolbar()
    {
        auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
        EXPECT_NE(toolbar, nullptr);
        return *toolbar;
    }
    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        return dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(
            mController->GetPresetManager()->GetPresetBrowserController());
    }
    // The toolbar's dialogs answered by the returned chooser.
    AnsweringChooser& Answering()
    {
        auto chooser = std::make_unique<AnsweringChooser>();
        AnsweringChooser& dialog = *chooser;
        Toolbar().SetFileChooser(std::move(chooser));
        return dialog;
    }
    // Every preset the browser lists, factory and user, as "F:" or "U:" + bank + "/" + name.
    std::set<std::string> Listed()
    {
        std::set<std::string> listed;
        for (int bank = 0; bank <= 1; ++bank)
            for (const std::string& pack : Browser().QueryPackNames(bank, JuceKelvoraLib::PresetBrowserController::kAllModes, 51))
                for (const auto& id : Browser().QueryPresetNames(JuceKelvoraLib::PresetBrowserController::kAllModes,
                                                                 pack, bank, "", 51))
                    listed.insert((bank == 0 ? "F:" : "U:") + pack + "/" + id.mName);
        return listed;
    }
    // Loads the listed preset as the browser does.
    void LoadListed(const std::string& pack, const std::string& name, int bank)
    {
        for (const auto& id : Browser().QueryPresetNames(JuceKelvoraLib::PresetBrowserController::kAllModes, pack,
                                                         bank, "", 51))
            if (id.mName == name)
            {
                const std::string path = Browser().FindPresetPath(id, bank == 0);
                ASSERT_FALSE(path.empty()) << pack << "/" << name;
                ASSERT_TRUE(Browser().LoadPresetFile(0, path, false)) << path;
                ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
                return;
            }
        FAIL() << pack << "/" << name << " is not listed";
    }
    // The Cutoff as the knob shows it, in Hz.
    float CutoffHz() { return 20.0f * std::exp(6.907755f * mController->GetParamValue(IdOf("Cutoff"))); }
    void SetCutoffHz(float hz)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Cutoff"),
                                   WrapperLib::ParamValue(std::log(hz / 20.0f) / 6.907755f));
    }
};

TEST_F(ProductPresetTransferTest, TheStartPresetTravelsThroughABundleAndBack)
{
    tzset();
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
    ASSERT_NE(toolbar, nullptr);
    auto chooser = std::make_unique<AnsweringChooser>();
    AnsweringChooser& dialog = *chooser;
    toolbar->SetFileChooser(std::move(chooser));
    // 2026-12-19 17:05 UTC.
    toolbar->SetClock([] { return std::time_t{1797699900}; });
    EXPECT_EQ(toolbar->GetPresetFilePattern(), "*.vexo");

    toolbar->onExportPreset();
    const std::string offered = fs::path(dialog.mRequest.mInitialLocation).filename().string();
    EXPECT_EQ(offered, "Vexo_Preset_Default_20261219_17h05.vexo");
    fs::create_directories(mDir.File("Exports"));
    const std::string bundle = mDir.File("Exports/" + offered);
    dialog.Choose(bundle);
    EXPECT_TRUE(fs::is_regular_file(bundle));
    EXPECT_EQ(toolbar->GetLastDirectory().getFullPathName().toStdString(), mDir.File("Exports"));

    toolbar->Import();
    EXPECT_EQ(dialog.mRequest.mInitialLocation, mDir.File("Exports"));
    dialog.Choose(bundle);
    ASSERT_NE(toolbar->GetMessagePopup(), nullptr);
    EXPECT_EQ(toolbar->GetMessagePopup()->GetMessageText(), "Presets imported successfully.");
    auto& browser = dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(
        mController->GetPresetManager()->GetPresetBrowserController());
    const std::set<std::string> banks = browser.Categories().GetCategoryOfFilterType(5)->mSelectedValues;
    // The exported factory preset is still installed here: the import takes the next free bank.
    ASSERT_EQ(banks, (std::set<std::string>{"Factory_1"}));
    std::vector<std::string> names;
    for (const auto& id : browser.QueryPresetNames(JuceKelvoraLib::PresetBrowserController::kAllModes, *banks.begin(),
                                                   1, "", 51))
        names.push_back(id.mName);
    EXPECT_EQ(names, (std::vector<std::string>{"Default"}));
}

// A user exports the factory preset they turned and imports the file again, once the factory
// preset is back as it was: the preset comes back as a user preset with the turned value. A
// damaged file is refused with the toolbar's error and changes nothing.
TEST_F(ProductPresetTransferTest, AnEditedFactoryPresetComesBackAsAUserPresetWithItsLiveValue)
{
    LoadListed("Basics", "Saw Lead", 0);
    ASSERT_NEAR(CutoffHz(), 4000.0f, 1.0f) << "the factory file's value";
    SetCutoffHz(1000.0f);
    AnsweringChooser& dialog = Answering();
    Toolbar().onExportPreset();
    fs::create_directories(mDir.File("Carried"));
    const std::string bundle = mDir.File("Carried/Saw Lead.vexo");
    dialog.Choose(bundle);
    ASSERT_TRUE(fs::is_regular_file(bundle));
    const std::string damaged = mDir.File("Carried/Damaged.vexo");
    const std::string bytes = CoreTest::ReadFile(bundle);
    CoreTest::WriteFile(damaged, bytes.substr(0, bytes.size() / 2));

    // The turn is not saved: the factory preset loads as it was.
    LoadListed("Basics", "Saw Lead", 0);
    ASSERT_NEAR(CutoffHz(), 4000.0f, 1.0f);
    const std::set<std::string> before = Listed();
    ASSERT_EQ(before.count("U:Basics/Saw Lead"), 0u);

    Toolbar().Import();
    dialog.Choose(bundle);
    ASSERT_NE(Toolbar().GetMessagePopup(), nullptr);
    EXPECT_EQ(Toolbar().GetMessagePopup()->GetMessageText(), "Presets imported successfully.");
    std::set<std::string> added;
    const std::set<std::string> after = Listed();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    ASSERT_EQ(added.size(), 1u) << "one user preset appears";
    const std::string entry = *added.begin();
    ASSERT_EQ(entry.rfind("U:", 0), 0u) << entry;
    ASSERT_EQ(entry.substr(entry.size() - std::string("/Saw Lead").size()), "/Saw Lead") << entry;
    LoadListed(entry.substr(2, entry.find('/') - 2), "Saw Lead", 1);
    EXPECT_NEAR(CutoffHz(), 1000.0f, 1.0f) << "the live value travelled, not the factory file's";

    Toolbar().Import();
    dialog.Choose(damaged);
    EXPECT_EQ(Toolbar().GetMessagePopup()->GetMessageText(), "An error occured while importing " + damaged);
    EXPECT_EQ(Listed(), after);
}

// A file that is no bundle, or a bundle one of whose entries cannot be read, imports nothing and
// says so; a good bundle imports its preset. A bundle of two presets whose files cannot all be
// written keeps what was written and names the rest: a folder where one file goes, then a file
// where their bank's folder goes. The rows the browser lists and the preset files on disk are
// compared before and after each.
TEST_F(ProductPresetTransferTest, AFailedBundleImportSaysSoAndLeavesTheLibraryAsItWas)
{
    AnsweringChooser& dialog = Answering();
    fs::create_directories(mDir.File("Bundles"));
    const auto exportListed = [&](const std::string& name) {
        LoadListed("Basics", name, 0);
        Toolbar().onExportPreset();
        const std::string bundle = mDir.File("Bundles/" + name + ".vexo");
        dialog.Choose(bundle);
        EXPECT_TRUE(fs::is_regular_file(bundle)) << name;
        return bundle;
    };
    const std::string good = exportListed("Saw Lead");
    const std::string subBass = exportListed("Sub Bass");

    const std::string notAZip = mDir.File("Bundles/Not a zip.vexo");
    CoreTest::WriteFile(notAZip, "these are not the bytes of a bundle");
    // The good bundle's entry beside one whose name climbs out of the preset tree.
    const std::string damagedEntry = mDir.File("Bundles/Damaged entry.vexo");
    const auto entriesOf = [](const std::string& bundle) {
        ZipFile zip;
        std::ifstream in(bundle, std::ios::binary);
        zip.Read(in);
        return zip;
    };
    {
        ZipFile zip = entriesOf(good);
        ASSERT_EQ(zip.entries.size(), 1u);
        std::istringstream extra(zip.entries.begin()->second);
        ASSERT_TRUE(zip.AddFile("../Elsewhere/Saw Lead", extra));
        std::ofstream out(damagedEntry, std::ios::binary);
        zip.Write(out);
    }
    const std::string both = mDir.File("Bundles/Both.vexo");
    {
        ZipFile zip = entriesOf(good);
        for (const auto& [name, data] : entriesOf(subBass).entries)
        {
            std::istringstream entry(data);
            ASSERT_TRUE(zip.AddFile(name, entry));
        }
        std::ofstream out(both, std::ios::binary);
        zip.Write(out);
    }
    // Every user preset file on disk.
    const fs::path userPresets = fs::path(std::getenv("XDG_DATA_HOME")) / "Kelvora/Presets/Vexo V/User";
    const auto presetFiles = [&] {
        std::set<std::string> files;
        std::error_code absent;
        for (const auto& entry : fs::recursive_directory_iterator(userPresets, absent))
            if (entry.is_regular_file())
                files.insert(entry.path().string());
        return files;
    };

    struct SCase
    {
        std::string mFile;
        // What the popup says; empty: the bundle is refused whole.
        std::string mSaid;
        std::set<std::string> mAdded;
        std::function<void()> mBefore;
    };
    // The import takes the next free bank beside the installed "Basics".
    const SCase cases[] = {
        {notAZip, "", {}, {}},
        {damagedEntry, "", {}, {}},
        {good, "Presets imported successfully.", {"U:Basics_1/Saw Lead"}, {}},
        {both, "1 of 2 presets imported. Not imported:\n\"Sub Bass\": its file could not be written in Basics_2",
         {"U:Basics_2/Saw Lead"},
         [&] { fs::create_directories(userPresets / "Basics_2/Sub Bass"); }},
        {both,
         "0 of 2 presets imported. Not imported:\n\"Saw Lead\": its file could not be written in Basics_3\n"
         "\"Sub Bass\": its file could not be written in Basics_3",
         {},
         [&] { CoreTest::WriteFile((userPresets / "Basics_3").string(), "a file where the bank goes"); }},
    };
    for (const SCase& test : cases)
    {
        if (test.mBefore)
            test.mBefore();
        const std::set<std::string> listed = Listed();
        const std::set<std::string> files = presetFiles();
        Toolbar().Import();
        dialog.Choose(test.mFile);
        ASSERT_NE(Toolbar().GetMessagePopup(), nullptr);
        EXPECT_EQ(Toolbar().GetMessagePopup()->GetMessageText(),
                  test.mSaid.empty() ? "An error occured while importing " + test.mFile : test.mSaid)
            << test.mFile;
        std::set<std::string> added;
        const std::set<std::string> after = Listed();
        std::set_difference(after.begin(), after.end(), listed.begin(), listed.end(),
                            std::inserter(added, added.end()));
        EXPECT_EQ(added, test.mAdded) << test.mFile;
        EXPECT_EQ(after.size(), listed.size() + test.mAdded.size()) << test.mFile;
        EXPECT_EQ(presetFiles().size(), files.size() + test.mAdded.size()) << test.mFile;
    }
}

// In sound-design mode a bank exports its factory and user presets: a user "Sub Bass" beside
// the factory one travels too, and both come back with an import.
TEST_F(ProductPresetTransferTest, BothPresetsOfOneNameInABankTravelAndComeBack)
{
    const fs::path library = fs::path(std::getenv("XDG_DATA_HOME")) / "Kelvora/Presets/Vexo V";
    fs::create_directories(library / "User/Basics");
    JuceKelvoraLib::PresetData mine;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile((library / "Factory/Basics/Sub Bass").string(), mine, true, false, true));
    mine.mId.mFactory = false;
    ASSERT_TRUE(JuceKelvoraLib::WritePresetFile((library / "User/Basics/Sub Bass").string(), mine));
    ASSERT_NO_FATAL_FAILURE(ClosePlugIn());
    ASSERT_NO_FATAL_FAILURE(StartPlugIn());
    ASSERT_NO_FATAL_FAILURE(OpenView());
    ASSERT_TRUE(TestWaits::PumpUntil(
        [&] { return !Browser().UpdateTask().IsWaitingForUpdate() && !Browser().UpdateTask().HasUpdateTask(); }));
    ASSERT_EQ(Listed().count("U:Basics/Sub Bass"), 1u);

    mController->GetPresetManager()->SetSoundDesignMode(true);
    AnsweringChooser& dialog = Answering();
    Toolbar().onExportPack("Basics");
    fs::create_directories(mDir.File("Banks"));
    const std::string bundle = mDir.File("Banks/Basics.vexo");
    dialog.Choose(bundle);
    EXPECT_FALSE(Toolbar().GetMessagePopup()->isVisible()) << Toolbar().GetMessagePopup()->GetMessageText();
    ZipFile zip;
    {
        std::ifstream in(bundle, std::ios::binary);
        zip.Read(in);
    }
    size_t subBasses = 0;
    for (const auto& [name, data] : zip.entries)
        subBasses += name.find("/Sub Bass") != std::string::npos ? 1 : 0;
    EXPECT_EQ(subBasses, 2u);

    mController->GetPresetManager()->SetSoundDesignMode(false);
    const std::set<std::string> before = Listed();
    Toolbar().Import();
    dialog.Choose(bundle);
    EXPECT_EQ(Toolbar().GetMessagePopup()->GetMessageText(), "Presets imported successfully.");
    const std::set<std::string> after = Listed();
    EXPECT_EQ(after.size(), before.size() + zip.entries.size());
    size_t imported = 0;
    for (const std::string& entry : after)
        imported += entry.rfind("U:Basics_1/Sub Bass", 0) == 0 ? 1 : 0;
    EXPECT_EQ(imported, 2u);
}

// A project archive chosen in the toolbar's import dialog becomes a project of the store, under
// a numbered name the second time; nothing of the work is left.
TEST_F(ProductPresetTransferTest, AProjectArchiveIsStoredAsANewProject)
{
    const juce::File source(mDir.File("Shared/Live.kplst"));
    source.getParentDirectory().createDirectory();
    {
        // A project holding one empty playlist file.
        const std::string concert = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n";
        juce::ZipFile::Builder zip;
        zip.addEntry(new juce::MemoryInputStream(juce::MemoryBlock(concert.data(), concert.size()), true), 9,
                     "Live.kplst/Playlist/plugin.concert.xml", juce::Time::getCurrentTime());
        juce::FileOutputStream out(source);
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(zip.writeToStream(out, nullptr));
    }
    AnsweringChooser& dialog = Answering();
    const fs::path projects = fs::path(Browser().GetUserDataFolder()) / "projects";
    for (const char* stored : {"Live.kplst", "Live (1).kplst"})
    {
        Toolbar().Import();
        dialog.Choose(source.getFullPathName().toStdString());
        EXPECT_EQ(Toolbar().GetMessagePopup()->GetMessageText(), "Presets imported successfully.") << stored;
        EXPECT_TRUE(fs::is_regular_file(projects / stored)) << stored;
        EXPECT_FALSE(fs::exists(projects / "tmp")) << stored;
    }
    const std::string info = CoreTest::ReadFile((projects / "project_info.xml").string());
    EXPECT_NE(info.find("<project name=\"Live\""), std::string::npos) << info;
    EXPECT_NE(info.find("<project name=\"Live (1)\""), std::string::npos) << info;
}
} // namespace
#endif
