/*
 * Fits the editor's root view to its display and gives layouts named signals and slots. The size
 * checks meet in UpdateSize, run by the updater's timer or at once by the OptimizeSize slot; a
 * resize only asks for a check. The updater exists while an editor view is the content and either
 * repeats every 100 ms or fires once per request, as PollsSize decides. A setter that changes an
 * input of PollsSize must therefore apply the running state again.
 */
#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/StandaloneHostNotifier.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Log.h"

#include <algorithm>
#include <exception>

namespace WrapperLib
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;

namespace
{
// What the stand-alone host hears when the user asks for its audio settings.
constexpr int32_t kOpenAudioSettingsKind = 0;

template <class Call>
void Guarded(const char* what, Call&& call)
{
    // A slot or a timer of the editor must never let an exception reach the toolkit.
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "JucedViewComp::", what, " : ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("gui", CLog::kError, "JucedViewComp::", what, " : unknown exception");
    }
}
} // namespace

void SizeUpdaterTimer::timerCallback()
{
    // While this is set, a resize made by the check is only noted in mRequestedAgain, and the
    // branches below settle the timer's next state in one place.
    mChecking = true;
    mRequestedAgain = false;
    Guarded("UpdateSize", [this] { mOwner->UpdateSize(); });
    // Reached even when the check threw, since Guarded returns; otherwise later requests would
    // only be noted and would start no timer.
    mChecking = false;
    // A JUCE timer repeats until stopped. One started with 1 ms must be set back to 100 ms when
    // polling and stopped when not, or it would go on checking every millisecond.
    if (mOwner->PollsSize())
    {
        if (getTimerInterval() != kPeriodMilliseconds)
            startTimer(kPeriodMilliseconds);
    }
    else if (mRequestedAgain)
        startTimer(1); // the check's own resize changes what it found
    else
        stopTimer();
}

// Requests made before the tick fires merge into one check. A running timer is not restarted, as
// that would put the coming check off each time.
void SizeUpdaterTimer::Request()
{
    // A one-shot tick: the check comes after the change that asked for it is complete.
    if (mChecking)
        mRequestedAgain = true;
    else if (!isTimerRunning())
        startTimer(1);
}

JucedViewComp::JucedViewComp(const std::string& name) : ViewComp(name)
{
    RegisterSignalsAndSlots();
}

JucedViewComp::~JucedViewComp()
{
    // Ends the ticks while the members and the base class are still whole, and makes a later size
    // request return at once.
    mSizeUpdater.reset();
}

// Each slot is wrapped in Guarded under its own name, which is copied into the slot for the log.
// The registered callable takes no arguments, so only void() slots can be added this way.
template <class Sig>
void JucedViewComp::AddSlot(const char* name, std::function<Sig> call)
{
    const std::string slotName = name;
    RegisterSlot<Sig>(slotName, DUI::e_void_void, DUI::Slot<Sig>([call, slotName] {
                          Guarded(slotName.c_str(), call);
                      }));
}

// Runs from the constructor, before there is any content. The slots that need the editor view
// therefore look it up at each call and do nothing while none is open.
void JucedViewComp::RegisterSignalsAndSlots()
{
    RegisterSignal<void()>("CurrentGuiNotActivated", DUI::e_void_void, &mCurrentGuiNotActivated);
    RegisterSignal<void(const std::string&)>("CurrentGuiVariation", DUI::e_void_string, &mCurrentGuiVariation);
    RegisterSignal<void()>("CurrentGuiBuildInvalid", DUI::e_void_void, &mCurrentGuiBuildInvalid);
    RegisterSignal<void(int)>("CurrentSlotEdited", DUI::e_void_int, &mCurrentSlotEdited);
    RegisterSignal<void()>("KeyPressedEchap", DUI::e_void_void, &mKeyPressedEchap);
    RegisterSignal<void(int)>("SetAudioSettingsEnabled", DUI::e_void_int, &mSetAudioSettingsEnabled);
    RegisterSignal<void()>("GuiLoaded", DUI::e_void_void, &mGuiLoaded);
    RegisterSignal<void(int)>("CanOptimizeSize", DUI::e_void_int, &mCanOptimizeSizeSignal);
    RegisterSignal<void()>("BaseViewLoaded", DUI::e_void_void, &mBaseViewLoaded);

    AddSlot<void()>("OpenAudioSettings", [this] {
        // The stand-alone host attaches to the controller's notifier (through its bridge), which
        // the editor's preset manager hands out; with none attached the request is dropped.
        if (JucedBaseView* view = GetEditorView())
            if (DUI::UIBuilder* builder = view->GetUIBuilder())
                if (JuceKelvoraLib::IPresetManager* presets = builder->GetPresetManager())
                    if (StandaloneHostNotifier* notifier = presets->GetStandaloneHostNotifier())
                        notifier->NotifyHost(kOpenAudioSettingsKind, nullptr);
    });
    AddSlot<void()>("OpenAbout", [this] {
        if (JucedBaseView* view = GetEditorView())
            view->OpenAboutBox();
    });
    AddSlot<void()>("OptimizeSize", [this] {
        mOptimizeSizePending = true;
        UpdateSize();
    });
    AddSlot<void()>("Automap", [this] {
        if (GetEditorView() != nullptr && mMappingManager != nullptr)
            mMappingManager->LoadCurrentSlot(2, true, true);
    });
    AddSlot<void()>("FocusSearchBar", [this] {
        if (JucedBaseView* view = GetEditorView())
            view->HandleKeyPressed(DUI::SKeyPress{juce::KeyPress('f', juce::ModifierKeys::ctrlModifier, 'f'), -1});
    });
    AddSlot<void()>("ZoomIn", [this] {
        if (JucedBaseView* view = GetEditorView())
            if (DUI::UIBuilder* builder = view->GetUIBuilder())
                builder->SelectNextResolution();
    });
    AddSlot<void()>("ZoomOut", [this] {
        if (JucedBaseView* view = GetEditorView())
            if (DUI::UIBuilder* builder = view->GetUIBuilder())
                builder->SelectPreviousResolution();
    });
}

