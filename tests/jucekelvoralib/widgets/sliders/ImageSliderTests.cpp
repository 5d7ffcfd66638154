// The image strip slider: the frame each value shows, the count its file name gives, its
// repaints, the hover strip, the alpha hit test, the value marker and the tints.

#include "ImageStripTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/StripFrameCount.h"

namespace SliderTest
{
namespace ImageSliderCases
{
using JuceKelvoraLib::ImageSlider;

// Writes numbered PNG strips in which each frame has its own colour, builds image sliders on them,
// and tells from the centre pixel which frame is painted. A layout names a strip by a path such as
// knob_32.png, where 32 is the frame count, and the frame number is added before the extension, so
// frame 1 is knob_321.png. Values go into the model first and the slider is then notified by id,
// because the notification carries no value. Other tests check build errors, repaint areas, hit
// tests, marker bounds and tints.
class ImageSliderViews : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        WriteStrip("knob_32", 1, 32, 8, 8);
        WriteStrip("dial_10", 1, 10, 8, 8);
    }

    std::unique_ptr<ImageSlider> Slider(const std::string& attributes, float value = 0.0f, int w = 40, int h = 40)
    {
        Param(1, "P", value);
        std::unique_ptr<ISlider> built = Build("<imageslider param=\"P\" " + attributes + "/>", w, h);
        // Ownership leaves the base pointer here and passes to the typed pointer that is returned.
        auto* slider = dynamic_cast<ImageSlider*>(built.release());
        EXPECT_NE(slider, nullptr);
        return std::unique_ptr<ImageSlider>(slider);
    }

    // Sets the parameter and tells the slider, as the controller does.
    static void Move(SModel& model, ISlider& slider, float value)
    {
        model.mParams[1].mValue = value;
        slider.OnParamValueChanged(1);
    }

    static juce::Colour Centre(juce::Component& component)
    {
        // Paints a new image on each call, so the result shows the present state whether or not a
        // repaint was requested.
        return SnapshotOf(component).getPixelAt(component.getWidth() / 2, component.getHeight() / 2);
    }
};

TEST_F(ImageSliderViews, EachValueShowsTheFrameOfItsInterval)
{
    struct SCase
    {
        const char* mAttributes;
        float mValue;
        int mFrame;
    };
    // The frame is the whole part of value times count, plus 1, and at most the count: 0.5 * 32 =
    // 16 gives frame 17, and 1.0 gives 32, not 33. Reversing uses 1 - value, so 0 shows the last
    // frame.
    const SCase cases[] = {
        {"image=\"knob_32.png\"", 0.0f, 1},        {"image=\"knob_32.png\"", 0.5f, 17},
        {"image=\"knob_32.png\"", 1.0f, 32},       {"image=\"dial_10.png\"", 0.999f, 10},
        {"image=\"dial_10.png\"", 0.0999f, 1},     {"image=\"dial_10.png\"", 0.1f, 2},
        {"image=\"dial_10.png\" reverse=\"1\"", 0.0f, 10}, {"image=\"dial_10.png\" reverse=\"1\"", 1.0f, 1},
    };
    for (const SCase& each : cases)
    {
        auto slider = Slider(each.mAttributes, each.mValue);
        EXPECT_EQ(slider->GetCurrentFrame(), each.mFrame) << each.mAttributes << " " << each.mValue;
        EXPECT_EQ(Hex(Centre(*slider)), Hex(FrameColour(each.mFrame))) << each.mAttributes << " " << each.mValue;
    }
}

TEST_F(ImageSliderViews, ACountOfZeroDrawsNothing)
{
    // The attribute wins over the 32 in the file name. The current frame still reads 1 with no
    // frames, so it must not be taken as proof that an image exists.
    auto slider = Slider("image=\"knob_32.png\" image-nb=\"0\"", 0.5f);
    EXPECT_EQ(slider->GetFrameCount(), 0);
    Move(mModel, *slider, 0.7f);
    EXPECT_EQ(slider->GetCurrentFrame(), 1);
    EXPECT_EQ(Centre(*slider).getAlpha(), 0);
}

