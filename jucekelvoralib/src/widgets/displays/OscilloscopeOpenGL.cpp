// The oscilloscope drawn with OpenGL: the geometry of the display list as six bands of
// immediate-mode quads.

#include "jucekelvoralib/src/widgets/displays/Oscilloscope.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

OpenGLOscilloscope::OpenGLOscilloscope(const std::string& name, IParameterControllerGenerator* generator,
                                       const std::vector<uint32_t>& ids)
    : Oscilloscope(name, generator, ids)
{
    // The root view's OpenGL pass draws it.
    mOpenGLRendered = true;
}

// The unique_ptr owns the widget until release, so an exception in ReadZoom does not leak it;
// after that the caller holds the raw pointer.
OpenGLOscilloscope* OpenGLOscilloscope::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    auto scope = std::make_unique<OpenGLOscilloscope>(name, shared.mBuilder, ReadParamIds(node, name, shared));
    scope->ReadZoom(node);
    return scope.release();
}

// Goes past Oscilloscope's own override straight to SmartComponent's, since the trace is drawn in
// the OpenGL pass.
void OpenGLOscilloscope::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
}

// Tick calls this once Resample has refilled the display list.
void OpenGLOscilloscope::OnDisplayChanged()
{
    repaint();
    RequestOpenGLRepaint();
}

void OpenGLOscilloscope::RenderOpenGLWithinParentContext()
{
    // Comes before any access to the display list or mGeometry: the display tick rewrites the
    // list, so it may be read only while the message thread is held.
    if (!GLUtils::MessageThreadHeldForFrame())
        return;
    using namespace juce::gl;
    const int width = getWidth();
    const int height = getHeight();
    if (width <= 0 || height <= 0)
        return;
    BuildScopeGeometry(GetDisplay(), width, height, GetZoom(), GetScale(), mGeometry);
    const GLUtils::ScopedWidgetOrtho ortho(width, height, 10.0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // glColor4f sets the colour for the vertices after it. Two calls per quad therefore make
    // OpenGL blend from the outer colour to the inner one.
    const auto colour = [](juce::uint32 argb) {
        const juce::Colour c(argb);
        glColor4f(c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
    };
    for (const SScopeBand& band : ScopeBands(mGeometry))
    {
        // Checked before indexing, because the loop reads both lists at k + 1 and relies on their
        // equal length. 299 points make 298 quads.
        const size_t quads = band.QuadCount();
        if (quads == 0)
            continue;
        const ScopePoints& outer = *band.mOuter;
        const ScopePoints& inner = *band.mInner;
        glBegin(GL_QUADS);
        for (size_t k = 0; k < quads; ++k)
        {
            colour(band.mOuterColour);
            // The four corners go round the quad's edge: outer right, outer left, inner left,
            // inner right. Swapping one pair would make the sides cross.
            glVertex2f(outer[k + 1].x, outer[k + 1].y);
            glVertex2f(outer[k].x, outer[k].y);
            colour(band.mInnerColour);
            glVertex2f(inner[k].x, inner[k].y);
            glVertex2f(inner[k + 1].x, inner[k + 1].y);
        }
        glEnd();
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Both the shared state and the element come from args; mShared is dereferenced, so it must not be
// null.
SmartComponent* CreateOpenGLOscilloscope(const SWidgetArgs& args)
{
    return OpenGLOscilloscope::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
