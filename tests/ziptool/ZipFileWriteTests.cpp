/*
 * Adds streams to a ZipFile and checks the bytes it writes, the offsets it records and the cases
 * it refuses. AddFile keeps two public containers in step, a directory in order of adding and a
 * map from name to data, and Write combines them into an archive. Some tests damage one container
 * on purpose to see how the other operation reacts. A refused add returns false and logs its
 * reason where the log is checked, while a failing Write throws.
 */
#include "ZipTestSupport.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace ZipTest;

namespace
{
// Packs the local date as zip headers store it: years since 1980 from bit 9 up, the month in bits
// 5 to 8 and the day below. Year 44, month 3, day 15 gives 22528 + 96 + 15 = 22639. The
// corrections are needed because tm_year counts from 1900 and tm_mon from 0.
std::uint16_t TodayInDosForm()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::uint16_t>((local.tm_year + 1900 - 1980) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
}
} // namespace

TEST(ZipFileWrite, OneEntryGivesTheExpected111Bytes)
{
    // The day is taken before and after the add, so a run that crosses midnight still matches one
    // of them.
    const std::uint16_t dayBefore = TodayInDosForm();
    ZipFile zip;
    std::istringstream data("abc");
    ASSERT_TRUE(zip.AddFile("hello", data));
    const std::uint16_t dayAfter = TodayInDosForm();
    std::ostringstream out;
    zip.Write(out);

    ASSERT_EQ(zip.centralDirectory.size(), 1u);
    const CentralDirectoryRecord& record = zip.centralDirectory[0];
    const std::uint16_t time = record.lastModTime;
    const std::uint16_t date = record.lastModDate;
    EXPECT_TRUE(date == dayBefore || date == dayAfter) << date;
    // The hour sits in the top five bits and the minute in the six below, so both fields could
    // hold values that no clock shows.
    EXPECT_LT(time >> 11, 24);
    EXPECT_LT((time >> 5) & 0x3F, 60);

    const std::string crc = Le32(0x352441C2);
    // Time and date come from the record, since the test cannot predict them; the other fields are
    // fixed.
    const std::string local = Le32(0x04034b50) + Le16(0) + Le16(0) + Le16(0) + Le16(time) + Le16(date) + crc + Le32(3) +
                              Le32(3) + Le16(5) + Le16(0) + "hello" + "abc";
    const std::string central = Le32(0x02014b50) + Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le16(time) + Le16(date) +
                                crc + Le32(3) + Le32(3) + Le16(5) + Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le32(0) +
                                Le32(0) + "hello";
    // The directory is 46 + 5 = 51 bytes long and starts at 30 + 5 + 3 = 38. With the 22 bytes of
    // the end record the archive has 111.
    const std::string end = Le32(0x06054b50) + Le16(0) + Le16(0) + Le16(1) + Le16(1) + Le32(51) + Le32(38) + Le16(0);
    ASSERT_EQ(local.size(), 38u);
    ASSERT_EQ(central.size(), 51u);
    EXPECT_EQ(out.str(), local + central + end);
    EXPECT_EQ(out.str().size(), 111u);
}

TEST(ZipFileWrite, EntriesFollowEachOtherAndEmptyDataHasCrcZero)
{
    ZipFile zip;
    std::istringstream first("12345");
    std::istringstream empty("");
    std::istringstream third("x");
    ASSERT_TRUE(zip.AddFile("one.txt", first));
    ASSERT_TRUE(zip.AddFile("b", empty));
    ASSERT_TRUE(zip.AddFile("a", third));

    ASSERT_EQ(zip.centralDirectory.size(), 3u);
    EXPECT_EQ(zip.centralDirectory[1].localHeaderOffset, 30u + 7 + 5);
    // The empty entry still takes a header and its one-letter name, so the third starts at 42 + 31
    // = 73.
    EXPECT_EQ(zip.centralDirectory[2].localHeaderOffset, 42u + 30 + 1 + 0);
    EXPECT_EQ(zip.centralDirectory[1].crc32, 0u);
    EXPECT_EQ(zip.centralDirectory[1].compressedSize, 0u);
    EXPECT_EQ(zip.entries.at("b"), "");
    // The directory keeps the order of adding; the entries are in name order.
    EXPECT_EQ(zip.centralDirectory[2].fileName, "a");
    EXPECT_EQ(zip.entries.begin()->first, "a");

    std::ostringstream out;
    zip.Write(out);
    const std::string bytes = out.str();
    EXPECT_EQ(GetU32(bytes, 42), 0x04034b50u);
    EXPECT_EQ(bytes.substr(42 + 30, 1), "b");
    EXPECT_EQ(GetU32(bytes, 73), 0x04034b50u);
    // The directory offset is taken from the written bytes and has to be 105, right after the last
    // entry's single data byte.
    EXPECT_EQ(CentralDirectoryOffset(bytes), 73u + 30 + 1 + 1);
}

TEST(ZipFileWrite, NamesAreLimitedToTheirSixteenBitLength)
{
    ZipFile zip;
    std::istringstream data("abc");
    EXPECT_FALSE(zip.AddFile(std::string(65536, 'n'), data));
    EXPECT_TRUE(zip.entries.empty());
    EXPECT_TRUE(zip.centralDirectory.empty());

    const std::string longest(65535, 'n');
    // 65535 is the largest length the 16-bit field can hold. The stream from the refused call can
    // be used again, because AddFile takes a stream from its beginning.
    ASSERT_TRUE(zip.AddFile(longest, data));
    std::ostringstream out;
    zip.Write(out);
    EXPECT_EQ(ReadArchive(out.str()).entries.at(longest), "abc");
}

