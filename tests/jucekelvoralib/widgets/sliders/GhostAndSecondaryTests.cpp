// The ghost range and the secondary parameter: what the ghost asks the view to draw and when
// it repaints; which parameter a gesture edits with which modifiers and what the host hears;
// the painted index, the second marker and its repaint, the tooltip line and the missing title.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace SliderTest
{
namespace GhostAndSecondaryCases
{
using JuceKelvoraLib::SoftKnob;

// A view that records the ranges it is asked to draw.
class RangeRecordingView : public ISlider
{
public:
    static constexpr const char* kElementName = "rangeview";
    using ISlider::ISlider;
    static const AttributesMap& ViewAttributesMap() { return ISlider::ViewAttributesMap(); }
    // Ranges add up until the test clears the list; the third argument, a second colour, is not
    // recorded.
    void PaintRange(juce::Graphics&, juce::Colour colour, juce::Colour, bool mirrored, float start,
                    float length) override
    {
        mRanges.push_back({colour.getARGB(), mirrored, start, length});
    }
    struct SRange
    {
        uint32_t mColour;
        bool mMirrored;
        float mStart;
        float mLength;
    };
    std::vector<SRange> mRanges;
};
using GhostSlider = JuceKelvoraLib::SliderComposer<RangeRecordingView, JuceKelvoraLib::Ghost, JuceKelvoraLib::WithGhost>;

// Adds nothing to the base; it gives the ghost tests a suite name of their own.
class GhostFeature : public SliderFixture
{
};

// The range starts at the value and its signed length is ghost minus value: 0.3 - 0.7 = -0.4. A
// ghost of -1 means none and draws nothing, while 0 is a real ghost and gives -0.7.
TEST_F(GhostFeature, RangeFromTheValueToTheGhostRepaintedAtOnce)
{
    Param(1, "P", 0.7f);
    // Built directly and without layout attributes, so the colour checked below is the feature's
    // default.
    GhostSlider slider("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), {1});
    slider.setBounds(0, 0, 30, 100);
    juce::Image image(juce::Image::ARGB, 30, 100, true);
    juce::Graphics graphics(image);
    struct SCase
    {
        float mGhost;
        bool mDrawn;
        float mLength;
    };
    for (const SCase& each : {SCase{0.3f, true, -0.4f}, SCase{-1.0f, false, 0.0f}, SCase{0.0f, true, -0.7f}})
    {
        slider.mRanges.clear();
        {
            // Lives only in this inner block, so it sees the repaint that SetGhostValue asks for
            // and is gone before the painting starts.
            RepaintRecorder recorder(slider);
            slider.SetGhostValue(each.mGhost);
            // Holds for -1 too: removing the ghost must repaint, or the old range would stay on
            // screen.
            EXPECT_FALSE(recorder.mAreas.empty()) << each.mGhost << ": the ghost repaints when it is written";
        }
        slider.PaintBackground(graphics);
        // Stops the test before mRanges[0] is read from an empty list.
        ASSERT_EQ(slider.mRanges.size(), each.mDrawn ? 1u : 0u) << each.mGhost;
        if (!each.mDrawn)
            continue;
        EXPECT_EQ(slider.mRanges[0].mColour, 0x3FFFFFFFu);
        EXPECT_FALSE(slider.mRanges[0].mMirrored);
        EXPECT_FLOAT_EQ(slider.mRanges[0].mStart, 0.7f);
        EXPECT_NEAR(slider.mRanges[0].mLength, each.mLength, 1e-6f);
    }
}

// A view whose ranges cover it whole, under whatever the features paint after them.
class RangeFillingView : public ISlider
{
public:
    static constexpr const char* kElementName = "rangefilling";
    using ISlider::ISlider;
    static const AttributesMap& ViewAttributesMap() { return ISlider::ViewAttributesMap(); }
    void PaintRange(juce::Graphics& graphics, juce::Colour colour, juce::Colour, bool, float, float) override
    {
        // Filling everything makes the paint order visible: a pixel keeps the ghost's colour
        // unless a feature paints over it later.
        graphics.fillAll(colour);
    }
};
using GhostFaderSlider = JuceKelvoraLib::SliderComposer<RangeFillingView, JuceKelvoraLib::GhostFader,
                                                        JuceKelvoraLib::WithGhost, JuceKelvoraLib::WithFader,
                                                        JuceKelvoraLib::WithDiscretization>;

// The composition lists the ghost, the fader and the discretization. The first half checks that
// the thumb is painted after the ghost, the second that a drag passes through the five steps.
TEST_F(GhostFeature, GhostFaderPaintsTheGhostUnderTheThumbAndSnapsItsDrags)
{
    Param(1, "P", 0.5f);
    GhostFaderSlider slider("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), {1});
    slider.setBounds(0, 0, 30, 100);
    slider.SetPointerPort(&mPort);
    const XmlNode xml("<slider fader-size=\"10\" fader-color=\"0xFFFF0000\" ghost-color=\"0xFF00FF00\" steps=\"5\"/>");
    JuceKelvoraLib::SParameterAttribute parameters;
    // This slider does not come from the factory, so the feature attributes have to be read in by
    // hand before anything is painted or dragged.
    slider.SetFeaturesAttributes(xml.Root(), "K", mBuilder->Shared(), parameters);
    slider.SetGhostValue(0.2f);
    const juce::Image image = SnapshotOf(slider);
    EXPECT_EQ(image.getPixelAt(15, 50).getARGB(), 0xFFFF0000u) << "the thumb over the ghost";
    // With a height of 100, the value 0.5 puts the 10 px thumb around y 50; y 80 is well outside
    // it and shows the ghost.
    EXPECT_EQ(image.getPixelAt(15, 80).getARGB(), 0xFF00FF00u);

    // Pressed on the thumb: 10 px stay on 0.5, 40 px reach the next step.
    DragVertically(slider, 50, {40, 10});
    // The whole list is compared, so the 10 px stop must not write 0.5 a second time.
    EXPECT_EQ(mModel.Writes(1), std::vector<float>{0.75f});
}

class SecondaryFeature : public SliderFixture
{
protected:
    void SetUp() override
    {
        SliderFixture::SetUp();
        Param(1, "Main", 0.5f);
        // The default differs from the start value, so a reset can be told from a parameter that
        // was never touched.
        Param(2, "Sec", 0.5f).mDefault = 0.1f;
    }
    // The element name is open so that the same type can be built on a knob; the child's title
    // "secondary" is what ties Sec to the feature.
    std::unique_ptr<ISlider> Double(const std::string& attributes = "", const std::string& element = "slider")
    {
        return Build("<" + element + " param=\"Main\" type=\"double\" " + attributes +
                     "><multiple_params param=\"Sec\" title=\"secondary\"/></" + element + ">");
    }
    static JuceKelvoraLib::WithSecondaryParam& FeatureOf(ISlider& slider)
    {
        return dynamic_cast<JuceKelvoraLib::WithSecondaryParam&>(slider);
    }
};

// The drag goes from y 80 to 30, so 50 px at 0.004 give 0.2. Ctrl also picks the secondary but at
// the fine rate of 0.00025, a sixteenth, which gives 0.0125.
TEST_F(SecondaryFeature, ModifiersChooseTheEditedParameterAndTheHostHearsOnePair)
{
    struct SCase
    {
        const char* mName;
        int mDownMods;
        int mDragMods;
        float mMainMoved;
        float mSecondaryMoved;
        std::vector<std::string> mGestures;
    };
    // In the third row shift is missing from the drag events and the secondary still moves the
    // full 0.2: the press decides, and later modifiers do not switch the parameter in mid-gesture.
    const SCase cases[] = {
        {"plain", kLeft, kLeft, 0.2f, 0.0f, {"begin 1", "end 1"}},
        {"shift", kLeft | kShift, kLeft | kShift, 0.0f, 0.2f, {"begin 2", "end 2"}},
        {"shift let go mid-drag", kLeft | kShift, kLeft, 0.0f, 0.2f, {"begin 2", "end 2"}},
        {"ctrl", kLeft | kCtrl, kLeft | kCtrl, 0.0f, 50 * 0.00025f, {"begin 2", "end 2"}},
    };
    for (const SCase& each : cases)
    {
        mModel.mParams[1].mValue = 0.5f;
        mModel.mParams[2].mValue = 0.5f;
        auto slider = Double();
        mModel.mJournal.clear();
        slider->mouseDown(Event(*slider, 10, 80, each.mDownMods, 10, 80));
        // Two drag events instead of one check that the host still hears a single begin and end.
        slider->mouseDrag(Event(*slider, 10, 55, each.mDragMods, 10, 80, 1, true));
        slider->mouseDrag(Event(*slider, 10, 30, each.mDragMods, 10, 80, 1, true));
        slider->mouseUp(Event(*slider, 10, 30, each.mDragMods, 10, 80, 1, true));
        EXPECT_NEAR(mModel.mParams[1].mValue, 0.5f + each.mMainMoved, 1e-4f) << each.mName;
        EXPECT_NEAR(mModel.mParams[2].mValue, 0.5f + each.mSecondaryMoved, 1e-4f) << each.mName;
        EXPECT_EQ(mModel.Gestures(), each.mGestures) << each.mName;
        EXPECT_FALSE(FeatureOf(*slider).IsSecondarySelected()) << each.mName;
    }
}

// A full click comes first and then the double-click event with a click count of 2, all with
// shift. The secondary falls from 0.7 to its default 0.1 and the main is never written.
TEST_F(SecondaryFeature, ShiftDoubleClickResetsTheSecondary)
{
    mModel.mParams[2].mValue = 0.7f;
    auto slider = Double();
    const int mods = kLeft | kShift;
    slider->mouseDown(Event(*slider, 10, 60, mods, 10, 60));
    slider->mouseUp(Event(*slider, 10, 60, mods, 10, 60));
    slider->mouseDoubleClick(Event(*slider, 10, 60, mods, 10, 60, 2));
    EXPECT_FLOAT_EQ(mModel.mParams[2].mValue, 0.1f);
    EXPECT_TRUE(mModel.Writes(1).empty());
}

// The index is a position in the slider's parameter list and not an id: 1 is the secondary, whose
// id is 2.
TEST_F(SecondaryFeature, PaintedIndexFollowsTheModifiedGestureOnly)
{
    auto slider = Double();
    slider->mouseDown(Event(*slider, 10, 60, kLeft | kShift, 10, 60));
    EXPECT_EQ(slider->GetPaintedParamIdx(), 1u) << "the secondary is shown while it is edited";
    // Shift is already up at this release, and the index must return to the main all the same.
    slider->mouseUp(Event(*slider, 10, 60, kLeft, 10, 60));
    EXPECT_EQ(slider->GetPaintedParamIdx(), 0u);
    slider->mouseDown(Event(*slider, 10, 60, kLeft, 10, 60));
    EXPECT_EQ(slider->GetPaintedParamIdx(), 0u);
    slider->mouseUp(Event(*slider, 10, 60, kLeft, 10, 60));

    auto both = Double("show-both-params=\"1\"");
    both->mouseDown(Event(*both, 10, 60, kLeft | kShift, 10, 60));
    EXPECT_EQ(both->GetPaintedParamIdx(), 0u) << "both shown: the main stays painted";
    both->mouseUp(Event(*both, 10, 60, kLeft, 10, 60));
}

TEST_F(SecondaryFeature, SecondMarkerInItsColourRepaintsOnlyTheMarkers)
{
    mModel.mParams[1].mValue = 0.8f;
    mModel.mParams[2].mValue = 0.2f;
    auto knob = Double("show-both-params=\"1\" secondary-color=\"FF00FF00\" bg-color=\"FF808080\"", "softknob");
    const juce::Image image = SnapshotOf(*knob);
    // The angle counts clockwise from the top, where 0.5 lies. For 0.2 it is -0.6 * 2.6703539 =
    // -1.602 rad, so a radius of 48 around (60, 60) leads to about pixel (12, 62).
    const float theta = (2.0f * 0.2f - 1.0f) * 2.6703539f;
    const juce::Colour marker = image.getPixelAt(static_cast<int>(std::lround(60.0f + 48.0f * std::sin(theta))),
                                                 static_cast<int>(std::lround(60.0f - 48.0f * std::cos(theta))));
    EXPECT_EQ(marker.getARGB(), 0xFF00FF00u);

    auto& softKnob = dynamic_cast<SoftKnob&>(*knob);
    // This first change happens before the recorder exists, so that the marker is known to stand
    // at 0.6 and only the move to 0.9 is recorded.
    mModel.mParams[2].mValue = 0.6f;
    knob->OnParamValueChanged(2);
    RepaintRecorder recorder(*knob);
    mModel.mParams[2].mValue = 0.9f;
    knob->OnParamValueChanged(2);
    const JuceKelvoraLib::SKnobGeometry geometry = softKnob.Geometry();
    // Exactly two areas are expected, the old marker's and then the new one's. They are cut to the
    // local bounds to match the recorded areas, and a repaint of the whole knob would fail the
    // comparison.
    EXPECT_EQ(recorder.mAreas,
              (std::vector<juce::Rectangle<int>>{
                  SoftKnob::ValueMarkerRepaintArea(geometry, 0.6f).getIntersection(knob->getLocalBounds()),
                  SoftKnob::ValueMarkerRepaintArea(geometry, 0.9f).getIntersection(knob->getLocalBounds())}));
}

// The main's line comes first and the secondary's second. The same vector is passed in again with
// two lines in it and ends up with one, so GetParamInfos must replace the contents and not append.
TEST_F(SecondaryFeature, TooltipLineUnlessHidden)
{
    std::vector<UI::SParamInfo> lines;
    Double()->GetParamInfos(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].mParamId, 2);
    EXPECT_EQ(lines[1].mName, "Sec");
    EXPECT_EQ(lines[1].mValueText, "0.5");
    EXPECT_EQ(lines[1].mColour.getARGB(), 0x00FFFFFFu);
    Double("hide-secondary-tooltip=\"1\"")->GetParamInfos(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mParamId, 1);
}

// A missing child and a child with another title are refused with the same text, including its
// trailing space.
TEST_F(SecondaryFeature, WithoutTheTitleTheSliderIsRefused)
{
    EXPECT_EQ(BuildError("<slider param=\"Main\" type=\"double\"/>"),
              "(K) WithSecondaryParam requires a multiple-param with title \"secondary\" ");
    EXPECT_EQ(BuildError("<slider param=\"Main\" type=\"double\"><multiple_params param=\"Sec\" title=\"other\"/></slider>"),
              "(K) WithSecondaryParam requires a multiple-param with title \"secondary\" ");
    // Checked after both refusals: a slider that fails to build must leave no controller behind in
    // the model.
    EXPECT_EQ(mModel.mLiveControllers, 0);
}
} // namespace GhostAndSecondaryCases
} // namespace SliderTest
