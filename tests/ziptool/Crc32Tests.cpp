/*
 * Checks the CRC-32 routine against fixed results and then against zlib's crc32, with lengths on
 * both sides of 256 and far beyond it.
 */
#include "ziptool/src/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

TEST(Crc32, KnownValues)
{
    EXPECT_EQ(ZipTool::ComputeCrc32("", 0), 0u);
    EXPECT_EQ(ZipTool::ComputeCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(ZipTool::ComputeCrc32("abc", 3), 0x352441C2u);
}

TEST(Crc32, AgreesWithZlibOnArbitraryBytes)
{
    // The fixed seed repeats the same bytes on every run, so a failing size can be reproduced.
    std::mt19937 random(7);
    for (std::size_t size : {1u, 2u, 255u, 256u, 257u, 4096u, 100001u})
    {
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        const uLong expected = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(size));
        EXPECT_EQ(ZipTool::ComputeCrc32(bytes.data(), size), expected) << size;
    }
}
