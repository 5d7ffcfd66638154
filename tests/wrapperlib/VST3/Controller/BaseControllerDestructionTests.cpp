// Destroying a controller: its traces, the open-editor check, the one destruction through
// any of its interfaces, and the process-wide services the last one releases.
#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/Plugin/ControllerCreation.h"

#include "basictools/LogBootstrap.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include "public.sdk/source/common/pluginview.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace ControllerTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

namespace
{
// Fixture whose tests begin with no message manager and no logger user, so what UserCount or the
// JUCE getter reports later comes from the controllers the test itself made.
class DestructionTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body but still run TearDown, so a
        // test does not count users on top of leftovers.
        ControllerFixture::SetUp();
        ASSERT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
        ASSERT_EQ(LogBootstrap::UserCount(), 0);
    }
    void TearDown() override
    {
        // Clears the manager a test installed through SetInstance, so that the fake does not stay
        // behind as the process-wide instance for the next test.
        UsbMidiDeviceManager::DeleteInstance();
        ControllerFixture::TearDown();
    }

    // Its address goes to the probe controllers, and the tests expect it to rise by one per
    // destroyed object. GoogleTest builds a new fixture per test, so it starts at 0.
    int mDestroyed = 0;
};

// Stands for the MIDI devices registry's manager; tells when it is deleted.
class FakeDeviceManager : public UsbMidiDeviceManager
{
public:
    // The flag is kept by reference and written in the destructor, so it has to outlive the fake.
    explicit FakeDeviceManager(bool& deleted) : mDeleted(deleted) {}
    ~FakeDeviceManager() override { mDeleted = true; }
    void StartWatching(uint16_t, uint16_t, bool) override {}
    void StopWatching(uint16_t, uint16_t) override {}
    std::vector<SPortIndexes> GetMidiPortIndexes(uint16_t, uint16_t) override { return {}; }
    void AddListener(Listener*) override {}
    void RemoveListener(Listener*) override {}

private:
    bool& mDeleted;
};

// The exception leaves a constructor body whose base is already complete, so the language runs
// ~BaseController but not ~ThrowingController. Whatever the base acquired can be given back only
// there.
class ThrowingController : public WrapperLib::BaseController
{
public:
    ThrowingController() { throw std::runtime_error("no memory for the slots"); }
};
} // namespace

TEST_F(DestructionTest, AnUninitialisedControllerLeavesOnlyItsExitTrace)
{
    auto* controller = new ProbeController(&mDestroyed);
    // Counted after construction, so that the lines written while the controller was built stay
    // out of the comparison.
    const size_t before = SinkLines().size();
    EXPECT_EQ(controller->release(), 0u);
    EXPECT_EQ(mDestroyed, 1);

    const std::vector<std::string> all = SinkLines();
    // Keeps what was appended since the count: with 3 lines before and 4 now, one line remains.
    const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ASSERT_THAT(lines, ElementsAre(HasSubstr("| exit            | debug  | In : BaseController.cpp:")));
    // MatchesRegex has to match the whole line, hence the leading wildcard and the closing
    // newline.
    EXPECT_THAT(lines[0], MatchesRegex(".* \\[ ~BaseController \\] 0x[0-9a-f]+ FirstCtorLastDtor::Id 1\n"));
    EXPECT_EQ(LogBootstrap::UserCount(), 0);
}

TEST_F(DestructionTest, AnOpenEditorIsReportedAndLeftAlone)
{
    auto* controller = new ProbeController(&mDestroyed);
    // The view lives on the stack with its initial reference count of 1. A release by the
    // controller would bring it to 0 and delete an object that was not made with new, so the count
    // checked below has to stay 1.
    Steinberg::CPluginView view(nullptr);
    controller->mPlugView = &view;
    controller->release();
    EXPECT_EQ(mDestroyed, 1);
    EXPECT_EQ(view.getRefCount(), 1);
    const std::vector<std::string> reports = Logged("assert fail  => mPlugView == 0");
    ASSERT_EQ(reports.size(), 1u);
    // One report spans three lines of text. The source line number is left open as digits, so
    // edits to the controller's source do not break the test.
    EXPECT_THAT(reports[0], MatchesRegex(".*\\| internal        \\| error  \\| assert fail  => mPlugView == 0\n"
                                         "at file : BaseController.cpp \\+[0-9]+\n"
                                         "PlugView should have been reset in terminate\n"));
}

TEST_F(DestructionTest, DeletingThroughAnyInterfaceDestroysTheWholeObjectOnce)
{
    // These deletes bypass the reference count and start from a base pointer that may differ from
    // the object's address. They work only while each interface has a virtual destructor. The
    // counter is checked after every delete, so a skipped or doubled destruction shows at the
    // interface that caused it.
    delete static_cast<WrapperLib::IParamListener*>(new ProbeController(&mDestroyed));
    EXPECT_EQ(mDestroyed, 1);
    delete static_cast<WrapperLib::IParametersModifier*>(new ProbeController(&mDestroyed));
    EXPECT_EQ(mDestroyed, 2);
    delete static_cast<JuceKelvoraLib::IPresetManager::IListener*>(new ProbeController(&mDestroyed));
    EXPECT_EQ(mDestroyed, 3);
    delete static_cast<WrapperLib::IBaseController*>(new ProbeController(&mDestroyed));
    EXPECT_EQ(mDestroyed, 4);
    EXPECT_EQ(LogBootstrap::UserCount(), 0);
}

