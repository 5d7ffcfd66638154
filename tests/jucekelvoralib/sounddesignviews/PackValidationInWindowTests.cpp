// The validation run as a user meets it in the window: the shipped factory presets installed in
// a temporary HOME, "Basics" chosen in the pack box, "Validate/Refresh" pressed, the run ended
// by the status bar's tick; then the bar, the results and the untouched files.

#include "SoundDesignViewsSupport.h"

#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace SoundDesignViewsTest;
using TestWaits::PollUntil;
namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class PackValidationInWindowTest : public ViewsFixture
{
protected:
    // The shipped factory banks where the plug-in installs them for the user.
    void InstallFactoryPresets()
    {
        const fs::path shipped = fs::path(VEXO_SHIPPED_PRESETS_DIR) / "Vexo V" / "Factory";
        fs::create_directories(OwnFolder());
        fs::copy(shipped, OwnFolder() + "/Factory", fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(OwnFolder() + "/Factory"))
            if (entry.is_regular_file())
                mFiles[entry.path().string()] = Bytes(entry.path());
    }
    // The bundle's dictionaries: the system's English one beside the product's word list.
    void GiveBundleDictionaries()
    {
        const std::string system = "/usr/share/hunspell/";
        const std::string own = std::string(VEXO_SHIPPED_PRESETS_DIR) + "/../dictionary/";
        Mode().SetSpellChecker(MakeDictionarySpellChecker([&](const std::string& name) {
            const std::string file = fs::path(name).filename().string();
            return fs::exists(system + file) ? system + file : own + file;
        }));
    }

    std::map<std::string, std::string> mFiles;
};

TEST_F(PackValidationInWindowTest, BasicsIsNotValidAndItsFilesStayAsTheyWere)
{
    InstallFactoryPresets();
    InstallBrowser();
    ContentWindow& content = MakeContent();
    GiveBundleDictionaries();
    content.setSize(480, 888);
    BottomInfoBar& bar = content.GetBar();
    ASSERT_EQ(bar.getBounds(), juce::Rectangle<int>(0, 851, 480, 37));

    ComboBoxSoundDesigner& box = content.GetToolbar().GetPackBox();
    box.Refill();
    ASSERT_GE(box.getNumItems(), 2);
    box.setText("Basics", juce::sendNotificationSync);
    // The pack's presets are collected first; the bar's tick ends that task.
    ASSERT_TRUE(PollUntil([&] { return Mode().GetTaskState() == Controller::kTaskFinished; }));
    bar.timerCallback();
    ASSERT_EQ(Mode().GetTaskState(), Controller::kTaskIdle);
    const std::vector<PresetDataId> presets = Mode().mLoadedPresets;
    ASSERT_FALSE(presets.empty());

    ToolbarSoundDesigner& toolbar = content.GetToolbar();
    ASSERT_TRUE(toolbar.GetValidateButton().isEnabled());
    toolbar.buttonClicked(&toolbar.GetValidateButton());
    ASSERT_TRUE(PollUntil([&] { return Mode().GetTaskState() == Controller::kTaskFinished; }));
    bar.timerCallback();
    ASSERT_EQ(Mode().GetTaskState(), Controller::kTaskIdle);

    // The tick that ended the run shows the verdict; the fade has not begun.
    EXPECT_EQ(bar.GetLabel().getText(), "Basics is not valid");
    const juce::Image own = PaintOf(bar);
    ASSERT_EQ(own.getWidth(), 480);
    ASSERT_EQ(own.getHeight(), 37);
    for (int y = 0; y < own.getHeight(); ++y)
        for (int x = 0; x < own.getWidth(); ++x)
            ASSERT_EQ(own.getPixelAt(x, y), juce::Colour(0xFFFFA500)) << x << "," << y;

    // The pack's presets are listed in the order of their names, and none breaks a rule: the
    // rules read only parameters this instrument has.
    std::vector<std::string> names;
    for (const PresetDataId& id : presets)
        names.push_back(id.mName);
    std::vector<std::string> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(Mode().mErrors.mResults.empty());

    // With the bundle's dictionaries one comment has a word the English list lacks.
    ASSERT_EQ(Mode().mWarnings.mResults.size(), 1u);
    const std::vector<PresetCheckResult>& spelling = Mode().mWarnings.mResults.at(kCommentSpellCheck);
    ASSERT_EQ(spelling.size(), 1u);
    EXPECT_EQ(spelling[0].mMessage.rfind("Saw Lead:   detuned", 0), 0u) << spelling[0].mMessage;

    for (const auto& [path, bytes] : mFiles)
        EXPECT_EQ(Bytes(path), bytes) << path;
}
} // namespace
