/*
 * Walks a list of actions with a timer, passing one to the send callback per tick, and stops
 * itself after the last.
 */
#include "wrapperlib/src/VST3/Parts/ControllerValuesSender.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

namespace WrapperLib
{
namespace
{
constexpr int kTickMs = 1;
} // namespace

void ControllerValuesSender::Start(std::vector<Entry> entries)
{
    mEntries = std::move(entries);
    mNext = 0;
    if (mEntries.empty())
        stopTimer();
    else
        startTimer(kTickMs);
}

void ControllerValuesSender::Stop()
{
    stopTimer();
    mEntries.clear();
    mNext = 0;
}

void ControllerValuesSender::timerCallback()
{
    if (mNext >= mEntries.size())
    {
        Stop();
        return;
    }
    // Copied, and the index advanced, before sending: a callback that calls Start or Stop changes
    // mEntries, and a reference into it would dangle.
    const Entry entry = mEntries[mNext++];
    JuceKelvoraLib::LoggedFailureOf("ControllerValuesSender", "timerCallback", [&] { mSend(entry); });
    if (mNext >= mEntries.size())
        Stop();
}
} // namespace WrapperLib
