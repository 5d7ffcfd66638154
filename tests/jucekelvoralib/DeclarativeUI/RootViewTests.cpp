// The root view and the base view without a window: pixel rectangles of the render state,
// the target image, the height limit of the display, the OpenGL switch, the error overlay and
// the rebuild timer.

#include "DeclarativeUITestSupport.h"
#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/FramePacer.h"
#include "jucekelvoralib/src/DeclarativeUI/IBuildErrorPopup.h"
#include "jucekelvoralib/src/DeclarativeUI/IDebugToolbar.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace RootViewTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::BaseView;
using JuceKelvoraLib::DeclarativeUI::FramePacer;
using JuceKelvoraLib::DeclarativeUI::IBuildErrorPopup;
using JuceKelvoraLib::DeclarativeUI::IDebugToolbar;
using JuceKelvoraLib::DeclarativeUI::IDisplayList;
using JuceKelvoraLib::DeclarativeUI::OpenGLRenderState;
using JuceKelvoraLib::DeclarativeUI::SDisplay;
using JuceKelvoraLib::DeclarativeUI::SignalSlotEntry;
using JuceKelvoraLib::DeclarativeUI::SlotOf;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::ViewComp;
using JuceKelvoraLib::DeclarativeUI::e_void_int;
using SmartTest::Pixel;

// Checks the root view and the base view by calling them directly and reading back their state,
// their pixels or their log lines, with no window open. The fakes hand in what the views would ask
// of their surroundings: a display list, a popup that records errors, a rebuild that counts itself
// and may throw, and a toolbar with one picked component. Frame and rebuild timing runs on the
// message loop, so those tests pump it until a condition holds, then pump longer to show that
// nothing else happens. The save tests at the end send one click through the view and compare the
// logged line with the popup's text.
class FakeDisplays : public IDisplayList
{
public:
    std::vector<SDisplay> GetDisplays() const override { return mDisplays; }
    std::vector<SDisplay> mDisplays;
};

// A base view whose rebuild is counted, and may throw as the plug-in's does.
class CountingBaseView : public BaseView
{
public:
    CountingBaseView(ViewComp* root, bool built) : BaseView(nullptr, root, built) {}
    bool Rebuild() override
    {
        // Counted before the throw, so a test can wait for a failed rebuild in the same way as for
        // one that worked.
        ++mRebuilds;
        if (mThrow)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        return true;
    }
    int mRebuilds = 0;
    bool mThrow = false;
};

class FakePopup : public SmartComponent, public IBuildErrorPopup
{
public:
    FakePopup() : SmartComponent("MessagePopup") {}
    // Returning true reports the error as shown. The title and the text are joined into one
    // string, so a test compares both at once.
    bool ShowBuildError(const std::string& title, const std::string& text) override
    {
        mShown.push_back(title + " | " + text);
        return true;
    }
    std::vector<std::string> mShown;
};

class RootViewTest : public SmartTest::SmartComponentTest
{
};

TEST_F(RootViewTest, TheFramePacerStartsAFrameOnlyWhileOneIsWantedAndAtMostOncePerInterval)
{
    // The pacer's two callbacks capture these locals by reference, so a test steers it by changing
    // wanted and reads the counters without any call into the pacer.
    bool wanted = false;
    int asked = 0;
    int triggers = 0;
    double lastTriggerMs = 0.0;
    FramePacer pacer(
        [&] {
            ++asked;
            return wanted;
        },
        [&] {
            ++triggers;
            lastTriggerMs = juce::Time::getMillisecondCounterHiRes();
        });
    EXPECT_EQ(pacer.GetFrameInterval(), FramePacer::kDefaultIntervalMs);
    // Well above the 50 ms between retries, so the wait between two frames can't be mistaken for a
    // retry.
    pacer.SetFrameInterval(300);
    // Two requests while no frame is wanted: the pacer keeps asking, and they make one frame.
    pacer.RequestFrame();
    pacer.RequestFrame();
    // Three calls of the first callback need repeated asking, as only two requests were made. The
    // pump runs the message loop that the retries depend on.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return asked >= 3; })) << "asked again every 50 ms";
    EXPECT_EQ(triggers, 0) << "no frame while none is wanted";
    // Taken before a frame is allowed, so it is a lower bound for the time of the first frame.
    // Reading the clock after the first frame could make a correct interval look too short on a
    // slow machine.
    const double beforeFirstMs = juce::Time::getMillisecondCounterHiRes();
    wanted = true;
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return triggers == 1; }));
    EXPECT_FALSE(pacer.IsPending()) << "two requests, one frame";

    // The pacer's own clock, which the test reads too: the first frame came after
    // beforeFirstMs, so however late this thread runs, a second frame within the interval
    // shows as less than the interval after it.
    pacer.RequestFrame();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return triggers == 2; }));
    EXPECT_GE(lastTriggerMs - beforeFirstMs, 300.0) << "within the frame interval";
    // Longer than the 300 ms interval, so a frame left over from the second request would have
    // come due by the end of the pump.
    TestWaits::PumpFor(400);
    EXPECT_EQ(triggers, 2) << "no frame without a request";
}

