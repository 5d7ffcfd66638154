/*
 * Writes preset archives into a bank tree below a temporary folder, reads them back through
 * ReadPresetFile and ReadPresetId, and checks both the record in memory and the bytes on disk. A
 * file's place wins over the names stored in it: the file name becomes the preset name and the
 * folder becomes the pack. User files are then rewritten to match, factory files are corrected in
 * memory alone. The last tests cover reading a stream into a string and building a preset's path.
 */
#include "PresetFileTestSupport.h"
#include "Unprivileged.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

using namespace JuceKelvoraLib;
using namespace PresetFileTest;
namespace fs = std::filesystem;

namespace
{
class ReadPresetFileTest : public PresetFileFixture
{
protected:
    // Gives the root of one bank. Tests that write a factory file also set the factory flag in the
    // record, so that path and record agree.
    std::string Bank(bool factory) const
    {
        return mDir.Path() + "/tree/Vexo V/" + (factory ? "Factory" : "User");
    }
};
} // namespace

TEST_F(ReadPresetFileTest, MissingFileIsReportedAsNotFound)
{
    PresetData preset;
    EXPECT_FALSE(ReadPresetFile(mDir.File("none"), preset, true, false, true));
    EXPECT_TRUE(Logged("Could not read preset. File not found: " + mDir.File("none")));
}

TEST_F(ReadPresetFileTest, UnreadableContentIsAnInvalidPreset)
{
    CoreTest::WriteFile(mDir.File("junk"), "this is no archive");
    PresetData preset;
    // Content that cannot be parsed ends in false and a log line, not in an exception reaching the
    // caller.
    EXPECT_FALSE(ReadPresetFile(mDir.File("junk"), preset, false, false, false));
    EXPECT_TRUE(Logged("[ ReadPresetFile ] Invalid preset : could not read data " + mDir.File("junk") +
                       " with error : "));
    PresetDataId id;
    // The identity reader fails in the same way but logs under its own name.
    EXPECT_FALSE(ReadPresetId(mDir.File("junk"), id));
    EXPECT_TRUE(Logged("[ ReadPresetId ] Invalid preset : could not read data "));
}

TEST_F(ReadPresetFileTest, VariationIndexIsComputedOnlyWhenUnknown)
{
    PresetData kept = MakePreset("Pack", "Kept");
    kept.mId.mVariationIndex = 2;
    WriteArchive(Bank(false) + "/Pack/Kept", kept);
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(Bank(false) + "/Pack/Kept", read, true, false, false));
    EXPECT_EQ(read.mId.mVariationIndex, 2);

    PresetData unknown = MakePreset("Pack", "Unknown");
    // A stored -1 has to be replaced while reading. Which index comes out is left open, unlike the
    // stored 2 above, which must survive.
    unknown.mId.mVariationIndex = -1;
    WriteArchive(Bank(false) + "/Pack/Unknown", unknown);
    ASSERT_TRUE(ReadPresetFile(Bank(false) + "/Pack/Unknown", read, true, false, false));
    EXPECT_NE(read.mId.mVariationIndex, -1);
    EXPECT_TRUE(Logged("+ preset Unknown in bank Pack from file " + Bank(false) + "/Pack/Unknown"));
}

TEST_F(ReadPresetFileTest, FactoryPresetTakesItsFavouriteFromTheSideFile)
{
    const std::string path = Bank(true) + "/Pack/Pad";
    WriteArchive(path, MakePreset("Pack", "Pad", true));
    PresetDataId favourite;
    favourite.mFavorite = true;
    // The side file's folder is not part of the bank tree written so far, so it is made before the
    // info is written.
    fs::create_directories(GetFactoryModifiedInfoPath(path).parent_path());
    ASSERT_TRUE(WriteFactoryModifiedInfo(path, favourite));

    PresetData read;
    ASSERT_TRUE(ReadPresetFile(path, read, true, false, false));
    EXPECT_TRUE(read.mId.mFavorite);
    PresetDataId id;
    // The identity read has to merge in the side file as well, or it would disagree with the full
    // read about the favourite.
    ASSERT_TRUE(ReadPresetId(path, id));
    EXPECT_TRUE(id.mFavorite);
}

