#pragma once

// A bar-graph editor of a row of parameters, one bar per harmonic: five drawing tools, lock
// patterns on the harmonics, the spectra of the classic waves, an easing animation from the
// base line, and a marker-only look for values sent back by the processor.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Histogram : public DeclarativeUI::SmartComponent,
                  public DeclarativeUI::IViewControlled,
                  public juce::Timer
{
public:
    static constexpr int kAnimationIntervalMs = 50;

    Histogram(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              const std::vector<uint32_t>& ids, int barCount, bool isSigned, float shift, bool feedbackMode);
    ~Histogram() override;

    static Histogram* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;

    void SwitchTool(int tool) { mTool = tool; }
    void SwitchRestriction(int restriction);
    void Reset();
    void Animate();
    // Stores the values and writes them to the parameters with notification, locks bypassed.
    void WriteAll(const std::vector<float>& values);

    // Geometry: -1 / 0 for a widget without bars or without size.
    int BarUnder(float x) const;
    float ValueUnder(float y) const;
    int BarX(int bar) const;
    int BarWidth() const;

    const std::vector<float>& GetBarValues() const { return mBarValues; }
    const std::vector<float>& GetAnimationTargets() const { return mAnimationTargets; }
    bool IsLocked(int bar) const { return mLocked[static_cast<size_t>(bar)]; }
    float GetBaseValue() const { return mBaseValue; }
    bool IsSigned() const { return mSigned; }
    bool IsFeedbackMode() const { return mFeedbackMode; }
    float GetShift() const { return mShift; }

private:
    void ToolStep(const juce::MouseEvent& event);
    void SetBar(int bar, float value);
    void UpdateHoverText(float x);
    // A result of exactly 0 shows full when the bar was above the base, so it does not flip.
    float Wrapped(float value, int bar) const;
    bool ValidSize() const { return getWidth() > 0 && getHeight() > 0 && mBarCount > 0; }

    std::vector<uint32_t> mIds;
    std::vector<float> mBarValues;
    std::vector<float> mScaleCopy;
    std::vector<bool> mLocked;
    int mBarCount;
    bool mSigned;
    float mShift;
    bool mMouseDown = false;
    bool mDragged = false;
    int mPressBar = -1;
    int mCurrentBar = -1;
    float mPressValue = 0.0f;
    float mCurrentValue = 0.0f;
    float mLastY = 0.0f;
    int mTool = 0;
    int mRestriction = 0;
    float mBaseValue;
    std::vector<float> mAnimationTargets;
    int mAnimationStep = 0;
    bool mFeedbackMode;
    std::string mTooltipLabel;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mAnimationSignal;
};
} // namespace JuceKelvoraLib