void JucedViewComp::SetSizeUpdatesRunning(bool running)
{
    mSizeUpdatesRunning = running;
    if (mSizeUpdater == nullptr)
        return;
    if (!running)
        mSizeUpdater->stopTimer();
    else if (PollsSize())
        mSizeUpdater->startTimer(SizeUpdaterTimer::kPeriodMilliseconds);
    else
        RequestSizeUpdate(); // what changed meanwhile
}

void JucedViewComp::SetSizeChangesHeard(bool heard)
{
    mSizeChangesHeard = heard;
    // Applies the stored state again so the timer follows the new mode. When polling ends, Request
    // leaves the running 100 ms timer alone: its next tick checks once and then stops, unless that
    // check asked for another.
    SetSizeUpdatesRunning(mSizeUpdatesRunning);
}

bool JucedViewComp::PollsSize() const
{
    if (!mSizeChangesHeard || mRepaintEveryTick)
        return true;
    JucedBaseView* view = GetEditorView();
    const DUI::UIBuilder* builder = view != nullptr ? view->GetUIBuilder() : nullptr;
    return builder != nullptr && builder->IsNksHost();
}

void JucedViewComp::RequestSizeUpdate()
{
    if (mSizeUpdater == nullptr || !mSizeUpdatesRunning || PollsSize())
        return;
    mSizeUpdater->Request();
}

void JucedViewComp::SetRepaintAtEachSizeUpdate(bool repaint)
{
    mRepaintEveryTick = repaint;
    SetSizeUpdatesRunning(mSizeUpdatesRunning);
}

void JucedViewComp::resized()
{
    ViewComp::resized();
    RequestSizeUpdate();
}

JucedBaseView* JucedViewComp::GetEditorView() const
{
    return dynamic_cast<JucedBaseView*>(GetContentView());
}

void JucedViewComp::SetContentView(DUI::BaseView* view)
{
    ViewComp::SetContentView(view);
    if (dynamic_cast<JucedBaseView*>(view) != nullptr)
    {
        mSizeUpdater = std::make_unique<SizeUpdaterTimer>(this);
        // A new editor view tells again whether it hears of its window's changes.
        mSizeChangesHeard = false;
        mSizeUpdatesRunning = true;
        mSizeUpdater->startTimer(SizeUpdaterTimer::kPeriodMilliseconds);
    }
    else
    {
        mSizeUpdater.reset();
    }
    // Emitted last, so slots called by it find the content and the updater in place. Detaching
    // emits nothing.
    if (view != nullptr)
        mBaseViewLoaded();
}

std::string JucedViewComp::SplashImagePath(const std::string& name)
{
    return name.empty() ? std::string() : kSplashPrefix + name + ".jpg";
}

void JucedViewComp::SetSplashImage(const std::string& name)
{
    mCurrentGuiVariation(SplashImagePath(name));
}

void JucedViewComp::EmitCurrentGuiNotActivated()
{
    mCurrentGuiNotActivated();
}

void JucedViewComp::EmitCurrentGuiBuildInvalid()
{
    mCurrentGuiBuildInvalid();
}

void JucedViewComp::EmitCurrentSlotEdited(int slot)
{
    mCurrentSlotEdited(slot);
}

void JucedViewComp::EmitGuiLoaded()
{
    mGuiLoaded();
}

