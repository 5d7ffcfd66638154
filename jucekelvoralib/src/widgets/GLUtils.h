#pragma once

// Drawing helpers for widgets that draw in the editor's shared OpenGL context (fixed-function
// pipeline, context current): the built-in programs by index, shading along the edges, a
// stencil-masked fill, drawing into an off-screen frame buffer, and thick polylines.

#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct OpenGLRenderState;
}

namespace JuceKelvoraLib::GLUtils
{
// Index 0 switches programs off; 1 to 5 compile on first use and make current the program of
// that index (see GLShaderSources.h); larger indexes do nothing. Returns the program now in
// use, null for 0, for larger indexes and when it did not compile.
juce::OpenGLShaderProgram* UseDefaultShaderProgram(DeclarativeUI::OpenGLRenderState& state, int index);

// Four quads along the left, right, bottom and top edges of (0, 0)-(width, height), fading
// from black at `alpha` (quantised to 1/255) at the edge to transparent black at the inner
// side of the band: the side bands `horizontalBand` wide, the top and bottom ones
// `verticalBand` high.
void DrawEdgeGradients(float width, float height, float horizontalBand, float verticalBand, float alpha);

// Draws the (x, y) pairs as a triangle fan into the stencil buffer with inversion (colour
// writes off), so that a point covered an odd number of times is selected whatever the
// outline's shape, runs `draw` with the stencil test passing there only, then clears the
// stencil. Nothing happens for fewer than three points. Needs a context with stencil bits.
void DrawStencilMask(const std::vector<float>& vertices, const std::function<void()>& draw);

// Binds the frame buffer, sets viewport and scissor to its size and an orthographic
// projection 0..width by 0..height with y upward (`extent` when both of its values are
// positive, else the frame buffer's size), enables blending (source alpha, one minus source
// alpha), clears with `clear`, runs `draw`, then binds the context's own frame buffer back.
// Returns the frame buffer's texture id: 0 when it has no storage (nothing is drawn then),
// -1 for no frame buffer. The projection stays set.
int RenderToFramebuffer(juce::OpenGLFrameBuffer* frameBuffer, juce::Colour clear, const std::function<void()>& draw,
                        juce::Point<float> extent);

// The vertices of a line `thickness` wide along the points, drawn as a triangle strip: two
// per point, offset either side along the normal of the direction through its neighbours.
// Empty for fewer than two points.
void TessellatePolyline(const std::vector<juce::Point<float>>& points, std::vector<juce::Point<float>>& vertices,
                        float thickness);

// Draws the texture bound to unit 0 on (0, 0)-(width, height), texture coordinates 0..1
// across, with texturing on for the fixed pipeline; unbinds and disables it afterwards.
void DrawTexturedQuad(GLuint texture, float width, float height);
} // namespace JuceKelvoraLib::GLUtils
