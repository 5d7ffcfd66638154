// The hoverable strip knob: the circle that takes the mouse (in any locale), the normal frame
// drawn inside the hover frame's place, the swap on hover, its size and its refusals.
#include "ClassicSliderTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/HoverableSlider.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ClassicSliderSupport;
using JuceKelvoraLib::HoverableSlider;

namespace
{
// Opaque magenta, so that a hover frame can be told from the normal frames and from clear pixels.
// The hover frames share this colour, so a test can see that hover art was drawn but not which
// frame of it.
const juce::Colour kHoverableFrameColour(0xFFFF00FFu);

class HoverableSliderTest : public ClassicSliderFixture
{
protected:
    void SetUp() override
    {
        ClassicSliderFixture::SetUp();
        Param(1, "Cutoff", 0.0f);
    }
    // Normal frames of the normal width, hover frames of the hover width, all in one colour.
    void WriteStrips(int normalWidth, int hoverWidth, int normalFrames = 4, int hoverFrames = 4)
    {
        // The frame count becomes part of the file name, so Knob must be given the same counts as
        // this call.
        WriteStrip("knob_" + std::to_string(normalFrames), normalFrames, normalWidth, normalWidth);
        // The hover art is one file per frame, the index following the count: 4 frames give
        // halo_41.png to halo_44.png, while the markup names plain halo_4.png.
        for (int k = 1; k <= hoverFrames; ++k)
            WritePng("halo_" + std::to_string(hoverFrames) + std::to_string(k) + ".png", hoverWidth, hoverWidth,
                     kHoverableFrameColour);
    }
    std::unique_ptr<HoverableSlider> Knob(const std::string& attributes, int w, int h, int normalFrames = 4,
                                          int hoverFrames = 4)
    {
        return Build<HoverableSlider>("<hoverable_knob param=\"Cutoff\" image=\"knob_" + std::to_string(normalFrames) +
                                          ".png\" hover-image=\"halo_" + std::to_string(hoverFrames) + ".png\" " +
                                          attributes + "/>",
                                      w, h, &HoverableSlider::Create);
    }
    static uint32_t At(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getARGB(); }
};
} // namespace

// The factor scales the squared radius, not the radius. In a 100 pixel knob 0.64 gives 0.64 * 2500
// = 1600, a circle of radius 40: (50, 11) is 39 from the centre, 1521, and hits; (50, 9) is 41
// away, 1681, and misses. Zero, negative and unreadable values fall back to 1.
TEST_F(HoverableSliderTest, OnlyTheCircleTakesTheMouse)
{
    WriteStrips(100, 100);
    struct Case
    {
        std::string mRadius;
        float mFactor;
        std::vector<std::pair<int, int>> mHits;
        std::vector<std::pair<int, int>> mMisses;
    };
    for (const Case& c : {
             Case{"", 1.0f, {{50, 1}, {50, 50}}, {{5, 5}}}, // 4050 against 2500
             Case{R"(hit-radius="0.64")", 0.64f, {{50, 11}}, {{50, 9}, {50, 1}}},
             Case{R"(hit-radius="0")", 1.0f, {{50, 1}}, {{5, 5}}},
             Case{R"(hit-radius="-2")", 1.0f, {{50, 1}}, {{5, 5}}},
             Case{R"(hit-radius="x")", 1.0f, {{50, 1}}, {{5, 5}}},
         })
    {
        auto knob = Knob(c.mRadius, 100, 100);
        EXPECT_FLOAT_EQ(knob->GetHitRadiusFactor(), c.mFactor) << c.mRadius;
        for (const auto& [x, y] : c.mHits)
            EXPECT_TRUE(knob->hitTest(x, y)) << c.mRadius << " " << x << "," << y;
        for (const auto& [x, y] : c.mMisses)
            EXPECT_FALSE(knob->hitTest(x, y)) << c.mRadius << " " << x << "," << y;
    }

    // This part comes last because GTEST_SKIP leaves the test: a machine without such a locale has
    // still checked the table above. The knob is built while the locale is in force, since a parse
    // that follows it would stop at the point of 0.64.
    UiTest::ScopedCommaLocale comma(mDir.Path());
    if (!comma.Active())
        GTEST_SKIP() << "no decimal-comma locale";
    auto knob = Knob(R"(hit-radius="0.64")", 100, 100);
    EXPECT_FLOAT_EQ(knob->GetHitRadiusFactor(), 0.64f) << "whatever the process locale";
    EXPECT_TRUE(knob->hitTest(50, 11));
    EXPECT_FALSE(knob->hitTest(50, 9));
}

