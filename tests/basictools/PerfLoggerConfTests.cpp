/*
 * Checks how PerfLoggerConf is filled from a configuration file and from environment variables of
 * the same names, where a variable wins over the file. A table runs Load on a fresh object for
 * each row and compares the fields and the exact error text with what the row expects. The
 * remaining tests go through a started PerfLogger, to show that it reads the file from its
 * resource folder, prints the errors and reads again when it is created anew.
 */
#include "PerfLoggerTestSupport.h"

#include <functional>
#include <optional>
#include <utility>

namespace
{
// One call of Load. A row without mFile passes an empty path, and mMessages has to match the whole
// error output, so an empty text means that no error may appear.
struct SConfCase
{
    const char* mName;
    std::optional<std::string> mFile;
    std::vector<std::pair<const char*, const char*>> mEnvironment;
    // Applied to a default configuration, it gives the expected one.
    std::function<void(PerfLoggerConf&)> mExpected;
    std::string mMessages;
};

// Compares field by field, so a failure names the field. A field added to PerfLoggerConf goes
// untested until it is added here.
void ExpectSameConf(const PerfLoggerConf& actual, const PerfLoggerConf& expected)
{
    EXPECT_EQ(actual.mEnabled, expected.mEnabled);
    EXPECT_EQ(actual.mColor, expected.mColor);
    EXPECT_EQ(actual.mHistoColumn, expected.mHistoColumn);
    EXPECT_EQ(actual.mHistoNbBars, expected.mHistoNbBars);
    EXPECT_EQ(actual.mHistoHeight, expected.mHistoHeight);
    EXPECT_EQ(actual.mHistoMinNs, expected.mHistoMinNs);
    EXPECT_EQ(actual.mHistoMaxNs, expected.mHistoMaxNs);
    // The ratios come from percentages divided by 100, which floats cannot always hold exactly, so
    // a small rounding difference is accepted.
    EXPECT_FLOAT_EQ(actual.mHistoMinRatio, expected.mHistoMinRatio);
    EXPECT_FLOAT_EQ(actual.mHistoMaxRatio, expected.mHistoMaxRatio);
    EXPECT_EQ(actual.mHistoCharset, expected.mHistoCharset);
}

const std::string kSameUnit = "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit.\n";
const std::string kRequired =
    "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty.\n";
const std::string kUnits =
    "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, ms, s.\n";
} // namespace

using PerfLoggerConfTest = PerfLoggerTest;