void JucedViewComp::AttachToOpenGLRenderState()
{
    // The next size update then sees a display change.
    mLastDisplayScale = 0.0f;
    ViewComp::AttachToOpenGLRenderState();
}

void JucedViewComp::LayoutContent()
{
    DUI::BaseView* content = GetContentView();
    if (content == nullptr || GetEditorView() == nullptr)
        return;
    // The root's own height leaves out the toolbar: a root of 1000 by 700 with a toolbar of 30
    // gives content of 1000 by 730.
    content->SetSizeFromRoot(getWidth(), getHeight() + content->GetToolbarHeight());
}

int JucedViewComp::UpdateBaseViewSize()
{
    DUI::BaseView* content = GetContentView();
    if (content == nullptr)
        return 0;
    const int height = getHeight() + content->GetToolbarHeight();
    content->setSize(getWidth(), height);
    return height;
}

float JucedViewComp::DisplayScaleAt(juce::Point<int> point) const
{
    const std::vector<DUI::SDisplay> displays = GetDisplayList().GetDisplays();
    const DUI::SDisplay* display = DUI::FindDisplayForPoint(displays, point);
    // 0 stands for no display found. As mLastDisplayScale also starts at 0, a display unknown from
    // the start raises no change.
    return display == nullptr ? 0.0f : static_cast<float>(display->mScale);
}

// Measures from the content's top edge to the bottom of the display's usable area: with that
// bottom at 1040 and the corner at 200, 840 is left, or 827 for an NKS host. A corner below the
// area gives 0, not a negative height. With no display known and a scale of 1.5, at least 1725 is
// assumed.
int JucedViewComp::GetAvailableDisplayHeight() const
{
    const std::vector<DUI::SDisplay> displays = GetDisplayList().GetDisplays();
    // Only without a known display is a height assumed; a known display's own height is
    // never exceeded.
    const int floor = displays.empty() ? static_cast<int>(kFallbackDisplayHeight * GetScale()) : 0;
    DUI::BaseView* content = GetContentView();
    JucedBaseView* view = GetEditorView();
    if (view != nullptr && content->isVisible())
    {
        const juce::Point<int> corner = content->getScreenPosition();
        const DUI::SDisplay* display = DUI::FindDisplayForPoint(displays, corner);
        int available = display == nullptr ? 0 : display->mUserArea.getBottom() - corner.y;
        int least = floor;
        DUI::UIBuilder* builder = view->GetUIBuilder();
        if (builder != nullptr && builder->IsNksHost())
        {
            available -= kNksBottomMargin;
            // An NKS host gets no assumed height: with no display known the result is 0, which
            // UpdateSize raises to kLeastNksHeight.
            least = 0;
        }
        return std::max(least, available);
    }
    return std::max(floor, ViewComp::GetAvailableDisplayHeight());
}

void JucedViewComp::UpdateSize()
{
    JucedBaseView* view = GetEditorView();
    DUI::UIBuilder* builder = view != nullptr ? view->GetUIBuilder() : nullptr;
    if (builder != nullptr && builder->IsNksHost())
    {
        const int most = std::max(GetAvailableDisplayHeight(), kLeastNksHeight);
        const int height = std::min(GetRequestedHeight(), most);
        // With 700 available and 900 requested, the first pass sets 700 and remembers it; while
        // both stay the same, the next pass finds the equal number and sets nothing.
        if (height != mLastMaxHeight)
            SetHeight(height);
        if (mLastMaxHeight != most)
        {
            mLastMaxHeight = most;
            repaint();
        }
    }
    if (view != nullptr)
    {
        const float scale = DisplayScaleAt(getScreenPosition());
        if (scale != mLastDisplayScale)
        {
            mLastDisplayScale = scale;
            GetContentView()->OnDisplayChanged();
        }
    }
    // Worked out after the NKS branch, which may have changed the height. With 840 available, 1000
    // requested and 700 shown, limit is 840 and the signal sends 1; once an optimization has set
    // 840, the resize asks for another check, which finds nothing to gain and sends 0.
    const int limit = std::min(GetAvailableDisplayHeight(), GetRequestedHeight());
    const bool can = limit > getHeight();
    if (can != mCanOptimizeSize)
    {
        mCanOptimizeSize = can;
        mCanOptimizeSizeSignal(can ? 1 : 0);
    }
    if (mOptimizeSizePending)
    {
        // Cleared first so that one request gives one resize. The limit is applied even when it is
        // below the current height, so the view can also shrink.
        mOptimizeSizePending = false;
        setBounds(getX(), getY(), getWidth(), limit);
    }
    if (mRepaintEveryTick)
        repaint();
}
} // namespace WrapperLib
