#pragma once

// A mouse, key or timer handler of a widget: what the call throws is logged under "gui" with
// the component's name and goes no further, so the editor stays.

#include "jucekelvoralib/src/Support/FailureOf.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
// True when the call returned.
inline bool GuardGui(const juce::Component& component, const char* where, FunctionRef call)
{
    // The name first: the call may free the component.
    return !LoggedFailureOf(component.getName().toStdString(), where, call);
}
} // namespace JuceKelvoraLib
