#pragma once

// The stored records of sample parameters: their bytes written out by hand, and a fixture that
// collects the lines one reader logs.

#include "CoreTestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace StoredRecordTest
{
inline std::string Hex(std::initializer_list<int> bytes)
{
    std::string text;
    for (int byte : bytes)
        text += static_cast<char>(byte);
    return text;
}

// The archive's header: the signature as a string, library version 10, no flags.
inline const std::string kHeader = Hex({0x01, 0x16}) + "serialization::archive" + Hex({0x01, 0x0A, 0x00});

// Logs "parameters" errors; ReaderLines gives those of one reader, by the marker its texts open
// with.
class ReaderLogTest : public CoreTest::LogTest
{
protected:
    explicit ReaderLogTest(std::string marker) : mMarker(std::move(marker)) {}

    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nparameters error\n");
    }

    // The reader's lines logged since the last call.
    std::vector<std::string> ReaderLines()
    {
        std::vector<std::string> lines;
        const std::vector<std::string> all = SinkLines();
        for (std::size_t line = mSeen; line < all.size(); ++line)
            if (all[line].find(mMarker) != std::string::npos)
                lines.push_back(all[line]);
        mSeen = all.size();
        return lines;
    }

private:
    std::string mMarker;
    std::size_t mSeen = 0;
};
} // namespace StoredRecordTest
