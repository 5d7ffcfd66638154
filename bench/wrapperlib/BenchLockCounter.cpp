#include "BenchLockCounter.h"

#include <atomic>

#include <dlfcn.h>
#include <pthread.h>

namespace
{
std::atomic<uint64_t> gLockCount{0};

using LockFunction = int (*)(pthread_mutex_t*);

std::atomic<LockFunction> gLock{nullptr};
std::atomic<LockFunction> gTryLock{nullptr};

// The C library's own function, looked up on first use without a guarded static (whose
// guard could itself lock).
LockFunction Next(std::atomic<LockFunction>& cache, const char* name)
{
    LockFunction function = cache.load(std::memory_order_acquire);
    if (function == nullptr)
    {
        function = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, name));
        cache.store(function, std::memory_order_release);
    }
    return function;
}
} // namespace

namespace BenchSupport
{
uint64_t LockCount()
{
    return gLockCount.load(std::memory_order_relaxed);
}
} // namespace BenchSupport

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    gLockCount.fetch_add(1, std::memory_order_relaxed);
    return Next(gLock, "pthread_mutex_lock")(mutex);
}

extern "C" int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    gLockCount.fetch_add(1, std::memory_order_relaxed);
    return Next(gTryLock, "pthread_mutex_trylock")(mutex);
}
