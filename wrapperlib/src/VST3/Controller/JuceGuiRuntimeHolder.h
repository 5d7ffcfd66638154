#pragma once

#include "wrapperlib/src/GUI/PluginMessageThread.h"

#include <juce_events/juce_events.h>

namespace WrapperLib
{
// Holds JUCE's GUI runtime for as long as the controller lives (the runtime's own holder
// cannot be derived from), and tells the plug-in's own message thread that it lives.
class JuceGuiRuntimeHolder
{
protected:
    JuceGuiRuntimeHolder() = default;
    ~JuceGuiRuntimeHolder() = default;

private:
    juce::ScopedJuceInitialiser_GUI mGuiRuntime;
    PluginMessageThread::ControllerLife mLife;
};
} // namespace WrapperLib
