/*
 * Exercises CLog from configuration text to written line. A test writes a log.conf, lets Configure
 * read it, and then checks which levels are enabled, how a line is laid out and what reaches
 * standard output, the sink and the log file. The logger is a single CSingleton instance that
 * redirects std::cout when an output file is set and gives it back when deleted. Tests therefore
 * delete the instance before reading its file, and capture std::cout around its whole life.
 */
#include "CoreTestSupport.h"

#include "basictools/Log.h"

#include <filesystem>
#include <regex>
#include <thread>

using CoreTest::LogTest;

namespace
{
// One question to IsEnabled with its expected answer. The levels are asked in pairs around a
// threshold, one on and one off, where a row wants to fix the exact limit.
struct SProbe
{
    const char* mCategory;
    int mLevel;
    bool mEnabled;
};

// One log.conf with its expected effects. mStdoutHas and mStdoutLacks are searched as plain
// substrings of the printed messages, so they need not cover the whole output.
struct SConfCase
{
    const char* mName;
    std::optional<std::string> mConf; // nullopt: no "log.conf" at all
    std::vector<SProbe> mProbes;
    std::vector<std::string> mStdoutHas;
    std::vector<std::string> mStdoutLacks;
    // A regex over the log file's full path, "$HOME" standing for the home folder; empty:
    // no log file.
    std::string mLogFileRegex;
};

// Cut to 255 characters: a category line for "longcat" with an unknown level word.
const std::string kLongLine = "longcat " + std::string(300, 'x');

// The rows fix the rules of the file format. In the long line row "longcat " uses 8 of the 255
// characters kept, so the reported level word is 255 - 8 = 247 x's. The rest of that line must be
// skipped, or the "gui debug" line after it would not be read properly.
std::vector<SConfCase> ConfCases()
{
    // Order within a file matters. For one category the first line counts, so "gui info" beats a
    // later "gui error". DebugAllFlag changes only categories listed after it: midi stays at
    // error, while state and audio_engine go to debug, and the word "bogus" is then not even
    // reported. An OutputFile line enables logging without LogInRelease, as the last three rows
    // show.
    return {
        {"no file", std::nullopt,
         {{"gui", CLog::kAssert, false}, {"internal", CLog::kError, false}, {"timing", CLog::kDebug, false}}, {}, {}, ""},
        {"nothing enabled", "gui debug\nExtendedFilename 0\nLogInRelease 0\n",
         {{"gui", CLog::kAssert, false}}, {"## LogInRelease : 0"}, {}, ""},
        {"unconfigured category from warning up", "LogInRelease 1\n",
         {{"whatever", CLog::kWarning, true}, {"whatever", CLog::kNotice, false}, {"gui", CLog::kAssert, true}},
         {"## LogInRelease : 1"}, {}, ""},
        {"first line for a category wins", "LogInRelease 1\ngui info\ngui error\n",
         {{"gui", CLog::kInfo, true}, {"gui", CLog::kDebug, false}}, {}, {}, ""},
        {"debug-all only affects later lines",
         "LogInRelease 1\nmidi error\nDebugAllFlag 1\nstate assert\naudio_engine bogus\n",
         {{"midi", CLog::kWarning, false}, {"midi", CLog::kError, true}, {"state", CLog::kDebug, true}, {"audio_engine", CLog::kDebug, true}},
         {"## DebugAllFlag : 1"}, {"not existing"}, ""},
        {"non-numeric debug-all is off", "LogInRelease 1\nDebugAllFlag x\ngui info\n",
         {{"gui", CLog::kInfo, true}, {"gui", CLog::kDebug, false}}, {}, {}, ""},
        {"unknown level word", "LogInRelease 1\ngui loud\n",
         {{"gui", CLog::kWarning, false}, {"gui", CLog::kError, true}}, {"Log level loud not existing.\n"}, {}, ""},
        {"comments only at the very start",
         "LogInRelease 1\n# gui debug\n// preset debug\n  // notice\n",
         {{"gui", CLog::kNotice, false}, {"preset", CLog::kNotice, false}, {"//", CLog::kNotice, true}, {"//", CLog::kInfo, false}}, {}, {},
         ""},
        {"blank and malformed lines", "LogInRelease 1\n \t \n\r\ngui\nOutputFile /a b/c.log\n",
         {{"gui", CLog::kNotice, false}},
         {"## WARNING : this line is ignored as not well-formed gui\n",
          "## WARNING : this line is ignored as not well-formed OutputFile /a b/c.log\n"},
         {"## OutputFile"}, ""},
        {"performance keys skipped", "LogInRelease 1\nPERF_LOGGER 1\nPERF_HISTO a b\nPERF_X\n",
         {{"PERF_LOGGER", CLog::kNotice, false}}, {}, {"WARNING", "## Category"}, ""},
        {"tabs and carriage returns", "LogInRelease\t1\r\n\tgui\t \tdebug\r\n",
         {{"gui", CLog::kDebug, true}}, {}, {"WARNING", "not existing"}, ""},
        {"long line does not stop the reading", "LogInRelease 1\n" + kLongLine + "\ngui debug\n",
         {{"gui", CLog::kDebug, true}, {"longcat", CLog::kWarning, false}, {"longcat", CLog::kError, true}},
         {"Log level " + std::string(247, 'x') + " not existing.\n"}, {}, ""},
        {"bare output file goes to the desktop with a stamp", "OutputFile vexo.log\n",
         {{"gui", CLog::kWarning, true}, {"gui", CLog::kNotice, false}}, {"## OutputFile : vexo.log"}, {},
         R"(\$HOME/Desktop/vexo\.log_[0-9]{4}_[A-Z][a-z]{2}_[ 0-9_][0-9]_[0-9]{2}-[0-9]{2}-[0-9]{2})"},
        {"extended file name off", "OutputFile vexo.log\nExtendedFilename 0\n",
         {{"gui", CLog::kWarning, true}}, {}, {}, R"(\$HOME/Desktop/vexo\.log)"},
        {"output path used as given", "OutputFile $HOME/logs.txt\nExtendedFilename 0\n",
         {{"gui", CLog::kError, true}}, {}, {}, R"(\$HOME/logs\.txt)"},
    };
}

std::string Substitute(std::string text, const std::string& home)
{
    // The search goes on behind the inserted path, so a home folder whose own name contained
    // "$HOME" could not make the loop run forever. The 5 is the length of "$HOME".
    for (size_t at = text.find("$HOME"); at != std::string::npos; at = text.find("$HOME", at))
        text.replace(at, 5, home), at += home.size();
    return text;
}

// Counts how often it is formatted.
struct SFormatProbe
{
    // A pointer, because the probe is passed on as const and the count has to reach the test's own
    // variable.
    int* mCount;
};

std::ostream& operator<<(std::ostream& out, const SFormatProbe& probe)
{
    ++*probe.mCount;
    return out << "probed";
}

// Adds nothing to LogTest; it only gives the table-driven test a suite name of its own.
class LogConfTest : public LogTest
{
};
} // namespace

