// The filter screen's frame in the shared OpenGL context: the curve rasterised at half
// horizontal resolution and blurred vertically into a second buffer, then over the screen its
// fill, the 0 dB line, the area under the curve, the horizontal blur of the glow, the curve
// itself and the shading along the edges.

#include "src/widgets/IFilterScreen.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib::Vexo
{
using namespace juce::gl;

namespace
{
constexpr int kBlurY = 5;
constexpr int kBlurX = 4;

void SetColour(juce::Colour colour, float alpha)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), alpha);
}

// A rectangle in the current colour, in the screen's 0..W by 0..H.
void FillQuad(float left, float bottom, float right, float top)
{
    glBegin(GL_QUADS);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();
}

// The texture over the rectangles only (in the 0..width by 0..height of the current viewport,
// texture coordinates as over the whole quad): the rest of the target keeps its pixels.
void DrawTextureIn(GLuint texture, float width, float height, const std::vector<juce::Rectangle<float>>& areas)
{
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    for (const juce::Rectangle<float>& area : areas)
        for (const juce::Point<float> corner :
             {area.getBottomLeft(), area.getTopLeft(), area.getTopRight(), area.getBottomRight()})
        {
            glTexCoord2f(corner.x / width, corner.y / height);
            glVertex2f(corner.x, corner.y);
        }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Columns kBandColumn units wide, each as high as every triangle of the curve's strip within
// marginX of it reaches, widened by marginY: all that a blur reaching that far from the
// curve can tint. Elsewhere a blur pass reads only transparent texels and, blended, leaves its
// target as it is; drawing only here spares most of the screen's height.
constexpr float kBandColumn = 8.0f;

std::vector<juce::Rectangle<float>> BandAroundCurve(const std::vector<float>& strip, float width, float height,
                                                    float marginX, float marginY)
{
    const int columns = std::max(0, static_cast<int>(std::ceil(width / kBandColumn)));
    std::vector<float> low(static_cast<size_t>(columns), std::numeric_limits<float>::max());
    std::vector<float> high(static_cast<size_t>(columns), std::numeric_limits<float>::lowest());
    const size_t vertices = strip.size() / 2;
    for (size_t k = 0; k + 2 < vertices; ++k)
    {
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        float bottom = left;
        float top = right;
        for (size_t j = k; j < k + 3; ++j)
        {
            left = std::min(left, strip[2 * j]);
            right = std::max(right, strip[2 * j]);
            bottom = std::min(bottom, strip[2 * j + 1]);
            top = std::max(top, strip[2 * j + 1]);
        }
        const int first = std::max(0, static_cast<int>(std::floor((left - marginX) / kBandColumn)));
        const int last = std::min(columns - 1, static_cast<int>(std::floor((right + marginX) / kBandColumn)));
        for (int column = first; column <= last; ++column)
        {
            low[static_cast<size_t>(column)] = std::min(low[static_cast<size_t>(column)], bottom - marginY);
            high[static_cast<size_t>(column)] = std::max(high[static_cast<size_t>(column)], top + marginY);
        }
    }
    std::vector<juce::Rectangle<float>> band;
    for (int column = 0; column < columns; ++column)
    {
        const float bottom = std::clamp(low[static_cast<size_t>(column)], 0.0f, height);
        const float top = std::clamp(high[static_cast<size_t>(column)], 0.0f, height);
        const float left = static_cast<float>(column) * kBandColumn;
        const float right = std::min(width, left + kBandColumn);
        if (top > bottom && right > left)
            band.emplace_back(left, bottom, right - left, top - bottom);
    }
    return band;
}

bool IsTexture(GLuint texture)
{
    return texture != 0 && texture != GLUtils::kNoTexture;
}

// Makes the program current and gives it its uniforms when it exists.
void UseBlur(DeclarativeUI::OpenGLRenderState& state, int program, const char* sizeName, float size, float sigma)
{
    juce::OpenGLShaderProgram* shader = GLUtils::UseDefaultShaderProgram(state, program);
    if (shader == nullptr)
        return;
    shader->setUniform(sizeName, size);
    shader->setUniform("sourceTexture", 0);
    shader->setUniform("sigma", sigma);
    shader->setUniform("glowMultiplier", 1.0f);
}

// A frame buffer of that size, made on first use; false when the context refused it.
void EnsureFrameBuffer(std::unique_ptr<juce::OpenGLFrameBuffer>& buffer, juce::OpenGLContext& context, int width,
                       int height)
{
    if (buffer != nullptr)
        return;
    buffer = std::make_unique<juce::OpenGLFrameBuffer>();
    // A buffer that failed holds no storage: it is drawn into nothing and gives texture 0.
    if (width > 0 && height > 0)
        buffer->initialise(context, width, height);
}
} // namespace

