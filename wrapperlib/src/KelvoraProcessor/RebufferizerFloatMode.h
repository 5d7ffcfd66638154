#pragma once

#include <cfenv>

namespace WrapperLib
{
// For the scope, subnormal numbers are flushed to zero, as inputs and as results (they cost
// a processor's filters and envelopes dearly as they decay); the caller's whole floating-point
// environment, rounding and flags included, is put back afterwards.
class ScopedDenormalFlush
{
public:
    ScopedDenormalFlush() noexcept;
    ~ScopedDenormalFlush();
    ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

private:
    std::fenv_t mSaved;
};
} // namespace WrapperLib
