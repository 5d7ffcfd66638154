#pragma once

// The VST2 face of the instance's editor view: the host's editor opcodes become the view's
// calls, the host's window its X11 parent, and the host's idle calls its run loop.

#include "platform/vst2/Vst2Interface.h"
#include "platform/vst2/Vst2RunLoop.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Vst2
{
class Editor final : public Steinberg::IPlugFrame
{
public:
    // The controller and the host outlive the editor.
    Editor(Steinberg::Vst::IEditController* controller, Effect* effect, HostCallback host,
           RunLoop::Clock clock = {});
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Creates a view and releases it at once: whether the controller offers an editor.
    bool Probe();

    // The opcodes' answers. GetRect stores a pointer to the kept rectangle in *rect.
    intptr_t GetRect(Rect** rect);
    // A null window, or a second open without a close, answers 0 and changes nothing.
    intptr_t Open(void* window);
    // Harmless without an open editor.
    intptr_t Close();
    void Idle() { mRunLoop.Idle(); }

    bool IsOpen() const { return mOpen; }
    RunLoop& GetRunLoop() { return mRunLoop; }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    // Owned by the wrapper, which outlives the view's references.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    bool EnsureView();
    void KeepSize(const Steinberg::ViewRect& size);

    Steinberg::Vst::IEditController* mController;
    Effect* mEffect;
    HostCallback mHost;
    RunLoop mRunLoop;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    Rect mRect;
    bool mOpen = false;
};
} // namespace Vst2
