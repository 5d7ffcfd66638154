// The result list's clicks, keys and drags: a click is recognised on release and reported
// once the double-click time has passed, with the modifiers it was made with.

#include "jucekelvoralib/src/widgets/lists/ResultList.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// ---- Clicks and keys ----

void ResultList::mouseDown(const juce::MouseEvent& event)
{
    // The list may be deleted while the base class handles the event, so members are touched only
    // after this pointer has been checked. The same pattern guards the other handlers here.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(event);
    if (self != nullptr && isEnabled() && getWantsKeyboardFocus() && isShowing())
        grabKeyboardFocus();
}

void ResultList::mouseUp(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseUp(event);
    if (self == nullptr || !isEnabled())
        return;
    GuardGui(*this, "mouseUp", [&] {
        // The release that ends a drag is not a click; it only clears the flag so that the next
        // drag can start.
        if (mDragging)
        {
            mDragging = false;
            return;
        }
        const int count = static_cast<int>(mRowModel.GetRowCount());
        const int at = GetRowAt(event.position.y);
        const auto now = mClock();
        // mHasClicked keeps the first click from being compared with a time that no click has set.
        // With a timeout of 400 ms and releases at 0 and 200, a delayed list returns here and its
        // running timer reports one double click at 400. A list without delay reports a single
        // click at 0, carries on, and reports the double click at 200.
        if (mHasClicked && now - mLastClickTime <
                               std::chrono::milliseconds(juce::MouseEvent::getDoubleClickTimeout()))
        {
            mPending.mDoubleClickSeen = true;
            if (mDelayedClick)
                return;
        }
        // A release outside the rows starts no click and leaves the last click time alone.
        if (at < 0 || at >= count)
            return;
        mHasClicked = true;
        mLastClickTime = now;
        // The modifiers of the click itself: the report comes later. The library's rule on
        // this platform, kept: Control is the command key (it toggles a row) and the popup is
        // the right button alone.
        const juce::ModifierKeys mods = event.mods;
        mPending.mPopup = mods.isRightButtonDown();
        mPending.mCommand = mods.isCommandDown();
        mPending.mShift = mods.isShiftDown();
        mPending.mRow = at;
        mPending.mX = juce::roundToInt(event.position.x);
        StartPendingClick();
    });
}

void ResultList::StartPendingClick()
{
    // Waiting lets a second click turn the pending one into a double click. Starting the timer
    // again restarts the wait.
    if (mDelayedClick)
        startTimer(kClickTimer, juce::MouseEvent::getDoubleClickTimeout());
    else
        ReportPendingClick();
}

void ResultList::ReportPendingClick()
{
    // JUCE timers repeat until stopped, so without this the same click would be reported again and
    // again.
    stopTimer(kClickTimer);
    // Copied because the callbacks below may change mPending. A double click outranks the popup
    // button, which outranks a single click.
    const SPendingClick pending = mPending;
    const int kind = pending.mDoubleClickSeen ? kDoubleClick : pending.mPopup ? kPopupClick : kSingleClick;
    juce::Component::SafePointer<juce::Component> self(this);
    OnMouseClick(kind);
    if (self == nullptr)
        return;
    if (pending.mDoubleClickSeen && mDoubleClickedSignal != nullptr)
    {
        const auto signal = mDoubleClickedSignal;
        (*signal)();
        if (self == nullptr)
            return;
    }
    // Cleared last, because OnMouseClick still reads the row and modifiers from mPending. Leaving
    // the double-click mark set would turn the next click into a double click.
    mPending = SPendingClick{};
}