// Normal frames of 60 in a place of 80 leave a margin of (80 - 60) / 2 = 10, so they cover pixels
// 10 to 69. Pixels 9 and 70 must have an alpha of 0, which the shift by 24 isolates.
TEST_F(HoverableSliderTest, TheNormalFrameSitsInsideTheHoverFramesPlaceUntilThePointerEnters)
{
    WriteStrips(60, 80);
    auto knob = Knob("", 80, 80);
    const uint32_t normal = FrameColour(1).getARGB();
    juce::Image image = Snapshot(*knob);
    EXPECT_EQ(At(image, 10, 10), normal);
    EXPECT_EQ(At(image, 69, 69), normal);
    EXPECT_EQ(At(image, 9, 40) >> 24, 0u);
    EXPECT_EQ(At(image, 70, 40) >> 24, 0u);

    knob->mouseEnter(Event(*knob, 40, 40, 0, 40, 40));
    EXPECT_EQ(knob->GetImageRole(), "hover-image");
    image = Snapshot(*knob);
    // The corner was clear a moment ago, so magenta here proves that the hover frame fills the
    // whole 80 pixel place.
    EXPECT_EQ(At(image, 0, 0), kHoverableFrameColour.getARGB());
    EXPECT_EQ(At(image, 79, 79), kHoverableFrameColour.getARGB());

    knob->mouseExit(Event(*knob, 90, 90, 0, 90, 90));
    EXPECT_EQ(At(Snapshot(*knob), 5, 5) >> 24, 0u);
}

// Exact centring would start at (100 - 80) / 2 = 10, yet the frame is expected at 9 to 88, still
// 80 pixels wide. The ratio 0.8 has no exact binary value, so the offset falls just under 10 and
// is cut to 9. The ratio 0.75 of the test before is exact and keeps its 10.
TEST_F(HoverableSliderTest, AnInexactRatioTruncatesThePlace)
{
    WriteStrips(80, 100);
    auto knob = Knob("", 100, 100);
    const juce::Image image = Snapshot(*knob);
    const uint32_t normal = FrameColour(1).getARGB();
    EXPECT_EQ(At(image, 9, 9), normal);
    EXPECT_EQ(At(image, 88, 88), normal);
    EXPECT_EQ(At(image, 8, 50) >> 24, 0u);
    EXPECT_EQ(At(image, 89, 50) >> 24, 0u);
}

TEST_F(HoverableSliderTest, AShortHoverStripShowsTheNormalFrameWhereItEnds)
{
    WriteStrips(60, 80, 4, 2);
    mModel.mParams[1].mValue = 1.0f;
    auto knob = Knob("", 80, 80, 4, 2);
    knob->OnParamValueChanged(1);
    // The rest means something only if the knob is on frame 4, beyond the two hover frames
    // written.
    ASSERT_EQ(knob->GetCurrentImage(), 4);
    knob->mouseEnter(Event(*knob, 40, 40, 0, 40, 40));
    const juce::Image image = Snapshot(*knob);
    // The corner is the telling pixel: the normal frame stands in for the missing hover frame over
    // the full 80 pixels, not inset by 10 as it is without hover.
    EXPECT_EQ(At(image, 0, 0), FrameColour(4).getARGB());
    EXPECT_EQ(At(image, 40, 40), FrameColour(4).getARGB());
}

TEST_F(HoverableSliderTest, WithoutASizeItTakesTheWiderFrames)
{
    // Both orders are tried, so neither strip can be the fixed source of the size.
    for (const auto& [normal, hover] : {std::pair<int, int>{60, 80}, std::pair<int, int>{90, 70}})
    {
        WriteStrips(normal, hover);
        const SliderTest::XmlNode xml(R"(<hoverable_knob param="Cutoff" image="knob_4.png" hover-image="halo_4.png"/>)");
        std::unique_ptr<HoverableSlider> knob(HoverableSlider::Create(xml.Root(), "S", &mLearnManager, mBuilder->Shared()));
        const int wider = std::max(normal, hover);
        EXPECT_EQ(knob->getWidth(), wider) << normal << " " << hover;
        EXPECT_EQ(knob->getHeight(), wider) << normal << " " << hover;
        // Both passes write the same file names with other widths, so the image caches are told to
        // let go before the next pass.
        juce::ImageCache::releaseUnusedImages();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
    }
}

TEST_F(HoverableSliderTest, TheHoverStripIsRequiredAndTheNormalOneMustExist)
{
    WriteStrips(60, 80);
    auto factory = &HoverableSlider::Create;
    EXPECT_EQ(BuildError(R"(<hoverable_knob param="Cutoff" image="knob_4.png"/>)", factory),
              "Attribute (hover-image) required not defined");
    EXPECT_EQ(BuildError(R"(<hoverable_knob param="Cutoff" image="gone_4.png" hover-image="halo_4.png"/>)", factory),
              "Can't find image strip gone_4.png for slider S");
    // A hover strip that is named but has no files is accepted, "built" standing for no error.
    // Leaving the attribute out is an error, as is a missing normal strip.
    EXPECT_EQ(BuildError(R"(<hoverable_knob param="Cutoff" image="knob_4.png" hover-image="gone_4.png"/>)", factory),
              "built");
}
