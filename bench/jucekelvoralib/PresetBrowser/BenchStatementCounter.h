#pragma once

// Counts the statements and the commits the database logs ("[execute] " lines, written while
// the "database" category is on at notice), for the benchmarks that report statements.

#include "basictools/Log.h"

#include <atomic>
#include <fstream>
#include <iostream>
#include <sstream>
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

// The statements the call runs, with the logger configured for them through a file at
// confPath and set back afterwards; their lines are kept off the console.
template <class Call>
long CountStatements(const std::string& confPath, Call&& call)
{
    const auto configure = [&confPath](const char* text) {
        std::ofstream(confPath) << text;
        CSingleton<CLog>::Instance()->Configure(confPath, false, false);
    };
    StatementCounter counter;
    std::ostringstream console;
    std::streambuf* const shown = std::cout.rdbuf(console.rdbuf());
    configure("LogInRelease 1\ndatabase notice\n");
    CSingleton<CLog>::Instance()->SetOutput(&counter);
    call();
    const long statements = counter.mStatements.load();
    configure("");
    CSingleton<CLog>::Instance()->SetOutput(nullptr);
    std::cout.rdbuf(shown);
    return statements;
}
} // namespace BenchSupport
