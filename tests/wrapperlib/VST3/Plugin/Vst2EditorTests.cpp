// The VST2 host's editor opcodes over the instance's view: the rectangle, the view attached to
// the host's X11 window and released at the close, the run loop the host's idle calls drive,
// and the editor flag from the probe at set-up.
#include "Vst2TestSupport.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <memory>
#include <string>

using namespace Vst2Test;

namespace
{
// What the views the controller below made went through.
struct SViews
{
    // Counts every view, including the one made and released by the probe while the effect is
    // opened, so expected values start at 1 rather than 0.
    int mCreated = 0;
    int mDestroyed = 0;
    int mAttached = 0;
    int mRemoved = 0;
    void* mParent = nullptr;
    std::string mType;
    int mServed = 0;
    int mTicks = 0;
    // Makes createView return null. It has to be set after SetUp, which resets the record, and
    // before Open, which runs the probe.
    bool mRefuse = false;
    // Set when a view is removed or destroyed while the instance is already terminated.
    bool mAfterTerminate = false;
    // Set by the controller's terminate and read by the views in removed and in their destructor,
    // which turns the order of two objects' calls into something a test can check.
    bool mTerminated = false;
};

// One record shared by the controller and its views, because the wrapper creates and destroys the
// views and a view's counts must outlive it. It lasts for the whole process, so the fixture resets
// it for each test.
SViews& Views()
{
    static SViews views;
    return views;
}

// A view that registers a pipe and a 100 ms timer with its frame's run loop while attached,
// as the editor's toolkit does.
class FakeView final : public Steinberg::IPlugView, public Steinberg::Linux::IEventHandler, public Steinberg::Linux::ITimerHandler
{
public:
    FakeView()
    {
        ++Views().mCreated;
        // EXPECT rather than ASSERT: a fatal assertion returns from the function with a value,
        // which a constructor can't do.
        EXPECT_EQ(::pipe(mPipe), 0);
    }
    ~FakeView()
    {
        ++Views().mDestroyed;
        // Or-ed in, so one late view is remembered even if a later one is on time.
        Views().mAfterTerminate |= Views().mTerminated;
        ::close(mPipe[0]);
        ::close(mPipe[1]);
    }
    // Makes the read end readable with a single byte, so that one idle call has exactly one event
    // to deliver.
    void Wake() { EXPECT_EQ(::write(mPipe[1], "x", 1), 1); }

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString) override { return Steinberg::kResultTrue; }
    // Takes the run loop from the frame, so setFrame must have come first; without a frame or a
    // run loop the view still attaches but registers nothing. The reference obtained by
    // queryInterface is kept in mLoop until removed gives it back.
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override
    {
        ++Views().mAttached;
        Views().mParent = parent;
        Views().mType = type;
        if (mFrame != nullptr &&
            mFrame->queryInterface(Steinberg::Linux::IRunLoop::iid, reinterpret_cast<void**>(&mLoop)) == Steinberg::kResultOk)
        {
            mLoop->registerEventHandler(this, mPipe[0]);
            mLoop->registerTimer(this, 100);
        }
        // Set here and not in the constructor, so the probe's view, which is never attached,
        // doesn't become the one a test wakes.
        sLast = this;
        return Steinberg::kResultOk;
    }
    // Undoes attached in an order that matters: both handlers are unregistered while the loop is
    // still referenced, then the reference is released. Clearing mLoop keeps a repeated call from
    // releasing it twice.
    Steinberg::tresult PLUGIN_API removed() override
    {
        ++Views().mRemoved;
        Views().mAfterTerminate |= Views().mTerminated;
        if (mLoop != nullptr)
        {
            mLoop->unregisterEventHandler(this);
            mLoop->unregisterTimer(this);
            mLoop->release();
        }
        mLoop = nullptr;
        sLast = nullptr;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API onWheel(float) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16, Steinberg::int16, Steinberg::int16) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16, Steinberg::int16, Steinberg::int16) override
    {
        return Steinberg::kResultFalse;
    }
    // 900 wide and 652 high. The VST2 rectangle lists top, left, bottom, right, so the test
    // expects 0, 0, 652, 900.
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override
    {
        *size = Steinberg::ViewRect(0, 0, 900, 652);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override
    {
        mFrame = frame;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect*) override { return Steinberg::kResultOk; }

    // Reading the byte is essential: left in the pipe, it would keep the descriptor readable and
    // the next idle call would serve it again, making mServed 2 where the test expects 1.
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override
    {
        char byte = 0;
        EXPECT_EQ(::read(fd, &byte, 1), 1);
        ++Views().mServed;
    }
    void PLUGIN_API onTimer() override { ++Views().mTicks; }

    // The cast names IPlugView because the class inherits FUnknown through three interfaces, and a
    // direct conversion to FUnknown would be ambiguous.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::IPlugView::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = static_cast<Steinberg::IPlugView*>(this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefs; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        // Copied to a local because the member is gone once the object has deleted itself.
        const Steinberg::uint32 refs = --mRefs;
        if (refs == 0)
            delete this;
        return refs;
    }

    static FakeView* sLast;

private:
    int mPipe[2] = {-1, -1};
    // Starts at 1: that first reference belongs to whoever called createView, and releasing it
    // destroys the view.
    Steinberg::uint32 mRefs = 1;
    Steinberg::IPlugFrame* mFrame = nullptr;
    Steinberg::Linux::IRunLoop* mLoop = nullptr;
};
FakeView* FakeView::sLast = nullptr;

