// An installed copy of the bundle: the instance it makes names its description files after
// the binary and finds them in the bundle's resources, as its log shows.
#include "BundleHost.h"
#include "CoreTestSupport.h"

#include "pluginterfaces/vst/ivstcomponent.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>

using namespace Steinberg;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{
namespace fs = std::filesystem;

// The built bundle copied into <temp>/Plug-Ins, with a "log.conf" in its resources that
// writes the description, construction and destruction lines into <temp>/vexo.log.
class InstalledBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(fs::path(mBundle).parent_path());
        fs::copy(fs::path(VEXO_BUNDLE_BINARY).parent_path().parent_path().parent_path(), mBundle,
                 fs::copy_options::recursive);
        CoreTest::WriteFile(mResources + "/log.conf", "OutputFile " + mLogFile +
                                                          "\nExtendedFilename 0\ndescription debug\n"
                                                          "init debug\nexit debug\n");
    }

    // Loads the copy, makes one instance and releases it; the log is complete afterwards.
    void CreateAndReleaseInstance()
    {
        BundleTest::LoadedModule module(mBundle + "/Contents/x86_64-linux/Vexo V.so");
        ASSERT_TRUE(module.IsLoaded()) << module.Error();
        ASSERT_TRUE(module.Find<BundleTest::ModuleEntryProc>("ModuleEntry")(module.Handle()));
        IPtr<IPluginFactory> factory = owned(module.GetFactory());
        ASSERT_TRUE(factory);
        TUID cid;
        std::memcpy(cid, "KelvAVISVexoProc", sizeof(TUID));
        void* object = nullptr;
        ASSERT_EQ(factory->createInstance(cid, Vst::IComponent::iid, &object), kResultOk);
        EXPECT_EQ(static_cast<Vst::IComponent*>(object)->release(), 0u);
        factory = nullptr;
        EXPECT_TRUE(module.Find<BundleTest::ModuleExitProc>("ModuleExit")());
    }

    std::string Log() const { return CoreTest::ReadFile(mLogFile); }

    CoreTest::TempDir mDir;
    CoreTest::ScopedEnv mHome{"HOME", mDir.File("home")};
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("xdg")};
    const std::string mBundle = mDir.File("Plug-Ins/Vexo V.vst3");
    const std::string mResources = mBundle + "/Contents/Resources";
    const std::string mLogFile = mDir.File("vexo.log");
};
} // namespace

TEST_F(InstalledBundleTest, DescriptionFilesAreNamedAfterTheBinaryAndFoundInTheResources)
{
    CreateAndReleaseInstance();
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("[CONF] File found on " + mResources + "/Vexo V.xml"));
    EXPECT_THAT(log, HasSubstr("[CONF] File found on " + mResources + "/Vexo V_gui.xml"));
    EXPECT_THAT(log, HasSubstr("[CONF] File found on " + mResources + "/Vexo V_actions.xml"));
    EXPECT_THAT(log, Not(HasSubstr("File not found, unlock and exit.")));
    // The entry trace comes before the logger is configured, the exit trace while it still
    // is: the only instance of the process leaves last.
    EXPECT_THAT(log, Not(HasSubstr(" [ BaseController ] ")));
    EXPECT_THAT(log, HasSubstr(" [ ~BaseController ] "));
    EXPECT_THAT(log, HasSubstr(" FirstCtorLastDtor::Id 1"));
}

TEST_F(InstalledBundleTest, AMissingInterfaceDescriptionIsReportedAndConstructionGoesOn)
{
    std::filesystem::remove(mResources + "/Vexo V_gui.xml");
    std::filesystem::remove(mResources + "/Vexo V_actions.xml");
    CreateAndReleaseInstance();
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("assert fail  => fileStatus\nat file : BaseController.cpp +"));
    EXPECT_THAT(log, HasSubstr("[XML] File not found, unlock and exit.\n[LOG] ## filename_gui = Vexo V_gui.xml\n"
                               "[LOG] ## mGUIXML = \n"));
    EXPECT_THAT(log, HasSubstr("There's no parameter actions XML."));
    EXPECT_THAT(log, HasSubstr(" [ ~BaseController ] "));
}
