// The product's layout ("Vexo V_gui.xml") built by the plug-in's UI builder (the product's,
// which knows the product's own elements) against the real controller, with the images and
// the fonts the bundle installs beside it.
#pragma once

#include "../VST3/ControllerTestSupport.h"
#include "../VST3/PresetPluginTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/sliders/ISliderPointerPort.h"
#include "src/controller/VexoController.h"
#include "src/controller/VexoUIBuilder.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include "LayoutConstants.h"
#include "tests/support/FirstStartSeed.h"

#include <filesystem>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ProductLayoutSupport
{
// A press or drag of a knob at (20, y), pressed at (20, downY).
inline juce::MouseEvent KnobEvent(juce::Component& knob, float y, float downY, bool dragged)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {20.0f, y},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &knob, &knob, juce::Time::getCurrentTime(), {20.0f, downY},
                            juce::Time::getCurrentTime(), 1, dragged);
}

// A left-button event at a point of the component, of a press that began at pressedAt.
inline juce::MouseEvent PressEvent(juce::Component& component, juce::Point<float> at, juce::Point<float> pressedAt)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time::getCurrentTime(), pressedAt,
                            juce::Time::getCurrentTime(), 1, at != pressedAt);
}

// A click with those buttons and keys in the middle of the component, the pointer over it
// meanwhile (a button takes a release only under the pointer).
inline void ClickWith(JuceKelvoraLib::DeclarativeUI::SmartComponent& component, juce::ModifierKeys mods)
{
    const juce::Point<float> middle = component.getLocalBounds().getCentre().toFloat();
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), middle, mods, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &component, &component, now, middle, now, 1, false);
    // A click may free the component.
    juce::Component::SafePointer<juce::Component> alive(&component);
    component.SetForcedHover(true);
    component.mouseDown(event);
    if (alive != nullptr)
        component.mouseUp(event);
    if (alive != nullptr)
        component.SetForcedHover(false);
}

// The pointer stays where it is while a knob is dragged.
class KnobPointer : public JuceKelvoraLib::ISliderPointerPort
{
public:
    bool CanMoveUnbounded(const juce::MouseEvent&) override { return false; }
    void SetUnbounded(const juce::MouseEvent&, bool) override {}
    void MovePointerTo(juce::Point<float>) override {}
};

// On the product's controller, whose editor the product's builder builds.
class ProductLayoutFixture : public PresetPluginTest::PluginFixtureOf<Vexo::VexoController>
{
protected:
    using PluginFixture = PresetPluginTest::PluginFixtureOf<Vexo::VexoController>;

    void PrepareResources(const std::string& resources) override
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(VEXO_RESOURCES_DIR) / "images", fs::path(resources) / "images", fs::copy_options::recursive);
        fs::copy(VEXO_FONTS_DIR, fs::path(resources) / "fonts", fs::copy_options::recursive);
        // The factory presets as the bundle ships them: the start installs them and loads "Default".
        fs::copy(fs::path(VEXO_RESOURCES_DIR) / "presets", fs::path(resources) / "presets", fs::copy_options::recursive);
        // The envelope's own shapes.
        fs::copy(fs::path(VEXO_RESOURCES_DIR) / "envelope", fs::path(resources) / "envelope", fs::copy_options::recursive);
        // The first-start tour's prompt would cover the editor: declined, as a returning user has.
        DemoHost::SeedNoFirstStartTour(Kelvora::UserDataFolder());
        // The shipped tutorials, which the layout's tutorial action reads.
        fs::create_directories(fs::path(resources) / "gui_xml");
        fs::copy(fs::path(VEXO_RESOURCES_DIR) / "gui_xml/tutorials", fs::path(resources) / "gui_xml/tutorials",
                 fs::copy_options::recursive);
    }

    // Into a new root: of the editor's size, or without one, as the controller's view component
    // is when the layout is built (the layout then gives it the last resolution's size).
    void BuildProductLayout(bool sized)
    {
        mRoot = std::make_unique<WrapperLib::JucedViewComp>("root");
        if (sized)
            mRoot->setSize(EditorSize().getWidth(), EditorSize().getHeight());
        mBuilder = std::make_unique<Vexo::VexoUIBuilder>(WrapperLib::GetUIBuilderParts(*mController), 0,
                                                         mRoot.get());
        mBuilder->mOptions = WrapperLib::JucedUIBuilder::kStrictParamIdsOption;
        mBuilt = mBuilder->BuildUI(mDir.File(mResources + "Vexo V_gui.xml"), "", false);
    }

    // The editor's size as the layout file's constants give it, built or not.
    juce::Rectangle<int> EditorSize() const
    {
        juce::String error;
        const std::optional<DemoHost::SLayoutConstants> constants =
            DemoHost::ReadLayoutConstants(juce::File(mDir.File(mResources + "Vexo V_gui.xml")), error);
        EXPECT_TRUE(constants.has_value()) << error;
        return constants ? juce::Rectangle<int>(static_cast<int>(constants->Number("EDITOR_W")),
                                                static_cast<int>(constants->Number("EDITOR_H")))
                         : juce::Rectangle<int>();
    }

    // The built layout's constants, by name.
    double Constant(const std::string& name) const
    {
        const auto& constants = mBuilder->GetShared().mConstants;
        const auto found = constants.find(name);
        EXPECT_NE(found, constants.end()) << name;
        return found == constants.end() ? 0.0 : found->second;
    }
    int Pixels(const std::string& name) const { return static_cast<int>(Constant(name)); }
    juce::Colour Colour(const std::string& name) const
    {
        const auto& colours = mBuilder->GetShared().mColourConstants;
        const auto found = colours.find(name);
        EXPECT_NE(found, colours.end()) << name;
        return found == colours.end() ? juce::Colour() : found->second;
    }

    // The host records the edits the widgets send it.
    void ConnectHost() { mController->setComponentHandler(&mHost); }

    // The plug-in started with a recording host and the layout built at the editor's size.
    void StartWithHostAndLayout()
    {
        PluginFixture::SetUp();
        if (HasFatalFailure())
            return;
        ConnectHost();
        BuildProductLayout(true);
    }

    // The same, and the layout must have built.
    void StartWithBuiltLayout()
    {
        StartWithHostAndLayout();
        if (!HasFatalFailure())
            ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    }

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
