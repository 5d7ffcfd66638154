/*
 * Loads presets into the edited preset and into a fake set of parameters, and checks what is
 * applied, recorded, announced and logged. Load takes a preset record with a slot, where 0 means
 * the whole preset, while LoadSingle takes an identity that the fake browser turns into the path
 * of a file to read. CopySingleToSingle works from the live values instead. The live parameters
 * and the edited preset are two separate stores, and many tests give them different values to show
 * which one a call reads or writes.
 */
#include "PresetManagerTestSupport.h"
#include "PresetFileTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <gtest/gtest.h>

using namespace PresetManagerTest;

namespace
{
class PresetManagerLoad : public PresetFileTest::PresetFileFixture
{
protected:
    void SetUp() override
    {
        PresetFileFixture::SetUp();
        // The first call of getInstance makes the calling thread JUCE's message thread. Listener
        // events then arrive before the posting call returns, so the tests can compare them at
        // once.
        juce::MessageManager::getInstance();
        FakeWrapper& params = *mManager.mWrapper;
        // The two numbers are the slot and the single a parameter belongs to, with -1 for no
        // single; the last is its default value. "Master" in slot 0 belongs to no particular slot.
        params.Add("Master", 0, -1, 0.5f);
        params.Add("_Slot1_Cutoff", 1, -1, 0.25f);
        params.Add("_Slot2_Cutoff", 2, -1, 0.25f);
        mManager.AddListener(&mListener);
    }

    static PresetData Preset(const std::string& name, std::map<std::string, float> values)
    {
        PresetData preset;
        preset.mId = MakeId(name);
        preset.mValues = std::move(values);
        return preset;
    }

    UndoManager mManager;
    RecordingListener mListener;
};

// A Multi of two singles (instrument 7: parts "PROG1_" and "PROG2_").
class PresetManagerSingles : public PresetManagerLoad
{
protected:
    void SetUp() override
    {
        PresetManagerLoad::SetUp();
        // The slot parameters of the base fixture are removed, so what remains is one parameter
        // for each single and a shared "Master" that must survive each load of a single.
        mManager.mWrapper->mParams.clear();
        mManager.mWrapper->Add("PROG1_Cutoff", 0, 0, 0.1f);
        mManager.mWrapper->Add("PROG2_Cutoff", 0, 1, 0.2f);
        mManager.mWrapper->Add("Master", 0, -1, 0.5f);
        PresetData multi;
        multi.mId = MakeId("Split", 7, 1);
        multi.mSlotIds = {MakeId("Upper", 7), MakeId("Lower", 7)};
        mManager.SetEditedPreset(multi, 0);
        auto browser = std::make_unique<FakeBrowser>();
        // The manager takes ownership of the browser on the next line. This plain pointer stays
        // usable only as long as the manager keeps that browser.
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        // Setting the edited preset has already announced "edited", which must not count as an
        // event of the test.
        mListener.mEvents.clear();
    }

    // A preset file of instrument 7 in the user tree, known to the browser.
    PresetDataId WriteSingleFile(const std::string& name, float part1, float part2)
    {
        PresetData preset;
        preset.mId = MakeId(name, 7, 0, "Bank");
        preset.mId.mVariationIndex = 0;
        // The two parts get different values so that a test can tell which single of the file was
        // taken.
        preset.mValues = {{"PROG1_Cutoff", part1}, {"PROG2_Cutoff", part2}};
        const std::string path = mDir.Path() + "/User/Bank/" + name;
        EXPECT_TRUE(JuceKelvoraLib::WritePresetFile(path, preset));
        // The path is stored under the name alone, so writing a second file with the same name
        // replaces the first entry.
        mBrowser->mPaths[name] = path;
        return preset.mId;
    }

    FakeBrowser* mBrowser = nullptr;
};
} // namespace

