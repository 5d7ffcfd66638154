#pragma once

// Counts the repaint requests of a component. JUCE hands every repaint of a visible component
// to its cached image first, so a counting image sees each request, with no window and no
// waiting. The image paints nothing: take no snapshot of the component while a counter lives.
// The counter watches its component, which a test may delete first (the image goes with it).

#include <juce_gui_basics/juce_gui_basics.h>

namespace RepaintCounting
{
class RepaintCounter
{
public:
    explicit RepaintCounter(juce::Component& component) : mComponent(&component)
    {
        component.setVisible(true);
        // The component owns its cached image.
        component.setCachedComponentImage(new CountingImage(mCount));
        mCount = 0;
    }
    ~RepaintCounter()
    {
        if (mComponent != nullptr)
            mComponent->setCachedComponentImage(nullptr);
    }
    RepaintCounter(const RepaintCounter&) = delete;
    RepaintCounter& operator=(const RepaintCounter&) = delete;

    // The requests since the last call.
    int Take()
    {
        const int count = mCount;
        mCount = 0;
        return count;
    }

private:
    class CountingImage : public juce::CachedComponentImage
    {
    public:
        explicit CountingImage(int& count) : mCount(count) {}
        void paint(juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++mCount;
            return false;
        }
        bool invalidate(const juce::Rectangle<int>&) override
        {
            ++mCount;
            return false;
        }
        void releaseResources() override {}

    private:
        int& mCount;
    };

    juce::Component::SafePointer<juce::Component> mComponent;
    int mCount = 0;
};
} // namespace RepaintCounting
