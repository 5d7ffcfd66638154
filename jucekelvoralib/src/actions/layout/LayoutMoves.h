#pragma once

// The slides of the animated layouts: each item component takes its new size at once and
// glides from where it was to its new place over a fixed time read from a steady clock, so a
// slide lasts as long whatever the tick rate. One engine serves every layout that animates.

#include "jucekelvoralib/src/actions/layout/Layout.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class SmartComponent;
}

// Nanoseconds of a steady clock; tests set their own.
using NanoClock = std::function<int64_t()>;
int64_t SteadyNanos();

class LayoutMoves
{
public:
    static constexpr int32_t kDefaultTimeMs = 500;
    static constexpr int32_t kDefaultNbStep = 10;
    static constexpr int32_t kMaxTimeMs = 600000;
    static constexpr int32_t kMaxNbStep = 10000;

    struct ItemMove
    {
        int32_t startX = -1;
        int32_t startY = -1;
        int32_t targetX = -1;
        int32_t targetY = -1;
        int32_t tickCount = -1;
        int32_t itemIndex = -1;
        int64_t lastTickTime = 0;
        double elapsedMs = 0.0;
    };

    explicit LayoutMoves(juce::Timer& timer) : mTimer(timer) {}

    // "time-ms" and "nb-step" of a "smartcomponent" child naming one of the items; a value
    // below 1 keeps the default with a warning, a larger one is capped.
    void ReadTiming(const XmlTools::Node* child, const std::vector<Layout::LayoutItem>& items,
                    const std::string& layoutName);
    void SetTiming(int32_t timeMs, int32_t nbStep);

    // Restarts the timer at its shortest interval with one more slide.
    void Add(const ItemMove& move);
    // One tick over every slide; the layout's items and component as they are now.
    void Tick(const std::vector<Layout::LayoutItem>& items, DeclarativeUI::SmartComponent* layoutComponent);
    // Grows at once, shrinks when a slide ends.
    void SetLayoutSize(DeclarativeUI::SmartComponent* layoutComponent, bool loading, int width, int height);
    // The items are gone: no slide may reach them.
    void Clear();
    // The items' toolkit visibility as requested, after a pass that moved nothing.
    void SettleIfIdle(const std::vector<Layout::LayoutItem>& items);

    std::vector<ItemMove>& Moves() { return mMoves; }
    int32_t GetTimeMs() const { return mTimeMs; }
    int32_t GetNbStep() const { return mNbStep; }
    void SetClock(NanoClock clock) { mClock = std::move(clock); }

private:
    void AdvanceMove(ItemMove& move, int64_t now, const std::vector<Layout::LayoutItem>& items,
                     DeclarativeUI::SmartComponent* layoutComponent);

    juce::Timer& mTimer;
    std::vector<ItemMove> mMoves;
    int32_t mPendingWidth = -1;
    int32_t mPendingHeight = -1;
    int32_t mTimeMs = kDefaultTimeMs;
    int32_t mNbStep = kDefaultNbStep;
    NanoClock mClock = &SteadyNanos;
};

// The leading decimal digits of a text, 0 without any, capped at `most`.
int32_t LeadingInteger(const std::string& text, int32_t most);
} // namespace JuceKelvoraLib
