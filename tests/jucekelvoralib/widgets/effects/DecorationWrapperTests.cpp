// The shadow and glow wrappers built from layouts: the shadow's size, place and alpha follow
// the wrapper's height, the child's visibility and a button child's toggle state; the glow
// follows the child's outline; a wrapper takes exactly one child.

#include "../../DeclarativeUI/LayoutTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/effects/Glower.h"
#include "jucekelvoralib/src/widgets/effects/Shadower.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace LayoutSupport;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::Glower;
using JuceKelvoraLib::Shadower;

// Builds shadow and glow wrappers around one child and checks them mainly by the alpha and colour
// of single pixels in a software snapshot. BuildWrapper puts the layout text together from the
// wrapper's element, its attributes and the text that Child returns; the tests then find the
// wrapper by the title W and the child by C. Two tests create the shadower directly instead, and
// so must add the child and call UpdateAfterChildrenLoading themselves. Refused layouts are
// checked through the cause they leave behind.
class DecorationWrapperTest : public LayoutTestBase
{
protected:
    // A 100 x 100 wrapper (unless the attributes say otherwise) around an 80 x 80 child at (10, 10).
    bool BuildWrapper(const std::string& element, const std::string& attributes, const std::string& children,
                      const std::string& size = R"(w="100" h="100")")
    {
        // Starts each build afresh, so one test can build several wrappers with the same titles W
        // and C. The result of Build is passed on, because some tests expect the layout to be
        // refused.
        Fresh();
        return Build(R"(<components x="0" y="0" w="PW" h="PH"><)" + element + R"( title="W" x="0" y="0" )" + size +
                     " " + attributes + ">" + children + "</" + element + "></components>");
    }
    static std::string Child(const std::string& kind = "smartcomponent", const std::string& extra = "",
                             const std::string& bounds = R"(x="10" y="10" w="80" h="80")")
    {
        // The title is fixed at C, which Find("C") relies on. The extra attributes go inside the
        // element, before it closes.
        return "<" + kind + R"( title="C" )" + bounds + " " + extra + "/>";
    }
    // Call only after a shadower was built successfully, which the tests assert first. The wrapper
    // is looked up on every call, since each build makes a new one.
    Shadower& TheShadower() { return *dynamic_cast<Shadower*>(Find("W")); }
    static juce::Image Snapshot(juce::Component& component)
    {
        // Includes the children, and the scale of 1 makes image pixels and component coordinates
        // the same.
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }
    static int AlphaAt(juce::Component& component, int x, int y)
    {
        return Snapshot(component).getPixelAt(x, y).getAlpha();
    }


    // Keeps JUCE's GUI classes initialised as long as the test's fixture lives.
    juce::ScopedJuceInitialiser_GUI mJuce;
};

TEST_F(DecorationWrapperTest, TheDefaultShadowScalesWithTheWrapperHeight)
{
    ASSERT_TRUE(BuildWrapper("shadower", "", Child())) << Error();
    Shadower& shadower = TheShadower();
    // At height 100 the radius is 4 and the offset 2, that is 4 and 2 hundredths of the height; at
    // height 200 they become 8 and 4.
    EXPECT_FLOAT_EQ(shadower.GetShadowRadius(), 4.0f);
    EXPECT_FLOAT_EQ(shadower.GetShadowOffset().x, 2.0f);
    EXPECT_FLOAT_EQ(shadower.GetShadowOffset().y, 2.0f);
    const juce::Image shot = Snapshot(shadower);
    EXPECT_NEAR(shot.getPixelAt(50, 50).getAlpha(), 102, 1) << "0.4 of 255.996 inside the shadow";
    // The child ends at 90 and the offset moves the shadow's edge to 92, so with a radius of 4 it
    // fades out near 96: pixel 93 is tinted and 97 is clear. On the other side it begins around 12
    // - 4 = 8, which leaves pixel 5 clear.
    EXPECT_EQ(shot.getPixelAt(93, 93).getRed(), 0);
    EXPECT_GT(shot.getPixelAt(93, 93).getAlpha(), 0) << "beyond the child, offset down and right";
    EXPECT_EQ(shot.getPixelAt(5, 5).getAlpha(), 0);
    EXPECT_EQ(shot.getPixelAt(97, 97).getAlpha(), 0) << "7 px beyond the child's edge at height 100";

    shadower.setSize(200, 200);
    EXPECT_FLOAT_EQ(shadower.GetShadowRadius(), 8.0f);
    EXPECT_FLOAT_EQ(shadower.GetShadowOffset().x, 4.0f);
    EXPECT_FLOAT_EQ(shadower.GetShadowOffset().y, 4.0f);
    // The child now ends at 180. The shadow's edge is at 184 and fades out near 192, so 187 lies
    // within it.
    EXPECT_GT(AlphaAt(shadower, 187, 187), 0) << "the shadow reaches farther at height 200";
}

