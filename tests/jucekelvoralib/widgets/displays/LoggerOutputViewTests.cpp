// The log view as the logger's sink: lines coloured by level, appended in order at the end of
// the text on the message thread, a bounded queue that drops and says so, a bounded text, and
// a sink that no logging thread can reach once the view is gone.
#include "UiTestSupport.h"

#include "jucekelvoralib/src/widgets/displays/LoggerOutputView.h"

#include "basictools/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using JuceKelvoraLib::LoggerOutputView;

class LoggerOutputViewTest : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        // Lines go to a file of the test's folder, not to the captured standard output.
        Configure("OutputFile " + mDir.File("view.log") + "\nExtendedFilename 0\nview debug\n");
    }

    void TearDown() override
    {
        CSingleton<CLog>::Instance()->SetOutput(nullptr);
        UiTest::JuceUiTest::TearDown();
    }

    // A view that is the sink, as the "logger_output" element makes it.
    std::unique_ptr<LoggerOutputView> MakeSink()
    {
        auto view = std::make_unique<LoggerOutputView>("Log");
        view->setSize(400, 200);
        CSingleton<CLog>::Instance()->SetOutput(view.get());
        return view;
    }

    static void LogLines(int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            CSingleton<CLog>::Instance()->Log("view", CLog::kNotice, "line ", i);
    }

    // The message column of a line of the text ("line 12", "[904 lines dropped]").
    static std::string Message(const LoggerOutputView& view, int line)
    {
        const std::string text = view.GetDocument().getLine(line).trimEnd().toStdString();
        const size_t bar = text.rfind(" | ");
        return bar == std::string::npos ? text : text.substr(bar + 3);
    }
};

TEST_F(LoggerOutputViewTest, EachLineTakesTheColourOfItsLastLevelWordOrOfTheLineBefore)
{
    struct SCase
    {
        const char* mLine;
        juce::uint32 mColour;
    };
    const SCase cases[] = {
        {"starting", 0xFF0000FF},          {"[gui] warning: x", 0xFFFFA500}, {"warning and error", 0xFFFF0000},
        {"continued", 0xFFFF0000},         {"[midi] except y", 0xFF800080},  {"info", 0xFF000000},
        {"notice", 0xFF000000},
    };
    juce::String text;
    for (const SCase& c : cases)
        text << c.mLine << "\n";
    juce::CodeDocument document;
    document.replaceAllContent(text);
    LoggerOutputView::CodeTok tokeniser;
    const juce::CodeEditorComponent::ColourScheme scheme = tokeniser.getDefaultColourScheme();
    juce::CodeDocument::Iterator source(document);
    for (const SCase& c : cases)
    {
        const int type = tokeniser.readNextToken(source);
        ASSERT_GE(type, 0);
        ASSERT_LT(type, scheme.types.size());
        EXPECT_EQ(scheme.types.getReference(type).colour.getARGB(), c.mColour) << c.mLine;
    }
}

TEST_F(LoggerOutputViewTest, LinesArriveInOrderAtTheEndEvenAfterAClickMovedTheCaret)
{
    auto view = MakeSink();
    LogLines(0, 5);
    view->Drain();
    view->GetEditor().moveCaretTo(juce::CodeDocument::Position(view->GetDocument(), 0), false);
    LogLines(5, 5);
    EXPECT_EQ(view->GetLineCount(), 5) << "nothing shows before the message thread's tick";
    view->Drain();
    ASSERT_EQ(view->GetLineCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Message(*view, i), "line " + std::to_string(i));
}

TEST_F(LoggerOutputViewTest, ABurstBeyondTheQueueKeepsItsFirstLinesAndCountsTheRest)
{
    auto view = MakeSink();
    std::thread worker([] { LogLines(0, 5000); });
    worker.join();
    view->Drain();
    ASSERT_EQ(view->GetLineCount(), 4097);
    EXPECT_EQ(Message(*view, 0), "line 0");
    EXPECT_EQ(Message(*view, 4095), "line 4095");
    EXPECT_EQ(Message(*view, 4096), "[904 lines dropped]");
}

TEST_F(LoggerOutputViewTest, TheTextKeepsItsLastTenThousandLines)
{
    auto view = MakeSink();
    for (int batch = 0; batch < 5; ++batch)
    {
        LogLines(batch * 4000, 4000);
        view->Drain();
    }
    ASSERT_EQ(view->GetLineCount(), LoggerOutputView::kKeptLines);
    EXPECT_EQ(Message(*view, 0), "line 10000");
    EXPECT_EQ(Message(*view, LoggerOutputView::kKeptLines - 1), "line 19999");
}

TEST_F(LoggerOutputViewTest, AThreadLogsWhileTheMessageThreadWaitsToJoinIt)
{
    // A sink that waited for the message thread would never return here.
    auto view = MakeSink();
    std::thread worker([] { LogLines(0, 100); });
    worker.join();
    view->Drain();
    EXPECT_EQ(view->GetLineCount(), 100);
}

TEST_F(LoggerOutputViewTest, FourThreadsLogWhileViewsComeAndGo)
{
    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&running] {
            LogLines(0, 100000);
            running.fetch_sub(1);
        });
    int views = 0;
    while (running.load() > 0)
    {
        auto view = MakeSink();
        view->Drain();
        view.reset();
        ++views;
        EXPECT_EQ(CSingleton<CLog>::Instance()->GetOutput(), nullptr) << "a destroyed view is no sink";
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_GT(views, 0);

}
} // namespace
