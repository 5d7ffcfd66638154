#include "wrapperlib/src/GUI/DesktopMousePoll.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace WrapperLib
{
namespace
{
int sAwakeEditors = 0;

juce::Timer& Poll()
{
    // The poll is the desktop's private timer base, which only a C-style cast names.
    return *(juce::Timer*)&juce::Desktop::getInstance();
}
} // namespace

void DesktopMousePoll::EditorAwake(bool awake)
{
    sAwakeEditors += awake ? 1 : -1;
    if (sAwakeEditors < 0)
        sAwakeEditors = 0;
    if (!awake && sAwakeEditors == 0)
    {
        Poll().stopTimer();
        // The window that went posted the mouse's exit from it, whose dispatch starts the poll
        // again: it stops once more after that.
        juce::MessageManager::callAsync([] {
            if (sAwakeEditors == 0)
                Poll().stopTimer();
        });
    }
    else if (awake && sAwakeEditors == 1)
    {
        // The desktop restarts its poll as a listener's coming or going does: only if any listens.
        juce::MouseListener probe;
        juce::Desktop::getInstance().addGlobalMouseListener(&probe);
        juce::Desktop::getInstance().removeGlobalMouseListener(&probe);
    }
}

bool DesktopMousePoll::IsPolling()
{
    return Poll().isTimerRunning();
}
} // namespace WrapperLib