void ResultList::OnMouseClick(int kind)
{
    const int row = mPending.mRow;
    // The report can come well after the click, and the model may have lost rows meanwhile.
    if (row < 0 || row >= static_cast<int>(mRowModel.GetRowCount()))
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    // Modifiers count only for single clicks in a multi-selection list, and command wins over
    // shift. Both paths report the changed selection but no row click. Shift with nothing selected
    // falls through to a plain click, since there is no range to extend.
    if (kind == kSingleClick && mMultiSelection)
    {
        if (mPending.mCommand)
        {
            ToggleRowSelection(row);
            NotifySelectionChanged(mSelectedRows);
            return;
        }
        if (mPending.mShift && !mSelectedRows.empty())
        {
            SelectRange(row);
            NotifySelectionChanged(mSelectedRows);
            return;
        }
    }
    // A popup click leaves the selection as it is and sends no notification.
    if (kind == kPopupClick)
        return;
    // A row whose first column is empty is treated like one that cannot be clicked.
    if (!IsRowClickable(row) || mRowModel.GetRowText(static_cast<size_t>(row), 0).empty())
        return;
    mSelectedRows = {row};
    mHighlightedRow = -1;
    repaint();
    // Listeners get a copy, so one that changes the selection during the call does not alter the
    // list it is reading.
    const std::vector<int> selection = mSelectedRows;
    NotifySelectionChanged(selection);
    if (self == nullptr)
        return;
    if (kind == kSingleClick)
        mTextScrollElapsedMs = 0.0f;
    // Sent after the selection change, so a listener hears of the click when the row is already
    // the only selected one.
    NotifyRowClicked(row, kind == kDoubleClick);
}

bool ResultList::keyPressed(const juce::KeyPress& key)
{
    bool used = false;
    GuardGui(*this, "keyPressed", [&] {
        if (key.isKeyCode(juce::KeyPress::deleteKey))
        {
            if (mDeleteKeyEnabled)
            {
                NotifyDeleteRequested(mSelectedRows);
                // Only an enabled delete key counts as used; otherwise false is returned and the
                // key can travel on to parent components.
                used = true;
            }
            return;
        }
        const bool up = key.isKeyCode(juce::KeyPress::upKey);
        if (!up && !key.isKeyCode(juce::KeyPress::downKey))
            return;
        const int count = static_cast<int>(mRowModel.GetRowCount());
        if (count == 0)
            return;
        used = true;
        int target = 0;
        if (mSelectedRows.empty())
        {
            // With nothing selected, either arrow key starts at the first row.
            mSelectedRows = {0};
        }
        else
        {
            const int wanted = mSelectedRows.back() + (up ? -1 : 1);
            // The selection wraps at both ends: with 10 rows, down from row 9 wants 10 and lands
            // on 0, and up from 0 wants -1 and lands on 9. The jump is 10 in both cases, so the
            // speed factor is 10, against 1.5 for an ordinary step.
            target = wanted < 0 ? count - 1 : wanted >= count ? 0 : wanted;
            mSelectedRows = {target};
            const int jump = std::abs(wanted - target);
            const float speed = jump > 1 ? static_cast<float>(jump) : 1.5f;
            const int height = GetRowHeight();
            ScrollToRow(target, 3 * height,
                        static_cast<int>(std::min<double>(double(speed) * height, static_cast<double>(INT_MAX))));
        }
        // The key replaces a mouse click still waiting to be reported. The fresh mPending carries
        // no modifiers, so the row is reported as a plain single click. In a delayed list each
        // further key press restarts the wait, and quick steps report only the row they end on.
        stopTimer(kClickTimer);
        mPending = SPendingClick{};
        mPending.mRow = target;
        juce::Component::SafePointer<juce::Component> self(this);
        StartPendingClick();
        if (self != nullptr)
            repaint();
    });
    return used;
}

void ResultList::timerCallback(int timerId)
{
    GuardGui(*this, "timerCallback", [&] {
        if (timerId == kClickTimer)
            ReportPendingClick();
        else if (timerId == kTextScrollTimer)
            MoveTextScroll();
    });
}

// ---- Dragging rows out ----

void ResultList::mouseDrag(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(event);
    // mDragging stays set until the button is released, so one gesture starts at most one drag.
    if (self == nullptr || !mDragEnabled || mDragging)
        return;
    GuardGui(*this, "mouseDrag", [&] { StartDrag(event); });
}

