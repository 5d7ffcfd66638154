#pragma once

// "ZoomChanged" of the sample widgets after their creation and after each load, announced once
// on the message thread: at once when called there (a software paint), else posted from the
// OpenGL pass, in order, and dropped when the widget is gone by then.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
// Clears toAnnounce; emits (end - start, start) unless the range is empty.
void AnnounceZoomOnce(juce::Component& owner, bool& toAnnounce, double zoomStart, double zoomEnd,
                      DeclarativeUI::SignalOf<DeclarativeUI::e_void_double_double>& signal);
} // namespace JuceKelvoraLib
