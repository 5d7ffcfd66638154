// The envelope mixer: the diamond's transform, corner weights of the dragged point, the
// highlighted segment, points held in the square, and its refused layouts.
#include "FixedEnvelopeTestSupport.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/widgets/envelopes/EnvelopeMixer.h"

// A namespace of its own: these names meet other test files in one unity batch.
namespace EnvelopeMixerTests
{
using FixedEnvelopeTest::Event;
using FixedEnvelopeTest::kLeft;
using JuceKelvoraLib::EnvelopeMixer;

// These equal the line-color and hl-line-color that Element writes into each layout; the segment
// test compares pixels with them.
const juce::Colour kGreen(0xFF00FF00u);
const juce::Colour kRed(0xFFFF0000u);

class EnvelopeMixerTest : public FixedEnvelopeTest::Fixture
{
protected:
    // No parameters are added here, unlike in the fixed editor's fixture: each test that builds a
    // mixer calls AddPoints first.
    void SetUp() override
    {
        Fixture::SetUp();
        mWidgetName = "Mixer";
    }
    // Ten point parameters (and four weights) with these values.
    void AddPoints(const std::vector<juce::Point<float>>& points, bool weights = false)
    {
        // The names must match those Element composes, since the layout finds its parameters by
        // name.
        for (size_t k = 0; k < points.size(); ++k)
        {
            Add("X" + std::to_string(k), points[k].x);
            Add("Y" + std::to_string(k), points[k].y);
        }
        if (weights)
            for (const char* corner : {"left", "top", "right", "bottom"})
                Add(corner, 0.0f);
    }
    // Lists the first count names, whether or not the model holds them all. Ten covers the points
    // and fourteen adds the corner weights.
    static std::string Element(const std::string& attributes, size_t count)
    {
        std::vector<std::pair<std::string, std::string>> listed;
        const char* corners[] = {"left", "top", "right", "bottom"};
        for (size_t i = 0; i < count; ++i)
        {
            // Even indices are X and odd ones Y, with the point number being half the index: 7
            // gives "Y3", and 10 is the first corner, "left".
            const std::string name = i < 10 ? std::string(i % 2 == 0 ? "X" : "Y") + std::to_string(i / 2) : corners[i - 10];
            listed.emplace_back(name, name);
        }
        return R"(<envelopemixer line-color="FF00FF00" hl-line-color="FFFF0000" )" + attributes + ">" + Params(listed) +
               "</envelopemixer>";
    }
    std::unique_ptr<EnvelopeMixer> Make(const std::string& attributes = "", size_t count = 10, int side = 401)
    {
        return Fixture::Make<EnvelopeMixer>(Element(attributes, count), &EnvelopeMixer::Create, side, side);
    }
    // Gives the refusal's text, or "no error" when the mixer could be built.
    std::string ErrorOf(const std::string& attributes, size_t count)
    {
        try
        {
            Make(attributes, count);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "no error";
    }
    // A solid square PNG.
    void WritePng(const std::string& relative, juce::Colour colour) const
    {
        juce::Image image(juce::Image::ARGB, 10, 10, true);
        image.clear(image.getBounds(), colour);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
        // string would end.
        WriteResource(relative, std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }
    // Takes pixels. Callers convert parameter values with PixelOf first, except where the target
    // lies far outside the widget.
    static void Drag(EnvelopeMixer& mixer, juce::Point<float> from, juce::Point<float> to)
    {
        mixer.mouseDown(Event(mixer, from, kLeft, from));
        mixer.mouseDrag(Event(mixer, to, kLeft, from));
        mixer.mouseUp(Event(mixer, to, kLeft, from));
    }
};

// The five cases fit x = (X + Y) / 2 and y = (1 + Y − X) / 2, with display y growing downwards:
// (1, 0) gives (0.5, 0), the top vertex. Each one is also converted back, so the two functions are
// checked as inverses.
TEST_F(EnvelopeMixerTest, TheSquaresCornersAreTheDiamondsVertices)
{
    const struct
    {
        juce::Point<float> mParameter;
        juce::Point<float> mDisplay;
    } cases[] = {{{0, 0}, {0, 0.5f}}, {{1, 0}, {0.5f, 0}}, {{1, 1}, {1, 0.5f}}, {{0, 1}, {0.5f, 1}}, {{0.5f, 0.5f}, {0.5f, 0.5f}}};
    for (const auto& c : cases)
    {
        const juce::Point<float> shown = EnvelopeMixer::ToDisplay(c.mParameter);
        EXPECT_NEAR(shown.x, c.mDisplay.x, 1e-4f);
        EXPECT_NEAR(shown.y, c.mDisplay.y, 1e-4f);
        const juce::Point<float> back = EnvelopeMixer::ToParameter(shown);
        EXPECT_NEAR(back.x, c.mParameter.x, 1e-4f);
        EXPECT_NEAR(back.y, c.mParameter.y, 1e-4f);
    }
}

// The target leaves the square on both axes, so X is held from 1.05 to 1 and Y from −0.05 to 0. On
// that corner the whole weight belongs to "top".
TEST_F(EnvelopeMixerTest, DraggingAPointToTheTopCornerWritesItsCornerWeights)
{
    AddPoints({{0, 0}, {0.2f, 0.2f}, {0.5f, 0.5f}, {0.8f, 0.8f}, {1, 1}}, true);
    auto mixer = Make(R"(compute-coeff="1")", 14);
    const juce::Point<float> from = mixer->PixelOf({0.5f, 0.5f}).toFloat();
    // Above the top vertex: the point stops on the corner (X 1, Y 0).
    Drag(*mixer, from, mixer->PixelOf({1.05f, -0.05f}).toFloat());
    EXPECT_EQ(Value("X2"), 1.0f);
    EXPECT_EQ(Value("Y2"), 0.0f);
    EXPECT_EQ(Value("left"), 0.0f);
    EXPECT_EQ(Value("top"), 1.0f);
    EXPECT_EQ(Value("right"), 0.0f);
    EXPECT_EQ(Value("bottom"), 0.0f);
    // The four weights are written without gestures of their own; the point's two parameters are
    // the ones bracketed.
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin X2", "begin Y2", "end X2", "end Y2"}));
}

// The five points coincide, so the order of drawing and the order of hit testing can be told
// apart: the last point is painted on top, yet the press takes the first.
TEST_F(EnvelopeMixerTest, PointsAtTheCentreAreDrawnThereAndAPressTakesTheFirst)
{
    AddPoints(std::vector<juce::Point<float>>(5, {0.5f, 0.5f}));
    const juce::Colour colours[] = {juce::Colour(0xFF102030u), juce::Colour(0xFF405060u), juce::Colour(0xFF708090u),
                                    juce::Colour(0xFFA0B0C0u), juce::Colour(0xFFD0E0F0u)};
    for (int k = 0; k < 5; ++k)
    {
        // All the Off pictures are black while each On picture has its own colour, so the centre
        // pixel tells both which point is on top and which of its two pictures is shown.
        WritePng("mix/p" + std::to_string(k) + "Off.png", juce::Colour(0xFF000000u));
        WritePng("mix/p" + std::to_string(k) + "On.png", colours[k]);
    }
    auto mixer = Make(R"(img-path="mix/p")", 10, 117);
    EXPECT_FLOAT_EQ(mixer->GetImageWidthRatio(), 10.0f / 117.0f);
    const juce::Point<int> centre = mixer->PixelOf({0.5f, 0.5f});
    // An odd side has a true middle pixel: 117 leaves 58 on either side of pixel 58.
    EXPECT_EQ(centre, juce::Point<int>(58, 58));
    const juce::Image image = Snapshot(*mixer);
    EXPECT_EQ(image.getPixelAt(centre.x, centre.y), colours[4]) << "the last point drawn on top";
    // Eight pixels out is beyond the half width of 5, and segments between coinciding points have
    // no length, so nothing may be painted here.
    EXPECT_EQ(image.getPixelAt(centre.x + 8, centre.y + 8).getAlpha(), 0) << "10 × 10 around the centre";
    mixer->mouseDown(Event(*mixer, centre.toFloat(), kLeft, centre.toFloat()));
    // GetDraggedPoint counts from one, so the first point is 1.
    EXPECT_EQ(mixer->GetDraggedPoint(), 1) << "point 0";
}

TEST_F(EnvelopeMixerTest, OnlyTheFirstHighlightedSegmentTakesTheHighlightColour)
{
    // Left, top, right and bottom vertices, then the centre.
    AddPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}});
    auto mixer = Make();
    EXPECT_EQ(mixer->GetImageWidthRatio(), 0.0f) << "no images without img-path";
    // The slot names count segments from one and IsSegmentHighlighted from zero, so "segment-2-hl"
    // sets index 1.
    FixedEnvelopeTest::CallSlot<void()>(*mixer, "segment-2-hl");
    FixedEnvelopeTest::CallSlot<void()>(*mixer, "segment-3-hl");
    const juce::Image image = Snapshot(*mixer);
    // The middles of segment 2 (top to right) and 3 (right to bottom).
    const auto middle = [&](juce::Point<float> a, juce::Point<float> b) {
        const juce::Point<int> pa = mixer->PixelOf(a);
        const juce::Point<int> pb = mixer->PixelOf(b);
        return image.getPixelAt((pa.x + pb.x) / 2, (pa.y + pb.y) / 2);
    };
    EXPECT_TRUE(PixelChecks::NearColour(middle({1, 0}, {1, 1}), kRed, 40)) << middle({1, 0}, {1, 1}).toDisplayString(true);
    // Segment 3 has its highlight switched on as well, yet is drawn in the plain colour because
    // segment 2 comes first.
    EXPECT_TRUE(PixelChecks::NearColour(middle({1, 1}, {0, 1}), kGreen, 40)) << middle({1, 1}, {0, 1}).toDisplayString(true);
    // This pixel is above the centre on the vertical axis. The last segment, from the bottom
    // vertex to the centre, ends below it.
    EXPECT_EQ(image.getPixelAt(200, 60).getAlpha(), 0) << "nothing but the segments";
    // Switching one highlight off must leave the other flag as it was.
    FixedEnvelopeTest::CallSlot<void()>(*mixer, "segment-2-no-hl");
    EXPECT_FALSE(mixer->IsSegmentHighlighted(1));
    EXPECT_TRUE(mixer->IsSegmentHighlighted(2));
}

