#pragma once

// The two level meters: the drawn one (coloured segments, glow, backlight, peak cursor and a
// clipping colour) and the one made of the skin's pictures (a revealed picture or a frame of a
// series, with a peak slice, step or frame).

#include "jucekelvoralib/src/widgets/meters/IVuMeter.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace JuceKelvoraLib
{
class SoftVuMeter : public IVuMeter
{
public:
    struct SThreshold
    {
        float mPosition = 0;
        juce::Colour mColour;
    };

    using IVuMeter::IVuMeter;

    static SoftVuMeter* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    bool NeedsRepaint(int kind, float oldValue, float newValue) override;

    const std::vector<SThreshold>& GetThresholds() const { return mThresholds; }
    float GetClipThreshold() const { return mClipThreshold; }
    juce::Colour GetClipColour() const { return mClipColour; }

private:
    void DrawSegment(juce::Graphics& graphics, juce::Colour colour, bool first, float from, float to);
    // The rectangle from a to b pixels from the edge opposite the origin, across the band of
    // size cross starting at crossStart.
    juce::Rectangle<int> AlongAxis(int a, int b, int crossStart, int cross) const;
    void FillAcross(juce::Graphics& graphics, const juce::Rectangle<int>& area, juce::Colour colour);
    void FillGlow(juce::Graphics& graphics, const juce::Rectangle<int>& area, juce::Colour colour);
    int TrackSize() const;
    int TrackStart() const;

    std::vector<SThreshold> mThresholds;
    float mClipThreshold = 1.0f;
    juce::Colour mClipColour{DeclarativeUI::kUnsetColour};
    float mBacklight = 0;
    float mGlow = 0;
    float mSeparationThickness = 1.0f;
};

class ImageVuMeter : public IVuMeter
{
public:
    struct SPeakFrame
    {
        juce::Image mImage;
        float mOffset = 0;
        float mSize = 0;
    };
    // Longer series are refused: each frame is registered and read at creation.
    static constexpr int kMaxImageCount = 1024;

    using IVuMeter::IVuMeter;

    static ImageVuMeter* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    bool NeedsRepaint(int kind, float oldValue, float newValue) override;
    void OnLevelUpdated() override;
    void OnPeakUpdated() override;

    int GetImageCount() const { return mImageCount; }
    int GetLevelFrame() const { return mLevelFrame; }
    int GetPeakFrameIndex() const { return mPeakFrameIndex; }
    const std::vector<SPeakFrame>& GetPeakFrames() const { return mPeakFrames; }

private:
    int LevelFrameOf(float level) const;
    int PeakIndexOf(float peak) const;
    void LoadPeakFrames(int overlap);
    // The matching part of the picture, scaled to the meter, into the area.
    void DrawPart(juce::Graphics& graphics, const juce::Image& image, const juce::Rectangle<int>& area,
                  bool atLeastOne) const;
    void PaintPeak(juce::Graphics& graphics, float peak);

    int mImageCount = 0;
    int mLevelFrame = 1;
    std::vector<SPeakFrame> mPeakFrames;
    int mPeakFrameIndex = -1;
    // False when the frames' sizes left nothing to divide by.
    bool mPeakFramesUsable = true;
};
} // namespace JuceKelvoraLib
