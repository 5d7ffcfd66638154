// The tool windows' shell.

#include "jucekelvoralib/src/Support/ClosableToolWindow.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

namespace JuceKelvoraLib
{
ClosableToolWindow::ClosableToolWindow(const juce::String& title, juce::Colour background, int buttons)
    : juce::DocumentWindow(title, background, buttons, true)
{
    setUsingNativeTitleBar(true);
    setContentOwned(new juce::Component(), false);
}

void ClosableToolWindow::closeButtonPressed()
{
    // Copied first: the action destroys this window and with it the member.
    const std::function<void()> action = mCloseAction;
    if (action)
        GuardGui(*this, "closeButtonPressed", [&] { action(); });
}
} // namespace JuceKelvoraLib
