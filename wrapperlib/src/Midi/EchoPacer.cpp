#include "wrapperlib/src/Midi/EchoPacer.h"

#include "basictools/Log.h"

#include <exception>

namespace WrapperLib
{
namespace EchoPacing
{
constexpr int kTickMs = 1;
} // namespace EchoPacing

void EchoPacer::Push(const SEntry& entry)
{
    if (!entry.mInit)
        for (size_t i = mNext; i < mPending.size(); ++i)
        {
            SEntry& waiting = mPending[i];
            if (!waiting.mInit && waiting.mController == entry.mController && waiting.mAction == entry.mAction)
            {
                waiting.mValue = entry.mValue;
                return;
            }
        }
    if (mNext == mPending.size())
    {
        // Reuses the storage: a steady drag allocates nothing here.
        mPending.clear();
        mNext = 0;
    }
    mPending.push_back(entry);
    if (!isTimerRunning())
        startTimer(EchoPacing::kTickMs);
}

void EchoPacer::Clear()
{
    stopTimer();
    mPending.clear();
    mNext = 0;
}

bool EchoPacer::Tick()
{
    if (mNext >= mPending.size())
    {
        Clear();
        return false;
    }
    const SEntry entry = mPending[mNext++];
    if (mNext >= mPending.size())
    {
        stopTimer();
        mPending.clear();
        mNext = 0;
    }
    mSend(entry);
    return true;
}

void EchoPacer::timerCallback()
{
    // A timer callback lets no exception out: the failed send is logged and the rest go on.
    try
    {
        Tick();
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("midi", CLog::kError, "EchoPacer: ", error.what());
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("midi", CLog::kError, "EchoPacer: unknown failure");
    }
}
} // namespace WrapperLib
