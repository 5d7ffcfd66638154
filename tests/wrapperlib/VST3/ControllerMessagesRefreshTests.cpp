// The slot refresh: which parameters tell their listeners after a load, and which slots.
#include "ControllerTestSupport.h"

#include <gmock/gmock.h>

#include <thread>

using namespace ControllerTest;
using WrapperLib::ParamValue;
using ::testing::UnorderedElementsAreArray;

namespace
{
using WrapperLib::kIgnoreOnLoad;
using WrapperLib::kOptimizeLoad;
using WrapperLib::kSavedInPreset;
using WrapperLib::kSavedInState;

// Slot 0 holds internal parameters, part slot 1 host parameters; slot 2 is empty.
class RefreshTest : public MessagesFixture
{
protected:
    // Fills slot 0 with three internal parameters and slot 1 with three host parameters, each with
    // a different set of flags, so every rule of the refresh has a parameter that shows it. Slot 2
    // stays without an instrument.
    void SetUp() override
    {
        MessagesFixture::SetUp();
        WrapperLib::InstrumentParamDesc& main = Table(0);
        mSaved = AddInternal(main, "Saved", kSavedInState | kSavedInPreset);
        mNotInPreset = AddInternal(main, "NotInPreset", kSavedInState);
        mIgnored = AddInternal(main, "Ignored", kSavedInPreset | kIgnoreOnLoad);

        WrapperLib::InstrumentParamDesc& part = Table(1);
        mPlain = AddHost(part, "Plain", kSavedInPreset, false);
        mOptimizedUnchanged = AddHost(part, "OptimizedUnchanged", kSavedInPreset | kOptimizeLoad, false);
        mOptimizedChanged = AddHost(part, "OptimizedChanged", kSavedInPreset | kOptimizeLoad, true);
        // Makes the table just filled, number 1, the one that describes slot 1; the flags of its
        // parameters are looked up by way of the slot.
        mController->GetDescProxy().SetInstrumentIndexForSlot(1, 1);

        // The two numbers have no meaning beyond marking the slots as holding an instrument, which
        // is what lets a refresh run for them.
        mController->GetSlots()[0].mInstrumentIndex = 51;
        mController->GetSlots()[1].mInstrumentIndex = 7;
    }

    // Adds the descriptor first, because its position in the table becomes part of the id. The
    // last argument of BuildParamId is false for an internal id and true for a host id, and the
    // family must match the list the parameter is put into.
    uint32_t AddInternal(WrapperLib::InstrumentParamDesc& table, const std::string& name, uint64_t flags)
    {
        const uint32_t id = WrapperLib::BuildParamId(0, AddDescriptor(table, name, flags, false), false);
        auto parameter = std::make_unique<PlainParameter>(id, name);
        parameter->AddListener(&mListener);
        mController->GetSlots()[0].mInternalParameters.push_back(std::move(parameter));
        return id;
    }

    // Same steps as AddInternal, for slot 1 and with the host flag set. With changed set, the
    // parameter holds 0.5 instead of its default 0.0 by the time a refresh looks at it.
    uint32_t AddHost(WrapperLib::InstrumentParamDesc& table, const std::string& name, uint64_t flags, bool changed)
    {
        const uint32_t id = WrapperLib::BuildParamId(1, AddDescriptor(table, name, flags, true), true);
        auto parameter = std::make_unique<WrapperLib::VstParam>(id, false, name, "", WrapperLib::kVstCanAutomate, 0.0f,
                                                                std::vector<std::string>(), 0,
                                                                MappingTools::PotardMapping());
        // Stored without notification and before the listener is attached, so preparing the value
        // leaves no entry in mListener.
        if (changed)
            parameter->StoreValueAndNotify(ParamValue(0.5f), WrapperLib::kSourceProgrammatic, WrapperLib::BaseParameter::kNoNotify);
        parameter->AddListener(&mListener);
        mController->GetSlots()[1].mHostParameters.push_back(std::move(parameter));
        return id;
    }

    // Turns ids into the notifications a refresh for this reason should give, one per parameter,
    // so a parameter told twice would fail the comparison.
    std::vector<SNotification> Expected(int32_t reason, const std::vector<uint32_t>& ids) const
    {
        std::vector<SNotification> calls;
        for (uint32_t id : ids)
            calls.push_back({id, reason});
        return calls;
    }

    NotificationRecorder mListener;
    uint32_t mSaved = 0;
    uint32_t mNotInPreset = 0;
    uint32_t mIgnored = 0;
    uint32_t mPlain = 0;
    uint32_t mOptimizedUnchanged = 0;
    uint32_t mOptimizedChanged = 0;
};
} // namespace