TEST_F(ImageSliderViews, AnUnsetSideComesFromFrameOneOrTheSingleImage)
{
    // The name is frame 1 of big_32.png; its width differs from its height so that a mix-up of the
    // sides would show.
    WritePng("big_321.png", 30, 20, FrameColour(1));
    auto strip = Slider("image=\"big_32.png\"");
    // A side of 0 counts as unset and takes the image's size, while the 50 is kept.
    strip->setSize(0, 50);
    strip->SetSizeFromImage("image");
    EXPECT_EQ(strip->getBounds(), juce::Rectangle<int>(0, 0, 30, 50)) << "frame 1's width, the height kept";

    // One frame: the file of the path itself.
    WritePng("single.png", 12, 6, FrameColour(2));
    // A decoy of another size: taking the numbered file would give 40 by 40 instead of 12 by 6.
    WritePng("single1.png", 40, 40, FrameColour(3));
    auto single = Slider("image=\"single.png\" image-nb=\"1\"");
    single->setSize(0, 0);
    single->SetSizeFromImage("image");
    EXPECT_EQ(single->getBounds(), juce::Rectangle<int>(0, 0, 12, 6));
}

TEST_F(ImageSliderViews, TheCountComesFromTheFileNameOrItsCap)
{
    struct SCase
    {
        const char* mPath;
        const char* mExpected;
    };
    // Only digits between the last underscore of the file name and its extension count, so the
    // underscore in dir_2 does not help and 12a is refused. The 20 digit number must be reported
    // in full, not wrapped to a small count that would pass.
    const SCase cases[] = {
        {"knob_32.png", "32"},
        {"knobs/cutoff_64.png", "64"},
        {"knob_1024.png", "1024"},
        {"knob.png", "X: Attribute (image-nb) required not defined"},
        {"dir_2/knob.png", "X: Attribute (image-nb) required not defined"},
        {"knob_12a.png", "X: Attribute (image-nb) required not defined"},
        {"knob_5000.png", "X: image-nb too big (5000, at most 1024)."},
        {"knob_99999999999999999999.png", "X: image-nb too big (99999999999999999999, at most 1024)."},
    };
    for (const SCase& each : cases)
    {
        std::string result;
        try
        {
            result = std::to_string(JuceKelvoraLib::SliderViews::CountFromName(each.mPath, "image-nb", "X"));
        }
        catch (const CException& e)
        {
            result = e.what();
            // The text of the exception goes on with a part in brackets after the message. Cutting
            // at the last bracket keeps the earlier ones, such as "(image-nb)".
            result = result.substr(0, result.rfind('('));
        }
        EXPECT_EQ(result, each.mExpected) << each.mPath;
    }
}

TEST_F(ImageSliderViews, TheLayoutsCountsAreCappedAndTheNameIsRequired)
{
    Param(1, "P", 0.0f);
    EXPECT_EQ(BuildError("<imageslider param=\"P\" image=\"knob_32.png\" image-nb=\"5000\"/>"),
              "K: image-nb too big (5000, at most 1024).");
    EXPECT_EQ(BuildError("<imageslider param=\"P\" image=\"knob_32.png\" marker-image=\"knob_32.png\" "
                         "marker-image-nb=\"2000\"/>"),
              "K: marker-image-nb too big (2000, at most 1024).");
    // 3000000000 is above the int maximum of 2147483647, so reading the attribute fails before the
    // cap of 1024 is checked.
    const std::string beyondInt =
        BuildError("<imageslider param=\"P\" image=\"knob_32.png\" image-nb=\"3000000000\"/>");
    EXPECT_NE(beyondInt.find("too big"), std::string::npos) << beyondInt;
    EXPECT_EQ(beyondInt.find("at most 1024"), std::string::npos) << "the range error of the reader";
    EXPECT_EQ(BuildError("<imageslider param=\"P\"/>"), "K: Attribute (image) required not defined");
    EXPECT_EQ(BuildError("<imageslider param=\"P\" image=\"knob.png\"/>"),
              "K: Attribute (image-nb) required not defined");
}