void IFilterScreen::RenderOpenGLWithinParentContext()
{
    if (mOpenGLRenderState == nullptr)
        return;
    DeclarativeUI::OpenGLRenderState& state = *mOpenGLRenderState;
    juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
    if (context == nullptr)
        return;
    try
    {
        if (mFrameBuffersStale)
            ReleaseFrameBuffers();
        const float width = 2.0f * static_cast<float>(getWidth());
        const float height = static_cast<float>(getHeight());
        const float scale = GetOpenGLScale();
        const juce::Colour colour = GetForegroundColour();
        // The fixed pipeline, whatever program or texture work between frames left current.
        GLUtils::UseDefaultShaderProgram(state, 0);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);

        // The glow's two off-screen passes keep their pixels until the curve, its colour, the
        // buffers or the blur's width change: an unchanged frame only composites them.
        const bool rebuilt = UpdateCurveIfNeeded();
        const float sigma = 8.0f * scale;
        const bool created = mCurveFrameBuffer == nullptr || mGlowFrameBuffer == nullptr;
        EnsureFrameBuffer(mCurveFrameBuffer, *context, static_cast<int>(width * 0.5f), static_cast<int>(height));
        EnsureFrameBuffer(mGlowFrameBuffer, *context, static_cast<int>(width), static_cast<int>(height));
        const GLuint glowTexture = mGlowFrameBuffer->getTextureID();
        if (rebuilt || created || sigma != mGlowSigma || colour.getARGB() != mGlowColour)
        {
            mGlowSigma = sigma;
            mGlowColour = colour.getARGB();
            // The blur's reach in units either side (as its program counts it); a texel of the
            // half-width curve buffer is two units wide, and the filtering reads one more.
            const float reach = 2.0f * std::trunc(sigma);
            const std::vector<juce::Rectangle<float>> vertical =
                BandAroundCurve(mCurveStrip, width, height, 4.0f, reach + 2.0f);
            mGlowBand = BandAroundCurve(mCurveStrip, width, height, reach + 8.0f, reach + 4.0f);
            // The plain curve, half the samples per pixel.
            const GLuint curveTexture = GLUtils::RenderToFramebuffer(
                mCurveFrameBuffer.get(), colour.withAlpha(0.0f),
                [&] {
                    SetColour(colour, colour.getFloatAlpha());
                    GLUtils::DrawTriangleStrip(mCurveStrip);
                },
                {width, height});
            // Its vertical blur.
            GLUtils::RenderToFramebuffer(
                mGlowFrameBuffer.get(), colour.withAlpha(0.0f),
                [&] {
                    UseBlur(state, kBlurY, "height", height, sigma);
                    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                    if (IsTexture(curveTexture))
                        DrawTextureIn(curveTexture, width, height, vertical);
                    GLUtils::UseDefaultShaderProgram(state, 0);
                },
                {});
        }
        // The passes leave their projection, 0..W by 0..H, which the screen keeps; without
        // them it is set here.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);

        // Back on the screen, in the same coordinates.
        state.ApplyClip();

        // The screen's own colour: the editor leaves the screen's place unpainted.
        if (!mScreenColour.isTransparent())
        {
            SetColour(mScreenColour, mScreenColour.getFloatAlpha());
            FillQuad(0.0f, 0.0f, width, height);
        }

        // The 0 dB line.
        const juce::Colour line = mBgColour;
        const float y0 = DecibelsToY(0.0f, height);
        SetColour(line, line.getFloatAlpha());
        FillQuad(0.0f, y0 - 1.0f, width, y0);

        // The area under the curve, fading out towards the top.
        GLUtils::DrawStencilMask(mFillPolygon, [&] {
            glShadeModel(GL_SMOOTH);
            glBegin(GL_QUADS);
            SetColour(colour, 0.4f);
            glVertex2f(0.0f, height);
            glVertex2f(width, height);
            SetColour(colour, 0.0f);
            glVertex2f(width, 0.15f * height);
            glVertex2f(0.0f, 0.15f * height);
            glEnd();
        });

        // The glow: the horizontal blur of the vertical one.
        UseBlur(state, kBlurX, "width", width, sigma);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (IsTexture(glowTexture))
            DrawTextureIn(glowTexture, width, height, mGlowBand);
        GLUtils::UseDefaultShaderProgram(state, 0);

        // The curve.
        SetColour(colour, colour.getFloatAlpha());
        GLUtils::DrawTriangleStrip(mCurveStrip);

        GLUtils::DrawEdgeGradients(width, height, 60.0f * scale, 30.0f * scale, 0.6f);
        // From now on the toolkit's painting leaves the screen to this drawing; the frame's
        // component pass, which follows, already does.
        mDrawnByOpenGL.store(true);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "IFilterScreenRender.cpp [IFilterScreen] render: ", error.what());
    }
}
} // namespace JuceKelvoraLib::Vexo
