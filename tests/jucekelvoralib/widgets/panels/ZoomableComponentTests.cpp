// The zoomable viewport built from layout snippets: drags pan and zoom as their modifiers say,
// the zoom stays between the view and 64 views, the edge auto-scroll and the scrolling signal
// follow their timers (ticked by hand), and the layout's mistakes are named.
#include "../../DeclarativeUI/LayoutTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::ZoomableComponent;
using UI::SmartComponent;

// Plain ints, so that they combine with | and fit the modifiers parameter of At and Drag.
constexpr int kCtrlKey = juce::ModifierKeys::ctrlModifier;
constexpr int kShiftKey = juce::ModifierKeys::shiftModifier;

// BuildView writes a layout and builds it; the tests then call the view's mouse and timer handlers
// directly, so no window, real pointer or waiting is involved.
class ZoomableTest : public LayoutSupport::LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutSupport::LayoutTestBase::SetUp();
        NewBuilder();
    }

    // A view of 200 x 100 on "Content", of the view's size, with the two zoom buttons.
    ZoomableComponent* BuildView(const std::string& attributes = "show-scrollbar=\"0\"",
                                 const std::string& content = "w=\"PW\" h=\"PH\"")
    {
        // The defaults give the content the view's own size. attached_comp names it by title, and
        // the buttons' titles are the ones the tests look up.
        const std::string body = R"(<components x="0" y="0" w="PW" h="PH">
          <zoomablecomponent title="Z" x="0" y="0" w="200" h="100" attached_comp="Content" )" +
                                 attributes + R"(>
            <smartcomponent title="Content" x="0" y="0" check-bounds="0" )" +
                                 content + R"(/>
            <button title="h_zoom_in" x="0" y="0" w="20" h="20"/>
            <button title="h_zoom_out" x="20" y="0" w="20" h="20"/>
          </zoomablecomponent></components>)";
        // A new number for each layout, so a test that builds several views never reuses a file.
        const std::string path = WriteLayout("zoom" + std::to_string(++mLayouts) + "_gui.xml",
                                             "<rootnode>" + body + "</rootnode>");
        if (!mLayout->BuildUI(path, "", false))
        {
            // Kept for the caller's assertion message, as the null result alone does not say what
            // failed.
            mError = Error();
            return nullptr;
        }
        return dynamic_cast<ZoomableComponent*>(Find("Z"));
    }

    // An event of the content at (x, y), pressed at downX.
    static juce::MouseEvent At(SmartComponent& on, float x, float y, int modifiers, float downX, int clicks = 1)
    {
        // One time serves for both press and event, and the left button is added to whatever
        // modifiers are given. The press is put at y 50 whatever y is.
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                                juce::ModifierKeys(modifiers | juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, &on, &on, now, {downX, 50.0f}, now, clicks, false);
    }
    // A press at x 50 of the content, moved by (dx, dy) in steps of at most 100 pixels, released.
    static void Drag(ZoomableComponent& view, int dx, int dy, int modifiers)
    {
        SmartComponent& content = *view.GetAttachedComponent();
        // In the content's coordinates at the press: the content moves under the pointer.
        const juce::Point<float> start = content.getLocalPoint(&view, juce::Point<float>(50.0f, 50.0f));
        view.mouseDown(At(content, start.x, start.y, modifiers, start.x));
        // At least one step, as 10 / 100 is 0 and the loop would otherwise send no drag and divide
        // by nothing. A 10,000-pixel drag takes 100 steps.
        const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / 100);
        for (int step = 1; step <= steps; ++step)
        {
            // Converted anew at each step, because the previous one may have moved or resized the
            // content. Multiplying before dividing makes the last step land exactly on (dx, dy).
            const juce::Point<float> at = content.getLocalPoint(
                &view, juce::Point<float>(50.0f + static_cast<float>(dx * step / steps),
                                          50.0f + static_cast<float>(dy * step / steps)));
            view.mouseDrag(At(content, at.x, at.y, modifiers, start.x));
        }
        // The release is reported at the press position, not at the end of the drag.
        view.mouseUp(At(content, start.x, start.y, modifiers, start.x));
    }

    std::string mError;
    int mLayouts = 0;
};