TEST_F(PresetManagerLoad, LoadingAWholePresetAppliesItsValuesAndMakesItTheEditedPreset)
{
    auto browser = std::make_unique<FakeBrowser>();
    FakeBrowser& seen = *browser;
    mManager.SetPresetBrowserController(std::move(browser));
    // Marks the edited preset as modified, so that the cleared flag further down is the work of
    // Load. The event this causes is then discarded.
    mManager.SelectSlot(0, 0, 0);
    mListener.mEvents.clear();

    // "Unknown" matches no parameter. It is not applied, yet it stays in the values of the edited
    // preset, so it is not lost when the preset passes through.
    PresetData preset = Preset("Bright", {{"Master", 0.9f}, {"_Slot1_Cutoff", 0.7f}, {"Unknown", 0.3f}});
    ASSERT_TRUE(mManager.Load(preset, 0));

    const FakeWrapper& params = *mManager.mWrapper;
    EXPECT_EQ(params.Value("Master"), 0.9f);
    EXPECT_EQ(params.Value("_Slot1_Cutoff"), 0.7f);
    EXPECT_EQ(params.Value("_Slot2_Cutoff"), 0.25f); // not in the preset: its default
    // The part after "@" is the mode in which the wrapper applied the value; a host state that is
    // being restored gives "state" instead.
    EXPECT_EQ(params.mApplied.front(), "Master@load");
    EXPECT_EQ(params.mVersionedConversions, 3);
    EXPECT_EQ(preset.mId.mInstrumentVersion, "1.2.0"); // the caller's record is adapted
    const auto& state = mManager.GetEditedPreset();
    EXPECT_EQ(state.mPreset.mId.mName, "Bright");
    EXPECT_EQ(state.mPreset.mValues.at("Unknown"), 0.3f);
    EXPECT_FALSE(state.mModified);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"edited"}));
    EXPECT_EQ(seen.mLoaded, (std::vector<std::string>{"Bright"}));
}

TEST_F(PresetManagerLoad, ARestoredHostStateLoadsTheStateParameters)
{
    mManager.mRestoring = true;
    PresetData preset = Preset("State", {{"Master", 0.1f}});
    ASSERT_TRUE(mManager.Load(preset, 0));
    EXPECT_EQ(mManager.mWrapper->mApplied.front(), "Master@state");
}

TEST_F(PresetManagerLoad, APresetWithoutNameOrPackIsRefusedAndChangesNothing)
{
    // Sets the modified flag, which a refused load must leave standing.
    mManager.SelectSlot(0, 0, 0);
    mListener.mEvents.clear();
    for (PresetData preset : {Preset("", {{"Master", 0.9f}}), Preset("NoPack", {{"Master", 0.9f}})})
    {
        // The first preset lacks only its name and the second only its pack, so each condition is
        // tested on its own.
        if (!preset.mId.mName.empty())
            preset.mId.mPack.clear();
        EXPECT_FALSE(mManager.Load(preset, 0));
    }
    EXPECT_EQ(mManager.mWrapper->Value("Master"), 0.5f);
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    EXPECT_TRUE(mListener.mEvents.empty());
    EXPECT_TRUE(Logged("IPresetManager:599 [ Load ] can not load a preset that has no bank nor preset name : "));
}

TEST_F(PresetManagerLoad, LoadingIntoASlotAppliesOnlyThatSlotAndReplacesOnlyThatSlot)
{
    PresetData host;
    host.mId = MakeId("Host", 60, 1);
    host.mSlotIds = {MakeId("One"), MakeId("Two")};
    host.mSlotChildren = {{}, {}};
    host.mValues = {{"Master", 0.6f}, {"_Slot1_Cutoff", 0.6f}, {"_Slot2_Cutoff", 0.6f}};
    ASSERT_TRUE(mManager.Load(host, 0));

    PresetData incoming;
    incoming.mId = MakeId("Carrier", 60, 1);
    // Slot 1 of the incoming preset is an empty identity. With its cutoff of 0.0 it would wipe out
    // "One" and 0.6 if the load reached beyond slot 2.
    incoming.mSlotIds = {PresetDataId(), MakeId("New")};
    incoming.mSlotChildren = {{}, {}};
    incoming.mValues = {{"_Slot2_Cutoff", 0.95f}, {"_Slot1_Cutoff", 0.0f}};
    // Slots count from 1, so slot 2 takes mSlotIds[1] and the "_Slot2_" values. The name "Carrier"
    // is dropped because the host keeps its own identity.
    ASSERT_TRUE(mManager.Load(incoming, 2));

    const FakeWrapper& params = *mManager.mWrapper;
    EXPECT_EQ(params.Value("_Slot1_Cutoff"), 0.6f);
    EXPECT_EQ(params.Value("_Slot2_Cutoff"), 0.95f);
    const PresetData& edited = mManager.GetEditedPreset().mPreset;
    EXPECT_EQ(edited.mId.mName, "Host");
    EXPECT_EQ(edited.mSlotIds[0].mName, "One");
    EXPECT_EQ(edited.mSlotIds[1].mName, "New");
    EXPECT_EQ(edited.mValues.at("_Slot2_Cutoff"), 0.95f);
}