class FakeViewController : public WrapperLib::BaseController
{
public:
    FakeViewController() { LocateDescriptionFiles("Vexo V.so"); }
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString) override
    {
        return Views().mRefuse ? nullptr : new FakeView();
    }
    Steinberg::tresult PLUGIN_API terminate() override
    {
        // Set before the base class runs, so a view removed from within BaseController::terminate
        // would also count as late.
        Views().mTerminated = true;
        return BaseController::terminate();
    }
};

class Vst2EditorTest : public InstalledFixture
{
protected:
    void SetUp() override
    {
        InstalledFixture::SetUp();
        // Clears what earlier tests left behind. The effect is opened later, in the test body, so
        // the probe is counted from zero.
        Views() = SViews();
    }
};

// Never used as a real window: the fake view just records the pointer, and the test compares it
// with what was passed in.
void* const kWindow = reinterpret_cast<void*>(0x4a00007);
} // namespace

TEST_F(Vst2EditorTest, TheEditorOpcodesDriveOneViewFromRectangleToRelease)
{
    ASSERT_NE(Open<FakeViewController>(), nullptr);
    EXPECT_NE(mEffect->flags & Vst2::kFlagHasEditor, 0);
    EXPECT_EQ(Views().mCreated, 1) << "the probe";
    EXPECT_EQ(Views().mDestroyed, 1) << "the probe's view is released at once";

    Vst2::Rect* rect = nullptr;
    // Asking for the rectangle already creates the second view, ahead of the open. The open then
    // attaches that same view, which is why mCreated stays at 2 below.
    ASSERT_EQ(Dispatch(Vst2::kEffEditGetRect, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ((std::vector<int>{rect->top, rect->left, rect->bottom, rect->right}), (std::vector<int>{0, 0, 652, 900}));

    EXPECT_EQ(Dispatch(Vst2::kEffEditOpen, 0, kWindow), 1);
    EXPECT_EQ(Views().mAttached, 1);
    EXPECT_EQ(Views().mParent, kWindow);
    EXPECT_EQ(Views().mType, Steinberg::kPlatformTypeX11EmbedWindowID);
    EXPECT_EQ(Views().mCreated, 2) << "the rectangle's view is the one opened";
    EXPECT_EQ(Dispatch(Vst2::kEffEditOpen, 0, kWindow), 0) << "a second open without a close";
    EXPECT_EQ(Views().mAttached, 1);

    ASSERT_NE(FakeView::sLast, nullptr);
    FakeView::sLast->Wake();
    Dispatch(Vst2::kEffEditIdle);
    EXPECT_EQ(Views().mServed, 1) << "the view's descriptor is served at the host's idle call";
    // Nothing was written since the last idle call, so the count must not move.
    Dispatch(Vst2::kEffEditIdle);
    EXPECT_EQ(Views().mServed, 1);

    EXPECT_EQ(Dispatch(Vst2::kEffEditClose), 1);
    EXPECT_EQ(Views().mRemoved, 1);
    EXPECT_EQ(Views().mDestroyed, 2) << "removed and released";
    EXPECT_EQ(Dispatch(Vst2::kEffEditClose), 0);
    EXPECT_EQ(Views().mRemoved, 1);

    // A null parent window is refused before any view is attached.
    EXPECT_EQ(Dispatch(Vst2::kEffEditOpen, 0, nullptr), 0);
    EXPECT_EQ(Views().mAttached, 1);
}

TEST_F(Vst2EditorTest, ClosingTheEffectWithItsEditorOpenRemovesTheViewBeforeTheInstanceIsTerminated)
{
    ASSERT_NE(Open<FakeViewController>(), nullptr);
    // Opened without asking for the rectangle first, so the open call has to create the view
    // itself.
    ASSERT_EQ(Dispatch(Vst2::kEffEditOpen, 0, kWindow), 1);
    EXPECT_EQ(Dispatch(Vst2::kEffClose), 1);
    // The close ended the effect, so the fixture is left no pointer to it.
    mEffect = nullptr;
    EXPECT_EQ(Views().mRemoved, 1);
    // Compared with mCreated rather than a fixed number, so the probe's view has to be gone as
    // well.
    EXPECT_EQ(Views().mDestroyed, Views().mCreated);
    EXPECT_TRUE(Views().mTerminated);
    EXPECT_FALSE(Views().mAfterTerminate);
}

TEST_F(Vst2EditorTest, AControllerWithoutAViewOffersNoEditor)
{
    // Has to precede Open, as the editor flag is decided by the probe made there.
    Views().mRefuse = true;
    ASSERT_NE(Open<FakeViewController>(), nullptr);
    EXPECT_EQ(mEffect->flags & Vst2::kFlagHasEditor, 0);
    Vst2::Rect* rect = nullptr;
    EXPECT_EQ(Dispatch(Vst2::kEffEditGetRect, 0, &rect), 0);
    EXPECT_EQ(Dispatch(Vst2::kEffEditOpen, 0, kWindow), 0);
    // Idle must be harmless with no view at all.
    Dispatch(Vst2::kEffEditIdle);
    EXPECT_EQ(Views().mAttached, 0);
}
