// Requests posted to the message thread from other threads, and handed over at once on it.
#include "ControllerTestSupport.h"

#include <gmock/gmock.h>

#include <thread>

using namespace ControllerTest;
using WrapperLib::ParamValue;

namespace
{
// The log is searched for this whole text, so a change of its wording fails the cases that count
// it.
const std::string kWarningText =
    "This audio engine doesn't support sample rates higher than 96kHz. The sound can be degraded.";

// Adds a recording component handler to the message fixture. A case that needs the host side
// installs it itself; the others run without one.
class PostingTest : public MessagesFixture
{
protected:
    void TearDown() override
    {
        // The handler lives in the fixture, so the controller lets go of it first.
        mController->setComponentHandler(nullptr);
        MessagesFixture::TearDown();
    }

    // A member of the derived fixture is destroyed before the members of its base, hence the order
    // kept in TearDown.
    RestartRecorder mHandler;
};
} // namespace

TEST_F(PostingTest, ValuePostedFromAnotherThreadIsAppliedOnTheMessageThreadIntact)
{
    // At 49 characters the value can't fit in sixteen bytes, so the case covers the longer form of
    // a data value.
    const std::string bytes = "a data value longer than the sixteen inline bytes";
    std::thread audio([this, &bytes] {
        // The id has its top bit set, so it arrives intact only if it stays a 32-bit unsigned
        // number on the way.
        mController->GetMessaging().PostParamValue(WrapperLib::kSourceProcessor, 0x80000007u, ParamValue(bytes.data(), bytes.size()));
        mController->GetMessaging().PostParamValue(WrapperLib::kSourceProgrammatic, 12, ParamValue(0.25f));
    });
    // After the join both requests have been posted, but the message loop hasn't run since, so the
    // list can be read without a race.
    audio.join();
    // Nothing is applied off the message thread.
    EXPECT_TRUE(mController->mChanges.empty());

    // Asserted rather than expected, because the lines below index both entries. Their positions
    // also show that requests arrive in the order they were posted.
    ASSERT_TRUE(TestWaits::PumpUntil([this] { return mController->mChanges.size() == 2; }));
    const auto& data = mController->mChanges[0];
    EXPECT_EQ(data.mSource, WrapperLib::kSourceProcessor);
    EXPECT_EQ(data.mId, 0x80000007u);
    EXPECT_TRUE(data.mOnMessageThread);
    EXPECT_EQ(data.mValue, ParamValue(bytes.data(), bytes.size()));
    const auto& number = mController->mChanges[1];
    EXPECT_EQ(number.mSource, WrapperLib::kSourceProgrammatic);
    EXPECT_EQ(number.mId, 12u);
    EXPECT_EQ(number.mValue, 0.25f);
    EXPECT_TRUE(number.mOnMessageThread);
}

TEST_F(PostingTest, OnTheMessageThreadRequestsAreHandledAtOnce)
{
    mController->setComponentHandler(&mHandler);
    mController->GetMessaging().PostParamValue(WrapperLib::kSourceProgrammatic, 5, ParamValue(0.75f));
    // The message loop isn't run between the posts and the checks, so whatever is recorded was
    // handled inside the calls.
    mController->GetMessaging().Post(3, 0, 0.0f);

    ASSERT_EQ(mController->mChanges.size(), 1u);
    EXPECT_EQ(mController->mChanges[0].mValue, 0.75f);
    EXPECT_EQ(mHandler.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kLatencyChanged});
}

TEST_F(PostingTest, SampleRateWarningFromTheAudioSideReachesTheHostAndStaysPending)
{
    mController->setComponentHandler(&mHandler);
    std::thread audio([this] { mController->GetMessaging().Post(3, 0, 0.0f); });
    audio.join();
    // The handler must not be called from the posting thread; the restart appears only once the
    // message loop is pumped.
    EXPECT_TRUE(mHandler.mRestarts.empty());

    ASSERT_TRUE(TestWaits::PumpUntil([this] { return !mHandler.mRestarts.empty(); }));
    EXPECT_EQ(mHandler.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kLatencyChanged});
    // Every later opening of the editor shows the warning.
    EXPECT_FALSE(mController->mSampleRateWarningNotNeeded);
    EXPECT_EQ(Logged(kWarningText).size(), 1u);
}

TEST_F(PostingTest, SampleRateWarningWithoutComponentHandlerOnlyBecomesPending)
{
    // Called directly and with no handler installed: the warning is logged and left pending
    // without a host to tell.
    mController->ShowSampleRateWarning();
    EXPECT_FALSE(mController->mSampleRateWarningNotNeeded);
    EXPECT_EQ(Logged(kWarningText).size(), 1u);
}

TEST_F(PostingTest, DefaultPresetRequestWithAnUnexpectedSelectorLoadsNothing)
{
    const std::string warning = "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, "
                                "will not load a default preset.";
    const char bytes[4] = {0, 0, -128, 63}; // the bytes of 1.0f, but as data
    // The next case shows that 0.5 and 1.0 are accepted. These are a number below them, one above
    // them, and a value of the wrong type.
    const std::vector<std::pair<const char*, ParamValue>> cases = {
        {"zero", ParamValue(0.0f)},
        {"two", ParamValue(2.0f)},
        {"data", ParamValue(bytes, sizeof(bytes))},
    };
    for (const auto& [name, selector] : cases)
    {
        SCOPED_TRACE(name);
        // The log grows from case to case, so each one checks for one more line than before.
        const size_t before = Logged(warning).size();
        // Deliver takes a whole ParamValue, while the Post calls here pass a float, so only this
        // way can the data case be sent.
        mController->GetMessaging().Deliver(4, 0, 0xFFFFFFFFu, selector);
        EXPECT_EQ(Logged(warning).size(), before + 1);
    }
    EXPECT_TRUE(mController->mApplications.empty());
}

TEST_F(PostingTest, DefaultPresetThatCannotBeFoundIsNotApplied)
{
    // No default preset is installed: the start-up record was not filled by any name.
    mController->GetMessaging().Post(4, 0, 0.5f);
    // Both accepted selectors end without an application, and without the warning that belongs to
    // unexpected ones.
    mController->GetMessaging().Post(4, 0, 1.0f);
    EXPECT_TRUE(mController->mApplications.empty());
    EXPECT_TRUE(Logged("Unknown value sent to message eLoadMonoStereoDefaultPreset").empty());
}

TEST_F(PostingTest, RequestsWithoutListenerAreDroppedWithAWarning)
{
    // On this thread the request would otherwise be applied at once, so the empty change list
    // comes from the missing listener.
    mController->GetMessaging().Stop();
    mController->GetMessaging().PostParamValue(WrapperLib::kSourceProgrammatic, 5, ParamValue(0.75f));
    EXPECT_TRUE(mController->mChanges.empty());
    EXPECT_EQ(Logged("no message listener, message of kind 0 dropped").size(), 1u);
}