// A request while the pacer only waits to ask again (the window hidden, say) asks at once: the
// frame that showing the window asks for does not wait for the next retry.
TEST_F(RootViewTest, ARequestWhileNoFrameIsWantedAsksAgainAtOnce)
{
    bool wanted = false;
    int triggers = 0;
    FramePacer pacer([&] { return wanted; }, [&] { ++triggers; });
    pacer.RequestFrame();
    // The loop is not pumped anywhere in this test, so the counts show what RequestFrame does
    // before it returns. Here it asked, was refused and stayed pending.
    EXPECT_EQ(triggers, 0);
    EXPECT_TRUE(pacer.IsPending());
    wanted = true;
    pacer.RequestFrame();
    // No frame has been triggered before, so the frame interval doesn't hold this one back, and
    // the pending retry is used up by it.
    EXPECT_EQ(triggers, 1) << "waited for the retry";
    EXPECT_FALSE(pacer.IsPending());
}

// The edges are rounded, not the size. A 1x1 rectangle at (1, 1) and scale 1.5 spans 1.5 to 3.0,
// which becomes 1 to 3 and so a width of 2. At scale 0.5 a right edge of 3 lands on 1.5 and is
// raised to 2, so partly covered pixels stay inside the rectangle.
TEST(RenderStatePixels, RectanglesBecomePixelsFlooredAtTheTopLeftAndCeiledAtTheBottomRight)
{
    const struct
    {
        juce::Rectangle<int> rectangle;
        float scale;
        juce::Rectangle<int> pixels;
    } cases[] = {
        {{10, 10, 5, 5}, 2.0f, {20, 20, 10, 10}},
        {{1, 1, 1, 1}, 1.5f, {1, 1, 2, 2}},
        {{3, 4, 10, 20}, 1.0f, {3, 4, 10, 20}},
        {{0, 0, 3, 3}, 0.5f, {0, 0, 2, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenGLRenderState::ToPixels(c.rectangle, c.scale), c.pixels)
            << c.rectangle.toString() << " at " << c.scale;
}

TEST_F(RootViewTest, TheTargetImageIsKeptOnlyWhileWantedAndOnlyGrows)
{
    ViewComp root("root");
    root.setBounds(0, 0, 200, 100);
    OpenGLRenderState& state = root.GetRenderState();
    // Set by hand here, before the first update. The image sizes expected below are those of this
    // root times the render scale.
    state.mOwner = &root;
    state.UpdateTargetImage();
    EXPECT_TRUE(state.GetTargetImageBounds().isEmpty()) << "no OpenGL-drawn widget asked for one";

    // The flag alone creates nothing: the image appears, or goes away again, at the next
    // UpdateTargetImage.
    state.mTargetImageWanted = true;
    state.UpdateTargetImage();
    EXPECT_EQ(state.GetTargetImageBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    root.setBounds(0, 0, 120, 60);
    state.UpdateTargetImage();
    EXPECT_EQ(state.GetTargetImageBounds(), juce::Rectangle<int>(0, 0, 200, 100)) << "a smaller view keeps the image";
    state.mRenderScale = 2.0f;
    root.setBounds(0, 0, 150, 60);
    state.UpdateTargetImage();
    // The view is 150x60, so at scale 2 it needs 300x120 pixels. Both exceed the 200x100 image
    // kept so far, which is therefore replaced by a larger one.
    EXPECT_EQ(state.GetTargetImageBounds(), juce::Rectangle<int>(0, 0, 300, 120)) << "in pixels of the render scale";
    bool sawPixels = false;
    // The callback takes a pointer that it checks for null before use. The width of 300 proves
    // that it sees the enlarged image and not the earlier one.
    state.WithTargetPixels([&](juce::Image::BitmapData* pixels) { sawPixels = pixels != nullptr && pixels->width == 300; });
    EXPECT_TRUE(sawPixels);

    state.mTargetImageWanted = false;
    state.UpdateTargetImage();
    EXPECT_TRUE(state.GetTargetImageBounds().isEmpty());
}

// A plain component is attached after it became a child of the root, and it then points at the
// root's own render state, not at a copy. Attaching it leaves the target image flag false. The UI
// scale is changed after the attach and still reaches the child, because GetScale reads it from
// the shared state.
TEST_F(RootViewTest, AnOpenGLDrawnChildAsksForTheTargetImageAndTakesTheRootsState)
{
    ViewComp root("root");
    root.setBounds(0, 0, 50, 40);
    SmartComponent* plain = new SmartComponent("plain");
    root.AddChildWithRelativeBounds(plain);
    root.addAndMakeVisible(plain);
    plain->AttachToOpenGLRenderState();
    EXPECT_EQ(plain->GetOpenGLRenderState(), &root.GetRenderState());
    EXPECT_FALSE(root.GetRenderState().mTargetImageWanted.load());

    root.GetRenderState().mUIScale = 1.5f;
    EXPECT_FLOAT_EQ(plain->GetScale(), 1.5f) << "the scale of the current resolution comes from the state";
}

TEST_F(RootViewTest, TheHeightIsLimitedToTheDisplaysUserAreaAndTheRequestIsKept)
{
    FakeDisplays displays;
    // The full area is 600 high and the user area 560, so the expected height tells which of the
    // two sets the limit.
    displays.mDisplays = {{{0, 0, 1000, 600}, {0, 0, 1000, 560}, 1.0}};
    ViewComp root("root");
    root.SetDisplayList(&displays);
    root.SetSize(400, 900);
    // The request of 900 is cut to 560 less the title margin, while GetRequestedHeight still
    // returns 900. The width passes through unchanged, and the later request of 300 fits and is
    // taken as it is.
    EXPECT_EQ(root.getHeight(), 560 - ViewComp::kDisplayTitleMargin);
    EXPECT_EQ(root.getWidth(), 400);
    EXPECT_EQ(root.GetRequestedHeight(), 900);
    root.SetSize(400, 300);
    EXPECT_EQ(root.getHeight(), 300);
}

TEST_F(RootViewTest, ADisplayChangeTakesTheDisplaysScaleUnlessItIsZero)
{
    FakeDisplays displays;
    ViewComp root("root");
    root.SetDisplayList(&displays);
    root.setBounds(0, 0, 100, 100);
    // The order matters: 2.0 is set first, so a zero that was taken over would show as 0 at the
    // end instead of the 2.0 that has to survive.
    for (const double scale : {2.0, 0.0})
    {
        displays.mDisplays = {{{0, 0, 1000, 1000}, {0, 0, 1000, 1000}, scale}};
        root.OnDisplayChanged();
    }
    EXPECT_FLOAT_EQ(root.GetRenderState().mRenderScale.load(), 2.0f);
}

// The slot's argument works in reverse of what its name suggests: 0 enables drawing and other
// values, 1 and 7 here, disable it. The steps return to 0 after each of them, so switching back on
// is covered as well.
TEST_F(RootViewTest, SetOpenGLRenderingZeroTurnsDrawingOnAndAnyOtherValueOff)
{
    ViewComp root("root");
    SignalSlotEntry slot;
    ASSERT_TRUE(root.GetSlot("SetOpenGLRendering", slot));
    // The cast throws when the slot holds another signature, so a change of the slot's type fails
    // here and not at the call.
    const auto call = boost::any_cast<SlotOf<e_void_int>>(slot.object);
    const std::pair<int, bool> steps[] = {{1, false}, {0, true}, {7, false}, {0, true}};
    for (const auto& [value, enabled] : steps)
    {
        call(value);
        EXPECT_EQ(root.IsOpenGLEnabled(), enabled) << "after " << value;
    }
}

// The third constructor argument says whether the build worked, and false alone brings up the
// overlay, with neither a builder nor a root. At 400x300 the box starts at (100, 75) and measures
// 200x150, so its last column is 299 and its last row 224. The pixels just inside and just outside
// those edges pin the one-pixel outline.
TEST_F(RootViewTest, AFailedBuildWithoutAPopupPaintsTheOverlay)
{
    CountingBaseView view(nullptr, false);
    view.setSize(400, 300);
    const juce::Image image = view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(Pixel(image, 5, 5), 0x7F000000u) << "the whole view is dimmed";
    EXPECT_EQ(Pixel(image, 395, 295), 0x7F000000u);
    EXPECT_EQ(Pixel(image, 100, 200), 0xFFFFFFFFu) << "the box's outline, one pixel at W/4";
    EXPECT_EQ(Pixel(image, 101, 200), 0xFF000000u) << "inside the box, clear of the texts";
    EXPECT_EQ(Pixel(image, 295, 220), 0xFF000000u);
    EXPECT_EQ(Pixel(image, 299, 200), 0xFFFFFFFFu) << "the right edge of the outline";
    EXPECT_EQ(Pixel(image, 200, 223), 0xFF000000u);
    EXPECT_EQ(Pixel(image, 200, 224), 0xFFFFFFFFu) << "the bottom edge at H/4 + H/2 - 1";
    EXPECT_EQ(Pixel(image, 200, 225), 0x7F000000u);

    CountingBaseView fine(nullptr, true);
    fine.setSize(400, 300);
    // A view that was built paints nothing of its own, so the same corner stays fully transparent.
    EXPECT_EQ(Pixel(fine.createComponentSnapshot(fine.getLocalBounds(), true, 1.0f), 5, 5), 0u);
}

TEST_F(RootViewTest, ABuildErrorGoesToTheLayoutsMessagePopupAndHidesTheOverlay)
{
    UITest::FakePresetManager presets;
    UITest::TestBuilder builder(&presets);
    // The path names no file, so the build fails and leaves the error text that the popup is
    // expected to show.
    builder.BuildUI("/nonexistent/layout_gui.xml", "", false);
    ASSERT_FALSE(builder.GetLastError().empty());

    ViewComp root("root");
    root.setBounds(0, 0, 300, 200);
    auto* popup = new FakePopup();
    // The popup has to be in the root before SetContentView, because that call hands over the
    // error. The overlay is still visible just before it and hidden just after.
    root.AddChildWithRelativeBounds(popup);
    BaseView view(&builder, &root, false);
    EXPECT_FALSE(view.IsErrorOverlayHidden());
    root.SetContentView(&view);
    ASSERT_EQ(popup->mShown.size(), 1u);
    EXPECT_EQ(popup->mShown[0], "Error on GUI loading | " + builder.GetLastError());
    EXPECT_TRUE(view.IsErrorOverlayHidden());
    EXPECT_EQ(root.getParentComponent(), &view);

    // Without a popup the overlay stays.
    ViewComp bare("bare");
    BaseView other(&builder, &bare, false);
    bare.SetContentView(&other);
    EXPECT_FALSE(other.IsErrorOverlayHidden());
    // Both roots are detached while the views still exist. Locals are destroyed in reverse order,
    // so each view goes before the root it was set on.
    root.SetContentView(nullptr);
    bare.SetContentView(nullptr);
}

TEST_F(RootViewTest, ClicksOnRebuildWithinTheDelayRebuildOnceAndAThrowingRebuildKeepsTheGui)
{
    ViewComp root("root");
    CountingBaseView view(&root, true);
    SmartComponent button("Rebuild_Button");
    // Both clicks arrive before the loop is pumped, so they fall within one delay and share a
    // rebuild.
    view.onSmartComponentClicked(&button, SmartTest::MouseAt(button, 1, 1));
    view.onSmartComponentClicked(&button, SmartTest::MouseAt(button, 1, 1));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return view.mRebuilds == 1; }));
    // Twice the delay gives a separate timer for the second click enough time to fire, which would
    // raise the count to 2.
    TestWaits::PumpFor(2 * BaseView::RebuildHelper::kDelayMs);
    EXPECT_EQ(view.mRebuilds, 1);

    view.mThrow = true;
    SmartComponent miniView("Toolbar_MiniView");
    view.onSmartComponentClicked(&miniView, SmartTest::MouseAt(miniView, 1, 1));
    // The rebuild throws from within the message loop, and the pump still returns normally. The
    // exception ends as a log line with its text appended.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return view.mRebuilds == 2; })) << "the mini-view button rebuilds too";
    EXPECT_GE(CountLogged("gui", "error",
                          "Rebuild of the interface failed: The preset Browser Controller hasn't been created yet"),
              1);

    SmartComponent other("Other_Button");
    // A component with another title starts no rebuild, so the count stays at 2 even after three
    // delays.
    view.onSmartComponentClicked(&other, SmartTest::MouseAt(other, 1, 1));
    TestWaits::PumpFor(3 * BaseView::RebuildHelper::kDelayMs);
    EXPECT_EQ(view.mRebuilds, 2);
}

