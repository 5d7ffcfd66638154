/*
 * Shows one named child in a viewport and pans, zooms and scrolls it by changing that child's own
 * position and size. UpdateAfterChildrenLoading has to run first: it takes the child out of the
 * ordinary children, hands it to the viewport and starts listening to the mouse on the controller.
 * The mouse handlers and slots then move the content, and the viewport reports a changed view back
 * through OnVisibleAreaChanged, which raises the scrolling signal. Two timers share timerCallback:
 * one ends the scrolling state after a quiet spell, the other steps the auto-scroll.
 */
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kSignalIsScrolling = "IsScrolling";
constexpr const char* kSlotChildDraggedY = "ChildDraggedY";
constexpr const char* kSlotScrollToTopLeft = "ScrollToTopLeft";
constexpr const char* kSlotScrollToBottomRight = "ScrollToBottomRight";
constexpr const char* kSlotScrollToProportion = "ScrollToProportion";
} // namespace

ZoomableComponent::ZoomableComponent(const std::string& name, const std::string& attachedCompName,
                                     const std::string& controllerCompName, bool zooming, bool stretchWidth,
                                     bool buttonCombos, bool scrollXOnDrag, bool useKeyboard)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mViewport(std::make_unique<KelvoraViewport>()),
      mAttachedCompName(attachedCompName), mControllerCompName(controllerCompName), mZooming(zooming),
      mStretchWidth(stretchWidth), mButtonCombos(buttonCombos), mScrollXOnDrag(scrollXOnDrag),
      mUseKeyboard(useKeyboard), mIsScrollingSignal(std::make_shared<SignalOf<e_void_int>>())
{
    mViewport->AddListener(this);
    mViewport->setWantsKeyboardFocus(useKeyboard);
    // The registration gets a raw pointer, so mIsScrollingSignal has to hold the signal for as
    // long as it is registered.
    RegisterSignal(kSignalIsScrolling, e_void_int, mIsScrollingSignal.get());
    RegisterSlot(kSlotChildDraggedY, e_void_int, SlotOf<e_void_int>([this](int y) { AutoScroll(y); }));
    RegisterSlot(kSlotScrollToTopLeft, e_void_void, SlotOf<e_void_void>([this] { MoveContent(0, 0); }));
    RegisterSlot(kSlotScrollToBottomRight, e_void_void,
                 SlotOf<e_void_void>([this] { mViewport->setViewPositionProportionately(1.0, 1.0); }));
    // The proportions are clamped to 0..1, so a caller passing 1.3 gets the far end.
    RegisterSlot(kSlotScrollToProportion, e_void_double_double, SlotOf<e_void_double_double>([this](double x, double y) {
                     mViewport->setViewPositionProportionately(std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0));
                 }));
}

ZoomableComponent::~ZoomableComponent()
{
    stopTimer(kSettleTimer);
    stopTimer(kAutoScrollTimer);
    // mController is a SafePointer and reads null when the controller has been deleted first, so
    // the listener is removed from a live component or not at all.
    if (mController != nullptr)
        mController->removeMouseListener(this);
    mViewport->RemoveListener(this);
    // mAttached is declared after mViewport and is therefore destroyed before it. The viewport
    // lets go of the content here, while both still exist.
    mViewport->setViewedComponent(nullptr, false);
}

