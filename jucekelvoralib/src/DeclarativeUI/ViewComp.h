#pragma once

// The root view of one slot's editor: the smart component the builder builds the whole
// interface into. It owns the OpenGL context that draws the editor and the render state its
// OpenGL-drawn widgets share, and it keeps its height within what the display can show.

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/FramePacer.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverChoice.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
class BaseView;
class IBuildErrorPopup;
class IDisplayList;

class ViewComp : public SmartComponent, public juce::DragAndDropContainer, public juce::OpenGLRenderer
{
public:
    static constexpr int kDefaultFrameRate = 50;
    // The image cache of the context.
    static constexpr size_t kImageCacheBytes = 0x4000000;
    // The space the window's title bar takes below the display's user area.
    static constexpr int kDisplayTitleMargin = 22;

    explicit ViewComp(const std::string& name);
    ~ViewComp() override;

    // ---- The base view that shows this root view ----
    // Adds this view to the base view (none detaches it) and shows a failed build there.
    virtual void SetContentView(BaseView* view);
    BaseView* GetContentView() const { return mContentView; }

    // ---- OpenGL ----
    void ConfigureOpenGLContext();
    void SetMultisampling(bool multisampling);
    bool IsMultisampling() const { return mMultisampling; }
    void SetFrameRate(int framesPerSecond);
    int GetFrameRate() const { return mFrameRate; }
    // Detaches and destroys the context; the editor is then painted in software.
    void ReleaseOpenGLContext();
    juce::OpenGLContext* GetOpenGLContext() const { return mOpenGLContext.get(); }
    OpenGLRenderState& GetRenderState() { return *mRenderState; }
    bool IsFrameRendered() const { return mFrameRendered.load(); }
    bool IsOpenGLEnabled() const { return mOpenGLEnabled.load(); }
    // Frames whose OpenGL content was drawn since the view was made.
    int GetRenderedFrameCount() const { return mRenderedFrames.load(); }
    // Asks for one OpenGL frame through the frame pacer (message thread).
    void RequestOpenGLFrame();
    FramePacer* GetFramePacer() const { return mFramePacer.get(); }
    // The version text the next context reports in place of its own (tests of old drivers);
    // empty: the context's own.
    // The editor context's pixel format: 8 bits per colour and alpha, a 16-bit depth and an
    // 8-bit stencil buffer (stencil-masked fills draw nothing without one), no accumulation
    // buffer, 4 samples when multisampling.
    static juce::OpenGLPixelFormat MakePixelFormat(bool multisampling);
    static void SetOpenGLVersionOverride(const std::string& version);

    // ---- juce::OpenGLRenderer (render thread) ----
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;
    // Asked before each frame.
    virtual bool ShouldRenderFrame();

    // ---- Layout ----
    virtual void LayoutContent();
    int GetRequestedHeight() const { return mRequestedHeight; }
    // The displays the root view clamps its height to; the desktop's until set.
    void SetDisplayList(const IDisplayList* displays) { mDisplays = displays; }
    const IDisplayList& GetDisplayList() const;

    // ---- Hooks of the plug-in's root view ----
    // Optimise the size at the next size update (after the editor is attached).
    virtual void OptimizeSizeAtNextUpdate() {}
    // Repaint at each size-updater tick from now on (hosts that lose repaints while resizing).
    virtual void SetRepaintAtEachSizeUpdate(bool /*repaint*/) {}
    // Emits a signal of this view by name when it has one (void or int argument).
    bool EmitNamedSignal(const std::string& name);
    bool EmitNamedSignal(const std::string& name, int value);

    // ---- SmartComponent ----
    void PaintOverlay(juce::Graphics&) override {}
    void AttachToOpenGLRenderState() override;
    void LayoutChildren() override;
    void OnDisplayChanged() override;
    void SetSize(int width, int height) override;
    int GetAvailableDisplayHeight() const override;
    bool RegisterSlotImpl(const std::string& name) override;

protected:
    IBuildErrorPopup* GetMessagePopup() const { return mMessagePopup; }
    SmartComponent* GetMiniViewButton() const { return mMiniViewButton; }

private:
    void DropContextFromMessageThread(const std::string& version);
    void OnContextVersionRead(const std::string& version, const std::string& renderer);
    // Logs the driver found and tells the base view its version (message thread).
    EOpenGLDriverChoice JudgeDriver(const std::string& version, const std::string& renderer);
    float ScaleOfDisplayAt(juce::Point<int> point) const;

    std::unique_ptr<juce::OpenGLContext> mOpenGLContext;
    std::unique_ptr<FramePacer> mFramePacer;
    std::atomic<bool> mOpenGLEnabled{true};
    bool mMultisampling = false;
    int mFrameRate = kDefaultFrameRate;
    std::atomic<bool> mFrameRendered{false};
    std::atomic<int> mRenderedFrames{0};
    // Set by the render thread when a new context is made: the first locked frame lets the
    // tree prepare itself before it draws.
    std::atomic<bool> mContextPending{false};
    // The context's version is 2 or later: 1.x contexts draw nothing until dropped.
    std::atomic<bool> mContextUsable{false};
    // Attached while the driver's probe runs: the context is made (or not) when it ends.
    bool mAwaitingDriver = false;
    BaseView* mContentView = nullptr;
    bool mInLayout = false;
    int mRequestedHeight = 0;
    IBuildErrorPopup* mMessagePopup = nullptr;
    SmartComponent* mMiniViewButton = nullptr;
    std::unique_ptr<OpenGLRenderState> mRenderState;
    const IDisplayList* mDisplays = nullptr;
    // Alive while this view is: tasks posted from the render thread check it first.
    std::shared_ptr<ViewComp*> mAlive;
};
} // namespace JuceKelvoraLib::DeclarativeUI