TEST_F(LogConfTest, ConfigurationFileCases)
{
    // A bare output file name is placed in the home folder's Desktop, which has to exist before
    // the logger opens a file there.
    std::filesystem::create_directories(mDir.File("Desktop"));
    for (const SConfCase& c : ConfCases())
    {
        SCOPED_TRACE(c.mName);
        // A row must not inherit categories or an open file from the row before. Deleting first
        // also means that the capture below takes over the real std::cout buffer and not that of
        // an old log file.
        CSingleton<CLog>::DeleteInstance();
        // Captures before the logger is created, so that this buffer is the one the logger
        // replaces and later puts back.
        CoreTest::CoutCapture capture;
        CLog* log = CSingleton<CLog>::Instance();
        log->SetOutput(&mSink);
        if (c.mConf)
        {
            CoreTest::WriteFile(mDir.File("log.conf"), Substitute(*c.mConf, mDir.Path()));
            // The last argument asks for a message when the file is missing. The row without a
            // file passes false below and so prints nothing about it.
            log->Configure(mDir.File("log.conf"), false, true);
        }
        else
        {
            log->Configure(mDir.File("missing.conf"), false, false);
        }

        for (const SProbe& probe : c.mProbes)
            EXPECT_EQ(log->IsEnabled(probe.mCategory, probe.mLevel), probe.mEnabled)
                << probe.mCategory << " at " << probe.mLevel;

        // Taken before a line is logged, so it holds the configuration messages alone. The "##
        // OutputFile" message is expected in it as well, which means it has to be printed before
        // std::cout moves to the file.
        const std::string printed = capture.Text();
        for (const std::string& text : c.mStdoutHas)
            EXPECT_NE(printed.find(text), std::string::npos) << "missing: " << text << "\n"
                                                               << printed;
        for (const std::string& text : c.mStdoutLacks)
            EXPECT_EQ(printed.find(text), std::string::npos) << "unexpected: " << text;

        // Whatever the case, a disabled call reaches nobody.
        const size_t before = mSink.Lines().size();
        // No row lists "probe", so it has the default for unlisted categories, from warning up at
        // most, and debug is off even in the row that sets DebugAllFlag.
        log->Log("probe", CLog::kDebug, "hidden");
        EXPECT_EQ(mSink.Lines().size(), before);
        // Without a configuration even assert is dropped. The check for an empty sink needs this
        // row to come before those that log a line, since the loop never clears mSink.
        if (!c.mConf)
        {
            log->Log("gui", CLog::kAssert, "hidden");
            EXPECT_TRUE(mSink.Lines().empty());
        }

        const std::string file = log->GetOutputFile();
        if (c.mLogFileRegex.empty())
        {
            EXPECT_EQ(std::cout.rdbuf(), capture.Buffer()) << "std::cout must not be rebound";
        }
        else
        {
            // The table writes \$HOME. After the replacement the backslash stands before the first
            // slash of the home path, where it is a harmless escape that still matches a slash.
            const std::regex expected(Substitute(c.mLogFileRegex, mDir.Path()));
            EXPECT_TRUE(std::regex_match(file, expected)) << file;
            log->Log("gui", CLog::kError, "to the file");
            // Ends the writing and restores std::cout, so the line just logged is complete in the
            // file when it is read.
            CSingleton<CLog>::DeleteInstance();
            const std::string written = CoreTest::ReadFile(file);
            // rfind with start position 0 can match only at the beginning, so this demands that
            // the redirect message is the file's first line.
            EXPECT_EQ(written.rfind("#### Stdout redirected to file " + file + "\n", 0), 0u)
                << written;
            EXPECT_NE(written.find("to the file\n"), std::string::npos);
            // Later rows use the same base name, so a file left behind could satisfy their checks
            // with old lines.
            std::filesystem::remove(file);
        }

        // Has to run while capture is alive, because the logger may hold its buffer as the one to
        // restore. For rows with a log file the instance is already gone and this call finds
        // nothing to delete.
        CSingleton<CLog>::DeleteInstance();
    }
}

