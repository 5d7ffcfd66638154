// The preset browser's database in the real plug-in: a saved preset is registered, a loaded
// one gets its opening time.

#include "PresetPluginTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
// Runs against the started plug-in and queries through the browser's own database connection, so
// the tests see the rows its save and load paths have written.
class PresetBrowserRoadsTest : public PluginFixture
{
protected:
    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        auto* browser = dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(
            &mController->Presets().GetPresetBrowserController());
        EXPECT_NE(browser, nullptr);
        return *browser;
    }
    std::string Column(const std::string& column, const std::string& name)
    {
        // Stays empty when the query delivers nothing, which the tests take as a missing row.
        std::string text;
        // The column is joined into the statement because SQL cannot bind an identifier; the name
        // is bound as a value.
        Browser().GetModel().mDatabase.ExecuteText("SELECT " + column + " FROM Preset_Id WHERE name = ?", &text, {name});
        return text;
    }
};

TEST_F(PresetBrowserRoadsTest, SavingAPresetRegistersItsRow)
{
    JuceKelvoraLib::PresetData info;
    info.mId.mName = "Saved Sound";
    info.mId.mPack = "Mine";
    info.mId.mInstrumentIndex = 51;
    info.mId.mType = "Bass";
    ASSERT_TRUE(mController->Presets().Save(info, 0, true));
    const std::string path = Column("file_path", "Saved Sound");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    // rfind limited to position 0 is a prefix test: the file must lie below the browser's database
    // folder.
    EXPECT_EQ(path.rfind(Browser().GetDatabaseFolder(), 0), 0u) << path;
}

TEST_F(PresetBrowserRoadsTest, ALoadWritesTheOpeningTime)
{
    JuceKelvoraLib::PresetData info;
    info.mId.mName = "Opened";
    info.mId.mPack = "Mine";
    info.mId.mInstrumentIndex = 51;
    ASSERT_TRUE(mController->Presets().Save(info, 0, false));
    const std::string path = Column("file_path", "Opened");
    // A row that was saved but never loaded holds "0", which makes the later change attributable
    // to the load.
    ASSERT_EQ(Column("time_last_open", "Opened"), "0");

    JuceKelvoraLib::PresetLoader& loader = *mController->Presets().GetPresetLoader();
    // Preparing and loading are two steps: LoadPendingPreset takes up what InitPresetToLoad
    // prepared, so the result is checked first.
    ASSERT_EQ(loader.InitPresetToLoad(0, path, false), JuceKelvoraLib::PresetLoader::kPrepared);
    loader.LoadPendingPreset();
    // The load ends while messages are pumped, so the time is read only after the loading flag has
    // dropped.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    EXPECT_NE(Column("time_last_open", "Opened"), "0");
    // An empty text also differs from "0", so this rules out a query that found no row.
    EXPECT_FALSE(Column("time_last_open", "Opened").empty());
}

TEST_F(PresetBrowserRoadsTest, AnAppliedLoadBecomesTheBrowsersCurrentPreset)
{
    JuceKelvoraLib::PresetData info;
    info.mId.mName = "Current";
    info.mId.mPack = "Mine";
    info.mId.mInstrumentIndex = 51;
    ASSERT_TRUE(mController->Presets().Save(info, 0, false));
    const std::string path = Column("file_path", "Current");
    // Cleared after the save, so that the wait below can end only once the load itself has set the
    // path.
    Browser().GetModel().mCurrentPresetPath.clear();

    JuceKelvoraLib::PresetLoader& loader = *mController->Presets().GetPresetLoader();
    ASSERT_EQ(loader.InitPresetToLoad(0, path, false), JuceKelvoraLib::PresetLoader::kPrepared);
    loader.LoadPendingPreset();
    // Waits for the path rather than the loading flag, since the browser's current preset is what
    // is being tested.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return Browser().GetModel().mCurrentPresetPath == path; }));
    EXPECT_EQ(Browser().GetModel().mCurrentPresetId.mName, "Current");
}
} // namespace
#endif