// The developer toolbar with a component picked.
class PickingToolbar : public IDebugToolbar, public JuceKelvoraLib::DeclarativeUI::ISmartComponentListener
{
public:
    // The picked component is borrowed, not owned, so it has to outlive the toolbar.
    explicit PickingToolbar(SmartComponent* current) : mComponent("DebugToolbar"), mCurrent(current)
    {
        mComponent.setSize(100, 30);
    }
    SmartComponent& GetComponent() override { return mComponent; }
    ISmartComponentListener& GetViewComponentListener() override { return *this; }
    void SetRootComponent(SmartComponent*) override {}
    SmartComponent* GetCurrentComponent() const override { return mCurrent; }
    // Calls save at once with the picked component, and not at all when none is picked. An
    // exception from save passes straight through to the caller.
    void SaveGuiXml(const std::function<void(SmartComponent&)>& save) override
    {
        if (mCurrent != nullptr)
            save(*mCurrent);
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}

private:
    SmartComponent mComponent;
    SmartComponent* mCurrent;
};

// The failure lines a Save click on the picked component "Knob" logs and shows, for a layout file.
class SaveBoundsTest : public RootViewTest
{
protected:
    std::vector<std::string> SaveKnobIn(const std::string& layout)
    {
        mPath = mDir.File("saved_gui.xml");
        CoreTest::WriteFile(mPath, layout);
        UITest::FakePresetManager presets;
        UITest::TestBuilder builder(&presets);
        // The result is not checked, since the layouts used here may fail to build. What matters
        // is that the builder has been given the path of the file to save to.
        builder.BuildUI(mPath, "", false);
        builder.GetShared().mDebugToolbar = true;

        ViewComp root("root");
        root.setBounds(0, 0, 300, 200);
        auto* popup = new FakePopup();
        root.AddChildWithRelativeBounds(popup);
        SmartComponent knob("Knob");
        // Built is passed as true whatever BuildUI returned, so the only failure in play is the
        // one from saving. The knob is declared before the view and so outlives the toolbar that
        // the view owns.
        BaseView view(&builder, &root, true);
        view.SetDebugToolbar(std::make_unique<PickingToolbar>(&knob));
        EXPECT_TRUE(view.IsToolbarShown());

        // The log still holds lines from the build and from earlier cases. Only lines added from
        // here on belong to the click.
        const size_t before = Logged().size();
        SmartComponent save("Save_Button");
        view.onSmartComponentClicked(&save, SmartTest::MouseAt(save, 1, 1));

        std::vector<std::string> errors;
        const std::vector<UiTest::SLogLine> lines = Logged();
        for (size_t i = before; i < lines.size(); ++i)
            if (lines[i].mCategory == "gui" && lines[i].mLevel == "error" &&
                lines[i].mText.find("Could not save the bounds") != std::string::npos)
                errors.push_back(lines[i].mText);
        // Copied into the fixture because the root and the local popup pointer end with this
        // method.
        mShown = popup->mShown;
        return errors;
    }

