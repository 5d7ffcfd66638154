// A host that unloads the plug-in's library after its last instance: the library's JUCE runtime
// ends its threads when the last instance and its editor go, so that none of them still runs
// when dlclose destroys the library's static objects (the locks those threads use).

#include "BundleInstance.h"

#include "pluginterfaces/gui/iplugview.h"

#include <dirent.h>

#include <fstream>
#include <string>

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"

using namespace Steinberg;

namespace
{
// The threads of this process with JUCE's name for its timer thread.
int TimerThreads()
{
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return -1;
    while (const dirent* task = readdir(tasks))
    {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        count += name == "JUCE Timer" ? 1 : 0;
    }
    closedir(tasks);
    return count;
}

class BundleUnloadTest : public BundleTest::InstalledBundle
{
protected:
    HostFakes::ParentWindow mParent{1000, 700};
    HostFakes::FakeFrame mFrame;
};

TEST_F(BundleUnloadTest, NoTimerThreadOfTheLibraryOutlivesItsLastInstanceAndItsEditorNeedsDisplay)
{
    ASSERT_TRUE(mParent.IsOpen()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    const int before = TimerThreads();
    ASSERT_GE(before, 0);
    Vst::IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr) << Log();
    ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
    {
        IPtr<Vst::IEditController> controller = Query<Vst::IEditController>(component);
        ASSERT_NE(controller, nullptr);
        IPlugView* view = controller->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr) << Log();
        ASSERT_EQ(view->setFrame(&mFrame), kResultOk);
        ASSERT_EQ(view->attached(mParent.Handle(), kPlatformTypeX11EmbedWindowID), kResultOk) << Log();
        // The editor's timers run through the host's loop.
        EXPECT_TRUE(mFrame.ServeUntil([] { return TimerThreads() > 0; })) << "the editor starts JUCE's timers";
        EXPECT_EQ(view->removed(), kResultOk);
        view->setFrame(nullptr);
        view->release();
    }
    EXPECT_EQ(component->terminate(), kResultOk);
    component->release();
    mFactory = nullptr;
    EXPECT_EQ(TimerThreads(), before) << "the timer thread outlives the last instance";
    EXPECT_TRUE(mModule->Find<BundleTest::ModuleExitProc>("ModuleExit")());
    mModule.reset();
    EXPECT_EQ(TimerThreads(), before);
}
} // namespace
