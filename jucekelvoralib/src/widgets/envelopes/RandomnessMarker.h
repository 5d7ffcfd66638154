#pragma once

// How far a point of an envelope editor may move at random: fans left and right, up and down,
// fading away from the point. It takes no clicks: the point below stays reachable.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <string>

namespace JuceKelvoraLib
{
class RandomnessMarker : public DeclarativeUI::SmartComponent
{
public:
    RandomnessMarker(const std::string& name, int index);

    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override {}

    void SetSelected(bool selected);
    void SetColour(juce::Colour colour);
    void SetPointSize(int size);
    // Fractions of the marker's width and height.
    void SetRandomness(float horizontal, float vertical);

    int GetIndex() const { return mIndex; }
    bool IsSelected() const { return mSelected; }

private:
    void FillFan(juce::Graphics& graphics, juce::Point<float> tip, float fromAngle, const juce::AffineTransform& mirror,
                 juce::Colour colour) const;

    int mIndex;
    bool mSelected = false;
    juce::Colour mColour{0xFFFFFFFFu};
    int mPointSize = 0;
    float mRandomX = 0.0f;
    float mRandomY = 0.0f;
};
} // namespace JuceKelvoraLib