TEST_F(ZoomableTest, DragsPanOrZoomAsTheirModifiersSay)
{
    // Dragging 10 pixels down scales by 1.1, so a width of 200 becomes 220. The point under the
    // press at x 50 stays put: 50 - 50 * 1.1 = -5. At the limit of 64 views it is 50 - 50 * 64 =
    // -3150. A vertical zoom spreads the extra height evenly: (100 - 110) / 2 = -5. The plain
    // drag's 30 down is lost because the content is no higher than the view.
    const struct
    {
        const char* mWhat;
        const char* mAttributes;
        juce::Rectangle<int> mStart;
        int mDx;
        int mDy;
        int mModifiers;
        juce::Rectangle<int> mEnd;
    } cases[] = {
        {"a plain drag pans", "show-scrollbar=\"0\"", {0, 0, 400, 100}, -50, 30, 0, {-50, 0, 400, 100}},
        {"Ctrl-drag down zooms in around the press", "show-scrollbar=\"0\"", {0, 0, 200, 100}, 0, 10, kCtrlKey,
         {-5, 0, 220, 100}},
        {"Ctrl-Shift-drag zooms vertically, centred", "show-scrollbar=\"0\"", {0, 0, 200, 100}, 0, 10,
         kCtrlKey | kShiftKey, {0, -5, 200, 110}},
        {"without combos every drag zooms", "show-scrollbar=\"0\" button-combos=\"0\"", {0, 0, 200, 100}, 0, 10, 0,
         {-5, 0, 220, 100}},
        {"without combos Shift zooms horizontally too", "show-scrollbar=\"0\" button-combos=\"0\"",
         {0, 0, 200, 100}, 0, 10, kShiftKey, {-5, 0, 220, 100}},
        {"zooming out stops at the view", "show-scrollbar=\"0\"", {0, 0, 300, 100}, 0, -90, kCtrlKey, {0, 0, 200, 100}},
        {"a 10,000-pixel zoom stops at 64 views", "show-scrollbar=\"0\"", {0, 0, 200, 100}, 0, 10000, kCtrlKey,
         {-3150, 0, 64 * 200, 100}},
        {"a content 0 high has nothing to zoom by", "show-scrollbar=\"0\"", {0, 0, 200, 0}, 0, 10, kCtrlKey | kShiftKey,
         {0, 0, 200, 0}},
        {"a 10,000-pixel vertical zoom too", "show-scrollbar=\"0\"", {0, 0, 200, 100}, 0, 10000, kCtrlKey | kShiftKey,
         {0, -3150, 200, 64 * 100}},
    };
    for (const auto& c : cases)
    {
        // The same root serves every row: the old layout and its children go before a new builder
        // fills it again.
        mLayout.reset();
        mRoot->RemoveAllChildrenWithRelativeBounds();
        NewBuilder();
        ZoomableComponent* view = BuildView(c.mAttributes);
        ASSERT_NE(view, nullptr) << c.mWhat << ": " << mError;
        // Set after the build, which gave the content the view's size.
        view->GetAttachedComponent()->setBounds(c.mStart);
        Drag(*view, c.mDx, c.mDy, c.mModifiers);
        EXPECT_EQ(view->GetAttachedComponent()->getBounds(), c.mEnd) << c.mWhat;
    }
}

