// The OpenGL oscilloscope: the geometry of its trace, glow and envelope, worked out without
// OpenGL, then its pixels in a real context (Mesa under Xvfb) and its place in the view's pass.
#include "../panels/OpenGLFrameHost.h"
#include "OscilloscopeTestSupport.h"

#include "tests/support/PixelChecks.h"

#include "jucekelvoralib/src/widgets/displays/OscilloscopeGeometry.h"

using JuceKelvoraLib::BuildScopeGeometry;
using JuceKelvoraLib::OpenGLOscilloscope;
using JuceKelvoraLib::ScopeBands;
using JuceKelvoraLib::ScopePoints;
using JuceKelvoraLib::SScopeGeometry;
using namespace ScopeTest;

namespace
{
::testing::AssertionResult AllAtHeight(const ScopePoints& points, float y, size_t from = 0)
{
    for (size_t i = from; i < points.size(); ++i)
        if (std::abs(points[i].y - y) > 1e-4f)
            return ::testing::AssertionFailure() << "point " << i << " at " << points[i].y << ", not " << y;
    return ::testing::AssertionSuccess();
}

std::vector<size_t> QuadCounts(const SScopeGeometry& geometry)
{
    std::vector<size_t> counts;
    for (const auto& band : ScopeBands(geometry))
        counts.push_back(band.QuadCount());
    return counts;
}
} // namespace

TEST(OscilloscopeGeometryTest, AFlatDisplayGivesTheLineItsGlowAndTheEnvelopeAroundTheMiddle)
{
    SScopeGeometry g;
    BuildScopeGeometry(std::vector<float>(200, 0.0f), 200, 100, 1.0f, 1.0f, g);
    ASSERT_EQ(g.mCentre.size(), 199u);
    EXPECT_TRUE(AllAtHeight(g.mCentre, 50.0f));
    EXPECT_TRUE(AllAtHeight(g.mGlowTop, 55.0f));
    EXPECT_TRUE(AllAtHeight(g.mGlowBottom, 45.0f));
    EXPECT_TRUE(AllAtHeight(g.mLineTop, 53.4f));
    EXPECT_TRUE(AllAtHeight(g.mLineBottom, 46.6f));
    EXPECT_TRUE(AllAtHeight(g.mEnvelopeTop, 65.0f));
    EXPECT_TRUE(AllAtHeight(g.mEnvelopeBottom, 35.0f));
    EXPECT_TRUE(AllAtHeight(g.mEnvelopeMiddle, 50.0f));
    // K = 13 columns per envelope point, D = 6 back: i = 12, 25, ... 194, then the end.
    ASSERT_EQ(g.mEnvelopeTop.size(), 1u + 15u + 1u);
    EXPECT_FLOAT_EQ(g.mEnvelopeTop[1].x, 6.0f);
    EXPECT_FLOAT_EQ(g.mEnvelopeTop.back().x, 199.0f);
    EXPECT_EQ(QuadCounts(g), (std::vector<size_t>{16, 16, 198, 198, 198, 198}));
}

TEST(OscilloscopeGeometryTest, NarrowBoxesDrawOnlyWhatTheirPointsAllow)
{
    SScopeGeometry g;
    BuildScopeGeometry(std::vector<float>(2, 0.5f), 2, 100, 1.0f, 1.0f, g);
    EXPECT_EQ(g.mCentre.size(), 1u);
    EXPECT_EQ(g.mEnvelopeTop.size(), 2u);
    EXPECT_FLOAT_EQ(g.mEnvelopeMiddle.back().y, 50.0f);
    EXPECT_EQ(QuadCounts(g), (std::vector<size_t>{1, 1, 0, 0, 0, 0}));

    // Ten columns: one envelope point each, with no division by zero.
    std::vector<float> ramp(10);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.1f * static_cast<float>(i);
    BuildScopeGeometry(ramp, 10, 100, 1.0f, 1.0f, g);
    EXPECT_EQ(g.mCentre.size(), 9u);
    ASSERT_EQ(g.mEnvelopeMiddle.size(), 1u + 8u + 1u);
    EXPECT_FLOAT_EQ(g.mEnvelopeMiddle[3].y, 50.0f * 0.3f + 50.0f);
}

