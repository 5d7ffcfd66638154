// The circular bands viewer: the bands it expects and draws, its geometry from the band values
// worked out without OpenGL, its colour, and its pixels in a real OpenGL context (Mesa under
// Xvfb).
#include "../DisplayWidgetTestSupport.h"
#include "../panels/OpenGLFrameHost.h"

#include "../../../support/DisplayLock.h"
#include "tests/support/PixelChecks.h"

#include "jucekelvoralib/src/widgets/eq/CircularBandsViewer.h"

#include <cmath>

using JuceKelvoraLib::CircularBandsViewer;
using JuceKelvoraLib::SCircularBandsGeometry;

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Inherits the constructors, so the OpenGL test can build a viewer from names, ids, a count and a
// colour without parsing an element.
class AttachedViewer : public CircularBandsViewer
{
public:
    using CircularBandsViewer::CircularBandsViewer;
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

class CircularBandsViewerTest : public DisplayTest::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        mWidgetName = "C";
    }
    // Bands Band0..Band(count-1) at the value, on ids 1..count.
    std::string Bands(int count, float value)
    {
        std::string params;
        for (int i = 0; i < count; ++i)
        {
            auto& param = Param(static_cast<uint32_t>(i + 1));
            param.mName = "B" + std::to_string(i);
            param.mValue = value;
            params += R"(<multiple_params param="B)" + std::to_string(i) + R"(" title="Band)" + std::to_string(i) +
                      R"("/>)";
        }
        return params;
    }
    // LayoutChildren is called by hand before the viewer is handed over. A viewer that refuses its
    // attributes throws out of this helper, which Refusal relies on.
    std::unique_ptr<CircularBandsViewer> MakeViewer(const std::string& attributes, const std::string& params,
                                                    int width = 200, int height = 100)
    {
        auto viewer = Make<CircularBandsViewer>("<circular-bands-view " + attributes + ">" + params +
                                                    "</circular-bands-view>",
                                                &CircularBandsViewer::Create, width, height);
        viewer->LayoutChildren();
        return viewer;
    }
    std::string Refusal(const std::string& attributes, const std::string& params)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { MakeViewer(attributes, params); }));
    }

    HostFakes::DisplayLock mLock;
};
} // namespace