// Builds the component from its layout node and returns it as a raw pointer that the caller takes
// over. Until the release at the end a unique_ptr holds it, so an exception while the scroll bar
// attributes are read frees it.
ZoomableComponent* ZoomableComponent::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    namespace U = UIBuilderUtils;
    const auto flag = [&](const char* attribute, bool fallback) {
        return U::GetBoolAttribute(attribute, node, nullptr, fallback, shared.mConstants);
    };
    const std::string attached = ResolveConstant(
        U::GetRequiredStringAttribute("attached_comp", node, nullptr, {}, name), shared.mStringConstants);
    const XmlTools::Attribute* controllerAttribute = U::FindAttribute("controller_comp", node, nullptr);
    // Built from pointer and length, so the attribute's text needs no terminating zero. A missing
    // attribute gives an empty name, which later makes the attached component its own controller.
    const std::string controller =
        controllerAttribute == nullptr ? std::string()
                                       : std::string(controllerAttribute->value(), controllerAttribute->value_size());
    const bool scrollXOnDrag = flag("scroll-x-on-drag", true);
    auto zoomable = std::make_unique<ZoomableComponent>(name, attached, controller, flag("zooming", true),
                                                        flag("stretch-width", false), flag("button-combos", true),
                                                        scrollXOnDrag, flag("use-keyboard", true));

    bool vertical = true;
    bool horizontal = true;
    // The attribute has two kinds of value: a direction, which leaves just that bar, or a flag for
    // both. "vertical" ends with vertical true and horizontal false, while a false flag hides
    // both.
    if (const XmlTools::Attribute* shown = U::FindAttribute("show-scrollbar", node, nullptr))
    {
        const std::string value(shown->value(), shown->value_size());
        if (value == "vertical")
            horizontal = false;
        else if (value == "horizontal")
            vertical = false;
        else
            vertical = horizontal = flag("show-scrollbar", true);
    }
    const bool withoutBar = flag("scroll-without-bar", true);
    const int thickness =
        U::CheckAttributeRange<int>("scrollbar-width", node, nullptr, 0, shared.mConstants, 4096);
    // The last two arguments allow scrolling while a bar is hidden. Sideways this also needs
    // scroll-x-on-drag.
    zoomable->mViewport->setScrollBarsShown(vertical, horizontal, withoutBar, withoutBar && scrollXOnDrag);
    zoomable->mViewport->setScrollBarThickness(thickness);
    // Kept with the render scale divided out, because LayoutChildren multiplies by the scale of
    // the moment. A thickness of 12 read at scale 2 is stored as 6 and becomes 18 at scale 3.
    zoomable->mScrollBarWidth = thickness / static_cast<double>(zoomable->RenderScale());
    return zoomable.release();
}

// Without a render state the scale counts as 1, so widths pass through unchanged.
float ZoomableComponent::RenderScale() const
{
    const OpenGLRenderState* state = GetOpenGLRenderState();
    return state == nullptr ? 1.0f : state->mRenderScale.load();
}

void ZoomableComponent::UpdateAfterChildrenLoading()
{
    SmartComponent* attached = FindOptionalChild(mAttachedCompName, false);
    if (attached == nullptr)
        throw CException("ZoomableComponent " + getName().toStdString() + " : undefined attached_comp " +
                             mAttachedCompName,
                         __FILE__, __LINE__);
    // The controller is looked up from the attached component, not from this one. Both lookups
    // come before anything is moved, so a failed one throws with the children still in place.
    SmartComponent* controller =
        mControllerCompName.empty() ? attached : attached->FindOptionalChild(mControllerCompName, false);
    if (controller == nullptr)
        throw CException("ZoomableComponent " + getName().toStdString() + " : undefined controller_comp " +
                             mControllerCompName,
                         __FILE__, __LINE__);
    // Read while the child is still here: afterwards it has no index, and the viewport could not
    // take over its place in the stacking order.
    const int zOrder = getIndexOfChildComponent(attached);
    // Out of this component's own placement: the zoom sizes it from now on.
    mAttached.reset(TakeChildWithRelativeBounds(mAttachedCompName));
    removeChildComponent(attached);
    // The true also brings in the events of components nested in the controller. They arrive at
    // the same handlers as this component's own, which is why PassOwnEvent tells them apart.
    controller->addMouseListener(this, true);
    mController = controller;
    // The false leaves ownership with mAttached; otherwise the viewport would delete the content
    // as well.
    mViewport->setViewedComponent(attached, false);
    addAndMakeVisible(mViewport.get(), zOrder);

    // A button that is missing or of another type gives null, and the panel works without it. The
    // buttons are raised after the viewport has been added, so that it does not cover them, and
    // toFront(false) leaves the keyboard focus alone.
    auto zoomButton = [this](const char* buttonName) {
        auto* button = dynamic_cast<Button*>(FindOptionalChild(buttonName, false));
        if (button != nullptr)
        {
            button->toFront(false);
            button->AddListener(this);
        }
        return button;
    };
    mZoomInButton = zoomButton("h_zoom_in");
    mZoomOutButton = zoomButton("h_zoom_out");
}

