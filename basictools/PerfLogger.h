#pragma once

#include "basictools/PerfLoggerConf.h"
#include "basictools/PerfLoggerStats.h"
#include "basictools/Singleton.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Measures code that runs very often, the audio path above all. Clients register named
// columns and record durations from any thread without locking or allocating; a report
// thread prints a table (and optionally a text histogram) of each period to the standard
// output. Everything is off unless the configuration switches it on.
class PerfLogger : public CRefCountedSingleton<PerfLogger>, private PerfLoggerConf
{
    friend class ::CSingleton<PerfLogger>; // the template, not the private base's injected name

public:
    class Client;
    class ScopedMeasure;
    struct Column;
    using Stats = PerfLoggerStats;

    // Display units of a client's durations.
    static constexpr int32_t kNanoseconds = 0;
    static constexpr int32_t kMicroseconds = 1;
    static constexpr int32_t kMilliseconds = 2;

    ~PerfLogger() override;

    // Creates and registers a client with these columns and display unit, stored in
    // destination; the caller owns it. The first client starts the report thread when the
    // logger is enabled. Takes about 10 ms when the logger is enabled (the counter is
    // calibrated); a client of a disabled logger measures durations of 0.
    static void CreateClient(std::unique_ptr<Client>& destination, std::vector<std::string> columnNames,
                             int32_t unit);

    // The processor's time-stamp counter.
    static uint64_t Now();

    const PerfLoggerConf& GetConf() const { return *this; }

    // Milliseconds between reports (2000); 0 starts no report thread. Read by a report
    // thread at each wait, so set it before the first client to change the first period.
    void SetReportPeriodMs(int64_t periodMs) { mReportPeriodMs.store(periodMs); }
    int64_t GetReportPeriodMs() const { return mReportPeriodMs.load(); }

    bool HasReportThread();

    // One report: flips the buffers, then writes the lines of the past period to out.
    // The report thread calls it with std::cout; with no report thread it may be called
    // directly, from one thread at a time.
    void Report(std::ostream& out);

private:
    PerfLogger();

    void RunReports();
    void WaitForNextReport();

    std::atomic<int64_t> mReportPeriodMs{2000};
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<int32_t> mBufferIndex{0};
    std::mutex mMutex;
    std::vector<Client*> mClients;
    // Lets the destructor wake the report thread instead of waiting out a period.
    std::mutex mWakeMutex;
    std::condition_variable mWake;
};

struct PerfLogger::Column
{
    std::string mName;
    uint64_t mStartTick = 0;
    int64_t mAccumulatedNs = 0;
    // At least 1: the column reports ratios to this duration.
    RelaxedCell<int64_t> mReferenceNs;
};

class PerfLogger::Client
{
public:
    static constexpr size_t kHistoCounters = 22;
    static constexpr size_t kAboveCounter = 20;
    static constexpr size_t kBelowCounter = 21;

    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Start, Stop and AddMeasure take no lock and allocate nothing. Column indices are not
    // checked; each column is measured from one thread.
    void Start(size_t column) { mColumns[column].mStartTick = Now(); }
    // False when the configuration switched measuring off: Start and Stop then record nothing,
    // and a caller on the audio thread may skip them.
    bool IsEnabled() const { return mEnabled; }
    // Records the time since Start plus any accumulated time; 0 when there is none.
    int64_t Stop(size_t column);
    void AddMeasure(size_t column, int64_t durationNs);

    // A reference of at least 1 ns makes the column report ratios to it.
    void SetReference(size_t column, int64_t referenceNs);
    void SetColumnName(size_t column, std::string name);

private:
    friend class PerfLogger;
    using HistoCounters = std::array<RelaxedCell<int32_t>, kHistoCounters>;

    Client(int32_t unit, std::atomic<int32_t>* bufferIndex, bool enabled);

    void Calibrate();
    void EnableHistogram(size_t column, const PerfLoggerConf& conf);
    size_t HistoBucketNs(int64_t durationNs) const;
    size_t HistoBucketRatio(double ratio) const;

    // Report side, under the logger's mutex.
    void ResetBuffer(int32_t buffer);
    size_t LongestName() const;
    bool WriteReport(std::ostream& out, int32_t buffer, size_t nameWidth, bool color) const;
    void WriteHistogram(std::ostream& out, int32_t buffer) const;
    std::string FormatNs(int64_t ns) const;

    int32_t mUnit;
    std::atomic<int32_t>* mBufferIndexRef;
    std::vector<Stats> mStats[2];
    std::vector<Column> mColumns;
    mutable std::mutex mMutex;
    double mMicrosPerTick = 0.0;
    bool mEnabled;
    HistoCounters mHisto[2];
    int32_t mHistoColumnIndex = 0;
    bool mHistoEnabled = false;
    int32_t mHistoNbBars = 10;
    int32_t mHistoHeight = 4;
    int64_t mHistoMinNs = 0;
    int64_t mHistoMaxNs = 1000000;
    float mHistoMinRatio = 0.0f;
    float mHistoMaxRatio = 100.0f;
    int32_t mHistoCharset = 0;
    CRefCountedSingleton<PerfLogger>::Ref mLoggerRef;
};

// Measures its own lifetime into one column of a client.
class PerfLogger::ScopedMeasure
{
public:
    static constexpr size_t kNoColumn = ~size_t(0);

    // kNoColumn measures nothing.
    ScopedMeasure(Client& client, size_t column);
    ~ScopedMeasure();
    ScopedMeasure(const ScopedMeasure&) = delete;
    ScopedMeasure& operator=(const ScopedMeasure&) = delete;

private:
    Client& mClient;
    size_t mColumn;
};