TEST(ZipFileWrite, TheWholeStreamIsTakenWhereverItsPositionIs)
{
    ZipFile zip;
    std::istringstream data("0123456789");
    // Moves the read position into the middle; the four digits before it must be stored as well.
    data.seekg(4);
    ASSERT_TRUE(zip.AddFile("digits", data));
    EXPECT_EQ(zip.entries.at("digits"), "0123456789");
}

TEST(ZipFileWrite, WritingIsRepeatableAndStartsAtTheStreamStart)
{
    ZipFile zip;
    std::istringstream a("first");
    std::istringstream b("second");
    zip.AddFile("a", a);
    zip.AddFile("b", b);
    std::ostringstream first;
    std::ostringstream second;
    zip.Write(first);
    zip.Write(second);
    EXPECT_EQ(first.str(), second.str());

    const std::string filler(first.str().size() + 10, '#');
    std::stringstream used(filler);
    // With the write position at the end, plain output would be appended. Write has to go back to
    // the start and overwrite, and as it does not shorten the stream, the ten surplus characters
    // remain.
    used.seekp(0, std::ios::end);
    zip.Write(used);
    EXPECT_EQ(used.str().substr(0, first.str().size()), first.str());
    EXPECT_EQ(used.str().substr(first.str().size()), std::string(10, '#'));
}

TEST(ZipFileWrite, ADirectoryEntryWithoutDataIsReportedAsCorruption)
{
    ZipFile zip;
    std::istringstream data("abc");
    zip.AddFile("gone", data);
    // Leaves the directory record in place without its data, a state that Write must detect.
    zip.entries.clear();
    std::ostringstream out;
    try
    {
        zip.Write(out);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // rfind with position 0 matches only at the start, so the source position after the
        // bracket is not compared.
        EXPECT_EQ(std::string(error.what()).rfind("ZipFile is corrupted, a directory entry does not exist in datas(", 0),
                  0u)
            << error.what();
    }
}

// Has no setup of its own, so its tests call Configure before they add files.
class ZipFileAddLog : public CoreTest::LogTest
{
};

TEST_F(ZipFileAddLog, ASecondEntryOfTheSameNameIsRefusedWithAWarning)
{
    Configure("LogInRelease 1\n");
    ZipFile zip;
    std::istringstream first("first");
    std::istringstream second("second");
    ASSERT_TRUE(zip.AddFile("preset.vxp", first));
    EXPECT_FALSE(zip.AddFile("preset.vxp", second));

    EXPECT_EQ(zip.entries.size(), 1u);
    EXPECT_EQ(zip.entries.at("preset.vxp"), "first");
    EXPECT_EQ(zip.centralDirectory.size(), 1u);
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("| common          | warning | "), std::string::npos) << lines[0];
    const std::string text = "This file preset.vxp is already in the ZipFile\n";
    // Guards the subtraction below, which is unsigned and would wrap around for a line shorter
    // than the text.
    ASSERT_GE(lines[0].size(), text.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - text.size()), text);
}

TEST_F(ZipFileAddLog, ARecordWhoseDataWentMissingStopsTheNextAdd)
{
    Configure("LogInRelease 1\n");
    ZipFile zip;
    std::istringstream first("first");
    std::istringstream second("second");
    zip.AddFile("a", first);
    // Removes the data but not the record. The next add notices the old record, names it in the
    // log and returns false, although the new name is then found in the map.
    zip.entries.erase("a");
    EXPECT_FALSE(zip.AddFile("b", second));
    EXPECT_EQ(zip.centralDirectory.size(), 1u);
    EXPECT_EQ(zip.entries.count("b"), 1u);
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("This file a is in the directories entry but not in the data map"), std::string::npos);
}

// The 32-bit offsets hold where an entry starts and where the central directory after the last
// one starts: an entry that would end past the limit is refused, and what was added still reads.
TEST_F(ZipFileAddLog, AnEntryThatWouldEndPastTheOffsetLimitIsRefusedAndTheArchiveStaysReadable)
{
    Configure("LogInRelease 1\n");
    ZipFile zip;
    // A small limit lets entries of 100 bytes reach it, with no need for gigabytes of data.
    zip.maxOffset = 200;
    std::istringstream first(std::string(100, 'a'));
    std::istringstream second(std::string(100, 'b'));
    std::istringstream huge(std::string(201, 'c'));
    ASSERT_TRUE(zip.AddFile("a", first)); // ends at 30 + 1 + 100 = 131
    EXPECT_FALSE(zip.AddFile("b", second)) << "starts at 131, within the limit, but would end at 262";
    EXPECT_FALSE(zip.AddFile("c", huge)) << "larger than the limit by itself";
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("This file b does not fit in the ZipFile"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("This file c does not fit in the ZipFile"), std::string::npos) << lines[1];

    // Writing and reading back shows that neither refused file left a record or data behind.
    std::stringstream archive;
    zip.Write(archive);
    ZipFile read;
    archive.seekg(0);
    read.Read(archive);
    EXPECT_EQ(read.entries, (std::map<std::string, std::string>{{"a", std::string(100, 'a')}}));
}