// Fits the viewport to this component and, with stretch-width, sizes the content to the available
// width at its own aspect ratio. Without stretch-width the content keeps the size that the zoom or
// its owner gave it.
void ZoomableComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mViewport->setBounds(getLocalBounds());
    mViewport->setScrollBarThickness(static_cast<int>(RenderScale() * mScrollBarWidth));
    if (!mStretchWidth || mAttached == nullptr)
        return;
    // A component 0 high has no ratio: the last one stays.
    if (mAttached->getHeight() > 0)
    {
        const double ratio = mAttached->getWidth() / static_cast<double>(mAttached->getHeight());
        // mLastAspectRatio is what this method's own setSize left after rounding. Finding it
        // unchanged means that nobody else resized the content, so the exact ratio stays and
        // rounding does not add up. Content of 300 x 200 has ratio 1.5; at width 301 it becomes
        // 200 high and the last ratio about 1.505, yet the next layout still works with 1.5. A
        // different ratio is taken over as the new one.
        if (mLastAspectRatio == -1 || mLastAspectRatio != ratio)
            mAspectRatio = mLastAspectRatio = ratio;
    }
    if (mAspectRatio <= 0)
        return;
    // With both bars enabled the content leaves room for the vertical one, so 400 wide with a bar
    // of 10 gives 390. Otherwise the vertical bar alone would make the content too wide for the
    // view.
    const bool bothBars = mViewport->isVerticalScrollBarShown() && mViewport->isHorizontalScrollBarShown();
    const int width = getWidth() - (bothBars ? mViewport->getScrollBarThickness() : 0);
    int height = static_cast<int>(width / mAspectRatio);
    // A height within two pixels of the panel's own is taken as equal, so rounding does not leave
    // a gap or a scroll range of a pixel or two. A computed 200 in a panel 202 high becomes 202.
    if (std::abs(height - getHeight()) <= 2)
        height = getHeight();
    mAttached->setSize(width, height);
    // Recorded from the whole-pixel size just set, which is what the next layout will measure.
    if (height > 0)
        mLastAspectRatio = width / static_cast<double>(height);
}

void ZoomableComponent::RenderOpenGLChildren(juce::Point<int> origin)
{
    if (!MayRenderOpenGL())
        return;
    // Each pop is tied to the result of its own push, so the clip stack is left as it was found
    // even when a push is refused.
    const bool clipped = PushOpenGLClip(getLocalBounds() + origin);
    if (mAttached != nullptr && mAttached->isVisible())
    {
        // The viewport's visible area, its scroll bars left out, as its painting clips it.
        const juce::Component* holder = mAttached->getParentComponent();
        // This clip lies inside the outer one and is popped first. It is left out when the
        // content's parent is not below this component, as the area could then not be converted.
        const bool held = holder != nullptr && isParentOf(holder) &&
                          PushOpenGLClip(getLocalArea(holder, holder->getLocalBounds()) + origin);
        // The content's corner is converted to this component's coordinates, so the current scroll
        // offset is already in the origin passed on.
        RenderOpenGLChild(*mAttached, origin + getLocalPoint(mAttached.get(), juce::Point<int>()));
        if (held)
            GetOpenGLRenderState()->PopClip();
    }
    // Drawn after the content and outside the inner clip, so this component's own children come
    // out on top of it.
    RenderOpenGLSmartChildren(origin);
    if (clipped)
        GetOpenGLRenderState()->PopClip();
}

void ZoomableComponent::SetOpenGLRendering()
{
    SmartComponent::SetOpenGLRendering();
    if (mAttached != nullptr)
        mAttached->SetOpenGLRendering();
}

void ZoomableComponent::ReleaseOpenGLResources()
{
    SmartComponent::ReleaseOpenGLResources();
    if (mAttached != nullptr)
        mAttached->ReleaseOpenGLResources();
}

void ZoomableComponent::NotifyShowingChanged(bool showing)
{
    // The base's call may run code that deletes this component. The pointer has to be tested
    // before mAttached, since a member of a deleted object must not be read.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::NotifyShowingChanged(showing);
    if (self != nullptr && mAttached != nullptr)
        mAttached->NotifyShowingChanged(showing);
}

// ---- The mouse ----

bool ZoomableComponent::PassOwnEvent(const juce::MouseEvent& event, FunctionRef baseHandler)
{
    // The controller's events come here too: only this component's own take the base's way.
    if (event.eventComponent != this)
        return true;
    // The handler may delete this component, and on false the caller has to return without
    // touching a member.
    juce::Component::SafePointer<juce::Component> self(this);
    baseHandler();
    return self != nullptr;
}

