/*
 * Covers the state that the manager keeps: the edited preset with its modified flag, the last
 * announced preset, and the events sent to listeners. Setting a preset replaces all of it or one
 * slot, while selecting a slot marks it as modified and works out which part to announce. Events
 * posted on the message thread arrive at once; those from another thread wait until messages are
 * pumped. The remaining tests check the count of singles, the log text, and what happens when the
 * wrapper or the browser is absent.
 */
#include "PresetManagerTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace PresetManagerTest;
using JuceKelvoraLib::IPresetManager;

namespace
{
class PresetManagerState : public MessageThreadTest
{
protected:
    // A host multi: slot 1 a Multi of two singles, slot 2 a Single.
    static PresetData HostMulti()
    {
        PresetData preset;
        preset.mId = MakeId("Host", 60, 1);
        preset.mSlotIds = {MakeId("Split", 7, 1), MakeId("Lead", 51, 0)};
        // The lists of children run parallel to mSlotIds. The Single in slot 2 gets an empty list
        // so that the indices stay aligned.
        preset.mSlotChildren = {{MakeId("Upper", 7), MakeId("Lower", 7)}, {}};
        return preset;
    }

    TestManager mManager;
    RecordingListener mListener;
};
} // namespace

TEST_F(PresetManagerState, EventsReachListenersBeforeThePostReturnsOnTheMessageThread)
{
    mManager.AddListener(&mListener);
    mManager.PostListenerMessage(IPresetManager::kPresetManagerChanged);
    mManager.PostListenerMessage(IPresetManager::kEditedPresetChanged);
    // A code that is neither of the two events reaches no listener method, so just two entries are
    // expected.
    mManager.PostListenerMessage(7);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"manager", "edited"}));
}

TEST_F(PresetManagerState, EventsPostedFromAnotherThreadArriveLaterOnTheMessageThreadInOrder)
{
    mManager.AddListener(&mListener);
    std::thread worker([this] {
        mManager.PostListenerMessage(IPresetManager::kEditedPresetChanged);
        mManager.PostListenerMessage(IPresetManager::kPresetManagerChanged);
    });
    worker.join();
    // The worker has finished, yet nothing has arrived: the events wait in the queue because this
    // thread has not pumped messages so far.
    EXPECT_TRUE(mListener.mEvents.empty());
    ASSERT_TRUE(TestWaits::PumpUntil([this] { return mListener.mEvents.size() == 2; }));
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"edited", "manager"}));
}

TEST_F(PresetManagerState, AQueuedAnnouncementCarriesTheAnnouncedPresetOfDeliveryTime)
{
    mManager.AddListener(&mListener);
    std::thread worker([this] { mManager.AnnounceSlotPreset(MakeId("First"), 1, 0); });
    worker.join();
    // Runs on the message thread and is delivered at once, while "First" is still queued. The
    // queued event holds no copy of its preset; on delivery it reads the current announcement, so
    // "Second" appears twice and "First" not at all.
    mManager.AnnounceSlotPreset(MakeId("Second"), 2, -1);
    ASSERT_TRUE(TestWaits::PumpUntil([this] { return mListener.mEvents.size() == 2; }));
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"selected Second 2 -1", "selected Second 2 -1"}));
}

TEST_F(PresetManagerState, SetEditedPresetTakesTheWholePresetAndClearsTheModifiedFlag)
{
    mManager.AddListener(&mListener);
    mManager.SelectSlot(0, 0, 0);
    PresetData preset = HostMulti();
    // One list of children more than there are slots. The manager cuts it back to two.
    preset.mSlotChildren.resize(3);
    mManager.SetEditedPreset(preset, 0);

    const auto& state = mManager.GetEditedPreset();
    EXPECT_FALSE(state.mModified);
    EXPECT_EQ(mManager.GetModifiedSuffix(), "");
    EXPECT_EQ(state.mPreset.mId.mName, "Host");
    EXPECT_EQ(state.mPreset.mSlotChildren.size(), 2u);
    // The versions come from the wrapper and are filled in for the preset itself and for its
    // slots, each by its own instrument.
    EXPECT_EQ(state.mPreset.mId.mInstrumentVersion, "2.0.0");
    EXPECT_EQ(state.mPreset.mSlotIds[1].mInstrumentVersion, "1.2.0");
    EXPECT_EQ(mListener.mEvents.back(), "edited");
}

