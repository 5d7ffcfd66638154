// The plug-in's preset browser makes its first lists for its first reader: what that reader
// sees is what a browser that made them at its start shows on the same file.

#include "PresetPluginTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "tests/support/Waits.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include <chrono>
#include <thread>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::PresetBrowserController;

struct SListed
{
    std::vector<std::string> mEntries;
    std::vector<std::vector<std::string>> mValues;
    std::vector<std::set<std::string>> mAvailable;
    std::vector<std::string> mTree;

    bool operator==(const SListed& other) const
    {
        return mEntries == other.mEntries && mValues == other.mValues && mAvailable == other.mAvailable &&
               mTree == other.mTree;
    }
};

SListed Listed(PresetBrowserController& browser)
{
    SListed listed;
    for (const JuceKelvoraLib::PresetBrowserEntry& entry : browser.GetModel().mEntries)
        listed.mEntries.push_back(entry.id.mName + "|" + entry.filePath);
    for (JuceKelvoraLib::SmartFilledController* filter : browser.Categories().GetFilterControllers())
    {
        listed.mValues.push_back(filter->mValues);
        listed.mAvailable.push_back(filter->mAvailableValues);
    }
    for (const JuceKelvoraLib::BrowseNode& node : browser.GetBrowseTreeRoot().children)
        listed.mTree.push_back(node.name + ":" + std::to_string(node.children.size()));
    return listed;
}

class PresetBrowserFirstReadTest : public PluginFixture
{
protected:
    // The start's update registers the presets on a thread of its own, claimed at the update
    // timer's first tick once the instance has loaded: the tests read after it has closed its
    // claim, as a user who opens the browser once the library is up to date.
    void SetUp() override
    {
        PluginFixture::SetUp();
        if (!HasFatalFailure())
            ASSERT_TRUE(StartsUpdateEnds()) << LoggedText();
    }

    static bool StartsUpdateEnds()
    {
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        JuceKelvoraLib::Database database(JuceKelvoraLib::GetUserPresetsFolder() + "/db.db3", options);
        return TestWaits::PumpUntil([&] {
            std::string claim;
            uint64_t timestamp = 0;
            return JuceKelvoraLib::PresetBrowserModel::GetStatus(database, JuceKelvoraLib::kStatusDbUpdate, claim,
                                                                 timestamp) == 0 &&
                   claim == "0";
        });
    }

    // Presets of two packs, types and designers in the user's folder, which the start's
    // update registers before anybody reads the browser.
    void PrepareResources(const std::string& /*resources*/) override
    {
        const std::string own = JuceKelvoraLib::GetUserPresetsFolder() + "/" +
                                JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId) + "/User/";
        struct SPreset
        {
            const char* mPack;
            const char* mName;
            const char* mType;
            const char* mDesigner;
        };
        for (const SPreset& made : {SPreset{"Warm", "Round Bass", "Bass", "Ann"}, SPreset{"Warm", "Slow Pad", "Pad", "Bo"},
                                    SPreset{"Cold", "Glass Lead", "Lead", "Ann"}})
        {
            fs::create_directories(own + made.mPack);
            JuceKelvoraLib::PresetData preset;
            preset.mId.mName = made.mName;
            preset.mId.mPack = made.mPack;
            preset.mId.mInstrumentIndex = static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId);
            preset.mId.mType = made.mType;
            preset.mId.mSoundDesigner = made.mDesigner;
            ASSERT_TRUE(JuceKelvoraLib::WritePresetFile(own + made.mPack + "/" + made.mName, preset));
        }
    }

    PresetBrowserController& Browser()
    {
        auto* browser = dynamic_cast<PresetBrowserController*>(&mController->Presets().GetPresetBrowserController());
        EXPECT_NE(browser, nullptr);
        return *browser;
    }
};

TEST_F(PresetBrowserFirstReadTest, TheFirstReaderSeesWhatABrowserMadeAtItsStartShows)
{
    PresetBrowserController& browser = Browser();
    const SListed late = Listed(browser);
    ASSERT_EQ(late.mEntries.size(), 3u) << LoggedText();
    EXPECT_FALSE(late.mValues[1].empty()); // the types
    EXPECT_FALSE(late.mTree.empty());

    PresetBrowserController eager(browser.GetDatabaseFilePath(), nullptr,
                                  {JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId)});
    eager.Initialize(false, false, false);
    EXPECT_TRUE(Listed(eager) == late);
    // The lists answer the filters as before.
    browser.Categories().GetFilterControllers()[1]->mSelectedValues = {"Pad"};
    browser.Refilter(true, true);
    ASSERT_EQ(Browser().GetModel().mEntries.size(), 1u);
    EXPECT_EQ(Browser().GetModel().mEntries[0].id.mName, "Slow Pad");
}

