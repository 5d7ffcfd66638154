#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// A lazily created process-wide instance of T. T derives publicly from CSingleton<T>
// and is always deleted through the virtual destructor.
// Each T has its own creation mutex; after creation, Instance() is one acquire load.
template <class T>
class CSingleton
{
public:
    virtual ~CSingleton() = default;

    // Never null; the first call creates the instance. A throwing constructor leaves
    // no instance behind and the next call tries again.
    static T* Instance()
    {
        T* instance = sHolder.mInstance.load(std::memory_order_acquire);
        if (instance != nullptr)
            return instance;
        std::lock_guard<std::mutex> lock(sCreationMutex);
        instance = sHolder.mInstance.load(std::memory_order_relaxed);
        if (instance == nullptr)
        {
            instance = new T();
            sHolder.mInstance.store(instance, std::memory_order_release);
        }
        return instance;
    }

    // Deletes the current instance, if any; a later Instance() builds a fresh one.
    // Callers that still hold the old pointer are not protected.
    static void DeleteInstance()
    {
        if (sHolder.mInstance.load(std::memory_order_acquire) == nullptr)
            return;
        std::lock_guard<std::mutex> lock(sCreationMutex);
        delete sHolder.mInstance.exchange(nullptr, std::memory_order_acq_rel);
    }

    // Whether an instance exists right now (creates nothing).
    static bool HasInstance() { return sHolder.mInstance.load(std::memory_order_acquire) != nullptr; }

protected:
    CSingleton() = default;
    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

private:
    // Owns the instance: unloading the image deletes whatever is still alive.
    struct Holder
    {
        std::atomic<T*> mInstance{nullptr};
        ~Holder() { delete mInstance.exchange(nullptr); }
    };

    static inline Holder sHolder;
    static inline std::mutex sCreationMutex;
};

// A singleton whose instance lives exactly as long as references to it exist.
// Users hold a Ref (referenced at construction) or a DeferredRef (referenced at first use).
// Lock order: the reference mutex, then the creation mutex of CSingleton<T>.
template <class T>
class CRefCountedSingleton : private CSingleton<T>
{
public:
    class Ref
    {
    public:
        Ref() { Acquire(); }
        Ref(const Ref&) { Acquire(); }
        Ref& operator=(const Ref&) { return *this; }
        virtual ~Ref() { Release(); }

        T* operator->() const { return CSingleton<T>::Instance(); }
        T& operator*() const { return *CSingleton<T>::Instance(); }
    };

    class DeferredRef
    {
    public:
        DeferredRef() = default;
        DeferredRef(const DeferredRef&) {}
        DeferredRef& operator=(const DeferredRef&) { return *this; }
        virtual ~DeferredRef()
        {
            if (mAcquired)
                Release();
        }

        T* operator->() { return Get(); }
        T& operator*() { return *Get(); }

    private:
        T* Get()
        {
            if (!mAcquired)
            {
                mAcquired = true;
                Acquire();
            }
            return CSingleton<T>::Instance();
        }

        bool mAcquired = false;
    };

    // The number of live references.
    static int64_t RefCount()
    {
        std::lock_guard<std::mutex> lock(sRefMutex);
        return sRefCount;
    }

    using CSingleton<T>::HasInstance;

protected:
    CRefCountedSingleton() = default;

private:
    static void Acquire()
    {
        std::lock_guard<std::mutex> lock(sRefMutex);
        if (sRefCount++ == 0)
            CSingleton<T>::Instance();
    }

    // Runs in destructors: a failure to lock terminates the process.
    static void Release() noexcept
    {
        std::lock_guard<std::mutex> lock(sRefMutex);
        if (sRefCount-- == 1)
            CSingleton<T>::DeleteInstance();
    }

    static inline int64_t sRefCount = 0;
    static inline std::mutex sRefMutex;
};
