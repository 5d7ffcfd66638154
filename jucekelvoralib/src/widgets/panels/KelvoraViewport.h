#pragma once

// The library's viewport: the toolkit's, telling registered listeners each change of the
// visible area.

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace JuceKelvoraLib
{
class KelvoraViewport : public juce::Viewport
{
public:
    class IListener
    {
    public:
        // In the viewed component's coordinates.
        virtual void OnVisibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) = 0;

    protected:
        ~IListener() = default;
    };

    KelvoraViewport() : juce::Viewport("Viewport") {}

    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }

    void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override
    {
        // A listener may leave the set while it is told.
        const std::set<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            if (mListeners.count(listener) != 0)
                listener->OnVisibleAreaChanged(newVisibleArea);
    }

private:
    std::set<IListener*> mListeners;
};
} // namespace JuceKelvoraLib
