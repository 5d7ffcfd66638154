// Children placed by half the desktop scale follow the scale of the OpenGL render state
// their parent shares, and take 1 without one.
#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include <gtest/gtest.h>

#include <optional>

namespace DesktopScalePlacementTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::ViewComp;

class DesktopScalePlacementTest : public SmartTest::SmartComponentTest
{
};

// With mode 3 the bounds set on the child are multiplied by half the desktop scale. At scale 2 the
// factor is 1 and {40, 20, 100, 50} stays as it is; at scale 1 it is 0.5 and gives {20, 10, 50,
// 25}. Without a render state the result equals that of scale 1.
TEST_F(DesktopScalePlacementTest, HalfTheDesktopScaleOfTheParentsRenderStatePlacesTheChild)
{
    const struct
    {
        std::optional<float> mDesktopScale; // none: the parent has no render state
        juce::Rectangle<int> mExpected;
    } cases[] = {
        {2.0f, {40, 20, 100, 50}},
        {1.0f, {20, 10, 50, 25}},
        {std::nullopt, {20, 10, 50, 25}},
    };
    for (const auto& each : cases)
    {
        // Each case builds its own tree, so the case without a scale cannot find a render state
        // attached by an earlier one.
        ViewComp root("root");
        root.setBounds(0, 0, 400, 300);
        auto* parent = new SmartComponent("parent");
        parent->setBounds(0, 0, 400, 300);
        root.addAndMakeVisible(parent);
        root.AddChildWithRelativeBounds(parent);
        if (each.mDesktopScale)
        {
            root.GetRenderState().mDesktopScale = *each.mDesktopScale;
            parent->AttachToOpenGLRenderState();
        }
        // The child is never attached itself, so the scale can only reach it through its parent.
        auto* child = new SmartComponent("child");
        child->setBounds(40, 20, 100, 50);
        child->SetPlacementMode(3);
        parent->addAndMakeVisible(child);
        parent->AddChildWithRelativeBounds(child);

        parent->LayoutChildren();
        EXPECT_EQ(child->getBounds(), each.mExpected) << "desktop scale " << each.mDesktopScale.value_or(0.0f);
    }
}
} // namespace
} // namespace DesktopScalePlacementTest
