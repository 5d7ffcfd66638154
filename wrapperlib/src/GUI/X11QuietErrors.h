#pragma once

// Requests of our own X connections about windows that another client may destroy at any
// moment (the host's window, its ancestors): a plug-in may have no X error handler of JUCE's,
// and Xlib's default one ends the process.

namespace WrapperLib
{
// While it lives, errors of that connection are dropped; any other connection's go to the
// handler that was there before. On leaving, every reply and error of the requests made in the
// scope has arrived. Message thread only; scopes do not nest.
class X11QuietErrors
{
public:
    explicit X11QuietErrors(void* display);
    ~X11QuietErrors();
    X11QuietErrors(const X11QuietErrors&) = delete;
    X11QuietErrors& operator=(const X11QuietErrors&) = delete;

private:
    void* mDisplay;
};
} // namespace WrapperLib
