/*
 * Checks the lifetime rules of the two singleton bases: CSingleton, whose instance lives until
 * DeleteInstance, and CRefCountedSingleton, whose instance goes with the last reference. Small
 * services count their constructions and destructions in SCounts, one pair of counters per service
 * type, and the tests read these counters around each step. The counters and instances are static,
 * so a test resets the counters it uses and leaves no instance behind.
 */
#include "basictools/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
// Counts constructions and destructions of each test service.
template <class Tag>
struct SCounts
{
    // Atomic because the racing test may run constructors on several threads if the guarantee
    // under test is broken.
    static inline std::atomic<int> sConstructed{0};
    static inline std::atomic<int> sDestroyed{0};

    // Each test starts from zero, also when tests are repeated.
    static void Reset()
    {
        sConstructed = 0;
        sDestroyed = 0;
    }
};

class RacedService : public CSingleton<RacedService>
{
public:
    RacedService() { ++SCounts<RacedService>::sConstructed; }
};

class RecreatedService : public CSingleton<RecreatedService>
{
public:
    // The generation is the construction count, so after a Reset the first object is 1 and a
    // rebuilt one is 2.
    RecreatedService() : mGeneration(++SCounts<RecreatedService>::sConstructed) {}
    ~RecreatedService() override { ++SCounts<RecreatedService>::sDestroyed; }
    int mGeneration;
};

class FailingService : public CSingleton<FailingService>
{
public:
    FailingService()
    {
        if (sFailNext)
            throw std::runtime_error("construction failed");
    }
    // The constructor does not clear this flag, so construction keeps failing until a test does.
    static inline bool sFailNext = true;
};

class SharedService : public CRefCountedSingleton<SharedService>
{
public:
    SharedService() : mGeneration(++SCounts<SharedService>::sConstructed) {}
    ~SharedService() override { ++SCounts<SharedService>::sDestroyed; }
    int mGeneration;
};

class LazyService : public CRefCountedSingleton<LazyService>
{
public:
    LazyService() { ++SCounts<LazyService>::sConstructed; }
    ~LazyService() override { ++SCounts<LazyService>::sDestroyed; }
    int Value() const { return 7; }
};

// Releases all waiting threads at once so that their first calls overlap.
class StartGate
{
public:
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The condition is checked before sleeping, so a thread that arrives after Open does not
        // wait for a notification already sent, and a spurious wake-up does not let one through
        // early.
        mCondition.wait(lock, [this] { return mOpen; });
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mOpen = true;
        }
        mCondition.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mCondition;
    bool mOpen = false;
};
} // namespace

TEST(SingletonTest, RacingThreadsGetOneInstance)
{
    SCounts<RacedService>::Reset();
    constexpr int kThreads = 16;
    StartGate gate;
    // Sized before the threads start: each writes only its own element, so the vector needs no
    // lock, and it is read only after the joins.
    std::vector<RacedService*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            gate.Wait();
            seen[i] = RacedService::Instance();
        });
    gate.Open();
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(SCounts<RacedService>::sConstructed, 1);
    for (RacedService* instance : seen)
        EXPECT_EQ(instance, seen[0]);
    // Leaves no instance behind, so a repeated run races on construction again.
    RacedService::DeleteInstance();
}

TEST(SingletonTest, DeleteThenInstanceBuildsAFreshObject)
{
    SCounts<RecreatedService>::Reset();
    RecreatedService::DeleteInstance(); // nothing there: does nothing
    EXPECT_EQ(SCounts<RecreatedService>::sDestroyed, 0);
    EXPECT_FALSE(RecreatedService::HasInstance());

    EXPECT_EQ(RecreatedService::Instance()->mGeneration, 1);
    EXPECT_EQ(RecreatedService::Instance()->mGeneration, 1);
    RecreatedService::DeleteInstance();
    EXPECT_EQ(SCounts<RecreatedService>::sDestroyed, 1);
    EXPECT_FALSE(RecreatedService::HasInstance());
    // A new address could equal the old one, so the generation is what proves that a second object
    // was built.
    EXPECT_EQ(RecreatedService::Instance()->mGeneration, 2);
    RecreatedService::DeleteInstance();
}

TEST(SingletonTest, ThrowingConstructorLeavesNothingAndIsRetried)
{
    // Set again because an earlier repetition of this test leaves it false.
    FailingService::sFailNext = true;
    EXPECT_THROW(FailingService::Instance(), std::runtime_error);
    EXPECT_FALSE(FailingService::HasInstance());
    FailingService::sFailNext = false;
    EXPECT_NE(FailingService::Instance(), nullptr);
    FailingService::DeleteInstance();
}

TEST(RefCountedSingletonTest, LastReferenceDeletesAndNextCreatesAnew)
{
    SCounts<SharedService>::Reset();
    {
        SharedService::Ref first;
        EXPECT_EQ(first->mGeneration, 1);
        {
            SharedService::Ref second;
            SharedService::Ref copy(second);
            // Three handles share one object: first, second and copy. Copying a handle takes a
            // reference of its own.
            EXPECT_EQ(SharedService::RefCount(), 3);
            EXPECT_EQ(&*second, &*first);
        }
        // The two inner handles are gone, but first still keeps the object alive.
        EXPECT_EQ(SCounts<SharedService>::sDestroyed, 0);
        EXPECT_TRUE(SharedService::HasInstance());
    }
    EXPECT_EQ(SCounts<SharedService>::sDestroyed, 1);
    EXPECT_FALSE(SharedService::HasInstance());
    EXPECT_EQ(SharedService::RefCount(), 0);

    {
        SharedService::Ref again;
        EXPECT_EQ(again->mGeneration, 2);
    }
    EXPECT_FALSE(SharedService::HasInstance());
}

TEST(RefCountedSingletonTest, DeferredRefTakesItsReferenceOnFirstUse)
{
    SCounts<LazyService>::Reset();
    {
        // Neither creating nor destroying an unused handle may build the service.
        LazyService::DeferredRef unused;
    }
    EXPECT_EQ(SCounts<LazyService>::sConstructed, 0);
    EXPECT_EQ(SCounts<LazyService>::sDestroyed, 0);
    EXPECT_EQ(LazyService::RefCount(), 0);

    {
        LazyService::Ref held;
        {
            LazyService::DeferredRef unusedWhileHeld;
        }
        EXPECT_EQ(LazyService::RefCount(), 1); // an unused handle releases nothing
        EXPECT_EQ(SCounts<LazyService>::sDestroyed, 0);
    }
    EXPECT_EQ(SCounts<LazyService>::sDestroyed, 1);

    {
        LazyService::DeferredRef used;
        // The handle exists, but the instance comes only with the first dereference below.
        EXPECT_FALSE(LazyService::HasInstance());
        EXPECT_EQ(used->Value(), 7);
        EXPECT_EQ((*used).Value(), 7);
        // Two dereferences through one handle count as a single reference.
        EXPECT_EQ(LazyService::RefCount(), 1);
        // One construction for held above and a second one here, as the first object was deleted
        // in between.
        EXPECT_EQ(SCounts<LazyService>::sConstructed, 2);
    }
    EXPECT_EQ(LazyService::RefCount(), 0);
    EXPECT_EQ(SCounts<LazyService>::sDestroyed, 2);
}
