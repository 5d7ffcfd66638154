// The controller's messaging on fake controller hooks: which request reaches which operation,
// on which thread, with which arguments, and what happens without a listener or on a failure.

#include "CoreTestSupport.h"
#include "tests/support/Waits.h"

#include "wrapperlib/src/VST3/Controller/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/Parts/ControllerMessaging.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using WrapperLib::BaseControllerMessageListener;
using WrapperLib::ControllerMessaging;
using WrapperLib::ParamValue;

// Records each operation as a line, with whether it ran on the message thread.
class FakeHooks : public WrapperLib::IControllerMessageHooks
{
public:
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        std::string text = value.IsFloat() ? std::to_string(value.GetFloat()) : "data";
        if (value.IsData())
        {
            const void* bytes = nullptr;
            uint64_t size = 0;
            value.GetDataPointer(bytes, size);
            text = std::string(static_cast<const char*>(bytes), size);
        }
        Record("set " + std::to_string(source) + " " + std::to_string(paramId) + " " + text);
        return 0;
    }
    void ApplyHostState() override { Record("state"); }
    void RefreshSlotParameters(int32_t reason, uint32_t slot) override
    {
        Record("refresh " + std::to_string(reason) + " " + std::to_string(slot));
    }
    void ShowSampleRateWarning() override
    {
        Record("warning");
        if (mThrowOnWarning)
            throw std::runtime_error("Mandatory component MessagePopup not found");
    }
    void LoadMonoStereoDefaultPreset(const ParamValue& selector) override
    {
        Record("default " + std::to_string(selector.GetFloat()));
    }
    void MarkRefreshPending(uint32_t slot) override { Record("pending " + std::to_string(slot)); }

    std::vector<std::string> mCalls;
    std::vector<bool> mOnMessageThread;
    bool mThrowOnWarning = false;

private:
    void Record(const std::string& call)
    {
        mCalls.push_back(call);
        mOnMessageThread.push_back(juce::MessageManager::existsAndIsCurrentThread());
    }
};

class MessagingTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nmessage debug\n");
    }

    // The sink's lines that contain text.
    std::vector<std::string> Logged(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    juce::ScopedJuceInitialiser_GUI mRuntime;
    FakeHooks mHooks;
    ControllerMessaging mMessaging{mHooks};
};
} // namespace

TEST_F(MessagingTest, OnTheMessageThreadEachKindReachesItsOperationAtOnce)
{
    struct SCase
    {
        int32_t mKind;
        int32_t mFirst;
        uint32_t mSecond;
        float mValue;
        std::vector<std::string> mCalls;
    };
    const std::vector<SCase> cases = {
        {0, 2, 12, 0.25f, {"set 2 12 0.250000"}},
        {1, 2, 0xFFFFFFFFu, 0.0f, {"state"}},
        {2, 4, 1, 0.0f, {"refresh 4 1"}},
        {3, 0, 0xFFFFFFFFu, 0.0f, {"warning"}},
        {4, 0, 0xFFFFFFFFu, 0.5f, {"default 0.500000"}},
        {5, 1, 1, 1.0f, {}},
        {-1, 1, 1, 1.0f, {}},
    };
    mMessaging.Start();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mKind);
        mHooks.mCalls.clear();
        EXPECT_TRUE(mMessaging.Deliver(c.mKind, c.mFirst, c.mSecond, ParamValue(c.mValue)));
        EXPECT_EQ(mHooks.mCalls, c.mCalls);
    }
}

TEST_F(MessagingTest, RequestsFromAnotherThreadWaitForTheMessageThreadAndKeepTheirData)
{
    mMessaging.Start();
    const std::string bytes = "a data value longer than the sixteen inline bytes";
    std::thread audio([this, &bytes] {
        mMessaging.PostParamValue(3, 0x80000007u, ParamValue(bytes.data(), bytes.size()));
        mMessaging.Post(3, 0, 0.0f);
    });
    audio.join();
    EXPECT_TRUE(mHooks.mCalls.empty());

    ASSERT_TRUE(TestWaits::PumpUntil([this] { return mHooks.mCalls.size() == 2; }));
    EXPECT_EQ(mHooks.mCalls, (std::vector<std::string>{"set 3 2147483655 " + bytes, "warning"}));
    EXPECT_EQ(mHooks.mOnMessageThread, (std::vector<bool>{true, true}));
}

TEST_F(MessagingTest, SlotRefreshMarksTheSlotsPendingBeforeItIsRequested)
{
    struct SCase
    {
        const char* mName;
        uint32_t mSlot;
        std::vector<std::string> mCalls;
    };
    const std::vector<SCase> cases = {
        {"main slot marks the parts too", 0, {"pending 0", "pending 1", "pending 2", "refresh 4 0"}},
        {"a part marks itself", 2, {"pending 2", "refresh 4 2"}},
        {"no such slot marks none", 7, {"refresh 4 7"}},
    };
    mMessaging.Start();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mHooks.mCalls.clear();
        mMessaging.SetSlotDirty(4, c.mSlot);
        EXPECT_EQ(mHooks.mCalls, c.mCalls);
    }
    // The generic posting turns kind 2 into the main slot's refresh with its reason.
    mHooks.mCalls.clear();
    mMessaging.Post(2, 1, 0.0f);
    EXPECT_EQ(mHooks.mCalls, (std::vector<std::string>{"pending 0", "pending 1", "pending 2", "refresh 1 0"}));
}

TEST_F(MessagingTest, WithoutListenerRequestsAreDroppedWithAWarning)
{
    EXPECT_FALSE(mMessaging.Deliver(3, 0, 0xFFFFFFFFu, ParamValue(0.0f)));
    mMessaging.Start();
    mMessaging.Stop();
    mMessaging.PostParamValue(2, 5, ParamValue(0.75f));
    EXPECT_TRUE(mHooks.mCalls.empty());
    EXPECT_EQ(Logged("no message listener, message of kind 3 dropped").size(), 1u);
    EXPECT_EQ(Logged("no message listener, message of kind 0 dropped").size(), 1u);
}

TEST_F(MessagingTest, FailedMessageIsLoggedAndTheNextOneIsHandled)
{
    mHooks.mThrowOnWarning = true;
    mMessaging.Start();
    mMessaging.Post(3, 0, 0.0f);
    mMessaging.Post(4, 0, 1.0f);
    EXPECT_EQ(mHooks.mCalls, (std::vector<std::string>{"warning", "default 1.000000"}));
    EXPECT_EQ(Logged("message of kind 3 failed: Mandatory component MessagePopup not found").size(), 1u);
}

TEST_F(MessagingTest, ListenerWithoutControllerOrForeignMessageDoesNothing)
{
    BaseControllerMessageListener orphan(nullptr);
    orphan.Deliver(3, 0, 0xFFFFFFFFu, ParamValue(0.0f));

    struct SForeign : juce::Message
    {
    };
    BaseControllerMessageListener listener(mHooks);
    const juce::Message::Ptr foreign(new SForeign);
    listener.handleMessage(*foreign);
    EXPECT_TRUE(mHooks.mCalls.empty());
}
