#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

// A value written by one thread (the measuring one) and read or reset by the report
// thread. Relaxed order is enough: the buffer flip and the pause after it keep the two
// apart, the atomics only keep a late writer from tearing a value.
template <class T>
class RelaxedCell
{
public:
    RelaxedCell(T value = T()) : mValue(value) {}
    RelaxedCell(const RelaxedCell& other) : mValue(other.Get()) {}
    RelaxedCell& operator=(const RelaxedCell& other)
    {
        Set(other.Get());
        return *this;
    }

    T Get() const { return mValue.load(std::memory_order_relaxed); }
    void Set(T value) { mValue.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> mValue;
};

// Eight bytes read as nanoseconds in duration mode and as a ratio in ratio mode.
class PerfLoggerStatValue
{
public:
    int64_t Ns() const { return static_cast<int64_t>(mBits.Get()); }
    void SetNs(int64_t ns) { mBits.Set(static_cast<uint64_t>(ns)); }

    double Ratio() const
    {
        const uint64_t bits = mBits.Get();
        double ratio;
        std::memcpy(&ratio, &bits, sizeof ratio);
        return ratio;
    }
    void SetRatio(double ratio)
    {
        uint64_t bits;
        std::memcpy(&bits, &ratio, sizeof bits);
        mBits.Set(bits);
    }

private:
    static_assert(sizeof(double) == sizeof(uint64_t), "a ratio must fit the eight bytes");
    RelaxedCell<uint64_t> mBits;
};

// low + (high - low) * index / count, in a width where neither the span nor the product
// overflows (histogram bounds may be large or negative).
inline int64_t PerfLoggerScale(int64_t low, int64_t high, int64_t index, int64_t count)
{
    const __int128 span = static_cast<__int128>(high) - low;
    return static_cast<int64_t>(low + span * index / count);
}

// (value - low) * count / (high - low) in the same width: the bar of a value in [low, high).
inline int64_t PerfLoggerBar(int64_t value, int64_t low, int64_t high, int64_t count)
{
    const __int128 span = static_cast<__int128>(high) - low;
    return static_cast<int64_t>((static_cast<__int128>(value) - low) * count / span);
}

// The statistics of one column in one buffer.
struct PerfLoggerStats
{
    PerfLoggerStats() { ResetDuration(); }

    void ResetDuration()
    {
        mRatioMode.Set(false);
        mMin.SetNs(std::numeric_limits<int64_t>::max());
        mMax.SetNs(0);
        mTotal.SetNs(0);
        mCount.Set(0);
        mRatioCount.Set(0);
    }

    void ResetRatio()
    {
        mRatioMode.Set(true);
        mMin.SetRatio(std::numeric_limits<double>::max());
        mMax.SetRatio(0.0);
        mTotal.SetRatio(0.0);
        mCount.Set(0);
        mRatioCount.Set(0);
    }

    void Reset(bool ratioMode)
    {
        if (ratioMode)
            ResetRatio();
        else
            ResetDuration();
    }

    RelaxedCell<bool> mRatioMode;
    PerfLoggerStatValue mMin;
    PerfLoggerStatValue mMax;
    PerfLoggerStatValue mTotal;
    // Duration mode: the measures; ratio mode: the measures longer than the reference.
    RelaxedCell<int32_t> mCount;
    // Ratio mode: the measures.
    RelaxedCell<int32_t> mRatioCount;
};
