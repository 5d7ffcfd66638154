// The fader's thumb on a strip slider, which repaints only a new frame: the fader repaints
// where its thumb was and where it goes whenever the painted position changes.

#include "ImageStripTestSupport.h"

namespace SliderTest
{
namespace FaderThumbCases
{
const juce::Colour kRed(0xFFFF0000u);

class FaderThumb : public StripFixture
{
protected:
    // 24 x 100 over a strip of two frames; the thumb is (0, 90 (1 - v), 24, 10).
    std::unique_ptr<ISlider> Strip(const std::string& type, float value)
    {
        // The value is in place before the build, so the first painted thumb, which a later move
        // has to clear, is at this position.
        Param(1, "P", value);
        Param(2, "S", 0.0f);
        WriteStrip("fad_", 1, 2, 24, 100);
        // An empty type leaves a plain strip slider without a thumb, for comparison. The magnetic
        // type also gets its switch parameter and one zone that maps 0 ... 1 onto itself, so both
        // fader types put the thumb at the same place.
        const std::string kind = type.empty() ? "" : " type=\"" + type + "\" fader-size=\"10\" fader-color=\"FFFF0000\"";
        const std::string children = type == "magneticfaderswitch"
                                         ? "<multiple_params param=\"S\" title=\"Switch\"/>"
                                           "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\"/>"
                                         : "";
        return Build("<imageslider param=\"P\" image=\"fad_.png\" image-nb=\"2\"" + kind + ">" + children +
                         "</imageslider>",
                     24, 100);
    }
    void Move(ISlider& slider, float value)
    {
        mModel.mParams[1].mValue = value;
        slider.OnParamValueChanged(1);
    }
    static juce::Rectangle<int> Thumb(float value)
    {
        // The thumb of 10 leaves 90 rows of travel: 0.1 gives 81 and 0.3 gives 63. Rounding
        // matters because the float product may fall just under the whole number.
        return {0, static_cast<int>(std::lround(90.0f * (1.0f - value))), 24, 10};
    }
};

TEST_F(FaderThumb, AMoveInsideAFrameRepaintsTheOldAndTheNewThumb)
{
    for (const char* type : {"fader", "magneticfaderswitch"})
    {
        auto slider = Strip(type, 0.1f);
        {
            RepaintRecorder recorder(*slider);
            Move(*slider, 0.3f);
            // The exact list, old place first: both values lie in the first of the two frames, so
            // no repaint of the whole strip may be among them.
            EXPECT_EQ(recorder.mAreas, (std::vector<juce::Rectangle<int>>{Thumb(0.1f), Thumb(0.3f)})) << type;
        }
        const juce::Image image = SnapshotOf(*slider);
        // Row 68 is inside the new thumb, 63 to 72; row 86 was inside the old one, 81 to 90, and
        // must show the strip again.
        EXPECT_TRUE(Near(image.getPixelAt(12, 68), kRed)) << type << ": " << Hex(image.getPixelAt(12, 68));
        EXPECT_FALSE(Near(image.getPixelAt(12, 86), kRed)) << type << ": " << Hex(image.getPixelAt(12, 86));
    }
}

TEST_F(FaderThumb, APlainStripSliderRepaintsNothingInsideAFrame)
{
    // Same move as with the faders, which ties the two areas recorded there to the thumb and not
    // to the strip.
    auto slider = Strip("", 0.1f);
    RepaintRecorder recorder(*slider);
    Move(*slider, 0.3f);
    EXPECT_TRUE(recorder.mAreas.empty());
}

TEST_F(FaderThumb, ANewFrameRepaintsTheFrameAndTheThumbMoves)
{
    auto slider = Strip("fader", 0.3f);
    {
        RepaintRecorder recorder(*slider);
        // Crosses from the first frame to the second, so the full bounds must be among the areas.
        Move(*slider, 0.8f);
        EXPECT_NE(std::find(recorder.mAreas.begin(), recorder.mAreas.end(), slider->getLocalBounds()),
                  recorder.mAreas.end())
            << "the frame";
        // 90 (1 - 0.8) falls a hair under 18 in floats: the area snaps outwards over it.
        EXPECT_TRUE(std::any_of(recorder.mAreas.begin(), recorder.mAreas.end(), [](const juce::Rectangle<int>& area) {
            // The full bounds contain every thumb and would satisfy this by themselves, so they
            // are left out.
            return area != juce::Rectangle<int>(0, 0, 24, 100) && area.contains(Thumb(0.8f));
        })) << "the thumb";
    }
    const juce::Image image = SnapshotOf(*slider);
    EXPECT_TRUE(Near(image.getPixelAt(12, 22), kRed)) << Hex(image.getPixelAt(12, 22));
    // The old thumb's rows now show the second frame.
    EXPECT_TRUE(Near(image.getPixelAt(12, 68), FrameColour(2))) << Hex(image.getPixelAt(12, 68));
}
} // namespace FaderThumbCases
} // namespace SliderTest
