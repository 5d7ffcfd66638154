#include "ProcessorShare.h"

#include <chrono>
#include <x86intrin.h>

#include <dlfcn.h>

namespace HostCompare
{
namespace
{
// Time-stamp counter ticks per nanosecond, against the steady clock over a short busy wait.
double TicksPerNanosecond()
{
    static const double kRate = [] {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const uint64_t first = __rdtsc();
        Clock::time_point now = start;
        while (now - start < std::chrono::milliseconds(50))
            now = Clock::now();
        const uint64_t last = __rdtsc();
        const double nanoseconds = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count());
        return static_cast<double>(last - first) / nanoseconds;
    }();
    return kRate;
}
} // namespace

ProcessorShare::ProcessorShare(const std::filesystem::path& binary, const char* function)
{
    // Only a binary the host has loaded already: its handle is released at once, the host's stays.
    void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
    {
        mError = binary.string() + " is not loaded";
        return;
    }
    mTicks = reinterpret_cast<uint64_t (*)()>(dlsym(handle, function));
    dlclose(handle);
    if (mTicks == nullptr)
        mError = binary.string() + " exports no " + function;
    TicksPerNanosecond();
}

double ProcessorShare::Nanoseconds() const
{
    return mTicks == nullptr ? 0.0 : static_cast<double>(mTicks()) / TicksPerNanosecond();
}
} // namespace HostCompare
