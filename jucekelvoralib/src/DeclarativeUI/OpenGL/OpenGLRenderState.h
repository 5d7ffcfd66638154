#pragma once

// What the OpenGL-drawn widgets of one root view share while a frame is drawn: the scales
// between layout units and pixels, the stacks of viewport and scissor rectangles that keep
// each widget inside its own area, an off-screen image as large as the root view in pixels,
// and the built-in shader programs compiled on first use.

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class ViewComp;

struct OpenGLRenderState
{
    static constexpr int kShaderCount = 6;
    // mCurrentShader while no program was made current.
    static constexpr int kNoShader = 6;

    OpenGLRenderState();
    ~OpenGLRenderState();
    OpenGLRenderState(const OpenGLRenderState&) = delete;
    OpenGLRenderState& operator=(const OpenGLRenderState&) = delete;

    // (x, y, w, h) in view units to pixels at that scale: edges floored on the top left and
    // ceiled on the bottom right, no vertical flip.
    static juce::Rectangle<int> ToPixels(const juce::Rectangle<int>& rectangle, float scale);

    // ---- Render thread, context current ----
    // The caller's rectangle receives its pixel form.
    void PushClip(juce::Rectangle<int>& rectangle);
    void PopClip();
    void ApplyClip();
    // Above 5 is ignored; 0 is the fixed pipeline.
    void UseShaderProgram(int index);
    void ReleaseShaderPrograms();
    // The linked program of that index; null before its first use, when it did not compile or
    // link, and for an index outside 1..5.
    juce::OpenGLShaderProgram* GetShaderProgram(int index) const;
    int GetCurrentShader() const { return mCurrentShader; }
    const juce::Rectangle<int>* GetTopScissor() const { return mScissorStack.empty() ? nullptr : &mScissorStack.back(); }
    bool IsClipStackEmpty() const { return mScissorStack.empty(); }

    // ---- Message thread ----
    // The owner's bounds within its parent, in view units; PopClip restores them (as pixels)
    // when the stacks run empty, so the render thread never reads the owner's bounds itself.
    void SetOwnerBounds(const juce::Rectangle<int>& bounds);
    juce::Rectangle<int> GetOwnerBounds() const;
    // Makes, keeps (it only grows) or frees the target image from the owner's size.
    void UpdateTargetImage();
    // Runs with the target image's pixels (null without an image) while the message thread
    // cannot replace or free it.
    void WithTargetPixels(const std::function<void(juce::Image::BitmapData* pixels)>& use);
    // The target image's size in pixels; empty without one.
    juce::Rectangle<int> GetTargetImageBounds() const;

    // Set when the root view makes its context; not owned.
    std::atomic<ViewComp*> mOwner{nullptr};
    std::atomic<juce::OpenGLContext*> mContext{nullptr};

    std::atomic<float> mUIScale{1.0f};
    std::atomic<float> mDesktopScale{1.0f};
    std::atomic<float> mRenderScale{1.0f};
    std::atomic<bool> mTargetImageWanted{false};
    // The root view's context paints the components after each frame's OpenGL pass and draws
    // them over it: a widget drawn as one texture in that pass would lie under everything
    // painted before it (a panel opened over the editor would not show), so such widgets
    // draw their snapshot in the painted layer instead, in their place among their siblings.
    std::atomic<bool> mComponentsPaintedOver{false};

private:
    void ApplyTop() const;

    mutable std::mutex mTargetMutex;
    juce::Image mTargetImage;
    std::unique_ptr<juce::Image::BitmapData> mTargetPixels;
    juce::Rectangle<int> mOwnerBounds;

    std::vector<juce::Rectangle<int>> mViewportStack;
    std::vector<juce::Rectangle<int>> mScissorStack;
    int mCurrentShader = kNoShader;
    std::array<std::unique_ptr<juce::OpenGLShaderProgram>, kShaderCount> mShaderPrograms;
    std::array<bool, kShaderCount> mShaderLinked{};
};
} // namespace JuceKelvoraLib::DeclarativeUI
