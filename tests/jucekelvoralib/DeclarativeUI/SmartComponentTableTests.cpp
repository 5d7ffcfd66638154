// The component's attribute table: names, reads and writes by name, copies.

#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace SmartTest
{
namespace
{
using JuceKelvoraLib::AttributesMap;
using JuceKelvoraLib::AttributeValue;

// Goes through the component's own table entry rather than a typed accessor, so a wrongly wired
// getter shows up in the tests.
JuceKelvoraLib::AttributeValue Get(const SmartComponent& c, const char* name)
{
    return c.GetAttributesMap().GetEntry(name).mGetter(c);
}
// The counterpart for writing. Whatever the setter throws passes through to the caller, which the
// threshold test relies on.
void Set(SmartComponent& c, const char* name, const AttributeValue& value)
{
    c.GetAttributesMap().GetEntry(name).mSetter(c, value);
}

TEST_F(SmartComponentTest, TheTableHoldsTheDrawablesNamesAndTheComponentsOwn)
{
    SmartComponent component("c");
    const AttributesMap& table = component.GetAttributesMap();
    EXPECT_EQ(table.GetName(), "smartcomponent");
    const JuceKelvoraLib::KDrawable drawable("d");
    // Every name of the plain drawable must also be found in the component's table, so code that
    // works on drawables by name works on components too.
    for (const std::string& name : drawable.GetAttributesMap().GetNames())
        EXPECT_NE(table.FindEntry(name), nullptr) << name;
    for (const char* own : {"x", "y", "w", "h", "bg-image", "bg-image-hover", "hover-color", "disable", "url",
                            "tooltip", "hide", "dropshadow", "is-resizing", "using-scale", "using-desktop-scale",
                            "fit-height-to-text", "fit-width-to-text", "intercept-mouse", "allow-click-on-children"})
        EXPECT_NE(table.FindEntry(own), nullptr) << own;
    // The mask lets "title" carry further flags beside the non-copyable one, while "bg-image"
    // below must have exactly the image flag. The sum at the end is 42 + 34 - 1 = 75.
    EXPECT_EQ(table.GetEntry("title").mFlags & JuceKelvoraLib::kAttributeNonCopyable,
              JuceKelvoraLib::kAttributeNonCopyable);
    EXPECT_EQ(table.GetEntry("bg-image").mFlags, JuceKelvoraLib::kAttributeImage);
    // The drawable's 42 entries, the component's own 34, and "title" replaced rather than added.
    EXPECT_EQ(drawable.GetAttributesMap().GetNames().size(), 42u);
    EXPECT_EQ(table.GetNames().size(), 75u);
}

// Writing one side leaves the other three as they were. The title works one way: setting it
// renames the component, but a later setName does not reach the stored title, which still reads
// "shown". An image role that was not set reads as an empty string.
TEST_F(SmartComponentTest, GeometryAndTitleByName)
{
    SmartComponent component("c");
    component.setBounds(0, 0, 50, 20);
    Set(component, "x", AttributeValue(10));
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(10, 0, 50, 20));
    Set(component, "h", AttributeValue(30));
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(10, 0, 50, 30));
    Set(component, "title", AttributeValue(std::string("shown")));
    EXPECT_EQ(component.getName(), "shown");
    component.setName("other");
    EXPECT_EQ(Get(component, "title").ToStringRef(), "shown");
    EXPECT_EQ(Get(component, "bg-image").ToStringRef(), "");
}

// The setter must check the range before it stores anything, so that after each exception the
// value still reads 0.5. That number has an exact float form, so it comes back from the narrower
// type unchanged.
TEST_F(SmartComponentTest, AlphaHitTestThresholdRefusesValuesBeyondTheFloatRangeAndKeepsItsValue)
{
    SmartComponent component("c");
    Set(component, "alpha-hit-test-threshold", AttributeValue(0.5));
    EXPECT_DOUBLE_EQ(Get(component, "alpha-hit-test-threshold").ToDoubleValue(), 0.5);
    for (const double refused : {1e300, -1e300, std::numeric_limits<double>::infinity()})
    {
        EXPECT_THROW(Set(component, "alpha-hit-test-threshold", AttributeValue(refused)), std::out_of_range)
            << refused;
        EXPECT_DOUBLE_EQ(Get(component, "alpha-hit-test-threshold").ToDoubleValue(), 0.5) << refused;
    }
}

