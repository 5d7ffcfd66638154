#pragma once

#include <cfenv>
#include <cstdint>

namespace WrapperLib
{
// For the scope, subnormal numbers are flushed to zero, as inputs and as results (they cost
// a processor's filters and envelopes dearly as they decay); the caller's floating-point mode,
// rounding and flags included, is put back afterwards. Only the vector unit's control and
// status register is saved where there is one: the whole environment (fegetenv) costs more
// than a small block of audio.
class ScopedDenormalFlush
{
public:
    ScopedDenormalFlush() noexcept;
    ~ScopedDenormalFlush();
    ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

private:
#if defined(__SSE__) || defined(__x86_64__) || defined(__aarch64__)
    uint64_t mSaved = 0;
#else
    std::fenv_t mSaved;
#endif
};
} // namespace WrapperLib