TEST_F(PresetManagerLoad, ACaptureGivesBackTheLiveValuesWithoutChangingTheEditedPreset)
{
    PresetData preset = Preset("Bright", {{"Master", 0.9f}, {"_Slot1_Cutoff", 0.7f}, {"_Slot2_Cutoff", 0.2f}});
    ASSERT_TRUE(mManager.Load(preset, 0));
    // With no edit since the load, live and stored values agree, so the capture must equal the
    // edited preset.
    const PresetData unchanged = mManager.CaptureEditedPreset();
    EXPECT_EQ(unchanged.mValues, mManager.GetEditedPreset().mPreset.mValues);
    EXPECT_EQ(unchanged.mId, mManager.GetEditedPreset().mPreset.mId);

    // From here the two stores differ: 0.45 is live, 0.2 is stored. The capture returns the live
    // value in a copy and does not write it back.
    mManager.mWrapper->Set("_Slot2_Cutoff", 0.45f);
    const PresetData captured = mManager.CaptureEditedPreset();
    EXPECT_EQ(mManager.mWrapper->mMode, "capture");
    EXPECT_EQ(captured.mValues.at("_Slot2_Cutoff"), 0.45f);
    EXPECT_EQ(captured.mValues.at("Master"), 0.9f);
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mValues.at("_Slot2_Cutoff"), 0.2f);
    // A capture for slot 1 reads live values for that slot alone. Slot 2 therefore comes from the
    // stored preset, which still has 0.2.
    EXPECT_EQ(mManager.CapturePresetData(*mManager.mWrapper, 1).mValues.at("_Slot2_Cutoff"), 0.2f);
}

TEST_F(PresetManagerSingles, LoadSingleMovesTheSourceSingleOntoTheTargetAndRecordsTheIdentity)
{
    const PresetDataId id = WriteSingleFile("Found", 0.8f, 0.3f);
    // Source -1 takes the first single of the file, and target 1 is the second single, as both
    // count from 0. The file's PROG1 value 0.8 therefore lands on PROG2, and its 0.3 is not used.
    ASSERT_TRUE(mManager.LoadSingle(id, -1, 1));

    const FakeWrapper& params = *mManager.mWrapper;
    EXPECT_EQ(params.Value("PROG1_Cutoff"), 0.1f);
    EXPECT_EQ(params.Value("PROG2_Cutoff"), 0.8f);
    EXPECT_EQ(params.Value("Master"), 0.5f);
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mSlotIds[1].mName, "Found");
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mSlotIds[0].mName, "Upper");
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"loading 0", "loaded 0"}));
    // The text for the user counts singles from 1, so target 1 reads "Single 2".
    EXPECT_EQ(mManager.mUndo.mCalls, (std::vector<std::string>{"begin Single 2 Load : Found reverse", "end no merge"}));
}