// Where the wrapper has no version, the stored one must stay; overwriting it with an empty text
// would lose the only record of it.
TEST_F(PresetManagerState, AnUnknownInstrumentVersionNeverEmptiesAStoredOne)
{
    PresetData preset = HostMulti();
    preset.mSlotIds[0].mInstrumentVersion = "3.1.0"; // instrument 7: the wrapper knows no version
    mManager.SetEditedPreset(preset, 0);
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mSlotIds[0].mInstrumentVersion, "3.1.0");
}

TEST_F(PresetManagerState, SetEditedPresetOnASlotReplacesOnlyThatSlotAndKeepsTheFlag)
{
    PresetData edited = HostMulti();
    edited.mValues = {{"_Slot1_Cutoff", 0.1f}, {"_Slot2_Cutoff", 0.2f}, {"Master", 0.3f}};
    edited.mStringValues = {{"_Slot1_Text", "a"}, {"Keep", "k"}};
    mManager.SetEditedPreset(edited, 0);
    // Replacing a single slot does not make the whole preset unmodified, so the flag set here has
    // to survive the call below.
    mManager.SelectSlot(0, 0, 0);

    PresetData incoming;
    incoming.mId = MakeId("Incoming", 60, 1);
    // The empty identity in slot 1 and the name "Incoming" must both be ignored, because only slot
    // 2 is replaced.
    incoming.mSlotIds = {PresetDataId(), MakeId("Bass", 13, 0)};
    incoming.mSlotIds[1].mVariationIndex = 3;
    incoming.mSlotChildren = {{}, {}};
    incoming.mValues = {{"_Slot2_Cutoff", 0.9f}};
    mManager.SetEditedPreset(incoming, 2);

    const auto& state = mManager.GetEditedPreset();
    EXPECT_TRUE(state.mModified);
    EXPECT_EQ(state.mPreset.mId.mName, "Host");
    EXPECT_EQ(state.mPreset.mSlotIds[0].mName, "Split");
    EXPECT_EQ(state.mPreset.mSlotIds[1].mName, "Bass");
    // The host identity repeats the instrument and the variation of slot 2, so both have to follow
    // the new entry: 13 and 3.
    EXPECT_EQ(state.mPreset.mId.mInstrumentPart2, 13u);
    EXPECT_EQ(state.mPreset.mId.mInstrumentPart2VariationIdx, 3);
    // Only the key starting with "_Slot2_" changes. The value of slot 1 and the shared "Master"
    // stay with the host.
    EXPECT_EQ(state.mPreset.mValues,
              (std::map<std::string, float>{{"_Slot1_Cutoff", 0.1f}, {"_Slot2_Cutoff", 0.9f}, {"Master", 0.3f}}));
    EXPECT_EQ(state.mPreset.mStringValues.at("Keep"), "k");
}

TEST_F(PresetManagerState, SelectSlotAnnouncesThePresetAParameterEditTouched)
{
    struct SCase
    {
        bool mHost;
        unsigned mSlot;
        unsigned mSingle;
        std::string mEvent; // empty: no announcement
    };
    // Slot and single pick the preset to announce. Slot 1 with single 1 is mSlotChildren[0][1],
    // "Lower". Single 5 lies beyond the two entries, so the host itself is announced with -1, and
    // 0xFFFFFFFF likewise means no single, which gives the whole slot.
    const SCase cases[] = {
        {false, 0, 5, "selected Edited 0 -1"}, // a Single
        {true, 0, 1, "selected Lead 0 1"},     // mode 1 at slot 0: the slot entries are its singles
        {true, 0, 5, "selected Host 0 -1"},
        {true, 1, 1, "selected Lower 1 1"},
        {true, 1, 0xFFFFFFFFu, "selected Split 1 -1"},
        {true, 2, 0, "selected Lead 2 -1"},    // the preset of slot 2 is a Single
        {true, 3, 0, ""},                      // beyond the slot list
    };
    for (const SCase& c : cases)
    {
        // Each case gets a new manager, so the modified flag starts cleared and no announcement
        // carries over from the case before.
        TestManager manager;
        RecordingListener listener;
        manager.AddListener(&listener);
        PresetData edited = c.mHost ? HostMulti() : PresetData();
        if (!c.mHost)
            edited.mId = MakeId("Edited");
        manager.SetEditedPreset(edited, 0);
        listener.mEvents.clear();

        manager.SelectSlot(1234, c.mSlot, c.mSingle);
        // The flag is set in each case, even for slot 3, where nothing can be announced.
        EXPECT_TRUE(manager.GetEditedPreset().mModified);
        EXPECT_EQ(manager.GetModifiedSuffix(), "*");
        const std::vector<std::string> expected =
            c.mEvent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.mEvent};
        EXPECT_EQ(listener.mEvents, expected) << "slot " << c.mSlot << " single " << c.mSingle;
    }
}

