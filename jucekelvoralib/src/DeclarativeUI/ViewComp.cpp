#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/DirectRendering.h"
#include "jucekelvoralib/src/DeclarativeUI/IBuildErrorPopup.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/JuceDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverChoice.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverProbe.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Log.h"

#include <algorithm>
#include <limits>

namespace JuceKelvoraLib::DeclarativeUI
{
ViewComp::ViewComp(const std::string& name)
    : SmartComponent(name), mRenderState(std::make_unique<OpenGLRenderState>()),
      mAlive(std::make_shared<ViewComp*>(this))
{
    SetBgColour(juce::Colour(0xEE2A2A2Au));
    setOpaque(true);
    // The tree's components take the render state from their nearest smart ancestor.
    mOpenGLRenderState = mRenderState.get();
}

ViewComp::~ViewComp()
{
    mAlive.reset();
    ReleaseOpenGLContext();
}

const IDisplayList& ViewComp::GetDisplayList() const
{
    return mDisplays != nullptr ? *mDisplays : JuceDisplayList::Desktop();
}

bool ViewComp::RegisterSlotImpl(const std::string& name)
{
    if (name == "SetOpenGLRendering")
    {
        // 0 turns OpenGL drawing on; any other value turns it off.
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this](int value) { mOpenGLEnabled = (value == 0); }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

bool ViewComp::EmitNamedSignal(const std::string& name)
{
    SignalSlotEntry entry;
    if (!GetSignal(name, entry) || entry.type != e_void_void)
        return false;
    (*boost::any_cast<SignalOf<e_void_void>*>(entry.object))();
    return true;
}

bool ViewComp::EmitNamedSignal(const std::string& name, int value)
{
    SignalSlotEntry entry;
    if (!GetSignal(name, entry) || entry.type != e_void_int)
        return false;
    (*boost::any_cast<SignalOf<e_void_int>*>(entry.object))(value);
    return true;
}

// ---- The base view ----
void ViewComp::SetContentView(BaseView* view)
{
    if (view == nullptr && mContentView != nullptr && mMiniViewButton != nullptr)
        mMiniViewButton->RemoveListener(mContentView);
    mContentView = view;
    if (view == nullptr)
        return;

    setVisible(true);
    view->addAndMakeVisible(this);
    setBounds(0, view->GetToolbarHeight(), getWidth(), getHeight());

    UIBuilder* builder = view->GetUIBuilder();
    if (builder != nullptr && !builder->GetLastError().empty())
    {
        SmartComponent* found = FindChild("MessagePopup", true);
        mMessagePopup = dynamic_cast<IBuildErrorPopup*>(found);
        if (mMessagePopup != nullptr && mMessagePopup->ShowBuildError("Error on GUI loading", builder->GetLastError()))
        {
            view->SetHideErrorOverlay(true);
        }
        else
        {
            view->SetHideErrorOverlay(false);
        }
    }

    // Only some layouts have the mini-view button.
    mMiniViewButton = FindOptionalChild("Toolbar_MiniView", true);
    if (mMiniViewButton != nullptr)
        mMiniViewButton->AddListener(view);
}

// ---- OpenGL ----
namespace
{
std::mutex gVersionOverrideMutex;
std::string gVersionOverride;

std::string ReadVersionOverride()
{
    std::lock_guard<std::mutex> lock(gVersionOverrideMutex);
    return gVersionOverride;
}

std::string ReadGLString(GLenum name)
{
    const auto* text = juce::gl::glGetString(name);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}
} // namespace

void ViewComp::SetOpenGLVersionOverride(const std::string& version)
{
    std::lock_guard<std::mutex> lock(gVersionOverrideMutex);
    gVersionOverride = version;
}

juce::OpenGLPixelFormat ViewComp::MakePixelFormat(bool multisampling)
{
    juce::OpenGLPixelFormat format(8, 8, 16, 8);
    format.accumulationBufferRedBits = format.accumulationBufferGreenBits = 0;
    format.accumulationBufferBlueBits = format.accumulationBufferAlphaBits = 0;
    format.multisamplingLevel = multisampling ? 4 : 0;
    return format;
}

void ViewComp::ConfigureOpenGLContext()
{
    if (mOpenGLContext == nullptr)
        return;
    const bool wasAttached = mOpenGLContext->isAttached();
    if (wasAttached)
        mOpenGLContext->detach();
    mOpenGLContext->setMultisamplingEnabled(mMultisampling);
    mOpenGLContext->setPixelFormat(MakePixelFormat(mMultisampling));
    if (wasAttached && mContentView != nullptr)
    {
        mOpenGLContext->attachTo(*mContentView);
        if (mFramePacer != nullptr)
            mFramePacer->SetFrameInterval(1000 / std::max(1, mFrameRate));
    }
}

void ViewComp::SetMultisampling(bool multisampling)
{
    mMultisampling = multisampling;
    ConfigureOpenGLContext();
}

void ViewComp::SetFrameRate(int framesPerSecond)
{
    mFrameRate = std::max(1, framesPerSecond);
    if (mFramePacer != nullptr)
        mFramePacer->SetFrameInterval(1000 / mFrameRate);
}

void ViewComp::ReleaseOpenGLContext()
{
    mAwaitingDriver = false;
    mFramePacer.reset();
    if (mOpenGLContext != nullptr)
    {
        // Detaching waits for the render thread, which closes the context first.
        mOpenGLContext->detach();
        mOpenGLContext.reset();
    }
    mRenderState->mContext = nullptr;
    mFrameRendered = false;
}

void ViewComp::RequestOpenGLFrame()
{
    if (mFramePacer != nullptr)
        mFramePacer->RequestFrame();
}

void ViewComp::AttachToOpenGLRenderState()
{
    if (mContentView == nullptr)
        return;
    ReleaseOpenGLContext();
    if (!IsSoftwareRasteriserAccepted() && DisplayRendersOpenGLInSoftwareOnly())
    {
        CLog::Instance()->Log("gui", CLog::kNotice,
                              "Painted in software: the display offers no direct rendering, so OpenGL would be "
                              "rasterised by the CPU");
        return; // painted in software, with no context
    }
    SOpenGLDriverTexts driver;
    if (!OpenGLDriverProbe::Known(driver))
    {
        OpenGLDriverProbe::Start();
        if (OpenGLDriverProbe::IsRunning())
        {
            // Painted in software until the probe tells whether OpenGL is worth a context.
            mAwaitingDriver = true;
            std::weak_ptr<ViewComp*> alive = mAlive;
            OpenGLDriverProbe::WhenEnded([alive] {
                const std::shared_ptr<ViewComp*> view = alive.lock();
                if (view != nullptr && (*view)->mAwaitingDriver)
                    (*view)->AttachToOpenGLRenderState();
            });
            return;
        }
        // No probe (or none that could answer): the context tells, as it is made.
    }
    else
    {
        const std::string version = ReadVersionOverride();
        if (!version.empty())
            driver.mVersion = version;
        if (ChooseOpenGLDriver(driver.mVersion, driver.mRenderer, IsSoftwareRasteriserAccepted()) !=
            EOpenGLDriverChoice::kOpenGL)
        {
            JudgeDriver(driver.mVersion, driver.mRenderer);
            return; // painted in software, with no context
        }
    }
    mOpenGLContext = std::make_unique<juce::OpenGLContext>();
    mOpenGLContext->setContinuousRepainting(false);
    mOpenGLContext->setImageCacheSize(kImageCacheBytes);
    mOpenGLContext->setRenderer(this);
    ConfigureOpenGLContext();
    juce::OpenGLContext* context = mOpenGLContext.get();
    // The snapshots of the tree the frame draws are taken here, on the message thread, just
    // before the frame: the render thread never paints components for them.
    mFramePacer = std::make_unique<FramePacer>([this] { return ShouldRenderFrame(); },
                                               [this, context] {
                                                   UpdateSnapshots();
                                                   context->triggerRepaint();
                                               });
    mOpenGLContext->attachTo(*mContentView);
    mFramePacer->SetFrameInterval(1000 / std::max(1, mFrameRate));

    if (auto* popup = dynamic_cast<SmartComponent*>(mMessagePopup))
        popup->LayoutChildren();

    mRenderState->mOwner = this;
    mRenderState->mContext = context;
    // The toolkit paints the components over the renderer's pass (its default, kept).
    mRenderState->mComponentsPaintedOver = true;
    mRenderState->SetOwnerBounds(getBounds());
    // The context is made on the render thread: its version is read there
    // (newOpenGLContextCreated) and judged back on the message thread.
    mFramePacer->RequestFrame();
}

EOpenGLDriverChoice ViewComp::JudgeDriver(const std::string& version, const std::string& renderer)
{
    const EOpenGLDriverChoice choice = ChooseOpenGLDriver(version, renderer, IsSoftwareRasteriserAccepted());
    if (choice == EOpenGLDriverChoice::kUnreadable)
    {
        CLog::Instance()->Log("gui", CLog::kWarning, "glGetString returned nullptr");
        return choice;
    }
    if (mContentView != nullptr)
        mContentView->SetOpenGLVersion(version);
    CLog::Instance()->Log("gui", CLog::kNotice, "Found OpenGl version : ", static_cast<int>(version[0] - '0'));
    if (choice == EOpenGLDriverChoice::kSoftwareRasteriser)
        CLog::Instance()->Log("gui", CLog::kNotice, "Painted in software: OpenGL is rasterised by the CPU (", renderer,
                              ")");
    return choice;
}

void ViewComp::OnContextVersionRead(const std::string& version, const std::string& renderer)
{
    const EOpenGLDriverChoice choice = JudgeDriver(version, renderer);
    if (choice == EOpenGLDriverChoice::kOpenGL)
        mRenderState->UpdateTargetImage();
    else
        ReleaseOpenGLContext(); // the toolkit paints in software
    if (choice != EOpenGLDriverChoice::kUnreadable)
        CLog::Instance()->Log("timing", CLog::kNotice, "[Images] Total Loading time : ",
                              KelvoraImageManager::Instance()->GetTotalLoadingTime(), " ms.");
}

void ViewComp::newOpenGLContextCreated()
{
    const SOpenGLDriverTexts driver{ReadGLString(juce::gl::GL_VERSION), ReadGLString(juce::gl::GL_RENDERER)};
    OpenGLDriverProbe::Remember(driver);
    std::string version = ReadVersionOverride();
    if (version.empty())
        version = driver.mVersion;
    const std::string renderer = driver.mRenderer;
    mContextUsable = ChooseOpenGLDriver(version, renderer, IsSoftwareRasteriserAccepted()) ==
                     EOpenGLDriverChoice::kOpenGL;
    mContextPending = true;
    juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
    std::weak_ptr<ViewComp*> alive = mAlive;
    juce::MessageManager::callAsync([alive, context, version, renderer] {
        const std::shared_ptr<ViewComp*> view = alive.lock();
        // A context replaced meanwhile is judged by its own call.
        if (view == nullptr || (*view)->mOpenGLContext.get() != context)
            return;
        try
        {
            (*view)->OnContextVersionRead(version, renderer);
        }
        catch (const std::exception& error)
        {
            CLog::Instance()->Log("gui", CLog::kError, "OpenGL version check: ", error.what());
        }
    });
    // The toolkit leaves a new context current on its render thread and releases only the ones
    // a frame activated; a frame cut short by a close keeps it there. The driver frees a context
    // only once no thread holds it, and the render thread ends at the close while holding it:
    // every editor opening would keep one context and its buffers for good. Frames activate the
    // context themselves.
    juce::OpenGLContext::deactivateCurrentContext();
}

float ViewComp::ScaleOfDisplayAt(juce::Point<int> point) const
{
    const std::vector<SDisplay> displays = GetDisplayList().GetDisplays();
    const SDisplay* display = FindDisplayForPoint(displays, point);
    return display == nullptr ? 0.0f : static_cast<float>(display->mScale);
}

void ViewComp::renderOpenGL()
{
    if (!mOpenGLEnabled.load() || mRenderState == nullptr || !mContextUsable.load())
        return;
    // The tree, its bounds and the displays are read only while the message thread is held:
    // JUCE holds it in every frame started from a repaint (and can abort it to detach).
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || !messages->currentThreadHasLockedMessageManager())
        return;
    if (!ShouldRenderFrame() || !isVisible())
        return;
    if (mContextPending.exchange(false))
        SetOpenGLRendering();

    const std::vector<SDisplay> displays = GetDisplayList().GetDisplays();
    if (const SDisplay* display = FindDisplayForPoint(displays, getScreenBounds().getCentre()))
    {
        const float scale = static_cast<float>(display->mScale);
        if (scale > 0.0f && scale != mRenderState->mRenderScale.load())
            mRenderState->mRenderScale = scale;
    }
    float desktopScale = 1.0f;
    for (const SDisplay& display : displays)
        desktopScale = std::max(desktopScale, static_cast<float>(display.mScale));
    mRenderState->mDesktopScale = desktopScale;

    // The painted components come over this frame; where a layout leaves a place unpainted for
    // OpenGL content, the content is drawn on black, not on what the last frame left.
    juce::gl::glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    juce::gl::glClear(juce::gl::GL_COLOR_BUFFER_BIT | juce::gl::GL_DEPTH_BUFFER_BIT);
    mRenderState->SetOwnerBounds(getBoundsInParent());
    juce::Rectangle<int> clip = getBoundsInParent();
    mRenderState->PushClip(clip);
    RenderOpenGLChildren({0, 0});
    mRenderState->PopClip();
    mFrameRendered = true;
    ++mRenderedFrames;
}

void ViewComp::openGLContextClosing()
{
    // The message thread waits in detach meanwhile, so the tree holds still.
    ReleaseOpenGLResources();
    mRenderState->ReleaseShaderPrograms();
    mFrameRendered = false;
}

bool ViewComp::ShouldRenderFrame()
{
    return mContentView == nullptr || mContentView->ShouldRenderOpenGL();
}

// ---- Size ----
int ViewComp::GetAvailableDisplayHeight() const
{
    const std::vector<SDisplay> displays = GetDisplayList().GetDisplays();
    const SDisplay* display = FindDisplayForPoint(displays, getScreenPosition());
    // Without a known display nothing limits the height.
    if (display == nullptr || display->mUserArea.getHeight() <= 0)
        return std::numeric_limits<int>::max() / 2;
    return display->mUserArea.getHeight() - kDisplayTitleMargin - getY();
}

void ViewComp::SetSize(int width, int height)
{
    mRequestedHeight = height;
    const int limit = GetAvailableDisplayHeight();
    if (mInLayout)
    {
        setBounds(getX(), getY(), width, std::min(height, limit));
        return;
    }
    mInLayout = true;
    setBounds(getX(), getY(), width, std::min(height, limit));
    mInLayout = false;
    LayoutContent();
}

void ViewComp::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mRenderState->SetOwnerBounds(getBounds());
    mRenderState->UpdateTargetImage();
    if (!mInLayout)
        LayoutContent();
}

void ViewComp::LayoutContent()
{
    if (mContentView != nullptr)
        mContentView->setBounds(0, 0, getWidth(), getHeight() + mContentView->GetToolbarHeight());
}

void ViewComp::OnDisplayChanged()
{
    SmartComponent::OnDisplayChanged();
    if (getWidth() > 0 && getHeight() > 0)
    {
        const float scale = ScaleOfDisplayAt(getScreenBounds().getCentre());
        if (scale > 0.0f)
            mRenderState->mRenderScale = scale;
    }
    mRenderState->UpdateTargetImage();
}
} // namespace JuceKelvoraLib::DeclarativeUI
