/*
 * Reads well-formed, patched and hand-assembled archives and checks the entries, the central
 * directory and the exact error text. Input that does not begin like a zip, or holds no entries,
 * leaves an empty object and a logged warning, while an archive that breaks off or contradicts
 * itself raises a CException. Most damage is done by overwriting fields of a good archive at
 * offsets counted from the fixed header sizes, 30 bytes for a local header and 46 for a central
 * one.
 */
#include "ZipTestSupport.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace ZipTest;

namespace
{
// The text of the CException that reading the bytes raises, without its "(file:line)".
std::string ReadError(const std::string& bytes)
{
    try
    {
        ReadArchive(bytes);
    }
    catch (const CException& error)
    {
        const std::string text = error.what();
        const std::string source = "(ziptool/src/ZipFile.cpp:";
        // Cuts the source position off the message, so the expected texts do not depend on where
        // in the reader the exception is raised.
        const std::size_t at = text.rfind(source);
        EXPECT_NE(at, std::string::npos) << text;
        return text.substr(0, at);
    }
    catch (const std::exception& error)
    {
        ADD_FAILURE() << "not a CException: " << error.what();
    }
    // Reached when nothing was thrown, or after another exception type has already failed the
    // test. The text equals none of the expected messages, so the caller's comparison fails too.
    return "(no exception)";
}

// Tests count offsets from "hello" being first: its data starts at 30 + 5 = 35 and the next entry
// at 38.
const Files kFiles = {{"hello", "abc"}, {"b.bin", std::string("\0\1\2\0", 4)}};
} // namespace

TEST(ZipFileRead, GivesBackEveryNameAndByteSequence)
{
    const Files files = {{"z last", "zz"},
                         {"dir/preset.vxp", std::string(100000, '\xAB')},
                         {"empty", ""},
                         {"caf\xC3\xA9", std::string("\0zero\0", 6)}};
    const ZipFile zip = ReadArchive(WriteArchive(files));
    ASSERT_EQ(zip.entries.size(), files.size());
    for (const auto& [name, data] : files)
        EXPECT_EQ(zip.entries.at(name), data) << name;
    ASSERT_EQ(zip.centralDirectory.size(), files.size());
    // The directory keeps the order of writing, which here differs from name order, so it is
    // compared by index and the entries by name.
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(zip.centralDirectory[i].fileName, files[i].first);
        EXPECT_EQ(zip.centralDirectory[i].crc32, ZlibCrc(files[i].second));
    }
}

TEST(ZipFileRead, KeepsTheFieldsReadAndWritesThemAsAConsistentArchive)
{
    const ZipFile zip = ReadArchive(
        RawArchive({{"first", "data one", 0, "LX", "CEXT", "a comment"}, {"second", "data two", 0, "", "", ""}}));
    ASSERT_EQ(zip.centralDirectory.size(), 2u);
    const CentralDirectoryRecord& record = zip.centralDirectory[0];
    EXPECT_EQ(record.versionMadeBy, 0x031E);
    EXPECT_EQ(record.versionNeeded, 20);
    EXPECT_EQ(record.lastModTime, 0x5000);
    EXPECT_EQ(record.lastModDate, 0x50B1);
    EXPECT_EQ(record.internalAttributes, 1);
    EXPECT_EQ(record.externalAttributes, 0x81A40000u);
    EXPECT_EQ(record.extraField, "CEXT");
    EXPECT_EQ(record.fileComment, "a comment");
    // Header, name, the two-byte local extra field "LX" and eight data bytes put the second entry
    // at 45.
    EXPECT_EQ(zip.centralDirectory[1].localHeaderOffset, 30u + 5 + 2 + 8);
    EXPECT_EQ(zip.entries.at("second"), "data two");

    // The local extra field is not written again, so the offsets must follow the new layout.
    std::ostringstream out;
    // Without "LX" the second entry moves from 45 to 43, so writing the stored offset unchanged
    // would point Poco at the wrong place.
    zip.Write(out);
    const auto poco = ReadWithPoco(out.str());
    EXPECT_EQ(poco.at("first"), "data one");
    EXPECT_EQ(poco.at("second"), "data two");
    EXPECT_EQ(ReadArchive(out.str()).entries, zip.entries);
}

TEST(ZipFileRead, ADuplicateNameKeepsItsFirstData)
{
    // The directory keeps both records while the map has room for one value per name, so the two
    // sizes may differ after a read.
    const ZipFile zip = ReadArchive(RawArchive({{"same", "first", 0, "", "", ""}, {"same", "second", 0, "", "", ""}}));
    EXPECT_EQ(zip.entries.size(), 1u);
    EXPECT_EQ(zip.entries.at("same"), "first");
    EXPECT_EQ(zip.centralDirectory.size(), 2u);
}

