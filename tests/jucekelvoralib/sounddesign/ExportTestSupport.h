#pragma once

// The Export tab's jobs over the mode controller on a real browser: an export folder stored as
// the preference, the click's clock at 2024-03-05 09:07 in UTC, and each export run as a click
// takes it and drained by the test, which pumps the message loop for the job's locked steps.

#include "ValidationTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/sounddesign/PackExports.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ExportTest
{
using namespace ValidationTest;

inline std::time_t ClickTime()
{
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    return timegm(&when);
}

inline std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start))
    {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

class ExportFixture : public ValidationFixture
{
protected:
    void SetUp() override
    {
        ValidationFixture::SetUp();
        tzset();
        mFolder = mDir.File("export");
        std::filesystem::create_directories(mFolder);
        mManager.mPreferences[JuceKelvoraLib::kPrefSoundDesignExportFolderPath] = mFolder;
    }
    // The export as its button takes it, after the change the case makes to its inputs.
    void RunExport(EPackExport which, const std::function<void(SExportInputs&)>& change = {},
                   std::time_t now = ClickTime())
    {
        SExportInputs inputs = TakeExportInputs(*mMode, which, now);
        if (change)
            change(inputs);
        mMode->RunJob(MakePackExport(*mMode, which, std::move(inputs)));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
        ASSERT_TRUE(mQueue.DeliverAfterJoin());
        ASSERT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
    }
    std::string Exported(const std::string& name) const { return FileBytes(mFolder + "/" + name); }
    void ExpectStatus(const std::string& text, int kind) const
    {
        const Controller::SStatus status = mMode->GetStatus();
        EXPECT_EQ(status.mText, text);
        EXPECT_EQ(status.mKind, kind);
    }

    CoreTest::ScopedEnv mZone{"TZ", std::string("UTC")};
    std::string mFolder;
};
} // namespace ExportTest
