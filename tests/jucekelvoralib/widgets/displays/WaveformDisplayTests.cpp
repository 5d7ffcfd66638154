// The waveform preview: the samples of each shape, phase and centering, the pixels of a square,
// the scale of a widget loaded without height and the layouts it refuses.
#include "../DisplayWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/displays/WaveformDisplay.h"

#include <cmath>

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::WaveformDisplay;

namespace
{
// Checks the preview at two levels. SampleShape is static, so the curves are compared as plain
// numbers without a widget; the widget tests change a parameter through Set and then read the
// shape, the scale or the pixels of a snapshot. The title given in the XML, not the parameter's
// name, decides what a value controls: "WaveForm" picks the shape and "Phase" the shift. Sample
// values grow downwards on screen, so -1 is painted at the top.
constexpr uint32_t kWaveShapeId = 3;
constexpr uint32_t kWavePhaseId = 4;
constexpr uint32_t kWaveOtherId = 5;

class WaveformDisplayTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first. The names have to match the param attributes in the XML built
        // by Display, since the widget's parameters are given there by name.
        DisplayFixture::SetUp();
        Param(kWaveShapeId).mName = "Osc Shape";
        Param(kWavePhaseId).mName = "Osc Phase";
        Param(kWaveOtherId).mName = "Osc Level";
    }
    std::unique_ptr<WaveformDisplay> Display(const std::string& attributes = "", int width = 200, int height = 110)
    {
        return Make<WaveformDisplay>(R"(<waveformdisplay )" + attributes +
                                         R"(><multiple_params param="Osc Shape" title="WaveForm"/>)"
                                         R"(<multiple_params param="Osc Phase" title="Phase"/>)"
                                         R"(<multiple_params param="Osc Level" title="Level"/></waveformdisplay>)",
                                     &WaveformDisplay::Create, width, height);
    }
    // The value is stored before the notification because the widget reads it back from the
    // parameter while handling the call.
    void Set(WaveformDisplay& display, uint32_t id, float value)
    {
        Param(id).mValue = value;
        display.OnParamValueChanged(id);
    }
    // The samples cover one period in count equal steps, so with 8 of them sample 4 lies half a
    // period on. A refused shape is reported as a failure here.
    static std::vector<float> Samples(int32_t shape, float phase, bool centered, int count = 8)
    {
        std::vector<float> samples;
        EXPECT_TRUE(WaveformDisplay::SampleShape(shape, phase, centered, count, samples));
        return samples;
    }
    static void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5) << what << " sample " << i;
    }
};
} // namespace

TEST_F(WaveformDisplayTest, TheWaveFormValueSelectsTheShape)
{
    auto display = Display();
    // Each quarter of the value is one shape, so 0.5 gives 0.5 * 4 = 2, the rising saw. The value
    // 1.25 gives 5, which is kept as it is and not limited to the last shape.
    const std::pair<float, int32_t> table[] = {{0.0f, WaveformDisplay::kSine},     {0.25f, WaveformDisplay::kTriangle},
                                               {0.5f, WaveformDisplay::kRisingSaw}, {0.75f, WaveformDisplay::kFallingSaw},
                                               {1.0f, WaveformDisplay::kSquare},    {1.25f, 5}};
    for (const auto& [value, shape] : table)
    {
        Set(*display, kWaveShapeId, value);
        EXPECT_EQ(display->GetShape(), shape) << value;
    }
    std::vector<float> none;
    // Index 5 is one past the square, and the sampler reports it by returning false.
    EXPECT_FALSE(WaveformDisplay::SampleShape(5, 0.0f, true, 8, none));
    // Another name only repaints.
    Set(*display, kWaveOtherId, 0.7f);
    EXPECT_EQ(display->GetShape(), 5);
    EXPECT_FLOAT_EQ(display->GetPhase(), 0.0f);
}

TEST_F(WaveformDisplayTest, EachShapeHasItsSamples)
{
    const struct
    {
        const char* what;
        int32_t shape;
        float phase;
        bool centered;
        std::vector<float> samples;
    } table[] = {
        {"triangle", 1, 0.0f, true, {-1, -0.5f, 0, 0.5f, 1, 0.5f, 0, -0.5f}},
        {"rising saw", 2, 0.0f, true, {0, 0.25f, 0.5f, 0.75f, -1, -0.75f, -0.5f, -0.25f}},
        {"falling saw", 3, 0.0f, true, {0, -0.25f, -0.5f, -0.75f, 1, 0.75f, 0.5f, 0.25f}},
        {"square centered", 4, 0.0f, true, {-1, -1, -1, -1, 1, 1, 1, 1}},
        {"square not centered", 4, 0.0f, false, {1, 1, 1, 1, -1, -1, -1, -1}},
        {"square a quarter on", 4, 0.25f, true, {-1, -1, 1, 1, 1, 1, -1, -1}},
        {"square a period on", 4, 1.0f, true, {-1, -1, -1, -1, 1, 1, 1, 1}},
        {"rising saw a quarter on", 2, 0.25f, true, {0.5f, 0.75f, -1, -0.75f, -0.5f, -0.25f, 0, 0.25f}},
    };
    for (const auto& row : table)
        ExpectSamples(Samples(row.shape, row.phase, row.centered, 8), row.samples, row.what);
    // Without centering the curve changes sign: the centered triangle -1, 0, 1, 0 becomes 1, 0,
    // -1, 0.
    ExpectSamples(Samples(1, 0.0f, false, 4), {1, 0, -1, 0}, "triangle not centered");
    const std::vector<float> sine = Samples(0, 0.0f, true, 4);
    ExpectSamples(sine, {0, 1, 0, -1}, "sine");
    ExpectSamples(Samples(0, 0.0f, false, 4), {0, -1, 0, 1}, "sine mirrored");
    ExpectSamples(Samples(0, 0.25f, true, 4), {1, 0, -1, 0}, "sine a quarter on");
}