// Fixture for the tests that look at the log; the setting is in place before an archive is read.
class ZipFileReadLog : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        CoreTest::LogTest::SetUp();
        Configure("LogInRelease 1\n");
    }
};

TEST_F(ZipFileReadLog, InputThatIsNotAZipLeavesTheObjectEmptyWithAWarning)
{
    // No bytes at all, fewer than a four-byte signature, text in place of a signature, and an end
    // record that announces no entries. Each has to give one warning and no exception.
    for (const std::string& bytes : {std::string(), std::string("PK"), std::string("just some text here"),
                                     RawEndRecord(0, 0, 0)})
    {
        const ZipFile zip = ReadArchive(bytes);
        EXPECT_TRUE(zip.entries.empty());
        EXPECT_TRUE(zip.centralDirectory.empty());
    }
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("| common          | warning | there is no data in this zip, or it is corrupted\n"),
                  std::string::npos)
            << line;
}

TEST_F(ZipFileReadLog, AnEndRecordOnAnotherDiskIsRefusedAndLogged)
{
    std::string bytes = WriteArchive(kFiles);
    // Offset 4 of the end record is the number of this disk. The refusal is expected twice, as an
    // exception and as a log line with the same text.
    PutU16(bytes, EndRecordOffset(bytes) + 4, 1);
    const std::string text = "We dont support more than one disk, this disk id is 1the central dir records start on disk 0";
    EXPECT_EQ(ReadError(bytes), text);
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("| common          | error  | " + text + "\n"), std::string::npos) << lines[0];
}

TEST_F(ZipFileReadLog, ADifferentCentralDirectoryOffsetIsLoggedAndTheParsedOneUsed)
{
    std::string bytes = WriteArchive(kFiles);
    // Offset 16 of the end record holds the directory's position. The reader has already found the
    // directory by walking the entries, so a wrong value here is logged as an error but does not
    // stop the read.
    PutU32(bytes, EndRecordOffset(bytes) + 16, 7);
    const ZipFile zip = ReadArchive(bytes);
    EXPECT_EQ(zip.entries.at("hello"), "abc");
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("| error  | the position of the central directory computed by parsing the file and the "
                            "one using the end central dir are different\n"),
              std::string::npos)
        << lines[0];
}

TEST(ZipFileRead, ALocalHeaderThatDisagreesWithTheDirectoryIsRefused)
{
    std::string bytes = WriteArchive({{"hello", "abc"}});
    // Offset 14 is the CRC field of the first local header. The message gives the local value
    // first, 0x01020304 or 16909060, and the directory's in brackets, 891568578, the CRC of "abc".
    PutU32(bytes, 14, 0x01020304);
    const std::string expected = "incorrect local header always 16909060[891568578]\n" + std::string(284, ' ') +
                                 "crc32, compressedsize, uncompressed, compressmethod, filename \n"
                                 "16909060[891568578]\n3[3]\n3[3]\n0[0]\nhello[hello]\n";
    EXPECT_EQ(ReadError(bytes), expected);
}

