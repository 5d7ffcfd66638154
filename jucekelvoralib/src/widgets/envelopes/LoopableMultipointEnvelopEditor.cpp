// The loopable envelope editor: its loop parameters, pins, band and the indices kept valid.

#include "jucekelvoralib/src/widgets/envelopes/LoopableMultipointEnvelopEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// Marks a role that no parameter has taken. It must stay equal to the defaults of the three id
// fields in the header.
constexpr uint32_t kNoId = 0xFFFFFFFFu;
// The points' highlight before the layout sets one: transparent white, so that a layout's
// opaque white stays white.
const juce::Colour kLoopableUnsetHighlight(0x00FFFFFFu);
}

SmartComponent* LoopableMultipointEnvelopEditor::Create(const XmlTools::Node* node, const std::string& name,
                                                        SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    auto editor = std::make_unique<LoopableMultipointEnvelopEditor>(name, shared.mBuilder, params.mParamIds);
    // The names must be in place before ReadAttributes, which finds the sustain, loop start and
    // display parameters by name.
    editor->mParamNames = params.mParamNames;
    editor->ReadAttributes(node, shared);
    // The factory hands out a raw pointer, so ownership passes to the caller.
    return editor.release();
}

LoopableMultipointEnvelopEditor::LoopableMultipointEnvelopEditor(const std::string& name,
                                                                 IParameterControllerGenerator* generator,
                                                                 const std::vector<uint32_t>& ids)
    : BasicMultiPointEnvelopEditor(name, generator, ids),
      mStartPin(std::make_unique<LooperPin>(name + "StartPin", LooperPin::kStart, this)),
      mEndPin(std::make_unique<LooperPin>(name + "EndPin", LooperPin::kEnd, this))
{
}

LoopableMultipointEnvelopEditor::~LoopableMultipointEnvelopEditor()
{
    // The pins are owned by this class's unique_ptrs, so they leave the child list before those
    // members are destroyed.
    removeChildComponent(mStartPin.get());
    removeChildComponent(mEndPin.get());
}

void LoopableMultipointEnvelopEditor::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    // Set before the base reads the node, so a highlight from the layout can replace it. If it
    // survives, UpdateAfterChildrenLoading and AddPoint swap it for the segment colour.
    mPointAttributes.mHighlightColour = kLoopableUnsetHighlight;
    BasicMultiPointEnvelopEditor::ReadAttributes(node, shared);
    // Names and controlled parameters are paired by position, so the loop stops at the shorter
    // list. The match is on part of the name, so a prefix does no harm, and a later parameter with
    // a matching name replaces an earlier one.
    for (size_t p = 0; p < mParamNames.size() && p < GetControlledParams().size(); ++p)
    {
        const std::string& name = mParamNames[p];
        const uint32_t id = GetControlledParams()[p].mParamId;
        if (name.find("Sustain Point") != std::string::npos)
            mSustainId = id;
        else if (name.find("Loop Start") != std::string::npos)
            mLoopStartId = id;
        else if (name.find("Display Sust Point") != std::string::npos)
            mDisplaySustainId = id;
    }
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // A field keeps its default when neither the node nor its predefined style has the attribute.
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        if (const XmlTools::Attribute* found = Utils::FindAttribute(attribute, node, style))
            field = CSingleton<KColour>::Instance()->GetColourFromAttribute(found, shared);
    };
    colour("pin-color", mPinColour);
    colour("loop-color", mLoopColour);
    if (const auto size = Utils::EvaluateNumericAttribute("pin-size", node, style, shared.mConstants); size.first)
        mPinSize = static_cast<float>(size.second);
    if (const XmlTools::Attribute* empty = Utils::FindAttribute("support-empty-loop", node, style))
        mSupportEmptyLoop = XmlTools::GetBoolAttributeWithConstants(empty, "support-empty-loop", shared.mConstants);
}

// ---- Parameters ----

bool LoopableMultipointEnvelopEditor::HasParam(uint32_t id) const
{
    // The marker is rejected before the lookup, so an unassigned role never reaches the parameter
    // list.
    return id != kNoId && GetParamIdxFromId(id) >= 0;
}

