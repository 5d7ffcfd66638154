// The preset loader: the statuses of a preparation, what it leaves pending, what it tells
// the manager and the database, and applying the pending preset.

#include "PresetLoaderTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Database/CanonicalPresetPath.h"

#include <gmock/gmock.h>

#include <chrono>

using namespace PresetLoaderTest;
using JuceKelvoraLib::PresetLoader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{
using Announcement = SlotListener::SAnnouncement;

// Adds a two-slot multi to the shared loader fixture. Tests that load into slot 1 or 2 need it set
// up first, because the pending preset they check is derived from the manager's edited one.
class PresetLoaderTest : public LoaderFixture
{
protected:
    // An edited host multi with two slots.
    void EditHostMulti(const std::string& name)
    {
        JuceKelvoraLib::PresetData& edited = mManager.EditedPreset().mPreset;
        edited.mId.mName = name;
        edited.mId.mPack = "Pack";
        edited.mId.mInstrumentIndex = 60;
        edited.mId.mMode = 1;
        edited.mSlotIds = {MakePreset("One").mId, MakePreset("Two").mId};
        edited.mSlotChildren.resize(2);
        // The slot number is part of each value's name, so emptying slot 2 can be checked as the
        // loss of _Slot2_Cutoff while _Slot1_Cutoff stays.
        edited.mValues = {{"_Slot1_Cutoff", 0.1f}, {"_Slot2_Cutoff", 0.2f}};
        // Starts unmodified, so a later true must come from the preparation under test.
        mManager.EditedPreset().mModified = false;
    }
};

TEST_F(PresetLoaderTest, AWholePresetIsPreparedOnlyWhenItsInstrumentVersionIsKnown)
{
    struct SCase
    {
        int32_t mInstrument;
        const char* mVersion;
        int mStatus;
        bool mErrorLogged;
    };
    // The text before the first dot decides. "2.0.1" gives 2 and is refused without a log line,
    // while "x.1" gives no number and is refused with one.
    const SCase cases[] = {
        {51, "1.5.0", PresetLoader::kPrepared, false},
        {51, "2.0.1", PresetLoader::kRefused, false}, // a newer major version than this build's
        {51, "x.1", PresetLoader::kRefused, true},
        {51, "3", PresetLoader::kPrepared, false},      // no ".": no check
        {51, "1abc.2", PresetLoader::kPrepared, false}, // major 1
        {70, "0.9", PresetLoader::kPrepared, false},    // beyond the catalogue only 0 passes
        {70, "1.0", PresetLoader::kRefused, false},
    };
    // Each case gets a file of its own, p0, p1 and so on, so the GetPath check cannot be met by
    // the path of the case before.
    int file = 0;
    for (const SCase& item : cases)
    {
        SCOPED_TRACE(std::to_string(item.mInstrument) + " " + item.mVersion);
        // The sink keeps the lines of earlier cases. Remembering its length limits the search to
        // what this case logs.
        const size_t logStart = SinkLines().size();
        mManager.mCalls.clear();
        const std::string path =
            WritePreset("p" + std::to_string(file++), MakePreset("Lead", item.mInstrument, item.mVersion));

        EXPECT_EQ(mLoader.InitPresetToLoad(0, path, false), item.mStatus);

        EXPECT_EQ(mLoader.HasPendingPreset(), item.mStatus == PresetLoader::kPrepared);
        // The path is kept after a refusal too, unlike the pending preset.
        EXPECT_EQ(mLoader.GetPath(), path);
        EXPECT_EQ(LoggedSince(logStart, "Error while checking if the current plugin's version is compatible "
                                        "with the preset's version"),
                  item.mErrorLogged);
        // A refusal gives undo recording back: no load will end the preset change.
        const std::vector<std::string> expected = item.mStatus == PresetLoader::kPrepared
                                                      ? std::vector<std::string>{"begin 0"}
                                                      : std::vector<std::string>{"begin 0", "restore undo"};
        EXPECT_EQ(mManager.mCalls, expected);
    }
}

TEST_F(PresetLoaderTest, AWholePresetWhoseFileCannotBeOpenedIsStatusOneAndChangesNothing)
{
    mManager.EditedPreset().mPreset = MakePreset("Edited");

    EXPECT_EQ(mLoader.InitPresetToLoad(0, mDir.File("nowhere"), true), PresetLoader::kCannotOpen);
    // WritePreset returns the path it wrote. The appended x turns that into a name nothing was
    // written under, so this is a second missing file and not one with bad content.
    EXPECT_EQ(mLoader.InitPresetToLoad(0, WritePreset("garbage", {}) + "x", true), PresetLoader::kCannotOpen);

    EXPECT_FALSE(mLoader.HasPendingPreset());
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mId.mName, "Edited");
    EXPECT_FALSE(mManager.GetEditedPreset().mModified);
    // Each failed attempt closes its own preset change: one begin and one restore per call, with
    // no pair left open by the first.
    EXPECT_THAT(mManager.mCalls, ElementsAre("begin 0", "restore undo", "begin 0", "restore undo"));
    EXPECT_TRUE(mBrowser->mDatabase.mStatements.empty());
    EXPECT_TRUE(mListener.mAnnouncements.empty());
}

