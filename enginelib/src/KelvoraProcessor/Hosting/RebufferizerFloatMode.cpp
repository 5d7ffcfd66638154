/*
 * Saves the floating-point control state on construction, switches on flushing where a register
 * for it is known, and writes the saved state back on destruction.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/RebufferizerFloatMode.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace WrapperLib
{
#if defined(__SSE__) || defined(__x86_64__)
ScopedDenormalFlush::ScopedDenormalFlush() noexcept : mSaved(_mm_getcsr())
{
    constexpr unsigned kFlushToZero = 0x8000;      // results
    constexpr unsigned kDenormalsAreZero = 0x0040; // inputs
    // Adding the bits to the saved value keeps the caller's rounding mode and exception masks
    // during the scope.
    _mm_setcsr(static_cast<unsigned>(mSaved) | kFlushToZero | kDenormalsAreZero);
}

ScopedDenormalFlush::~ScopedDenormalFlush()
{
    // The exception flags share this register, so those raised inside the scope vanish here.
    _mm_setcsr(static_cast<unsigned>(mSaved));
}
#elif defined(__aarch64__)
ScopedDenormalFlush::ScopedDenormalFlush() noexcept
{
    // This one bit covers inputs as well as results.
    constexpr uint64_t kFlushToZero = 1ull << 24;
    uint64_t control;
    asm volatile("mrs %0, fpcr" : "=r"(control));
    mSaved = control;
    asm volatile("msr fpcr, %0" : : "r"(control | kFlushToZero));
}

ScopedDenormalFlush::~ScopedDenormalFlush()
{
    asm volatile("msr fpcr, %0" : : "r"(mSaved));
}
#else
// No known control register: the environment is saved whole and nothing is flushed.
ScopedDenormalFlush::ScopedDenormalFlush() noexcept
{
    std::fegetenv(&mSaved);
}

ScopedDenormalFlush::~ScopedDenormalFlush()
{
    std::fesetenv(&mSaved);
}
#endif
} // namespace WrapperLib
