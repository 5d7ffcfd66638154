/*
 * Times code with the processor's tick counter and gathers the results per client and column.
 * CreateClient builds and calibrates a client, registers it with the shared logger and, if reports
 * are wanted, starts the thread that prints them to std::cout. Stop turns ticks into nanoseconds
 * and AddMeasure files them in one of two statistics buffers, chosen by an index all clients read
 * from the logger. A positive reference makes a column collect ratios instead of durations.
 */
#include "basictools/PerfLogger.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
#include <system_error>

#include <sys/time.h>
#include <unistd.h>
#include <x86intrin.h>

namespace
{
// The clock counts whole microseconds, so a step of one is only 0.01 % of this span.
const useconds_t kCalibrationMicros = 10000;

int64_t MicrosOfDay()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

// Signed 64-bit addition that wraps instead of overflowing.
int64_t WrappingAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
} // namespace

PerfLogger::PerfLogger()
{
    Load(FindConfFile(), std::cout);
}

PerfLogger::~PerfLogger()
{
    {
        // The flag is set under the mutex the waiting thread holds between its test and its sleep.
        // Otherwise the notification could fall in that gap and be lost, and the join below would
        // last until the current slice ends.
        std::lock_guard<std::mutex> wake(mWakeMutex);
        mStop.store(true);
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

uint64_t PerfLogger::Now()
{
    return __rdtsc();
}

void PerfLogger::CreateClient(std::unique_ptr<Client>& destination, std::vector<std::string> columnNames,
                              int32_t unit)
{
    CRefCountedSingleton<PerfLogger>::Ref reference;
    PerfLogger& logger = *reference;
    const PerfLoggerConf& conf = logger.GetConf();

    // Looked up before the loop below moves the names away. The first of equal names wins, and an
    // empty configured name selects no column. When nothing matches, histoIndex equals the column
    // count and must not be used.
    const auto histoColumn = std::find(columnNames.begin(), columnNames.end(), conf.mHistoColumn);
    const bool histoFound = !conf.mHistoColumn.empty() && histoColumn != columnNames.end();
    const size_t histoIndex = static_cast<size_t>(histoColumn - columnNames.begin());

    std::unique_ptr<Client> client(new Client(unit, &logger.mBufferIndex, conf.mEnabled));
    // The 10 ms the calibration sleeps are paid only where measures are reported: a client of
    // a logger switched off measures nothing (its durations are 0).
    if (conf.mEnabled)
        client->Calibrate();
    client->mColumns.reserve(columnNames.size());
    for (std::string& name : columnNames)
    {
        client->mColumns.emplace_back();
        client->mColumns.back().mName = std::move(name);
    }
    // Both buffers get their size before registration, because afterwards other threads can reach
    // the client through mClients.
    client->mStats[0].resize(client->mColumns.size());
    client->mStats[1].resize(client->mColumns.size());

    // Must come before the lock: a client already held by destination is destroyed here, and its
    // destructor takes the same mutex, which is not recursive.
    destination = std::move(client);
    Client* registered = destination.get();
    std::lock_guard<std::mutex> lock(logger.mMutex);
    logger.mClients.push_back(registered);
    // A started thread stays joinable when the client list empties, so a later first client does
    // not start a second one.
    if (logger.mClients.size() == 1 && !logger.mThread.joinable() && conf.mEnabled &&
        logger.mReportPeriodMs.load() != 0)
    {
        // Cleared before the start, as RunReports leaves at once when it finds the flag set.
        logger.mStop.store(false);
        try
        {
            logger.mThread = std::thread(&PerfLogger::RunReports, &logger);
        }
        catch (const std::system_error& error)
        {
            // The client is already registered and owned by destination when this is thrown.
            throw std::system_error(error.code(), "thread constructor failed");
        }
    }
    if (histoFound)
        registered->EnableHistogram(histoIndex, conf);
}

bool PerfLogger::HasReportThread()
{
    // CreateClient assigns mThread under this mutex.
    std::lock_guard<std::mutex> lock(mMutex);
    return mThread.joinable();
}

void PerfLogger::RunReports()
{
    while (!mStop.load())
    {
        // Reporting comes before waiting, so the first report is made as soon as the thread runs.
        Report(std::cout);
        WaitForNextReport();
    }
}

void PerfLogger::WaitForNextReport()
{
    using Clock = std::chrono::steady_clock;
    // A negative period becomes 0; the deadline is then already reached and the wait returns at
    // once.
    const int64_t periodMs = std::max<int64_t>(mReportPeriodMs.load(), 0);
    // The longest period in milliseconds that still fits a signed 64-bit count of nanoseconds;
    // longer ones become the maximum duration.
    const int64_t maxMs = std::numeric_limits<int64_t>::max() / 1000000;
    const Clock::duration period =
        periodMs > maxMs ? Clock::duration::max() : std::chrono::milliseconds(periodMs);
    const Clock::time_point start = Clock::now();
    // Compares with the room left after start, since adding first could overflow.
    const Clock::time_point deadline =
        period >= Clock::time_point::max() - start ? Clock::time_point::max() : start + period;

    std::unique_lock<std::mutex> wake(mWakeMutex);
    // Early wake-ups and finished slices both come back to these tests: a period of 90 minutes
    // sleeps 60, then 30.
    while (!mStop.load())
    {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return;
        // Waits in slices: a far deadline would overflow the clock arithmetic below.
        const Clock::duration slice = std::min<Clock::duration>(deadline - now, std::chrono::hours(1));
        mWake.wait_for(wake, slice);
    }
}

PerfLogger::Client::Client(int32_t unit, std::atomic<int32_t>* bufferIndex, bool enabled)
    : mUnit(std::clamp(unit, kNanoseconds, kMilliseconds)), mBufferIndexRef(bufferIndex), mEnabled(enabled)
{
}

PerfLogger::Client::~Client()
{
    // Removal goes by address under the logger's mutex. A client destroyed before it was
    // registered is just not found.
    PerfLogger& logger = *mLoggerRef;
    std::lock_guard<std::mutex> lock(logger.mMutex);
    const auto found = std::find(logger.mClients.begin(), logger.mClients.end(), this);
    if (found != logger.mClients.end())
        logger.mClients.erase(found);
}

void PerfLogger::Client::Calibrate()
{
    // Both ends read ticks first and the clock second, so the delay between the two readings
    // largely cancels out.
    const uint64_t startTicks = Now();
    const int64_t startMicros = MicrosOfDay();
    usleep(kCalibrationMicros);
    const uint64_t endTicks = Now();
    const int64_t endMicros = MicrosOfDay();
    const uint64_t ticks = endTicks - startTicks;
    // For example, 10000 microseconds over 20000000 ticks give 0.0005 microseconds per tick. No
    // tick difference gives 0 rather than a division by zero.
    mMicrosPerTick = ticks != 0 ? static_cast<double>(endMicros - startMicros) / static_cast<double>(ticks) : 0.0;
}

void PerfLogger::Client::EnableHistogram(size_t column, const PerfLoggerConf& conf)
{
    mHistoEnabled = true;
    mHistoColumnIndex = static_cast<int32_t>(column);
    // At least one bar is needed, as the bucket code divides the range by bars and subtracts one
    // from their number.
    mHistoNbBars = std::clamp(conf.mHistoNbBars, 1, kMaxHistoBars);
    mHistoHeight = std::max(conf.mHistoHeight, 1);
    mHistoMinNs = conf.mHistoMinNs;
    mHistoMaxNs = conf.mHistoMaxNs;
    mHistoMinRatio = conf.mHistoMinRatio;
    mHistoMaxRatio = conf.mHistoMaxRatio;
    mHistoCharset = conf.mHistoCharset;

    // Limits may come in either order. Equal ones are widened, 1.0 and 1.0 becoming 1.0 to 2.0, so
    // that HistoBucketRatio does not divide by a zero span.
    if (mHistoMinRatio > mHistoMaxRatio)
        std::swap(mHistoMinRatio, mHistoMaxRatio);
    if (mHistoMinRatio == mHistoMaxRatio)
        mHistoMaxRatio = mHistoMinRatio + 1.0f;
    if (mHistoMaxNs < mHistoMinNs)
        std::swap(mHistoMinNs, mHistoMaxNs);
    if (mHistoMaxNs == mHistoMinNs)
        mHistoMaxNs = mHistoMinNs + 1;

    for (RelaxedCell<int32_t>& counter : mHisto[mBufferIndexRef->load()])
        counter.Set(0);
}

int64_t PerfLogger::Client::Stop(size_t column)
{
    const uint64_t now = Now();
    const Column& measured = mColumns[column];
    int64_t duration = measured.mAccumulatedNs;
    // A start tick of 0 marks a column that is not running. With 500 ns accumulated and 3000 ticks
    // at 0.0005 microseconds each, the result is 500 + 1500 = 2000 ns.
    if (measured.mStartTick != 0)
    {
        // Signed, so that a counter read on another core slightly behind gives a small
        // negative duration rather than an enormous one.
        const auto ticks = static_cast<int64_t>(now - measured.mStartTick);
        duration += static_cast<int64_t>(static_cast<double>(ticks) * 1000.0 * mMicrosPerTick);
    }
    else if (duration == 0)
    {
        // Neither running nor accumulated: nothing is recorded, so the statistics stay as they
        // are.
        return 0;
    }
    AddMeasure(column, duration);
    return duration;
}

size_t PerfLogger::Client::HistoBucketNs(int64_t durationNs) const
{
    // The lower limit belongs to the first bar, while the upper limit already counts as above.
    if (durationNs < mHistoMinNs)
        return kBelowCounter;
    if (durationNs >= mHistoMaxNs)
        return kAboveCounter;
    return static_cast<size_t>(PerfLoggerBar(durationNs, mHistoMinNs, mHistoMaxNs, mHistoNbBars));
}

size_t PerfLogger::Client::HistoBucketRatio(double ratio) const
{
    if (ratio < mHistoMinRatio)
        return kBelowCounter;
    if (ratio >= mHistoMaxRatio)
        return kAboveCounter;
    const float span = mHistoMaxRatio - mHistoMinRatio;
    // With limits 0 and 2 and 10 bars, a ratio of 0.5 gives 2.5 and so bar 2.
    const auto bucket = static_cast<size_t>((ratio - mHistoMinRatio) * mHistoNbBars / span);
    // The single-precision span may round the last bar's ratios up to the bar count.
    return std::min(bucket, static_cast<size_t>(mHistoNbBars - 1));
}

void PerfLogger::Client::AddMeasure(size_t column, int64_t durationNs)
{
    Column& measured = mColumns[column];
    if (mEnabled)
    {
        // Read once, so that the statistics and the histogram of one measure land in the same
        // buffer even if the index changes meanwhile.
        const int32_t buffer = mBufferIndexRef->load(std::memory_order_acquire);
        Stats& stats = mStats[buffer][column];
        const int64_t reference = measured.mReferenceNs.Get();
        const bool histogram = mHistoEnabled && static_cast<size_t>(mHistoColumnIndex) == column;
        size_t bucket = 0;
        if (reference <= 0)
        {
            if (durationNs < stats.mMin.Ns())
                stats.mMin.SetNs(durationNs);
            if (durationNs > stats.mMax.Ns())
                stats.mMax.SetNs(durationNs);
            stats.mTotal.SetNs(WrappingAdd(stats.mTotal.Ns(), durationNs));
            // Get and Set are two steps, so two threads measuring the same column at once could
            // lose a count.
            stats.mCount.Set(stats.mCount.Get() + 1);
            if (histogram)
                bucket = HistoBucketNs(durationNs);
        }
        else
        {
            // Here mCount holds only the measures over the reference, and mRatioCount holds them
            // all. With a reference of 1000 ns, 1500 ns raises both and 800 ns only the second.
            if (durationNs > reference)
                stats.mCount.Set(stats.mCount.Get() + 1);
            const double ratio = static_cast<double>(durationNs) / static_cast<double>(reference);
            stats.mTotal.SetRatio(stats.mTotal.Ratio() + ratio);
            if (ratio < stats.mMin.Ratio())
                stats.mMin.SetRatio(ratio);
            if (ratio > stats.mMax.Ratio())
                stats.mMax.SetRatio(ratio);
            stats.mRatioCount.Set(stats.mRatioCount.Get() + 1);
            if (histogram)
                bucket = HistoBucketRatio(ratio);
        }
        if (histogram)
        {
            RelaxedCell<int32_t>& counter = mHisto[buffer][bucket];
            counter.Set(counter.Get() + 1);
        }
    }
    // Cleared even when disabled, so a second Stop without a new Start returns 0.
    measured.mStartTick = 0;
    measured.mAccumulatedNs = 0;
}

void PerfLogger::Client::SetReference(size_t column, int64_t referenceNs)
{
    Column& measured = mColumns[column];
    const int64_t previous = measured.mReferenceNs.Get();
    Stats& stats = mStats[mBufferIndexRef->load(std::memory_order_acquire)][column];
    // The same cells hold nanoseconds or ratios, so a switch between the two kinds resets them.
    // Going from 1000 to 2000 keeps the ratios gathered so far.
    if (previous < 1 && referenceNs > 0)
        stats.ResetRatio();
    else if (previous >= 1 && referenceNs <= 0)
        stats.ResetDuration();
    measured.mReferenceNs.Set(referenceNs);
}

void PerfLogger::Client::SetColumnName(size_t column, std::string name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mColumns[column].mName = std::move(name);
}

PerfLogger::ScopedMeasure::ScopedMeasure(Client& client, size_t column) : mClient(client), mColumn(column)
{
    if (mColumn != kNoColumn)
        mClient.Start(mColumn);
}

PerfLogger::ScopedMeasure::~ScopedMeasure()
{
    // Runs however the scope is left, an exception included. The client must outlive this object,
    // which holds only a reference.
    if (mColumn != kNoColumn)
        mClient.Stop(mColumn);
}
