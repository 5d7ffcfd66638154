/*
 * Measures the time between construction and destruction and logs it. Elapsed can also be read in
 * between; each call moves the recorded end, never the start.
 */
#include "basictools/Timing.h"

#include "basictools/Log.h"

#include <chrono>

namespace
{
int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

// The name is copied before the clock is read, because members initialise in declaration order.
CTiming::CTiming(const std::string& name, uint32_t level, bool inMilliseconds)
    : mName(name), mLevel(level), mStart(NowMicroseconds()), mInMilliseconds(inMilliseconds)
{
}

CTiming::~CTiming()
{
    const int64_t elapsed = Elapsed();
    if (mLevel >= CLog::kInfo && mLevel <= CLog::kWarning)
        CSingleton<CLog>::Instance()->Log("timing", static_cast<int>(mLevel), mName, " : ",
                                          elapsed, " ", UnitText());
}

int64_t CTiming::Elapsed()
{
    mEnd = NowMicroseconds();
    const int64_t micros = mEnd - mStart;
    // Integer division drops the fraction: 1999 microseconds give 1 millisecond.
    return mInMilliseconds ? micros / 1000 : micros;
}

std::string CTiming::UnitText() const
{
    return mInMilliseconds ? "ms" : "micros";
}
