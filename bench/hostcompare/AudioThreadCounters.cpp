/*
 * Stands in for malloc's family, operator new and the pthread lock calls: allocating and locking
 * calls add to thread-local counters, then go on to glibc. Counting happens only while a
 * CountingScope lives on the calling thread. The counters are not reset, so a caller reads
 * CountsOfThisThread before and after and subtracts. Instructions come separately, from a perf
 * event that each thread opens for itself.
 */
#include "AudioThreadCounters.h"

#include <dlfcn.h>
#include <linux/perf_event.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

// glibc's own entry points, under the names it exports for allocators that wrap it.
extern "C"
{
// Calling these names keeps the replacements below from calling themselves.
void* __libc_malloc(size_t size);
void __libc_free(void* block);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}

// A debugger's breakpoint here stops at every counted call, with the stack that made it.
extern "C" __attribute__((noinline)) void HostCompareCountedCall()
{
    // The empty asm counts as a side effect, so the compiler keeps the calls to this function.
    asm volatile("");
}

namespace
{
// Thread-local storage of the executable itself: reading it neither allocates nor locks.
thread_local bool tCounting = false;
thread_local uint64_t tAllocations = 0;
thread_local uint64_t tLocks = 0;

inline void CountAllocation()
{
    if (tCounting)
    {
        ++tAllocations;
        HostCompareCountedCall();
    }
}

inline void CountLock()
{
    if (tCounting)
    {
        ++tLocks;
        HostCompareCountedCall();
    }
}

// The next definition of a lock call (glibc's), found on first use. No static guard here: the
// guard itself may take a lock.
template <typename Function>
Function Next(std::atomic<Function>& cached, const char* name)
{
    Function function = cached.load(std::memory_order_acquire);
    if (function == nullptr)
    {
        // RTLD_NEXT passes over the executable's own definition, which would otherwise call itself
        // without end. Two threads may both get here, but they store the same address.
        function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
        cached.store(function, std::memory_order_release);
    }
    return function;
}

using MutexCall = int (*)(pthread_mutex_t*);
using RwLockCall = int (*)(pthread_rwlock_t*);
std::atomic<MutexCall> gMutexLock{nullptr};
std::atomic<MutexCall> gMutexTryLock{nullptr};
std::atomic<RwLockCall> gReadLock{nullptr};
std::atomic<RwLockCall> gWriteLock{nullptr};
std::atomic<RwLockCall> gTryReadLock{nullptr};
std::atomic<RwLockCall> gTryWriteLock{nullptr};

void* NewBlock(std::size_t size)
{
    CountAllocation();
    // malloc(0) may return null, which operator new must not, so a size of 0 asks for one byte.
    if (void* block = __libc_malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
} // namespace

namespace HostCompare
{
SAudioThreadCounts CountsOfThisThread()
{
    // The instruction count keeps its default of 0 here; ReadThreadInstructions supplies it.
    return {tAllocations, tLocks};
}

CountingScope::CountingScope()
{
    // A flag, not a depth: scopes must not nest on one thread, as the inner one's end would stop
    // the outer one's counting.
    tCounting = true;
}

CountingScope::~CountingScope()
{
    tCounting = false;
}

bool ReadThreadInstructions(uint64_t& out)
{
    // One counter per thread, opened on first use; -2: not opened yet, -1: refused.
    thread_local int descriptor = -2;
    if (descriptor == -2)
    {
        perf_event_attr attributes{};
        attributes.size = sizeof attributes;
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        // 0 and -1 select the calling thread on whichever processor it runs. The counter starts on
        // opening and keeps running, so only differences between two reads mean anything.
        const long opened = syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0);
        descriptor = opened < 0 ? -1 : static_cast<int>(opened);
    }
    if (descriptor < 0)
        return false;
    uint64_t value = 0;
    if (read(descriptor, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
        return false;
    out = value;
    return true;
}
} // namespace HostCompare

extern "C"
{
void* malloc(size_t size)
{
    CountAllocation();
    return __libc_malloc(size);
}

void free(void* block)
{
    // Frees are not counted. Blocks from all the replacements here come from glibc's heap, so one
    // call releases them.
    __libc_free(block);
}

void* calloc(size_t count, size_t size)
{
    CountAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size)
{
    CountAllocation();
    return __libc_realloc(block, size);
}

void* reallocarray(void* block, size_t count, size_t size)
{
    size_t total = 0;
    // Without this check 2^62 elements of 8 bytes would wrap to a total of 0. On overflow the old
    // block stays valid.
    if (__builtin_mul_overflow(count, size, &total))
    {
        errno = ENOMEM;
        return nullptr;
    }
    // Goes through the realloc above, which does the counting.
    return realloc(block, total);
}

void* memalign(size_t alignment, size_t size)
{
    CountAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    CountAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    // With 8-byte pointers 16 passes, 4 fails the remainder test and 24 fails the power-of-two
    // test (24 & 23 is 16).
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    CountAllocation();
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(size_t size)
{
    CountAllocation();
    return __libc_valloc(size);
}

void* pvalloc(size_t size)
{
    CountAllocation();
    return __libc_pvalloc(size);
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    CountLock();
    return Next(gMutexLock, "pthread_mutex_lock")(mutex);
}

int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    // Counted before the attempt, so a try that finds the mutex busy counts too.
    CountLock();
    return Next(gMutexTryLock, "pthread_mutex_trylock")(mutex);
}

int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
    CountLock();
    return Next(gReadLock, "pthread_rwlock_rdlock")(lock);
}

int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
    CountLock();
    return Next(gWriteLock, "pthread_rwlock_wrlock")(lock);
}

int pthread_rwlock_tryrdlock(pthread_rwlock_t* lock)
{
    CountLock();
    return Next(gTryReadLock, "pthread_rwlock_tryrdlock")(lock);
}

int pthread_rwlock_trywrlock(pthread_rwlock_t* lock)
{
    CountLock();
    return Next(gTryWriteLock, "pthread_rwlock_trywrlock")(lock);
}
} // extern "C"

// operator new takes glibc's malloc directly, so that each call is counted once.
void* operator new(std::size_t size)
{
    return NewBlock(size);
}

void* operator new[](std::size_t size)
{
    return NewBlock(size);
}

// Reports failure by returning null, so it cannot share NewBlock, which throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    CountAllocation();
    return __libc_malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    CountAllocation();
    return __libc_malloc(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept
{
    __libc_free(block);
}

void operator delete[](void* block) noexcept
{
    __libc_free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    __libc_free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    __libc_free(block);
}
