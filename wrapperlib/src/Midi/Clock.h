#pragma once

// The monotonic clock the output manager reads for its hold-back of hardware-sent values.
// Tests put a clock they move by hand here.

#include <chrono>
#include <cstdint>

namespace WrapperLib
{
class IClock
{
public:
    virtual ~IClock() = default;
    // Nanoseconds of a steady clock.
    virtual int64_t NowNanoseconds() const = 0;
};

class SteadyClock : public IClock
{
public:
    int64_t NowNanoseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};
} // namespace WrapperLib