TEST_F(PerfLoggerConfTest, ReadsTheFileAndLetsTheEnvironmentOverrideIt)
{
    // An empty variable counts as set: PERF_LOGGER="" over a file with 1 leaves the logger at its
    // default, as does an empty PERF_HISTO. If no histogram column results, the other PERF_HISTO
    // keys are not examined, which is why the last row expects no message for its bad charset and
    // unit.
    const std::vector<SConfCase> cases = {
        {"no file and no variable: defaults", std::nullopt, {}, [](PerfLoggerConf&) {}, ""},
        {"every key from the file",
         "# PERF_LOGGER 0 is a comment\n"
         "OutputFile perf.log\n"
         "PERF_LOGGER 0\n"
         "PERF_LOGGER 1\n"
         "PERF_LOGGER_COLOR 0\n"
         "\tPERF_HISTO   \"slot1 wait\" trailing\n"
         "PERF_HISTO_HEIGHT 6\r\n"
         "PERF_HISTO_NB_BARS 12# bars\n"
         "PERF_HISTO_CHARSET Shaded\n"
         "PERF_HISTO_MIN 50%\n"
         "PERF_HISTO_MAX 200%//upper\n",
         {},
         [](PerfLoggerConf& c) {
             // The file has PERF_LOGGER 0 and then 1, and the later line counts. The commented
             // line before them has no effect.
             c.mEnabled = true;
             c.mColor = false;
             // The quotes keep the blank inside the name, and the word after the closing quote is
             // dropped.
             c.mHistoColumn = "slot1 wait";
             c.mHistoHeight = 6;
             // A comment may start right behind a value: "12# bars" gives 12, and "200%//upper"
             // gives 200%, the ratio 2.
             c.mHistoNbBars = 12;
             c.mHistoCharset = PerfLoggerConf::kShaded;
             c.mHistoMinRatio = 0.5f;
             c.mHistoMaxRatio = 2.0f;
         },
         ""},
        {"a variable wins, even an empty one",
         "PERF_LOGGER 1\nPERF_LOGGER_COLOR 0\nPERF_HISTO process\n",
         {{"PERF_LOGGER", ""}, {"PERF_LOGGER_COLOR", "1"}, {"PERF_HISTO", ""}},
         [](PerfLoggerConf&) {},
         ""},
        {"duration bounds in whole nanoseconds, in the order given",
         "PERF_HISTO_MIN 1us\n",
         {{"PERF_HISTO", "callback"}, {"PERF_HISTO_MIN", "2.9ms"}, {"PERF_HISTO_MAX", "1ms"},
          {"PERF_HISTO_CHARSET", "Ascii"}},
         [](PerfLoggerConf& c) {
             c.mHistoColumn = "callback";
             // The number is cut to an integer before the unit is applied, so 2.9ms becomes 2 *
             // 1000000 ns. The variable also replaces the 1us of the file.
             c.mHistoMinNs = 2000000;
             // The upper bound is smaller than the lower one here; Load neither swaps them nor
             // reports it.
             c.mHistoMaxNs = 1000000;
             c.mHistoCharset = PerfLoggerConf::kAscii;
         },
         ""},
        {"a percent lower bound wants a percent upper bound",
         "PERF_HISTO process\nPERF_HISTO_MIN 10%\nPERF_HISTO_MAX 2ms\n",
         {},
         [](PerfLoggerConf& c) {
             c.mHistoColumn = "process";
             // The lower bound was read first and stays at 10%. The upper one in ms does not fit
             // it, is refused and ends as the ratio 1.
             c.mHistoMinRatio = 0.1f;
             c.mHistoMaxRatio = 1.0f;
         },
         kSameUnit},
        {"a missing bound",
         "PERF_HISTO process\nPERF_HISTO_MIN 1ms\nPERF_HISTO_MAX\n",
         {},
         [](PerfLoggerConf& c) {
             c.mHistoColumn = "process";
             // With the upper bound missing, the valid lower bound of 1ms is dropped as well and
             // the range ends at 100%.
             c.mHistoMaxRatio = 1.0f;
         },
         kRequired},
        {"an unknown unit and a bound too big",
         "PERF_HISTO process\nPERF_HISTO_MIN 5kg\nPERF_HISTO_MAX 1e30s\n",
         {},
         [](PerfLoggerConf& c) { c.mHistoColumn = "process"; },
         kUnits + "PerfLogger error: 1e30s is too big for a measure duration.\n"},
        {"a bound just too big for its unit",
         "PERF_HISTO process\nPERF_HISTO_MIN 9223372037s\nPERF_HISTO_MAX 9223372036s\n",
         {},
         [](PerfLoggerConf& c) {
             c.mHistoColumn = "process";
             // Durations are signed 64-bit nanoseconds, at most 9223372036854775807. 9223372036 s
             // is 9223372036000000000 ns and just fits; one second more does not, so that lower
             // bound is refused while this one is kept.
             c.mHistoMaxNs = 9223372036000000000;
         },
         "PerfLogger error: 9223372037s is too big for a measure duration.\n"},
        {"an unknown charset",
         "PERF_HISTO process\nPERF_HISTO_CHARSET Fancy\nPERF_HISTO_MIN 0ns\nPERF_HISTO_MAX 5us\n",
         {},
         [](PerfLoggerConf& c) {
             c.mHistoColumn = "process";
             // A bad charset leaves the default one in place and does not stop the bounds from
             // being read: 5us is 5 * 1000 ns.
             c.mHistoMaxNs = 5000;
         },
         "PerfLogger error: unknown PERF_HISTO_CHARSET : Fancy\n"},
        {"bars and height kept where the histogram has room",
         "PERF_HISTO \"audio wait\nPERF_HISTO_NB_BARS 50\nPERF_HISTO_HEIGHT 0\nPERF_HISTO_MIN 0%\n"
         "PERF_HISTO_MAX 100%\n",
         {},
         [](PerfLoggerConf& c) {
             // A quote that is never closed takes the rest of the line as the name.
             c.mHistoColumn = "audio wait";
             // Values out of range are corrected without a message: 50 bars are lowered to 20 for
             // this column, and a height of 0 is raised to 1.
             c.mHistoNbBars = 20;
             c.mHistoHeight = 1;
             c.mHistoMaxRatio = 1.0f;
         },
         ""},
        {"negative bars and height, leading integers",
         "PERF_HISTO process\nPERF_HISTO_NB_BARS -3\nPERF_HISTO_HEIGHT 3rows\nPERF_HISTO_MIN 0%\n"
         "PERF_HISTO_MAX 100%\n",
         {},
         [](PerfLoggerConf& c) {
             c.mHistoColumn = "process";
             // A negative count goes up to the minimum of 1. In "3rows" below, the leading integer
             // is used and the rest is ignored.
             c.mHistoNbBars = 1;
             c.mHistoHeight = 3;
             c.mHistoMaxRatio = 1.0f;
         },
         ""},
        {"without a histogram its keys are not read",
         "PERF_HISTO_NB_BARS 50\nPERF_HISTO_CHARSET Fancy\nPERF_HISTO_MIN 5kg\n",
         {},
         [](PerfLoggerConf&) {},
         ""},
    };

    for (const SConfCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::string path;
        if (c.mFile)
        {
            path = mDir.File("perf.conf");
            CoreTest::WriteFile(path, *c.mFile);
        }
        // Keeps the variables set until the end of this row, so that they cannot reach the next
        // one. Through the pointers the ScopedEnv objects stay where they are when the vector
        // grows.
        std::vector<std::unique_ptr<CoreTest::ScopedEnv>> environment;
        for (const auto& [name, value] : c.mEnvironment)
            environment.push_back(std::make_unique<CoreTest::ScopedEnv>(name, std::string(value)));

        std::ostringstream messages;
        PerfLoggerConf conf;
        conf.Load(path, messages);

        // Starts from the defaults, so a row lists only what differs, and a field changed by
        // mistake still shows up in the comparison.
        PerfLoggerConf expected;
        c.mExpected(expected);
        ExpectSameConf(conf, expected);
        EXPECT_EQ(messages.str(), c.mMessages);
    }
}