// The stored name and pack follow the file's place. Names compare byte by byte: on this
// platform "bass" and "Bass" are two files, so a case difference is a different name.
TEST_F(ReadPresetFileTest, UserPresetIsRenamedAfterItsFileAndRewritten)
{
    // The rows differ in both names, in the case of the file name, and in the case of the pack.
    // "Bass" stored in the file bass is read as "bass", and the archive on disk changes with it.
    const struct
    {
        std::string storedPack, storedName, folder, file;
    } cases[] = {
        {"Old Pack", "Old Name", "Pack", "Lead"},
        {"Pack", "Bass", "Pack", "bass"},
        {"pack", "Keys", "Pack", "Keys"},
    };
    for (const auto& c : cases)
    {
        const std::string path = Bank(false) + "/" + c.folder + "/" + c.file;
        WriteArchive(path, MakePreset(c.storedPack, c.storedName));

        PresetData read;
        ASSERT_TRUE(ReadPresetFile(path, read, true, false, false)) << path;
        EXPECT_EQ(read.mId.mName, c.file);
        EXPECT_EQ(read.mId.mPack, c.folder);
        const PresetData onDisk = ReadArchive(path);
        EXPECT_EQ(onDisk.mId.mName, c.file);
        EXPECT_EQ(onDisk.mId.mPack, c.folder);
        // The rewrite has to carry the whole preset, not just the corrected names.
        EXPECT_EQ(onDisk.mValues, read.mValues);
        EXPECT_EQ(ListFolder(Bank(false) + "/" + c.folder).count(c.file), 1u);
    }
    // Without the check flag the stored names stay.
    const std::string path = Bank(false) + "/Pack/Unchecked";
    WriteArchive(path, MakePreset("Stored", "Stored"));
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(path, read, false, false, false));
    EXPECT_EQ(read.mId.mName, "Stored");
    EXPECT_EQ(ReadArchive(path).mId.mName, "Stored");
}

TEST_F(ReadPresetFileTest, IdentityReadFixesNamesOfUserFilesOnDisk)
{
    const std::string path = Bank(false) + "/Pack/Lead";
    WriteArchive(path, MakePreset("Old", "Old"));
    PresetDataId id;
    ASSERT_TRUE(ReadPresetId(path, id));
    EXPECT_EQ(id.mName, "Lead");
    EXPECT_EQ(id.mPack, "Pack");
    EXPECT_EQ(ReadArchive(path).mId.mName, "Lead");
    // The caller asked for the identity alone, yet the rewrite must not lose the parameter values.
    // The listing below shows that no helper file stays behind.
    EXPECT_EQ(ReadArchive(path).mValues.at("Cutoff"), 0.5f);
    EXPECT_EQ(ListFolder(Bank(false) + "/Pack"), (std::set<std::string>{"Lead"}));
}

TEST_F(ReadPresetFileTest, IdentityReadNeverRewritesFactoryFiles)
{
    const std::string path = Bank(true) + "/Pack/Lead";
    WriteArchive(path, MakePreset("Old", "Old", true));
    const std::string before = CoreTest::ReadFile(path);
    // The write time is kept next to the bytes because a rewrite with equal content would change
    // nothing but the time.
    const auto time = fs::last_write_time(path);

    PresetDataId id;
    ASSERT_TRUE(ReadPresetId(path, id));
    EXPECT_EQ(id.mName, "Lead");
    EXPECT_EQ(id.mPack, "Pack");
    EXPECT_EQ(CoreTest::ReadFile(path), before);
    EXPECT_EQ(fs::last_write_time(path), time);
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(path, read, true, false, false));
    EXPECT_EQ(read.mId.mName, "Lead");
    EXPECT_EQ(CoreTest::ReadFile(path), before);
}

