/*
 * Keeps a software image of a component up to date on the message thread and draws its last
 * finished snapshot as a texture on the render thread. An invalidation reaches FrameImage, which
 * schedules handleAsyncUpdate; RefreshSnapshot then stores a new snapshot with a raised serial
 * under mSnapshotMutex and asks for a frame. RenderOpenGLWithinParentContext uploads it when that
 * serial differs from the last uploaded one, and ReleaseOpenGLResources takes the whole
 * arrangement down when the context closes. BaseViewOpenGLAdapter holds no image and only switches
 * rendering on at its first render.
 */
#include "jucekelvoralib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"
#include "jucekelvoralib/src/widgets/panels/KCachedComponentImage.h"

#include <juce_opengl/juce_opengl.h>

namespace JuceKelvoraLib
{
using namespace juce::gl;

// The cached image that also schedules its own refresh on the message thread.
class OpenGLRenderedSmartComponent::FrameImage : public KCachedComponentImage
{
public:
    explicit FrameImage(OpenGLRenderedSmartComponent* owner) : KCachedComponentImage(owner), mFrameOwner(owner) {}
    bool invalidateAll() override
    {
        // RequestFrame's own repaint comes through here. Invalidating again would schedule another
        // refresh, which would repaint again without end; returning true still lets the toolkit
        // pass the repaint on to the parent.
        if (mFrameOwner->mRepaintingForFrame)
            return true;
        const bool result = KCachedComponentImage::invalidateAll();
        mFrameOwner->triggerAsyncUpdate();
        return result;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        if (mFrameOwner->mRepaintingForFrame)
            return true;
        const bool result = KCachedComponentImage::invalidate(area);
        mFrameOwner->triggerAsyncUpdate();
        return result;
    }

    // In the painted layer of a root view that paints its components over the OpenGL pass:
    // the last finished snapshot over the owner's bounds.
    void paint(juce::Graphics& graphics) override
    {
        const DeclarativeUI::OpenGLRenderState* state = mFrameOwner->GetOpenGLRenderState();
        // The counterpart of the early return in RenderOpenGLWithinParentContext: the flag decides
        // which of the two draws the snapshot, so it is not drawn twice.
        if (state == nullptr || !state->mComponentsPaintedOver.load())
            return;
        const juce::Image snapshot = GetFinishedSnapshot();
        if (snapshot.isValid())
            graphics.drawImage(snapshot, mFrameOwner->getLocalBounds().toFloat());
    }

private:
    OpenGLRenderedSmartComponent* mFrameOwner;
};

OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& name) : SmartComponent(name)
{
    mOpenGLRendered = true;
}

// The texture's name is deleted only while its own context is current (the toolkit's rule);
// otherwise the context frees it when it closes.
OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent()
{
    cancelPendingUpdate();
}

void OpenGLRenderedSmartComponent::InstallCachedImage()
{
    auto image = std::make_unique<FrameImage>(this);
    mCachedImage = image.get();
    ++mCachedImageGeneration;
    {
        std::lock_guard<std::mutex> lock(mSnapshotMutex);
        // The serial is left as it is, so the render thread goes on drawing the texture it already
        // has until a snapshot of the new image arrives.
        mSnapshot = juce::Image();
    }
    setCachedComponentImage(image.release());
    mCachedImage->invalidateAll();
    mOpenGLActive = true;
}

void OpenGLRenderedSmartComponent::SetOpenGLRendering()
{
    SmartComponent::SetOpenGLRendering();
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        mInstallPending = false;
        InstallCachedImage();
        return;
    }
    // The root view switches its tree on from its first frame: installed on the message thread.
    mInstallPending = true;
    // The flag is set before the update is posted, because handleAsyncUpdate installs the image
    // only if it finds it set.
    triggerAsyncUpdate();
}

void OpenGLRenderedSmartComponent::LayoutChildren()
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::LayoutChildren();
    if (self != nullptr && mCachedImage != nullptr)
        mCachedImage->invalidateAll();
}

void OpenGLRenderedSmartComponent::handleAsyncUpdate()
{
    if (mInstallPending.exchange(false))
        InstallCachedImage();
    RefreshSnapshot();
}

void OpenGLRenderedSmartComponent::RefreshSnapshot()
{
    if (mCachedImage == nullptr)
        return;
    const float scale = mOpenGLRenderState == nullptr ? mLastRenderScale.load() : mOpenGLRenderState->mRenderScale.load();
    // An image made at scale 1 is replaced when the scale turns 2; mImageOutdated forces the same
    // after ReleaseOpenGLResources.
    if (scale != mLastRenderScale.load() || mImageOutdated.load())
    {
        mLastRenderScale = scale;
        mImageOutdated = false;
        InstallCachedImage();
    }
    juce::Component::SafePointer<juce::Component> self(this);
    const bool changed = mCachedImage->IsValid();
    // The pointer is tested first: if the component was deleted during the call, no member may be
    // touched. A false answer leaves the old snapshot and serial in place, so nothing is uploaded
    // again.
    if (self == nullptr || !changed)
        return;
    {
        std::lock_guard<std::mutex> lock(mSnapshotMutex);
        mSnapshot = mCachedImage->GetFinishedSnapshot();
        ++mSnapshotSerial;
    }
    RequestFrame();
}

