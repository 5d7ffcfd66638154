#pragma once

// Counts the statements and the commits the database logs ("[execute] " lines, written while
// the "database" category is on at notice), for the benchmarks that report statements.

#include "basictools/Log.h"

#include <atomic>
#include <string>

namespace BenchSupport
{
class StatementCounter : public CLog::Output
{
public:
    void WriteLine(const std::string& line) override
    {
        if (line.find("[execute] ") == std::string::npos)
            return;
        ++mStatements;
        if (line.find("[execute] COMMIT") != std::string::npos)
            ++mCommits;
    }
    std::atomic<long> mStatements{0};
    std::atomic<long> mCommits{0};
};
} // namespace BenchSupport
