// MIDI learn in the product's editor, as a user meets it: the "MIDI Learn" switch of the
// Output panel tints every knob by whether a controller drives it, a click on a knob selects
// it without moving it, and the next controller moved drives it.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using PixelChecks::NearColour;

const juce::Colour kAssigned(0x7FFF0000u);
const juce::Colour kUnassigned(0x7F8A2BE2u);

class ProductMidiLearnTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    // With the product's own MIDI configurations, as the bundle installs them.
    void PrepareResources(const std::string& resources) override
    {
        ProductLayoutFixture::PrepareResources(resources);
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "plugin.prefmidi.xml",
                                   std::filesystem::path(resources) / "plugin.prefmidi.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void SetUp() override { StartWithBuiltLayout(); }

    SmartComponent& Find(const std::string& name)
    {
        SmartComponent* component = mBuilder->FindComponent(name);
        EXPECT_NE(component, nullptr) << name;
        return component != nullptr ? *component : *mRoot;
    }
    // The point of the component in the editor.
    juce::Point<int> InEditor(SmartComponent& component, juce::Point<int> local)
    {
        return mRoot->getLocalPoint(&component, local);
    }
    juce::Image Snapshot() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f); }
    // Inside the top of the knob's ring, on its vertical axis.
    juce::Colour RingTop(const juce::Image& image, const std::string& parameter)
    {
        SmartComponent& knob = Find("Knob_" + parameter);
        const juce::Point<int> at = InEditor(knob, {knob.getWidth() / 2, 3});
        return image.getPixelAt(at.x, at.y);
    }
    void Click(SmartComponent& component)
    {
        // A button takes a release only under the pointer.
        if (auto* button = dynamic_cast<JuceKelvoraLib::Button*>(&component))
            button->SetForcedHover(true);
        const juce::Point<float> middle = component.getLocalBounds().getCentre().toFloat();
        component.mouseDown(ProductLayoutSupport::PressEvent(component, middle, middle));
        component.mouseUp(ProductLayoutSupport::PressEvent(component, middle, middle));
    }
    uint32_t Helper(int32_t controller, int32_t channel) const
    {
        return mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0) +
               static_cast<uint32_t>(channel * 130 + controller);
    }
};

TEST_F(ProductMidiLearnTest, TheSwitchLiesInTheOutputPanelBelowItsRows)
{
    SmartComponent& button = Find("MidiLearn");
    SmartComponent& panel = Find("Panel_Output");
    ASSERT_EQ(button.getParentComponent(), &panel);
    auto* bound = dynamic_cast<JuceKelvoraLib::DeclarativeUI::IViewControlled*>(&button);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->GetControlledParams().front().mParamId, IdOf("MIDI Assign"));
    EXPECT_EQ(button.GetText(), "MIDI Learn");
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(Pixels("LABEL_LEFT"), Pixels("MIDILEARN_TOP"),
                                                        Pixels("MIDILEARN_W"), Pixels("MIDILEARN_H")));
    EXPECT_TRUE(panel.getLocalBounds().contains(button.getBounds()));
    for (juce::Component* sibling : panel.getChildren())
        if (sibling != &button && sibling->isVisible())
            EXPECT_FALSE(sibling->getBounds().intersects(button.getBounds())) << sibling->getName();
}

TEST_F(ProductMidiLearnTest, LearnTintsTheKnobsAClickSelectsOneAndAControllerDrivesIt)
{
    const juce::Image plain = Snapshot();
    Click(Find("MidiLearn"));
    ASSERT_GT(mController->GetParamValue(IdOf("MIDI Assign")), 0.0f);
    juce::Image image = Snapshot();
    EXPECT_TRUE(NearColour(RingTop(image, "Cutoff"), RingTop(plain, "Cutoff").overlaidWith(kAssigned)))
        << "\"Default\" gives Cutoff CC 74";
    EXPECT_TRUE(NearColour(RingTop(image, "Resonance"), RingTop(plain, "Resonance").overlaidWith(kUnassigned)));
    EXPECT_TRUE(NearColour(RingTop(image, "Volume"), RingTop(plain, "Volume").overlaidWith(kUnassigned)));

    // A click selects Volume: it is outlined, and its value stays.
    SmartComponent& volume = Find("Knob_Volume");
    const float before = mController->GetParamValue(IdOf("Volume"));
    Click(volume);
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Volume")), before);
    image = Snapshot();
    const juce::Point<int> edge = InEditor(volume, {1, volume.getHeight() / 2});
    const juce::Point<int> inside = InEditor(volume, {3, volume.getHeight() / 2});
    EXPECT_TRUE(NearColour(image.getPixelAt(edge.x, edge.y), juce::Colours::black.overlaidWith(kUnassigned)))
        << "the outline, under the ring's tint";
    EXPECT_FALSE(NearColour(image.getPixelAt(inside.x, inside.y), juce::Colours::black.overlaidWith(kUnassigned)));

    // Controller 20 on the first channel now drives Volume.
    mController->setParamNormalized(Helper(20, 0), 100.0 / 127.0);
    image = Snapshot();
    EXPECT_TRUE(NearColour(RingTop(image, "Volume"), RingTop(plain, "Volume").overlaidWith(kAssigned)));
    int32_t controller = -1;
    int32_t channel = -1;
    EXPECT_TRUE(mController->GetMidiLearn().GetCurrentConfig(false).FindControllerForParam(IdOf("Volume"), controller, channel));
    EXPECT_EQ(controller, 20);
    EXPECT_EQ(channel, 0);

    // Off again: every ring shows its own colours.
    Click(Find("MidiLearn"));
    image = Snapshot();
    for (const char* parameter : {"Cutoff", "Resonance"})
        EXPECT_TRUE(NearColour(RingTop(image, parameter), RingTop(plain, parameter))) << parameter;
}
} // namespace
#endif