TEST_F(PerfLoggerConfTest, LoggerReadsLogConfOfTheResourceFolderAndPrintsItsErrors)
{
    // The variable and the capture both have to be in place before the logger starts, since it
    // reads its configuration and prints the errors then.
    CoreTest::ScopedEnv colour("PERF_LOGGER_COLOR", std::string("0"));
    CoreTest::CoutCapture out;
    PerfLogger& logger = StartLogger("PERF_LOGGER 1\nPERF_HISTO process\n");

    EXPECT_TRUE(logger.GetConf().mEnabled);
    EXPECT_FALSE(logger.GetConf().mColor);
    EXPECT_EQ(logger.GetConf().mHistoColumn, "process");
    // PERF_HISTO names a column but neither bound is given, so exactly this one message is due.
    EXPECT_EQ(out.Text(), kRequired);
}

TEST_F(PerfLoggerConfTest, NewLoggerReadsTheConfigurationAgain)
{
    EXPECT_TRUE(StartLogger("PERF_LOGGER 1\n").GetConf().mEnabled);
    // Without the stop the first logger and its configuration would still be there; the changed
    // file takes effect with a new instance.
    StopLogger();
    EXPECT_FALSE(StartLogger("PERF_LOGGER 0\n").GetConf().mEnabled);
}
