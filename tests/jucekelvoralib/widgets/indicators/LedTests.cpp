// The parameter lamp: blank until its parameter is first reported, then the drawn lamp (a disc
// with a light whose alpha is the value) or an image at the value's opacity.
#include "../DisplayWidgetTestSupport.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/widgets/indicators/Led.h"

#include <limits>

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::Led;
using PixelChecks::NearColour;

namespace
{
// The lamp's slot in the fixture's parameters, and the id that Report passes on, so both must stay
// the same number.
constexpr uint32_t kLampId = 6;

// The tests tell a stored value from a reported one: Param changes what the parameter holds, and
// only Report lets the lamp know.
class LedTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, so that the fixture is set up before one of its parameters is
        // replaced.
        DisplayFixture::SetUp();
        // The whole entry is overwritten, so the lamp starts from the value 0 and the name that
        // the layout snippet refers to.
        Param(kLampId) = {"Lamp", {}, 0.0f, "", {}, false, {}};
    }
    std::unique_ptr<Led> MakeLed(const std::string& attributes)
    {
        return Make<Led>("<led title=\"l\" param=\"Lamp\" " + attributes + "/>", &Led::Create, 20, 20);
    }
    // The drawn lamp: a black disc, an opaque white light.
    std::unique_ptr<Led> MakeDrawnLed() { return MakeLed(R"(bg-color="FF000000" fg-color="FFFFFFFF")"); }
    // The notification carries only the id, so the value has to be in place before the call.
    void Report(Led& led, float value)
    {
        Param(kLampId).mValue = value;
        led.OnParamValueChanged(kLampId);
    }
};
} // namespace

// The parameter already holds 1, a fully lit lamp, yet it has not been reported. Every pixel is
// checked, as even the black disc must be absent.
TEST_F(LedTest, NothingIsDrawnBeforeTheParameterIsReported)
{
    auto led = MakeDrawnLed();
    Param(kLampId).mValue = 1.0f;
    const juce::Image image = Snapshot(*led);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
}

// A value of 0.5 gives alpha 127, and white at that alpha over black comes out as 0x7F grey; the
// tolerance of 1 allows for blending. Values outside 0 to 1 are held at the nearer end, so -2
// looks like 0 and 7 like 1.
TEST_F(LedTest, TheDrawnLightsAlphaIsTheValue)
{
    const juce::Colour black(0xFF000000u);
    const juce::Colour grey(0xFF7F7F7Fu);
    const struct
    {
        const char* mWhat;
        float mValue;
        juce::Colour mCentre;
    } cases[] = {
        {"0: only the disc", 0.0f, black},
        {"half: white of alpha 127 over black", 0.5f, grey},
        {"NaN counts as 0", std::numeric_limits<float>::quiet_NaN(), black},
        {"below 0", -2.0f, black},
        {"above 1", 7.0f, juce::Colour(0xFFFFFFFFu)},
    };
    for (const auto& c : cases)
    {
        auto led = MakeDrawnLed();
        Report(*led, c.mValue);
        const juce::Image image = Snapshot(*led);
        // The centre stays opaque even at value 0, because the disc is drawn under the light and
        // does not fade with it.
        EXPECT_EQ(image.getPixelAt(10, 10).getAlpha(), 255) << c.mWhat;
        EXPECT_TRUE(NearColour(image.getPixelAt(10, 10), c.mCentre, 1)) << c.mWhat;
        // The light is the ellipse (3, 3, 14, 14): inside at x = 5, the disc alone at x = 1.
        EXPECT_TRUE(NearColour(image.getPixelAt(5, 10), c.mCentre, 1)) << c.mWhat;
        EXPECT_TRUE(NearColour(image.getPixelAt(1, 10), black, 1)) << c.mWhat;
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << c.mWhat << ": the corner is outside the disc";
    }
}

// Unlike the drawn lamp, an image lamp at 0 leaves nothing on screen. Infinity counts as 0 and not
// as a large value, while 3 is held at full opacity.
TEST_F(LedTest, AnImageLampIsDrawnAtTheValuesOpacity)
{
    WritePng("lamp.png", 20, 20, juce::Colour(0xFFFF0000u));
    const struct
    {
        float mValue;
        int mAlpha;
    } cases[] = {{0.5f, 127}, {0.0f, 0}, {-1.0f, 0}, {std::numeric_limits<float>::infinity(), 0}, {3.0f, 255}};
    for (const auto& c : cases)
    {
        auto led = MakeLed(R"(image="lamp.png")");
        Report(*led, c.mValue);
        const juce::Colour centre = Snapshot(*led).getPixelAt(10, 10);
        EXPECT_NEAR(centre.getAlpha(), c.mAlpha, 1) << c.mValue;
        // At alpha 0 no colour is left in the pixel to compare.
        if (c.mAlpha > 0)
            EXPECT_TRUE(NearColour(centre, juce::Colour(0xFFFF0000u), 1)) << c.mValue;
    }
}

// The failure comes from Create itself, before any value is reported. The unique_ptr owns the
// widget in case the call returns one.
TEST_F(LedTest, AMissingImageFailsToBuild)
{
    const UITest::Xml element(R"(<led title="l" param="Lamp" image="none.png"/>)");
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>(
                  [&] { std::unique_ptr<Led> led(Led::Create(element.Root(), "l", Shared())); })),
              "Can't find image none.png for Led l");
}
