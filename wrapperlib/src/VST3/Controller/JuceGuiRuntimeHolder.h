#pragma once

#include <juce_events/juce_events.h>

namespace WrapperLib
{
// Holds JUCE's GUI runtime for as long as the controller lives (the runtime's own holder
// cannot be derived from).
class JuceGuiRuntimeHolder
{
protected:
    JuceGuiRuntimeHolder() = default;
    ~JuceGuiRuntimeHolder() = default;

private:
    juce::ScopedJuceInitialiser_GUI mGuiRuntime;
};
} // namespace WrapperLib
