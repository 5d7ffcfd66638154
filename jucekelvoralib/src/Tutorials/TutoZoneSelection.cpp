/*
 * Lets the user edit a list of rectangles with the mouse and paints the area outside them dark.
 * The list is kept in content coordinates while mouse events arrive in component coordinates, so
 * the current scroll offset converts between them. A press picks a mode and a zone, dragging only
 * records an offset, and the release applies it to the list and returns to the idle mode. Deletion
 * waits for a menu, whose answer may come after the list has changed or the overlay is gone.
 */
#include "jucekelvoralib/src/Tutorials/TutoZoneSelection.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Tutorials/TutoViewportLink.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace TutorialFocusNames = WidgetBatchNames::TutorialFocusNames;
namespace Zone = TutoZoneGeometry;
using DeclarativeUI::e_void_int;
using DeclarativeUI::SlotOf;

TutoZoneSelection::TutoZoneSelection(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name), mMenuPresenter(AsyncMenuPresenter())
{
    // The zones are drawn from the visible area at each paint: a scroll only repaints.
    RegisterSlot(TutorialFocusNames::kViewportScrolled, e_void_int, SlotOf<e_void_int>([this](int) { repaint(); }));
}

TutoZoneSelection::~TutoZoneSelection() = default;

TutoZoneSelection* TutoZoneSelection::Create(const XmlTools::Node* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    // Held by a unique_ptr until linked, so that a throwing link frees it; ownership then passes
    // to the caller with the raw pointer.
    auto selection = std::make_unique<TutoZoneSelection>(name);
    selection->mZoomable = TutoViewportLink::Link(node, *selection, shared, __FILE__, __LINE__);
    return selection.release();
}

void TutoZoneSelection::SetZones(const juce::RectangleList<int>& zones)
{
    mZones = zones;
    repaint();
}

// Asked for at each event and paint instead of being stored, because the content scrolls on its
// own. The safe pointer gives null once the viewport has been deleted.
int TutoZoneSelection::ScrollOffset() const
{
    return TutoViewportLink::ScrollOffset(mZoomable.getComponent());
}

juce::MouseCursor TutoZoneSelection::CursorFor(Zone::EArea area)
{
    switch (area)
    {
    case Zone::kInside:
        return juce::MouseCursor::DraggingHandCursor;
    case Zone::kRightEdge:
        return juce::MouseCursor::RightEdgeResizeCursor;
    case Zone::kBottomEdge:
        return juce::MouseCursor::BottomEdgeResizeCursor;
    case Zone::kTopEdge:
        return juce::MouseCursor::TopEdgeResizeCursor;
    case Zone::kLeftEdge:
        return juce::MouseCursor::LeftEdgeResizeCursor;
    case Zone::kNoArea:
        break;
    }
    return juce::MouseCursor::NormalCursor;
}

// ---- The mouse ----

void TutoZoneSelection::mouseMove(const juce::MouseEvent& event)
{
    const juce::Point<int> at = event.getPosition();
    const int scroll = ScrollOffset();
    for (const juce::Rectangle<int>& zone : mZones)
    {
        // The first zone hit decides. Without the return, a later zone that misses would set the
        // normal cursor again.
        const Zone::EArea area = Zone::HoverArea(zone, scroll, at);
        setMouseCursor(CursorFor(area));
        if (area != Zone::kNoArea)
            return;
    }
}

void TutoZoneSelection::ShowDeleteMenu(const juce::Rectangle<int>& zone)
{
    SMenuOptions options;
    options.mAtMousePosition = true;
    // The menu answers later, so the overlay is held by a safe pointer and the zone by value: a
    // reference into mZones could dangle by then.
    juce::Component::SafePointer<TutoZoneSelection> self(this);
    mMenuPresenter->Show(*this, {SMenuItem(kDeleteItem, "Delete")},
                         [self, zone](int chosen) {
                             if (self == nullptr || chosen != kDeleteItem)
                                 return;
                             // The zones may have been replaced while the menu was open.
                             for (const juce::Rectangle<int>& present : self->mZones)
                                 if (present == zone)
                                 {
                                     // Subtracting changes the list being iterated, so the loop
                                     // must end here.
                                     self->mZones.subtract(zone);
                                     self->repaint();
                                     return;
                                 }
                         },
                         options);
}

