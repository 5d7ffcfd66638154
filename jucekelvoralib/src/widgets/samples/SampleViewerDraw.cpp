// The sample viewer drawn: its stored outlines through the stencil in the editor's OpenGL pass,
// or filled by the even-odd rule in the software paint while no OpenGL frame draws it.

#include "jucekelvoralib/src/widgets/samples/SampleViewer.h"

#include <juce_opengl/juce_opengl.h>

namespace JuceKelvoraLib
{
void SampleViewer::RenderOpenGLWithinParentContext()
{
    // Only while JUCE holds the message thread for the frame: the outlines, built there, are
    // read without a lock of their own.
    if (!GLUtils::MessageThreadHeldForFrame())
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (width <= 0 || height <= 0 || mDirty)
        return;
    using namespace juce::gl;
    mDrawnByOpenGL = true;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLUtils::ScopedWidgetOrtho ortho(width, height, 1.0);
    OnBeforeCurveDraw();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    for (const GLUtils::VertexList& outline : mOutline)
        GLUtils::DrawStencilMask(outline, [&] {
            GLUtils::SetColour(mCurveColour);
            glBegin(GL_QUADS);
            glVertex2f(0.0f, 0.0f);
            glVertex2f(w, 0.0f);
            glVertex2f(w, h);
            glVertex2f(0.0f, h);
            glEnd();
        });
    OnAfterCurveDraw();
    AnnounceZoom();
}

void SampleViewer::ReleaseOpenGLResources()
{
    mDrawnByOpenGL = false;
    SmartComponent::ReleaseOpenGLResources();
}

void SampleViewer::PaintBackground(juce::Graphics& graphics)
{
    if (mOutline[0].empty())
    {
        // The layout's text for an empty viewer.
        SmartComponent::PaintBackground(graphics);
        return;
    }
    if (!mDrawnByOpenGL.load())
    {
        DrawSoftware(graphics);
        AnnounceZoom();
    }
}

void SampleViewer::DrawSoftware(juce::Graphics& graphics)
{
    const auto h = static_cast<float>(getHeight());
    graphics.setColour(mCurveColour);
    for (const GLUtils::VertexList& outline : mOutline)
    {
        if (outline.size() < 6)
            continue;
        // The outline's y grows upward, as in the OpenGL drawing.
        juce::Path path;
        path.setUsingNonZeroWinding(false);
        path.preallocateSpace(3 * static_cast<int>(outline.size() / 2) + 3);
        path.startNewSubPath(outline[0], h - outline[1]);
        for (size_t i = 2; i + 1 < outline.size(); i += 2)
            path.lineTo(outline[i], h - outline[i + 1]);
        path.closeSubPath();
        graphics.fillPath(path);
    }
}
} // namespace JuceKelvoraLib
