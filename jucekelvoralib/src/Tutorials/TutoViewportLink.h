#pragma once

// What both tutorial overlays do with the editor's main zoomable viewport: find it by the
// element's "viewport" attribute, have its scrolling call their slot "ViewportScrolled", read
// how far its content is scrolled down and hand it the wheel.

#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

namespace TutoViewportLink
{
// Null without the attribute, and (with a warning in "common") when the component named is
// not a zoomable one. CException, with the caller's source, when no component has that name
// or the connection fails.
ZoomableComponent* Link(const XmlTools::Node* node, DeclarativeUI::SmartComponent& overlay,
                        DeclarativeUI::SShared& shared, const char* file, int line);

// The vertical position of the visible area; 0 without a viewport or a viewed component.
int ScrollOffset(const ZoomableComponent* zoomable);

// The viewport's visible area in content coordinates; nothing without a viewed component.
bool VisibleArea(const ZoomableComponent* zoomable, juce::Rectangle<int>& area);

// Hands the wheel to the viewed component; false when there is none to take it.
bool ForwardWheel(ZoomableComponent* zoomable, const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);
} // namespace TutoViewportLink
} // namespace JuceKelvoraLib
