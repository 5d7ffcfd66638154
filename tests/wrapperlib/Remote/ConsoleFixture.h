#pragma once

// The console's tests: one console over the fake console host.

#include "FakeConsoleHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ConsoleTest
{
// A line and the reply it must get.
struct SReplyCase
{
    const char* mLine;
    std::string mReply;
};

class ConsoleFixture : public testing::Test
{
protected:
    std::string Run(const std::string& line) { return mConsole.ExecuteCommand(line); }
    void ExpectReplies(const std::vector<SReplyCase>& cases)
    {
        for (const SReplyCase& item : cases)
            EXPECT_EQ(Run(item.mLine), item.mReply) << item.mLine;
    }

    FakeConsoleHost mHost;
    WrapperLib::RemoteController mConsole{&mHost, ""};
};
} // namespace ConsoleTest