int LoopableMultipointEnvelopEditor::StepIndexOf(uint32_t id)
{
    // A role without a parameter reads as index 0, so callers need no test of their own.
    return HasParam(id) ? GetParamController(id)->GetItemIndex() : 0;
}

void LoopableMultipointEnvelopEditor::WriteIndex(uint32_t id, int index)
{
    // Without a parameter the write is dropped, while the caller's own index still changes. The
    // loop can therefore be edited on screen even when one of its roles is unbound.
    if (HasParam(id))
        SetParamValueById(id, false, IndexValue(index));
}

// ---- Pins ----

int LoopableMultipointEnvelopEditor::PinSize() const
{
    // The size is a fraction of the editor's height, cut down to whole pixels: 0.07 of a height of
    // 150 is 10.5 and gives 10.
    return static_cast<int>(mPinSize * static_cast<float>(getHeight()));
}

int LoopableMultipointEnvelopEditor::CentreX(int index) const
{
    const DraggablePoint* point = index >= 0 && index < mNbPoints ? GetPoint(index) : nullptr;
    // Returns -1 for an index that names no point. The half width is an integer division: a point
    // at x 30 with width 9 has its centre at 34.
    return point == nullptr ? -1 : point->getX() + point->getWidth() / 2;
}

void LoopableMultipointEnvelopEditor::PlacePin(int kind)
{
    const int w = PinSize();
    // The start pin has its left edge on its point and the end pin its right edge, so both lie
    // inside the loop. With centres at 100 and 300 and a size of 14, they cover 100 to 114 and 286
    // to 300. PaintOverlay relies on this.
    if (kind == LooperPin::kStart)
        mStartPin->setBounds(CentreX(mLoopStart), 0, w, w);
    else
        mEndPin->setBounds(CentreX(mLoopEnd) - w, 0, w, w);
    repaint();
}

LoopableMultipointEnvelopEditor::LooperPin::LooperPin(const std::string& name, int kind,
                                                      LoopableMultipointEnvelopEditor* owner)
    : SmartComponent(name), mKind(kind), mOwner(owner)
{
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

void LoopableMultipointEnvelopEditor::LooperPin::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    mOrigin = getPosition();
    // The first pin pressed owns the drag until it is released. A second pin pressed meanwhile
    // does not take over, and its drag events are ignored.
    if (mOwner->mDraggedPin == -1)
        mOwner->mDraggedPin = mKind;
}

void LoopableMultipointEnvelopEditor::LooperPin::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    if (mOwner->mDraggedPin == mKind)
        mOwner->mDraggedPin = -1;
}

void LoopableMultipointEnvelopEditor::LooperPin::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    if (mOwner->mDraggedPin != mKind)
        return;
    // The travel is added to the position saved at the press and not to the current one, since the
    // pin moves during the drag and the distance would be counted twice.
    const int x = mOrigin.x + juce::roundToInt(event.position.x - event.mouseDownPosition.x);
    mOwner->Guarded("LooperPin mouseDrag", [&] { mOwner->DragPinTo(mKind, x); });
}

