/*
 * Slides layout items from a start to a target position on a timer. Add queues a move and starts
 * the timer, Tick advances the moves by elapsed time, and when none is left running it stops the
 * timer and applies the items' requested visibility. A smaller container size handed to
 * SetLayoutSize is held as pending until a slide finishes.
 */
#include "jucekelvoralib/src/actions/layout/LayoutMoves.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/Log.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

// The steady clock never goes back when the system time is changed, so elapsed times cannot turn
// negative.
int64_t SteadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads the digits at the start and ignores what follows: " +250ms" gives 250. Empty text, a minus
// sign or no digit gives 0, which ReadTiming refuses.
int32_t LeadingInteger(const std::string& text, int32_t most)
{
    // Leading blanks and a sign as the C reader takes them; digits beyond the cap saturate.
    size_t begin = text.find_first_not_of(" \t\n\r\f\v");
    if (begin == std::string::npos)
        return 0;
    if (text[begin] == '+')
        ++begin;
    else if (text[begin] == '-')
        return 0;
    int64_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + text.size();
    const auto digitsEnd = std::find_if(first, last, [](char c) { return c < '0' || c > '9'; });
    if (digitsEnd == first)
        return 0;
    // The range holds nothing but digits and at least one, so the only possible failure is a
    // number too large for int64_t.
    if (std::from_chars(first, digitsEnd, value).ec != std::errc())
        return most;
    return static_cast<int32_t>(std::min<int64_t>(value, most));
}

void LayoutMoves::ReadTiming(const XmlTools::Node* child, const std::vector<Layout::LayoutItem>& items,
                             const std::string& layoutName)
{
    const XmlTools::Attribute* title = Own(child, "title");
    const XmlTools::Attribute* time = Own(child, "time-ms");
    const XmlTools::Attribute* steps = Own(child, "nb-step");
    if (title == nullptr || time == nullptr || steps == nullptr)
        return;
    const std::string name = ValueOf(title);
    // Only a child that names one of the items counts. The timing is shared by all slides, so the
    // last valid child read decides it.
    if (std::none_of(items.begin(), items.end(), [&](const Layout::LayoutItem& item) {
            return item.component != nullptr && item.component->getName().toStdString() == name;
        }))
        return;
    const int32_t timeMs = LeadingInteger(ValueOf(time), kMaxTimeMs);
    const int32_t nbStep = LeadingInteger(ValueOf(steps), kMaxNbStep);
    if (timeMs < 1 || nbStep < 1)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Layout ", layoutName, ": item ", name,
                                          " has time-ms \"", ValueOf(time), "\" and nb-step \"", ValueOf(steps),
                                          "\"; both must be at least 1, the timing is left as it was");
        return;
    }
    SetTiming(timeMs, nbStep);
}

// The lower bound of 1 matters: AdvanceMove divides by mTimeMs and Tick by mNbStep.
void LayoutMoves::SetTiming(int32_t timeMs, int32_t nbStep)
{
    mTimeMs = std::clamp(timeMs, 1, kMaxTimeMs);
    mNbStep = std::clamp(nbStep, 1, kMaxNbStep);
}

void LayoutMoves::Add(const ItemMove& move)
{
    mTimer.stopTimer();
    mMoves.push_back(move);
    mTimer.startTimer(0);
}

void LayoutMoves::AdvanceMove(ItemMove& move, int64_t now, const std::vector<Layout::LayoutItem>& items,
                              SmartComponent* layoutComponent)
{
    if (move.startX == move.targetX && move.startY == move.targetY)
    {
        move = ItemMove();
        return;
    }
    // Counted in whole milliseconds: 16,700,000 ns adds 16.
    move.elapsedMs += static_cast<double>((now - move.lastTickTime) / 1000000);
    move.lastTickTime = now;
    const double f = move.elapsedMs / mTimeMs;
    const auto along = [f](int32_t start, int32_t target) {
        // From 100 to 40 over 200 ms, 50 ms elapsed gives 85. A late tick at 240 ms would compute
        // 28 and is held at 40, so an item never overshoots in either direction.
        const auto value = static_cast<int32_t>(start + (target - start) * f);
        return target >= start ? std::min(value, target) : std::max(value, target);
    };
    // The layout may have dropped its items since the move was added, so the index is checked at
    // each tick.
    if (move.itemIndex >= 0 && static_cast<size_t>(move.itemIndex) < items.size())
    {
        SmartComponent* component = items[static_cast<size_t>(move.itemIndex)].component;
        component->setBounds(along(move.startX, move.targetX), along(move.startY, move.targetY),
                             component->getWidth(), component->getHeight());
        component->repaint();
    }
    if (move.elapsedMs <= mTimeMs)
    {
        ++move.tickCount;
        return;
    }
    // Finished before the resize: the layout may add or drop slides from it.
    move = ItemMove();
    if (mPendingWidth != -1 && mPendingHeight != -1 && layoutComponent != nullptr)
    {
        const int width = mPendingWidth;
        const int height = mPendingHeight;
        // Cleared before the call, so that a size left pending during SetSize is not wiped
        // afterwards.
        mPendingWidth = -1;
        mPendingHeight = -1;
        layoutComponent->SetSize(width, height);
    }
}

void LayoutMoves::Tick(const std::vector<Layout::LayoutItem>& items, SmartComponent* layoutComponent)
{
    if (mMoves.empty())
        return;
    // One reading for all moves keeps slides that run together in step.
    const int64_t now = mClock();
    // By index: a resize of the layout component may make the layout drop its items and clear
    // the slides.
    for (size_t i = 0; i < mMoves.size(); ++i)
    {
        // Zero marks a move not yet ticked. Its time starts now, so the wait between Add and the
        // first tick is not counted.
        if (mMoves[i].lastTickTime == 0)
            mMoves[i].lastTickTime = now;
        AdvanceMove(mMoves[i], now, items, layoutComponent);
    }
    const bool running =
        std::any_of(mMoves.begin(), mMoves.end(), [](const ItemMove& move) { return move.tickCount != -1; });
    if (running)
    {
        if (!mTimer.isTimerRunning())
            mTimer.startTimer(mTimeMs / mNbStep);
        return;
    }
    mMoves.clear();
    mTimer.stopTimer();
    // Left until all slides are done, so an item being hidden does not vanish in mid-slide.
    for (const Layout::LayoutItem& item : items)
        item.component->ApplyRequestedVisibility();
}

void LayoutMoves::SetLayoutSize(SmartComponent* layoutComponent, bool loading, int width, int height)
{
    if (layoutComponent == nullptr)
        return;
    // Growth in both directions applies at once, anything else waits: at 300 by 100, a request for
    // 300 by 120 is immediate, while 300 by 80 or 400 by 80 is kept pending. A later request
    // replaces the pending one.
    if (loading || (width >= layoutComponent->getWidth() && height >= layoutComponent->getHeight()))
    {
        layoutComponent->SetSize(width, height);
        return;
    }
    mPendingWidth = width;
    mPendingHeight = height;
}

// Touches no component, so it can be called once the items are gone.
void LayoutMoves::Clear()
{
    mMoves.clear();
    mTimer.stopTimer();
}

// While slides run, Tick applies the visibility at their end; this covers the case where there is
// nothing to wait for.
void LayoutMoves::SettleIfIdle(const std::vector<Layout::LayoutItem>& items)
{
    if (!mMoves.empty())
        return;
    for (const Layout::LayoutItem& item : items)
        item.component->ApplyRequestedVisibility();
}
} // namespace JuceKelvoraLib
