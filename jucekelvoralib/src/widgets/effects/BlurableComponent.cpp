/*
 * Replaces the component's children with a blurred picture of them while a blur mode is on.
 * SetBlur marks a snapshot as pending, UpdateSnapshots renders it and hides the children, and
 * RenderOpenGLWithinParentContext uploads it and draws it through one or two shader passes.
 * Switching the blur off shows the children again and gives back the saved mouse settings. The
 * OpenGL names belong to the context recorded in mNamesContext and are dropped or deleted
 * according to whether that context is current.
 */
#include "jucekelvoralib/src/widgets/effects/BlurableComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace juce::gl;

namespace
{
// The program must already be in use, because setUniform writes to the current program. A null
// program is skipped. The sampler value 0 is the unit that GL_TEXTURE0 selects before drawing.
void SetBlurUniforms(juce::OpenGLShaderProgram* program, const char* sizeName, float size, float blurSize)
{
    if (program == nullptr)
        return;
    program->setUniform(sizeName, size);
    program->setUniform("texture0", static_cast<GLint>(0));
    program->setUniform("blurSize", blurSize);
    program->setUniform("bloom", 1.0f);
}
} // namespace

BlurableComponent::BlurableComponent(const std::string& name) : SmartComponent(name)
{
    mOpenGLRendered = true;
}

BlurableComponent::~BlurableComponent()
{
    mBlurSnapshot = juce::Image();
    // Names are deleted only while their context is current (the texture's own rule too);
    // otherwise the context frees them when it closes.
    mSnapshotTexture.reset();
    DeletePassObjects();
}

void BlurableComponent::SetBlur(int mode, float amount)
{
    // Numbers outside the enum's range are ignored, so the cast yields a mode the rest of the
    // class handles.
    if (mode >= kBlurOff && mode <= kBlurBoth)
        SetBlur(static_cast<EBlurMode>(mode), amount);
}

void BlurableComponent::SetBlur(EBlurMode mode, float amount)
{
    // A NaN would pass through clamp unchanged and reach the shader, so a non-finite amount drops
    // the whole call, mode included.
    if (!std::isfinite(amount))
        return;
    amount = std::clamp(amount, 0.0f, kMaxBlurAmount);
    // Only the step from off to on takes a snapshot and saves the mouse settings. Doing so on a
    // change between two blur modes would save the false, false set here, and switching off would
    // then leave the component deaf to clicks.
    if (mode != kBlurOff && mBlurMode == kBlurOff)
    {
        mTextureLoaded = false;
        getInterceptsMouseClicks(mSavedInterceptsClicks, mSavedAllowsChildClicks);
        setInterceptsMouseClicks(false, false);
        mBlurSnapshotPending = true;
    }
    if (mode == kBlurOff)
    {
        setInterceptsMouseClicks(mSavedInterceptsClicks, mSavedAllowsChildClicks);
        SetChildrenVisible(true);
        // A snapshot still to come would hide the children again with nothing drawn.
        mBlurSnapshotPending = false;
    }
    mBlurMode = mode;
    // Switching off keeps the last amount and ignores the one passed in.
    if (mode != kBlurOff)
        mBlurAmount = amount;
    RequestOpenGLRepaint();
}

void BlurableComponent::SetChildrenVisible(bool visible)
{
    for (const SRelativeChild& entry : mRelativeChildren)
        if (entry.mChild != nullptr)
            entry.mChild->setVisible(visible);
}

void BlurableComponent::UpdateSnapshots()
{
    if (mBlurSnapshotPending)
    {
        // The picture is taken before the children are hidden, so that they are in it. Clearing
        // mTextureLoaded makes the next render upload this image in place of the previous one.
        mBlurSnapshot = RenderToImage();
        mBlurSnapshotPending = false;
        mTextureLoaded = false;
        SetChildrenVisible(false);
    }
    SmartComponent::UpdateSnapshots();
}

// With children the answer depends on them alone, and the component's own flag counts only when it
// has none. Entries without a child count as having no content.
bool BlurableComponent::HasOpenGLContent() const
{
    if (mRelativeChildren.empty())
        return IsOpenGLRendered();
    return std::any_of(mRelativeChildren.begin(), mRelativeChildren.end(), [](const SRelativeChild& entry) {
        return entry.mChild != nullptr && entry.mChild->HasOpenGLContent();
    });
}

