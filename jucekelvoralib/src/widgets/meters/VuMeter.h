#pragma once

// A level meter: the bound parameter's amplitude on a decibel scale, shown as a bar, a frame
// of an image strip or revealed part of an image, with an optional peak that holds and then
// falls, and an optional fall of the level itself back to zero, in 40 ms steps.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class VuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kTickMs = 40;
    // Longer fall or hold times are refused: ten minutes.
    static constexpr int kMaxTimeMs = 600000;

    // What the layout sets, read once by Create.
    struct SSettings
    {
        bool mVertical = true;
        bool mInvert = false;
        bool mGoBackToZero = true;
        int mTimeToZeroTicks = 400 / kTickMs;
        bool mShowPeak = false;
        int mPeakCursorSize = 3;
        int mTimeShowPeakTicks = 400 / kTickMs;
        int mNbImages = 0;
        bool mUseParamMapping = false;
    };

    // One stacked peak image; offset and size are fractions of the meter's length.
    struct SPeakImage
    {
        juce::Image mImage;
        float mOffset = 0;
        float mSize = 0;
    };

    VuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId,
            const SSettings& settings);
    ~VuMeter() override;

    static VuMeter* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // The display level 0..1 of a linear amplitude; a non-finite or negative one counts as 0.
    static float LevelOfAmplitude(float amplitude);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;
    void visibilityChanged() override;
    void paint(juce::Graphics& graphics) override;
    void parentHierarchyChanged() override;

    // One step of the ballistics, as each tick and each parameter change runs it.
    void UpdateStep();

    float GetLevel() const { return mLevel; }
    float GetPeakLevel() const { return mPeakLevel; }
    int GetCurrentImage() const { return mCurrentImage; }
    int GetPeakImageIndex() const { return mPeakImageIndex; }
    const std::vector<SPeakImage>& GetPeakImages() const { return mPeakImages; }
    const SSettings& GetSettings() const { return mSettings; }
    // How many steps changed what the meter shows (each asks a repaint when it is on screen).
    long GetChangedSteps() const { return mChangedSteps; }

private:
    void LoadImages(const std::string& foregroundPath, const std::string& peakPath, int overlap);
    void LoadPeakSegments(const std::string& peakPath, int overlap);
    float CurrentLevel();
    void RequestRepaint();
    // The ticks run only while a fall or a held peak is under way on screen: a meter at rest
    // waits for its parameter's next change.
    void ScheduleTicks(bool changed);
    void UpdatePeakCursorRatio();
    int FrameOf(float level) const;
    int PeakIndexOf(float level) const;
    void PaintImagePart(juce::Graphics& graphics, const juce::Image& image, const juce::Rectangle<int>& area) const;
    void PaintPeak(juce::Graphics& graphics, float bar);

    SSettings mSettings;
    float mLevel = 0;
    float mPeakLevel = 0;
    // The level's own fall per update; the peak's fall is worked out from its remaining count.
    float mFallStep = 0;
    int mFallCounter = 0;
    int mPeakCounter = 0;
    int mCurrentImage = 1;
    // Zero until the meter has had a length.
    float mPeakCursorRatio = 0;
    std::vector<SPeakImage> mPeakImages;
    int mPeakImageIndex = -1;
    long mChangedSteps = 0;
};
} // namespace JuceKelvoraLib
