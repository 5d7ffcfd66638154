/*
 * Exchanges archives with Poco in both directions, so an error that our reader and writer share
 * would still show.
 */
#include "ZipTestSupport.h"

#include <gtest/gtest.h>

using namespace ZipTest;

namespace
{
// The length 11 covers the ten bytes spelled out in binary.bin and the literal's own terminator.
// Without an explicit length the string would end at its first zero byte and be empty.
const Files kFiles = {{"bank/first.vxp", "first preset"},
                      {"empty.vxp", ""},
                      {"binary.bin", std::string("\0\xFF\x01\x80 zero\0", 11)},
                      {"large.vxp", std::string(70000, 'L')}};
} // namespace

TEST(ZipFilePoco, PocoReadsAnArchiveWeWrote)
{
    const auto files = ReadWithPoco(WriteArchive(kFiles));
    ASSERT_EQ(files.size(), kFiles.size());
    for (const auto& [name, data] : kFiles)
        EXPECT_EQ(files.at(name), data) << name;
}

TEST(ZipFilePoco, WeReadAStoredArchivePocoWrote)
{
    const ZipFile zip = ReadArchive(WriteWithPoco(kFiles, Poco::Zip::ZipCommon::CM_STORE));
    ASSERT_EQ(zip.entries.size(), kFiles.size());
    for (const auto& [name, data] : kFiles)
        EXPECT_EQ(zip.entries.at(name), data) << name;
    ASSERT_EQ(zip.centralDirectory.size(), kFiles.size());
    EXPECT_EQ(zip.centralDirectory[0].fileName, "bank/first.vxp");
    EXPECT_EQ(zip.centralDirectory[0].compressionMethod, 0);
}
