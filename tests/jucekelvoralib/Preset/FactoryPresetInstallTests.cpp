#include "jucekelvoralib/src/Preset/Files/FactoryPresetInstall.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace JuceKelvoraLib;

namespace
{
namespace fs = std::filesystem;

class FactoryInstallTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\npreset info\n");
        mShipped = mDir.File("shipped");
        mRoot = mDir.File("Presets");
        for (const char* file : {"Vexo V/Factory/Factory/Default", "Vexo V/Factory/Basics/Sub Bass"})
            Ship(file, std::string("shipped ") + file);
        fs::create_directories(mRoot);
    }
    void Ship(const std::string& relative, const std::string& bytes)
    {
        fs::create_directories(fs::path(mShipped + "/" + relative).parent_path());
        CoreTest::WriteFile(mShipped + "/" + relative, bytes);
    }
    std::string Installed(const std::string& relative) const { return CoreTest::ReadFile(mRoot + "/" + relative); }
    int Logged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : SinkLines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::string mShipped;
    std::string mRoot;
};
} // namespace

TEST_F(FactoryInstallTest, MissingFilesAreCopiedAndTheUsersAreKept)
{
    const std::vector<std::string> shipped = ListShippedPresets(mShipped);
    EXPECT_EQ(shipped, (std::vector<std::string>{"Vexo V/Factory/Basics/Sub Bass", "Vexo V/Factory/Factory/Default"}));
    EXPECT_EQ(InstallShippedPresets(mShipped, mRoot, shipped), 2);
    EXPECT_EQ(Installed("Vexo V/Factory/Factory/Default"), "shipped Vexo V/Factory/Factory/Default");

    CoreTest::WriteFile(mRoot + "/Vexo V/Factory/Basics/Sub Bass", "the user's own");
    fs::remove(mRoot + "/Vexo V/Factory/Factory/Default");
    EXPECT_EQ(InstallShippedPresets(mShipped, mRoot, shipped), 1);
    EXPECT_EQ(Installed("Vexo V/Factory/Basics/Sub Bass"), "the user's own");
    EXPECT_EQ(Installed("Vexo V/Factory/Factory/Default"), "shipped Vexo V/Factory/Factory/Default");
}

TEST_F(FactoryInstallTest, PathsThatLeaveTheTreeOrPassALinkAreRefused)
{
    Ship("Vexo V/evil", "shipped beside the factory folder");
    EXPECT_EQ(InstallShippedPresets(mShipped, mRoot, {"Vexo V/Factory/../../Vexo V/evil", "/evil", "Vexo V//evil"}), 0);
    EXPECT_FALSE(fs::exists(mRoot + "/Vexo V/evil"));
    EXPECT_EQ(Logged("Shipped preset Vexo V/Factory/../../Vexo V/evil not installed: unsafe path"), 1);

    // A folder of the user's tree that links elsewhere is not written through.
    fs::create_directories(mDir.File("elsewhere"));
    fs::create_directories(mRoot + "/Vexo V");
    fs::create_symlink(mDir.File("elsewhere"), mRoot + "/Vexo V/Factory");
    fs::remove(mShipped + "/Vexo V/evil");
    const int before = Logged("not installed");
    EXPECT_EQ(InstallShippedPresets(mShipped, mRoot, ListShippedPresets(mShipped)), 0);
    EXPECT_TRUE(fs::is_empty(mDir.File("elsewhere")));
    EXPECT_EQ(Logged("not installed"), before + 2);
}

// A copy that no longer reads is the shipped file again once the shipped file reads, its bytes
// kept under the next free hidden name; while the shipped file does not read either, the copy
// stays as it is.
TEST_F(FactoryInstallTest, ACopyThatDoesNotReadIsRestoredFromAShippedFileThatReads)
{
    const std::string relative = "Vexo V/Factory/Basics/Sub Bass";
    const std::vector<std::string> shipped = ListShippedPresets(mShipped);
    ASSERT_EQ(InstallShippedPresets(mShipped, mRoot, shipped), 2);
    // The shipped bytes of the fixture are no preset: the damaged copy stays.
    CoreTest::WriteFile(mRoot + "/" + relative, "damaged");
    EXPECT_EQ(InstallShippedPresets(mShipped, mRoot, shipped), 0);
    EXPECT_EQ(Installed(relative), "damaged");

    std::ostringstream preset;
    PresetData record;
    record.mId.mPack = "Basics";
    record.mId.mName = "Sub Bass";
    record.mId.mFactory = true;
    SavePresetDataToStream(preset, record);
    Ship(relative, preset.str());
    // A hidden name taken already (an earlier restore) is left to what it holds.
    CoreTest::WriteFile(mRoot + "/Vexo V/Factory/Basics/.Sub Bass.damaged", "earlier");
    EXPECT_EQ(InstallShippedPresets(mShipped, mRoot, shipped), 1);
    EXPECT_EQ(Installed(relative), preset.str());
    EXPECT_EQ(Installed("Vexo V/Factory/Basics/.Sub Bass.damaged"), "earlier");
    EXPECT_EQ(Installed("Vexo V/Factory/Basics/.Sub Bass.damaged-2"), "damaged");
    EXPECT_EQ(Logged("did not read: restored"), 1);
    // Restored once: the next start finds it whole.
    EXPECT_EQ(InstallShippedPresets(mShipped, mRoot, shipped), 0);
}