TEST_F(PresetManagerState, WithoutListenersAnnouncementsOnlyMarkTheEditedPresetModified)
{
    mManager.SelectSlot(0, 0, 0);
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    mManager.AnnounceSlotPreset(MakeId("Ignored"), 2, 1);
    mManager.AnnounceEditedPresetForSlot(1);
    // With no listener the announcement is not even stored, so the preset, slot and single keep
    // their starting values: an empty name, 0 and -1.
    EXPECT_EQ(mManager.GetAnnouncedPreset().mName, "");
    EXPECT_EQ(mManager.GetAnnouncedSlot(), 0);
    EXPECT_EQ(mManager.GetAnnouncedSingle(), -1);
}

TEST_F(PresetManagerState, AnnouncingTheEditedPresetForASlot)
{
    mManager.Take([] {
        PresetData preset;
        preset.mId = MakeId("Edited");
        return preset;
    }());
    mManager.AddListener(&mListener);
    mManager.AnnounceEditedPresetForSlot(2);
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"selected Edited 2 -1"}));
    mManager.RemoveListener(&mListener);
    // The removed listener hears nothing more, so its count stays at 1.
    mManager.AnnounceEditedPresetForSlot(1);
    EXPECT_EQ(mListener.mEvents.size(), 1u);
}

TEST_F(PresetManagerState, MaxSingleCountByInstrument)
{
    // Pairs of instrument and count. A count of 0 means the instrument has no singles, which is
    // why converting instrument 51 to a Multi creates no entries.
    const std::pair<uint32_t, int32_t> cases[] = {{1, 2}, {7, 2}, {13, 12}, {26, 10}, {50, 2},
                                                  {51, 0}, {60, 2}, {61, 0}, {200, 0}};
    for (const auto& [instrument, count] : cases)
        EXPECT_EQ(IPresetManager::GetMaxSingleCount(instrument), count) << instrument;
}

TEST_F(PresetManagerState, LogTextOfAnIdentity)
{
    PresetDataId id = MakeId("Warm", 51, 1, "Keys");
    id.mSoundDesigner = "Ann";
    id.mVariationIndex = 2;
    id.mType = "Pad";
    id.mSubtype = "Warm Pad";
    id.mFactory = true;
    // Given with "Mood" first, but the text lists "Age" first: the groups come out sorted by name,
    // not in the order of this list.
    id.mCharacteristics = {{"Mood", {"Dark", "Soft"}}, {"Age", {"Old"}}};
    const std::string expected = "p : Warm sd : Ann pk : Keys i : " + JuceKelvoraLib::GetInstrumentName(51) +
                                 " 2 t : Pad st : Warm Pad m : Multi c : [ [Age, Old]  [Mood, Dark, Soft] ] (Factory)";
    EXPECT_EQ(IPresetManager::ToLogString(id), expected);

    // Instrument 62 has no name, so its place in the text stays empty and two spaces meet before
    // the variation. Without characteristics the brackets close up to "[]".
    id.mInstrumentIndex = 62;
    id.mCharacteristics.clear();
    id.mFactory = false;
    EXPECT_EQ(IPresetManager::ToLogString(id),
              "p : Warm sd : Ann pk : Keys i :  2 t : Pad st : Warm Pad m : Multi c : [] (User)");
}

TEST_F(PresetManagerState, MissingWrapperAndBrowserAreReported)
{
    // Built without a parameter wrapper. Calls that depend on it throw, whereas GetParameterName
    // returns an empty text.
    TestManager bare(false);
    try
    {
        bare.CheckPresetParamWrapper();
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // Searches for the message instead of comparing it whole, so the exception may add text of
        // its own around it.
        EXPECT_NE(std::string(error.what()).find("You need to define a mPresetParamWrapper to use this function "),
                  std::string::npos);
    }
    PresetData preset;
    preset.mId = MakeId("P");
    EXPECT_THROW(bare.Load(preset, 0), CException);
    // The check comes before anything is stored, so the failed load has not put "P" into the
    // edited preset.
    EXPECT_EQ(bare.GetEditedPreset().mPreset.mId.mName, "");
    EXPECT_EQ(bare.GetParameterName(0), "");

    EXPECT_FALSE(bare.HasPresetBrowserController());
    try
    {
        bare.GetPresetBrowserController();
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        // An absent browser is reported with a standard runtime_error and this exact text.
        // HasPresetBrowserController lets a caller ask first without an exception.
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
}