void OpenGLRenderedSmartComponent::RequestFrame()
{
    mRepaintingForFrame = true;
    repaint();
    mRepaintingForFrame = false;
}

void OpenGLRenderedSmartComponent::RenderOpenGLWithinParentContext()
{
    if (!mOpenGLActive.load())
        return;
    DeclarativeUI::OpenGLRenderState* state = mOpenGLRenderState;
    if (state != nullptr && state->mRenderScale.load() != mLastRenderScale.load())
        triggerAsyncUpdate(); // a new cached image at that scale, made on the message thread
    if (state != nullptr && state->mComponentsPaintedOver.load())
        return; // the painted layer draws the snapshot (FrameImage::paint)
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    juce::Image snapshot;
    {
        std::lock_guard<std::mutex> lock(mSnapshotMutex);
        // A texture without a name has no content, so it needs the snapshot even when that serial
        // was uploaded before. Under the lock only the reference-counted image is copied; the
        // upload comes after it, so the message thread does not wait for it.
        const bool named = mTexture != nullptr && mTexture->getTextureID() != 0;
        if (mSnapshotSerial != mUploadedSerial || !named)
        {
            snapshot = mSnapshot;
            mUploadedSerial = mSnapshotSerial;
        }
    }
    if (!snapshot.isValid() && (mTexture == nullptr || mTexture->getTextureID() == 0))
        return; // no image finished yet
    if (mTexture == nullptr)
        mTexture = std::make_unique<juce::OpenGLTexture>();
    if (snapshot.isValid())
    {
        mTexture->loadImage(snapshot);
        ++mTextureUploads;
    }
    if (state != nullptr)
    {
        state->UseShaderProgram(kTextureShader);
        // The render state selects programs by its own index, so the OpenGL name needed for the
        // uniform lookup is asked back from the context. A location below 0 means the program has
        // no active uniform of that name.
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        if (program != 0)
        {
            const GLint sampler = glGetUniformLocation(static_cast<GLuint>(program), "texture0");
            if (sampler >= 0)
                glUniform1i(sampler, 0);
        }
    }
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    // Over (0, 0, width, height) of the current viewport, in the component's own units.
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    GLUtils::DrawTexturedQuad(mTexture->getTextureID(), getLocalBounds(), false, false);
    // The pop acts on the stack of the current matrix mode, so it has to come before the switch to
    // the modelview.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (state != nullptr)
        state->UseShaderProgram(0);
}

void OpenGLRenderedSmartComponent::ReleaseOpenGLResources()
{
    // Both flags go first: a render that starts later returns early, and an update already queued
    // finds no install to make.
    mOpenGLActive = false;
    mInstallPending = false;
    {
        std::lock_guard<std::mutex> lock(mSnapshotMutex);
        mSnapshot = juce::Image();
        mUploadedSerial = mSnapshotSerial;
    }
    if (mTexture != nullptr)
    {
        juce::OpenGLContext* context = mOpenGLRenderState == nullptr ? nullptr : mOpenGLRenderState->mContext.load();
        if (context != nullptr && context->isActive())
            mTexture->release();
        mTexture.reset();
    }
    mImageOutdated = true;
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        if (mCachedImage != nullptr)
            mCachedImage->releaseResources();
        // The pointer is cleared before RemoveCachedImage, which makes the toolkit delete the
        // object.
        mCachedImage = nullptr;
        RemoveCachedImage();
    }
    else
    {
        // The render thread closes the context while the message thread waits for it: the
        // component goes back to software painting on the message thread, unless it was
        // given a new image meanwhile.
        juce::Component::SafePointer<OpenGLRenderedSmartComponent> self(this);
        const uint64_t generation = mCachedImageGeneration;
        juce::MessageManager::callAsync([self, generation] {
            // If 3 was captured and another image has been installed since, the counter is 4 and
            // the newer image stays.
            if (self == nullptr || self->mCachedImageGeneration != generation || self->mOpenGLActive.load())
                return;
            if (self->mCachedImage != nullptr)
                self->mCachedImage->releaseResources();
            self->mCachedImage = nullptr;
            self->RemoveCachedImage();
        });
    }
    SmartComponent::ReleaseOpenGLResources();
}

void OpenGLRenderedSmartComponent::RemoveCachedImage()
{
    if (getCachedComponentImage() == nullptr)
        return;
    setCachedComponentImage(nullptr);
    repaint();
}

BaseViewOpenGLAdapter::BaseViewOpenGLAdapter(const std::string& name, DeclarativeUI::OpenGLRenderState* renderState)
    : SmartComponent(name)
{
    mOpenGLRendered = true;
    mOpenGLRenderState = renderState;
}

void BaseViewOpenGLAdapter::RenderOpenGLWithinParentContext()
{
    if (!mOpenGLEnabled)
        SetOpenGLRendering();
}

void BaseViewOpenGLAdapter::SetOpenGLRendering()
{
    // RenderOpenGLWithinParentContext tests this flag on every call, so it switches rendering on
    // once. It does so from the render thread, the case for which OpenGLRenderedSmartComponent
    // defers its install.
    mOpenGLEnabled = true;
    SmartComponent::SetOpenGLRendering();
}
} // namespace JuceKelvoraLib
