// The sliding knob: where its thumb lies for each placement, the learn overlay over the whole
// ring with nothing else drawn, and its two layout errors.

#include "SliderTestSupport.h"

#include <cmath>

namespace SliderTest
{
namespace SlidingKnobCases
{
using JuceKelvoraLib::SlidingKnob;
// These two must match the fg-color and bg-color that Knob() puts in the element, as the pixels
// are compared exactly.
constexpr uint32_t kThumb = 0xFFFF0000u;
constexpr uint32_t kRing = 0xFF808080u;

class SlidingKnobViews : public SliderFixture
{
protected:
    // The given attributes follow the fixed ones in the same element, so they must not repeat
    // param, thumb-angle or a colour. The caller owns the knob.
    std::unique_ptr<SlidingKnob> Knob(const std::string& attributes, float v)
    {
        Param(1, "P", v);
        std::unique_ptr<ISlider> slider = Build("<slidingknob param=\"P\" thumb-angle=\"0.3\" bg-color=\"FF808080\" "
                                                "fg-color=\"FFFF0000\" " +
                                                attributes + "/>");
        auto* knob = dynamic_cast<SlidingKnob*>(slider.release());
        EXPECT_NE(knob, nullptr);
        return std::unique_ptr<SlidingKnob>(knob);
    }

    // The pixel in the middle of the ring at that position of the sweep.
    static juce::Colour AtPosition(const juce::Image& image, float position)
    {
        // The angle runs clockwise from the top: position 0.5 gives 0 and the point (60, 12),
        // while 0 and 1 give the two ends at equal angles left and right. The centre (60, 60) and
        // the radius 48 fit only the size that Build gives by default.
        const float theta = (2.0f * position - 1.0f) * 2.6703539f;
        return image.getPixelAt(static_cast<int>(std::lround(60.0f + 48.0f * std::sin(theta))),
                                static_cast<int>(std::lround(60.0f - 48.0f * std::cos(theta))));
    }
};

TEST_F(SlidingKnobViews, TheThumbFollowsItsPlacement)
{
    // The thumb's angle as a fraction of the whole sweep, 0.3 / 5.3407 or about 0.0562; the cases
    // below are written in this unit.
    const float c = 0.3f / (2.0f * 2.6703539f);
    struct SCase
    {
        const char* mAttributes;
        float mValue;
        // Where the thumb begins, as a position on the sweep, not as an angle or a parameter
        // value.
        float mStart;
        // Positions inside the drawn thumb, and beside it on the ring.
        std::vector<float> mThumb;
        std::vector<float> mRing;
    };
    // With no placement given, the thumb begins at p - c * p, so it stays inside the sweep at both
    // ends. "right" begins at p, "centered" at p - c / 2 and "left" at p - c. At value 1 "right"
    // puts the whole thumb past the end, hence no thumb points. Reversed, 0.25 lies at 0.75 and
    // the thumb covers about 0.708 to 0.764.
    const std::vector<SCase> cases = {
        {"", 1.0f, 1.0f - c, {1.0f - 0.5f * c, 1.0f - 0.1f * c}, {1.0f - 1.5f * c}},
        {"thumb-position=\"right\"", 1.0f, 1.0f, {}, {1.0f - 0.5f * c, 1.0f - 0.1f * c}},
        {"thumb-position=\"centered\"", 1.0f, 1.0f - 0.5f * c, {1.0f - 0.25f * c}, {1.0f - 0.75f * c}},
        {"thumb-position=\"left\"", 0.5f, 0.5f - c, {0.5f - 0.5f * c}, {0.5f + 0.5f * c, 0.5f - 1.5f * c}},
        {"reverse=\"1\"", 0.25f, 0.75f - c * 0.75f, {0.75f - c * 0.25f}, {0.75f + 0.5f * c, 0.25f}},
    };
    for (const SCase& each : cases)
    {
        auto knob = Knob(each.mAttributes, each.mValue);
        EXPECT_NEAR(knob->ThumbLength(), 0.0562f, 1e-4f);
        const float v = knob->GetPosition(UI::kCurrentParamId);
        EXPECT_NEAR(knob->ThumbStart(v), each.mStart, 1e-6f) << each.mAttributes;
        const juce::Image image = SnapshotOf(*knob);
        for (float p : each.mThumb)
            EXPECT_EQ(AtPosition(image, p).getARGB(), kThumb) << each.mAttributes << " at " << p;
        for (float p : each.mRing)
            EXPECT_EQ(AtPosition(image, p).getARGB(), kRing) << each.mAttributes << " at " << p;
    }
}

TEST_F(SlidingKnobViews, OnlyTheRingTheThumbAndTheLearnOverlayAreDrawn)
{
    // Centre and border are asked for in the layout so that their absence from the picture means
    // something.
    auto knob = Knob("center-color=\"FFFFFFFF\" center-size=\"0.5\" border=\"1\" border-color=\"FF00FF00\"", 0.5f);
    juce::Image image = SnapshotOf(*knob);
    EXPECT_EQ(image.getPixelAt(60, 60).getAlpha(), 0) << "no centre";
    EXPECT_EQ(AtPosition(image, 0.2f).getARGB(), kRing) << "no border over the ring";

    knob->GetMidiAssignable(1).SetMidiLearnMode(true);
    image = SnapshotOf(*knob);
    const juce::Colour violet(0x7F8A2BE2u);
    // At value 0.5 the thumb covers about 0.472 to 0.528, so 0.49 lies on it and the other two
    // points on the plain ring. The overlay is half transparent, so each expected colour depends
    // on what lies beneath, and blending may round by one step.
    for (auto [position, under] : {std::pair<float, uint32_t>{0.2f, kRing}, {0.49f, kThumb}, {0.9f, kRing}})
    {
        const juce::Colour expected = juce::Colour(under).overlaidWith(violet);
        EXPECT_NEAR(AtPosition(image, position).getRed(), expected.getRed(), 1) << position;
        EXPECT_NEAR(AtPosition(image, position).getBlue(), expected.getBlue(), 1) << position;
    }
    EXPECT_EQ(image.getPixelAt(60, 60).getAlpha(), 0) << "the overlay is the ring's only";
}

TEST_F(SlidingKnobViews, LayoutErrorsNameTheKnob)
{
    Param(1, "P", 0.5f);
    EXPECT_EQ(BuildError("<slidingknob param=\"P\" bipolar=\"1\"/>"), "K: SlidingKnob can't be bipolar.");
    EXPECT_EQ(BuildError("<slidingknob param=\"P\" thumb-position=\"Center\"/>"),
              "K: thumb-position unknown: 'Center'.");
    // The text is evaluated as an expression, and 0/0 gives no finite number; this message names
    // the attribute and has no "K: " prefix.
    EXPECT_EQ(BuildError("<slidingknob param=\"P\" thumb-angle=\"0/0\"/>"),
              "attribute thumb-angle is not a finite number");
    // None of the three failed builds may leave a controller behind in the model.
    EXPECT_EQ(mModel.mLiveControllers, 0);
}
} // namespace SlidingKnobCases
} // namespace SliderTest
