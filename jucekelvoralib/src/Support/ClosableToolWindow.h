#pragma once

// A desktop tool window with the native title bar whose close button runs the action its owner
// gives it (the owner deletes the window there).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace JuceKelvoraLib
{
// The action is caught and logged under "gui": it destroys the window, so nothing of it is
// touched afterwards.
class ClosableToolWindow : public juce::DocumentWindow
{
public:
    explicit ClosableToolWindow(const juce::String& title, juce::Colour background = juce::Colours::black,
                                int buttons = juce::DocumentWindow::closeButton);
    void SetCloseAction(std::function<void()> action) { mCloseAction = std::move(action); }
    void closeButtonPressed() override;

private:
    std::function<void()> mCloseAction;
};
} // namespace JuceKelvoraLib
