/*
 * Turns the host's editor calls into calls on a single plug-in view, which is created on first
 * need by GetRect or Open and dropped by Close. The object is also the view's frame: resize
 * requests from the view go to the host, and a query for the run loop is passed to the one that
 * the host's idle calls drive. The size last reported is kept in a rectangle that the host reads
 * through a pointer.
 */
#include "platform/vst2/Vst2Editor.h"

#include <algorithm>

namespace Vst2
{
namespace
{
// The rectangle has 16-bit fields: 40000 becomes 32767 instead of wrapping to a negative number,
// and -5 becomes 0.
int16_t ToRectValue(Steinberg::int32 value)
{
    return static_cast<int16_t>(std::clamp<Steinberg::int32>(value, 0, 32767));
}
} // namespace

Editor::Editor(Steinberg::Vst::IEditController* controller, Effect* effect, HostCallback host, RunLoop::Clock clock)
    : mController(controller), mEffect(effect), mHost(host), mRunLoop(std::move(clock))
{
}

Editor::~Editor()
{
    // Detaches an open view while the frame and run loop still exist. A view made by GetRect but
    // never opened is left by Close and released on the next line.
    Close();
    mView = nullptr;
}

bool Editor::Probe()
{
    if (mController == nullptr)
        return false;
    Steinberg::IPlugView* view = mController->createView(Steinberg::Vst::ViewType::kEditor);
    if (view == nullptr)
        return false;
    view->release();
    return true;
}

bool Editor::EnsureView()
{
    if (mView)
        return true;
    if (mController == nullptr)
        return false;
    Steinberg::IPlugView* view = mController->createView(Steinberg::Vst::ViewType::kEditor);
    if (view == nullptr)
        return false;
    // createView hands over one reference, and owned takes it without adding another.
    mView = Steinberg::owned(view);
    Steinberg::ViewRect size;
    if (mView->getSize(&size) == Steinberg::kResultOk)
        KeepSize(size);
    return true;
}

// Keeps the extent and drops the position: left 10, right 110 becomes left 0, right 100.
void Editor::KeepSize(const Steinberg::ViewRect& size)
{
    mRect.top = 0;
    mRect.left = 0;
    mRect.bottom = ToRectValue(size.getHeight());
    mRect.right = ToRectValue(size.getWidth());
}

intptr_t Editor::GetRect(Rect** rect)
{
    if (rect == nullptr || !EnsureView())
        return 0;
    if (mOpen)
    {
        Steinberg::ViewRect size;
        if (mView->getSize(&size) == Steinberg::kResultOk)
            KeepSize(size);
    }
    *rect = &mRect;
    return 1;
}

intptr_t Editor::Open(void* window)
{
    if (window == nullptr || mOpen || !EnsureView())
        return 0;
    // Set before attaching, because a view may ask its frame for the run loop while it attaches.
    // After a failure the view is kept for another try.
    mView->setFrame(this);
    if (mView->attached(window, Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultOk)
    {
        mView->setFrame(nullptr);
        return 0;
    }
    mOpen = true;
    Steinberg::ViewRect size;
    if (mView->getSize(&size) == Steinberg::kResultOk)
        KeepSize(size);
    return 1;
}

intptr_t Editor::Close()
{
    if (!mOpen)
        return 0;
    // Cleared first, so that a Close arriving from within removed() does nothing.
    mOpen = false;
    // The frame is taken away only after removal, so the view can still unregister from the run
    // loop.
    mView->removed();
    mView->setFrame(nullptr);
    mView = nullptr;
    return 1;
}

Steinberg::tresult PLUGIN_API Editor::resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr || view != mView.get())
        return Steinberg::kInvalidArgument;
    // The host is told the clamped size, while the view receives newSize as it came.
    KeepSize(*newSize);
    // The host resizes its window; the view follows whatever it answered.
    if (mHost != nullptr)
        mHost(mEffect, kHostSizeWindow, mRect.right, mRect.bottom, nullptr, 0.0f);
    return view->onSize(newSize);
}

Steinberg::tresult PLUGIN_API Editor::queryInterface(const Steinberg::TUID iid, void** object)
{
    if (object == nullptr)
        return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::IPlugFrame::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
    {
        *object = static_cast<Steinberg::IPlugFrame*>(this);
        return Steinberg::kResultOk;
    }
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IRunLoop::iid))
        return mRunLoop.queryInterface(iid, object);
    *object = nullptr;
    return Steinberg::kNoInterface;
}
} // namespace Vst2
