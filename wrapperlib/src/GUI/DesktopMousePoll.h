#pragma once

// JUCE's desktop polls the mouse position every 100 ms (an X server round trip each) for as long
// as any global mouse listener exists, and every text editor of the toolkit is one for its whole
// life: an editor with a text box woke its process ten times a second, shown or hidden. Nothing
// needs the poll while no editor of the process is awake (all hidden or removed): it stops with
// the last editor that sleeps and starts again, where a listener wants it, with the first that
// wakes. The toolkit starts it itself again when a listener comes or goes meanwhile.

namespace WrapperLib
{
class DesktopMousePoll
{
public:
    // One editor more (true) or less (false) is awake; on the message thread.
    static void EditorAwake(bool awake);
    static bool IsPolling();
};
} // namespace WrapperLib
