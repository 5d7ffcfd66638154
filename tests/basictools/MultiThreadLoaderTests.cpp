/*
 * Tests the cache in front of MultiThreadLoader's parsing: Load hands a path to the virtual
 * ReadContent once and then answers with the stored result, across loader objects and threads.
 * TestLoader records the calls it gets and lets a function turn the file's contents into a result.
 * Results 1 and 2 are kept, where 2 also stands for a parser that threw, while 0 is not kept. The
 * error lines are read back through the sink of the log fixture.
 */
#include "basictools/MultiThreadLoader.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using CoreTest::ReadFile;
using CoreTest::WriteFile;

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test has to come first: with a longer suffix the unsigned subtraction would wrap
    // around to a huge position.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Reads its file and answers what the given function makes of the contents.
class TestLoader : public Kelvora::MultiThreadLoader
{
public:
    explicit TestLoader(std::function<int(const std::string&)> parse) : mParse(std::move(parse)) {}

    const std::string& FilePath() const { return mFilePath; }
    int Calls() const { return mCalls; }
    const std::string& HandedText() const { return mHandedText; }

protected:
    // Load sets mFilePath before it gets here, so a loader answered from the cache keeps an empty
    // path. The argument is the second one given to Load, not the contents of the file.
    int ReadContent(const std::string& text) override
    {
        ++mCalls;
        mHandedText = text;
        return mParse(ReadFile(mFilePath));
    }

private:
    std::function<int(const std::string&)> mParse;
    int mCalls = 0;
    std::string mHandedText;
};

int ParseOk(const std::string& contents)
{
    // Gives 1 for the exact contents "ok" and 2 for anything else, the same value Load returns
    // after an exception.
    return contents == "ok" ? 1 : 2;
}

// The parse cache belongs to the process: every test uses paths of its own folder.
class MultiThreadLoaderTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // An unconfigured logger drops errors as well, so without this the tests on error lines
        // would find an empty sink.
        Configure("LogInRelease 1\n");
    }
};

TEST_F(MultiThreadLoaderTest, SecondLoadReturnsTheCachedResultWithoutReading)
{
    const std::string path = mDir.File("desc.xml");
    WriteFile(path, "ok");

    TestLoader first(ParseOk);
    EXPECT_EQ(first.Load(path, "host"), 1);
    EXPECT_EQ(first.Calls(), 1);
    EXPECT_EQ(first.FilePath(), path);
    EXPECT_EQ(first.HandedText(), "host");

    // Would now parse as a failure, or not at all: the cache answers.
    WriteFile(path, "changed");
    TestLoader second(ParseOk);
    EXPECT_EQ(second.Load(path, "host"), 1);
    // Changed contents would parse to 2 and a missing file could not give "ok", so a second 1 can
    // come only from the cache.
    std::filesystem::remove(path);
    EXPECT_EQ(second.Load(path, "host"), 1);
    EXPECT_EQ(second.Calls(), 0);
    EXPECT_EQ(second.FilePath(), "");
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(MultiThreadLoaderTest, ThrowingParserIsCachedAsFailedWithOneLine)
{
    const std::string path = mDir.File("throws.xml");
    WriteFile(path, "ok");
    // The return type has to be spelled out. A lambda that only throws would be deduced as void
    // and would not fit a function returning int.
    TestLoader throwing([](const std::string&) -> int { throw std::runtime_error("bad value"); });
    EXPECT_EQ(throwing.Load(path, ""), 2);

    const auto lines = SinkLines();
    ASSERT_EQ(lines.size(), 1u);
    // "description" has 11 characters and is padded with 4 blanks to the 15 of the category
    // column.
    const std::string columns = " | description" + std::string(4, ' ') + " | error  | ";
    EXPECT_NE(lines[0].find(columns), std::string::npos) << lines[0];
    EXPECT_TRUE(EndsWith(lines[0], "| [XML] Error on parse file " + path + " : bad value\n")) << lines[0];

    TestLoader working(ParseOk);
    // The file would parse to 1 now, but the failure is remembered: the parser is not called and
    // no second error line is written.
    EXPECT_EQ(working.Load(path, ""), 2);
    EXPECT_EQ(working.Calls(), 0);
    EXPECT_EQ(SinkLines().size(), 1u);
}

TEST_F(MultiThreadLoaderTest, NonStandardExceptionIsLoggedWithoutReason)
{
    const std::string path = mDir.File("odd.xml");
    // An int has no what() text, so the line ends right after the path, without " : " and a
    // reason.
    TestLoader throwing([](const std::string&) -> int { throw 42; });
    EXPECT_EQ(throwing.Load(path, ""), 2);
    const auto lines = SinkLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(EndsWith(lines[0], "| [XML] Error on parse file " + path + "\n")) << lines[0];
}

TEST_F(MultiThreadLoaderTest, ResultZeroIsParsedAgain)
{
    const std::string path = mDir.File("zero.xml");
    WriteFile(path, "ok");
    TestLoader nothing([](const std::string&) { return 0; });
    EXPECT_EQ(nothing.Load(path, ""), 0);
    // Had the 0 been stored, this loader would return it without a call. It parses instead and
    // gets 1.
    TestLoader next(ParseOk);
    EXPECT_EQ(next.Load(path, ""), 1);
    EXPECT_EQ(next.Calls(), 1);
}

TEST_F(MultiThreadLoaderTest, PathsAreComparedAsTexts)
{
    const std::string path = mDir.File("same.xml");
    WriteFile(path, "ok");
    TestLoader plain(ParseOk);
    EXPECT_EQ(plain.Load(path, ""), 1);
    TestLoader dotted(ParseOk);
    // Names the same file with an extra "./". The cache does not normalize paths, so this counts
    // as a new entry and is parsed again.
    EXPECT_EQ(dotted.Load(mDir.File("./same.xml"), ""), 1);
    EXPECT_EQ(dotted.Calls(), 1);
}

TEST_F(MultiThreadLoaderTest, ConcurrentLoadsParseOnce)
{
    const std::string path = mDir.File("shared.xml");
    WriteFile(path, "ok");
    // Atomic because the parser runs on the worker threads, and a race in the cache would let
    // several of them count at once.
    std::atomic<int> parses{0};
    const auto parse = [&parses](const std::string& contents) {
        ++parses;
        return ParseOk(contents);
    };

    // Starts at -1, which no parse returns, so a thread that stored nothing would show. The size
    // never changes, so the threads can write their own elements without a lock.
    std::vector<int> results(8, -1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            // The threads share no loader; they can meet only in the process-wide cache.
            TestLoader loader(parse);
            results[i] = loader.Load(path, "");
        });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(parses.load(), 1);
    EXPECT_EQ(results, std::vector<int>(8, 1));
}
} // namespace