void LoopableMultipointEnvelopEditor::DragPinTo(int kind, int x)
{
    // The pin goes to the point whose centre is nearest to x. The comparison is strict, so a tie
    // goes to the lower index: with centres at 0, 50 and 120, x 90 gives point 2 and x 85 gives
    // point 1. With fewer than two points the result stays 0.
    int nearest = 0;
    if (mNbPoints >= 2)
    {
        int best = std::numeric_limits<int>::max();
        for (int i = 0; i < mNbPoints; ++i)
            if (std::abs(CentreX(i) - x) < best)
            {
                best = std::abs(CentreX(i) - x);
                nearest = i;
            }
    }
    if (kind == LooperPin::kStart)
    {
        // Most drag steps can end here: the parameter is written just when the nearest point
        // differs from the current index.
        if (nearest == mLoopStart)
            return;
        // The start stops at the end pin, or one point before it when empty loops are not allowed.
        // With the end on 3, a drag to point 5 gives 2, or 3 with empty loops. The member is set
        // before the write, so if the write comes back through OnParamValueChanged,
        // LoopStartChanged finds nothing to do.
        mLoopStart = std::min(nearest, mSupportEmptyLoop ? mLoopEnd : mLoopEnd - 1);
        WriteIndex(mLoopStartId, mLoopStart);
    }
    else
    {
        if (nearest == mLoopEnd)
            return;
        // The end is first kept behind the start, then off the last point. With six points and the
        // start on 2, without empty loops, a drag to point 5 gives 4 and a drag to point 0 gives
        // 3.
        mLoopEnd = std::min(std::max(nearest, mSupportEmptyLoop ? mLoopStart : mLoopStart + 1), mNbPoints - 2);
        WriteIndex(mSustainId, mLoopEnd);
    }
    // The pin snaps to its point's column, so it does not rest where the mouse left it.
    PlacePin(kind);
}

// ---- Lifecycle and painting ----

void LoopableMultipointEnvelopEditor::UpdateAfterChildrenLoading()
{
    BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading();
    for (int i = 0; i < mNbPoints; ++i)
        if (GetPoint(i)->GetHighlightColour() == kLoopableUnsetHighlight)
            GetPoint(i)->SetHighlightColour(mOwnSegmentColour);
    const int w = PinSize();
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
    {
        pin->setSize(w, w);
        pin->setVisible(true);
        // addChildComponent leaves the visibility flag alone, which is why it is set beforehand.
        addChildComponent(*pin);
    }
    // The display parameter comes first because LoopEndChanged takes a different path depending on
    // mLoopShown, which this call sets.
    OnParamValueChanged(mDisplaySustainId);
    OnParamValueChanged(mSustainId);
    OnParamValueChanged(mLoopStartId);
    // The sustain change reads the loop start without placing its pin.
    PlacePin(LooperPin::kStart);
    PlacePin(LooperPin::kEnd);
}

void LoopableMultipointEnvelopEditor::LayoutChildren()
{
    // The base must lay out the points first, since PlacePin reads their positions.
    BasicMultiPointEnvelopEditor::LayoutChildren();
    const int w = PinSize();
    mStartPin->setSize(w, w);
    mEndPin->setSize(w, w);
    PlacePin(LooperPin::kStart);
    PlacePin(LooperPin::kEnd);
}

void LoopableMultipointEnvelopEditor::PaintOverlay(juce::Graphics& graphics)
{
    BasicMultiPointEnvelopEditor::PaintOverlay(graphics);
    if (!mLoopShown || !mStartPin->isVisible() || !mEndPin->isVisible())
        return;
    const float sx = static_cast<float>(mStartPin->getX());
    const float sw = static_cast<float>(mStartPin->getWidth());
    const int sh = mStartPin->getHeight();
    const float ex = static_cast<float>(mEndPin->getX());
    const float h = static_cast<float>(getHeight());
    graphics.setColour(mLoopColour);
    // The band runs from the start pin's left edge to the end pin's right edge: with pins at 100
    // and 286, both 14 wide, it is 200 wide. It begins at half the pin height, and the part that
    // reaches below the editor is clipped.
    graphics.fillRect(sx, static_cast<float>(sh / 2), ex + sw - sx, h);
    graphics.setColour(mPinColour);
    graphics.drawLine(sx, 0.0f, sx, h, 1.77f);
    graphics.drawLine(ex + sw, 0.0f, ex + sw, h, 1.77f);
    if (graphics.getClipBounds().isEmpty())
        return;
    const float half = static_cast<float>(sh) / 2.0f;
    juce::Path flags;
    // Each flag has its upright side on the loop's edge and its tip pointing into the loop at half
    // the pin height.
    flags.addTriangle(sx, 0.0f, sx + sw, half, sx, static_cast<float>(sh));
    flags.addTriangle(ex + sw, 0.0f, ex + sw, static_cast<float>(sh), ex, half);
    graphics.fillPath(flags);
}

// ---- The loop ----

