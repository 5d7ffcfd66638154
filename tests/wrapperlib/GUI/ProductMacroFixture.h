// The product's layout built with the product's macro families (the mapping file the bundle
// installs), the manager having written every selector's text as the editor's build ends.
#pragma once

#include "ProductLayoutFixture.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include <filesystem>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ProductLayoutSupport
{
// Puts the product's mapping file among the layout fixture's resources, builds the layout, sets
// the log levels and switches the manager's building flag on and off, so that a test starts where
// an editor build has just ended. The helpers then read and write parameters by name through the
// controller and count log lines.
class ProductMacroFixture : public ProductLayoutFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        ProductLayoutFixture::PrepareResources(resources);
        // Copied after the base call, so that this file replaces a mapping file already put there.
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void SetUp() override
    {
        StartWithBuiltLayout();
        // A fatal assertion leaves just the function it fails in, so SetUp has to stop itself.
        if (HasFatalFailure())
            return;
        // mGuiLevel is read here: a derived fixture must set it in its constructor.
        Configure("LogInRelease 1\ninit notice\npreset debug\ninternal error\ngui " + mGuiLevel + "\n");
        Manager().SetBuildingEditor(true);
        Manager().SetBuildingEditor(false);
    }

    WrapperLib::ParamMappingMgr& Manager() { return mController->GetParamMappingMgr(); }
    uint32_t TargetOf(const std::string& macro, uint32_t mapping = 0)
    {
        uint32_t target = WrapperLib::kInvalidParamId;
        // On failure the result is the invalid id, whatever the call left in target.
        if (!Manager().GetNthMappedParamId(IdOf(macro), target, mapping))
            target = WrapperLib::kInvalidParamId;
        return target;
    }
    size_t Logged(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : SinkLines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    float Value(const std::string& name) { return mController->GetParamValue(IdOf(name)); }
    void SetValue(const std::string& name, float value)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf(name), value);
    }

    // The level of the "gui" lines the log keeps.
    std::string mGuiLevel = "notice";
};
} // namespace ProductLayoutSupport
#endif
