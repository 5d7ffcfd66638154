// Key-light VST2 hosts read the parameters again after the editor came up: the controller
// announces slot 0's parameters once more 500 ms after each editor creation there, and only
// there; the wrapper's notifier is the one the controller's key-light reactions reach.
#include "Vst2TestSupport.h"

#include "enginelib/src/Params/ParamInterface.h"

#include "base/source/fobject.h"

#include <gmock/gmock.h>

using namespace Vst2Test;

namespace
{
// Keeps the newest instance in a static, since the tests reach the controller through Controller()
// and not through what Open returns. The destructor clears the pointer whichever instance dies, so
// only one RefreshController may live at a time.
class RefreshController : public WrapperLib::BaseController
{
public:
    RefreshController()
    {
        // Done in the constructor because the tests call nothing between construction and the
        // start of the controller.
        LocateDescriptionFiles("Vexo V.so");
        sLast = this;
    }
    ~RefreshController() override { sLast = nullptr; }
    static RefreshController* sLast;
};
RefreshController* RefreshController::sLast = nullptr;

class Vst2RefreshTest : public InstalledFixture
{
protected:
    // Valid only while a RefreshController lives; before Open or after its destruction this would
    // dereference null.
    RefreshController& Controller() { return *RefreshController::sLast; }

    // Listens to one of slot 0's parameters.
    void Listen()
    {
        auto& slot = Controller().GetSlots()[0];
        // A fatal assertion leaves only Listen, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_FALSE(slot.mHostParameters.empty() && slot.mInternalParameters.empty());
        if (!slot.mHostParameters.empty())
            mListened = slot.mHostParameters.front().get();
        else
            mListened = slot.mInternalParameters.front().get();
        mListened->AddListener(&mRecorder);
    }
    void TearDown() override
    {
        // mListened is a raw pointer into the controller's slots, so it is touched only while
        // sLast shows that the controller still lives. The recorder has to be taken off before the
        // base TearDown, after which the controller may be gone.
        if (mListened != nullptr && RefreshController::sLast != nullptr)
            mListened->RemoveListener(&mRecorder);
        InstalledFixture::TearDown();
    }
    int Announced() const
    {
        // Counts programmatic changes only, so notifications from other sources do not disturb the
        // before and after comparison.
        int count = 0;
        for (const ControllerTest::SNotification& call : mRecorder.mCalls)
            count += call.mSource == WrapperLib::kSourceProgrammatic ? 1 : 0;
        return count;
    }
    void CreateAndReleaseView()
    {
        // Creating the view is enough for the announcement; it is never attached to a window. The
        // reference createView hands out is given back at once, so a pending refresh has to
        // outlive the view.
        Steinberg::IPlugView* view = Controller().createView(Steinberg::Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        view->release();
    }

    ControllerTest::NotificationRecorder mRecorder;
    WrapperLib::ParamInterface* mListened = nullptr;
};
} // namespace

TEST_F(Vst2RefreshTest, AnEditorCreatedInAKeyLightHostAnnouncesSlotZeroAgainAtTheTimersTick)
{
    // Set before Open, because the editor's builder is already made for the kind of host found
    // while opening.
    Host().mVendorCallbacks = 1;
    ASSERT_NE(Open<RefreshController>(), nullptr);
    ASSERT_NE(mEffect->flags & Vst2::kFlagHasEditor, 0);
    EXPECT_EQ(Controller().GetHardware().GetKeyLightNotifier(), &Wrapper().GetKeyLights());
    EXPECT_TRUE(Controller().GetEditor().GetUIBuilder(0)->IsNksHost()) << "the probe built the editor for such a host";
    ASSERT_NO_FATAL_FAILURE(Listen());

    CreateAndReleaseView();
    // The creation may announce more than once, so its count serves as the baseline: with 2 here,
    // the tick must bring exactly 3.
    const int atCreation = Announced();
    EXPECT_GE(atCreation, 1) << "the creation's own announcement";
    auto* timer = Controller().GetHardware().GetNksColorUpdaterTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isTimerRunning());
    EXPECT_EQ(timer->getTimerInterval(), 500);

    // Calls the tick directly, so the test neither waits 500 ms nor depends on a message loop.
    timer->timerCallback();
    EXPECT_EQ(Announced(), atCreation + 1);
    EXPECT_FALSE(timer->isTimerRunning()) << "one tick only";
}

