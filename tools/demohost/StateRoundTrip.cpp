/*
 * Compares two captures of a plug-in's state byte by byte, with queued messages delivered between
 * the restore and the second capture so that their effects are in it.
 */
#include "StateRoundTrip.h"

#include "MessagePump.h"

#include <algorithm>

namespace DemoHost
{
namespace
{
juce::int64 FirstDifference(const juce::MemoryBlock& first, const juce::MemoryBlock& second)
{
    const size_t common = std::min(first.getSize(), second.getSize());
    const auto* a = static_cast<const char*>(first.getData());
    const auto* b = static_cast<const char*>(second.getData());
    const auto mismatch = std::mismatch(a, a + common, b);
    if (mismatch.first != a + common)
        return mismatch.first - a;
    // When one block is a prefix of the other, the shorter length is the offset: 100 bytes against
    // 104 that begin alike give 100.
    return first.getSize() == second.getSize() ? -1 : static_cast<juce::int64>(common);
}
} // namespace

SStateRoundTrip CheckStateRoundTrip(juce::AudioPluginInstance& plugin)
{
    SStateRoundTrip result;
    juce::MemoryBlock first;
    plugin.getStateInformation(first);
    plugin.setStateInformation(first.getData(), static_cast<int>(first.getSize()));
    // What the restore sets off (parameter updates, restart requests) reaches the host as messages.
    if (!DeliverPendingMessages())
        return result;
    juce::MemoryBlock second;
    plugin.getStateInformation(second);

    // Set only after the second capture, so a result returned early is never Same().
    result.mCompleted = true;
    result.mFirstSize = first.getSize();
    result.mSecondSize = second.getSize();
    result.mFirstDifference = FirstDifference(first, second);
    return result;
}
} // namespace DemoHost
