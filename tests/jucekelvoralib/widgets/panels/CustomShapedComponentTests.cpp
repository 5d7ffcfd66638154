// The custom shaped component: a polygon from its "point" children, scaled with the component,
// its corners rounded by the drawable's corner size, its background and inner border clipped
// to it, while clicks still cover the whole rectangle.

#include "../../DeclarativeUI/LayoutTestSupport.h"

#include "jucekelvoralib/src/widgets/panels/CustomShapedComponent.h"

#include <gtest/gtest.h>

namespace
{
using namespace LayoutSupport;
using JuceKelvoraLib::CustomShapedComponent;

// The triangle narrows by one pixel a side for each row down: at height y it spans x from y to 100
// - y, which is what the sampled pixels below rely on.
const char* const kShapeTriangle = R"(<point x="0" y="0"/><point x="100" y="0"/><point x="50" y="50"/>)";
const juce::Colour kShapeRed(0xFFFF0000);

class CustomShapedComponentTest : public LayoutTestBase
{
protected:
    // The default size of 100 by 50 equals the extent of the points, so a point's coordinates are
    // also its pixel until a test resizes the component.
    bool BuildShape(const std::string& attributes, const std::string& points = kShapeTriangle,
                    const std::string& size = R"(w="100" h="50")")
    {
        Fresh();
        return Build(R"(<components x="0" y="0" w="PW" h="PH"><custom-shaped-component title="S" x="0" y="0" )" +
                     size + R"( bg-color="0xFFFF0000" )" + attributes + ">" + points +
                     "</custom-shaped-component></components>");
    }
    juce::Image Shot()
    {
        // At scale 1 a pixel of the snapshot is a pixel of the component, so tests can sample it
        // by component coordinates.
        SmartComponent& shape = *Find("S");
        return shape.createComponentSnapshot(shape.getLocalBounds(), true, 1.0f);
    }


    juce::ScopedJuceInitialiser_GUI mJuce;
};

// Counts the clicks the component reports.
class ClickCounter : public JuceKelvoraLib::DeclarativeUI::ISmartComponentListener
{
public:
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { ++mClicks; }
    int mClicks = 0;
};

TEST_F(CustomShapedComponentTest, ThePolygonScalesWithTheComponentAndClicksCoverTheRectangle)
{
    // At y = 10 the triangle spans 10 to 90, so x = 50 is filled; at y = 45 it spans only 45 to
    // 55, so x = 5 stays transparent.
    ASSERT_TRUE(BuildShape("")) << Error();
    juce::Image shot = Shot();
    EXPECT_EQ(shot.getPixelAt(50, 10), kShapeRed);
    EXPECT_EQ(shot.getPixelAt(5, 45).getAlpha(), 0) << "outside the triangle";
    // Doubling the size doubles the polygon: row 20 now spans 20 to 180 and row 90 spans 90 to
    // 110, which leaves x = 10 outside.
    Find("S")->setSize(200, 100);
    shot = Shot();
    EXPECT_EQ(shot.getPixelAt(100, 20), kShapeRed);
    EXPECT_EQ(shot.getPixelAt(10, 90).getAlpha(), 0);

    ClickCounter counter;
    Find("S")->AddListener(&counter);
    const juce::Point<float> at(5, 45);
    const juce::Time now = juce::Time::getCurrentTime();
    SmartComponent& shape = *Find("S");
    // Down and up share one position and the drag flag is false, so the event is a plain click. At
    // (5, 45) the scaled triangle spans 45 to 155, so the click lands outside it.
    shape.mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0, 0, 0, 0, 0, &shape,
                                   &shape, now, at, now, 1, false));
    EXPECT_EQ(counter.mClicks, 1) << "a click outside the polygon still reaches the component";
    EXPECT_TRUE(shape.hitTest(5, 95));
}