TEST_F(DestructionTest, ReleasingTheLastReferenceThroughAnyRoleDestroysOnce)
{
    auto* controller = new ProbeController(&mDestroyed);
    // Three references exist after the two queries: the one from construction and one per
    // successful queryInterface. They are given back through three different interfaces, 3 to 2 to
    // 1 to 0, which works only if all the roles share one count.
    Steinberg::Vst::IEditController* editController = controller;
    void* component = nullptr;
    ASSERT_EQ(editController->queryInterface(Steinberg::Vst::IComponent::iid, &component), Steinberg::kResultOk);
    void* mapping = nullptr;
    ASSERT_EQ(editController->queryInterface(Steinberg::Vst::IMidiMapping::iid, &mapping), Steinberg::kResultOk);
    editController->release();
    // A void pointer carries no base adjustment, so it must be cast to the very interface whose
    // iid was asked for.
    static_cast<Steinberg::Vst::IComponent*>(component)->release();
    EXPECT_EQ(mDestroyed, 0);
    EXPECT_EQ(static_cast<Steinberg::Vst::IMidiMapping*>(mapping)->release(), 0u);
    EXPECT_EQ(mDestroyed, 1);
}

TEST_F(DestructionTest, TheLastControllerReleasesTheProcessWideServices)
{
    bool devicesDeleted = false;
    auto* first = new ProbeController(&mDestroyed);
    auto* second = new ProbeController(&mDestroyed);
    // Passed as a bare pointer and not deleted by the test: the flag turns true when the last
    // controller goes.
    UsbMidiDeviceManager::SetInstance(new FakeDeviceManager(devicesDeleted));
    EXPECT_EQ(LogBootstrap::UserCount(), 2);

    // One controller is still alive, so the logger, the device manager and the message manager
    // must all survive this release.
    first->release();
    EXPECT_EQ(LogBootstrap::UserCount(), 1);
    EXPECT_TRUE(CSingleton<CLog>::HasInstance());
    EXPECT_FALSE(devicesDeleted);
    EXPECT_NE(UsbMidiDeviceManager::GetInstance(), nullptr);
    EXPECT_NE(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
    // The traced number is 2 while two controllers live, and 1 where a sole controller goes, as in
    // the uninitialised case.
    EXPECT_THAT(Logged("FirstCtorLastDtor::Id "), ElementsAre(HasSubstr("FirstCtorLastDtor::Id 2")));

    second->release();
    EXPECT_EQ(mDestroyed, 2);
    EXPECT_EQ(LogBootstrap::UserCount(), 0);
    EXPECT_FALSE(CSingleton<CLog>::HasInstance());
    EXPECT_TRUE(devicesDeleted);
    EXPECT_EQ(UsbMidiDeviceManager::GetInstance(), nullptr);
    EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);

    // A controller made afterwards starts them again.
    auto* third = new ProbeController(&mDestroyed);
    EXPECT_EQ(LogBootstrap::UserCount(), 1);
    EXPECT_NE(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
    third->release();
}

TEST_F(DestructionTest, TheCreateFunctionHandsOutTheControllerOrNothing)
{
    // Keeps the test's logger through the controllers' coming and going.
    LogBootstrap::Acquire();
    // Creation gives one reference and the query adds another, so the two releases below go from 2
    // to 1 to 0.
    Steinberg::FUnknown* created = WrapperLib::CreateControllerInstance<ProbeController>(nullptr);
    ASSERT_NE(created, nullptr);
    void* controller = nullptr;
    ASSERT_EQ(created->queryInterface(Steinberg::Vst::IEditController::iid, &controller), Steinberg::kResultOk);
    // Compares raw addresses: the FUnknown handed out must be the one inside the IEditController
    // base, as a conversion through another base could give a different address.
    EXPECT_EQ(controller, static_cast<void*>(created));
    static_cast<Steinberg::Vst::IEditController*>(controller)->release();
    EXPECT_EQ(created->release(), 0u);

    // The constructor's exception must not pass the create function: the caller gets null and the
    // log one error line.
    EXPECT_EQ(WrapperLib::CreateControllerInstance<ThrowingController>(nullptr), nullptr);
    EXPECT_THAT(Logged("could not create instance of controller"),
                ElementsAre(HasSubstr("| internal        | error  | could not create instance of controller\n")));
    // The half-built controller gave its logging use back.
    EXPECT_EQ(LogBootstrap::UserCount(), 1);
    // Pairs with the Acquire above; SetUp requires a user count of 0 at the start of the next
    // test.
    LogBootstrap::Release();
}
