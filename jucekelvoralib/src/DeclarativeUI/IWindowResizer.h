#pragma once

// A widget that adds its own extra size to the editor's window while it is on: the root view
// grows by the steps times the editor's scale when it turns on and shrinks by them when it
// turns off. Without a root view yet, the requests wait and a 50 ms timer applies their sum
// once the root is there.

#include <juce_events/juce_events.h>

namespace juce
{
class Component;
}

namespace JuceKelvoraLib::DeclarativeUI
{
class ViewComp;

class IWindowResizer : public juce::Timer
{
public:
    static constexpr int kRetryMs = 50;
    // The host's window never gets a side beyond this.
    static constexpr int kMaxSide = 16384;

    IWindowResizer(int widthStep, int heightStep) : mWidthStep(widthStep), mHeightStep(heightStep) {}
    ~IWindowResizer() override { stopTimer(); }

    // After every applied resolution, once the root has the resolution's size: a resizer that
    // is on adds its extra size again at the new scale.
    virtual void OnResolutionChanged() { ResizeIfOn(); }
    // After the build: a resizer that is on grows the editor once.
    virtual void ResizeIfOn();
    // The retry of waiting requests: their sum applied once the root is there.
    void timerCallback() override;

    int GetWidthStep() const { return mWidthStep; }
    int GetHeightStep() const { return mHeightStep; }
    bool IsPending() const { return mPending; }

protected:
    // The widget, to find the root view it sits in.
    virtual juce::Component& GetResizerComponent() = 0;
    virtual bool IsResizerOn() const = 0;
    // The state turned on (+1) or off (-1).
    void Resize(int sign);

private:
    ViewComp* FindRoot();
    void Apply(ViewComp& root, int times);

    int mWidthStep;
    int mHeightStep;
    bool mPending = false;
    // The requests made without a root: +1 per on, -1 per off.
    int mPendingNet = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