TEST_F(ZoomableTest, CtrlDoubleClickAndTheZoomButtonsSetTheWidth)
{
    ZoomableComponent* view = BuildView();
    ASSERT_NE(view, nullptr) << mError;
    SmartComponent& content = *view->GetAttachedComponent();
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, 200, 100)) << "the view's size at first";
    content.setBounds(-30, -10, 500, 300);
    view->mouseDoubleClick(At(content, 10, 10, 0, 10, 2));
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(-30, -10, 500, 300)) << "without Ctrl nothing";
    // With Ctrl, both the position and the size go back to the view's.
    view->mouseDoubleClick(At(content, 10, 10, kCtrlKey, 10, 2));
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, 200, 100));

    auto* in = dynamic_cast<JuceKelvoraLib::Button*>(Find("h_zoom_in"));
    auto* out = dynamic_cast<JuceKelvoraLib::Button*>(Find("h_zoom_out"));
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // The two buttons are the last children, and JUCE draws later children on top, so the viewport
    // cannot cover them.
    EXPECT_EQ(view->getIndexOfChildComponent(in), view->getNumChildComponents() - 2) << "above the viewport";
    // 200 * 1.1 = 220, and the content's x becomes 10 - 10 * 1.1 = -1.
    view->onSmartComponentClicked(in, At(*in, 10, 10, 0, 10));
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(-1, 0, 220, 100)) << "1.1 around x 10";
    content.setBounds(-100, 0, 400, 100);
    view->onSmartComponentClicked(out, At(*out, 10, 10, 0, 10));
    // The content starts at -100, so x 10 is its pixel 110: 10 - 110 * 0.9 = -89, and 400 * 0.9 =
    // 360. The 10 is the event's own x, measured within the button.
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(-89, 0, 360, 100)) << "0.9 around x 10";
}

TEST_F(ZoomableTest, TheEdgeAutoScrollWaitsThenStepsTenPixelsATick)
{
    ZoomableComponent* view = BuildView("show-scrollbar=\"0\"", "w=\"PW\" h=\"400\"");
    ASSERT_NE(view, nullptr) << mError;
    // Away from both ends of the 400-high content, so there is room to scroll either way.
    view->SetViewPosition(0, 100);
    ASSERT_EQ(view->GetVisibleArea().getY(), 100);

    // The zones are the outermost 10 pixels, with their limits excluded: below 10 scrolls up and
    // above 90 scrolls down in a view 100 high.
    view->AutoScroll(10);
    EXPECT_FALSE(view->isTimerRunning(ZoomableComponent::kAutoScrollTimer)) << "y 10 is outside the top zone";
    view->AutoScroll(9);
    ASSERT_TRUE(view->isTimerRunning(ZoomableComponent::kAutoScrollTimer));
    EXPECT_EQ(view->getTimerInterval(ZoomableComponent::kAutoScrollTimer), 500);
    // Ticked by hand. The first tick ends the 500 ms wait: it already scrolls 10 pixels and
    // shortens the interval to 20 ms.
    view->timerCallback(ZoomableComponent::kAutoScrollTimer);
    EXPECT_EQ(view->GetVisibleArea().getY(), 90) << "upwards";
    EXPECT_EQ(view->getTimerInterval(ZoomableComponent::kAutoScrollTimer), 20);
    view->timerCallback(ZoomableComponent::kAutoScrollTimer);
    EXPECT_EQ(view->GetVisibleArea().getY(), 80);
    view->AutoScroll(50);
    EXPECT_FALSE(view->isTimerRunning(ZoomableComponent::kAutoScrollTimer)) << "a second call stops it";

    view->AutoScroll(90);
    EXPECT_FALSE(view->isTimerRunning(ZoomableComponent::kAutoScrollTimer)) << "y 90 of 100 is outside";
    view->AutoScroll(91);
    ASSERT_TRUE(view->isTimerRunning(ZoomableComponent::kAutoScrollTimer));
    view->timerCallback(ZoomableComponent::kAutoScrollTimer);
    // The upward steps left the view at 80, so one step down gives 90.
    EXPECT_EQ(view->GetVisibleArea().getY(), 90) << "downwards";
    // A call while the timer runs stops it even inside a zone, so the test leaves no auto-scroll
    // running.
    view->AutoScroll(91);
}