TEST_F(LogTest, MissingFileReportedOnlyWhenAsked)
{
    CLog* log = CSingleton<CLog>::Instance();
    log->Configure(mDir.File("nope.conf"), false, true);
    log->Configure(mDir.File("silent.conf"), false, false);
    // An empty path is told apart from a missing file and has its own message. Of the three calls
    // only the second, with the last argument false, prints nothing.
    log->Configure("", false, true);
    EXPECT_EQ(mCout.Text(), "Conf file " + mDir.File("nope.conf") + " not found.\n" +
                                "#### Log conf file empty.\n");
}

TEST_F(LogTest, VerboseConfigurationMessages)
{
    Configure("LogInRelease 1\ngui info\n", true);
    const std::string path = mDir.File("log.conf");
    // The whole output is compared, so the order of the messages counts too. No OutputFile line
    // was given, which is why the final name is empty and the last message ends in "()".
    EXPECT_EQ(mCout.Text(), "## Config File : " + path + "\n" +
                                "###################### \n"
                                "## Log Conf parsing ## \n"
                                "###################### \n"
                                "## LogInRelease : 1\n"
                                "## Category : gui          level : info\n"
                                "###################### \n"
                                "## Final Output File : \n"
                                "#### Output file not open ()\n");
}

TEST_F(LogTest, LineFormat)
{
    CLog* log = Configure("LogInRelease 1\npreset notice\n");
    // The arguments after the level are written one after the other with nothing between them, so
    // the name, ':' and 42 come out as "Preset.cpp:42".
    log->Log("preset", CLog::kNotice, "Preset.cpp", ':', 42, " [ Load ] ", "done");
    log->Log(std::string("a_rather_long_category"), CLog::kWarning, "wide");

    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 2u);
    const std::regex format(
        R"(\[LOG\] ([0-9]+ *) \| (0x[0-9a-f]+) \| (preset *) \| notice \| Preset\.cpp:42 \[ Load \] done\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, format)) << lines[0];
    EXPECT_GE(match[1].length(), 6);
    // Padding may appear only when it fills the number up to six characters; a number with more
    // digits is printed without any.
    EXPECT_TRUE(match[1].length() == 6 || match[1].str().find(' ') == std::string::npos);
    // "preset" has 6 characters and is filled with 9 blanks to 15. The category of the second line
    // has 22 and therefore stands unpadded.
    EXPECT_EQ(match[3].length(), 15);
    // Values longer than their field widen it.
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex(R"(\[LOG\] [0-9]+ * \| 0x[0-9a-f]+ \| a_rather_long_category \| warning \| wide\n)")))
        << lines[1];
}