void LoopableMultipointEnvelopEditor::OnParamValueChanged(uint32_t paramId)
{
    Guarded("OnParamValueChanged", [&] {
        // This test has to come first: unassigned roles hold the same marker, so it would
        // otherwise match one of them and reach GetParamController with an id that names nothing.
        if (paramId == kNoId)
            return;
        if (paramId == mSustainId)
            LoopEndChanged();
        else if (paramId == mLoopStartId)
            LoopStartChanged();
        else if (paramId == mDisplaySustainId)
            SetLoopShown(GetParamController(paramId)->GetValue() > 0.0f);
        else
            BasicMultiPointEnvelopEditor::OnParamValueChanged(paramId);
    });
}

void LoopableMultipointEnvelopEditor::LoopStartChanged()
{
    const int n = mNbPoints;
    const int s = StepIndexOf(mLoopStartId);
    const int e = StepIndexOf(mSustainId);
    // The end is taken from its parameter even when the start has not moved, so the two members
    // agree with the parameters before they are compared.
    mLoopEnd = e;
    if (s == mLoopStart)
        return;
    const bool valid = s < e || (s == e && mSupportEmptyLoop);
    const int beforeEnd = std::max(mSupportEmptyLoop ? e : e - 1, 0);
    if (valid && e < n - 1)
        mLoopStart = s;
    else if (!valid && e < n - 1)
    {
        // The start was moved onto or past the end, so here the end gives way. With six points and
        // the end on 3, a start of 3 moves the end to 4; with empty loops, a start of 4 moves the
        // end to 4. LoopEndChanged settles the same conflict the other way round.
        mLoopStart = s;
        mLoopEnd = mSupportEmptyLoop ? s : s + 1;
        WriteIndex(mSustainId, mLoopEnd);
        PlacePin(LooperPin::kEnd);
    }
    else
    {
        mLoopStart = beforeEnd;
        WriteIndex(mLoopStartId, mLoopStart);
    }
    PlacePin(LooperPin::kStart);
}

void LoopableMultipointEnvelopEditor::LoopEndChanged()
{
    const int n = mNbPoints;
    mLoopStart = StepIndexOf(mLoopStartId);
    const int e = StepIndexOf(mSustainId);
    if (!mLoopShown)
    {
        // The last point cannot hold the sustain, so it goes to the point before and the parameter
        // is corrected. In the other case the parameter already has the value and is not written
        // again.
        if (e == n - 1)
            SetSustainPoint(e - 1, true);
        else
            SetSustainPoint(e, false);
        return;
    }
    if (e == mLoopEnd)
        return;
    if (e > mLoopStart)
    {
        // The end may not reach the last point. With six points, a value of 5 is brought back to 4
        // and written to the parameter.
        if (e >= n - 1)
        {
            mLoopEnd = n - 2;
            WriteIndex(mSustainId, mLoopEnd);
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "[MSEG] Pt ", mLoopEnd);
        }
        else
            mLoopEnd = e;
        PlacePin(LooperPin::kEnd);
    }
    else if (mLoopStart > 0 || mSupportEmptyLoop)
    {
        mLoopEnd = e;
        // A loop end on the first point leaves the start there too, never before it.
        mLoopStart = std::max(mSupportEmptyLoop ? e : e - 1, 0);
        WriteIndex(mLoopStartId, mLoopStart);
        PlacePin(LooperPin::kStart);
        PlacePin(LooperPin::kEnd);
    }
    else
    {
        // The start is on the first point and cannot go lower, so the requested end is refused and
        // the smallest loop, 0 to 1, is written back.
        mLoopEnd = mLoopStart + 1;
        WriteIndex(mSustainId, mLoopEnd);
        PlacePin(LooperPin::kEnd);
    }
}