TEST(OscilloscopeGeometryTest, ZoomDoublesTheHeightsAboutTheMiddleAndTheScaleWidensTheLine)
{
    std::vector<float> display(200, 0.0f);
    for (size_t i = 0; i < display.size(); ++i)
        display[i] = 0.4f * static_cast<float>(std::sin(2.0 * kPi * static_cast<double>(i) / 200.0));
    SScopeGeometry one;
    SScopeGeometry two;
    BuildScopeGeometry(display, 200, 100, 1.0f, 1.0f, one);
    BuildScopeGeometry(display, 200, 100, 2.0f, 1.0f, two);
    for (size_t i = 0; i < one.mCentre.size(); ++i)
        EXPECT_NEAR(two.mCentre[i].y - 50.0f, 2.0f * (one.mCentre[i].y - 50.0f), 1e-4f) << i;
    EXPECT_NEAR(one.mCentre[50].y, 50.0f + 0.4f * 50.0f, 1e-3f);

    SScopeGeometry wide;
    BuildScopeGeometry(std::vector<float>(200, 0.0f), 200, 100, 1.0f, 2.0f, wide);
    EXPECT_TRUE(AllAtHeight(wide.mLineTop, 56.8f));
    BuildScopeGeometry(std::vector<float>(200, 0.0f), 200, 100, 1.0f, 0.1f, wide);
    EXPECT_TRUE(AllAtHeight(wide.mLineTop, 51.5f));
}

namespace
{
class AttachedScope : public OpenGLOscilloscope
{
public:
    using OpenGLOscilloscope::OpenGLOscilloscope;
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

class OscilloscopeGLTest : public ScopeFixture
{
};
} // namespace

TEST_F(OscilloscopeGLTest, TheFactoryPutsItInTheOpenGLPassAndItsPaintDrawsNoLabels)
{
    auto scope = MakeScope<OpenGLOscilloscope>(R"(bg-color="FF102030")");
    EXPECT_TRUE(scope->IsOpenGLRendered());
    const juce::Image image = Snapshot(*scope);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getARGB(), 0xFF102030u) << x << ", " << y;
}

TEST_F(OscilloscopeGLTest, AFlatTraceLightsTheMiddleRowAndLeavesTheTopDarkNeedsDisplay)
{
    AttachedScope scope("gl", mBuilder.get(), {kStreamId, kFrequenciesId});
    scope.UpdateAfterChildrenLoading();
    OpenGLFrameHost::GLHost host(scope, 200, 100);
    host.mReadWholeFrame = true;
    host.Open();
    ASSERT_TRUE(host.FrameUntil([&] { return scope.GetDisplay().size() == 200u; }));
    const juce::Image frame = host.TakeFrame();
    ASSERT_TRUE(frame.isValid());
    // The pixel's centre lies half a pixel under the line, where the three bands under it
    // blend to 0.894 of the trace colour: the line's fade (0.86 opaque) over the glow (0.18)
    // over the envelope (0.076).
    const juce::Colour trace(0xff46ffc6u);
    const auto scaled = [&](float k) {
        return juce::Colour::fromFloatRGBA(trace.getFloatRed() * k, trace.getFloatGreen() * k,
                                           trace.getFloatBlue() * k, 1.0f);
    };
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 50), scaled(0.894f), 8));
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 49), scaled(0.894f), 8));
    // Under the line's edge, only the glow and the envelope: 0.117.
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 53), scaled(0.117f), 8));
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 10), juce::Colours::black, 2));

    // Frames later the trace is where it was: a frame leaves the pass's matrices as it found them.
    for (int more = 0; more < 3; ++more)
        ASSERT_TRUE(host.Frame());
    const juce::Image later = host.TakeFrame();
    ASSERT_TRUE(later.isValid());
    EXPECT_TRUE(PixelChecks::NearColour(later.getPixelAt(100, 50), scaled(0.894f), 8));
    EXPECT_TRUE(PixelChecks::NearColour(later.getPixelAt(100, 10), juce::Colours::black, 2));
}