TEST_F(LogTest, ConsoleColours)
{
    CLog* log = Configure("LogInRelease 1\nc debug\n");
    struct SColourCase
    {
        int mLevel;
        std::string mPrefix;
    };
    const std::vector<SColourCase> cases = {
        {CLog::kNotice, ""}, {CLog::kWarning, "\x1b[1;33m"}, {CLog::kError, "\x1b[1;31m"}};
    std::string expected;
    for (const SColourCase& c : cases)
    {
        log->Log("c", c.mLevel, "x");
        // The console gets the sink's line, newline included, between a colour prefix and the
        // reset sequence. A notice has no prefix but is still followed by the reset.
        expected += c.mPrefix + SinkLines().back() + "\x1b[0m";
    }
    const std::string printed = mCout.Text();
    // Only the tail is compared, because Configure has already printed its own messages.
    EXPECT_EQ(printed.substr(printed.size() - expected.size()), expected);
}

TEST_F(LogTest, DisabledCallFormatsNothing)
{
    int formatted = 0;
    const SFormatProbe probe{&formatted};
    // The logger has not been configured yet, so even assert must return before the probe is
    // streamed.
    CSingleton<CLog>::Instance()->Log("gui", CLog::kAssert, probe); // unconfigured
    EXPECT_EQ(formatted, 0);
    CLog* log = Configure("LogInRelease 1\ngui error\n");
    log->Log("gui", CLog::kWarning, probe);
    // Repeats the call with a std::string category, so that both ways to pass a category are shown
    // to skip the formatting.
    log->Log(std::string("gui"), CLog::kWarning, probe);
    EXPECT_EQ(formatted, 0);
    log->Log("gui", CLog::kError, probe);
    EXPECT_EQ(formatted, 1);
    ASSERT_EQ(SinkLines().size(), 1u);
    EXPECT_NE(SinkLines()[0].find("| probed\n"), std::string::npos);
}

TEST_F(LogTest, FreeFunctionsUseTheirLevels)
{
    // Opens the category down to debug; with the default for unlisted categories info and notice
    // would be dropped and only two lines would arrive.
    Configure("LogInRelease 1\ng debug\n");
    LogInfo("g", "i");
    LogNotice(std::string("g"), std::string("n"));
    LogWarning("g", "w");
    LogError("g", "e");
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 4u);
    // The level word is padded to six characters, giving "info" two blanks before the separator.
    // "warning" has seven and simply widens the column.
    EXPECT_NE(lines[0].find("| info   | i\n"), std::string::npos);
    EXPECT_NE(lines[1].find("| notice | n\n"), std::string::npos);
    EXPECT_NE(lines[2].find("| warning | w\n"), std::string::npos);
    EXPECT_NE(lines[3].find("| error  | e\n"), std::string::npos);
}