// Places the content's top-left corner within its parent, limited so that no empty space opens
// beside it. With a parent 400 wide and content 1000 wide, x may run from -600 to 0, so -700
// becomes -600. Content smaller than its parent gets the range 0 to 0 and stays at the origin; the
// inner min also keeps the lower bound from exceeding the upper, which std::clamp requires.
void ZoomableComponent::MoveContent(int x, int y)
{
    if (mAttached == nullptr)
        return;
    const juce::Component* holder = mAttached->getParentComponent();
    const int holderW = holder != nullptr ? holder->getWidth() : getWidth();
    const int holderH = holder != nullptr ? holder->getHeight() : getHeight();
    mAttached->setTopLeftPosition(std::clamp(x, std::min(holderW - mAttached->getWidth(), 0), 0),
                                  std::clamp(y, std::min(holderH - mAttached->getHeight(), 0), 0));
}

void ZoomableComponent::SetViewPosition(int x, int y)
{
    // View and content move in opposite directions: to show x = 50 at the left edge, the content
    // goes to -50.
    MoveContent(-x, -y);
}

void ZoomableComponent::ScrollItemIntoView(const juce::Rectangle<int>& item)
{
    juce::Component* content = mViewport->getViewedComponent();
    if (content == nullptr)
        return;
    const juce::Rectangle<int> visible = mViewport->getViewArea();
    // Just the vertical extent is compared. An item taller than the view never passes this test
    // and is positioned again on each call.
    if (visible.getY() <= item.getY() && item.getBottom() <= visible.getBottom())
        return;
    const int lowest = std::min(0, mViewport->getViewHeight() - content->getHeight());
    // In a panel and view 200 high with content 1000 high, an item at 500 with height 20 gives 100
    // - 500 - 10 = -410, which is used as it is. One at 980 gives -890, and the lower limit of
    // -800 wins. Near the top the sum turns positive and is cut to 0.
    const int centred = std::min(0, getHeight() / 2 - item.getY() - item.getHeight() / 2);
    content->setTopLeftPosition(0, std::max(lowest, centred));
}

void ZoomableComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!PassOwnEvent(event, [&] { SmartComponent::mouseDown(event); }))
        return;
    GuardGui(*this, "mouseDown", [&] {
        mMouseDownScreenPosition = event.source.getScreenPosition();
        mLastMousePosition = event.getScreenPosition();
        // With button combos a zoom needs the command modifier, without them any press starts one.
        // The choice is made at the press and kept in mZoomDragging, so letting go of the key
        // during the drag does not end the zoom.
        if (mZooming && (!mButtonCombos || event.mods.isCommandDown()))
        {
            // Lets the zoom go on when the pointer would hit the edge of the screen. mouseUp has
            // to switch it off again.
            event.source.enableUnboundedMouseMovement(true);
            mZoomDragging = true;
        }
    });
}

// Changes the content's width by a relative amount, where 0.1 means ten percent wider. The left
// edge shifts by that share of its distance to the given point: with x at 0, width 400 and the
// point at 100, the width becomes 440 and x becomes -10.
void ZoomableComponent::ZoomHorizontally(float amount, int around)
{
    const int view = getWidth();
    const float x = static_cast<float>(mAttached->getX());
    const int width = static_cast<int>(static_cast<float>(mAttached->getWidth()) * (1.0f + amount));
    // The width stays between one view and kMaxZoom views, so a view of 400 allows 400 to 25600.
    // An amount below -1 gives a negative width, which also ends at one view.
    const int capped = std::clamp(width, view, kMaxZoom * view);
    // At a limit the content stays where it is: only a change of width moves it around the point.
    const int newX = capped == width ? static_cast<int>(x - (static_cast<float>(around) - x) * amount)
                                     : mAttached->getX();
    mAttached->setBounds(newX, mAttached->getY(), capped, mAttached->getHeight());
}

void ZoomableComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (!PassOwnEvent(event, [&] { SmartComponent::mouseDrag(event); }))
        return;
    GuardGui(*this, "mouseDrag", [&] {
        if (mAttached == nullptr)
            return;
        const juce::Point<int> position = event.getScreenPosition();
        const bool shift = event.mods.isShiftDown();
        if (mZoomDragging)
        {
            const float dy = static_cast<float>(position.y - mLastMousePosition.y);
            if (mButtonCombos && shift)
            {
                // Zero high: no factor to zoom by.
                if (mAttached->getHeight() > 0)
                {
                    // Dividing by the current height makes the content grow by about as many
                    // pixels as the pointer moved: 300 high and 15 down gives a factor of 1.05 and
                    // a height of 315.
                    const float factor = 1.0f + dy / static_cast<float>(mAttached->getHeight());
                    const int height = std::clamp(static_cast<int>(static_cast<float>(mAttached->getHeight()) * factor),
                                                  getHeight(), kMaxZoom * getHeight());
                    // Keeps the content centred vertically: 315 high in a panel of 200 puts its
                    // top at -57.
                    mAttached->setBounds(mAttached->getX(), (getHeight() - height) / 2, mAttached->getWidth(), height);
                }
            }
            else if (getHeight() > 0)
            {
                // Dragging down widens and dragging up narrows. A move of a tenth of the panel's
                // height changes the width by ten percent.
                ZoomHorizontally(dy / static_cast<float>(getHeight()),
                                 static_cast<int>(std::lround(event.getMouseDownX())));
            }
        }
        // With button combos a drag either zooms or pans. Without them one drag can do both, its
        // vertical part zooming and its horizontal part panning. Shift suppresses the pan in
        // either case.
        if (mScrollXOnDrag && !shift && (!mButtonCombos || !mZoomDragging))
        {
            const juce::Rectangle<int> visible = mViewport->getViewArea();
            // The view's x is the negative of the content's x, so this adds the move to the
            // present position: a view at 50 and a move of 10 to the right give -40. The vertical
            // position is passed back unchanged.
            MoveContent((position.x - mLastMousePosition.x) - visible.getX(), -visible.getY());
        }
        // Updated on each event, since the zoom and the pan both work with the distance since the
        // last one.
        mLastMousePosition = position;
    });
}

void ZoomableComponent::mouseUp(const juce::MouseEvent& event)
{
    if (!PassOwnEvent(event, [&] { SmartComponent::mouseUp(event); }))
        return;
    GuardGui(*this, "mouseUp", [&] {
        if (mZoomDragging)
        {
            // Copied because the event's own source is const and setting the pointer's position is
            // not; the copy stands for the same pointer.
            juce::MouseInputSource source = event.source;
            source.enableUnboundedMouseMovement(false);
            // The pointer comes back to where the zoom began.
            source.setScreenPosition(mMouseDownScreenPosition);
            mZoomDragging = false;
        }
        // A release ends an edge scroll whether or not a zoom was under way.
        StopAutoScroll();
    });
}

void ZoomableComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (!PassOwnEvent(event, [&] { SmartComponent::mouseDoubleClick(event); }))
        return;
    GuardGui(*this, "mouseDoubleClick", [&] {
        // The reset makes the content exactly fill the panel. It asks for the command modifier
        // even when button combos are off.
        if (event.mods.isCommandDown() && mZooming && mAttached != nullptr)
            mAttached->setBounds(0, 0, getWidth(), getHeight());
    });
}

void ZoomableComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    // Null is ruled out first, because a button missing from the layout is also null and would
    // compare equal to it.
    if (component == nullptr || mAttached == nullptr || (component != mZoomInButton && component != mZoomOutButton))
        return;
    GuardGui(*this, "onSmartComponentClicked", [&] {
        // The factors are not inverses: a width of 1000 goes to 1100 with one click and back to
        // about 990 with the other.
        const float factor = component == mZoomInButton ? 1.1f : 0.9f;
        // The zoom of a drag by (factor - 1) around the click.
        ZoomHorizontally(factor - 1.0f, static_cast<int>(std::lround(event.getMouseDownX())));
    });
}

// ---- Scrolling ----

void ZoomableComponent::OnVisibleAreaChanged(const juce::Rectangle<int>& newVisibleArea)
{
    if (newVisibleArea.getWidth() == getWidth() && newVisibleArea.getHeight() == getHeight())
        return;
    // Starting a running timer begins its wait anew, so a series of changes ends in a single 0
    // once kSettleMs pass without another.
    startTimer(kSettleTimer, kSettleMs);
    mScrolling = true;
    // The local copy keeps the signal alive if a receiver deletes this component during the call.
    // No member is touched afterwards, and mScrolling is set before, so that a receiver asking
    // IsScrolling gets true.
    const auto signal = mIsScrollingSignal;
    (*signal)(1);
}