TEST_F(ImageSliderViews, StripsThatCannotBeFoundFailTheBuild)
{
    Param(1, "P", 0.0f);
    // The name gives a valid count of 4, so the build gets as far as looking for the files, and
    // the message tells which of the strips is absent.
    EXPECT_EQ(BuildError("<imageslider param=\"P\" image=\"none_4.png\"/>"),
              "Can't find image strip none_4.png for slider K");
    EXPECT_EQ(BuildError("<imageslider param=\"P\" image=\"knob_32.png\" hover-image=\"none_4.png\"/>"),
              "Can't find (hover) image strip none_4.png for slider K");
    EXPECT_EQ(BuildError("<imageslider param=\"P\" image=\"knob_32.png\" marker-image=\"none_4.png\"/>"),
              "Can't find marker image strip none_4.png for slider K");
}

TEST_F(ImageSliderViews, OnlyAChangeOfFrameRepaints)
{
    // Frame 17 covers 0.5 up to 0.53125, and 0.53 * 32 = 16.96 is still inside.
    auto slider = Slider("image=\"knob_32.png\"", 0.5f);
    RepaintRecorder recorder(*slider);
    // One frame spans 1/32 = 0.03125: these stay in frame 17.
    for (float v : {0.505f, 0.51f, 0.52f, 0.53f})
        Move(mModel, *slider, v);
    EXPECT_TRUE(recorder.mAreas.empty()) << recorder.mAreas.size();
    // Small steps up to 0.5 + 3 frames: frames 18, 19 and 20, one repaint each.
    for (float v = 0.535f; v < 0.5f + 3.0f / 32.0f + 0.01f; v += 0.005f)
        Move(mModel, *slider, v);
    EXPECT_EQ(slider->GetCurrentFrame(), 20);
    // The loop makes 14 moves from 0.535 to about 0.6 and enters three new frames, so the other
    // moves must ask for nothing.
    EXPECT_EQ(recorder.mAreas.size(), 3u);
}

TEST_F(ImageSliderViews, TheHoverStripShowsFromTheNextRepaintWhileThePointerIsOver)
{
    // The offset of 100 gives hover frame 17 the colour of number 117, which tells it from frame
    // 17 of the normal strip.
    WriteStrip("hover_32", 1, 32, 8, 8, 100);
    auto slider = Slider("image=\"knob_32.png\" hover-image=\"hover_32.png\"", 0.5f);
    EXPECT_EQ(Hex(Centre(*slider)), Hex(FrameColour(17)));
    {
        // The recorder lives only in this block, which keeps the snapshot below out of the check.
        RepaintRecorder recorder(*slider);
        slider->mouseEnter(Event(*slider, 5, 5));
        EXPECT_TRUE(recorder.mAreas.empty()) << "entering does not repaint by itself";
    }
    EXPECT_EQ(Hex(Centre(*slider)), Hex(FrameColour(117)));
    slider->mouseExit(Event(*slider, 50, 50));
    EXPECT_EQ(Hex(Centre(*slider)), Hex(FrameColour(17)));
}

TEST_F(ImageSliderViews, TheAlphaHitTestReadsTheCurrentFrame)
{
    // Left half alpha 63, right half alpha 64.
    juce::Image frame(juce::Image::ARGB, 2, 1, true);
    frame.setPixelAt(0, 0, juce::Colour(static_cast<uint8_t>(255), 0, 0, static_cast<uint8_t>(63)));
    frame.setPixelAt(1, 0, juce::Colour(static_cast<uint8_t>(255), 0, 0, static_cast<uint8_t>(64)));
    // This is frame 1 of edge.png, and no edge.png is written: the hit test reads the numbered
    // file even for a strip of one frame.
    WriteImage("edge1.png", frame);
    auto on = Slider("image=\"edge.png\" image-nb=\"1\"", 0.0f, 20, 10);
    // Stretched to 20 pixels, each frame pixel covers 10 columns, so x = 4 meets alpha 63 and x =
    // 15 alpha 64, the lowest that hits.
    EXPECT_FALSE(on->hitTest(4, 5));
    EXPECT_TRUE(on->hitTest(15, 5));
    auto off = Slider("image=\"edge.png\" image-nb=\"1\" alpha-hit-test=\"0\"", 0.0f, 20, 10);
    EXPECT_TRUE(off->hitTest(4, 5));
    EXPECT_TRUE(off->hitTest(15, 5));
    // Without a width there is no scale from x to a frame pixel, so the answer must come before
    // that division.
    on->setSize(0, 10);
    EXPECT_FALSE(on->hitTest(0, 5)) << "no area, no hit";
}

