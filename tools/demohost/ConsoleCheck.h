#pragma once

#include <juce_core/juce_core.h>

namespace DemoHost
{
// The console check on the bundle: the host starts the plug-in's remote console as its
// stand-alone host and drives it through the console's channel, as vexo_console does: values
// set and read, notes and raw MIDI played at their pitch, the cutoff heard. One line per check;
// 1 when one fails.
int RunConsoleCheck(const juce::File& bundle);
} // namespace DemoHost