void LoopableMultipointEnvelopEditor::SetSustainPoint(int index, bool write)
{
    const int n = mNbPoints;
    // The first and last points are refused, and the earlier sustain point then stays as it is.
    if (index <= 0 || index >= n - 1)
        return;
    const int old = mLoopEnd;
    // The start is kept before the sustain point even while the loop is hidden, so the indices are
    // in order when it is shown again.
    if (mLoopStart >= index && mLoopStart > 0)
    {
        mLoopStart = index - 1;
        WriteIndex(mLoopStartId, mLoopStart);
    }
    mLoopEnd = index;
    if (!mLoopShown)
    {
        // The old image is switched off before the new one is switched on. When both are the same
        // point, the reverse order would leave it without its image. The old index is checked
        // because points may have gone since it was stored.
        if (old >= 0 && old < n && GetPoint(old) != nullptr)
            GetPoint(old)->SetDisplayImage(false);
        GetPoint(index)->SetDisplayImage(true);
    }
    // Callers pass false when the parameter already holds the index or they have just written it.
    if (write)
        WriteIndex(mSustainId, index);
    repaint();
}

void LoopableMultipointEnvelopEditor::SetLoopShown(bool shown)
{
    mLoopShown = shown;
    // The sustain image and the pins exclude each other: showing the loop takes the image off the
    // end point, and hiding it puts the image back.
    if (mLoopEnd >= 0 && mLoopEnd < mNbPoints - 1 && mStatus == 3 && GetPoint(mLoopEnd) != nullptr)
        GetPoint(mLoopEnd)->SetDisplayImage(!shown);
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
    {
        if (shown)
        {
            // The pin is placed whatever the status, but it is raised and enabled just in status
            // 3. In any other status mLoopShown is still remembered, and SetStatus applies it by
            // calling this method again.
            PlacePin(pin->GetKind());
            if (mStatus == 3)
            {
                // The false argument keeps the pin from taking the keyboard focus when it is
                // raised.
                pin->toFront(false);
                pin->setVisible(true);
                pin->setEnabled(true);
            }
        }
        else
        {
            pin->toBack();
            pin->setVisible(false);
            pin->setEnabled(false);
        }
    }
    repaint();
}

void LoopableMultipointEnvelopEditor::SetStatus(int status)
{
    BasicMultiPointEnvelopEditor::SetStatus(status);
    if (mStartPin == nullptr || mEndPin == nullptr)
        return;
    if (status == 3)
    {
        SetLoopShown(mLoopShown);
        SendLastPointPosition();
        return;
    }
    // The pins are hidden here without touching mLoopShown, so a return to status 3 restores the
    // mode that was set.
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
    {
        pin->setEnabled(false);
        pin->setVisible(false);
    }
}

void LoopableMultipointEnvelopEditor::EmitPointMoved(int index)
{
    if (index < 0 || index > mNbPoints - 1)
        return;
    mPointMoved(index);
    if (mStartPin == nullptr)
        return;
    // A pin has no position of its own, so it must be placed again when the point beneath it
    // moves.
    if (index == mLoopStart)
        PlacePin(LooperPin::kStart);
    else if (index == mLoopEnd)
        PlacePin(LooperPin::kEnd);
}

void LoopableMultipointEnvelopEditor::OnPointDoubleClicked(DraggablePoint* /*point*/, int index,
                                                           const juce::MouseEvent& /*event*/)
{
    // This replaces the base editor's value reset: in sustain mode a double click chooses the
    // sustain point, and in loop mode it does nothing.
    if (mLoopShown)
        return;
    Guarded("OnPointDoubleClicked", [&] { SetSustainPoint(index, true); });
}

