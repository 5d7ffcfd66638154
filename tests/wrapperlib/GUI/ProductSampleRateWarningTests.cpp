// The controller's warning about a sample rate above what the engine supports, in the open
// editor's message popup: its title, its text and one closing "Ok".

#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <gtest/gtest.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using ProductLayoutSupport::ProductEditorTest;

TEST_F(ProductEditorTest, TheSampleRateWarningShowsInThePopupAndOkClosesIt)
{
    auto* popup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    mController->ShowSampleRateWarning();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->GetTransparentPanel().isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Warning");
    EXPECT_EQ(popup->GetMessageText(),
              "This audio engine doesn't support sample rates higher than 96kHz. The sound can be degraded.");
    ASSERT_NE(popup->GetButton(0), nullptr);
    EXPECT_EQ(popup->GetButton(0)->GetText(), "Ok");
    EXPECT_TRUE(popup->GetButton(0)->isVisible());
    for (size_t i : {1u, 2u})
        EXPECT_FALSE(popup->GetButton(i) != nullptr && popup->GetButton(i)->isVisible()) << i;
    // The whole text fits the grown message, which stays inside the popup.
    const JuceKelvoraLib::DeclarativeUI::SmartComponent& message = popup->GetMessageComponent();
    EXPECT_LE(message.getBottom(), popup->GetButton(0)->getY());
    Click(*popup->GetButton(0));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->GetTransparentPanel().isVisible());
}
} // namespace
#endif
