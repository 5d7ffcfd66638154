/*
 * Checks that LogBootstrap counts its users and ties the one CLog instance to that count: the
 * first Acquire creates and configures the logger, the last Release deletes it. The configuration
 * comes from log.conf in the resource folder, which Resources derives from the path of a pretend
 * plug-in binary. The count and both singletons outlive a single test, so the fixture resets them
 * before and after.
 */
#include "CoreTestSupport.h"
#include "basictools/LogBootstrap.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
void WriteTextFile(const std::string& path, const std::string& text)
{
    // The bundle exists only as path names until now, so its folders have to be made before the
    // file can be written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CoreTest::WriteFile(path, text);
}

// The resource folders of a plug-in installed in a temporary folder; an unconfigured logger.
class LogBootstrapTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // Drops an instance left by earlier code, so that InitPaths works on fresh Resources and
        // finds this test's bundle.
        CSingleton<Resources>::DeleteInstance();
        ASSERT_EQ(LogBootstrap::UserCount(), 0);
        CSingleton<Resources>::Instance()->InitPaths(mBinary);
    }

    void TearDown() override
    {
        // A test may end with users still counted, on purpose or after a failed ASSERT. Releasing
        // them here lets the next SetUp find a count of 0.
        while (LogBootstrap::UserCount() > 0)
            LogBootstrap::Release();
        CSingleton<Resources>::DeleteInstance();
        LogTest::TearDown();
    }

    std::string TempPath(const std::string& relative) const { return mDir.File(relative); }

    // These members are initialized in the order they stand, and the later paths are built from
    // mBundle, so it has to come first.
    const std::string mBundle = TempPath("Plug-Ins/Vexo V.vst3");
    const std::string mBinary = mBundle + "/Contents/x86_64-linux/Vexo V.so";
    const std::string mConf = mBundle + "/Contents/Resources/log.conf";
    // Set during construction, hence already in force when SetUp initializes the resource paths,
    // and kept until the fixture is destroyed.
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", TempPath("xdg")};
};

TEST_F(LogBootstrapTest, FirstUserConfiguresAndLastUserDeletesTheLogger)
{
    WriteTextFile(mConf, "LogInRelease 1\npreset info\n");

    LogBootstrap::Acquire();
    EXPECT_EQ(LogBootstrap::UserCount(), 1);
    CLog* logger = CLog::Instance();
    EXPECT_TRUE(logger->IsEnabled("preset", CLog::kInfo));
    // No line names gui, so it gets the level for unlisted categories, which starts at warning and
    // leaves info off.
    EXPECT_FALSE(logger->IsEnabled("gui", CLog::kInfo));

    // The second user only counts: the logger keeps the configuration it has.
    std::filesystem::remove(mConf);
    LogBootstrap::Acquire();
    EXPECT_EQ(LogBootstrap::UserCount(), 2);
    EXPECT_EQ(CLog::Instance(), logger);
    EXPECT_TRUE(logger->IsEnabled("preset", CLog::kInfo));

    EXPECT_FALSE(LogBootstrap::Release());
    EXPECT_EQ(LogBootstrap::UserCount(), 1);
    EXPECT_TRUE(CSingleton<CLog>::HasInstance());

    EXPECT_TRUE(LogBootstrap::Release());
    EXPECT_EQ(LogBootstrap::UserCount(), 0);
    EXPECT_FALSE(CSingleton<CLog>::HasInstance());
}

TEST_F(LogBootstrapTest, WithoutLogConfTheLoggerStaysUnconfigured)
{
    LogBootstrap::Acquire();
    EXPECT_EQ(LogBootstrap::UserCount(), 1);
    // Even assert, which LogInRelease alone would switch on, stays off without a configuration.
    EXPECT_FALSE(CLog::Instance()->IsEnabled("preset", CLog::kAssert));
    EXPECT_TRUE(LogBootstrap::Release());
}

TEST_F(LogBootstrapTest, NextFirstUserConfiguresAFreshLogger)
{
    LogBootstrap::Acquire();
    EXPECT_TRUE(LogBootstrap::Release());

    // The file appears only after the first logger is gone, so an enabled warning level proves
    // that the next Acquire read the configuration anew.
    WriteTextFile(mConf, "LogInRelease 1\n");
    LogBootstrap::Acquire();
    EXPECT_TRUE(CLog::Instance()->IsEnabled("preset", CLog::kWarning));
}

TEST_F(LogBootstrapTest, ReleaseWithoutUserChangesNothing)
{
    EXPECT_FALSE(LogBootstrap::Release());
    EXPECT_EQ(LogBootstrap::UserCount(), 0);

    // The count did not go negative, so the next user is still the first.
    WriteTextFile(mConf, "LogInRelease 1\n");
    LogBootstrap::Acquire();
    EXPECT_EQ(LogBootstrap::UserCount(), 1);
    EXPECT_TRUE(CLog::Instance()->IsEnabled("preset", CLog::kWarning));
}
} // namespace
