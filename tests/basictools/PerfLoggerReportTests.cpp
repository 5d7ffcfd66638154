/*
 * Checks the exact text of a PerfLogger report: statistics lines, name padding, terminal colours
 * and histograms. Each test first writes its configuration and takes the logger with StartLogger,
 * then adds clients and measures, and compares what Report returns. Measures are fixed nanosecond
 * counts given to AddMeasure, so no clock is involved and the expected figures can be worked out
 * by hand. A report consumes the measures it prints, which lets one test compare several periods
 * in turn.
 */
#include "PerfLoggerTestSupport.h"

namespace
{
const std::vector<std::string> kHostColumns = {"process",    "slot0",      "slot1",      "slot2",
                                               "audio wait", "callback",   "slot1 wait", "slot2 wait",
                                               "slot1 sleep", "slot2 sleep"};

// Records each duration as often as its second number says: {86, 5} adds 86 ns five times.
void AddMeasures(PerfLogger::Client& client, size_t column, std::initializer_list<std::pair<int64_t, int>> runs)
{
    for (const auto& [durationNs, times] : runs)
        for (int i = 0; i < times; ++i)
            client.AddMeasure(column, durationNs);
}
} // namespace

TEST_F(PerfLoggerTest, HostColumnsPrintRatioAndDurationLines)
{
    StartLogger("PERF_LOGGER 1\nPERF_LOGGER_COLOR 0\n");
    PerfLogger::Client& client = AddClient(kHostColumns);
    // A reference makes a column report percentages of it; column 5 has none and reports
    // durations. Names are padded to 11 characters, the length of "slot1 sleep", although that
    // column has no measures.
    for (size_t column = 0; column < 5; ++column)
        client.SetReference(column, 1000);
    // 450 + 31 + 5 * 86 + 89 = 1000 ns over 8 measures is 125 ns, or 12.5% of the reference.
    // Column 5 gets 120000 ns over 10 measures, hence 12us.
    AddMeasures(client, 0, {{450, 1}, {31, 1}, {86, 5}, {89, 1}});
    AddMeasures(client, 5, {{45000, 1}, {3000, 1}, {9000, 8}});

    EXPECT_EQ(Report(), "process    | Avg: 12.5%, Min:  3.1%, Max: 45.0%. >100%: 0, N: 8.\n"
                        "callback   | Avg: 12us, Min: 3us, Max: 45us, N: 10.\n"
                        "\n");
    EXPECT_EQ(Report(), "") << "a period without measures prints nothing";
}

TEST_F(PerfLoggerTest, NamesAlignOverAllClientsAndEachUsesItsUnit)
{
    StartLogger("PERF_LOGGER 1\n");
    PerfLogger::Client& fine = AddClient({"a", "unused"}, PerfLogger::kNanoseconds);
    PerfLogger::Client& coarse = AddClient({"longer name"}, PerfLogger::kMilliseconds);
    fine.AddMeasure(0, 1500);
    coarse.AddMeasure(0, 2500000);
    // Durations are cut to whole units, not rounded: 999999 ns prints as 0ms and the average of
    // 1749999 ns as 1ms.
    coarse.AddMeasure(0, 999999);

    EXPECT_EQ(Report(), "a          | Avg: 1500ns, Min: 1500ns, Max: 1500ns, N: 1.\n"
                        "longer name| Avg: 1ms, Min: 0ms, Max: 2ms, N: 2.\n"
                        "\n");
}

TEST_F(PerfLoggerTest, RatioLinesAreColouredByTheirPeak)
{
    struct SCase
    {
        std::vector<int64_t> mMeasures;
        std::string mLine;
    };
    // The peak picks the colour: 100.2% red, 40% yellow, 10% green, and 9.9% none, though the
    // reset code is still printed. A measure of exactly 100% does not count as above it, so the
    // first case counts 1 of 2.
    const std::vector<SCase> cases = {
        {{1000, 1002},
         "\x1b[1;31mprocess\x1b[0m| Avg: 100.1%, Min: 100.0%, Max: \x1b[1;31m100.2\x1b[0m%. >100%: 1, N: 2.\n"},
        {{400}, "\x1b[1;33mprocess\x1b[0m| Avg: 40.0%, Min: 40.0%, Max: \x1b[1;33m40.0\x1b[0m%. >100%: 0, N: 1.\n"},
        {{100}, "\x1b[1;32mprocess\x1b[0m| Avg: 10.0%, Min: 10.0%, Max: \x1b[1;32m10.0\x1b[0m%. >100%: 0, N: 1.\n"},
        {{99}, "process\x1b[0m| Avg:  9.9%, Min:  9.9%, Max:  9.9\x1b[0m%. >100%: 0, N: 1.\n"},
    };
    StartLogger("PERF_LOGGER 1\n");
    PerfLogger::Client& client = AddClient({"process"});
    client.SetReference(0, 1000);
    for (const SCase& c : cases)
    {
        for (int64_t measure : c.mMeasures)
            client.AddMeasure(0, measure);
        EXPECT_EQ(Report(), c.mLine + "\n");
    }
}