void ZoomableComponent::AutoScroll(int y)
{
    if (mAutoScrollMode == 0)
    {
        stopTimer(kAutoScrollTimer);
        // In this mode the member holds a target position in the content, not a step;
        // timerCallback reads it by the same mode.
        mAutoScrollStep = y;
        startTimer(kAutoScrollTimer, kAutoScrollStepMs);
        return;
    }
    // A drag reports every move: the zone decides, so that moves inside it keep it scrolling.
    int step = 0;
    // In a panel 200 high, y up to 9 scrolls up and y from 191 on scrolls down. Positions beyond
    // the panel count as the nearer zone.
    if (y <= kAutoScrollStep - 1)
        step = -kAutoScrollStep;
    else if (y > getHeight() - kAutoScrollStep)
        step = kAutoScrollStep;
    // Still in the same zone: restarting the timer here would put off the first step for as long
    // as the pointer moves.
    if (step == mAutoScrollStep)
        return;
    if (step == 0)
    {
        StopAutoScroll();
        return;
    }
    mAutoScrollStep = step;
    // The first step waits for the long delay, also when the pointer jumps straight from one zone
    // to the other. timerCallback then goes on at the short interval.
    startTimer(kAutoScrollTimer, kAutoScrollDelayMs);
}

void ZoomableComponent::StopAutoScroll()
{
    // Back at 0, the next move into a zone differs from the stored step and starts a new delay.
    mAutoScrollStep = 0;
    stopTimer(kAutoScrollTimer);
}

void ZoomableComponent::AutoScrollViewport(int x, int y, int borderThickness, int maximumSpeed)
{
    const juce::Rectangle<int> visible = mViewport->getViewArea();
    // The point comes in content coordinates and the viewport expects its own: y = 530 with the
    // view starting at 500 becomes 30.
    mViewport->autoScroll(x - visible.getX(), y - visible.getY(), borderThickness, maximumSpeed);
}

void ZoomableComponent::timerCallback(int timerId)
{
    GuardGui(*this, "timerCallback", [&] {
        if (timerId == kSettleTimer)
        {
            if (!mScrolling)
                return;
            // State and timer are settled before the signal goes out. A receiver that scrolls
            // again starts the timer afresh, and that start must not be undone here.
            mScrolling = false;
            stopTimer(kSettleTimer);
            const auto signal = mIsScrollingSignal;
            (*signal)(0);
            return;
        }
        if (timerId != kAutoScrollTimer || mAttached == nullptr)
            return;
        const juce::Rectangle<int> before = mViewport->getViewArea();
        if (mAutoScrollMode == 0)
        {
            // The stored target is turned into viewport coordinates. Half the width as x keeps the
            // point away from the side edges, so a panel of ordinary width scrolls just
            // vertically.
            mViewport->autoScroll(getWidth() / 2, mAutoScrollStep - before.getY(), 10, 100);
            const juce::Rectangle<int> after = mViewport->getViewArea();
            // No movement means that the content has reached its end or the target lies clear of
            // the borders, so the timer stops. Otherwise the target travels with the view: after
            // scrolling 8 down it is 8 further down, and the scrolling goes on.
            if (after == before)
                stopTimer(kAutoScrollTimer);
            else
                mAutoScrollStep += after.getY() - before.getY();
            return;
        }
        // The timer may still be running at the long delay. It is started again at the short
        // interval if this step moved the view; at the end of the content it stays off, and moves
        // within the zone do not wake it.
        stopTimer(kAutoScrollTimer);
        // With the view at 50 and a step of 10 the content goes to -60, limited by MoveContent.
        MoveContent(mAttached->getX(), -(before.getY() + mAutoScrollStep));
        if (mViewport->getViewArea() != before)
            startTimer(kAutoScrollTimer, kAutoScrollStepMs);
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateZoomableComponent(const SWidgetArgs& args)
{
    // mShared is dereferenced, so it must not be null here. The new component belongs to the
    // caller.
    return ZoomableComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
