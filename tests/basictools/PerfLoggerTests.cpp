#include "PerfLoggerTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <limits>
#include <mutex>

namespace
{
// Stands in for std::cout's buffer and tells the test when a flush brought a text.
class FlushSignallingBuffer : public std::stringbuf
{
public:
    // Waits on the flushes, not on the clock; the bound only keeps a broken build from hanging.
    bool WaitFor(const std::string& text)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mFlushed.wait_for(lock, std::chrono::minutes(1),
                                 [&] { return mText.find(text) != std::string::npos; });
    }

protected:
    int sync() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mText = str();
        mFlushed.notify_all();
        return 0;
    }

private:
    std::mutex mMutex;
    std::condition_variable mFlushed;
    std::string mText;
};

class ScopedCoutBuffer
{
public:
    explicit ScopedCoutBuffer(std::streambuf* buffer) : mPrevious(std::cout.rdbuf(buffer)) {}
    ~ScopedCoutBuffer() { std::cout.rdbuf(mPrevious); }
    ScopedCoutBuffer(const ScopedCoutBuffer&) = delete;
    ScopedCoutBuffer& operator=(const ScopedCoutBuffer&) = delete;

private:
    std::streambuf* mPrevious;
};
} // namespace

TEST_F(PerfLoggerTest, NoReportThreadAndNoRecordUnlessPerfLoggerIsOne)
{
    for (const char* conf : {"", "PERF_LOGGER 0\n", "PERF_LOGGER 2\n", "PERF_LOGGER yes\n"})
    {
        SCOPED_TRACE(conf);
        // The default period: only the configuration keeps the thread from starting.
        PerfLogger& logger = StartLogger(conf, 2000);
        PerfLogger::Client& client = AddClient({"process"});
        client.AddMeasure(0, 5000);
        // Not calibrated with reporting off (every instance paid 10 ms for it): a started
        // column measures nothing.
        client.Start(0);
        EXPECT_EQ(client.Stop(0), 0);

        EXPECT_FALSE(logger.HasReportThread());
        EXPECT_EQ(Report(), "");
        StopLogger();
    }
}

TEST_F(PerfLoggerTest, AddMeasureClearsTheStartedColumnEnabledOrNot)
{
    for (const char* conf : {"PERF_LOGGER 1\n", "PERF_LOGGER 0\n"})
    {
        SCOPED_TRACE(conf);
        StartLogger(conf);
        PerfLogger::Client& client = AddClient({"process"});
        client.Start(0);
        client.AddMeasure(0, 7000);
        EXPECT_EQ(client.Stop(0), 0);
        StopLogger();
    }
}

TEST_F(PerfLoggerTest, StopRecordsOnlyAStartedColumn)
{
    StartLogger("PERF_LOGGER 1\n");
    PerfLogger::Client& client = AddClient({"never", "started"}, PerfLogger::kNanoseconds);
    EXPECT_EQ(client.Stop(0), 0);
    client.Start(1);
    const int64_t measured = client.Stop(1);

    const std::string ns = std::to_string(measured) + "ns";
    EXPECT_EQ(Report(), "started| Avg: " + ns + ", Min: " + ns + ", Max: " + ns + ", N: 1.\n\n");
}

TEST_F(PerfLoggerTest, ScopedMeasureRecordsItsLifetimeAndNoColumnNothing)
{
    StartLogger("PERF_LOGGER 1\n");
    PerfLogger::Client& client = AddClient({"scope"});
    {
        PerfLogger::ScopedMeasure none(client, PerfLogger::ScopedMeasure::kNoColumn);
    }
    EXPECT_EQ(Report(), "");
    {
        PerfLogger::ScopedMeasure measure(client, 0);
    }
    EXPECT_NE(Report().find("scope| Avg: "), std::string::npos);
}

TEST_F(PerfLoggerTest, ReportThreadPrintsEachPeriodToStandardOutput)
{
    FlushSignallingBuffer captured;
    {
        ScopedCoutBuffer redirect(&captured);
        PerfLogger& logger = StartLogger("PERF_LOGGER 1\n", 1);
        PerfLogger::Client& client = AddClient({"callback"});
        EXPECT_TRUE(logger.HasReportThread());

        client.AddMeasure(0, 3000);
        EXPECT_TRUE(captured.WaitFor("callback| Avg: 3us, Min: 3us, Max: 3us, N: 1.\n\n"));
        // Later periods report later measures.
        client.AddMeasure(0, 8000);
        EXPECT_TRUE(captured.WaitFor("callback| Avg: 8us, Min: 8us, Max: 8us, N: 1.\n\n"));
        StopLogger();
    }
}

TEST_F(PerfLoggerTest, LastReferenceStopsTheThreadWithoutWaitingOutThePeriod)
{
    // A logger that waited out its period here would never return.
    PerfLogger& logger = StartLogger("PERF_LOGGER 1\n", std::numeric_limits<int64_t>::max());
    AddClient({"process"});
    EXPECT_TRUE(logger.HasReportThread());

    mLogger.reset();
    EXPECT_TRUE(PerfLogger::HasInstance()) << "the client keeps the logger alive";
    mClients.clear();
    EXPECT_FALSE(PerfLogger::HasInstance());
}

TEST_F(PerfLoggerTest, ClientArrivingAfterAllLeftKeepsTheRunningThread)
{
    PerfLogger& logger = StartLogger("PERF_LOGGER 1\n", std::numeric_limits<int64_t>::max());
    AddClient({"first"});
    mClients.clear();
    // The new client is again the only one; starting a second thread would end the process.
    AddClient({"second"});
    EXPECT_TRUE(logger.HasReportThread());
}