TEST_F(PresetManagerSingles, LoadSingleBeyondTheSinglesAppliesButRecordsNothing)
{
    // Gives the target single 5 a parameter of its own, although the edited preset lists just two
    // singles. The value is applied, but there is no entry to hold the identity and the list is
    // not extended for it.
    mManager.mWrapper->Add("PROG6_Cutoff", 0, 5, 0.0f);
    const PresetDataId id = WriteSingleFile("Far", 0.8f, 0.3f);
    ASSERT_TRUE(mManager.LoadSingle(id, 0, 5));
    EXPECT_EQ(mManager.mWrapper->Value("PROG6_Cutoff"), 0.8f);
    const auto& slots = mManager.GetEditedPreset().mPreset.mSlotIds;
    EXPECT_EQ(slots[0].mName, "Upper");
    EXPECT_EQ(slots[1].mName, "Lower");
}

TEST_F(PresetManagerSingles, LoadSingleJoinsATransactionItsCallerOpened)
{
    const PresetDataId id = WriteSingleFile("Found", 0.8f, 0.3f);
    // When a transaction is already open, LoadSingle neither begins nor ends one. Ending it here
    // would close the caller's transaction before the caller is done.
    mManager.mUndo.mInTransaction = true;
    ASSERT_TRUE(mManager.LoadSingle(id, 0, 1));
    EXPECT_TRUE(mManager.mUndo.mCalls.empty());
}

TEST_F(PresetManagerSingles, LoadSingleOfAPresetThatCannotBeReadChangesNothing)
{
    WriteSingleFile("Broken", 0.8f, 0.3f);
    // Overwrites the file but keeps its path, so "Broken" is found and fails on reading, while
    // "Gone" has no path at all.
    CoreTest::WriteFile(mBrowser->mPaths["Broken"], "not an archive");
    const PresetDataId gone = MakeId("Gone", 7, 0, "Bank");
    for (const PresetDataId& id : {gone, MakeId("Broken", 7, 0, "Bank")})
    {
        EXPECT_FALSE(mManager.LoadSingle(id, 0, 1));
        EXPECT_EQ(mManager.mWrapper->Value("PROG2_Cutoff"), 0.2f);
        EXPECT_EQ(mManager.GetEditedPreset().mPreset.mSlotIds[1].mName, "Lower");
    }
    // The file must be read before the load is announced and before an undo step begins; a failed
    // read then leaves nothing to roll back.
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_TRUE(mManager.mUndo.mCalls.empty());
    EXPECT_TRUE(Logged("could not read the preset to load into single 2 : "));
}

TEST_F(PresetManagerSingles, CopySingleToSingleCopiesTheLiveValuesOfOneSingleOntoAnother)
{
    // Changes the live value only, so 0.66 on the target shows that the copy does not come from
    // the edited preset. "Master" belongs to no single and is left out.
    mManager.mWrapper->Set("PROG1_Cutoff", 0.66f);
    ASSERT_TRUE(mManager.CopySingleToSingle(0, 1));
    EXPECT_EQ(mManager.mWrapper->Value("PROG2_Cutoff"), 0.66f);
    EXPECT_EQ(mManager.mWrapper->Value("Master"), 0.5f);
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"loading 0", "loaded 0"}));
}

TEST_F(PresetManagerLoad, TheLoadIsTimedUnderTheTextOfThePresetAndItsSingles)
{
    // Debug output has to be switched on for both the preset and the timing channel before the
    // load, or the text looked for below might not be written.
    Configure("LogInRelease 1\npreset debug\ntiming debug\n");
    PresetData host;
    host.mId = MakeId("Host", 60, 1);
    host.mSlotIds = {MakeId("One"), MakeId("Two")};
    ASSERT_TRUE(mManager.Load(host, 0));
    const std::string text = "IPresetManager: Load Preset " + JuceKelvoraLib::IPresetManager::ToLogString(host.mId) +
                             "\n Single - " + JuceKelvoraLib::IPresetManager::ToLogString(host.mSlotIds[0]) +
                             "\n Single - " + JuceKelvoraLib::IPresetManager::ToLogString(host.mSlotIds[1]) + " : ";
    // The expected text spans three lines, so the lines of the sink are joined again before
    // searching.
    std::string all;
    for (const std::string& line : SinkLines())
        all += line + "\n";
    EXPECT_NE(all.find(text), std::string::npos) << all;
}
