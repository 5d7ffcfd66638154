// The product's buttons and meter, built from "Vexo V_gui.xml" by the plug-in's UI builder
// against the real controller: each is the widget its element names, bound to its parameter.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/AboutPanel.h"
#include "jucekelvoralib/src/widgets/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/CircularButton.h"
#include "jucekelvoralib/src/widgets/CpuMeter.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/ControllerUIBuilderParts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::IViewControlled;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using WrapperLib::JucedUIBuilder;

class ProductButtonsTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        if (!HasFatalFailure())
            BuildProductLayout(true);
    }
    // The one parameter a bound widget follows.
    static uint32_t BoundId(const IViewControlled* view)
    {
        return view == nullptr || view->GetControlledParams().empty() ? 0xFFFFFFFFu
                                                                       : view->GetControlledParams().front().mParamId;
    }
};

TEST_F(ProductButtonsTest, WideTheWaveButtonAndTheMeterAreBoundToTheirParameters)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    auto* wide = dynamic_cast<JuceKelvoraLib::ButtonControlled*>(mBuilder->FindComponent("Wide"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(BoundId(wide), IdOf("Unison"));
    EXPECT_EQ(wide->getParentComponent(), mBuilder->FindComponent("Row_Unison"));

    auto* wave = dynamic_cast<JuceKelvoraLib::CircularButton*>(mBuilder->FindComponent("Button_Waveform"));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(BoundId(wave), IdOf("Waveform"));
    EXPECT_EQ(wave->getParentComponent(), mBuilder->FindComponent("Row_Waveform"));

    auto* meter = dynamic_cast<JuceKelvoraLib::CpuMeter*>(mBuilder->FindComponent("Meter"));
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(BoundId(meter), IdOf("Meter"));
    EXPECT_EQ(meter->getParentComponent(), mBuilder->FindComponent("Panel_Output"));
}

TEST_F(ProductButtonsTest, TheAboutPanelIsHiddenUntilOpenedAndShowsTheProductsName)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    ASSERT_NE(dynamic_cast<JuceKelvoraLib::Button*>(mBuilder->FindComponent("About")), nullptr);
    auto* about = dynamic_cast<JuceKelvoraLib::AboutPanel*>(mBuilder->FindComponent("AboutPanel"));
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isVisible());
    mBuilder->OpenAboutBox();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(mBuilder->FindComponent("AboutPanel_Name")->GetText(), "Vexo V");
    EXPECT_FALSE(mBuilder->FindComponent("AboutPanel_Version")->GetText().empty());
}
} // namespace
#endif