void ResultList::StartDrag(const juce::MouseEvent& event)
{
    // Small movements during a click are not a drag: a distance of 6.4 rounds to 6 and is ignored,
    // while 6.6 rounds to 7 and starts one.
    if (juce::roundToInt(event.getDistanceFromDragStart()) < 7)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr)
        return;
    const int count = static_cast<int>(mRowModel.GetRowCount());
    const int row = GetRowAt(event.position.y);
    if (row < 0 || row >= count)
        return;
    // Set before the limits below are checked, so the release after a refused drag does not count
    // as a click either.
    mDragging = true;
    // The selection is changed only to work out which rows to drag. Both ways out below put this
    // copy back.
    const std::vector<int> kept = mSelectedRows;
    // The modifiers of the drag's own event, as the click recognition does.
    if (event.mods.isCommandDown())
        ToggleRowSelection(row);
    else if (event.mods.isShiftDown() && !mSelectedRows.empty())
        SelectRange(row);
    else if (!IsRowSelected(row))
    {
        mSelectedRows = {row};
        mHighlightedRow = -1;
        repaint();
    }
    if (mSelectedRows.empty() || static_cast<int>(mSelectedRows.size()) > GetMaxDraggedRows() || count == 0)
    {
        mSelectedRows = kept;
        return;
    }
    mDraggedRows = mSelectedRows;
    // Selection order depends on how the rows were picked; sorting makes the image show them in
    // list order.
    std::sort(mDraggedRows.begin(), mDraggedRows.end());
    int rowsInImage = 0;
    const juce::Image image = MakeDragImage(rowsInImage);
    const int height = GetRowHeight();
    const int downRow = std::clamp(GetRowAt(static_cast<float>(juce::roundToInt(event.mouseDownPosition.y))), 0, count);
    // If the pressed row is not among the dragged ones, for instance because command has just
    // deselected it, the last dragged row takes its place.
    const auto found = std::find(mDraggedRows.begin(), mDraggedRows.end(), downRow);
    const int position = found != mDraggedRows.end() ? static_cast<int>(found - mDraggedRows.begin())
                                                      : static_cast<int>(mDraggedRows.size()) - 1;
    // Puts the pointer at the middle of the pressed row's line in the image. With rows 3, 4 and 7
    // dragged, row 4 pressed and a row height of 20, position is 1 and the vertical offset is 10 -
    // 40 = -30.
    const juce::Point<int> offset(-juce::roundToInt(event.mouseDownPosition.x), height / 2 - height * (position + 1));
    mSelectedRows = kept;
    StartDraggingRows(*container, juce::ScaledImage(image), offset);
}

juce::Image ResultList::MakeDragImage(int& rowsInImage) const
{
    const int width = getWidth();
    const int height = GetRowHeight();
    const int inset = static_cast<int>(static_cast<float>(width) * 0.025f);
    // Limits the image to the rows that fit the maximum height, but keeps one row even when that
    // row alone is taller.
    rowsInImage = std::min(static_cast<int>(mDraggedRows.size()), std::max(1, kMaxDragImageHeight / height));
    const int imageWidth = std::max(1, width - inset);
    const int imageHeight = std::max(1, std::min(kMaxDragImageHeight, rowsInImage * height));
    juce::Image image(juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics graphics(image);
    graphics.fillAll(mInfos.mSelectedRowColour.withMultipliedAlpha(0.5f));
    graphics.setFont(RowFont());
    graphics.setColour(mInfos.mSelectedTextColour.withMultipliedAlpha(0.6f));
    const int count = static_cast<int>(mRowModel.GetRowCount());
    for (int i = 0; i < rowsInImage; ++i)
    {
        const int row = mDraggedRows[static_cast<size_t>(i)];
        // A row no longer in the model leaves its line blank, so the lines below keep the
        // positions that the drag offset counts on.
        if (row < 0 || row >= count)
            continue;
        const auto text = [&](size_t column) {
            return juce::String::fromUTF8(mRowModel.GetRowText(static_cast<size_t>(row), column).c_str());
        };
        // The first two columns share the image: at width 400 the inset is 10, so the first text
        // spans 10 to 200 and the second 200 to 390, the image's right edge.
        graphics.drawText(text(0), inset, i * height, width / 2 - inset, height, juce::Justification::centredLeft,
                          false);
        graphics.drawText(text(1), width / 2, i * height, width / 2 - inset, height,
                          juce::Justification::centredLeft, false);
    }
    return image;
}

} // namespace JuceKelvoraLib