TEST_F(DecorationWrapperTest, AlphaOutsideTheRangeIsClampedWhenDrawn)
{
    ASSERT_TRUE(BuildWrapper("shadower", R"(alpha="1.5")", Child())) << Error();
    // An alpha of 1.5 draws as 1, fully opaque black, and -1 draws as 0, nothing.
    EXPECT_EQ(Snapshot(TheShadower()).getPixelAt(50, 50).getARGB(), 0xFF000000u);
    ASSERT_TRUE(BuildWrapper("shadower", R"(alpha="-1")", Child())) << Error();
    EXPECT_EQ(AlphaAt(TheShadower(), 50, 50), 0);
}

TEST_F(DecorationWrapperTest, TheShadowFollowsTheChildsVisibilityAndAButtonsToggleState)
{
    ASSERT_TRUE(BuildWrapper("shadower", "", Child())) << Error();
    Find("C")->setVisible(false);
    EXPECT_EQ(AlphaAt(TheShadower(), 50, 50), 0) << "hidden child";
    Find("C")->setVisible(true);
    EXPECT_GT(AlphaAt(TheShadower(), 93, 93), 0) << "shown again";

    ASSERT_TRUE(BuildWrapper("shadower", "", Child("button"))) << Error();
    auto* button = dynamic_cast<Button*>(Find("C"));
    ASSERT_NE(button, nullptr);
    button->SetToggleState(true);
    // Sampled at 93, outside the button that ends at 90, because the button paints its own face
    // and only the shadow can colour this pixel.
    EXPECT_EQ(AlphaAt(TheShadower(), 93, 93), 0) << "a button that is on looks pushed in";
    button->SetToggleState(false);
    EXPECT_GT(AlphaAt(TheShadower(), 93, 93), 0);
}

TEST_F(DecorationWrapperTest, AWrapperTakesExactlyOneChild)
{
    for (const std::string& element : {std::string("shadower"), std::string("glower")})
    {
        // The glower gets both attributes it requires, so the number of children is the only
        // reason left to refuse the layout.
        const std::string attributes = element == "glower" ? R"(glow-color="0xFF00FF00" glow-thickness="6")" : "";
        const std::string text = (element == "shadower" ? "Shadower" : "Glower") +
                                 std::string(" component W must have only one child.");
        EXPECT_FALSE(BuildWrapper(element, attributes, "")) << element;
        EXPECT_EQ(Cause(), text);
        // Two children are refused with the same message as none.
        EXPECT_FALSE(BuildWrapper(element, attributes, Child() + R"(<smartcomponent title="D" x="0" y="0" w="5" h="5"/>)"));
        EXPECT_EQ(Cause(), text);
    }
}

TEST_F(DecorationWrapperTest, AWrapperZeroHighAtLoadingScalesFromItsFirstHeight)
{
    // Built directly: a layout places no child in a parent without a height.
    UITest::Xml element(R"(<shadower/>)");
    std::unique_ptr<Shadower> shadower(Shadower::Create(element.Root(), "W", Shared()));
    shadower->setSize(100, 0);
    auto* child = new SmartComponent("C");
    child->setBounds(10, 10, 80, 80);
    shadower->addAndMakeVisible(child);
    shadower->AddChildWithRelativeBounds(child);
    // Called by hand, since no layout loader runs here; it has to come after the child was added.
    shadower->UpdateAfterChildrenLoading();
    EXPECT_EQ(shadower->GetShadowRadius(), 0.0f) << "no division by 0";
    EXPECT_TRUE(std::isfinite(shadower->GetShadowOffset().x));
    EXPECT_EQ(AlphaAt(*shadower, 50, 0), 0) << "nothing drawn while 0 high";
    shadower->setSize(100, 100);
    // The child's bounds are given again, because a share of a parent 0 high says nothing about
    // the child's height.
    child->setBounds(10, 10, 80, 80);
    // The first real height gives the same 4 and 2 as a wrapper loaded at height 100, and 200 then
    // doubles the radius from there.
    EXPECT_FLOAT_EQ(shadower->GetShadowRadius(), 4.0f);
    EXPECT_FLOAT_EQ(shadower->GetShadowOffset().y, 2.0f);
    EXPECT_GT(AlphaAt(*shadower, 93, 93), 0);
    shadower->setSize(200, 200);
    EXPECT_FLOAT_EQ(shadower->GetShadowRadius(), 8.0f);
}

