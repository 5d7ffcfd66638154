// The remote console's loads on the product's own browser: a part reset that the browser
// refuses (its info panel is being edited) answers an error, as a named load does.
#include "ProductEditorFixture.h"

#include "wrapperlib/src/Remote/RemoteController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
class ProductConsoleLoadTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitForTheBrowsersLists()) << LoggedText();
        // Commands only: no channel opens in the user's own runtime folder.
        mController->GetHardware().SetRemoteControllerFactory([](WrapperLib::IConsoleHost* host, const std::string&) {
            return std::make_unique<WrapperLib::RemoteController>(host, "");
        });
        mController->GetHardware().OnStandaloneHostEvent(WrapperLib::IStandaloneHostListener::kStartRemoteConsole,
                                                         nullptr);
        ASSERT_NE(mController->GetHardware().GetRemoteController(), nullptr);
    }
    std::string Run(const std::string& line)
    {
        return mController->GetHardware().GetRemoteController()->ExecuteCommand(line);
    }
};

TEST_F(ProductConsoleLoadTest, APartResetTheBrowserRefusesAnswersAnError)
{
    JuceKelvoraLib::IPresetManager& presets = *mController->GetPresetManager();
    presets.SetInfoEditActive(true);
    EXPECT_EQ(Run("load1 \"\""), "Error: failed to load preset");
    EXPECT_EQ(Run("load \"Sub Bass\""), "Error: failed to load preset") << "as a named load";
    presets.SetInfoEditActive(false);
    EXPECT_EQ(Run("load \"Sub Bass\""), "");
}
} // namespace
#endif
