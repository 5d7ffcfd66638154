/*
 * Checks what WritePresetFile and WritePresetFileIf leave on disk, above all that a failed write
 * keeps the earlier file byte for byte. The failure tests mostly place an old file, make the write
 * fail, compare the bytes, and list the folder to see that "Lead" is its only entry, so no
 * temporary stayed behind. Failures come from a custom PresetStreamWriter, a file size limit,
 * folder permissions or a condition that answers false. Successful writes are read back with
 * ReadArchive, apart from the code under test.
 */
#include "FileSizeLimit.h"
#include "PresetFileTestSupport.h"
#include "Unprivileged.h"
#include "UnremovableFolder.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileWrite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <unistd.h>

using namespace JuceKelvoraLib;
using namespace PresetFileTest;
namespace fs = std::filesystem;

namespace
{
class WritePresetFileTest : public PresetFileFixture
{
protected:
    // Neither "tree" nor "Pack" is made by the fixture, so a write without PlaceOldFile has to
    // create both levels.
    std::string Folder() const { return mDir.Path() + "/tree/Pack"; }
    std::string Path() const { return Folder() + "/Lead"; }

    // An older file at Path(), whose bytes must survive a failed write.
    std::string PlaceOldFile()
    {
        PresetData old = MakePreset("Pack", "Lead");
        // Differs from the 0.5 that MakePreset gives, so the old and the new file cannot be
        // mistaken for each other.
        old.mValues["Cutoff"] = 0.1f;
        WriteArchive(Path(), old);
        return CoreTest::ReadFile(Path());
    }
};

// Writes the archive of a copy whose value "Cutoff" is moved by delta: what a write that
// lands other bytes than the record's looks like to the read-back proof.
PresetStreamWriter ShiftedWriter(float delta)
{
    // Only the copy is shifted; the caller's record keeps its 0.5, and the read-back has something
    // to disagree with. The delta is captured by value because the writer runs after this function
    // has returned.
    return [delta](std::ostream& file, PresetData& preset) {
        PresetData landed = preset;
        landed.mValues["Cutoff"] += delta;
        SavePresetDataToStream(file, landed);
    };
}
} // namespace

TEST_F(WritePresetFileTest, CreatesFoldersAndReadsBackEqual)
{
    PresetData preset = MakePreset("Pack", "Lead");
    ASSERT_TRUE(WritePresetFile(Path(), preset));

    const PresetData read = ReadArchive(Path());
    EXPECT_EQ(read.mId, preset.mId);
    EXPECT_EQ(read.mValues, preset.mValues);
    EXPECT_EQ(read.mStringValues, preset.mStringValues);
    EXPECT_EQ(ListFolder(Folder()), (std::set<std::string>{"Lead"}));
    EXPECT_TRUE(Logged("save preset to file : " + Path()));
    EXPECT_FALSE(Logged("already exists"));
}

TEST_F(WritePresetFileTest, ReplacesAnExistingFile)
{
    PlaceOldFile();
    PresetData preset = MakePreset("Pack", "Lead");
    ASSERT_TRUE(WritePresetFile(Path(), preset));

    EXPECT_FLOAT_EQ(ReadArchive(Path()).mValues.at("Cutoff"), 0.5f);
    EXPECT_TRUE(Logged("Writing preset to a file that already exists.\"" + Path() + "\""));
    EXPECT_EQ(ListFolder(Folder()), (std::set<std::string>{"Lead"}));
}

TEST_F(WritePresetFileTest, NanValueIsWrittenAsZeroAndProves)
{
    PresetData preset = MakePreset("Pack", "Lead");
    // NaN is unequal even to itself, so a read-back comparison of the raw value could not succeed.
    preset.mValues["Cutoff"] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(WritePresetFile(Path(), preset));
    // The zero is put into the caller's record as well, not just into the file.
    EXPECT_EQ(preset.mValues.at("Cutoff"), 0.0f);
    EXPECT_EQ(ReadArchive(Path()).mValues.at("Cutoff"), 0.0f);
}

TEST_F(WritePresetFileTest, ReadBackProofToleratesOnlyTinyDifferences)
{
    const std::string old = PlaceOldFile();
    PresetData preset = MakePreset("Pack", "Lead");
    // The two shifts enclose the tolerance: 0.5 + 0.00002 is refused, while 0.5 + 0.000005 further
    // down passes.
    EXPECT_FALSE(WritePresetFile(Path(), preset, ShiftedWriter(2e-5f)));
    EXPECT_TRUE(Logged("Preset are different Cutoff : 0.50002 =/= Cutoff : 0.5"));
    EXPECT_TRUE(Logged("error while writing preset "));
    EXPECT_EQ(CoreTest::ReadFile(Path()), old);
    EXPECT_EQ(ListFolder(Folder()), (std::set<std::string>{"Lead"}));

    EXPECT_TRUE(WritePresetFile(Path(), preset, ShiftedWriter(5e-6f)));
    // An accepted write keeps the bytes that landed, so the file holds the shifted value and not
    // the record's 0.5. The margin of 1e-7 leaves room for float rounding, whose step just above
    // 0.5 is about 6e-8.
    EXPECT_NEAR(ReadArchive(Path()).mValues.at("Cutoff"), 0.500005f, 1e-7f);
}

