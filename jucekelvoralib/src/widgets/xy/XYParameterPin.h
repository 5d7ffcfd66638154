#pragma once

// A draggable pin that shows and edits two parameters as its place inside its parent pad:
// left to right is X from 0 to 1, bottom to top is Y from 0 to 1. Parameter changes may glide
// the pin there over "time-ms"; drags, layouts and resizes place it at once.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class XYParameterPin;

// Steps a running glide every 20 ms; stopped while no glide runs.
class XYParameterPinTimer : public juce::Timer
{
public:
    explicit XYParameterPinTimer(XYParameterPin* owner) : mOwner(owner) {}
    ~XYParameterPinTimer() override { stopTimer(); }
    void timerCallback() override;

private:
    XYParameterPin* mOwner;
};

class XYParameterPin : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kGlideIntervalMs = 20;
    // Steady milliseconds.
    using Clock = std::function<int64_t()>;

    XYParameterPin(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<uint32_t>& paramIds);
    ~XYParameterPin() override;

    static XYParameterPin* Create(const XmlTools::Node* node, const std::string& name,
                                  DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void parentSizeChanged() override;
    void visibilityChanged() override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;
    // The pin's place follows its parameters; stored bounds would fight them.
    bool ShouldSaveBounds() const override { return false; }

    void UpdatePosition(bool animate);
    // One step of the running glide; the timer's body.
    void StepGlide();
    // A value of 0 or less means no glide.
    void SetGlideTime(int milliseconds);
    int GetGlideTime() const { return mGlideTime; }
    void SetClock(Clock clock) { mClock = std::move(clock); }
    XYParameterPinTimer* GetGlideTimer() const { return mGlideTimer.get(); }
    bool IsGliding() const { return mGlideTimer != nullptr && mGlideTimer->isTimerRunning(); }

    // "time-ms" as a decimal integer; CException for a text without one.
    static int ParseGlideTime(const std::string& text, const std::string& name);

private:
    juce::Point<int> TargetPosition() const;
    void PlaceAt(juce::Point<int> position);
    void FinishGlide();

    std::unique_ptr<XYParameterPinTimer> mGlideTimer;
    std::vector<uint32_t> mParamIds;
    float mX = 0.0f;
    float mY = 0.0f;
    int mGlideTime = 0;
    juce::Point<int> mGlideStart;
    juce::Point<int> mGlideTarget;
    bool mPlaced = false;
    int64_t mGlideStartTime = 0;
    juce::Point<int> mDragStart;
    Clock mClock;
};
} // namespace JuceKelvoraLib