TEST_F(PresetLoaderTest, AFileThatIsNoPresetIsStatusTwo)
{
    const std::string path = mDir.File("text.preset");
    // This file opens but its content cannot be read as a preset, which is what separates kRefused
    // from kCannotOpen.
    CoreTest::WriteFile(path, "not an archive");

    EXPECT_EQ(mLoader.InitPresetToLoad(0, path, false), PresetLoader::kRefused);

    EXPECT_FALSE(mLoader.HasPendingPreset());
    EXPECT_THAT(mManager.mCalls, ElementsAre("begin 0", "restore undo"));
}

TEST_F(PresetLoaderTest, APartIsEmptiedOnlyOnAnExplicitRequest)
{
    EditHostMulti("Duo");

    // A file that went missing keeps the part's sound.
    EXPECT_EQ(mLoader.InitPresetToLoad(2, mDir.File("missing"), true), PresetLoader::kCannotOpen);
    EXPECT_FALSE(mLoader.HasPendingPreset());
    EXPECT_FALSE(mManager.GetEditedPreset().mModified);
    EXPECT_TRUE(mListener.mAnnouncements.empty());
    EXPECT_THAT(mManager.mCalls, ElementsAre("begin 2", "restore undo"));

    // An empty path asks for it.
    mManager.mCalls.clear();
    // Slots count from 1 and the vectors from 0, so slot 2 is mSlotIds[1]. Slot 0 stands for the
    // whole preset.
    EXPECT_EQ(mLoader.InitPresetToLoad(2, "", true), PresetLoader::kPrepared);
    const JuceKelvoraLib::PresetData& pending = mLoader.GetPendingPreset();
    EXPECT_EQ(pending.mId.mName, "Duo");
    EXPECT_EQ(pending.mId.mMode, 1);
    ASSERT_EQ(pending.mSlotIds.size(), 2u);
    EXPECT_EQ(pending.mSlotIds[0].mName, "One");
    EXPECT_EQ(pending.mSlotIds[1].mName, "");
    EXPECT_EQ(pending.mValues.count("_Slot1_Cutoff"), 1u);
    EXPECT_EQ(pending.mValues.count("_Slot2_Cutoff"), 0u);
    // The edited preset is marked as modified by the preparation itself, before LoadPendingPreset
    // is called.
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    EXPECT_THAT(mListener.mAnnouncements, ElementsAre(Announcement{"Duo", 2, -1}));
    // There is no "restore undo" here: the preparation succeeded, so the preset change stays open
    // for the load that follows.
    EXPECT_THAT(mManager.mCalls, ElementsAre("begin 2"));
}

TEST_F(PresetLoaderTest, AnEmptiedPartOfAnUnnamedPresetIsNamedTmp)
{
    EditHostMulti("");

    EXPECT_EQ(mLoader.InitPresetToLoad(1, "", true), PresetLoader::kPrepared);

    EXPECT_EQ(mLoader.GetPendingPreset().mId.mName, "Tmp");
    EXPECT_EQ(mLoader.GetPendingPreset().mSlotIds[0].mName, "");
}

TEST_F(PresetLoaderTest, APresetForAPartBecomesAHostMultiCarryingItInThatSlot)
{
    EditHostMulti("Duo");
    const std::string path = WritePreset("Lead.preset", MakePreset("Lead"));

    EXPECT_EQ(mLoader.InitPresetToLoad(1, path, false), PresetLoader::kPrepared);

    const JuceKelvoraLib::PresetData& pending = mLoader.GetPendingPreset();
    // The pending preset keeps the multi's own identity, instrument 60. The loaded file only fills
    // a slot id, so "Lead" appears in mSlotIds[0] and not as the name of the whole.
    EXPECT_EQ(pending.mId.mInstrumentIndex, 60);
    ASSERT_GE(pending.mSlotIds.size(), 1u);
    EXPECT_EQ(pending.mSlotIds[0].mName, "Lead");
    EXPECT_EQ(pending.mValues.count("_Slot1_Cutoff"), 1u);
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    // The listener is given the name of the multi and the slot number, not the name of the preset
    // that went into the slot.
    EXPECT_THAT(mListener.mAnnouncements, ElementsAre(Announcement{"Duo", 1, -1}));
    // Only a whole preset is recorded as opened.
    EXPECT_TRUE(mBrowser->mDatabase.mStatements.empty());
}

