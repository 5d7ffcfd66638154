// The slot refresh: which parameters tell their listeners after a load, and which slots.
#include "../../jucekelvoralib/Preset/PresetFileTestSupport.h"
#include "ControllerTestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>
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
    // Gives each parameter a different mix of load flags, so that the set of notified ids tells
    // which rule the refresh applied.
    void SetUp() override
    {
        MessagesFixture::SetUp();
        WrapperLib::InstrumentParamDesc& main = Table(0);
        mSaved = AddInternal(main, "Saved", kSavedInState | kSavedInPreset);
        mNotInPreset = AddInternal(main, "NotInPreset", kSavedInState);
        // Held in presets, yet no refresh reason below notifies it: kIgnoreOnLoad outweighs the
        // saved flags.
        mIgnored = AddInternal(main, "Ignored", kSavedInPreset | kIgnoreOnLoad);

        WrapperLib::InstrumentParamDesc& part = Table(1);
        mPlain = AddHost(part, "Plain", kSavedInPreset, false);
        mOptimizedUnchanged = AddHost(part, "OptimizedUnchanged", kSavedInPreset | kOptimizeLoad, false);
        mOptimizedChanged = AddHost(part, "OptimizedChanged", kSavedInPreset | kOptimizeLoad, true);
        // Ties slot 1 to table 1, where the descriptors of its host parameters were added.
        mController->GetDescProxy().SetInstrumentIndexForSlot(1, 1);

        // Slots 0 and 1 now have an instrument. Slot 2 is left without one, which keeps its
        // refresh pending in the first test.
        mController->GetSlots()[0].mInstrumentIndex = 51;
        mController->GetSlots()[1].mInstrumentIndex = 7;
    }

    uint32_t AddInternal(WrapperLib::InstrumentParamDesc& table, const std::string& name, uint64_t flags)
    {
        // The descriptor comes first because the index it returns becomes part of the id. The last
        // argument marks the family: false for internal, true for host.
        const uint32_t id = WrapperLib::BuildParamId(0, AddDescriptor(table, name, flags, false), false);
        auto parameter = std::make_unique<PlainParameter>(id, name);
        parameter->AddListener(&mListener);
        // The slot owns the parameter from here on; the pointer is empty after the move, so the
        // listener had to be added before.
        mController->GetSlots()[0].mInternalParameters.push_back(std::move(parameter));
        return id;
    }

    // Like AddInternal, but for slot 1 and the host family. With changed set, the parameter holds
    // 0.5 instead of its default 0.
    uint32_t AddHost(WrapperLib::InstrumentParamDesc& table, const std::string& name, uint64_t flags, bool changed)
    {
        const uint32_t id = WrapperLib::BuildParamId(1, AddDescriptor(table, name, flags, true), true);
        auto parameter = std::make_unique<WrapperLib::VstParam>(id, false, name, "", WrapperLib::kVstCanAutomate, 0.0f,
                                                                std::vector<std::string>(), 0,
                                                                MappingTools::PotardMapping());
        if (changed)
            parameter->StoreValueAndNotify(ParamValue(0.5f), WrapperLib::kSourceProgrammatic, WrapperLib::BaseParameter::kNoNotify);
        // The listener joins after the value was stored, and that store was silent, so the
        // recorder starts empty.
        parameter->AddListener(&mListener);
        mController->GetSlots()[1].mHostParameters.push_back(std::move(parameter));
        return id;
    }

    // One call per id, each with the same reason: a parameter told twice makes the comparison
    // fail.
    std::vector<SNotification> Expected(int32_t reason, const std::vector<uint32_t>& ids) const
    {
        std::vector<SNotification> calls;
        for (uint32_t id : ids)
            calls.push_back({id, reason});
        return calls;
    }

    // All parameters share one recorder; the id in each call tells them apart.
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
    // Reason 4 leaves out NotInPreset, which reason 1 includes. Both skip the optimised parameter
    // that didn't change, while reason 2 notifies it too. Ignored is in none of the lists.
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
        // The recorder keeps its calls across the loop, so without this the second reason would be
        // compared with the calls of both.
        mListener.mCalls.clear();
        // The request comes from the message thread here, so it is handled at once.
        mController->GetMessaging().Post(2, test.mReason, 0.0f);

        // The order of the calls is left open, but their number isn't.
        EXPECT_THAT(mListener.mCalls, UnorderedElementsAreArray(Expected(test.mReason, test.mNotified)));
        EXPECT_FALSE(mController->GetSlots()[0].mRefreshPending);
        EXPECT_FALSE(mController->GetSlots()[1].mRefreshPending);
        // Without an instrument the slot waits for one.
        EXPECT_TRUE(mController->GetSlots()[2].mRefreshPending);
    }
}