TEST(ZipFileRead, StructuralDamageNamesWhatWasFound)
{
    const std::string good = WriteArchive(kFiles);
    const std::size_t central = CentralDirectoryOffset(good);
    const std::size_t end = EndRecordOffset(good);
    struct Case
    {
        const char* what;
        std::vector<SPatch> patches;
        std::string error;
    };
    // Each patch is an offset, a value and a width in bytes. The first central record takes 46 + 5
    // bytes, so the first patch hits the second record's signature. Announcing 3 records only for
    // this disk contradicts the total at offset 10; with both at 3 the reader goes on to a third
    // record and meets the end record's signature, 0x06054b50 or 101010256.
    const Case cases[] = {
        {"second central signature",
         {{central + 46 + 5, 0x12345678, 4}},
         "incorrect file format, signature of end dir central in zip file is 305419896"},
        {"records on this disk", {{end + 8, 3, 2}}, "We dont support more than one disk, this disk id is "},
        {"more records announced than present",
         {{end + 8, 3, 2}, {end + 10, 3, 2}},
         "incorrect file format, signature of dir central in zip file is 101010256"},
        // Four bytes from offset 1 of the first local header: 4B 03 04 00.
        {"local header offset",
         {{central + 42, 1, 4}},
         "incorrect file format, signature of local header in zip file is 262987"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadError(Patched(good, c.patches)), c.error) << c.what;
}

TEST(ZipFileRead, EveryTruncationEndsInAnError)
{
    const std::string good = WriteArchive(kFiles);
    // Three bytes cannot hold a signature, so they count as no zip and raise nothing. From four
    // bytes on the signature is complete, and breaking off becomes an error.
    EXPECT_TRUE(ReadArchive(good.substr(0, 3)).entries.empty());
    // The end record's last field (the comment length) is never needed.
    for (std::size_t length = 4; length + 2 < good.size(); ++length)
        EXPECT_EQ(ReadError(good.substr(0, length)), "there is no data in this zip, or it is corrupted") << length;
}

TEST(ZipFileRead, SizesLargerThanTheInputEndInAnError)
{
    const std::string good = WriteArchive(kFiles);
    const std::size_t central = CentralDirectoryOffset(good);
    struct Case
    {
        const char* what;
        std::vector<SPatch> patches;
    };
    // The sizes and lengths reach past the end of the input. Where local header and directory are
    // patched alike, the two still agree, so the refusal has to come from running out of bytes and
    // not from the comparison of headers.
    const Case cases[] = {
        {"data size in local header", {{18, 0xFFFFFFF0, 4}}},
        {"data size everywhere", {{18, 0x7FFFFFFF, 4}, {22, 0x7FFFFFFF, 4}, {central + 20, 0x7FFFFFFF, 4},
                                  {central + 24, 0x7FFFFFFF, 4}}},
        {"name length in local header", {{26, 0xFFFF, 2}}},
        {"comment length in central header", {{central + 32, 0xFFFF, 2}}},
        {"extra length in local and central header", {{28, 0xFFFF, 2}, {central + 30, 0xFFFF, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadError(Patched(good, c.patches)), "there is no data in this zip, or it is corrupted") << c.what;
}

TEST(ZipFileRead, ARunOfEmptyLocalHeadersEndsInAnError)
{
    std::string bytes;
    // With its lengths all zero, each 30-byte header is a complete entry with no name and no data,
    // and the next one follows at once. The reader walks 30000 bytes without meeting a directory.
    for (int i = 0; i < 1000; ++i)
        bytes += Le32(0x04034b50) + std::string(26, '\0');
    EXPECT_EQ(ReadError(bytes), "there is no data in this zip, or it is corrupted");
}

TEST(ZipFileRead, EntriesThatShareTheirBytesAreRefused)
{
    // "outer" holds "inner" with its header: together they claim more bytes than exist,
    // which nested further would multiply the memory an archive can ask for.
    SRawEntry inner{"inner", std::string(1000, 'i'), 0, "", "", ""};
    // The inner header begins where the data of "outer" begins, after 30 bytes of header and 5 of
    // name.
    inner.offset = 30 + 5;
    SRawEntry outer{"outer", RawLocalHeader(inner) + inner.data, 0, "", "", ""};
    std::string bytes = RawLocalHeader(outer) + outer.data;
    const std::string central = RawCentralHeader(outer) + RawCentralHeader(inner);
    // The right side is built before anything is appended, so bytes.size() is still the length of
    // the entries, 1070, which is the directory's offset.
    bytes += central + RawEndRecord(2, static_cast<std::uint32_t>(central.size()), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(ReadError(bytes), "the file inner overlaps other files of the zip");
}

TEST(ZipFileRead, DamagedDataIsRefusedNamingTheEntry)
{
    std::string bytes = WriteArchive(kFiles);
    // Changes the b of "abc". Both headers keep the old CRC and agree with each other, so only the
    // check of the data itself can notice.
    bytes[30 + 5 + 1] = 'X';
    EXPECT_EQ(ReadError(bytes), "the file hello is damaged, its crc32 is " + std::to_string(ZlibCrc("aXc")) +
                                    " instead of " + std::to_string(ZlibCrc("abc")));
}

TEST(ZipFileRead, ACompressedEntryIsRefusedNamingTheEntry)
{
    const std::string bytes =
        WriteWithPoco({{"plain.txt", std::string(5000, 'p')}}, Poco::Zip::ZipCommon::CM_DEFLATE);
    EXPECT_EQ(ReadError(bytes), "the file plain.txt is compressed with method 8, only stored files can be read");

    std::string sizes = WriteArchive({{"hello", "abc"}});
    // Raises the uncompressed size to 4 in the local header and in the directory alike. The
    // headers match and the method is still 0, which leaves the stored size of 3 as the
    // contradiction.
    for (std::size_t offset : {std::size_t{22}, CentralDirectoryOffset(sizes) + 24})
        PutU32(sizes, offset, 4);
    EXPECT_EQ(ReadError(sizes), "the file hello is damaged, its stored size 3 differs from its size 4");
}