int LoopableMultipointEnvelopEditor::AddPoint(int pixelX, int pixelY, bool notify, float leftTension,
                                              float rightTension)
{
    const int k = BasicMultiPointEnvelopEditor::AddPoint(pixelX, pixelY, notify, leftTension, rightTension);
    const int n = mNbPoints;
    if (mZeroLastY && isShowing() && notify)
    {
        mY[static_cast<size_t>(n - 1)] = 0.0f;
        // Point i has its y in slot 2 * i + 1, so with five points the last one is written to slot
        // 9.
        WriteAt(2 * (n - 1) + 1, 0.0f);
        UpdatePointPosition(n - 1);
    }
    // Points made after loading missed the swap in UpdateAfterChildrenLoading, so the placeholder
    // highlight is replaced here.
    if (DraggablePoint* last = GetPoint(n - 1); last != nullptr && last->GetHighlightColour() == kLoopableUnsetHighlight)
        last->SetHighlightColour(mOwnSegmentColour);
    SetEditable(mStatus == 3);
    // Just an insertion with notify shifts the loop. SetNbPoints adds its points with notify off
    // and leaves the loop indices alone.
    if (k >= 0 && notify)
    {
        // Indices at or after the new point move up by one: inserting at 2 turns a loop of 1 to 3
        // into 1 to 4. The end goes first so that the start never catches up with it: for a loop
        // of 2 to 3 and an insertion at 1, the end becomes 4 before the start becomes 3.
        if (mLoopEnd >= k)
        {
            WriteIndex(mSustainId, mLoopEnd + 1);
            if (mLoopShown)
            {
                ++mLoopEnd;
                PlacePin(LooperPin::kEnd);
            }
            else
                SetSustainPoint(mLoopEnd + 1, false);
        }
        if (mLoopStart >= k)
        {
            ++mLoopStart;
            WriteIndex(mLoopStartId, mLoopStart);
            PlacePin(LooperPin::kStart);
        }
    }
    return k;
}

void LoopableMultipointEnvelopEditor::RemovePoint(int index, bool notify)
{
    const int before = mNbPoints;
    BasicMultiPointEnvelopEditor::RemovePoint(index, notify);
    // The base returns nothing, so an unchanged count is the sign that it refused the removal. The
    // loop must then stay as it is.
    if (index <= 0 || !notify || mNbPoints == before)
        return;
    // The reverse order of AddPoint: the start goes down before the end, so the two do not meet on
    // the way. Removing point 2 from a loop of 2 to 4 gives 1 to 3. As index is at least 1 here,
    // the start cannot fall below 0.
    if (mLoopStart >= index)
    {
        --mLoopStart;
        WriteIndex(mLoopStartId, mLoopStart);
        PlacePin(LooperPin::kStart);
    }
    if (mLoopEnd >= index)
    {
        WriteIndex(mSustainId, mLoopEnd - 1);
        if (!mLoopShown)
            SetSustainPoint(mLoopEnd - 1, false);
        else
        {
            --mLoopEnd;
            PlacePin(LooperPin::kEnd);
        }
    }
}

void LoopableMultipointEnvelopEditor::SetNbPoints(int count)
{
    const int n = mNbPoints;
    if (count == n)
        return;
    // The size test covers a call made before the points exist; the origin is used then.
    const juce::Point<int> last = static_cast<int>(mPoints.size()) >= n && n > 0 ? PointCentre(n - 1)
                                                                                  : juce::Point<int>{};
    if (count > n)
    {
        for (int i = n; i < count; ++i)
            if (AddPoint(last.x, last.y, false, 0.5f, 0.5f) < 0)
                break;
        // The new points were all stacked on the old last point, so the final one now takes its x
        // from its parameter. mNbPoints is used instead of count because AddPoint may have stopped
        // the loop early.
        mX[static_cast<size_t>(mNbPoints - 1)] = GetPointXFromParam(mNbPoints - 1);
        UpdatePointPosition(mNbPoints - 1);
        return;
    }
    // The last point object is kept while its values are replaced: it copies its neighbour, and
    // the neighbour is removed. Going from five points to three, point 4 takes the values of 3 and
    // 3 goes, then the same happens with 2, which leaves the values of 0, 1 and 2. Notify is off,
    // so RemovePoint does not shift the loop.
    for (int j = n - 1; j > count - 1 && j >= 1 && mNbPoints > mMinPoints; --j)
    {
        mX[static_cast<size_t>(j)] = mX[static_cast<size_t>(j - 1)];
        mY[static_cast<size_t>(j)] = mY[static_cast<size_t>(j - 1)];
        RemovePoint(j - 1, false);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateLoopableMultipointEnvelopEditor(const SWidgetArgs& args)
{
    // The shared state is dereferenced here, so args.mShared must be set.
    return LoopableMultipointEnvelopEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