TEST_F(ZoomableTest, IsScrollingTellsAMoveAndHalfASecondStill)
{
    // With scroll bars the visible area is smaller than the component.
    ZoomableComponent* view = BuildView("scrollbar-width=\"8\"", "w=\"400\" h=\"400\"");
    ASSERT_NE(view, nullptr) << mError;
    std::vector<int> told;
    // Adds nothing of its own; it gives the connector an object to find the slot on.
    class Recorder : public UI::Slots
    {
    };
    Recorder recorder;
    // The slot's type has to match the signal's, a void function taking an int.
    recorder.RegisterSlot("told", UI::e_void_int,
                          UI::SlotOf<UI::e_void_int>([&](int value) { told.push_back(value); }));
    ASSERT_TRUE(UI::SignalConnector(view, &recorder).Connect("IsScrolling", "told"));

    view->SetViewPosition(30, 0);
    ASSERT_FALSE(told.empty());
    // One move may report more than one change, so the values are checked and not their number.
    EXPECT_EQ(std::count(told.begin(), told.end(), 1), static_cast<long>(told.size())) << "1 at each change";
    EXPECT_TRUE(view->IsScrolling());
    EXPECT_EQ(view->getTimerInterval(ZoomableComponent::kSettleTimer), 500);
    told.clear();
    // Stands in for half a second without a move: the signal tells 0 once and the timer stops
    // itself.
    view->timerCallback(ZoomableComponent::kSettleTimer);
    EXPECT_EQ(told, std::vector<int>{0});
    EXPECT_FALSE(view->isTimerRunning(ZoomableComponent::kSettleTimer));
}

TEST_F(ZoomableTest, TheSlotsScrollToACornerOrAProportionWithinTheContent)
{
    ZoomableComponent* view = BuildView("show-scrollbar=\"0\"", "w=\"400\" h=\"200\"");
    ASSERT_NE(view, nullptr) << mError;
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(view->GetSlot("ScrollToProportion", entry));
    // Proportions are limited to 0 to 1, so (1.5, -0.2) acts as (1, 0). Content of 400 x 200 in a
    // view of 200 x 100 can scroll by 200 and 100 at most, which gives (200, 0). Unlike a signal,
    // a slot is held in the entry by value, not as a pointer.
    boost::any_cast<UI::SlotOf<UI::e_void_double_double>>(entry.object)(1.5, -0.2);
    EXPECT_EQ(view->GetVisibleArea().getPosition(), juce::Point<int>(200, 0)) << "(1, 0)";
    ASSERT_TRUE(view->GetSlot("ScrollToTopLeft", entry));
    boost::any_cast<UI::SlotOf<UI::e_void_void>>(entry.object)();
    EXPECT_EQ(view->GetVisibleArea().getPosition(), juce::Point<int>(0, 0));
    ASSERT_TRUE(view->GetSlot("ScrollToBottomRight", entry));
    boost::any_cast<UI::SlotOf<UI::e_void_void>>(entry.object)();
    EXPECT_EQ(view->GetVisibleArea().getPosition(), juce::Point<int>(200, 100));
    ASSERT_TRUE(view->GetSlot("ScrollToProportion", entry));
    boost::any_cast<UI::SlotOf<UI::e_void_double_double>>(entry.object)(-0.5, 2.0);
    EXPECT_EQ(view->GetVisibleArea().getPosition(), juce::Point<int>(0, 100)) << "as (0, 1)";
    // Taken before scrolling, to show that the slots move the content without resizing it.
    const juce::Rectangle<int> size = view->GetAttachedComponent()->getBounds();
    ASSERT_TRUE(view->GetSlot("ScrollToTopLeft", entry));
    boost::any_cast<UI::SlotOf<UI::e_void_void>>(entry.object)();
    EXPECT_EQ(view->GetAttachedComponent()->getBounds(), size.withPosition(0, 0)) << "the size is kept";
}

