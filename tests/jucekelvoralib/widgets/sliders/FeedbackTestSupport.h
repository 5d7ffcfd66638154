/*
 * Lets feature tests check what a slider asks its view to draw without looking at pixels.
 * FeatureRecordingView overrides the paint and repaint calls and stores their arguments; a
 * composition puts the feedback or modulation feature on top of it. FeatureRecordingFixture builds
 * such a composition from an element string, after which a test changes the model, notifies the
 * slider and reads the records. Paint records are renewed by PaintOnce, whereas repaint records
 * add up over the slider's life.
 */
#pragma once

// A view that records what the feedback and modulation features ask it to draw and repaint,
// and the compositions of those features on it, built from an element as the factory builds.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace SliderTest
{
// The overrides draw nothing, so a record holds what the features passed in, before any view
// geometry is applied.
class FeatureRecordingView : public ISlider
{
public:
    static constexpr const char* kElementName = "featurerecording";
    using ISlider::ISlider;
    static const AttributesMap& ViewAttributesMap() { return ISlider::ViewAttributesMap(); }

    // Colours are kept as ARGB integers, which compare exactly and print readably when a check
    // fails.
    struct SMarker
    {
        uint32_t mColour;
        uint32_t mOverlay;
        uint32_t mParamId;
        float mPosition;
    };
    // The length is signed and is stored as it comes, so a range that runs downwards has a
    // negative one.
    struct SRange
    {
        uint32_t mColour;
        bool mMirrored;
        float mStart;
        float mLength;
    };
    struct STrail
    {
        JuceKelvoraLib::SFeedbackStatistics mStatistics;
        uint32_t mColour;
        uint32_t mOverlay;
    };

    void PaintValueMarker(juce::Graphics&, juce::Colour colour, juce::Colour overlay, uint32_t paramId,
                          float position) override
    {
        mMarkers.push_back({colour.getARGB(), overlay.getARGB(), paramId, position});
    }
    void PaintRange(juce::Graphics&, juce::Colour colour, juce::Colour, bool mirrored, float start,
                    float length) override
    {
        mRanges.push_back({colour.getARGB(), mirrored, start, length});
    }
    // The statistics are stored by value, so a trail that was painted earlier does not change when
    // the history moves on.
    void PaintFeedbackTrail(juce::Graphics&, const JuceKelvoraLib::SFeedbackStatistics& trail, juce::Colour colour,
                            juce::Colour overlay, uint32_t) override
    {
        mTrails.push_back({trail, colour.getARGB(), overlay.getARGB()});
    }
    // Appended in call order, so back() is the latest request; a test that counts repaints
    // compares the size before and after an action.
    void RepaintValueMarkers(float a, float b) override { mMarkerRepaints.push_back({a, b}); }
    void RepaintRanges(const JuceKelvoraLib::SFeedbackStatistics&, const JuceKelvoraLib::SFeedbackStatistics&) override
    {
        ++mRangeRepaints;
    }
    // Answers with the flag a test sets, so hovering needs no mouse events.
    bool IsValueAreaHovered() override { return mHovered; }

    // What one paint asks for.
    void PaintOnce()
    {
        // Emptied first, so that the lists describe this paint alone and a size of 1 means one
        // call. The repaint records are left untouched.
        mMarkers.clear();
        mRanges.clear();
        mTrails.clear();
        // The image merely provides the Graphics that PaintBackground needs; the recording
        // overrides ignore it, so its size is of no account to them.
        juce::Image image(juce::Image::ARGB, 8, 8, true);
        juce::Graphics graphics(image);
        PaintBackground(graphics);
    }

    std::vector<SMarker> mMarkers;
    std::vector<SRange> mRanges;
    std::vector<STrail> mTrails;
    std::vector<std::pair<float, float>> mMarkerRepaints;
    int mRangeRepaints = 0;
    bool mHovered = false;
};

using RecordedFeedback =
    JuceKelvoraLib::SliderComposer<FeatureRecordingView, JuceKelvoraLib::Feedback, JuceKelvoraLib::WithFeedback>;
using RecordedModulation = JuceKelvoraLib::SliderComposer<FeatureRecordingView, JuceKelvoraLib::Modulation,
                                                          JuceKelvoraLib::WithModulationDisplay>;

// The name "K" and the bounds of 120 by 120 are fixed here, and the tests' expected error texts
// rely on the former.
class FeatureRecordingFixture : public SliderFixture
{
protected:
    // The element's composition on the recording view, through the factory's steps.
    template <class Composition>
    std::unique_ptr<Composition> BuildRecorded(const std::string& element)
    {
        const XmlNode xml(element);
        UI::SShared& shared = mBuilder->Shared();
        JuceKelvoraLib::SParameterAttribute parameters =
            UI::ParametersAttributes::ReadMultiParam(xml.Root(), "K", shared);
        // The main parameter must come first, since the composition gets its ids in this order and
        // the front one is notified below. If the list is {2} and the main id is 1, it becomes {1,
        // 2}.
        if (parameters.mParamIds.empty() || parameters.mParamIds.front() != parameters.mParamId)
        {
            parameters.mParamIds.insert(parameters.mParamIds.begin(), parameters.mParamId);
            // An empty name goes in at the same index, which keeps names and ids aligned.
            parameters.mParamNames.insert(parameters.mParamNames.begin(), std::string());
        }
        JuceKelvoraLib::ISliderAttribute attributes;
        ISlider::SetAttributes(xml.Root(), shared, attributes);
        auto slider = std::make_unique<Composition>("K", attributes, mBuilder.get(), parameters.mParamIds);
        UI::ParametersAttributes::InitViewControlled(xml.Root(), "K", shared, parameters, *slider, false);
        slider->InitMidiAssignables(&mLearnManager, slider.get());
        slider->SetFeaturesAttributes(xml.Root(), "K", shared, parameters);
        // Only the main parameter is notified, so a feedback history is still empty when the
        // slider is handed to the test.
        slider->OnParamValueChanged(parameters.mParamIds.front());
        slider->setBounds(0, 0, 120, 120);
        return slider;
    }
};
} // namespace SliderTest
