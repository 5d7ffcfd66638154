#pragma once

// A container that can show its whole content blurred: when the blur is turned on it takes a
// snapshot of itself with its children before the next OpenGL frame, hides the children,
// takes no mouse clicks, and draws the snapshot through the blur programs of the shared
// context, along x, along y or both. Turning it off shows the live children again.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/effects/IBlurable.h"

#include <juce_opengl/juce_opengl.h>

#include <cstdint>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class BlurableComponent : public DeclarativeUI::SmartComponent, public IBlurable
{
public:
    enum EBlurMode : int32_t
    {
        kBlurOff = 0,
        kBlurHorizontal = 1,
        kBlurVertical = 2,
        kBlurBoth = 3,
    };
    // Larger amounts would make the blur programs loop for long on the render thread.
    static constexpr float kMaxBlurAmount = 256.0f;
    // The render state's programs.
    static constexpr int kBlurX = 1;
    static constexpr int kBlurY = 2;

    explicit BlurableComponent(const std::string& name);
    ~BlurableComponent() override;

    // Message thread. The amount (pixels) is clamped to 0..kMaxBlurAmount; a call with a
    // non-finite amount changes nothing. The amount given with mode 0 is not stored.
    void SetBlur(EBlurMode mode, float amount);
    // The same for an animation's mode number; a number outside the modes changes nothing.
    void SetBlur(int mode, float amount) override;

    void UpdateSnapshots() override;
    void RenderOpenGLWithinParentContext() override;
    void ReleaseOpenGLResources() override;
    bool HasOpenGLContent() const override;

    int GetBlurMode() const { return mBlurMode; }
    float GetBlurAmount() const { return mBlurAmount; }
    bool IsSnapshotPending() const { return mBlurSnapshotPending; }
    const juce::Image& GetBlurSnapshot() const { return mBlurSnapshot; }
    // The render thread's, read by tests between frames.
    GLuint GetPassTexture() const { return mPassTexture; }
    GLuint GetPassFrameBuffer() const { return mPassFrameBuffer; }

    // A GL name not created yet.
    static constexpr GLuint kNotCreated = 0xFFFFFFFFu;

private:
    void SetChildrenVisible(bool visible);
    // Deletes the pass texture and frame buffer when their context is current; forgets them.
    void DeletePassObjects();
    void DrawFirstPass(DeclarativeUI::OpenGLRenderState& state);

    bool mTextureLoaded = false;
    bool mSavedInterceptsClicks = true;
    bool mSavedAllowsChildClicks = true;
    // Dropped, not reused, when its context is gone: a texture keeps its name otherwise.
    std::unique_ptr<juce::OpenGLTexture> mSnapshotTexture;
    GLuint mPassTexture = kNotCreated;
    GLuint mPassFrameBuffer = kNotCreated;
    // The context that made the pass objects and the snapshot texture: their names mean
    // nothing in another one.
    juce::OpenGLContext* mNamesContext = nullptr;
    juce::Image mBlurSnapshot;
    float mBlurAmount = 0.0f;
    EBlurMode mBlurMode = kBlurOff;
    bool mBlurSnapshotPending = false;
};
} // namespace JuceKelvoraLib