    std::string mPath;
    std::vector<std::string> mShown;
};

TEST_F(SaveBoundsTest, ALayoutThatCannotBeRewrittenOrLacksTheComponentLogsAndShowsTheFailure)
{
    const struct
    {
        const char* mLayout;
        // For the throwing case only the separator is compared, which leaves the wording of the
        // exception open.
        const char* mReason; // part of the logged reason
    } cases[] = {
        // Without its components node the save throws inside the click.
        {"<rootnode/>", ": "},
        // The file reads, but no element carries the component's title.
        {"<rootnode><components><view title=\"Other\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></components></rootnode>",
         ": no element of this title"},
    };
    for (const auto& each : cases)
    {
        // Each call writes the file again and makes a new builder, root and popup, so exactly one
        // message is expected per case.
        const std::vector<std::string> errors = SaveKnobIn(each.mLayout);
        ASSERT_EQ(errors.size(), 1u) << each.mLayout;
        EXPECT_NE(errors[0].find("Could not save the bounds of Knob in " + mPath + each.mReason), std::string::npos)
            << errors[0];
        ASSERT_EQ(mShown.size(), 1u) << each.mLayout;
        // The popup shows the very line that was logged, under its own title, so the two can't
        // drift apart.
        EXPECT_EQ(mShown[0], "Error on saving the bounds | " + errors[0]);
    }
}
} // namespace
} // namespace RootViewTest
