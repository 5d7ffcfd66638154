#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace DemoHost
{
// A plain top-level window that takes the size of what it holds, as a host's plug-in window
// does; black where nothing is drawn yet.
class HostWindow : public juce::Component
{
public:
    HostWindow() { setOpaque(true); }
    void paint(juce::Graphics& graphics) override { graphics.fillAll(juce::Colours::black); }
    void childBoundsChanged(juce::Component* child) override { setSize(child->getWidth(), child->getHeight()); }

    // Holds the component at its size at the screen's origin and shows itself.
    void Show(juce::Component& content)
    {
        setSize(content.getWidth(), content.getHeight());
        addAndMakeVisible(content);
        setTopLeftPosition(0, 0);
        addToDesktop(0);
        setVisible(true);
    }
};
} // namespace DemoHost
