// The instrument and parameter values that the bulk operations set, and a window closed
// under a long run.

#include "BulkTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
using namespace BulkTest;

// Checks the operations that set one value on every preset of a pack: the instrument, or a
// parameter given as text. Presets are written first, Open() builds the browser over them, and the
// files are read back after the run to see what was really stored. Messages about single presets
// are caught by the read hook, since the closing status replaces them. The last test leaves out
// Run() and destroys the controller under a working job, to show that the worker stops without it.
class BulkSetTest : public BulkFixture
{
};

TEST_F(BulkSetTest, TheHostProductsOwnEntryMovesEveryPresetToIt)
{
    WritePreset("Mine", "Bass");
    WritePreset("Mine", "Lead");
    Open();
    SBulkInputs inputs = NotingStatuses(Inputs());
    Run(SetInstrumentId(*mMode, std::move(inputs), 60));
    const std::string moved = UserFolder("Mine", 60);
    ASSERT_EQ(Files(moved), (std::vector<std::string>{"Bass", "Lead"}));
    EXPECT_EQ(Read(moved + "/Bass").mId.mInstrumentIndex, 60);
    EXPECT_EQ(Read(moved + "/Lead").mId.mInstrumentIndex, 60);
    // Files() also gives an empty list for a folder that does not exist, so this holds whether the
    // old folder is emptied or removed.
    EXPECT_TRUE(Files(UserFolder()).empty());
    const std::string told = "Instrument ID changed to Quodeck - Please reload the bank";
    ASSERT_EQ(mStatusesAtReads.size(), 2u);
    // The text already stands before the second preset is read, so it is set during the run and
    // not only at its end.
    EXPECT_EQ(mStatusesAtReads[1], told);
    ExpectStatus(told, Controller::kStatusSuccess);
}

TEST_F(BulkSetTest, ParameterValues)
{
    // Each row runs on A with 0.2, B without Cutoff and C with 0.4. Adding 0.25 where missing
    // writes all three and counts 3; without adding, B stays as it is and the count is 2. A
    // refused value leaves 0.2 and 0.4 in place.
    const struct
    {
        const char* mCase;
        // Text as typed, and the status quotes it in that form: "1e-50" is stored as 0 but still
        // told as 1e-50.
        const char* mValue;
        bool mAddMissing;
        std::vector<float> mAfter; // Cutoff of A, B and C (NAN: missing)
        std::string mStatus;
        // The status kind as a plain number: 0 in the rows that are refused, 1 in those that
        // write.
        int mKind;
    } cases[] = {
        {"out of range", "1.5", false, {0.2f, NAN, 0.4f}, "The value must be between 0 and 1", 0},
        {"beyond a float", "1e39", false, {0.2f, NAN, 0.4f}, "The value must be between 0 and 1", 0},
        {"added where missing", "0.25", true, {0.25f, 0.25f, 0.25f},
         "Cutoff  changed to 0.25 for 3 presets", 1},
        {"changed where held", "0.25", false, {0.25f, NAN, 0.25f},
         "Cutoff  changed to 0.25 for 2 presets", 1},
        {"tiny", "1e-50", false, {0.0f, NAN, 0.0f}, "Cutoff  changed to 1e-50 for 2 presets", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCase);
        // Without a fresh folder, a row would start from the values the row before it wrote.
        std::filesystem::remove_all(PresetsFolder());
        std::filesystem::create_directories(PresetsFolder());
        WritePreset("Mine", "A", WithValues({{"Cutoff", 0.2f}}));
        WritePreset("Mine", "B");
        WritePreset("Mine", "C", WithValues({{"Cutoff", 0.4f}}));
        // The old controller and the manager's link to the old browser are dropped before Open()
        // sets up new ones over the rewritten files.
        mMode.reset();
        mManager.SetPresetBrowserController(nullptr);
        Open();
        Run(SetParameterOnAllPresets(*mMode, Inputs(), "Cutoff", c.mValue, c.mAddMissing));
        const char* names[] = {"A", "B", "C"};
        for (size_t i = 0; i < 3; ++i)
        {
            const PresetData preset = Read(UserFolder() + "/" + names[i]);
            const auto found = preset.mValues.find("Cutoff");
            // NAN has to be tested for first, because it compares unequal to everything, itself
            // included.
            if (std::isnan(c.mAfter[i]))
                EXPECT_EQ(found, preset.mValues.end()) << names[i];
            else if (found == preset.mValues.end())
                ADD_FAILURE() << names[i] << " lacks Cutoff";
            else
                EXPECT_EQ(found->second, c.mAfter[i]) << names[i];
        }
        ExpectStatus(c.mStatus, c.mKind);
    }
}

