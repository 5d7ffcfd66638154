/*
 * Lets the user resize a parent panel by dragging a handle held in its bottom right corner.
 * Pressing the mouse stores the parent's bounds and the limits for this drag in mStartBounds and
 * mConstraints; a drag computes a size from them and sets it on the parent. The parent then
 * reports its resize to this listener, which moves the handle back into the corner. SizeFor relies
 * on ReadConstraints having run at the press, and the handle follows only after
 * UpdateAfterChildrenLoading has registered it with the parent.
 */
#include "jucekelvoralib/src/widgets/panels/ResizableCornerComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/JuceDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Timing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// A layout's limit: negative counts as 0, and nothing goes past the unlimited value.
int Limit(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style, int defaultValue,
          const SShared& shared)
{
    const int value = Utils::CheckAttributeRange<int>(name, node, style, defaultValue, shared.mConstants, INT_MAX);
    return std::clamp(value, 0, ResizableCornerComponent::kNoLimit);
}

int Truncated(double value)
{
    // Converting a double outside int's range is undefined, and a large limit times the render
    // scale can get there, so it is clamped first. The fraction is dropped: 10.9 gives 10.
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
} // namespace

ResizableCornerComponent::ResizableCornerComponent(const std::string& name, EMode mode, int minWidth, int minHeight,
                                                   int maxHeight)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mMode(mode), mMinWidth(minWidth),
      mMinHeight(minHeight), mMaxHeight(maxHeight)
{
    // Unscaled values for the time before the first press; ReadConstraints replaces them from the
    // members that keep the layout's numbers.
    mConstraints.mMinWidth = minWidth;
    mConstraints.mMinHeight = minHeight;
    setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
}

ResizableCornerComponent::~ResizableCornerComponent()
{
    if (SmartComponent* parent = mListenedParent.getComponent())
        parent->RemoveListener(this);
}

ResizableCornerComponent* ResizableCornerComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                           SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const std::string mode = Utils::GetStringAttribute("mode", node, style, shared.mStringConstants, "");
    const EMode chosen = mode == "uniform"      ? EMode::kUniform
                         : mode == "vertical"   ? EMode::kVertical
                         : mode == "horizontal" ? EMode::kHorizontal
                                                : EMode::kFree;
    return new ResizableCornerComponent(name, chosen, Limit("min-width", node, style, 0, shared),
                                        Limit("min-height", node, style, 0, shared),
                                        Limit("max-height", node, style, kNoLimit, shared));
}

SmartComponent* ResizableCornerComponent::SmartParent() const
{
    return dynamic_cast<SmartComponent*>(getParentComponent());
}

void ResizableCornerComponent::UpdateAfterChildrenLoading()
{
    SmartComponent* parent = SmartParent();
    // A repeated call with the same parent must not register twice; with a new parent the
    // listening moves over to it.
    if (parent == nullptr || parent == mListenedParent.getComponent())
        return;
    if (SmartComponent* old = mListenedParent.getComponent())
        old->RemoveListener(this);
    parent->AddListener(this);
    mListenedParent = parent;
}

void ResizableCornerComponent::onSmartComponentResized(SmartComponent* component)
{
    if (component == nullptr || component != SmartParent())
        return;
    // The corner keeps its own size: at 16 by 16 in a 400 by 300 parent it is placed at 384, 284.
    setBounds(component->getWidth() - getWidth(), component->getHeight() - getHeight(), getWidth(), getHeight());
}

float ResizableCornerComponent::RenderScale() const
{
    const OpenGLRenderState* state = GetOpenGLRenderState();
    return state != nullptr ? state->mRenderScale.load() : 1.0f;
}

int ResizableCornerComponent::RoomBelowParentTop(const SmartComponent& parent) const
{
    const std::vector<SDisplay> displays = (mDisplays != nullptr ? *mDisplays : JuceDisplayList::Desktop()).GetDisplays();
    // Without displays a panel whose top is at 200 gets -200, which ReadConstraints treats as no
    // room.
    if (displays.empty())
        return 0 - parent.getScreenPosition().y;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const SDisplay& display : displays)
    {
        top = std::min(top, display.mUserArea.getY());
        bottom = std::max(bottom, display.mUserArea.getBottom());
    }
    // This comes to the lowest bottom edge of the displays minus the panel's top: 1080 and a top
    // at 200 give 880. The horizontal position plays no part, so the lowest screen counts even if
    // the panel is on another.
    return top + (bottom - top) - parent.getScreenPosition().y;
}

