#pragma once

// Hears when the host's window or one of its ancestors is mapped, unmapped or reparented,
// without polling: a connection of its own to the X server listens to their structure events,
// and JUCE's event loop (and so the host's run loop) serves its descriptor. A hidden editor
// can then sleep with no timer and still wake when the host shows it again.

#include <functional>
#include <vector>

namespace WrapperLib
{
class X11MapWatcher
{
public:
    // Called on the message thread after any such event; onMove after the watched window or an
    // ancestor was moved or resized (the window may stand on another display).
    explicit X11MapWatcher(std::function<void()> onChange, std::function<void()> onMove = {});
    ~X11MapWatcher();
    X11MapWatcher(const X11MapWatcher&) = delete;
    X11MapWatcher& operator=(const X11MapWatcher&) = delete;

    // Watches the window and its ancestors up to the root; 0 stops watching. False when no
    // X server answers (nothing is watched then).
    bool Watch(unsigned long window);
    bool IsWatching() const { return mWindow != 0 && mDisplay != nullptr; }
    // The watched window and all its ancestors are mapped; true while nothing is watched.
    bool IsShown();

private:
    void OnReadable();
    void SelectAncestors();
    void Close();

    std::function<void()> mOnChange;
    std::function<void()> mOnMove;
    void* mDisplay = nullptr;
    int mFd = -1;
    unsigned long mWindow = 0;
    std::vector<unsigned long> mSelected;
};
} // namespace WrapperLib