// The title is marked non-copyable, so the destination keeps its name while bounds and colour are
// taken over. The destination's mode 2 must also survive, although the source was not given that
// mode.
TEST_F(SmartComponentTest, CopyingNeverCopiesTheTitleAndKeepsTheDestinationsScaledMode)
{
    SmartComponent source("source");
    // The qualified call runs the drawable's SetText and bypasses the component's own.
    source.KDrawable::SetText("source text");
    source.setBounds(1, 2, 3, 4);
    source.SetForegroundColour(juce::Colour(0xFF010203u));
    SmartComponent destination("destination");
    destination.SetPlacementMode(2);
    AttributesMap::CopyAttributes(destination, source);
    EXPECT_EQ(destination.getName(), "destination");
    EXPECT_EQ(destination.getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
    EXPECT_EQ(destination.GetForegroundColour().getARGB(), 0xFF010203u);
    EXPECT_EQ(destination.GetPlacementMode(), 2);
}

// The value read is the effective state, not the flag last written. The child was told it is not
// disabled, yet reads true as long as its parent is disabled, and reads false again once the
// parent is enabled.
TEST_F(SmartComponentTest, DisableReadsTheAncestorsState)
{
    SmartComponent parent("p");
    SmartComponent child("c");
    parent.addChildComponent(child);
    parent.setEnabled(false);
    Set(child, "disable", AttributeValue(false));
    EXPECT_TRUE(Get(child, "disable").ToBool());
    parent.setEnabled(true);
    EXPECT_FALSE(Get(child, "disable").ToBool());
    parent.removeChildComponent(&child);
}

TEST_F(SmartComponentTest, PlacementFlagsShareOneMode)
{
    SmartComponent component("c");
    // The steps run in order on one component, so each starts from the mode the previous one left.
    // Writing false to "using-scale" keeps mode 2, whereas "is-resizing" false goes from mode 3 to
    // 0 and true then selects 1. Reading "is-resizing" gives true for every mode other than 0,
    // including the two scaled ones.
    const struct
    {
        const char* name;
        bool value;
        int mode;
    } steps[] = {{"using-scale", true, 2}, {"using-scale", false, 2}, {"using-desktop-scale", true, 3},
                 {"is-resizing", false, 0}, {"is-resizing", true, 1}};
    for (const auto& step : steps)
    {
        Set(component, step.name, AttributeValue(step.value));
        EXPECT_EQ(component.GetPlacementMode(), step.mode) << step.name << " " << step.value;
        EXPECT_EQ(Get(component, "is-resizing").ToBool(), step.mode != 0);
        EXPECT_EQ(Get(component, "using-scale").ToBool(), step.mode == 2);
        EXPECT_EQ(Get(component, "using-desktop-scale").ToBool(), step.mode == 3);
    }
}

// "hide" is the inverse of visibility in both directions. The two fit flags exclude each other:
// setting the width flag clears the height flag that was set just before.
TEST_F(SmartComponentTest, HideAndFitFlagsByName)
{
    SmartComponent component("c");
    component.setVisible(true);
    Set(component, "hide", AttributeValue(true));
    EXPECT_FALSE(component.isVisible());
    EXPECT_TRUE(Get(component, "hide").ToBool());
    Set(component, "hide", AttributeValue(false));
    EXPECT_TRUE(component.isVisible());
    Set(component, "fit-height-to-text", AttributeValue(true));
    Set(component, "fit-width-to-text", AttributeValue(true));
    EXPECT_FALSE(Get(component, "fit-height-to-text").ToBool());
    Set(component, "dropshadow", AttributeValue(false));
    EXPECT_FALSE(component.HasDropShadow());
    Set(component, "url", AttributeValue(std::string("https://example.org/a")));
    EXPECT_EQ(Get(component, "url").ToStringRef(), "https://example.org/a");
}
} // namespace
} // namespace SmartTest
