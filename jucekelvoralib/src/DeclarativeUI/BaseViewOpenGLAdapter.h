#pragma once

// The root of a part's interface inside the main editor: an OpenGL-rendered smart component
// that draws through the render state of the container it is placed in.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
class BaseViewOpenGLAdapter : public SmartComponent
{
public:
    BaseViewOpenGLAdapter(const std::string& name, OpenGLRenderState* renderState) : SmartComponent(name)
    {
        mOpenGLRendered = true;
        mOpenGLRenderState = renderState;
    }
};
} // namespace JuceKelvoraLib::DeclarativeUI
