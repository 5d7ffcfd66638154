#pragma once

// A classic strip knob that shows a second strip while the pointer is over it and takes the
// mouse only inside a circle. The normal frame is drawn smaller than the hover frame, in the
// ratio of their widths, so that a hover frame with a halo grows around it.

#include "jucekelvoralib/src/widgets/controls/Slider.h"

#include <string>

namespace JuceKelvoraLib
{
class HoverableSlider : public Slider
{
public:
    using Slider::Slider;

    static HoverableSlider* Create(const XmlTools::Node* node, const std::string& name,
                                   IMidiAssignmentManager* midiListener, DeclarativeUI::SShared& shared);
    // A "hit-radius" text as a factor: 1 unless it reads as a number above 0.
    static float HitRadiusOf(const std::string& text);

    // The new strip shows at the next repaint.
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void PaintBackground(juce::Graphics& graphics) override;

    const std::string& GetImageRole() const { return mImageRole; }
    float GetHitRadiusFactor() const { return mHitRadiusFactor; }

private:
    std::string mImageRole = "image";
    float mHitRadiusFactor = 1.0f;
};
} // namespace JuceKelvoraLib