// Records, as it dies, whether the wrapper still listens to it: a wrapper that does would be
// called back half destroyed.
class DyingChild : public SmartComponent
{
public:
    // Both are references to the test's own variables, so the answer outlives the child that
    // writes it.
    DyingChild(bool& listened, const JuceKelvoraLib::DeclarativeUI::ISmartComponentListener*& wrapper)
        : SmartComponent("C"), mListened(listened), mWrapper(wrapper)
    {
    }
    // Asked in this destructor's body, while the SmartComponent part with its listeners is still
    // whole; it is destroyed only after the body ends.
    ~DyingChild() override { mListened = HasListener(const_cast<JuceKelvoraLib::DeclarativeUI::ISmartComponentListener*>(mWrapper)); }

private:
    bool& mListened;
    const JuceKelvoraLib::DeclarativeUI::ISmartComponentListener*& mWrapper;
};

// The wrapper leaves its child before its child list deletes it (AddressSanitizer also sees any
// call into the destroyed wrapper).
TEST_F(DecorationWrapperTest, DestroyingTheWrapperWithItsNotifyingChildIsClean)
{
    UITest::Xml element(R"(<shadower/>)");
    auto shadower = std::unique_ptr<Shadower>(Shadower::Create(element.Root(), "W", Shared()));
    shadower->setSize(100, 100);
    // Starts as true, so the false expected at the end also proves that the child's destructor
    // ran.
    bool listened = true;
    const JuceKelvoraLib::DeclarativeUI::ISmartComponentListener* wrapper = shadower.get();
    auto* child = new DyingChild(listened, wrapper);
    child->setBounds(10, 10, 80, 80);
    shadower->addAndMakeVisible(child);
    shadower->AddChildWithRelativeBounds(child);
    shadower->UpdateAfterChildrenLoading();
    // Makes sure the wrapper did listen before; without that, finding no listener at the end would
    // mean nothing.
    ASSERT_TRUE(child->HasListener(shadower.get()));
    shadower.reset();
    EXPECT_FALSE(listened) << "the dying child still listed its wrapper";
}

TEST_F(DecorationWrapperTest, TheGlowFollowsTheChildsOutline)
{
    const std::string attributes = R"(glow-color="0xFF00FF00" glow-thickness="6")";
    ASSERT_TRUE(BuildWrapper("glower", attributes, Child("smartcomponent", "", R"(x="20" y="20" w="60" h="60")")))
        << Error();
    juce::Image shot = Snapshot(*Find("W"));
    const juce::Colour near = shot.getPixelAt(17, 50);
    // The child spans 20 to 80, so x 17 is 3 px outside it, within the thickness of 6, while x 0
    // is far beyond.
    EXPECT_GT(near.getAlpha(), 0) << "just outside the child";
    EXPECT_GT(near.getGreen(), near.getRed());
    EXPECT_EQ(shot.getPixelAt(0, 50).getAlpha(), 0) << "20 px out";
    const juce::Colour outline = shot.getPixelAt(20, 50);
    EXPECT_GT(outline.getAlpha(), 100);
    EXPECT_GT(outline.getGreen(), 100);
    EXPECT_EQ(outline.getRed(), 0);

    ASSERT_TRUE(BuildWrapper("glower", attributes,
                             Child("smartcomponent", R"(rounded-corners="t" rounded-corners-size="16")",
                                   R"(x="20" y="20" w="60" h="60")")))
        << Error();
    shot = Snapshot(*Find("W"));
    // With a corner radius of 16 the square corner lies about 22.6 - 16 = 6.6 px from the arc,
    // farther than the thickness of 6, so it stays clear. Row 79 is the child's last one, where
    // the corner is not rounded.
    EXPECT_EQ(shot.getPixelAt(20, 20).getAlpha(), 0) << "the top-left corner is rounded";
    EXPECT_GT(shot.getPixelAt(20, 79).getGreen(), 100) << "the bottom-left corner is square";
}

TEST_F(DecorationWrapperTest, TheGlowNeedsItsColourAndThickness)
{
    // Each half leaves out one attribute and gives the other, so the message has to name the one
    // missing.
    EXPECT_FALSE(BuildWrapper("glower", R"(glow-thickness="6")", Child()));
    EXPECT_EQ(Cause(), "W: Attribute (glow-color) required not defined");
    EXPECT_FALSE(BuildWrapper("glower", R"(glow-color="0xFF00FF00")", Child()));
    EXPECT_EQ(Cause(), "W: Attribute (glow-thickness) required not defined");
}
} // namespace