TEST_F(BulkSetTest, ATextValueChangesOnlyThePresetsWhoseTextsHoldIt)
{
    WritePreset("Mine", "A");
    WritePreset("Mine", "B");
    {
        // The text value is put into the file by reading it back and saving it again, before
        // Open() looks at the folder.
        PresetData a = Read(UserFolder() + "/A");
        a.mStringValues["Character"] = "Cold";
        ASSERT_TRUE(WritePresetFile(UserFolder() + "/A", a));
    }
    Open();
    // Adding is asked for, but "Warm" is not a number and B holds no such text, so B gets nothing
    // in either map and the count is 1.
    Run(SetParameterOnAllPresets(*mMode, Inputs(), "Character", "Warm", true));
    EXPECT_EQ(Read(UserFolder() + "/A").mStringValues.at("Character"), "Warm");
    EXPECT_EQ(Read(UserFolder() + "/B").mStringValues.count("Character"), 0u);
    EXPECT_EQ(Read(UserFolder() + "/B").mValues.count("Character"), 0u);
    ExpectStatus("Character  changed to Warm for 1 presets", Controller::kStatusSuccess);
}

TEST_F(BulkSetTest, AMissingParameterWithoutAddingIsToldAndTheOthersAreWritten)
{
    WritePreset("Mine", "A");
    WritePreset("Mine", "B", WithValues({{"Cutoff", 0.2f}}));
    Open();
    SBulkInputs inputs = NotingStatuses(Inputs());
    Run(SetParameterOnAllPresets(*mMode, std::move(inputs), "Cutoff", "0.5", false));
    ASSERT_EQ(mStatusesAtReads.size(), 2u);
    // Noted before B is read. A's failure does not stop the run, and the success status for B
    // replaces this text at the end.
    EXPECT_EQ(mStatusesAtReads[1], "Can't set the value : 0.5 to parameter: Cutoff");
    EXPECT_EQ(Read(UserFolder() + "/B").mValues.at("Cutoff"), 0.5f);
    ExpectStatus("Cutoff  changed to 0.5 for 1 presets", Controller::kStatusSuccess);
}

TEST_F(BulkSetTest, ClosingTheWindowDuringALongRunStopsItAtTheNextLockedStep)
{
    for (int i = 0; i < 500; ++i)
        WritePreset("Big", "Big " + std::to_string(i));
    Open("Big");
    // The worker counts here while the test reads. It must outlive the worker, which the wait for
    // all workers below makes sure of.
    std::atomic<int> reads{0};
    SBulkInputs inputs = TakeBulkInputs(*mMode, false);
    ASSERT_EQ(inputs.mSnapshot.mPresets.size(), 500u);
    // This hook leaves the controller alone, unlike the one from NotingStatuses(), since it can
    // still be called once the controller is destroyed.
    inputs.mReadPreset = [&](const std::string& path, PresetData& preset) {
        ++reads;
        return ReadPresetFile(path, preset, false, false, true);
    };
    // Run() would wait for the job to finish, so the job is started directly and left working.
    mMode->RunJob(SetInstrumentId(*mMode, std::move(inputs), 60));
    // A few presets go through while the loop runs; then the window closes.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return reads.load() >= 3; }));
    mMode.reset();
    // The close does not wait: the run stops on its own at its next locked step.
    ASSERT_TRUE(SoundDesignWorkers::WaitForAll(TestWaits::kDeadline));
    // Read after the workers have ended, so the count can no longer change.
    const int stoppedAt = reads.load();
    EXPECT_LT(stoppedAt, 500);
    // At most the preset being handled when the window closed, which the lock let go.
    const size_t moved = Files(UserFolder("Big", 60)).size();
    EXPECT_LE(moved, static_cast<size_t>(stoppedAt));
    // With 7 reads, 6 or 7 presets have moved: the last one read may have been dropped at its
    // locked step, but no earlier one.
    EXPECT_GE(moved + 1, static_cast<size_t>(stoppedAt));
    // What the run left in the queue is delivered with the controller already gone, so none of it
    // may reach into the controller.
    mQueue.Deliver();
}
} // namespace
