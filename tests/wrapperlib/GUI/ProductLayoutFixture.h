// The product's layout ("Vexo V_gui.xml") built by the plug-in's UI builder against the real
// controller, with the images and the fonts the bundle installs beside it.
#pragma once

#include "../VST3/ControllerTestSupport.h"
#include "../VST3/PresetPluginTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/ControllerUIBuilderParts.h"

#include <filesystem>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ProductLayoutSupport
{
class ProductLayoutFixture : public PresetPluginTest::PluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(VEXO_RESOURCES_DIR) / "images", fs::path(resources) / "images", fs::copy_options::recursive);
        fs::copy(VEXO_FONTS_DIR, fs::path(resources) / "fonts", fs::copy_options::recursive);
    }

    // Into a new root: of the editor's size, or without one, as the controller's view component
    // is when the layout is built (the layout then gives it the last resolution's size).
    void BuildProductLayout(bool sized)
    {
        mRoot = std::make_unique<JuceKelvoraLib::DeclarativeUI::SmartComponent>("root");
        if (sized)
            mRoot->setSize(900, 540);
        mBuilder = std::make_unique<WrapperLib::JucedUIBuilder>(WrapperLib::GetUIBuilderParts(*mController), 0,
                                                                mRoot.get());
        mBuilder->mOptions = WrapperLib::JucedUIBuilder::kStrictParamIdsOption;
        mBuilt = mBuilder->BuildUI(mDir.File(mResources + "Vexo V_gui.xml"), "", false);
    }

    // The host records the edits the widgets send it.
    void ConnectHost() { mController->setComponentHandler(&mHost); }

    void TearDown() override
    {
        // The layout goes before the handler its widgets report to.
        mBuilder.reset();
        mRoot.reset();
        if (mController != nullptr)
            mController->setComponentHandler(nullptr);
        PluginFixture::TearDown();
    }

    ControllerTest::HostRecorder mHost;
    std::unique_ptr<JuceKelvoraLib::DeclarativeUI::SmartComponent> mRoot;
    std::unique_ptr<WrapperLib::JucedUIBuilder> mBuilder;
    bool mBuilt = false;
};
} // namespace ProductLayoutSupport
#endif
