// The drawing functions of the OpenGL helpers: the fixed-function pipeline, client vertex
// arrays, the stencil and frame-buffer objects of the current context.

#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::GLUtils
{
using namespace juce::gl;

namespace
{
// The single-precision value nearest to 1/255: a channel's byte to a GL component.
constexpr float kByteToUnit = 0.003921569f;

void Vertex(juce::Point<float> point)
{
    glVertex2f(point.x, point.y);
}

// Takes x and y pairs, hence the halved count. The pointer refers to client memory, which requires
// that no buffer is bound to GL_ARRAY_BUFFER; the vertices are read before glDrawArrays returns.
void DrawArray(GLenum mode, const VertexList& vertices)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Inside glBegin(GL_QUADS): a quad per pair of consecutive points of two outlines of one
// length, shaded from the first's colour to the second's.
void BandQuads(const PointList& a, juce::Colour colourA, const PointList& b, juce::Colour colourB)
{
    // Written as i + 1 < size because size - 1 would wrap for an empty list. The corners go along
    // a and back along b, which keeps the quad from crossing itself.
    for (size_t i = 0; i + 1 < a.size(); ++i)
    {
        SetColour(colourA);
        Vertex(a[i]);
        Vertex(a[i + 1]);
        SetColour(colourB);
        Vertex(b[i + 1]);
        Vertex(b[i]);
    }
}

// Returns segments + 1 points, both ends included, with angles in radians. Each angle is computed
// from i and not summed up, so rounding errors do not build up along the arc.
PointList ArcPoints(juce::Point<float> centre, float radius, float startAngle, float step, uint64_t segments)
{
    PointList points;
    points.reserve(segments + 1);
    for (uint64_t i = 0; i <= segments; ++i)
    {
        const float t = startAngle + static_cast<float>(i) * step;
        points.push_back(centre + juce::Point<float>(std::cos(t), std::sin(t)) * radius);
    }
    return points;
}
} // namespace

// The state is told of the index in every case, but a program is returned only from 1 up to below
// kShaderCount, so callers must expect null for 0.
juce::OpenGLShaderProgram* UseDefaultShaderProgram(DeclarativeUI::OpenGLRenderState& state, int index)
{
    state.UseShaderProgram(index);
    return index >= 1 && index < DeclarativeUI::OpenGLRenderState::kShaderCount ? state.GetShaderProgram(index)
                                                                                : nullptr;
}

void SetColour(juce::Colour colour)
{
    glColor4f(colour.getRed() * kByteToUnit, colour.getGreen() * kByteToUnit, colour.getBlue() * kByteToUnit,
              colour.getAlpha() * kByteToUnit);
}

void SetColour(float red, float green, float blue, float alpha)
{
    glColor4f(red, green, blue, alpha);
}

void DrawGradientArc(uint64_t segments, juce::Point<float> centre, juce::Colour colour1, juce::Colour colour2,
                     float radius1, float radius2, float startAngle, float endAngle)
{
    glBegin(GL_QUADS);
    // An empty or reversed sweep draws nothing, and 0 segments count as 1 to avoid dividing by 0.
    // Four segments give five points on each arc and four quads between them.
    if (startAngle < endAngle)
    {
        const uint64_t n = segments == 0 ? 1 : segments;
        const float step = (endAngle - startAngle) / static_cast<float>(n);
        const PointList inner = ArcPoints(centre, radius1, startAngle, step, n);
        const PointList outer = ArcPoints(centre, radius2, startAngle, step, n);
        BandQuads(inner, colour1, outer, colour2);
    }
    glEnd();
}

void DrawGradientBand(const PointList& outlineA, juce::Colour colourA, const PointList& outlineB,
                      juce::Colour colourB)
{
    // BandQuads indexes both outlines by the length of the first, so unequal lengths would read
    // past the end of the shorter one.
    if (outlineA.empty() || outlineA.size() != outlineB.size())
        return;
    glBegin(GL_QUADS);
    BandQuads(outlineA, colourA, outlineB, colourB);
    glEnd();
}

void DrawEdgeGradients(float width, float height, float horizontalBand, float verticalBand, float alpha)
{
    // Clamps to 0 to 1 and snaps to a byte step: 0.5 becomes 127/255, about 0.498.
    const float edge = alpha <= 0.0f ? 0.0f : alpha >= 1.0f ? 1.0f : std::floor(alpha * 255.996f) / 255.0f;
    // Each quad: two corners on the edge at `edge`, two on the band's inner side at 0.
    const auto quad = [edge](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
        glColor4f(0.0f, 0.0f, 0.0f, edge);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        glVertex2f(x2, y2);
        glVertex2f(x3, y3);
    };
    // Smooth shading is what makes the fade, as flat shading would give each quad a single colour.
    // Blending is not enabled here, so the caller must have it on for the alpha to show.
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    quad(0, 0, 0, height, horizontalBand, height, horizontalBand, 0);                       // left
    quad(width, height, width, 0, width - horizontalBand, 0, width - horizontalBand, height); // right
    quad(width, 0, 0, 0, 0, verticalBand, width, verticalBand);                              // bottom
    quad(0, height, width, height, width, height - verticalBand, 0, height - verticalBand);  // top
    glEnd();
}

void DrawTriangles(const std::vector<Triangle>& triangles)
{
    glBegin(GL_TRIANGLES);
    for (const Triangle& triangle : triangles)
    {
        Vertex(triangle.mA);
        Vertex(triangle.mB);
        Vertex(triangle.mC);
    }
    glEnd();
}

void DrawTriangleStrip(const VertexList& vertices)
{
    if (vertices.size() < 2)
        return;
    DrawArray(GL_TRIANGLE_STRIP, vertices);
}

void DrawStencilMask(const VertexList& fan, const std::function<void()>& draw)
{
    // Six floats are three vertices, the smallest fan that covers anything.
    if (fan.size() < 6)
        return;
    // Within the current scissor only, so neighbours keep theirs.
    glStencilMask(0xFF);
    // Besides the scissor, glClear obeys the stencil write mask, which is why the mask is opened
    // first.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    // The fan must leave its shape in the stencil only, so colour writes are off while it is
    // drawn.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    // Each triangle flips the pixels it covers, so a pixel covered twice is back at 0. This
    // even-odd count lets a plain fan mask concave outlines too.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    DrawArray(GL_TRIANGLE_FAN, fan);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Inverting all bits makes an odd cover 0xFF: the lowest bit tells. A pixel written resets
    // its stencil, so overlapping translucent drawing blends once per mask.
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    if (draw)
        draw();
    glDisable(GL_STENCIL_TEST);
    // Leaves the stencil at 0 inside the scissor for whatever uses it next.
    glClear(GL_STENCIL_BUFFER_BIT);
}

// Returns kNoTexture without a frame buffer, 0 when the buffer is invalid or cannot be made the
// target, and otherwise its texture. The matrices, scissor and blending stay as set here, so later
// drawing has to set its own.
GLuint RenderToFramebuffer(juce::OpenGLFrameBuffer* frameBuffer, juce::Colour clear,
                           const std::function<void()>& draw, juce::Rectangle<float> area)
{
    if (frameBuffer == nullptr)
        return kNoTexture;
    if (!frameBuffer->isValid() || !frameBuffer->makeCurrentRenderingTarget())
        return 0;
    const int width = frameBuffer->getWidth();
    const int height = frameBuffer->getHeight();
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // A scissor left from a widget on screen would clip both the clear and the drawing, so it is
    // widened to the whole buffer.
    glScissor(0, 0, width, height);
    const bool useArea = area.getWidth() > 0.0f && area.getHeight() > 0.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With an area, drawing uses the area's units: a buffer of 400 by 200 and an area of 200 by
    // 100 draw at double size. Without one, a unit is a pixel.
    glOrtho(0.0, useArea ? area.getWidth() : width, 0.0, useArea ? area.getHeight() : height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(clear.getRed() * kByteToUnit, clear.getGreen() * kByteToUnit, clear.getBlue() * kByteToUnit,
                 clear.getAlpha() * kByteToUnit);
    glClear(GL_COLOR_BUFFER_BIT);
    if (draw)
        draw();
    // The context's own target, which is not frame buffer 0 while the toolkit renders through
    // its buffers.
    frameBuffer->releaseAsRenderingTarget();
    // The clear colour is context state, and DrawTexturedQuad clears with whatever is current.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    return frameBuffer->getTextureID();
}

void DrawTexturedQuad(GLuint texture, juce::Rectangle<int> size, bool flip, bool clear)
{
    const float width = static_cast<float>(size.getWidth());
    const float height = static_cast<float>(size.getHeight());
    // Multiplies onto the current matrix, so the caller has to load the identity first, as
    // RenderTextureToTexture does.
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (clear)
        glClear(GL_COLOR_BUFFER_BIT);
    // Flipping swaps both texture axes, which turns the picture by 180 degrees: the corner at 0, 0
    // then takes texture coordinate 1, 1.
    const float a = flip ? 1.0f : 0.0f;
    const float b = flip ? 0.0f : 1.0f;
    glBegin(GL_QUADS);
    glTexCoord2f(a, a);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(a, b);
    glVertex2f(0.0f, height);
    glTexCoord2f(b, b);
    glVertex2f(width, height);
    glTexCoord2f(b, a);
    glVertex2f(width, 0.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void RenderTextureToTexture(GLuint source, GLuint destination, GLuint frameBuffer, juce::Rectangle<int> size,
                            bool flip, bool clear)
{
    // Back to the frame buffer the caller drew into, which is not 0 while the toolkit renders
    // through its own buffers.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glActiveTexture(GL_TEXTURE0);
    // Push and pop act on the current matrix mode, which nothing in between changes.
    glPushMatrix();
    glLoadIdentity();
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glBindTexture(GL_TEXTURE_2D, destination);
    // The default minifying filter needs mipmaps, and this texture has none; without the change it
    // would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The null pointer allocates storage of the given size without filling it, and drops what the
    // texture held before.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.getWidth(), size.getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destination, 0);
    DrawTexturedQuad(source, size, flip, clear);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glPopMatrix();
}

bool MessageThreadHeldForFrame()
{
    // Asking must not create a message manager on the calling thread; if there is none, the answer
    // is false.
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->currentThreadHasLockedMessageManager();
}

// The projection is multiplied onto the modelview matrix and undone by the destructor, so pushes
// inside the scope must be balanced.
ScopedWidgetOrtho::ScopedWidgetOrtho(int width, int height, double depth)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glOrtho(0.0, width, 0.0, height, -depth, depth);
}

ScopedWidgetOrtho::~ScopedWidgetOrtho()
{
    // Code inside the scope may have switched the matrix mode, and the pop must hit the stack that
    // the constructor pushed.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
} // namespace JuceKelvoraLib::GLUtils