TEST_F(PerfLoggerTest, SetReferenceSwitchesModesAndDropsTheOtherModesMeasures)
{
    StartLogger("PERF_LOGGER 1\nPERF_LOGGER_COLOR 0\n");
    PerfLogger::Client& client = AddClient({"process"});
    client.AddMeasure(0, 9000);
    // Drops the 9000 ns taken as a duration, so the line below shows the 500 ns alone.
    client.SetReference(0, 1000);
    client.AddMeasure(0, 500);
    EXPECT_EQ(Report(), "process| Avg: 50.0%, Min: 50.0%, Max: 50.0%. >100%: 0, N: 1.\n\n");

    client.AddMeasure(0, 250);
    // A reference of 0 returns the column to durations and drops the pending 250 ns.
    client.SetReference(0, 0);
    client.AddMeasure(0, 5000);
    EXPECT_EQ(Report(), "process| Avg: 5us, Min: 5us, Max: 5us, N: 1.\n\n");
}

TEST_F(PerfLoggerTest, RenamedColumnIsReportedUnderItsNewName)
{
    StartLogger("PERF_LOGGER 1\n");
    PerfLogger::Client& client = AddClient({"slot0"});
    client.SetColumnName(0, "voice");
    client.AddMeasure(0, 2000);
    EXPECT_EQ(Report(), "voice| Avg: 2us, Min: 2us, Max: 2us, N: 1.\n\n");
}

TEST_F(PerfLoggerTest, DurationHistogramInAscii)
{
    StartLogger("PERF_LOGGER 1\nPERF_HISTO callback\nPERF_HISTO_HEIGHT 2\nPERF_HISTO_NB_BARS 4\n"
                "PERF_HISTO_MIN 1us\nPERF_HISTO_MAX 5us\nPERF_HISTO_CHARSET Ascii\n");
    PerfLogger::Client& client = AddClient({"process", "callback"});
    // Below the lower bound, bars 0, 1 and 3, and at the upper bound (counted above).
    AddMeasures(client, 1, {{500, 2}, {1500, 3}, {2500, 8}, {4999, 1}, {5000, 5}});

    // The highest count, 8, fills both rows, so a cell stands for 4 measures, drawn in quarters as
    // _ : ! and |. The 2 below the bounds give ":", the 3 in bar 0 give "!", and the 5 above fill
    // one cell plus a quarter of the next.
    EXPECT_EQ(Report(), "callback| Avg: 2us, Min: 0us, Max: 5us, N: 19.\n"
                        "callback:\n"
                        "  8|    |     _|\n"
                        "   |: ! |   _ ||\n"
                        "us | 1 2 3 4 5 |\n"
                        "\n");
}

TEST_F(PerfLoggerTest, RatioHistogramInBlocksMarksEveryFilledCell)
{
    StartLogger("PERF_LOGGER 1\nPERF_LOGGER_COLOR 0\nPERF_HISTO process\nPERF_HISTO_HEIGHT 1\n"
                "PERF_HISTO_NB_BARS 2\nPERF_HISTO_MIN 0%\nPERF_HISTO_MAX 100%\n");
    PerfLogger::Client& client = AddClient({"process"});
    client.SetReference(0, 1000);
    // One measure among twenty still shows on the bottom row.
    AddMeasures(client, 0, {{100, 20}, {600, 1}, {1500, 10}});

    // The ratio average keeps its fraction: 17600 / 31 = 567.7 ns prints as 56.8%. The 10 measures
    // above the bounds are half of the highest count, 20, hence the half blocks.
    EXPECT_EQ(Report(), "process| Avg: 56.8%, Min: 10.0%, Max: 150.0%. >100%: 10, N: 31.\n"
                        "process:\n"
                        "20|    \u2588\u2588\u2588 \u2581\u2581\u2581 \u2584\u2584\u2584|\n"
                        "% |   0   50 100  |\n"
                        "\n");
}

TEST_F(PerfLoggerTest, HistogramOrdersSwappedBoundsAndKeepsToTwentyBars)
{
    StartLogger("PERF_LOGGER 1\nPERF_HISTO callback\nPERF_HISTO_HEIGHT 1\nPERF_HISTO_NB_BARS 50\n"
                "PERF_HISTO_MIN 2ms\nPERF_HISTO_MAX 1ms\nPERF_HISTO_CHARSET Ascii\n");
    PerfLogger::Client& client = AddClient({"callback"});
    // The first bar, the last of twenty and above the bounds.
    AddMeasures(client, 0, {{1000000, 1}, {1999999, 1}, {2000000, 1}});

    // A bar is as wide as the longest label, here four characters, plus a separator. The 1 ms
    // range over 20 bars gives 50us each, and the 18 bars between the first and the last stay
    // empty.
    const std::string emptyBars(18 * 5, ' ');
    EXPECT_EQ(Report(), "callback| Avg: 1666us, Min: 1000us, Max: 2000us, N: 3.\n"
                        "callback:\n"
                        "  1|     |||| " + emptyBars + "|||| |||||\n"
                        "us |   1000 1050 1100 1150 1200 1250 1300 1350 1400 1450 1500 1550 1600 1650 1700 "
                        "1750 1800 1850 1900 1950 2000  |\n"
                        "\n");
}
