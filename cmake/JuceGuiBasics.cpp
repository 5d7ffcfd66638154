// JUCE's user interface module, compiled whole, and the window of JuceIdleWindow.h, which needs
// the module's X11 window class (defined in the module's source only).
#include <juce_gui_basics/juce_gui_basics.cpp>

#include "JuceIdleWindow.h"

namespace
{
// The window's timer and its rate update are private to the toolkit's window: an explicit
// instantiation may name them (access is not checked there), and the friend it defines hands the
// member pointers out.
template <class Tag, auto Member>
struct SReach
{
    friend constexpr auto Reached(Tag) { return Member; }
};
struct SVBlankTimer
{
    friend constexpr auto Reached(SVBlankTimer);
};
struct SVBlankRate
{
    friend constexpr auto Reached(SVBlankRate);
};
template struct SReach<SVBlankTimer, &juce::LinuxComponentPeer::vBlankManager>;
template struct SReach<SVBlankRate, &juce::LinuxComponentPeer::updateVBlankTimer>;

class IdleWindowPeer final : public juce::LinuxComponentPeer, private juce::ComponentPeer::VBlankListener
{
public:
    IdleWindowPeer(juce::Component& component, int styleFlags, ::Window parent)
        : LinuxComponentPeer(component, styleFlags, parent)
    {
        addVBlankListener(this);
    }

    ~IdleWindowPeer() override { removeVBlankListener(this); }

    // Every region to draw comes here: the components' repaints and the X server's exposures.
    void repaint(const juce::Rectangle<int>& area) override
    {
        LinuxComponentPeer::repaint(area);
        mIdleTicks = 0;
        if (getNativeHandle() != nullptr && !Timer().isTimerRunning())
            (this->*Reached(SVBlankRate{}))();
    }

    bool IsTimerRunning() { return Timer().isTimerRunning(); }

    void TickSoon()
    {
        if (getNativeHandle() == nullptr)
            return;
        mIdleTicks = 0;
        mTickingSoon = true;
        Timer().startTimer(1);
    }

private:
    juce::Timer& Timer() { return this->*Reached(SVBlankTimer{}); }

    // Called at each tick before the window dispatches its repaints: with no image in flight at
    // the X server, that dispatch draws every region left, so the timer may stop with it.
    void onVBlank() override
    {
        if (mTickingSoon)
        {
            mTickingSoon = false;
            (this->*Reached(SVBlankRate{}))();
        }
        if (++mIdleTicks < VexoJuce::kIdleWindowTicks || vBlankListeners.size() > 1)
            return;
        const auto window = (::Window) getNativeHandle();
        if (window == 0 || juce::XWindowSystem::getInstance()->getNumPaintsPendingForWindow(window) > 0)
            return;
        Timer().stopTimer();
    }

    int mIdleTicks = 0;
    bool mTickingSoon = false;
};
} // namespace

namespace VexoJuce
{
juce::ComponentPeer* CreateIdleWindowPeer(juce::Component& component, int styleFlags, void* parentWindow)
{
    return new IdleWindowPeer(component, styleFlags, (::Window) parentWindow);
}

bool IsWindowTimerRunning(juce::ComponentPeer& peer)
{
    auto* idle = dynamic_cast<IdleWindowPeer*>(&peer);
    return idle == nullptr || idle->IsTimerRunning();
}

void TickSoon(juce::ComponentPeer& peer)
{
    if (auto* idle = dynamic_cast<IdleWindowPeer*>(&peer))
        idle->TickSoon();
}
} // namespace VexoJuce
