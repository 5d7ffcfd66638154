// The OpenGL helpers in a real context (Mesa under Xvfb), their pixels read back from the frame
// or from the frame buffers they drew into: the stencil mask, drawing into a frame buffer,
// shaded arcs and edges, textured quads, texture copies and the blur programs.

#include "../panels/OpenGLFrameHost.h"

#include "UiTestSupport.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace GLUtilsDrawingTest
{
namespace
{
using namespace juce::gl;
namespace GL = JuceKelvoraLib::GLUtils;
using JuceKelvoraLib::DeclarativeUI::OpenGLRenderState;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using OpenGLFrameHost::GLHost;

// The side of the window in pixels. The probe's projection uses it too, so one drawing unit is one
// pixel.
constexpr int kSize = 100;

// Runs the test's drawing in the frame, in pixel units with y upward over the whole window.
class DrawProbe : public SmartComponent
{
public:
    DrawProbe() : SmartComponent("DrawProbe") { mOpenGLRendered = true; }
    // The state must be attached before a frame runs with mDraw set, because the render passes it
    // on by reference.
    void Attach(OpenGLRenderState* state) { mOpenGLRenderState = state; }
    // Matrices, blending and shading are set afresh in every frame, because the tests change them
    // and some draw several frames. It leaves the model-view matrix selected, so a draw that needs
    // the projection has to select it itself.
    void RenderOpenGLWithinParentContext() override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kSize, 0.0, kSize, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glShadeModel(GL_SMOOTH);
        // Frames that come while no test is drawing find mDraw empty and only set up the state.
        if (mDraw)
            mDraw(*mOpenGLRenderState);
    }
    std::function<void(OpenGLRenderState&)> mDraw;
};

// RGBA of the current frame buffer at (x, y), rows counting upward.
juce::Colour ReadRGBA(int x, int y)
{
    // Reads from whichever frame buffer is bound at the call, so a test that wants another buffer
    // has to bind it first. It needs the context, so it is called from within a draw.
    GLubyte rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return juce::Colour(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Drawn in the current colour and under the current matrices, both of which are the caller's to
// set.
void Quad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// A texture of the image in the current context (JUCE uploads it with its bottom row first).
std::unique_ptr<juce::OpenGLTexture> Upload(const juce::Image& image)
{
    // Deleting a texture needs its context, so callers keep the pointer local to their draw and
    // let it go there.
    auto texture = std::make_unique<juce::OpenGLTexture>();
    texture->loadImage(image);
    return texture;
}

// Black with a one-pixel white column at x 50.
juce::Image Column()
{
    // The background is opaque black, so after a blur the red of a pixel directly measures how
    // much of the white column reached it.
    juce::Image image(juce::Image::ARGB, kSize, kSize, true);
    image.clear(image.getBounds(), juce::Colours::black);
    for (int y = 0; y < kSize; ++y)
        image.setPixelAt(50, y, juce::Colours::white);
    return image;
}

class GLUtilsDrawingTest : public UiTest::JuceUiTest
{
protected:
    // JUCE reads the pixel format when the context is attached, so it is set before Open.
    GLUtilsDrawingTest()
    {
        // With stencil bits, as the editor's context has them.
        mHost.mContext.setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
        mHost.mReadWholeFrame = true;
        mHost.Open();
    }
    // Closed here, while the probe and the display lock still exist.
    ~GLUtilsDrawingTest() override { mHost.Close(); }

    // One frame drawn by `draw`; the frame's pixel at (x, y) counting upward from the bottom.
    juce::Image Draw(std::function<void(OpenGLRenderState&)> draw)
    {
        // The draws capture the tests' locals by reference, so mDraw is emptied again before those
        // locals go out of scope.
        mProbe.mDraw = std::move(draw);
        EXPECT_TRUE(mHost.Frame()) << "no OpenGL frame came";
        mProbe.mDraw = nullptr;
        return mHost.TakeFrame();
    }
    // Image rows count downward while the drawing counts upward: y 20 is image row 79.
    static juce::Colour At(const juce::Image& frame, int x, int y) { return frame.getPixelAt(x, kSize - 1 - y); }

    // The order of these members matters. The lock is taken first and released last, and the host,
    // which refers to the probe, is built after it and destroyed before it.
    UiTest::DisplayLock mDisplayLock;
    DrawProbe mProbe;
    GLHost mHost{mProbe, kSize, kSize};
};

TEST_F(GLUtilsDrawingTest, TheStencilMaskBlendsEachPixelOnceInsideTheFanAndNothingOutsideNeedsDisplay)
{
    // An L, concave: a fan from its first corner covers the notch twice.
    const GL::VertexList fan{10, 10, 60, 10, 60, 30, 30, 30, 30, 80, 10, 80};
    int draws = 0;
    const juce::Image frame = Draw([&](OpenGLRenderState&) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // White at half alpha over black gives about 128 when written once, so the overlap of the
        // two quads shows in the value if a pixel is blended twice.
        GL::DrawStencilMask(fan, [&] {
            ++draws;
            glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
            Quad(0, 0, 70, 90);
            Quad(5, 5, 100, 100); // over the first one inside the L
        });
        // The list holds x and y in turn, so the four numbers below are two points, too few for a
        // triangle.
        GL::DrawStencilMask({}, [&] { ++draws; });
        GL::DrawStencilMask({0, 0, 100, 0}, [&] { ++draws; });
    });
    EXPECT_EQ(draws, 1) << "an empty fan, or one of two points, never calls the draw";
    // One point in the corner of the L, one in its foot and one in its upright.
    for (const juce::Point<int> inside : {juce::Point<int>(20, 20), {50, 20}, {20, 70}})
    {
        const juce::Colour pixel = At(frame, inside.x, inside.y);
        EXPECT_NEAR(pixel.getRed(), 128, 1) << "blended once, not twice (191): " << inside.toString();
        EXPECT_NEAR(pixel.getGreen(), 128, 1);
    }
    // Each of these points lies under at least one of the quads, so black means that the mask held
    // the drawing back.
    for (const juce::Point<int> outside : {juce::Point<int>(45, 55), {80, 80}, {5, 5}, {65, 20}})
        EXPECT_EQ(At(frame, outside.x, outside.y).getARGB(), 0xFF000000u) << outside.toString();
}

TEST_F(GLUtilsDrawingTest, RenderToFramebufferDrawsAtTheBuffersOriginInItsOwnSizeUnlessGivenOneNeedsDisplay)
{
    struct SResult
    {
        GLuint mNoBuffer = 0;
        GLuint mTexture = 0;
        juce::Colour mOrigin, mFar, mFarWithArea;
    } result;
    Draw([&](OpenGLRenderState&) {
        // Without a buffer the call returns the largest GLuint in place of a texture name.
        result.mNoBuffer = GL::RenderToFramebuffer(nullptr, juce::Colours::black, [] {}, {});
        juce::OpenGLFrameBuffer buffer;
        // A failed assertion leaves only this lambda. The texture then stays 0, and the check
        // after the frame fails as well.
        ASSERT_TRUE(buffer.initialise(*juce::OpenGLContext::getCurrentContext(), 32, 32));
        const auto red = [] {
            glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
            Quad(0, 0, 16, 16);
        };
        // A caller whose model-view is moved: the buffer is drawn from its own origin.
        glMatrixMode(GL_MODELVIEW);
        // If the offset reached the buffer, the quad would start at (20, 20) and the pixel at (4,
        // 4) would stay clear.
        glTranslatef(20.0f, 20.0f, 0.0f);
        // One dimension of 0 is enough to fall back to the buffer's 32 x 32 units. The quad then
        // covers only the lower left quarter, and (28, 28) stays clear.
        result.mTexture = GL::RenderToFramebuffer(&buffer, juce::Colours::transparentBlack, red, {0.0f, 16.0f});
        buffer.makeCurrentRenderingTarget();
        result.mOrigin = ReadRGBA(4, 4);
        result.mFar = ReadRGBA(28, 28);
        buffer.releaseAsRenderingTarget();
        // Now 16 x 16 units are stretched over the 32 pixels, so the same quad fills the buffer
        // and the pixel at (28, 28) falls on unit 14.
        GL::RenderToFramebuffer(&buffer, juce::Colours::transparentBlack, red, {16.0f, 16.0f});
        buffer.makeCurrentRenderingTarget();
        result.mFarWithArea = ReadRGBA(28, 28);
        buffer.releaseAsRenderingTarget();
        // Compared inside the draw, because the buffer and its texture end with this lambda.
        EXPECT_EQ(result.mTexture, buffer.getTextureID());
    });
    EXPECT_EQ(result.mNoBuffer, 0xFFFFFFFFu);
    EXPECT_NE(result.mTexture, 0u);
    EXPECT_EQ(result.mOrigin.getARGB(), 0xFFFF0000u) << "drawn from the origin, the model-view reset";
    EXPECT_EQ(result.mFar.getAlpha(), 0) << "an area of width 0: the buffer's 32 x 32 projection";
    EXPECT_EQ(result.mFarWithArea.getARGB(), 0xFFFF0000u) << "the area's 16 x 16 projection";
}

TEST_F(GLUtilsDrawingTest, AGradientArcRunsFromItsInnerToItsOuterColourNeedsDisplay)
{
    const juce::Colour red(0xFFFF0000u);
    const juce::Colour blue(0xFF0000FFu);
    const juce::Image frame = Draw([&](OpenGLRenderState&) {
        GL::DrawGradientArc(64, {50, 50}, red, blue, 20, 40, 0.0f, juce::MathConstants<float>::halfPi);
        // Backwards or empty: nothing.
        GL::DrawGradientArc(64, {50, 50}, red, red, 0, 40, juce::MathConstants<float>::pi, 3.0f);
        GL::DrawGradientArc(64, {50, 50}, red, red, 0, 40, 4.0f, 4.0f);
        // Outlines of different lengths: not even a colour is set.
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        GL::DrawGradientBand({{0, 0}, {10, 0}}, red, {{0, 5}}, red);
        // Both outlines were given red, so setting a colour before comparing their lengths would
        // replace the green that is read back here.
        GLfloat colour[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 0.0f);
        EXPECT_EQ(colour[1], 1.0f);
    });
    // Both points lie on the diagonal of the quarter, 1.5 pixels inside the ring's edges at 20 and
    // 40. The near one is 7.5 % of the way across, so its red is about 236 and its blue about 19.
    const float c = std::cos(juce::MathConstants<float>::pi / 4.0f);
    const juce::Colour near1 = At(frame, static_cast<int>(50 + 21.5f * c), static_cast<int>(50 + 21.5f * c));
    const juce::Colour near2 = At(frame, static_cast<int>(50 + 38.5f * c), static_cast<int>(50 + 38.5f * c));
    EXPECT_GT(near1.getRed(), 200);
    EXPECT_LT(near1.getBlue(), 60);
    EXPECT_GT(near2.getBlue(), 200);
    EXPECT_LT(near2.getRed(), 60);
    EXPECT_EQ(At(frame, 30, 50).getARGB(), 0xFF000000u) << "the sector from pi to 3 is not drawn";
    EXPECT_EQ(At(frame, 50, 30).getARGB(), 0xFF000000u) << "outside the quarter";
}

TEST_F(GLUtilsDrawingTest, EdgeGradientsTakeTheirAlphaClampedAndQuantisedDownNeedsDisplay)
{
    // Alphas are limited to the range 0 to 1 first. One half then gives 127.5, which is cut down
    // to 127.
    struct SCase
    {
        float mAlpha;
        int mEdgeAlpha;
    } cases[] = {{1.5f, 255}, {-1.0f, 0}, {0.5f, 127}};
    for (const SCase& each : cases)
    {
        juce::Colour edge;
        Draw([&](OpenGLRenderState&) {
            // The window starts opaque white, so neither the alpha of 0 nor the black can come
            // from the clear: the edge must have written them.
            glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // Bands far wider than the window: the alpha hardly falls across it, and without
            // blending the frame keeps what the last quad wrote.
            GL::DrawEdgeGradients(kSize, kSize, 1.0e6f, 0.0f, each.mAlpha);
            edge = ReadRGBA(0, 50);
        });
        EXPECT_EQ(edge.getAlpha(), each.mEdgeAlpha) << each.mAlpha;
        EXPECT_EQ(edge.getRed(), 0) << "black edges";
    }
}

TEST_F(GLUtilsDrawingTest, ATexturedQuadFlippedShowsTheTextureTurnedByAHalfTurnNeedsDisplay)
{
    // Red in the image's top-left quarter, blue elsewhere.
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    image.clear(image.getBounds(), juce::Colours::blue);
    image.clear({0, 0, 32, 32}, juce::Colours::red);
    for (const bool flip : {false, true})
    {
        const juce::Image frame = Draw([&](OpenGLRenderState&) {
            auto texture = Upload(image);
            // The fixed pipeline multiplies the texture by the current colour, and white leaves it
            // unchanged.
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            // The helper is given an identity projection here instead of the probe's pixel
            // projection.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            GL::DrawTexturedQuad(texture->getTextureID(), {kSize, kSize}, flip, false);
            // Starts at a value the query does not give, so a 0 proves that it answered.
            GLint bound = -1;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(bound, 0) << "unbound after";
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        });
        // The two opposite corners tell a half turn from a mirroring, which would take the red
        // quarter to one of the other two corners.
        const juce::Colour topLeft = At(frame, 25, 75);
        const juce::Colour bottomRight = At(frame, 75, 25);
        EXPECT_EQ(topLeft.getARGB(), flip ? 0xFF0000FFu : 0xFFFF0000u) << flip;
        EXPECT_EQ(bottomRight.getARGB(), flip ? 0xFFFF0000u : 0xFF0000FFu) << flip;
    }
}

TEST_F(GLUtilsDrawingTest, RenderTextureToTextureCopiesATextureNeedsDisplay)
{
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    image.clear(image.getBounds(), juce::Colour(0xFF204060u));
    image.setPixelAt(0, 63, juce::Colour(0xFFE0C0A0u)); // the bottom-left corner, texel (0, 0)
    juce::Colour corner;
    juce::Colour inside;
    GLint boundAfter = -1;
    Draw([&](OpenGLRenderState&) {
        auto source = Upload(image);
        GLuint destination = 0;
        GLuint frameBuffer = 0;
        // Only the names are created here. The destination gets no storage from the test, so the
        // copy has to provide its 64 x 64 pixels.
        glGenTextures(1, &destination);
        glGenFramebuffers(1, &frameBuffer);
        // The viewport matches the texture instead of the window, so each texel lands on exactly
        // one pixel and the colours can be compared exactly.
        glViewport(0, 0, 64, 64);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glMatrixMode(GL_PROJECTION);
        GL::RenderTextureToTexture(source->getTextureID(), destination, frameBuffer, {64, 64}, false, true);
        // Asked before the test binds a buffer itself, so the answer is what the helper left
        // behind.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundAfter);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        // A single differing texel in the corner shows a flip or a shift by one pixel, which the
        // even colour elsewhere would hide.
        corner = ReadRGBA(0, 0);
        inside = ReadRGBA(40, 40);
        // The window's buffer is bound again before the other is deleted, and both names are
        // deleted while their context is current.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &frameBuffer);
        glDeleteTextures(1, &destination);
    });
    EXPECT_EQ(corner.getARGB(), 0xFFE0C0A0u);
    EXPECT_EQ(inside.getARGB(), 0xFF204060u);
    EXPECT_EQ(boundAfter, 0) << "the caller's frame buffer is bound again";
}

class BlurRowsTest : public GLUtilsDrawingTest
{
protected:
    // The column drawn over the window through the program with its uniforms.
    juce::Image Through(int program, const std::function<void(juce::OpenGLShaderProgram&)>& set)
    {
        // Recorded in the draw and checked after the frame. Without a program the quad is still
        // drawn, but the test fails on this flag.
        bool linked = false;
        const juce::Image frame = Draw([&](OpenGLRenderState& state) {
            auto texture = Upload(Column());
            juce::OpenGLShaderProgram* shader = GL::UseDefaultShaderProgram(state, program);
            linked = shader != nullptr;
            // Uniforms go to the program in use, so they are set after UseDefaultShaderProgram and
            // before the quad.
            if (shader != nullptr)
                set(*shader);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            GL::DrawTexturedQuad(texture->getTextureID(), {kSize, kSize}, false, false);
            // Takes the program out of use again, so that it does not affect whatever is drawn
            // next in this context.
            GL::UseDefaultShaderProgram(state, 0);
        });
        EXPECT_TRUE(linked) << "program " << program;
        return frame;
    }
};

TEST_F(BlurRowsTest, TheBlurWithoutAStepIsTheTexelTimesBloomAndWithTenReachesTenPixelsNeedsDisplay)
{
    // Both programs must agree when there is no blur; they differ only in the direction, and so in
    // the size uniform they take.
    for (const int program : {1, 2})
    {
        const char* size = program == 1 ? "width" : "height";
        const juce::Image none = Through(program, [&](juce::OpenGLShaderProgram& shader) {
            shader.setUniform(size, static_cast<float>(kSize));
            shader.setUniform("texture0", 0);
            shader.setUniform("blurSize", 0.0f);
            shader.setUniform("bloom", 0.5f);
        });
        // The column's 255 x 0.5 = 127.5 stays where it was, and the neighbour at 0 shows that
        // nothing spread. The column runs the full height, so it does not matter which way the
        // rows count.
        EXPECT_NEAR(none.getPixelAt(50, 50).getRed(), 128, 1) << program;
        EXPECT_EQ(none.getPixelAt(51, 50).getRed(), 0) << program;
    }
    const juce::Image ten = Through(1, [](juce::OpenGLShaderProgram& shader) {
        shader.setUniform("width", static_cast<float>(kSize));
        shader.setUniform("texture0", 0);
        shader.setUniform("blurSize", 10.0f);
        shader.setUniform("bloom", 1.0f);
    });
    // Seven taps either side, 10/7 apart: the centre keeps 1/15 of the column.
    EXPECT_NEAR(ten.getPixelAt(50, 50).getRed(), 17, 1);
    EXPECT_GT(ten.getPixelAt(60, 50).getRed(), 0) << "the last tap, ten pixels out";
    EXPECT_GT(ten.getPixelAt(40, 50).getRed(), 0);
    // Two pixels beyond the last tap, which leaves a pixel of slack for texture filtering at
    // column 61.
    EXPECT_EQ(ten.getPixelAt(62, 50).getRed(), 0);
    EXPECT_EQ(ten.getPixelAt(38, 50).getRed(), 0);
    // Program 2 blurs along y: a vertical column stays one pixel wide.
    const juce::Image vertical = Through(2, [](juce::OpenGLShaderProgram& shader) {
        shader.setUniform("height", static_cast<float>(kSize));
        shader.setUniform("texture0", 0);
        shader.setUniform("blurSize", 10.0f);
        shader.setUniform("bloom", 1.0f);
    });
    // All the taps land on the same white column, so the 15 shares add up to the full value again.
    EXPECT_GT(vertical.getPixelAt(50, 50).getRed(), 250);
    EXPECT_EQ(vertical.getPixelAt(49, 50).getRed(), 0);
}

TEST_F(BlurRowsTest, TheConvolutionRowsWithSigmaZeroGiveTheTexelTimesTheGainNeedsDisplay)
{
    // These two programs name their uniforms differently from the blur pair, so Through leaves all
    // uniforms to the caller.
    for (const int program : {4, 5})
    {
        const juce::Image frame = Through(program, [&](juce::OpenGLShaderProgram& shader) {
            shader.setUniform(program == 4 ? "width" : "height", static_cast<float>(kSize));
            shader.setUniform("sourceTexture", 0);
            shader.setUniform("sigma", 0.0f);
            shader.setUniform("glowMultiplier", 0.5f);
        });
        // With a sigma of 0 only the gain acts: 255 x 0.5 = 127.5 in the column and nothing beside
        // it.
        EXPECT_NEAR(frame.getPixelAt(50, 50).getRed(), 128, 1) << program;
        EXPECT_EQ(frame.getPixelAt(49, 50).getRed(), 0) << program;
    }
}
} // namespace
} // namespace GLUtilsDrawingTest