TEST_F(LogTest, DeletingTheLoggerRestoresStandardOutput)
{
    std::streambuf* captured = std::cout.rdbuf();
    CLog* log = Configure("OutputFile " + mDir.File("out.log") + "\nExtendedFilename 0\n");
    EXPECT_NE(std::cout.rdbuf(), captured);
    // Text streamed straight to std::cout lands in the log file too, since the redirect replaces
    // the stream's buffer and not just the logger's target.
    std::cout << "into the file" << std::endl;
    log->Log("x", CLog::kWarning, "line");

    CSingleton<CLog>::DeleteInstance();
    EXPECT_EQ(std::cout.rdbuf(), captured);
    std::cout << "after";
    const std::string printed = mCout.Text();
    EXPECT_EQ(printed.substr(printed.size() - 5), "after");
    // While the file is open nothing may leak into the capture; the check of the written file
    // below makes sure the reverse for text printed after the deletion.
    EXPECT_EQ(printed.find("into the file"), std::string::npos);
    const std::string written = CoreTest::ReadFile(mDir.File("out.log"));
    EXPECT_NE(written.find("into the file\n"), std::string::npos);
    EXPECT_NE(written.find("| line\n"), std::string::npos);
    EXPECT_EQ(written.find("after"), std::string::npos);
}

TEST_F(LogTest, ReconfiguringKeepsTheOpenFile)
{
    Configure("OutputFile " + mDir.File("first.log") + "\nExtendedFilename 0\n");
    // Configuring again must neither switch to the second file nor create it. The output file is
    // fixed until the logger is deleted.
    CLog* log = Configure("OutputFile " + mDir.File("second.log") + "\nExtendedFilename 0\n");
    log->Log("x", CLog::kWarning, "still first");
    CSingleton<CLog>::DeleteInstance();
    EXPECT_FALSE(std::filesystem::exists(mDir.File("second.log")));
    EXPECT_NE(CoreTest::ReadFile(mDir.File("first.log")).find("| still first\n"),
              std::string::npos);
    // Shows that the second Configure did not take the log file's buffer for the original one:
    // after deletion std::cout writes to the capture again.
    std::cout << "restored";
    EXPECT_NE(mCout.Text().find("restored"), std::string::npos);
}

TEST_F(LogTest, ConcurrentLoggingKeepsLinesWhole)
{
    CLog* log = Configure("OutputFile " + mDir.File("mt.log") + "\nExtendedFilename 0\n");
    // The patterns below allow one digit for the thread number, so this may not exceed 10.
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([log, t] {
            // A fresh category per thread makes the first-use insertions race as well.
            const std::string category = "cat" + std::to_string(t);
            for (int i = 0; i < kLinesEach; ++i)
                log->Log(category, CLog::kWarning, "thread ", t, " line ", i);
        });
    // The threads use the logger through a plain pointer, so they have to finish before the
    // instance is deleted.
    for (std::thread& thread : threads)
        thread.join();
    CSingleton<CLog>::DeleteInstance();

    std::istringstream file(CoreTest::ReadFile(mDir.File("mt.log")));
    std::string line;
    std::getline(file, line); // "#### Stdout redirected to file ..."
    // "cat" and a digit are 4 characters, and 11 blanks fill the column to 15. A line torn or
    // mixed with another one fails to match as a whole.
    const std::regex whole(
        R"(\[LOG\] [0-9]+ * \| 0x[0-9a-f]+ \| cat[0-9] {11} \| warning \| thread [0-9] line [0-9]+)");
    int count = 0;
    while (std::getline(file, line))
    {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++count;
    }
    // 8 threads with 200 lines make 1600, so a lost line is noticed even if the rest are well
    // formed.
    EXPECT_EQ(count, kThreads * kLinesEach);
    EXPECT_EQ(mSink.Lines().size(), static_cast<size_t>(kThreads * kLinesEach));
}

TEST(SourceFileNameTest, BaseName)
{
    // Compiles only if SourceFileName can be evaluated at compile time.
    static_assert(SourceFileName("a/b/c.cpp")[0] == 'c');
    EXPECT_STREQ(SourceFileName("/x/y/Log.cpp"), "Log.cpp");
    EXPECT_STREQ(SourceFileName("Log.cpp"), "Log.cpp");
    // Depending on the build, __FILE__ may carry a folder; the result must be the bare name either
    // way.
    EXPECT_STREQ(SourceFileName(__FILE__), "LogTests.cpp");
}
