// The user's settings written as they change, in the product's editor: a settings file that
// cannot be written is named once in the editor's message popup, the change holding until close.
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;

class ProductSettingsWriteTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    JuceKelvoraLib::MessagePopup& Popup()
    {
        auto* popup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(Find("MessagePopup"));
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
};

TEST_F(ProductSettingsWriteTest, FavouritesFirstIsWrittenAtOnceAndAFailureIsToldOnce)
{
    ASSERT_TRUE(WaitForTheBrowsersLists());
    auto* favourites = Find("PRL Header Favorites Button");
    ASSERT_NE(favourites, nullptr);
    const fs::path file = fs::path(Kelvora::UserDataFolder()) / "tmp" / "plugin.pref.xml";

    // Written when it changes, not at close.
    Click(*favourites);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_NE(CoreTest::ReadFile(file.string()).find("Pref_presetbrowserresultlist_favorites"), std::string::npos);
    EXPECT_FALSE(Popup().isVisible());

    // A folder where the file goes: one message naming it, for the two changes.
    fs::remove(file);
    fs::create_directories(file);
    Click(*favourites);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleText(), "Error");
    EXPECT_EQ(Popup().GetMessageText(),
              file.string() + " could not be written: your change holds until the plug-in closes, and is lost then.");
    Popup().setVisible(false);
    Click(*favourites);
    EXPECT_FALSE(Popup().isVisible()) << "told once";
    EXPECT_TRUE(fs::is_directory(file));
}
} // namespace
#endif