TEST_F(PresetBrowserFirstReadTest, TheFirstReaderSeesTheFileAsItIsAtTheRead)
{
    // Another instance's connection hides a preset between the start and the first read.
    const std::string database = JuceKelvoraLib::GetUserPresetsFolder() + "/db.db3";
    {
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        JuceKelvoraLib::Database other(database, options);
        ASSERT_EQ(other.execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'Glass Lead'", nullptr, nullptr),
                  0);
    }
    std::vector<std::string> names;
    for (const JuceKelvoraLib::PresetBrowserEntry& entry : Browser().GetModel().mEntries)
        names.push_back(entry.id.mName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Round Bass", "Slow Pad"}));
}

TEST_F(PresetBrowserFirstReadTest, AFurtherInstanceSharesTheFileAndReadsTheLayoutAsItIsNow)
{
    auto start = [this](PluginController*& made) {
        made = new PluginController;
        made->LocateDescriptionFiles("Vexo V.so");
        return made->initialize(mContext.get());
    };
    auto stop = [](PluginController*& made) {
        made->terminate();
        made->release();
        made = nullptr;
    };
    PluginController* second = nullptr;
    ASSERT_EQ(start(second), Steinberg::kResultOk) << LoggedText();
    // Its browser lists what the first instance's start registered in the file.
    auto* secondBrowser = dynamic_cast<PresetBrowserController*>(&second->Presets().GetPresetBrowserController());
    ASSERT_NE(secondBrowser, nullptr);
    EXPECT_TRUE(Listed(*secondBrowser) == Listed(Browser()));
    EXPECT_EQ(Listed(*secondBrowser).mEntries.size(), 3u);
    // A preset saved by the further instance right after its load reaches the file both use.
    JuceKelvoraLib::PresetData info;
    info.mId.mName = "Second Sound";
    info.mId.mPack = "Mine";
    info.mId.mInstrumentIndex = static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId);
    info.mId.mType = "Bass";
    EXPECT_TRUE(second->Presets().Save(info, 0, false));
    stop(second);
    // The first instance's own connection reads the row the further one wrote.
    std::string path;
    Browser().GetModel().mDatabase.ExecuteText("SELECT file_path FROM Preset_Id WHERE name = ?", &path,
                                               {std::string("Second Sound")});
    EXPECT_TRUE(!path.empty() && fs::exists(path)) << path;

    // The layout rewritten while the process runs: the next instance reads the new one.
    CoreTest::WriteFile(mDir.File(mResources) + "/Vexo V_gui.xml",
                        "<rootnode><database instruments=\"Vexo,Nowhere\"/></rootnode>");
    PluginController* third = nullptr;
    EXPECT_EQ(start(third), Steinberg::kResultFalse);
    EXPECT_NE(LoggedText().find("Error: Unknown instrument name 'Nowhere' in gui xml. "), std::string::npos);
    stop(third);
}

// The remote console reaches the plug-in's own browser through the preset manager: its
// completion lists the registered presets, packs and instrument, and its load finds a preset
// by name and pack and loads it.
TEST_F(PresetBrowserFirstReadTest, TheConsoleCompletesAndLoadsTheBrowsersPresets)
{
    mController->GetHardware().SetRemoteControllerFactory([](WrapperLib::IConsoleHost* host, const std::string&) {
        return std::make_unique<WrapperLib::RemoteController>(host, "");
    });
    mController->GetHardware().OnStandaloneHostEvent(WrapperLib::IStandaloneHostListener::kStartRemoteConsole, nullptr);
    ASSERT_NE(mController->GetHardware().GetRemoteController(), nullptr);
    WrapperLib::RemoteController& console = *mController->GetHardware().GetRemoteController();
    const std::string instrument = JuceKelvoraLib::GetInstrumentName(JuceKelvoraLib::kThisInstrumentId);

    EXPECT_EQ(console.ExecuteCommand("load S --complete 1"), "Slow Pad");
    EXPECT_EQ(console.ExecuteCommand("load G Cold --complete 1"), "Glass Lead");
    EXPECT_EQ(console.ExecuteCommand("load G Warm --complete 1"), "");
    EXPECT_EQ(console.ExecuteCommand("load Round\\ Bass W --complete 2"), "Warm");
    EXPECT_EQ(console.ExecuteCommand("load Round\\ Bass Warm --complete 3"), instrument);
    EXPECT_EQ(console.ExecuteCommand("load Glass\\ Lead Nowhere"), "Error: unknown bank Nowhere");
    EXPECT_EQ(console.ExecuteCommand("load Glass\\ Lead Warm"), "Error: preset not found.");

    EXPECT_EQ(console.ExecuteCommand("load Glass\\ Lead Cold"), "");
    EXPECT_TRUE(TestWaits::PumpUntil(
        [&] { return mController->Presets().GetEditedPreset().mPreset.mId.mName == "Glass Lead"; }))
        << mController->Presets().GetEditedPreset().mPreset.mId.mName;
    EXPECT_EQ(mController->Presets().GetEditedPreset().mPreset.mId.mPack, "Cold");
}
} // namespace
#endif
