#pragma once

// A performance logger of its own per test: every "PERF_" variable unset, "log.conf" in a
// temporary resources folder, and no report thread unless a test asks for one.

#include "CoreTestSupport.h"
#include "basictools/PerfLogger.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

class PerfLoggerTest : public ::testing::Test
{
protected:
    using LoggerRef = CRefCountedSingleton<PerfLogger>::Ref;

    PerfLoggerTest()
    {
        for (const char* key : {"PERF_LOGGER", "PERF_LOGGER_COLOR", "PERF_HISTO", "PERF_HISTO_HEIGHT",
                                "PERF_HISTO_NB_BARS", "PERF_HISTO_CHARSET", "PERF_HISTO_MIN", "PERF_HISTO_MAX"})
            mUnset.push_back(std::make_unique<CoreTest::ScopedEnv>(key, std::nullopt));
    }

    void SetUp() override
    {
        ASSERT_FALSE(PerfLogger::HasInstance());
        CSingleton<Resources>::DeleteInstance();
        Resources::Instance()->SetResourcesFolder(mDir.Path());
    }

    void TearDown() override
    {
        StopLogger();
        CSingleton<Resources>::DeleteInstance();
    }

    // Writes "log.conf" and takes the logger; a period of 0 starts no report thread.
    PerfLogger& StartLogger(const std::string& conf, int64_t periodMs = 0)
    {
        CoreTest::WriteFile(mDir.File("log.conf"), conf);
        mLogger = std::make_unique<LoggerRef>();
        (*mLogger)->SetReportPeriodMs(periodMs);
        return **mLogger;
    }

    // Destroys the clients and the test's reference: the logger goes with the last one.
    void StopLogger()
    {
        mClients.clear();
        mLogger.reset();
    }

    PerfLogger::Client& AddClient(std::vector<std::string> columns, int32_t unit = PerfLogger::kMicroseconds)
    {
        mClients.emplace_back();
        PerfLogger::CreateClient(mClients.back(), std::move(columns), unit);
        return *mClients.back();
    }

    std::string Report()
    {
        std::ostringstream out;
        (*mLogger)->Report(out);
        return out.str();
    }

    CoreTest::TempDir mDir;
    std::vector<std::unique_ptr<CoreTest::ScopedEnv>> mUnset;
    std::unique_ptr<LoggerRef> mLogger;
    std::vector<std::unique_ptr<PerfLogger::Client>> mClients;
};
