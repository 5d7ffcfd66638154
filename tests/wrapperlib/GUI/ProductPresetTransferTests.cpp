// The product's toolbar exports the start preset into a bundle and imports it again, the
// file dialog answered by the test as a user would answer it.
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/SmartFilledController.h"
#include "jucekelvoralib/src/PresetBrowser/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/FileChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::BrowserToolbarPreset;
using JuceKelvoraLib::IFileChooser;
using JuceKelvoraLib::SFileChooserRequest;
namespace fs = std::filesystem;

// The dialog of a user who picks the offered file, or the given one.
class AnsweringChooser : public IFileChooser
{
public:
    bool Launch(const SFileChooserRequest& request, Callback onChosen) override
    {
        mRequest = request;
        mCallback = std::move(onChosen);
        return true;
    }
    void Choose(const std::string& path)
    {
        auto callback = std::move(mCallback);
        mCallback = nullptr;
        ASSERT_TRUE(callback);
        callback({path});
    }
    SFileChooserRequest mRequest;
    Callback mCallback;
};

class ProductPresetTransferTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    CoreTest::ScopedEnv mZone{"TZ", std::string("UTC")};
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
    const std::set<std::string> banks = browser.GetCategoryOfFilterType(5)->mSelectedValues;
    // The exported factory preset is still installed here: the import takes the next free bank.
    ASSERT_EQ(banks, (std::set<std::string>{"Factory_1"}));
    std::vector<std::string> names;
    for (const auto& id : browser.QueryPresetNames(JuceKelvoraLib::PresetBrowserController::kAllModes, *banks.begin(),
                                                   1, "", 51))
        names.push_back(id.mName);
    EXPECT_EQ(names, (std::vector<std::string>{"Default"}));
}
} // namespace
#endif
