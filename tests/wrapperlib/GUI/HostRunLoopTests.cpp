// The host's run loop serving the editor's descriptors, as a host does: only a descriptor that
// announces data is served. A window event that a round trip of the editor's own read into
// Xlib's queue (the descriptor no longer announces it) must still reach its window.

#include "wrapperlib/src/GUI/HostRunLoop.h"
#include "wrapperlib/src/GUI/X11WindowState.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

// Last: Xlib's macros would break the headers above.
#include "tests/support/HostWindowFakes.h"

namespace
{
// A window the test never maps; it counts the window manager's requests to close it.
class ClosableWindow final : public juce::Component
{
public:
    void userTriedToCloseWindow() override { ++mCloseRequests; }
    int mCloseRequests = 0;
};

class HostRunLoopTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        mRunLoop.Detach();
        mWindow.reset();
        if (mX != nullptr)
            XCloseDisplay(mX);
    }

    // The window manager's request to close the window, sent through a connection of the
    // test's own and handled by the server before this returns.
    void SendCloseRequest()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<::Window>(reinterpret_cast<uintptr_t>(mWindow->getWindowHandle()));
        event.xclient.message_type = XInternAtom(mX, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(mX, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(mX, event.xclient.window, False, NoEventMask, &event);
        XSync(mX, False);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    ::Display* mX = XOpenDisplay(nullptr);
    std::unique_ptr<ClosableWindow> mWindow;
    HostFakes::FakeFrame mFrame;
    WrapperLib::HostRunLoop mRunLoop;
};

TEST_F(HostRunLoopTest, AWindowEventReadAheadByARoundTripReachesTheWindowWhenAnotherDescriptorIsServed)
{
    if (mX == nullptr)
        GTEST_SKIP() << "needs an X server (scripts/xvfb-run-with-atoms)";
    mWindow = std::make_unique<ClosableWindow>();
    mWindow->setSize(100, 60);
    mWindow->addToDesktop(juce::ComponentPeer::windowHasCloseButton);
    mRunLoop.Attach(&mFrame);
    const int displayFd = WrapperLib::JuceX11Descriptor();
    ASSERT_NE(displayFd, -1);
    int otherFd = -1;
    for (const auto& [handler, fd] : mFrame.mHandlers)
        if (fd != displayFd)
            otherFd = fd;
    ASSERT_NE(otherFd, -1) << "the message queue's descriptor is registered with the host";
    // What the window's creation made is handled before the request comes.
    mFrame.mHandlers.front().first->onFDIsSet(displayFd);

    SendCloseRequest();
    // A round trip on JUCE's connection, the query of the window a timer makes: its reply
    // comes after the request, which Xlib reads into its queue on the way.
    EXPECT_FALSE(WrapperLib::IsX11WindowViewable(*mWindow));
    ASSERT_TRUE(WrapperLib::HasX11EventsReadAhead()) << "the request waits in Xlib's queue";
    ASSERT_EQ(mWindow->mCloseRequests, 0);

    // The host serves the message queue's descriptor (a timer's tick): the request is handled.
    mFrame.mHandlers.front().first->onFDIsSet(otherFd);
    EXPECT_EQ(mWindow->mCloseRequests, 1) << "the request waited in Xlib's queue for unrelated X traffic";
}
} // namespace