TEST_F(RefreshTest, PartRefreshNotifiesOnlyThatSlotAndOnlyWhenPending)
{
    // The arguments are the reason, then the slot. The call marks slot 1 and, on this thread,
    // refreshes it before returning.
    mController->GetMessaging().SetSlotDirty(2, 1);
    EXPECT_THAT(mListener.mCalls,
                UnorderedElementsAreArray(Expected(2, {mPlain, mOptimizedUnchanged, mOptimizedChanged})));
    EXPECT_FALSE(mController->GetSlots()[0].mRefreshPending);

    // Nothing is pending any more: a second refresh request of the listener does nothing.
    mListener.mCalls.clear();
    // Here the arguments are kind, reason, slot and value. Deliver hands over the message without
    // marking the slot, unlike SetSlotDirty.
    mController->GetMessaging().Deliver(2, 2, 1, ParamValue(0.0f));
    EXPECT_TRUE(mListener.mCalls.empty());
}

TEST_F(RefreshTest, RefreshPostedFromAnotherThreadArrivesOnTheMessageThread)
{
    std::thread worker([this] { mController->GetMessaging().SetSlotDirty(2, 1); });
    worker.join();
    // The slot has been marked by the other thread, but the listeners must not be called there.
    EXPECT_TRUE(mListener.mCalls.empty());
    // Three calls are the whole of slot 1 for reason 2: Plain and both optimised parameters.
    ASSERT_TRUE(TestWaits::PumpUntil([this] { return mListener.mCalls.size() == 3; }));
    EXPECT_FALSE(mController->GetSlots()[1].mRefreshPending);
}

TEST_F(RefreshTest, ParameterOfTheWrongFamilyIsReportedAndSkipped)
{
    // A host id among the internal parameters and an internal id among the host ones.
    auto strayHost = std::make_unique<PlainParameter>(WrapperLib::BuildParamId(0, 0, true), "stray");
    // The strays have the listener too, so a notification for either would show up as an extra
    // call.
    strayHost->AddListener(&mListener);
    mController->GetSlots()[0].mInternalParameters.push_back(std::move(strayHost));
    auto strayInternal = std::make_unique<WrapperLib::VstParam>(
        WrapperLib::BuildParamId(1, 0, false), false, "stray", "", WrapperLib::kVstCanAutomate, 0.0f,
        std::vector<std::string>(), 0, MappingTools::PotardMapping());
    strayInternal->AddListener(&mListener);
    mController->GetSlots()[1].mHostParameters.push_back(std::move(strayInternal));

    // Called directly, so neither the pending flags nor the slots' instruments decide what
    // happens.
    mController->NotifySlotParameters(0, 2);
    mController->NotifySlotParameters(1, 2);
    // The well-formed parameters of both slots are still notified: a stray is passed over and
    // doesn't end the loop.
    EXPECT_THAT(mListener.mCalls, UnorderedElementsAreArray(Expected(2, {mSaved, mNotInPreset, mPlain,
                                                                         mOptimizedUnchanged, mOptimizedChanged})));
    EXPECT_EQ(Logged("This id is Not a Internal ParamId").size(), 1u);
    EXPECT_EQ(Logged("This id is Not a vst ParamId").size(), 1u);
}

namespace
{
// A preset manager whose edited preset the test fills and whose part selections it records.
class PartsPresetManager : public JuceKelvoraLib::IPresetManager
{
public:
    // Instrument of part 1 and of part 2 (0: empty); fewer entries, fewer part records.
    void SetParts(const std::vector<int32_t>& instruments)
    {
        // Starts from an empty list, so the number of part records is exactly the number of
        // instruments given.
        EditedPreset().mPreset.mSlotIds.clear();
        for (int32_t instrument : instruments)
        {
            JuceKelvoraLib::PresetDataId id;
            id.mInstrumentIndex = instrument;
            EditedPreset().mPreset.mSlotIds.push_back(id);
        }
    }
    void SetCurrentSlot(int32_t slot) override
    {
        // The base class does the real selection, so GetCurrentSlot stays right while the call is
        // recorded.
        IPresetManager::SetCurrentSlot(slot);
        mSelected.push_back(slot);
    }
    std::vector<int32_t> mSelected;
};
} // namespace

TEST_F(RefreshTest, APresetLoadedIntoTheMainSlotLetsEveryLearnedControlPickUpAnew)
{
    WrapperLib::ControllerMidiLearn& learn = mController->GetMidiLearn();
    float value = 0.5f;
    learn.ApplyTakeover(0, 7, 0, JuceKelvoraLib::e_scale, value, 0.2f);
    // Built from the same 7 and 0 as the takeover call above, so it finds the state that call
    // left.
    const int32_t key = learn.MakeCCKey(7, 0);
    ASSERT_NE(learn.GetTakeoverState(0, key).mLastInputValue, -1.0f) << "the control has a history to lose";

    // A refresh for another reason keeps it; the preset load clears it.
    mController->GetMessaging().Deliver(2, 2, 0, ParamValue(0.0f));
    EXPECT_NE(learn.GetTakeoverState(0, key).mLastInputValue, -1.0f);
    mController->GetMessaging().Deliver(2, 4, 0, ParamValue(0.0f));
    const JuceKelvoraLib::TakeoverState state = learn.GetTakeoverState(0, key);
    // -1 stands for no history, so the next movement of the control is treated as its first.
    EXPECT_EQ(state.mLastInputValue, -1.0f);
    EXPECT_EQ(state.mLastOutputValue, -1.0f);
    EXPECT_EQ(state.mPickedUp, 0);
}

