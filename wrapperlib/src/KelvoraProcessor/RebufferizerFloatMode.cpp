/*
 * Sets the flush bits in the calling thread's floating-point control register, MXCSR on x86 or
 * FPCR on 64-bit ARM; on other targets only the save and restore take place.
 */
#include "KelvoraProcessor/RebufferizerFloatMode.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace WrapperLib
{
namespace
{
void FlushDenormals() noexcept
{
#if defined(__SSE__) || defined(__x86_64__)
    constexpr unsigned kFlushToZero = 0x8000;     // results
    constexpr unsigned kDenormalsAreZero = 0x0040; // inputs
    // OR-ing into the current value keeps the rounding mode and exception masks.
    _mm_setcsr(_mm_getcsr() | kFlushToZero | kDenormalsAreZero);
#elif defined(__aarch64__)
    constexpr unsigned long kFlushToZero = 1ul << 24;
    unsigned long control;
    asm volatile("mrs %0, fpcr" : "=r"(control));
    asm volatile("msr fpcr, %0" : : "r"(control | kFlushToZero));
#endif
}
} // namespace

ScopedDenormalFlush::ScopedDenormalFlush() noexcept
{
    std::fegetenv(&mSaved);
    FlushDenormals();
}

ScopedDenormalFlush::~ScopedDenormalFlush()
{
    std::fesetenv(&mSaved);
}
} // namespace WrapperLib