// The test asks for values within 0 to 1 but not for particular ones. Two writes, one for X0 and
// one for Y0, show that the drag still took effect.
TEST_F(EnvelopeMixerTest, PointsStayInTheSquareWhenTheMouseLeavesTheDiamond)
{
    AddPoints({{0.1f, 0.1f}, {0.3f, 0.3f}, {0.5f, 0.5f}, {0.7f, 0.7f}, {0.9f, 0.9f}});
    auto mixer = Make();
    Drag(*mixer, mixer->PixelOf({0.1f, 0.1f}).toFloat(), {-900.0f, -300.0f});
    EXPECT_GE(Value("X0"), 0.0f);
    EXPECT_LE(Value("X0"), 1.0f);
    EXPECT_GE(Value("Y0"), 0.0f);
    EXPECT_LE(Value("Y0"), 1.0f);
    EXPECT_EQ(Model().Writes().size(), 2u);
}

// The refusal of X1 must not escape the handler. Both gestures opened by the press still have to
// end, that of the refused parameter included.
TEST_F(EnvelopeMixerTest, AFailedWriteInADragIsLoggedAndEndsTheGestures)
{
    AddPoints({{0.1f, 0.1f}, {0.3f, 0.3f}, {0.5f, 0.5f}, {0.7f, 0.7f}, {0.9f, 0.9f}});
    auto mixer = Make();
    Param("X1").mThrows = true;
    EXPECT_NO_THROW(Drag(*mixer, mixer->PixelOf({0.3f, 0.3f}).toFloat(), mixer->PixelOf({0.4f, 0.4f}).toFloat()));
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin X1", "begin Y1", "end X1", "end Y1"}));
    EXPECT_EQ(GuiErrorsWith("Mixer mouseDrag: write refused"), 1);
}

// All fourteen parameters exist in the model, so the refusals come from what the layout lists. Six
// names end at Y2, making X3 the first one missing; a single name stops at X0, so Y0 is reported.
TEST_F(EnvelopeMixerTest, MissingPointParametersAndShortWeightListsAreRefused)
{
    AddPoints({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, true);
    EXPECT_EQ(ErrorOf("", 6).rfind("EnvelopeMixer::Create : unable to find parameter attached to X3", 0), 0u);
    EXPECT_EQ(ErrorOf("", 1).rfind("EnvelopeMixer::Create : unable to find parameter attached to Y0", 0), 0u);
    // Twelve names hold the ten point values but just two of the four weights, which compute-coeff
    // doesn't accept.
    EXPECT_EQ(ErrorOf(R"(compute-coeff="1")", 12).rfind("EnvelopeMixer::Create : compute-coeff needs 14 parameters", 0), 0u);
    EXPECT_EQ(ErrorOf(R"(mouse-precision="0")", 10).rfind("Mixer: mouse-precision", 0), 0u);
    // The same ten names without the extra attributes are enough, so the weights are optional.
    EXPECT_EQ(ErrorOf("", 10), "no error");
}
} // namespace EnvelopeMixerTests