void BlurableComponent::RenderOpenGLWithinParentContext()
{
    juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
    // While the snapshot is pending there is no current picture to draw, and the children are
    // still visible.
    if (mBlurSnapshotPending || mOpenGLRenderState == nullptr || context == nullptr || mBlurMode == kBlurOff)
        return;
    if (context != mNamesContext)
    {
        // Names of another context are not ours to use or delete here.
        mTextureLoaded = false;
        mSnapshotTexture.reset();
        mPassTexture = kNotCreated;
        mPassFrameBuffer = kNotCreated;
        mNamesContext = context;
    }
    // From here on a set mTextureLoaded implies that mSnapshotTexture exists; each place that
    // resets the texture during rendering or release clears the flag as well. Without a valid
    // image nothing is drawn, and the upload is tried again at the next render.
    if (!mTextureLoaded)
    {
        if (!mBlurSnapshot.isValid())
            return;
        if (mSnapshotTexture == nullptr)
            mSnapshotTexture = std::make_unique<juce::OpenGLTexture>();
        mSnapshotTexture->loadImage(mBlurSnapshot);
        mTextureLoaded = true;
    }
    DeclarativeUI::OpenGLRenderState& state = *mOpenGLRenderState;
    GLuint source = mSnapshotTexture->getTextureID();
    int program = mBlurMode == kBlurVertical ? kBlurY : kBlurX;
    // For both directions the snapshot is first blurred horizontally into mPassTexture, and the
    // vertical program then reads that texture instead of the snapshot.
    if (mBlurMode == kBlurBoth)
    {
        DrawFirstPass(state);
        source = mPassTexture;
        program = kBlurY;
    }
    // Selected after DrawFirstPass, which leaves kBlurX in use; the uniforms below have to go to
    // the program that draws to the screen.
    juce::OpenGLShaderProgram* shader = GLUtils::UseDefaultShaderProgram(state, program);
    if (program == kBlurY)
        SetBlurUniforms(shader, "height", static_cast<float>(getHeight()), mBlurAmount + 1.0f);
    else
        SetBlurUniforms(shader, "width", static_cast<float>(getWidth()), mBlurAmount + 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    GLUtils::DrawTexturedQuad(source, getLocalBounds(), false, false);
    // Each matrix mode has its own stack, so the pop has to come before the switch to
    // GL_MODELVIEW.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    GLUtils::UseDefaultShaderProgram(state, 0);
}

// The horizontal half into the pass texture, at the pixel size of the component's viewport and
// upright: the flip's half turn is undone by one of the model-view. The pass texture holds
// exactly the blurred snapshot (no blending, transparent where it is), and the component's
// viewport, scissor and clear colour are restored for the vertical pass on the screen.
void BlurableComponent::DrawFirstPass(DeclarativeUI::OpenGLRenderState& state)
{
    SetBlurUniforms(GLUtils::UseDefaultShaderProgram(state, kBlurX), "width", static_cast<float>(getWidth()),
                    mBlurAmount * 0.5f + 1.0f);
    glActiveTexture(GL_TEXTURE0);
    // Created at first use in a context. Later passes reuse both names until the context changes
    // or the resources are released.
    if (mPassTexture == kNotCreated || mPassFrameBuffer == kNotCreated)
    {
        glGenTextures(1, &mPassTexture);
        glGenFramebuffers(1, &mPassFrameBuffer);
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    // At least 1 by 1, so an empty viewport still gives the pass texture a valid size.
    const int width = std::max(1, static_cast<int>(viewport[2]));
    const int height = std::max(1, static_cast<int>(viewport[3]));
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // OpenGL applies the last call first: a point is negated, then moved by the size. At a width
    // of 200, x = 30 becomes -30 and then 170.
    glTranslatef(static_cast<float>(width), static_cast<float>(height), 0.0f);
    glScalef(-1.0f, -1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    GLUtils::RenderTextureToTexture(mSnapshotTexture->getTextureID(), mPassTexture, mPassFrameBuffer,
                                    {width, height}, true, true);
    // The projection stack was selected for the call above, so the model-view stack must be
    // selected again before the pop that matches the earlier push.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (blend)
        glEnable(GL_BLEND);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void BlurableComponent::ReleaseOpenGLResources()
{
    // The texture deletes its name when its context is current.
    mSnapshotTexture.reset();
    // mBlurSnapshot itself is kept, so a blur that is still on uploads it again at the next
    // render.
    mTextureLoaded = false;
    DeletePassObjects();
    SmartComponent::ReleaseOpenGLResources();
}

// Names are forgotten even when their context is not current and they cannot be deleted. That
// makes a second call harmless, such as the destructor's after ReleaseOpenGLResources.
void BlurableComponent::DeletePassObjects()
{
    const bool current = mNamesContext != nullptr && juce::OpenGLContext::getCurrentContext() == mNamesContext;
    if (current && mPassTexture != kNotCreated)
        glDeleteTextures(1, &mPassTexture);
    if (current && mPassFrameBuffer != kNotCreated)
        glDeleteFramebuffers(1, &mPassFrameBuffer);
    mPassTexture = kNotCreated;
    mPassFrameBuffer = kNotCreated;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateBlurableComponent(const SWidgetArgs& args)
{
    return new BlurableComponent(args.mComponentName);
}
} // namespace JuceKelvoraLib::DeclarativeUI
