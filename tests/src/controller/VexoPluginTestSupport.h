#pragma once

// The product's controller started on the product's description in a temporary bundle, as the
// host starts it, and XML snippets parsed for its builders and actions.

#include "../../wrapperlib/VST3/PresetPluginTestSupport.h"
#include "../../wrapperlib/VST3/StateStreamFakes.h"

#include "src/controller/VexoController.h"

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include "basictools/XmlTools.h"

#include <string>

#include <filesystem>
#include <optional>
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

    // The browser's playlists, where a host's program changes pick their presets.
    JuceKelvoraLib::PlaylistController& Playlists()
    {
        auto* browser =
            dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(&Presets().GetPresetBrowserController());
        EXPECT_NE(browser, nullptr);
        EXPECT_NE(browser->GetPlaylistControllerObject(), nullptr);
        return *browser->GetPlaylistControllerObject();
    }

    // The host parameter of that title (a macro's is named once the message thread has run);
    // none when there is none.
    std::optional<Steinberg::Vst::ParamID> ParamIdTitled(const std::string& title) const
    {
        for (Steinberg::int32 i = 0; i < mController->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            mController->getParameterInfo(i, info);
            std::string name;
            for (const Steinberg::Vst::TChar* c = info.title; *c != 0; ++c)
                name += static_cast<char>(*c);
            if (name == title)
                return info.id;
        }
        return std::nullopt;
    }

    std::string GetState()
    {
        StateFakes::MemoryStream stream;
        EXPECT_EQ(mController->getState(&stream), Steinberg::kResultOk);
        return stream.Bytes();
    }

    // As hosts give it back: to the component, then to the controller of the same object.
    void SetState(const std::string& bytes)
    {
        for (int call = 0; call < 2; ++call)
        {
            StateFakes::MemoryStream stream(bytes);
            EXPECT_EQ(mController->setState(&stream), Steinberg::kResultOk);
        }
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