TEST_F(PresetLoaderTest, OpeningAWholePresetRecordsTheTimeOfItsDatabaseRow)
{
    const std::string path = WritePreset("it's.preset", MakePreset("Lead"));
    // Two rows answer the path query. The update further down must use "7", the last of them.
    mBrowser->mDatabase.mRows = {"3", "7"};
    // Taken before the call, so the recorded time cannot be earlier. Both values are cut to whole
    // seconds, and a stamp within the same second still passes the lower bound.
    const auto before = std::chrono::system_clock::now();

    EXPECT_EQ(mLoader.InitPresetToLoad(0, path, false), PresetLoader::kPrepared);

    const std::vector<std::string>& statements = mBrowser->mDatabase.mStatements;
    const std::vector<std::vector<std::string>>& parameters = mBrowser->mDatabase.mParameters;
    ASSERT_EQ(statements.size(), 2u);
    // The quote in the file name stays a value: it is bound, not spliced into the statement.
    EXPECT_EQ(statements[0], "SELECT key_id FROM Preset_Id WHERE file_path=?");
    // The query binds the canonical form of the path, so a row is found only if it was stored in
    // that form.
    EXPECT_EQ(parameters[0], std::vector<std::string>{JuceKelvoraLib::CanonicalPresetPath(path)});
    // The last row's key.
    EXPECT_EQ(statements[1], "UPDATE Preset_Id SET time_last_open=? WHERE key_id = ?");
    ASSERT_EQ(parameters[1].size(), 2u);
    EXPECT_EQ(parameters[1][1], "7");
    const long long seconds = std::stoll(parameters[1][0]);
    const long long expected =
        std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count();
    EXPECT_GE(seconds, expected);
    EXPECT_LE(seconds, expected + 60);
}

TEST_F(PresetLoaderTest, AFileUnknownToTheDatabaseOnlyRunsTheQuery)
{
    const std::string path = WritePreset("Lead.preset", MakePreset("Lead"));

    EXPECT_EQ(mLoader.InitPresetToLoad(0, path, false), PresetLoader::kPrepared);

    // No rows were set, so the query finds no key and the update is not sent.
    ASSERT_EQ(mBrowser->mDatabase.mStatements.size(), 1u);
    EXPECT_THAT(mBrowser->mDatabase.mStatements[0], StartsWith("SELECT key_id FROM Preset_Id"));
}

TEST_F(PresetLoaderTest, ApplyingHandsThePendingPresetToTheManagerAndEmptiesTheLoader)
{
    // Nothing pending: nothing loaded, nobody told.
    mLoader.LoadPendingPreset();
    EXPECT_TRUE(mManager.mCalls.empty());

    const std::string path = WritePreset("Lead.preset", MakePreset("Lead"));
    ASSERT_EQ(mLoader.InitPresetToLoad(0, path, false), PresetLoader::kPrepared);
    mLoader.LoadPendingPreset();
    ASSERT_EQ(mManager.mLoads.size(), 1u);
    EXPECT_EQ(mManager.mLoads[0].mPreset.mId.mName, "Lead");
    EXPECT_EQ(mManager.mLoads[0].mSlot, 0u);
    // Applying resets the slot and the path along with the preset, so a second LoadPendingPreset
    // would find nothing to load.
    EXPECT_FALSE(mLoader.HasPendingPreset());
    EXPECT_EQ(mLoader.GetSlot(), 0u);
    EXPECT_EQ(mLoader.GetPath(), "");

    EditHostMulti("Duo");
    ASSERT_EQ(mLoader.InitPresetToLoad(2, path, false), PresetLoader::kPrepared);
    mLoader.LoadPendingPreset();
    // The calls of both rounds add up here. The manager loads first and the browser is told
    // afterwards, with "whole" for slot 0 and "slot" for slot 2.
    EXPECT_THAT(mManager.mCalls, ElementsAre("begin 0", "load 0", "pending loaded whole", "begin 2", "load 2",
                                             "pending loaded slot"));
}

TEST_F(PresetLoaderTest, ApplyingWithoutABrowserControllerLoadsThenThrows)
{
    RecordingManager manager;
    // A separate manager and loader that are given no browser controller, unlike the pair in the
    // fixture.
    PresetLoader loader(manager);
    ASSERT_EQ(loader.InitPresetToLoad(0, WritePreset("Lead.preset", MakePreset("Lead")), false),
              PresetLoader::kPrepared);

    try
    {
        loader.LoadPendingPreset();
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
    // The preset has reached the manager and left the loader by the time the exception is thrown,
    // so a caller that catches it must not expect to apply the preset again.
    EXPECT_EQ(manager.mLoads.size(), 1u);
    EXPECT_FALSE(loader.HasPendingPreset());
}
} // namespace
