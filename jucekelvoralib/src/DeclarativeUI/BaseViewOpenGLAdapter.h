#pragma once

// The root of a part's interface inside the main editor: an OpenGL-rendered smart component
// that draws through the render state of the container it is placed in. The widget itself
// lives with the other OpenGL-rendered widgets.

#include "jucekelvoralib/src/widgets/OpenGLRenderedSmartComponent.h"

namespace JuceKelvoraLib::DeclarativeUI
{
using BaseViewOpenGLAdapter = JuceKelvoraLib::BaseViewOpenGLAdapter;
} // namespace JuceKelvoraLib::DeclarativeUI
