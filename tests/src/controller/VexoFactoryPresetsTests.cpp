// The product's first start on an empty home installs the shipped factory presets: the
// browser lists them and "Default" is the preset the instrument starts with.

#include "VexoPluginTestSupport.h"

#include "jucekelvoralib/src/Preset/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/PresetFolders.h"
#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

#include "CoreTestSupport.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;

std::string FactoryFolder()
{
    return JuceKelvoraLib::GetUserPresetsFolder() + "/" +
           JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId) + "/Factory";
}

class FactoryPresetsTest : public VexoTest::VexoPluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        fs::copy(fs::path(VEXO_RESOURCES_DIR) / "presets", fs::path(resources) / "presets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (!mUserChange.empty())
        {
            fs::create_directories(FactoryFolder() + "/Basics");
            CoreTest::WriteFile(FactoryFolder() + "/Basics/Sub Bass", mUserChange);
        }
    }
    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        return dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(Presets().GetPresetBrowserController());
    }

    std::string mUserChange;
};

class ChangedFactoryPresetTest : public FactoryPresetsTest
{
protected:
    void SetUp() override
    {
        mUserChange = "the user's own bytes";
        FactoryPresetsTest::SetUp();
    }
};
} // namespace

TEST_F(FactoryPresetsTest, AFirstStartInstallsAndListsTheFactoryPresets)
{
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(FactoryFolder()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 8);
    // The library scan runs as a task whose end a timer hands to the message thread.
    TestWaits::PumpUntil([this] { return Browser().GetModel().mEntries.size() >= 8; });
    std::set<std::string> names;
    for (const JuceKelvoraLib::PresetBrowserEntry& entry : Browser().GetModel().mEntries)
        names.insert(entry.id.mName);
    EXPECT_EQ(names, (std::set<std::string>{"Dark Sweep", "Default", "Saw Lead", "Slow Strings", "Soft Pluck",
                                            "Square Keys", "Sub Bass", "Wide Pad"}))
        << LoggedText();
    EXPECT_EQ(Presets().GetEditedPreset().mPreset.mId.mName, "Default");
    EXPECT_EQ(Browser().GetDefaultPresetPath(), FactoryFolder() + "/Factory/Default");
}

TEST_F(ChangedFactoryPresetTest, AFactoryFileTheUserChangedIsKept)
{
    EXPECT_EQ(CoreTest::ReadFile(FactoryFolder() + "/Basics/Sub Bass"), "the user's own bytes");
    EXPECT_TRUE(fs::exists(FactoryFolder() + "/Factory/Default"));
}
#endif