TEST_F(CustomShapedComponentTest, EveryCornerIsRoundedByTheCornerSizeAlone)
{
    const std::string square = R"(<point x="0" y="0"/><point x="100" y="0"/><point x="100" y="50"/><point x="0" y="50"/>)";
    // The four points fill the whole component, so only the rounding can make a corner pixel
    // transparent. The pixel at (10, 10) lies further than 8 from both edges and must stay filled.
    ASSERT_TRUE(BuildShape(R"(rounded-corners-size="8" rounded-corners="b")", square)) << Error();
    EXPECT_EQ(Shot().getPixelAt(0, 0).getAlpha(), 0) << "the top corner is cut although the flags say bottom";
    EXPECT_EQ(Shot().getPixelAt(10, 10), kShapeRed);
    ASSERT_TRUE(BuildShape(R"(rounded-corners-size="0")", square)) << Error();
    EXPECT_EQ(Shot().getPixelAt(0, 0), kShapeRed);
}

TEST_F(CustomShapedComponentTest, TheBorderIsAnInnerBorderOfItsThickness)
{
    const std::string square = R"(<point x="0" y="0"/><point x="100" y="0"/><point x="100" y="50"/><point x="0" y="50"/>)";
    const std::string border = R"(border-color="0xFF0000FF" border-thickness="2")";
    // A 2 px stroke centred on the outline would show only its inner half, row 0. Blue in rows 0
    // and 1 with red in row 2 proves that the full thickness lies inside.
    ASSERT_TRUE(BuildShape(R"(border="1" )" + border, square)) << Error();
    const juce::Image shot = Shot();
    EXPECT_EQ(shot.getPixelAt(50, 0), juce::Colour(0xFF0000FF));
    EXPECT_EQ(shot.getPixelAt(50, 1), juce::Colour(0xFF0000FF));
    EXPECT_EQ(shot.getPixelAt(50, 2), kShapeRed) << "2 px wide";
    EXPECT_GT(shot.getPixelAt(99, 25).getBlue(), 250) << "along every side";
    // A border colour or thickness in a layout turns the flag on: it is cleared here.
    Find("S")->SetBorder(false);
    EXPECT_EQ(Shot().getPixelAt(50, 0), kShapeRed) << "no border while it is off";
}

TEST_F(CustomShapedComponentTest, PointsAreRequiredAndAZeroSizeDrawsNothing)
{
    // Two points enclose no area. The second layout has three point elements, but the last lacks
    // y, and that missing attribute is the error reported.
    EXPECT_FALSE(BuildShape("", R"(<point x="0" y="0"/><point x="10" y="0"/>)"));
    EXPECT_EQ(Cause(), "CustomShapedComponent S needs at least 3 points to be drawn");
    EXPECT_FALSE(BuildShape("", R"(<point x="0" y="0"/><point x="10" y="0"/><point x="5"/>)"));
    EXPECT_EQ(Cause(), "Attribute (y) required not defined");

    // Built directly: a layout refuses a component without a size.
    const UITest::Xml element(std::string("<custom-shaped-component>") + kShapeTriangle + "</custom-shaped-component>");
    std::unique_ptr<CustomShapedComponent> shape(CustomShapedComponent::Create(element.Root(), "Z", Shared()));
    // The fill is set so that a transparent pixel at the end means an empty polygon and not a
    // missing colour.
    shape->SetBgColour(kShapeRed);
    shape->UpdateAfterChildrenLoading();
    EXPECT_TRUE(shape->GetShape().isEmpty());
    // The first test resizes a polygon that was loaded at a real size. This one was loaded at zero
    // size, and an empty shape has nothing to scale up.
    shape->setSize(100, 50);
    EXPECT_TRUE(shape->GetShape().isEmpty()) << "the polygon is fixed at loading";
    EXPECT_EQ(shape->createComponentSnapshot(shape->getLocalBounds(), true, 1.0f).getPixelAt(50, 10).getAlpha(), 0);
}
} // namespace
