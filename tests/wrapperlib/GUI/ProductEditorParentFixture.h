// The product's editor attached, as a host attaches it, to a test-made X parent window whose
// run loop alone serves its messages and timers. Include it last: Xlib's macros would break
// the headers after it.
#pragma once

#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"

#include "HostWindowFakes.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ProductLayoutSupport
{
class ProductEditorParentTest : public ProductEditorTest
{
protected:
    void TearDown() override
    {
        Detach();
        ProductEditorTest::TearDown();
    }

    void Detach()
    {
        if (mAttached && mView != nullptr)
        {
            mView->removed();
            mView->setFrame(nullptr);
        }
        mAttached = false;
    }

    // The editor in the parent window; null without an X server.
    WrapperLib::JucedBaseView* Attach()
    {
        auto* view = dynamic_cast<WrapperLib::JucedBaseView*>(mView);
        if (view == nullptr || !mParent.IsOpen())
            return nullptr;
        mView->setFrame(&mFrame);
        if (mView->attached(mParent.Handle(), Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultOk)
            return nullptr;
        mAttached = true;
        return view;
    }

    // Serves the window until the editor has drawn an OpenGL frame; false when none came.
    bool ServeUntilFirstFrame(JuceKelvoraLib::DeclarativeUI::ViewComp& root)
    {
        return mFrame.ServeUntil([&] {
            if (root.GetRenderedFrameCount() > 0)
                return true;
            root.RequestOpenGLFrame();
            return false;
        });
    }

    HostFakes::ParentWindow mParent{1400, 1000};
    HostFakes::FakeFrame mFrame;
    bool mAttached = false;
};
} // namespace ProductLayoutSupport
#endif