TEST_F(CircularBandsViewerTest, TheBandCountDecidesTheNamesExpectedAndTheBandsDrawn)
{
    EXPECT_EQ(Refusal(R"(nb-bands="3")", Bands(3, 0.5f)), "C: You must have at least 4 bands");
    // The count is cut to a whole number before it is checked, so 3.9 counts as 3.
    EXPECT_EQ(Refusal(R"(nb-bands="3.9")", Bands(4, 0.5f)), "C: You must have at least 4 bands");
    // Four parameters alone do not make four bands: without nb-bands the viewer is refused.
    EXPECT_EQ(Refusal("", Bands(4, 0.5f)), "C: You must have at least 4 bands");
    EXPECT_EQ(Refusal(R"(nb-bands="257")", Bands(4, 0.5f)), "attribute nb-bands too big: 257.000000 (max 256.000000)");

    // 4.5 becomes 4 and the fifth parameter is left unused. Four bands divide the circle into
    // steps of 90 degrees, and the first lies half a step in, at 45.
    auto viewer = MakeViewer(R"(nb-bands="4.5")", Bands(5, 0.5f));
    EXPECT_EQ(viewer->GetBandCount(), 4u);
    ASSERT_EQ(viewer->GetAngles().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(viewer->GetAngles()[i], kPi / 4.0 + static_cast<double>(i) * kPi / 2.0, 1e-6) << i;
    EXPECT_EQ(viewer->UpdateGeometry().mRadii.size(), 4u);
}

TEST_F(CircularBandsViewerTest, TheBandValuesGiveTheRadiiTheOpacityAndTheFillStrength)
{
    struct Case
    {
        float mValue;
        float mRadius; // of min(W, H)
        float mLevel;
        float mEase;
    };
    // The radius is linear from 0.035 at value 0 to 0.46 at 1, so 0.5 gives 0.2475, or 24.75
    // pixels with the shorter side of 100. The level 0.875 equals 1 - 0.5^3 and the ease 0.9921875
    // equals 1 - 0.5^7, so both are already near 1 at half value.
    for (const Case& c : {Case{1.0f, 0.46f, 1.0f, 1.0f}, Case{0.0f, 0.035f, 0.0f, 0.0f},
                          Case{0.5f, 0.2475f, 0.875f, 0.9921875f}})
    {
        auto viewer = MakeViewer(R"(nb-bands="8")", Bands(8, c.mValue));
        const SCircularBandsGeometry& g = viewer->UpdateGeometry();
        for (float radius : g.mRadii)
            EXPECT_NEAR(radius, c.mRadius * 100.0f, 1e-3f) << c.mValue;
        EXPECT_FLOAT_EQ(g.mLevel, c.mLevel) << c.mValue;
        EXPECT_FLOAT_EQ(g.mEase, c.mEase) << c.mValue;
        // The outline stays on the circle between the bands: the arcs are circular.
        for (const auto& point : g.mOutline)
            EXPECT_NEAR(point.getDistanceFrom({100.0f, 50.0f}), c.mRadius * 100.0f, 0.01f * 100.0f) << c.mValue;
        EXPECT_FALSE(viewer->IsDirty());
    }
}

TEST_F(CircularBandsViewerTest, AValueChangeRebuildsAtTheNextFrameOnly)
{
    auto viewer = MakeViewer(R"(nb-bands="4")", Bands(4, 1.0f));
    EXPECT_FLOAT_EQ(viewer->UpdateGeometry().mRadii[0], 46.0f);
    // The model changes without a notification. The viewer keeps its computed radii until
    // OnParamValueChanged marks it dirty, and the next UpdateGeometry then yields 0.035 * 100 =
    // 3.5.
    Param(1).mValue = 0.0f;
    EXPECT_FLOAT_EQ(viewer->UpdateGeometry().mRadii[0], 46.0f);
    viewer->OnParamValueChanged(1);
    EXPECT_TRUE(viewer->IsDirty());
    EXPECT_FLOAT_EQ(viewer->UpdateGeometry().mRadii[0], 3.5f);
}

TEST_F(CircularBandsViewerTest, TheCurveColourIsReadFromTheElementOnly)
{
    Shared().mPredefinedStyles.clear();
    auto styled = MakeViewer(R"(nb-bands="4" curve-color="FF00FF00")", Bands(4, 1.0f));
    EXPECT_EQ(styled->GetCurveColour().getARGB(), 0xFF00FF00u);
    const std::string layout = R"(<root><predefined-style title="green" curve-color="FF00FF00" nb-bands="4"/></root>)";
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    // rapidxml parses in place: it needs a writable, zero-terminated buffer, and its nodes point
    // into it. The buffer and the document therefore have to outlive the use of the style.
    std::vector<char> text(layout.begin(), layout.end());
    text.push_back('\0');
    document->parse<0>(text.data());
    Shared().mPredefinedStyles["green"] = document->first_node()->first_node();
    auto viewer = MakeViewer(R"(predefined-style="green")", Bands(4, 1.0f));
    EXPECT_EQ(viewer->GetBandCount(), 4u); // the style's count is read
    // Red although the style says green: the style supplies the count but not the colour.
    EXPECT_EQ(viewer->GetCurveColour().getARGB(), 0xFFFF0000u);
    // The map holds a node of the local document, so it is emptied before that document is
    // destroyed.
    Shared().mPredefinedStyles.clear();
}

TEST_F(CircularBandsViewerTest, OpenGLDrawsTheCurveAtTheRimAndFillsStrongerOutsideTheCentreNeedsDisplay)
{
    const std::string params = Bands(8, 1.0f);
    std::vector<std::string> names;
    std::vector<uint32_t> ids;
    for (int i = 0; i < 8; ++i)
    {
        names.push_back("Band" + std::to_string(i));
        ids.push_back(static_cast<uint32_t>(i + 1));
    }
    AttachedViewer viewer("gl", mBuilder.get(), {names, names, ids}, 8, juce::Colour(0xFFFF0000u));
    OpenGLFrameHost::GLHost host(viewer, 200, 100);
    viewer.LayoutChildren();
    // With stencil bits, as the editor's context has them.
    host.mContext.setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
    host.mReadWholeFrame = true;
    // The pixel format has to be set before this call, because JUCE applies it when the context is
    // attached.
    host.Open();
    // A frame can arrive before the geometry has been built, so the wait requires both a captured
    // frame and a viewer that is no longer dirty.
    ASSERT_TRUE(host.FrameUntil([&] { return host.TakeFrame().isValid() && !viewer.IsDirty(); }));
    const juce::Image frame = host.TakeFrame();
    ASSERT_TRUE(frame.isValid());
    // Near the top of the circle of radius 46 around (100, 50).
    bool red = false;
    // The circle's top is at row 50 - 46 = 4. One row either side is accepted, as rasterising may
    // put the line on a neighbouring one.
    for (int dy = -1; dy <= 1; ++dy)
        red = red || PixelChecks::NearColour(frame.getPixelAt(100, 50 - 46 + dy), juce::Colour(0xFFFF0000u), 40);
    EXPECT_TRUE(red);
    // The fill over black: alpha 0.1 at the centre, towards 0.8 near the rim.
    const int centre = frame.getPixelAt(100, 50).getRed();
    const int nearRim = frame.getPixelAt(100, 50 - 40).getRed();
    // 0.1 of 255 is 25.5; row 10 is 40 pixels out and has to be clearly stronger.
    EXPECT_NEAR(centre, 25, 4);
    EXPECT_GT(nearRim, centre + 80);
    // Inside the disc but outside the curve: the stencil keeps the fill out.
    EXPECT_LE(frame.getPixelAt(100, 50 - 49).getRed(), 8);
    EXPECT_EQ(frame.getPixelAt(5, 5).getRed(), 0);
}