TEST_F(ZoomableTest, StretchedContentKeepsItsRatioAndSnapsToTheViewsHeight)
{
    ZoomableComponent* view = BuildView("show-scrollbar=\"0\" stretch-width=\"1\"", "w=\"400\" h=\"199\"");
    ASSERT_NE(view, nullptr) << mError;
    // A width of 200 at the ratio 400 / 199 gives a height of 99.5, cut to 99 and then snapped to
    // 100.
    view->setSize(200, 100);
    view->LayoutChildren();
    EXPECT_EQ(view->GetAttachedComponent()->getBounds(), juce::Rectangle<int>(0, 0, 200, 100))
        << "99 is within 2 pixels of the view's 100";
    // A component 0 high has no ratio: the last one is kept.
    view->GetAttachedComponent()->setSize(200, 0);
    view->setSize(300, 100);
    view->LayoutChildren();
    EXPECT_EQ(view->GetAttachedComponent()->getWidth(), 300);
    // 300 * 199 / 400 = 149.25. The snapped 200 x 100 would have given 150, so the ratio does not
    // come from the snapped size; and 149 is too far from 100 to snap.
    EXPECT_EQ(view->GetAttachedComponent()->getHeight(), 149) << "300 at the first ratio, 400 / 199";
}

TEST_F(ZoomableTest, ALayoutMistakeIsNamed)
{
    // The build must fail, not fall back to a default, and the error has to quote the value.
    EXPECT_EQ(BuildView("show-scrollbar=\"true\""), nullptr);
    EXPECT_NE(mError.find("true"), std::string::npos) << mError;

    mLayout.reset();
    mRoot->RemoveAllChildrenWithRelativeBounds();
    NewBuilder();
    // The component has no children, so the name in attached_comp finds nothing.
    const std::string path = WriteLayout("missing_gui.xml", R"(<rootnode><components x="0" y="0" w="PW" h="PH">
      <zoomablecomponent title="z" x="0" y="0" w="200" h="100" attached_comp="Content"/>
    </components></rootnode>)");
    EXPECT_FALSE(mLayout->BuildUI(path, "", false));
    EXPECT_NE(Error().find("ZoomableComponent z : undefined attached_comp Content"), std::string::npos) << Error();
}
} // namespace

TEST_F(ZoomableTest, AnItemScrolledIntoViewIsCentredWithinTheContentsEnds)
{
    // Items 20 high on 240 of content in a view 100 high.
    ZoomableComponent* view = BuildView("show-scrollbar=\"0\"", "w=\"200\" h=\"240\"");
    ASSERT_NE(view, nullptr) << mError;
    // Centring a 20-high item leaves 40 above it: item 100 puts the content at -(100 - 40) = -60.
    // Item 200 would need -160, but the content ends at 100 - 240 = -140. The rows share one view
    // and each starts where the last one ended: item 220 is already visible at -140, and item 90
    // needs the row before it to have returned to the top, where it spans 90 to 110 and is cut by
    // the view's edge.
    const struct
    {
        // Measured in the content's coordinates, whereas top is the content's y within the view,
        // negative once scrolled.
        int itemY;
        int top;
        const char* why;
    } cases[] = {
        {20, 0, "already wholly visible: nothing moves"},
        {100, -60, "centred"},
        {200, -140, "as low as the content goes"},
        {220, -140, "the last item"},
        {0, 0, "back at the top"},
        {90, -50, "half visible counts as hidden"},
    };
    for (const auto& c : cases)
    {
        view->ScrollItemIntoView({0, c.itemY, 200, 20});
        EXPECT_EQ(view->GetAttachedComponent()->getY(), c.top) << c.why;
        EXPECT_EQ(view->GetAttachedComponent()->getX(), 0) << c.why;
    }
}
