#pragma once

// Drawing helpers for widgets that draw in the editor's shared OpenGL context (fixed-function
// pipeline, context current): geometry builders that touch no OpenGL state, the built-in
// programs by index, shaded arcs, bands and edges, a stencil-masked fill, drawing into an
// off-screen frame buffer and copying textures through one.
//
// Point lists are juce::Point<float> vectors; flat vertex lists hold x0, y0, x1, y1, ... and
// are drawn as they stand from a client vertex array. The builders write into lists the caller
// owns, so that a widget can reuse its buffers from frame to frame.

#include <juce_opengl/juce_opengl.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct OpenGLRenderState;
}

namespace JuceKelvoraLib::GLUtils
{
using PointList = std::vector<juce::Point<float>>;
using VertexList = std::vector<float>;

// One cubic Bézier segment: start, first control point, second control point, end.
struct BezierSegment
{
    juce::Point<float> mP0, mP1, mP2, mP3;
};

struct Triangle
{
    juce::Point<float> mA, mB, mC;
};

// What RenderToFramebuffer returns without a frame buffer.
constexpr GLuint kNoTexture = 0xFFFFFFFFu;

// ---- Geometry (no OpenGL calls) ----

// The outline of a rounded rectangle, clockwise on screen (y down) from the top of the left
// edge: each corner's arc in `segmentsPerCorner` steps (0 counts as 1), then the first point
// again: 4 (N + 1) + 1 points.
PointList TessellateRoundedRect(juce::Rectangle<float> rectangle, uint64_t segmentsPerCorner, float radius);

// 20 samples per segment (t = 0, 0.05, ..., 0.95), then the last segment's end point: segments
// that form one curve share their end and start points. Empty for no segment.
void SampleBezierPath(const std::vector<BezierSegment>& segments, PointList& out);

// One triangle strip of a line `thickness` wide along the points: four vertices per segment
// with miter joins, three more for a bevel where the path turns back sharply (cosine between
// the directions below -0.75). A path whose last point meets its first (more than two points)
// is closed; an open one ends square. Empty for fewer than two points.
void TessellatePolyline(const PointList& points, VertexList& out, float thickness);

// SampleBezierPath then TessellatePolyline.
void StrokeBezierPath(const std::vector<BezierSegment>& segments, VertexList& out, float thickness);

void AddPoint(VertexList& out, juce::Point<float> point);
VertexList FlattenPoints(const PointList& points);
// `out` ends with exactly two floats per point.
void FlattenPointsInto(const PointList& points, VertexList& out);

// Whether the point lies in one of the triangles, edges and corners included.
bool IsPointInTriangles(const std::vector<Triangle>& triangles, juce::Point<float> point);

// ---- Drawing (context current) ----

// Index 0 switches programs off; 1 to 5 compile on first use and make current the program of
// that index (see GLShaderSources.h); larger indexes do nothing. Returns the program now in
// use, null for 0, for larger indexes and when it did not compile.
juce::OpenGLShaderProgram* UseDefaultShaderProgram(DeclarativeUI::OpenGLRenderState& state, int index);

void SetColour(juce::Colour colour);
void SetColour(float red, float green, float blue, float alpha);

// A ring sector around `centre` between the two radii (either may be the larger; 0 fills a
// pie), shaded from colour1 at radius1 to colour2 at radius2, from startAngle to endAngle
// (radians, 0 along +x, growing toward +y) in `segments` steps (0 counts as 1). Nothing is
// drawn unless startAngle < endAngle.
void DrawGradientArc(uint64_t segments, juce::Point<float> centre, juce::Colour colour1, juce::Colour colour2,
                     float radius1, float radius2, float startAngle, float endAngle);

// Quads between two outlines of the same length, shaded from colourA to colourB; nothing at all
// when the lengths differ or the first is empty.
void DrawGradientBand(const PointList& outlineA, juce::Colour colourA, const PointList& outlineB,
                      juce::Colour colourB);

// Four quads along the left, right, bottom and top edges of (0, 0)-(width, height), fading
// from black at `alpha` (clamped to 0..1, quantised down to 1/255) at the edge to transparent
// black at the inner side of the band: the side bands `horizontalBand` wide, the top and bottom
// ones `verticalBand` high.
void DrawEdgeGradients(float width, float height, float horizontalBand, float verticalBand, float alpha);

void DrawTriangles(const std::vector<Triangle>& triangles);
// The flat list as one triangle strip from a client vertex array.
void DrawTriangleStrip(const VertexList& vertices);

// Draws the flat (x, y) list as a triangle fan into the stencil buffer with inversion (colour
// writes off), so that a point covered an odd number of times is selected whatever the
// outline's shape, runs `draw` with the stencil test passing there only, each pixel at most
// once, then clears the stencil. Nothing happens for fewer than three points. Needs a context
// with stencil bits.
void DrawStencilMask(const VertexList& fan, const std::function<void()>& draw);

// Binds the frame buffer, sets viewport and scissor to its size, an orthographic projection
// 0..width by 0..height with y upward (the area's size when both of its values are positive,
// else the frame buffer's size) and an identity model-view, enables blending (source alpha, one
// minus source alpha), clears with `clear`, runs `draw`, then binds the context's own frame
// buffer back. Returns the frame buffer's texture: 0 when it has no storage (nothing is drawn
// then), kNoTexture for no frame buffer. The matrices stay set.
GLuint RenderToFramebuffer(juce::OpenGLFrameBuffer* frameBuffer, juce::Colour clear,
                           const std::function<void()>& draw, juce::Rectangle<float> area);

// Multiplies glOrtho(0, width, 0, height) onto the current matrix (the caller prepares and
// restores it), then draws the texture on (0, 0)-(width, height) with texturing on for the
// fixed pipeline, the texture coordinates mirrored on both axes with `flip` (a half turn),
// after clearing the colour buffer with `clear`; unbinds and disables it afterwards.
void DrawTexturedQuad(GLuint texture, juce::Rectangle<int> size, bool flip, bool clear);

// Gives `destination` fresh storage of the size, attaches it to `frameBuffer` and draws
// `source` into it with DrawTexturedQuad under an identity current matrix and the caller's
// viewport; the frame buffer bound before is bound again.
void RenderTextureToTexture(GLuint source, GLuint destination, GLuint frameBuffer, juce::Rectangle<int> size,
                            bool flip, bool clear);

// A widget drawn in the editor's pass reads its state only while JUCE holds the message
// thread for the frame (the pass's frames and a test host's alike).
bool MessageThreadHeldForFrame();

// Puts a width x height orthographic projection onto the pass's model-view matrix for the
// scope's life. Nothing resets that matrix between frames, so it is pushed and popped: the
// widgets drawn after this one, and the next frame, get it back as it was.
class ScopedWidgetOrtho
{
public:
    ScopedWidgetOrtho(int width, int height, double depth);
    ~ScopedWidgetOrtho();
    ScopedWidgetOrtho(const ScopedWidgetOrtho&) = delete;
    ScopedWidgetOrtho& operator=(const ScopedWidgetOrtho&) = delete;
};
} // namespace JuceKelvoraLib::GLUtils