TEST_F(RefreshTest, APresetLoadMovesTheShownPartToThePartThatHoldsAnInstrument)
{
    struct SCase
    {
        const char* mName;
        int32_t mCurrent;
        std::vector<int32_t> mParts;
        std::vector<int32_t> mSelected; // the select-part calls
        int32_t mResult;
    };
    // In the first case part 2 is shown but empty while part 1 holds instrument 7, so part 1 is
    // selected. When a part is kept it is still selected once more, hence {2} rather than an empty
    // list; only the main part gets no call.
    const SCase cases[] = {
        {"only the first part holds one", 2, {7, 0}, {1}, 1},
        {"only the second part holds one", 1, {0, 7}, {2}, 2},
        {"both hold one: kept", 2, {7, 9}, {2}, 2},
        {"neither holds one: kept", 1, {0, 0}, {1}, 1},
        {"the main part is never moved", 0, {7, 0}, {}, 0},
        {"without both part records: kept", 2, {7}, {2}, 2},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto presets = std::make_unique<PartsPresetManager>();
        // Taken before the pointer is moved away. It stays valid while the controller owns this
        // manager, which lasts until the next case replaces it.
        PartsPresetManager& manager = *presets;
        // The qualified call bypasses the recording override, so the starting slot doesn't appear
        // among the selections.
        manager.IPresetManager::SetCurrentSlot(c.mCurrent);
        manager.SetParts(c.mParts);
        mController->SetPresetManager(std::move(presets));
        mController->GetMessaging().Deliver(2, 4, 0, ParamValue(0.0f));
        EXPECT_EQ(manager.mSelected, c.mSelected);
        EXPECT_EQ(manager.GetCurrentSlot(), c.mResult);
    }
}

namespace
{
// The default preset request with the product's factory banks in the user's preset folder.
class DefaultPresetTest : public RefreshTest
{
protected:
    void SetUp() override
    {
        RefreshTest::SetUp();
        // Must be the last internal parameter added to slot 0, since the test reads it as the last
        // entry of the list.
        mVariations = AddInternal(Table(0), "Variations", kSavedInPreset);
    }
    // The preset's name carries its bank, so the loaded name tells which bank was picked.
    void Place(const std::string& bank)
    {
        PresetFileTest::WriteArchive(mDir.File("xdg/Kelvora/Presets/Vexo V/Factory/" + bank + "/Default"),
                                     PresetFileTest::MakePreset("Pack", "from " + bank, true));
    }
    uint32_t mVariations = 0;
};
} // namespace

TEST_F(DefaultPresetTest, TheRequestLoadsTheFirstBankThereIsAndSetsTheVariation)
{
    struct SCase
    {
        float mSelector;
        std::vector<std::string> mBanks;
        const char* mLoaded;
    };
    // At 1.0 Mono is chosen before Factory, and Factory even when Stereo exists. At 0.5 the order
    // is MonoToStereo, Stereo, Factory. Mono is present in the last two cases and not taken.
    const SCase cases[] = {
        {1.0f, {"Mono", "Factory"}, "from Mono"},
        {1.0f, {"Factory", "Stereo"}, "from Factory"},
        {0.5f, {"MonoToStereo", "Stereo", "Factory"}, "from MonoToStereo"},
        {0.5f, {"Stereo", "Factory", "Mono"}, "from Stereo"},
        {0.5f, {"Factory", "Mono"}, "from Factory"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mLoaded + std::string(" at ") + std::to_string(c.mSelector));
        // Banks left from the previous case could come earlier in the search and be loaded
        // instead.
        std::filesystem::remove_all(mDir.File("xdg/Kelvora/Presets"));
        for (const std::string& bank : c.mBanks)
            Place(bank);
        mController->mApplications.clear();
        mListener.mCalls.clear();

        mController->GetMessaging().Post(4, 0, c.mSelector);

        ASSERT_EQ(mController->mApplications.size(), 1u);
        // The preset found is read into the controller's own mInitPreset and applied from there,
        // with the flag false where a host state passes true.
        EXPECT_EQ(mController->mApplications[0].mPreset, &mController->mInitPreset);
        EXPECT_FALSE(mController->mApplications[0].mFlag);
        EXPECT_EQ(mController->mInitPreset.mId.mName, c.mLoaded);
        const WrapperLib::ParamValue& variation = mController->GetSlots()[0].mInternalParameters.back()->GetValue();
        ASSERT_TRUE(variation.IsFloat());
        // The variation takes the selector itself as its value: 1.0 or 0.5.
        EXPECT_EQ(variation.GetFloat(), c.mSelector);
        // Only this call is looked for, because other parameters may be notified as well.
        EXPECT_THAT(mListener.mCalls, ::testing::Contains(SNotification{mVariations, 2}));
    }
}