TEST_F(RefreshTest, MainSlotRefreshNotifiesTheSlotsWithInstrumentsByReason)
{
    struct SCase
    {
        int32_t mReason;
        std::vector<uint32_t> mNotified;
    };
    // Read the rows as growing sets. Reason 4 leaves out NotInPreset, reason 1 takes it in, and
    // reason 2 also takes OptimizedUnchanged, which still has its default value. Ignored appears
    // in no row.
    const std::vector<SCase> cases = {
        // A preset load: only what presets hold, and of the optimised host parameters
        // only those the load changed.
        {4, {mSaved, mPlain, mOptimizedChanged}},
        {1, {mSaved, mNotInPreset, mPlain, mOptimizedChanged}},
        {2, {mSaved, mNotInPreset, mPlain, mOptimizedUnchanged, mOptimizedChanged}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mReason);
        // The listener is shared by all rounds, so the calls of the round before must go first.
        mListener.mCalls.clear();
        // The request comes from the message thread here, so it is handled at once.
        mController->PostToMessageThread(2, test.mReason, 0.0f);

        // Compared without order: the test fixes which parameters are told, not in which sequence.
        EXPECT_THAT(mListener.mCalls, UnorderedElementsAreArray(Expected(test.mReason, test.mNotified)));
        EXPECT_FALSE(mController->GetSlots()[0].mRefreshPending);
        EXPECT_FALSE(mController->GetSlots()[1].mRefreshPending);
        // Without an instrument the slot waits for one.
        EXPECT_TRUE(mController->GetSlots()[2].mRefreshPending);
    }
}

TEST_F(RefreshTest, PartRefreshNotifiesOnlyThatSlotAndOnlyWhenPending)
{
    // The first argument is the reason and the second the slot: slot 1 is refreshed for reason 2,
    // so all three host parameters report, the unchanged optimised one among them.
    mController->SetSlotDirty(2, 1);
    EXPECT_THAT(mListener.mCalls,
                UnorderedElementsAreArray(Expected(2, {mPlain, mOptimizedUnchanged, mOptimizedChanged})));
    EXPECT_FALSE(mController->GetSlots()[0].mRefreshPending);

    // Nothing is pending any more: a second refresh request of the listener does nothing.
    mListener.mCalls.clear();
    // Repeats the request by hand for the same slot. The first refresh has already cleared the
    // pending mark, so this one must end without a single call.
    mController->GetMessaging().Deliver(2, 2, 1, ParamValue(0.0f));
    EXPECT_TRUE(mListener.mCalls.empty());
}

TEST_F(RefreshTest, RefreshPostedFromAnotherThreadArrivesOnTheMessageThread)
{
    std::thread worker([this] { mController->SetSlotDirty(2, 1); });
    // Waiting for the worker makes sure the request has been posted before the next check. The
    // list is still empty because this thread, the message thread, has not run its queue yet.
    worker.join();
    EXPECT_TRUE(mListener.mCalls.empty());
    // Runs the message queue until the three host parameters of slot 1 have reported, or fails
    // when that does not happen in time.
    ASSERT_TRUE(TestWaits::PumpUntil([this] { return mListener.mCalls.size() == 3; }));
    EXPECT_FALSE(mController->GetSlots()[1].mRefreshPending);
}

TEST_F(RefreshTest, ParameterOfTheWrongFamilyIsReportedAndSkipped)
{
    // A host id among the internal parameters and an internal id among the host ones.
    auto strayHost = std::make_unique<PlainParameter>(WrapperLib::BuildParamId(0, 0, true), "stray");
    // The strays get the listener as well, so a refresh that told them would add an entry and
    // break the comparison below.
    strayHost->AddListener(&mListener);
    mController->GetSlots()[0].mInternalParameters.push_back(std::move(strayHost));
    auto strayInternal = std::make_unique<WrapperLib::VstParam>(
        WrapperLib::BuildParamId(1, 0, false), false, "stray", "", WrapperLib::kVstCanAutomate, 0.0f,
        std::vector<std::string>(), 0, MappingTools::PotardMapping());
    strayInternal->AddListener(&mListener);
    mController->GetSlots()[1].mHostParameters.push_back(std::move(strayInternal));

    // Called directly rather than through a posted request, so both slots are walked here without
    // going by their pending mark.
    mController->NotifySlotParameters(0, 2);
    mController->NotifySlotParameters(1, 2);
    EXPECT_THAT(mListener.mCalls, UnorderedElementsAreArray(Expected(2, {mSaved, mNotInPreset, mPlain,
                                                                         mOptimizedUnchanged, mOptimizedChanged})));
    // One line per stray is expected, and the proper parameters beside them are still told, so a
    // wrong id does not stop the walk.
    EXPECT_EQ(Logged("This id is Not a Internal ParamId").size(), 1u);
    EXPECT_EQ(Logged("This id is Not a vst ParamId").size(), 1u);
}
