// The plug-in's own message thread: while a VST2 effect lives and nobody else turns JUCE's loop,
// the messages posted to it run there without the host doing anything; a host call holds the
// controller's turn for its length, as the message thread; an open editor's host, or a VST3
// host's controller in the process, turns the loop itself and the thread stands aside.

#include "wrapperlib/src/GUI/HostRunLoop.h"
#include "wrapperlib/src/GUI/PluginMessageThread.h"

#include "ConditionWaits.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace
{
using namespace WrapperLib::PluginMessageThread;

// What a posted message saw when it ran.
struct SPostedRun
{
    std::atomic<bool> mRan{false};
    std::thread::id mThread;
};

std::shared_ptr<SPostedRun> Post()
{
    auto run = std::make_shared<SPostedRun>();
    juce::MessageManager::callAsync([run] {
        run->mThread = std::this_thread::get_id();
        run->mRan = true;
    });
    return run;
}

class PluginMessageThreadTest : public ::testing::Test
{
protected:
    // Made on the test's thread, the message thread until the plug-in's serves.
    juce::ScopedJuceInitialiser_GUI mJuce;
};

TEST_F(PluginMessageThreadTest, APostedMessageRunsOnThePluginsThreadWithoutTheHostTurningALoop)
{
    const Use effect;
    const std::shared_ptr<SPostedRun> run = Post();
    ASSERT_TRUE(TestWaits::PollUntil([&] { return run->mRan.load(); }));
    EXPECT_NE(run->mThread, std::this_thread::get_id());
    EXPECT_FALSE(juce::MessageManager::getInstance()->isThisTheMessageThread());
    {
        const HostCall call;
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread()) << "inside the host's call";
        {
            const HostCall nested;
            EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread()) << "a call inside it";
        }
    }
}

// The messages and the host's calls change one count that has no lock of its own: the turn
// orders them (the thread sanitizer sees any access it leaves unordered), none is lost, and no
// message runs inside a host's call.
TEST_F(PluginMessageThreadTest, NoMessageRunsInsideAHostsCallAndNoChangeIsLost)
{
    const Use effect;
    constexpr int kMessages = 300;
    constexpr int kCalls = 100;
    int count = 0;
    std::atomic<int> ran{0};
    std::atomic<int> insideCalls{0};
    std::atomic<bool> inCall{false};
    for (int i = 0; i < kMessages; ++i)
        juce::MessageManager::callAsync([&] {
            if (inCall.load())
                ++insideCalls;
            ++count;
            ++ran;
        });
    for (int i = 0; i < kCalls; ++i)
    {
        const HostCall call;
        inCall = true;
        count += 1000;
        std::this_thread::yield();
        inCall = false;
    }
    ASSERT_TRUE(TestWaits::PollUntil([&] { return ran.load() == kMessages; }));
    const HostCall call;
    EXPECT_EQ(count, kMessages + kCalls * 1000);
    EXPECT_EQ(insideCalls.load(), 0);
}

struct SStandAside
{
    const char* mName;
    bool mEditorOpen; // else a VST3 host's controller lives
};

// While the host turns the loop itself, a message waits for it: served by the host's idle call
// (inside its turn, as the editor's run loop serves it), it runs on the host's thread.
TEST_F(PluginMessageThreadTest, TheThreadStandsAsideWhileTheHostTurnsTheLoop)
{
    const SStandAside rows[] = {
        {"an editor open, its host's idle calls turning the loop", true},
        {"a VST3 host's controller in the process", false},
    };
    for (const SStandAside& row : rows)
    {
        SCOPED_TRACE(row.mName);
        std::optional<Use> effect;
        effect.emplace();
        // A VST2 effect makes a controller of its own: only a controller beyond the effects'
        // is a VST3 host's.
        const ControllerLife effectsController;
        // The plug-in's thread serves once: it is the message thread when the host's turns.
        const std::shared_ptr<SPostedRun> before = Post();
        ASSERT_TRUE(TestWaits::PollUntil([&] { return before->mRan.load(); }));
        std::optional<HostDriven> editor;
        std::optional<ControllerLife> vst3;
        if (row.mEditorOpen)
            editor.emplace();
        else
            vst3.emplace();
        // Once the thread has ended what it was serving, it serves nothing more.
        {
            const HostCall settle;
        }
        const std::shared_ptr<SPostedRun> run = Post();
        ASSERT_TRUE(TestWaits::WaitUntil([&] { return run->mRan.load(); },
                                         [] {
                                             const HostCall idle;
                                             WrapperLib::HostRunLoop::ServeReadyDescriptors();
                                         },
                                         TestWaits::kDeadline));
        EXPECT_EQ(run->mThread, std::this_thread::get_id());
        effect.reset();
    }
}
} // namespace