void ResizableCornerComponent::ReadConstraints(SmartComponent& parent)
{
    // Sizes are computed from these bounds and the total mouse offset, so rounding does not add up
    // over a drag.
    mStartBounds = parent.getBounds();
    // 0 stands for no fixed ratio, which is also the result for a uniform panel that has no size
    // yet.
    mConstraints.mAspectRatio = mMode == EMode::kUniform && parent.getHeight() > 0 && parent.getWidth() > 0
                                    ? static_cast<double>(parent.getWidth()) / parent.getHeight()
                                    : 0.0;
    const double scale = RenderScale();
    const int room = RoomBelowParentTop(parent);
    mConstraints.mMinWidth = Truncated(mMinWidth * scale);
    // A panel whose top is below the lowest screen has no room: its minimum stays, and the
    // maximum is never below the minimum (nor below 1), so the clamps stay defined.
    const int minHeight = Truncated(mMinHeight * scale);
    mConstraints.mMinHeight = room > 0 ? std::min(minHeight, room) : minHeight;
    // With a minimum of 100 and a room of -200 the maximum becomes 100 too, so the height stays at
    // 100 during the drag.
    mConstraints.mMaxHeight = std::max({std::min(Truncated(mMaxHeight * scale), room), mConstraints.mMinHeight, 1});
    mConstraints.mMaxWidth = kNoLimit;
}

juce::Rectangle<int> ResizableCornerComponent::SizeFor(juce::Point<int> delta, const SmartComponent& parent) const
{
    const SResizeConstraints& c = mConstraints;
    int w = std::clamp(mStartBounds.getWidth() + (mMode == EMode::kVertical ? 0 : delta.x), c.mMinWidth, c.mMaxWidth);
    int h = std::clamp(mStartBounds.getHeight() + (mMode == EMode::kHorizontal ? 0 : delta.y), c.mMinHeight,
                       c.mMaxHeight);
    const double a = c.mAspectRatio;
    if (w > 0 && h > 0 && a > 0.0)
    {
        const int currentWidth = parent.getWidth();
        const int currentHeight = parent.getHeight();
        // Compares the panel's present shape with the requested one. From 400 by 200 (ratio 2), a
        // drag of 50 down asks for 400 by 250: 2 is above 1.6, so the height leads and gives 500
        // by 250. A drag of 100 to the right asks for 500 by 200, which is 2.5, so the width leads
        // and gives the same size.
        if (currentHeight > 0 && std::abs(static_cast<double>(currentWidth) / currentHeight) >
                                     std::abs(static_cast<double>(w) / h))
        {
            // Relatively taller: the height leads.
            const int fromHeight = static_cast<int>(h * a);
            if (fromHeight >= c.mMinWidth && fromHeight <= c.mMaxWidth)
                return {mStartBounds.getX(), mStartBounds.getY(), fromHeight, h};
            // A width outside its limits is clamped and the height follows it: with a minimum
            // width of 600, 500 by 250 becomes 600 by 300.
            w = std::clamp(fromHeight, c.mMinWidth, c.mMaxWidth);
            h = static_cast<int>(w / a + 0.5);
        }
        else
        {
            h = static_cast<int>(w / a);
            if (h < c.mMinHeight || h > c.mMaxHeight)
            {
                // Here the width follows the clamped height: with a maximum height of 220, 500 by
                // 250 becomes 440 by 220.
                h = std::clamp(h, c.mMinHeight, c.mMaxHeight);
                w = static_cast<int>(a * h + 0.5);
            }
        }
    }
    return {mStartBounds.getX(), mStartBounds.getY(), w, h};
}

void ResizableCornerComponent::mouseDown(const juce::MouseEvent&)
{
    LoggedFailureOf(getName().toStdString(), "mouseDown", [&] {
        if (SmartComponent* parent = SmartParent())
            ReadConstraints(*parent);
    });
}

void ResizableCornerComponent::mouseDrag(const juce::MouseEvent& event)
{
    LoggedFailureOf(getName().toStdString(), "mouseDrag", [&] {
        SmartComponent* parent = SmartParent();
        if (parent == nullptr)
            return;
        // Both points are relative to the corner where it stands now, so its own movement with the
        // parent cancels out.
        const juce::Point<float> offset = event.position - event.mouseDownPosition;
        parent->setBounds(SizeFor({juce::roundToInt(offset.x), juce::roundToInt(offset.y)}, *parent));
    });
}

void ResizableCornerComponent::mouseUp(const juce::MouseEvent&)
{
    CTiming timing("Reload Cache after ResizableCornerComponent change", 2, true);
}

void ResizableCornerComponent::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    // During a drag the handle counts as hovered, even if a limit has stopped the panel and the
    // pointer has moved off it.
    const bool dragging = isMouseButtonDown(true);
    getLookAndFeel().drawCornerResizer(graphics, getWidth(), getHeight(), dragging || isMouseOver(true), dragging);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateResizableCornerComponent(const SWidgetArgs& args)
{
    // mShared is dereferenced here, so it has to be set. The new component comes back as a raw
    // pointer that the caller must own.
    return ResizableCornerComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
