/*
 * Immediate-mode and client-array OpenGL drawing that works on whatever context is current.
 * DrawStencilMask and RenderToFramebuffer take the drawing itself as a callback and run it between
 * their set-up and clean-up. Not all state is put back: the stencil test and texturing are
 * switched off again, while RenderToFramebuffer leaves its viewport, scissor, projection and
 * blending set. TessellatePolyline makes no OpenGL call; it fills a vector for a later triangle
 * strip.
 */
#include "jucekelvoralib/src/widgets/GLUtils.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGLRenderState.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::GLUtils
{
using namespace juce::gl;

juce::OpenGLShaderProgram* UseDefaultShaderProgram(DeclarativeUI::OpenGLRenderState& state, int index)
{
    // Every index is passed on, 0 included; the range test below only keeps GetShaderProgram from
    // being asked for an index that has no program.
    state.UseShaderProgram(index);
    return index >= 1 && index < DeclarativeUI::OpenGLRenderState::kShaderCount ? state.GetShaderProgram(index)
                                                                                : nullptr;
}

void DrawEdgeGradients(float width, float height, float horizontalBand, float verticalBand, float alpha)
{
    // An alpha of 0.5 gives 127.5, rounded to 128, so the edge is drawn at 128/255.
    const float edge = std::round(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) / 255.0f;
    // Each quad: two corners on the edge at `edge`, two on the band's inner side at 0.
    const auto quad = [edge](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
        glColor4f(0.0f, 0.0f, 0.0f, edge);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        glVertex2f(x2, y2);
        glVertex2f(x3, y3);
    };
    // With flat shading each quad would take the colour of its last vertex, here the transparent
    // one, and nothing would show. The fade also needs blending enabled by the caller.
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    quad(0, 0, 0, height, horizontalBand, height, horizontalBand, 0);                       // left
    quad(width, height, width, 0, width - horizontalBand, 0, width - horizontalBand, height); // right
    quad(width, 0, 0, 0, 0, verticalBand, width, verticalBand);                              // bottom
    quad(0, height, width, height, width, height - verticalBand, 0, height - verticalBand);  // top
    glEnd();
}

void DrawStencilMask(const std::vector<float>& vertices, const std::function<void()>& draw)
{
    if (vertices.size() < 6)
        return;
    // Within the current scissor only, so neighbours keep theirs.
    glStencilMask(0xFF);
    // The clear obeys the stencil write mask, so the mask is opened first. Each pixel must start
    // at 0 for the inversions to count.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The vector is read directly, so no buffer object may be bound to GL_ARRAY_BUFFER: the
    // address would then be taken as an offset into it.
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(vertices.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Inverting all bits makes an odd cover 0xFF: the lowest bit tells.
    glStencilFunc(GL_EQUAL, 1, 1);
    // The callback's own drawing must leave the mask as it is, or overlapping shapes would change
    // which pixels pass.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (draw)
        draw();
    glDisable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
}

int RenderToFramebuffer(juce::OpenGLFrameBuffer* frameBuffer, juce::Colour clear, const std::function<void()>& draw,
                        juce::Point<float> extent)
{
    if (frameBuffer == nullptr)
        return -1;
    if (!frameBuffer->isValid() || !frameBuffer->makeCurrentRenderingTarget())
        return 0;
    const int width = frameBuffer->getWidth();
    const int height = frameBuffer->getHeight();
    glViewport(0, 0, width, height);
    // glClear is limited by the scissor box, so a box left over from a widget would leave part of
    // the frame buffer uncleared.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    const bool useExtent = extent.x > 0.0f && extent.y > 0.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With a 200 x 100 frame buffer and an extent of (400, 200), one drawing unit covers half a
    // pixel. The modelview matrix is selected next but not reset, so the one already loaded still
    // applies.
    glOrtho(0.0, useExtent ? extent.x : width, 0.0, useExtent ? extent.y : height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(clear.getFloatRed(), clear.getFloatGreen(), clear.getFloatBlue(), clear.getFloatAlpha());
    glClear(GL_COLOR_BUFFER_BIT);
    if (draw)
        draw();
    frameBuffer->releaseAsRenderingTarget();
    return static_cast<int>(frameBuffer->getTextureID());
}

void TessellatePolyline(const std::vector<juce::Point<float>>& points, std::vector<juce::Point<float>>& vertices,
                        float thickness)
{
    // Cleared before the points are read, so both arguments must not be the same vector.
    vertices.clear();
    const size_t count = points.size();
    if (count < 2)
        return;
    vertices.reserve(count * 2);
    const float half = thickness * 0.5f;
    for (size_t i = 0; i < count; ++i)
    {
        // The direction through both neighbours keeps the width even at bends.
        const juce::Point<float> before = points[i == 0 ? 0 : i - 1];
        const juce::Point<float> after = points[i + 1 == count ? i : i + 1];
        float dx = after.x - before.x;
        float dy = after.y - before.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f)
        {
            dx /= length;
            dy /= length;
        }
        else
        {
            // Neighbours at the same place, as at B in the path A, B, A, give no direction;
            // dividing by the zero length would yield NaN vertices.
            dx = 1.0f;
            dy = 0.0f;
        }
        // For (0, 0) to (10, 0) with thickness 2 the normal is (0, 1), so the first point gives
        // (0, 1) and (0, -1).
        const juce::Point<float> normal(-dy * half, dx * half);
        vertices.push_back(points[i] + normal);
        vertices.push_back(points[i] - normal);
    }
}

void DrawTexturedQuad(GLuint texture, float width, float height)
{
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    // A vertex takes the texture coordinate current at its call, so each coordinate comes before
    // its vertex.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, height);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(width, height);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(width, 0.0f);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}
} // namespace JuceKelvoraLib::GLUtils