TEST_F(ReadPresetFileTest, UserFileInReadOnlyFolderStillReads)
{
    const std::string path = Bank(false) + "/Pack/Lead";
    WriteArchive(path, MakePreset("Old", "Old"));
    const std::string before = CoreTest::ReadFile(path);
    // Permission bits do not hold back root, so the body runs as an ordinary user; otherwise the
    // rewrite would succeed and the bytes would change.
    CoreTest::AsUnprivilegedUser({mDir.Path()}, [&] {
        fs::permissions(Bank(false) + "/Pack", fs::perms::owner_read | fs::perms::owner_exec);
        PresetDataId id;
        const bool read = ReadPresetId(path, id);
        // Write permission returns before the checks, so the temporary folder can be emptied
        // afterwards.
        fs::permissions(Bank(false) + "/Pack", fs::perms::owner_all);

        EXPECT_TRUE(read);
        // A rewrite that fails does not fail the read: the caller still gets the corrected name
        // and the file keeps its old bytes.
        EXPECT_EQ(id.mName, "Lead");
        EXPECT_EQ(CoreTest::ReadFile(path), before);
    });
}

namespace
{
// Claims more bytes than it delivers, as a file truncated while it is read.
class ShortBuffer : public std::stringbuf
{
public:
    explicit ShortBuffer(const std::string& text) : std::stringbuf(text) {}

protected:
    // A tellg call arrives here as a move of 0 from the current position, so the flag has to
    // remember that the last absolute seek went to the end. For "abc" the position reported there
    // is 103; after a seek back to the start, reads deliver the three real bytes.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        if (dir == std::ios_base::end)
            mAtClaimedEnd = true;
        else if (dir == std::ios_base::beg)
            mAtClaimedEnd = false;
        // The claimed position is just reported; the buffer's real position is not moved.
        if (mAtClaimedEnd)
            return pos_type(off_type(str().size() + 100));
        return std::stringbuf::seekoff(off, dir, which);
    }

private:
    bool mAtClaimedEnd = false;
};
} // namespace

TEST(ReadFileToString, ReadsWholeStreamsAndRefusesShortOnes)
{
    std::istringstream empty;
    EXPECT_EQ(ReadFileToString(empty), "");

    // As 7 is odd, i * 7 runs through all 256 byte values, so zeros and line ends occur throughout
    // and a reader that stops at one of them returns too little.
    std::string big(20000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    std::istringstream whole(big);
    EXPECT_EQ(ReadFileToString(whole), big);

    ShortBuffer buffer("abc");
    std::istream shortStream(&buffer);
    try
    {
        // 103 bytes are announced and 3 arrive. The reader must throw instead of returning the
        // short text, which would pass for a complete file.
        ReadFileToString(shortStream);
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Failed to read file.");
    }
}

TEST(PresetPackFolderName, BankFollowsTheFactoryFlagAndUnsafeNamesGiveNoPath)
{
    PresetDataId id("Pack", "Name", "", "", 0);
    // Despite the function's name the result ends with the preset's own file name, not with the
    // pack folder.
    EXPECT_EQ(GetPresetPackFolderName(id, "/root/Vexo V"), "/root/Vexo V/User/Pack/Name");
    id.mFactory = true;
    EXPECT_EQ(GetPresetPackFolderName(id, "/root/Vexo V"), "/root/Vexo V/Factory/Pack/Name");
    // Joined as it is, this name would climb out of the pack and the bank and end beside the
    // Factory folder. The empty result means that there is no usable path, so a caller has to test
    // for it.
    id.mName = "../../x";
    EXPECT_EQ(GetPresetPackFolderName(id, "/root/Vexo V"), "");
    EXPECT_EQ(GetFeaturedPresetsFileName(), "presets.featured.xml");
}