TEST_F(Vst2RefreshTest, TwoCreationsWithinTheWaitLeaveOnePendingRefresh)
{
    Host().mVendorCallbacks = 1;
    ASSERT_NE(Open<RefreshController>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Listen());
    // Back to back with no tick between them, so the second creation meets the refresh still
    // pending from the first.
    CreateAndReleaseView();
    CreateAndReleaseView();
    const int atCreations = Announced();
    auto* timer = Controller().GetHardware().GetNksColorUpdaterTimer();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isTimerRunning());
    timer->timerCallback();
    // Two creations share one further announcement: a baseline of 4 becomes 5, not 6.
    EXPECT_EQ(Announced(), atCreations + 1);
}

TEST_F(Vst2RefreshTest, OtherHostsGetNoRefresh)
{
    struct SCase
    {
        const char* mName;
        intptr_t mAnswer;
    };
    // Neither a plain 0 nor -1 counts as a key-light host; the tests that expect a refresh answer
    // 1.
    for (const SCase& each : {SCase{"answers 0", 0}, SCase{"answers -1", -1}})
    {
        SCOPED_TRACE(each.mName);
        Host().mVendorCallbacks = each.mAnswer;
        ASSERT_NE(Open<RefreshController>(), nullptr);
        CreateAndReleaseView();
        EXPECT_EQ(Controller().GetHardware().GetNksColorUpdaterTimer(), nullptr);
        EXPECT_FALSE(Controller().GetEditor().GetUIBuilder(0)->IsNksHost());
        // Each pass closes its effect before the next Open, so that the old controller's
        // destructor cannot clear sLast after the new one has set it. The closed effect must not
        // be used again, hence the null.
        Dispatch(Vst2::kEffClose);
        mEffect = nullptr;
    }
}

TEST_F(Vst2RefreshTest, AVst3HostsControllerHasNoNotifierAndNoRefresh)
{
    Steinberg::IPtr<Steinberg::FObject> context = Steinberg::owned(new Steinberg::FObject);
    // Made without the VST2 wrapper, so nothing hands it a notifier. The test owns this reference
    // and must terminate and release it itself.
    auto* controller = new RefreshController();
    ASSERT_EQ(controller->initialize(context.get()), Steinberg::kResultOk);
    EXPECT_EQ(controller->GetHardware().GetKeyLightNotifier(), nullptr);
    Steinberg::IPlugView* view = controller->createView(Steinberg::Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    view->release();
    EXPECT_EQ(controller->GetHardware().GetNksColorUpdaterTimer(), nullptr);
    controller->terminate();
    controller->release();
}

TEST_F(Vst2RefreshTest, TerminateTakesThePendingRefreshWithIt)
{
    Host().mVendorCallbacks = 1;
    ASSERT_NE(Open<RefreshController>(), nullptr);
    CreateAndReleaseView();
    ASSERT_NE(Controller().GetHardware().GetNksColorUpdaterTimer(), nullptr);
    // Terminated while the refresh is still waiting. The controller object is still there to be
    // asked afterwards, and the missing timer shows that no later tick can reach a terminated
    // controller.
    Controller().terminate();
    EXPECT_EQ(Controller().GetHardware().GetNksColorUpdaterTimer(), nullptr);
}

TEST_F(Vst2RefreshTest, TheWrappersNotifierShowsTheKeysTheEditorsKeyboardPlays)
{
    ASSERT_NE(Open<RefreshController>(), nullptr);
    // "KeyboardNote1" is MIDI note 0.
    const uint32_t note = Controller().GetParamIdFromName(0, "KeyboardNote61");
    // The largest uint32_t stands for a name that was not found.
    ASSERT_NE(note, static_cast<uint32_t>(-1));
    Controller().SetParamValue(WrapperLib::kSourceProgrammatic, note, 1.0f);
    EXPECT_TRUE(Wrapper().GetKeyLights().IsKeyPressed(60));
    // The neighbouring key must stay dark, which would catch a shift by one between parameter
    // names and notes.
    EXPECT_FALSE(Wrapper().GetKeyLights().IsKeyPressed(61));
    Controller().SetParamValue(WrapperLib::kSourceProgrammatic, note, 0.0f);
    EXPECT_FALSE(Wrapper().GetKeyLights().IsKeyPressed(60));
}