TEST_F(ImageSliderViews, TheMarkerTakesItsFramesSizeAndFollowsTheHeight)
{
    WriteStrip("mod_16", 1, 16, 10, 6, 50);
    auto slider = Slider("image=\"knob_32.png\" marker-image=\"mod_16.png\" marker-x=\"5\" marker-y=\"4\"");
    EXPECT_EQ(slider->GetMarkerFrameCount(), 16);
    EXPECT_EQ(slider->GetMarkerBounds(), juce::Rectangle<int>(5, 4, 10, 6)) << "the header size of mod_161.png";
    // The height goes from 40 to 80, and the factor 2 applies to the marker's position as well as
    // its size.
    slider->setSize(80, 80);
    const juce::Rectangle<int> doubled(10, 8, 20, 12);
    EXPECT_EQ(slider->GetMarkerBounds(), doubled);

    juce::Image image(juce::Image::ARGB, 80, 80, true);
    {
        juce::Graphics graphics(image);
        slider->PaintValueMarker(graphics, juce::Colour(0x80FFFFFFu), juce::Colour(0x00FFFFFFu), 1, 0.5f);
    }
    const juce::Colour inside = image.getPixelAt(doubled.getCentreX(), doubled.getCentreY());
    // 0.5 * 16 = 8 gives marker frame 9, written with offset 50 as colour 59. The first colour's
    // alpha 0x80 becomes the opacity over the empty image.
    EXPECT_TRUE(Near(inside, FrameColour(59).withAlpha(static_cast<uint8_t>(0x80)))) << Hex(inside);
    EXPECT_EQ(image.getPixelAt(doubled.getRight() + 1, doubled.getCentreY()).getAlpha(), 0);

    RepaintRecorder recorder(*slider);
    slider->RepaintValueMarkers(0.1f, 0.9f);
    // The two values fall in different marker frames, 2 and 15, but both are drawn in the same
    // place, so one area is enough.
    EXPECT_EQ(recorder.mAreas, std::vector<juce::Rectangle<int>>{doubled});

    auto sized = Slider("image=\"knob_32.png\" marker-image=\"mod_16.png\" marker-w=\"7\"");
    // Only the width is given, so the height 6 still comes from the image.
    EXPECT_EQ(sized->GetMarkerBounds(), juce::Rectangle<int>(0, 0, 7, 6));
    // Built without height: the marker is not scaled by an infinite factor.
    auto flat = Slider("image=\"knob_32.png\" marker-image=\"mod_16.png\"", 0.0f, 40, 0);
    EXPECT_EQ(flat->GetMarkerBounds(), juce::Rectangle<int>(0, 0, 10, 6));
}

TEST_F(ImageSliderViews, TintsGoOverTheFrameThroughItsAlpha)
{
    const juce::Colour red(0x80FF0000u);
    auto disabled = Slider("image=\"knob_32.png\" disable-color=\"80FF0000\"", 0.5f);
    disabled->setEnabled(false);
    const juce::Colour tinted = Centre(*disabled);
    // The frame is opaque, so the tint lands in full and the expected colour is a plain overlay.
    EXPECT_TRUE(Near(tinted, FrameColour(17).overlaidWith(red))) << Hex(tinted);

    const juce::Colour green(0x4000FF00u);
    auto foreground = Slider("image=\"knob_32.png\" fg-color=\"4000FF00\"", 0.0f);
    // Frames 1, 17 and 32 must carry the same tint, which shows that its strength does not depend
    // on the value.
    for (float v : {0.0f, 0.5f, 1.0f})
    {
        Move(mModel, *foreground, v);
        const int frame = foreground->GetCurrentFrame();
        EXPECT_TRUE(Near(Centre(*foreground), FrameColour(frame).overlaidWith(green))) << frame;
    }
}
} // namespace ImageSliderCases
} // namespace SliderTest