void TutoZoneSelection::mouseDown(const juce::MouseEvent& event)
{
    const juce::Point<int> at = event.getPosition();
    const int scroll = ScrollOffset();
    if (event.mods.isRightButtonDown())
    {
        for (const juce::Rectangle<int>& zone : mZones)
            if (Zone::Contains(Zone::kInside, zone, scroll, at))
            {
                Guarded("mouseDown", [&] { ShowDeleteMenu(zone); });
                return;
            }
    }
    else
    {
        for (int index = 0; index < mZones.getNumRectangles(); ++index)
        {
            const Zone::EArea area = Zone::PressArea(mZones.getRectangle(index), scroll, at);
            if (area == Zone::kNoArea)
                continue;
            mDragMode = area;
            setMouseCursor(CursorFor(area));
            mActiveZone = index;
            mHasActiveZone = true;
            return;
        }
    }
    // Nothing was hit: the point, still in component coordinates, becomes a corner of a new zone.
    // A right press can also land here, but mouseUp ignores its release.
    mDragMode = Zone::kNoArea;
    mDragStart = at;
    mHasDragStart = true;
}

void TutoZoneSelection::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || mDragMode == Zone::kNoArea)
        return;
    // Measured from the press, not from the previous event, so roundings do not add up. A right
    // edge pressed at x 100 and held at 112.4 gives an offset of 12, and y stays 0.
    const juce::Point<float> distance = event.position - event.mouseDownPosition;
    const float dx = std::round(distance.x);
    const float dy = std::round(distance.y);
    if (mDragMode == Zone::kInside)
        mDragOffset = {dx, dy};
    else if (mDragMode == Zone::kRightEdge || mDragMode == Zone::kLeftEdge)
        mDragOffset.x = dx;
    else
        mDragOffset.y = dy;
    repaint();
}

void TutoZoneSelection::FinishDrag(juce::Point<int> release)
{
    const int scroll = ScrollOffset();
    // A release on the very point of the press draws nothing. With a scroll of 200, a drag from
    // (10, 20) to (60, 80) spans (10, 220) to (60, 280) in the content.
    if (mDragMode == Zone::kNoArea && mHasDragStart && release != mDragStart)
    {
        const juce::Rectangle<int> drawn =
            Zone::Spanned(mDragStart.translated(0, scroll), release.translated(0, scroll));
        mDragStart = drawn.getPosition();
        // The list ignores an empty rectangle and keeps its members from overlapping, so a zone
        // drawn across others may be stored in pieces.
        mZones.add(drawn);
        mHasDragStart = false;
    }
    else if (mHasActiveZone && mDragMode != Zone::kNoArea && mActiveZone < mZones.getNumRectangles())
    {
        const juce::Rectangle<int> zone = mZones.getRectangle(mActiveZone);
        // The old rectangle goes first, or the list would keep the area the zone has left. This
        // reorders the list, so mActiveZone serves for one drag only.
        mZones.subtract(zone);
        mZones.add(Zone::Dragged(zone, mDragMode, static_cast<int>(mDragOffset.x), static_cast<int>(mDragOffset.y)));
    }
}

void TutoZoneSelection::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown())
        return;
    FinishDrag(event.getPosition());
    mDragMode = Zone::kNoArea;
    mDragOffset = {};
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

void TutoZoneSelection::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (!TutoViewportLink::ForwardWheel(mZoomable.getComponent(), event, wheel))
        SmartComponent::mouseWheelMove(event, wheel);
}

// ---- Drawing ----

void TutoZoneSelection::paint(juce::Graphics& graphics)
{
    const int scroll = ScrollOffset();
    juce::RectangleList<int> dark;
    juce::Rectangle<int> visible;
    // Without a viewport the whole overlay is darkened; with one that reports no visible area
    // nothing is, and only the outlines are drawn.
    if (mZoomable == nullptr)
        dark.add(getLocalBounds());
    else if (TutoViewportLink::VisibleArea(mZoomable.getComponent(), visible))
        dark.add(visible);
    for (int index = mZones.getNumRectangles(); --index >= 0 && !dark.isEmpty();)
        dark.subtract(mZones.getRectangle(index));
    graphics.setColour(juce::Colour(kDarkColour));
    for (const juce::Rectangle<int>& area : dark)
        graphics.fillRect(area.translated(0, -scroll));
    graphics.setColour(juce::Colour(kOutlineColour));
    for (const juce::Rectangle<int>& zone : mZones)
    {
        const juce::Rectangle<int> shown = zone.translated(0, -scroll);
        graphics.fillRect(shown.withHeight(1));
        graphics.fillRect(shown.withTop(shown.getBottom() - 1));
        graphics.fillRect(shown.withWidth(1));
        graphics.fillRect(shown.withLeft(shown.getRight() - 1));
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// args.mShared is dereferenced here, so it must be set.
SmartComponent* CreateTutoZoneSelection(const SWidgetArgs& args)
{
    return TutoZoneSelection::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