TEST_F(WaveformDisplayTest, ACenteredSquareIsPaintedBetweenItsMargins)
{
    auto display = Display(R"(wave-color="FF0000FF" axis-color="FF00FF00")");
    Set(*display, kWaveShapeId, 1.0f);
    const juce::Image image = display->createComponentSnapshot(display->getLocalBounds(), true, 1.0f);
    // The alpha test separates the line from the area under it, which has the same blue but is
    // nearly transparent.
    const auto isWave = [&](int x, int y) {
        const juce::Colour c = image.getPixelAt(x, y);
        return c.getBlue() > 200 && c.getRed() < 80 && c.getAlpha() > 200;
    };
    // With a height of 110 the middle is row 55 and the amplitude 50, leaving a margin of 5. The
    // first half holds -1 and is drawn at 55 - 50 = 5, the second half holds 1 and is drawn at
    // 105.
    EXPECT_TRUE(isWave(50, 5));
    EXPECT_TRUE(isWave(150, 105));
    EXPECT_FALSE(isWave(50, 30));
    // The horizontal axis on row 55, where neither the wave nor its area covers it; under the
    // area it shows through.
    EXPECT_EQ(image.getPixelAt(150, 55).getARGB(), 0xFF00FF00u);
    // The axis is one pixel thick, so the row just above it is empty.
    EXPECT_EQ(image.getPixelAt(150, 54).getAlpha(), 0);
    EXPECT_GT(image.getPixelAt(25, 55).getGreen(), 180);
    // The translucent area below the wave, outside the glow.
    const juce::Colour fill = image.getPixelAt(50, 80);
    EXPECT_NEAR(fill.getAlpha(), 38, 3);
    EXPECT_GT(fill.getBlue(), 200);
    // On the right the wave runs along row 105, so row 40 is above it and gets no fill.
    EXPECT_EQ(image.getPixelAt(150, 40).getAlpha(), 0);
}

TEST_F(WaveformDisplayTest, AShapeOutsideTheFiveDrawsOnlyTheAxes)
{
    auto display = Display(R"(axis-color="FF00FF00")");
    Set(*display, kWaveShapeId, 1.25f);
    const juce::Image image = display->createComponentSnapshot(display->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(image.getPixelAt(25, 55).getARGB(), 0xFF00FF00u);
    // The vertical axis is at half the width, 200 / 2 = 100, and is also a single pixel wide.
    EXPECT_EQ(image.getPixelAt(100, 20).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(image.getPixelAt(99, 20).getAlpha(), 0);
    // These points are off both axes. The first two lie where a square would have its lines, at
    // rows 5 and 105.
    for (const auto& [x, y] : {std::pair{25, 5}, {150, 105}, {150, 80}, {50, 20}})
        EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F(WaveformDisplayTest, ALoadWithoutHeightScalesByOne)
{
    const UITest::Xml element(R"(<waveformdisplay><multiple_params param="Osc Shape" title="WaveForm"/></waveformdisplay>)");
    std::unique_ptr<WaveformDisplay> display(WaveformDisplay::Create(element.Root(), "m", Shared()));
    // The widget finishes loading at height 0, so there is no usable height to compare later ones
    // with. The scale has to be 1, as dividing 110 by 0 would give infinity.
    display->setBounds(0, 0, 200, 0);
    display->UpdateAfterChildrenLoading();
    display->setBounds(0, 0, 200, 110);
    EXPECT_FLOAT_EQ(display->GetLineScale(), 1.0f);
    (void)display->createComponentSnapshot(display->getLocalBounds(), true, 1.0f);

    auto loaded = Display("", 200, 55);
    loaded->setBounds(0, 0, 200, 110);
    // The scale is the present height over the height at loading: 110 / 55 = 2.
    EXPECT_FLOAT_EQ(loaded->GetLineScale(), 2.0f);
}

TEST_F(WaveformDisplayTest, MismatchedListsAreRefused)
{
    // The phase has no title to be listed under.
    const std::string text = UITest::MessageOf(UITest::ThrownText<CException>([&] {
        // Two ids are listed but just one name, and the lists are read as pairs, so the widget is
        // refused while it is being built.
        Make<WaveformDisplay>(R"(<waveformdisplay><multiple_params param="Osc Shape" title="WaveForm"/>)"
                              R"(<multiple_params param="Osc Phase"/></waveformdisplay>)",
                              &WaveformDisplay::Create, 200, 110);
    }));
    EXPECT_EQ(text, "The lists of param id and param name must have the same size");
}

TEST_F(WaveformDisplayTest, AControllerThatFailsKeepsTheShape)
{
    auto display = Display();
    // The shape is set while the parameter can still be read, so there is a known value, 2, to
    // keep.
    Set(*display, kWaveShapeId, 0.5f);
    Param(kWaveShapeId).mThrows = true;
    // The error must not leave the notification handler, and the failed read must leave the
    // earlier shape in place.
    EXPECT_NO_THROW(display->OnParamValueChanged(kWaveShapeId));
    EXPECT_EQ(display->GetShape(), WaveformDisplay::kRisingSaw);
}
