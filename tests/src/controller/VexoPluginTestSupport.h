#pragma once

// The product's controller started on the product's description in a temporary bundle, as the
// host starts it, and XML snippets parsed for its builders and actions.

#include "../../wrapperlib/VST3/PresetPluginTestSupport.h"

#include "src/controller/VexoController.h"

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "basictools/XmlTools.h"

#include <string>

#include <filesystem>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace VexoTest
{
class VexoPluginFixture : public PresetPluginTest::PluginFixtureOf<Vexo::VexoController>
{
protected:
    WrapperLib::PresetManager& Presets()
    {
        return dynamic_cast<WrapperLib::PresetManager&>(*mController->GetPresetManager());
    }
};

// The same with the product's default macros, as the bundle installs them.
class VexoMacrosFixture : public VexoPluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

// A parsed element kept alive with its text.
class Snippet
{
public:
    explicit Snippet(const std::string& text) : mText(text)
    {
        mDocument.parse<0>(mText.data());
        mRoot = mDocument.first_node();
    }
    XmlTools::Node* Root() const { return mRoot; }
    XmlTools::Node* Child(const char* name) const { return mRoot->first_node(name); }

private:
    std::string mText;
    XmlTools::Document mDocument;
    XmlTools::Node* mRoot = nullptr;
};
} // namespace VexoTest
#endif
