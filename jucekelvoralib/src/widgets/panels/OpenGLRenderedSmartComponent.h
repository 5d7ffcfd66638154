#pragma once

// A smart component drawn as one OpenGL texture while the editor renders through OpenGL: a
// cached software image of itself, uploaded and drawn as a quad over its bounds. In software
// mode (no cached image) it paints like any smart component.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace juce
{
class OpenGLTexture;
}

namespace JuceKelvoraLib
{
class KCachedComponentImage;

class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent, private juce::AsyncUpdater
{
public:
    explicit OpenGLRenderedSmartComponent(const std::string& name);
    ~OpenGLRenderedSmartComponent() override;

    // Render thread: draws the last finished snapshot of the cached image as one texture over
    // the component's bounds. The component is never painted there: the cached image is
    // brought up to date on the message thread, after each invalidation, and a new snapshot
    // asks for a new frame.
    void RenderOpenGLWithinParentContext() override;
    // Installs the cached image (on the message thread; from another thread it is installed
    // there soon after).
    void SetOpenGLRendering() override;
    // Frees the texture on the thread that closes the context, and returns the component to
    // software painting on the message thread.
    void ReleaseOpenGLResources() override;
    void RequestOpenGLRepaint() override {}
    void LayoutChildren() override;
    // Its content reaches snapshots through its cached image, not read back.
    bool HasOpenGLContent() const override { return false; }

    // The render state's program that draws the texture, with its sampler on unit 0.
    static constexpr int kTextureShader = 3;

    // Message thread.
    KCachedComponentImage* GetCachedImage() const { return mCachedImage; }
    // The render thread's, read by tests once frames stopped or between them.
    const juce::OpenGLTexture* GetTexture() const { return mTexture.get(); }
    // Images loaded into the texture so far.
    int GetTextureUploadCount() const { return mTextureUploads.load(); }

protected:
    // Installs a new cached image of the whole component (the toolkit deletes the old one).
    void InstallCachedImage();
    // Back to software painting: the toolkit's cached image removed, the component repainted.
    void RemoveCachedImage();

private:
    class FrameImage;
    void handleAsyncUpdate() override;
    // Brings the cached image up to date and hands a new snapshot to the render thread.
    void RefreshSnapshot();
    // A repaint that starts a frame without invalidating the cached image again.
    void RequestFrame();

    KCachedComponentImage* mCachedImage = nullptr;
    // Made at the first OpenGL render, on the render thread.
    std::unique_ptr<juce::OpenGLTexture> mTexture;
    std::atomic<float> mLastRenderScale{1.0f};
    std::atomic<bool> mImageOutdated{false};
    // A cached image is installed (the render thread draws only then).
    std::atomic<bool> mOpenGLActive{false};
    std::atomic<bool> mInstallPending{false};
    bool mRepaintingForFrame = false;
    // Counts the cached images installed, so that a release finished later on the message
    // thread leaves a newer image alone.
    std::atomic<uint64_t> mCachedImageGeneration{0};
    std::atomic<int> mTextureUploads{0};

    // The snapshot handed over, under its own lock.
    std::mutex mSnapshotMutex;
    juce::Image mSnapshot;
    uint64_t mSnapshotSerial = 0;
    uint64_t mUploadedSerial = 0;
};

// A plain container that switches OpenGL rendering on for its subtree at its first render.
class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent
{
public:
    // Draws through the given render state when one is known at construction (the editor's
    // part slots); otherwise through its parent's, once attached.
    explicit BaseViewOpenGLAdapter(const std::string& name,
                                   DeclarativeUI::OpenGLRenderState* renderState = nullptr);

    void RenderOpenGLWithinParentContext() override;
    void SetOpenGLRendering() override;
    bool IsOpenGLEnabled() const { return mOpenGLEnabled; }

private:
    bool mOpenGLEnabled = false;
};
} // namespace JuceKelvoraLib