TEST_F(WritePresetFileTest, FailureMidWriteKeepsTheOldFile)
{
    const std::string old = PlaceOldFile();
    // Two ways for a writer to fail: it throws partway, or it returns normally with the stream in
    // a bad state, which the write must then notice by itself.
    const struct
    {
        const char* what;
        PresetStreamWriter writer;
    } failures[] = {
        {"exception after half the archive",
         [](std::ostream& file, PresetData& preset) {
             std::ostringstream whole;
             SavePresetDataToStream(whole, preset);
             // The half is cut from a real archive, so what reaches the stream is a believable
             // beginning and not plain rubbish.
             file << whole.str().substr(0, whole.str().size() / 2);
             throw std::runtime_error("disk full");
         }},
        {"stream turned bad", [](std::ostream& file, PresetData&) {
             file << "22 serialization::archive";
             file.setstate(std::ios::badbit);
         }},
    };
    for (const auto& failure : failures)
    {
        PresetData preset = MakePreset("Pack", "Lead");
        EXPECT_FALSE(WritePresetFile(Path(), preset, failure.writer)) << failure.what;
        EXPECT_EQ(CoreTest::ReadFile(Path()), old) << failure.what;
        EXPECT_EQ(ListFolder(Folder()), (std::set<std::string>{"Lead"})) << failure.what;
    }
    // The log names the final path and carries the exception's own text.
    EXPECT_TRUE(Logged("Failed to write data to \"" + Path() + "\" with error : disk full"));
}

// A full disk fails the archive's own writes and its flush at the end: the write answers
// false, the process lives on, the old file stays and no temporary is left.
TEST_F(WritePresetFileTest, AFullDiskFailsAndKeepsTheOldFile)
{
    const std::string old = PlaceOldFile();
    PresetData preset = MakePreset("Pack", "Lead");
    preset.mValues["Cutoff"] = 0.7f;
    // Starts as true, so the check below passes only if the write really answered false.
    bool written = true;
    {
        // The limit is confined to this block; reading the files back and reporting results happen
        // after it has ended.
        const TestSupport::ScopedFileSizeLimit full(16);
        written = WritePresetFile(Path(), preset);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(CoreTest::ReadFile(Path()), old);
    EXPECT_EQ(ListFolder(Folder()), (std::set<std::string>{"Lead"}));
}

// The preset's folder cannot be made (its parent takes no new entry): false, nothing thrown.
TEST_F(WritePresetFileTest, AFolderThatCannotBeMadeFailsTheWrite)
{
    // Called for its side effect: it makes "tree", the parent that is then closed to new entries.
    PlaceOldFile();
    bool written = true;
    {
        CoreTest::UnremovableFolder parent(mDir.Path() + "/tree");
        if (!parent.IsSet())
            GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
        PresetData preset = MakePreset("Other", "Lead");
        // The result is assigned inside the macro, so an exception would leave it true and fail
        // the later check as well.
        EXPECT_NO_THROW(written = WritePresetFile(mDir.Path() + "/tree/Other/Lead", preset));
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(mDir.Path() + "/tree/Other"));
}

TEST_F(WritePresetFileTest, ReadOnlyFolderFailsAndKeepsTheOldFile)
{
    const std::string old = PlaceOldFile();
    // Permission bits do not hold back a privileged user, so the write has to run as an ordinary
    // one.
    CoreTest::AsUnprivilegedUser({mDir.Path()}, [&] {
        // Read and execute without write: the old file can still be reached, but the folder takes
        // no new entry.
        fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
        PresetData preset = MakePreset("Pack", "Lead");
        const bool written = WritePresetFile(Path(), preset);
        // Given back before the checks, so the folder is writable again for whatever cleans up the
        // temporary tree.
        fs::permissions(Folder(), fs::perms::owner_all);

        EXPECT_FALSE(written);
        EXPECT_EQ(CoreTest::ReadFile(Path()), old);
        EXPECT_TRUE(Logged("could not reopen preset for save for error checking permissions: " + Path()));
    });
}

// The background rename of a scan must not replace a file that was saved after it was read.
TEST_F(WritePresetFileTest, ConditionalWriteKeepsAFileThatChangedMeanwhile)
{
    const std::string old = PlaceOldFile();
    PresetData preset = MakePreset("Pack", "Lead");
    const PresetStreamWriter writer = [](std::ostream& file, PresetData& record) {
        SavePresetDataToStream(file, record);
    };
    // Record and writer are the same in both calls, so the condition alone decides between keeping
    // the old file and replacing it.
    EXPECT_FALSE(WritePresetFileIf(Path(), preset, writer, [] { return false; }));
    EXPECT_EQ(CoreTest::ReadFile(Path()), old);
    EXPECT_EQ(ListFolder(Folder()), (std::set<std::string>{"Lead"}));

    EXPECT_TRUE(WritePresetFileIf(Path(), preset, writer, [] { return true; }));
    EXPECT_FLOAT_EQ(ReadArchive(Path()).mValues.at("Cutoff"), 0.5f);
}
