/*
 * Turns mouse events into edits of the note, value and track length grids held by the roll.
 * Hovering finds the note under the pointer and chooses a mode, the press records the note's start
 * and length, and the drag and release handlers act on those stored members. Moves and resizes
 * only collect offsets and a current length while dragging and reach the grid on release, whereas
 * value, track length and erase drags change their grids at once. The release then calls
 * WriteParameters for the whole gesture and clears the mode. Notes are stored only at their start
 * cell, so every lookup of a covered cell goes through CoveringStart and LengthAt.
 */
#include "jucekelvoralib/src/widgets/sequencers/PianoRoll.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
juce::MouseCursor::StandardCursorType CursorOfMode(int32_t mode)
{
    switch (mode)
    {
        case PianoRoll::kModeResizeStart: return juce::MouseCursor::LeftEdgeResizeCursor;
        case PianoRoll::kModeResizeEnd: return juce::MouseCursor::RightEdgeResizeCursor;
        case PianoRoll::kModeMove: return juce::MouseCursor::UpDownLeftRightResizeCursor;
        case PianoRoll::kModeTrackLength: return juce::MouseCursor::LeftRightResizeCursor;
        case PianoRoll::kModeParam1:
        case PianoRoll::kModeParam2: return juce::MouseCursor::UpDownResizeCursor;
        default: return juce::MouseCursor::NormalCursor;
    }
}
} // namespace

// With 16 steps, a stored 9.7 at step 12 gives 4, the room left in the row, and a stored 0.5 gives
// 0. The limit is applied while the value is still a float, so a huge one never reaches the
// integer cast.
int PianoRoll::LengthAt(int row, int step) const
{
    if (!mNotes.Contains(row, step))
        return 0;
    const float value = mNotes.At(row, step);
    const float room = static_cast<float>(static_cast<int>(mSteps) - step);
    // A length from a preset bounds loops only once it fits the row.
    if (!(value >= 1.0f))
        return 0;
    return static_cast<int>(std::min(std::trunc(value), room));
}

// Walks left from the cell and takes the nearest start that reaches it, so where two notes overlap
// the later start wins. A note of length 3 at step 4 covers step 6 (3 > 2) but not step 7 (3 > 3
// fails).
int PianoRoll::CoveringStart(int row, int step) const
{
    if (!mNotes.Contains(row, step))
        return -1;
    for (int start = step; start >= 0; --start)
        if (LengthAt(row, start) > step - start)
            return start;
    return -1;
}

// Divides by the component's size, so callers leave first when width or height is below 1. Only
// negative results become the empty cell; a point past the right or bottom edge yields an index
// beyond the grid, which callers must check with Contains or their own bounds.
PianoRoll::SCell PianoRoll::CellAt(float x, float y) const
{
    const auto row = static_cast<int>(y / static_cast<float>(getHeight()) * static_cast<float>(mRows));
    const auto step = static_cast<int>(x / static_cast<float>(getWidth()) * static_cast<float>(mSteps));
    if (row < 0 || step < 0)
        return {};
    return {row, step};
}

// Shift picks the second value only when that role is bound; otherwise the first value is used
// whether or not Shift is held.
int32_t PianoRoll::ValueMode() const
{
    if (IsBound(kParam2Role) && mModifiers().isShiftDown())
        return kModeParam2;
    if (IsBound(kParam1Role))
        return kModeParam1;
    return kModeNone;
}

int32_t PianoRoll::ChooseMode(const juce::MouseEvent& event, SCell cell, int covering) const
{
    const float w = static_cast<float>(getWidth()) / static_cast<float>(mSteps);
    const float h = static_cast<float>(getHeight()) / static_cast<float>(mRows);
    const float x = event.position.x;
    // Tested before the notes, so the track length handle wins where it lies over one. It reaches
    // a third of a step to each side of the boundary: at 20 pixels per step and length 8, x from
    // about 153.4 to 166.6.
    if (IsBound(kTrackLengthRole) && cell.mRow >= 0 && cell.mRow < static_cast<int>(mRows))
    {
        const float length = mTrackLengths[static_cast<size_t>(cell.mRow)];
        if ((length - 1.0f / 3.0f) * w < x && x < (length + 1.0f / 3.0f) * w)
            return kModeTrackLength;
    }
    // From here on the cell lies inside the grid and the note is at least one step long, because
    // CoveringStart found it.
    if (covering < 0)
        return kModeNone;
    if (!mAttributes.mEnableStepEdit)
        return ValueMode();
    const auto start = static_cast<float>(covering);
    // Last covered step, inclusive: start 4 with length 3 ends at 6. On a one-step note both edge
    // tests apply to the same cell, leaving the left third for the start, the right third for the
    // end and the middle for the rest.
    const int end = covering - 1 + LengthAt(cell.mRow, covering);
    const auto last = static_cast<float>(end);
    if (cell.mStep == covering && start * w < x && x < (start + 1.0f / 3.0f) * w)
        return kModeResizeStart;
    if (cell.mStep == end && (last + 1.0f) * w - w / 3.0f < x && x < (last + 1.0f) * w)
        return kModeResizeEnd;
    // The top quarter of the row's height edits a value, the remainder moves the note.
    if (event.position.y < (static_cast<float>(cell.mRow) + 0.25f) * h &&
        (IsBound(kParam1Role) || IsBound(kParam2Role)))
    {
        // Only the second value bound and no Shift: the note moves, as without values.
        const int32_t mode = ValueMode();
        return mode == kModeNone ? kModeMove : mode;
    }
    return kModeMove;
}

void PianoRoll::mouseMove(const juce::MouseEvent& event)
{
    Guarded("mouseMove", [&] {
        SmartComponent::mouseMove(event);
        if (getWidth() < 1 || getHeight() < 1)
            return;
        const SCell cell = CellAt(event.position.x, event.position.y);
        const int covering = CoveringStart(cell.mRow, cell.mStep);
        const SCell before = mHovered;
        // Stored as the note's start, so moving along one note does not count as a new hover and
        // publishes nothing.
        mHovered = {cell.mRow, covering >= 0 ? covering : cell.mStep};
        // The mode chosen here is the one the following press, drag and release use; none of them
        // chooses it again.
        mMode = ChooseMode(event, cell, covering);
        setMouseCursor(CursorOfMode(mMode));
        if (mMode != kModeNone && mHovered != before)
            PublishEditedStep();
    });
}

void PianoRoll::mouseDown(const juce::MouseEvent& event)
{
    Guarded("mouseDown", [&] {
        SmartComponent::mouseDown(event);
        if (getWidth() < 1 || getHeight() < 1)
            return;
        ClearEdit();
        const SCell cell = CellAt(event.position.x, event.position.y);
        if (cell.mRow < 0)
            return;
        const int covering = CoveringStart(cell.mRow, cell.mStep);
        mEditedRow = cell.mRow;
        // Pressing anywhere on a note edits it from its start. ReleaseMove and the resizes
        // therefore treat this as a start step, not as the pressed cell.
        mEditedStep = covering >= 0 ? covering : cell.mStep;
        const float length = mNotes.Contains(mEditedRow, mEditedStep) ? mNotes.At(mEditedRow, mEditedStep) : 0.0f;
        mLengthAtPress = length > 0.0f ? static_cast<float>(LengthAt(mEditedRow, mEditedStep)) : 0.0f;
        mCurrentLength = mLengthAtPress;
    });
}

// Applies the whole distance from the press to the value cached on the first drag event, so
// repeated events do not add up. From 0.5, dragging 50 pixels up at sensitivity 0.004 gives 0.7.
// The cache value -1 means not read yet, and mouseUp restores it. All steps the note covers get
// the value; with no note the length is 0 and nothing is written.
void PianoRoll::DragValue(const juce::MouseEvent& event, size_t role, StepGrid& grid, float& cache,
                          float sensitivity)
{
    if (!IsBound(role) || !grid.Contains(mEditedRow, mEditedStep))
        return;
    const float dy = std::round(event.position.y - event.mouseDownPosition.y);
    if (cache == -1.0f)
        cache = grid.At(mEditedRow, mEditedStep);
    const float value = std::clamp(cache - dy * sensitivity, 0.0f, 1.0f);
    const int length = LengthAt(mEditedRow, mEditedStep);
    for (int step = mEditedStep; step < mEditedStep + length; ++step)
        grid.At(mEditedRow, step) = value;
    repaint();
}

void PianoRoll::mouseDrag(const juce::MouseEvent& event)
{
    Guarded("mouseDrag", [&] {
        SmartComponent::mouseDrag(event);
        if (getWidth() < 1 || getHeight() < 1)
            return;
        const SCell cell = CellAt(event.position.x, event.position.y);
        // Value drags go on beyond the top or left edge because they need only the pixel distance,
        // not a cell.
        if (cell == SCell{} && mMode != kModeParam1 && mMode != kModeParam2)
            return;
        if (event.mods.isLeftButtonDown())
        {
            // Dragging a note other than the selected one drops the selection.
            if (mSelected != mHovered)
                mSelected = {};
            switch (mMode)
            {
                case kModeResizeStart:
                {
                    const int d = cell.mStep - mEditedStep;
                    const float v = mLengthAtPress - static_cast<float>(d);
                    // The start may not pass the note's last step. For start 4 and length 3, a
                    // pointer at step 2 gives offset -2 and length 5; at step 8 the offset stops
                    // at 2 and the length at 1.
                    mStepOffset = v >= 1.0f ? d : static_cast<int>(mLengthAtPress - 1.0f);
                    mCurrentLength = v > 1.0f ? v : 1.0f;
                    PublishEditedStep();
                    repaint();
                    break;
                }
                case kModeResizeEnd:
                {
                    // The pointer's step is included in the note: start 4, length 3 and a pointer
                    // at step 9 give a delta of 3 and a length of 6.
                    const int delta = std::min(cell.mStep + 1 - mEditedStep - static_cast<int>(mLengthAtPress),
                                               static_cast<int>(mSteps) - mEditedStep - 1);
                    mLengthDelta = delta;
                    const float length = static_cast<float>(delta) + mLengthAtPress;
                    mCurrentLength = length > 1.0f ? length : 1.0f;
                    PublishEditedStep();
                    repaint();
                    break;
                }
                case kModeMove:
                {
                    // The offset is measured from the pressed cell, not the note's start, so the
                    // note keeps its place under the pointer when grabbed in the middle.
                    const SCell pressed = CellAt(std::round(event.mouseDownPosition.x),
                                                 std::round(event.mouseDownPosition.y));
                    const int most = static_cast<int>(static_cast<float>(static_cast<int>(mSteps) - mEditedStep) -
                                                      mLengthAtPress);
                    // Keeps the whole note within the row: with 16 steps, start 10 and length 4,
                    // the offset stays between -10 and 2.
                    mStepOffset = std::min(std::max(cell.mStep - pressed.mStep, -mEditedStep), most);
                    mRowOffset = cell.mRow - pressed.mRow;
                    PublishEditedStep();
                    repaint();
                    break;
                }
                case kModeTrackLength:
                {
                    const auto W = static_cast<float>(getWidth());
                    // Half a step is added so the pointer snaps to the nearest step line. With a
                    // width of 320 and 16 steps, x = 155 gives 165 / 20, so 8.
                    const float half = static_cast<float>(static_cast<int>(W / static_cast<float>(mSteps))) * 0.5f;
                    int boundary = static_cast<int>((half + event.position.x) / W * static_cast<float>(mSteps));
                    if (boundary < 0 || cell.mRow < 0)
                        boundary = -1;
                    // Uses the pressed row even when the pointer strays to another. A rejected
                    // boundary leaves the previous length in place.
                    const bool accepted = SetTrackLength(mEditedRow, boundary);
                    PublishEditedStep();
                    if (accepted)
                        repaint();
                    break;
                }
                case kModeParam1:
                    DragValue(event, kParam1Role, mParam1, mParam1Cache, mAttributes.mParam1Sensitivity);
                    PublishEditedStep();
                    if (!mAttributes.mEnableStepEdit)
                        repaint();
                    break;
                case kModeParam2:
                    DragValue(event, kParam2Role, mParam2, mParam2Cache, mAttributes.mParam2Sensitivity);
                    PublishEditedStep();
                    break;
                default: PublishEditedStep(); break;
            }
        }
        else if (event.mods.isCtrlDown() || event.mods.isRightButtonDown())
        {
            // Erases at each cell a drag event lands on, whatever mode the hover chose.
            if (RemoveStepAt(cell.mRow, cell.mStep))
                repaint();
        }
    });
}

void PianoRoll::SetDefaults(int row, int step)
{
    if (mParam1.Contains(row, step))
        mParam1.At(row, step) = mAttributes.mParam1Default;
    if (mParam2.Contains(row, step))
        mParam2.At(row, step) = mAttributes.mParam2Default;
}

// When the dragged note is the selected one, the selection moves to its new start.
void PianoRoll::FollowSelection(SCell to)
{
    if (mSelected == mHovered)
        mSelected = to;
    mHovered = to;
}

bool PianoRoll::ReleaseMove(const juce::MouseEvent& event)
{
    const int rows = static_cast<int>(mRows);
    const int steps = static_cast<int>(mSteps);
    const int row = std::min(mEditedRow + mRowOffset, rows - 1);
    const int start = mEditedStep + mStepOffset;
    if (mEditedRow < 0 || mEditedStep < 0 || mEditedStep >= steps || mEditedRow >= rows || row < 0 || start < 0 ||
        start >= steps)
        return false;
    // A press and release without displacement is left to ReleaseClick.
    if (mStepOffset == 0 && row == mEditedRow)
        return false;
    const int source = CoveringStart(mEditedRow, mEditedStep);
    const int length = LengthAt(mEditedRow, source);
    // Nothing is written here, but true still makes mouseUp repaint.
    if (source < 0 || start + length - 1 > steps - 1)
        return true;
    const float stored = mNotes.At(mEditedRow, source);
    // A different note covering the landing cell is removed whole, including the steps it has
    // before that cell. The moved note itself is exempt, since its old start is handled below.
    const int covering = CoveringStart(row, start);
    if (covering >= 0 && !(row == mEditedRow && covering == source))
        mNotes.At(row, covering) = 0.0f;
    mNotes.At(row, start) = stored;
    // With Alt held the source start stays, which makes the move a copy.
    if (!event.mods.isAltDown())
        mNotes.At(mEditedRow, source) = 0.0f;
    for (StepGrid* grid : {&mParam1, &mParam2})
    {
        if (!grid->Contains(mEditedRow, source))
            continue;
        const float value = grid->At(mEditedRow, source);
        for (int step = start; step < start + length; ++step)
            grid->At(row, step) = value;
    }
    // A start left under the landed note would take over the steps from there on, as CoveringStart
    // prefers the nearest one. This also absorbs an Alt copy's source: length 3 copied from step 4
    // to 3 clears step 4.
    for (int step = start + 1; step < start + length; ++step)
        mNotes.At(row, step) = 0.0f;
    FollowSelection({row, start});
    return true;
}

// A length reaching past the row's end is refused and the note stays as it was. Starts swallowed
// by the longer note are cleared and their values reset, while the values at the note's own start
// are kept.
bool PianoRoll::ReleaseResizeEnd()
{
    const int length = static_cast<int>(mCurrentLength);
    const int last = mEditedStep + length - 1;
    if (mEditedRow < 0 || mEditedRow >= static_cast<int>(mRows) || mEditedStep < 0 || length < 1 ||
        last > static_cast<int>(mSteps) - 1 || CoveringStart(mEditedRow, mEditedStep) < 0)
        return false;
    for (int step = mEditedStep + 1; step <= last; ++step)
    {
        mNotes.At(mEditedRow, step) = 0.0f;
        SetDefaults(mEditedRow, step);
    }
    mNotes.At(mEditedRow, mEditedStep) = static_cast<float>(length);
    return true;
}

bool PianoRoll::ReleaseResizeStart()
{
    const int start = mEditedStep + mStepOffset;
    if (!mNotes.Contains(mEditedRow, mEditedStep) || mStepOffset == 0 || start < 0 ||
        start >= static_cast<int>(mSteps) || CoveringStart(mEditedRow, mEditedStep) < 0)
        return false;
    const float length = mNotes.At(mEditedRow, mEditedStep) - static_cast<float>(mStepOffset);
    if (!(length > 0.0f))
        return true;
    mNotes.At(mEditedRow, start) = length;
    // The values must be copied before the loop below, which resets the old start to the defaults.
    for (StepGrid* grid : {&mParam1, &mParam2})
        if (grid->Contains(mEditedRow, start))
            grid->At(mEditedRow, start) = grid->At(mEditedRow, mEditedStep);
    // Clears the steps between the old and new start, without the new one. From start 4, offset 2
    // clears 4 to 5 and offset -2 clears 3 to 4.
    const int from = mStepOffset > 0 ? mEditedStep : start + 1;
    const int to = mStepOffset > 0 ? start - 1 : mEditedStep;
    for (int step = from; step <= to; ++step)
    {
        mNotes.At(mEditedRow, step) = 0.0f;
        SetDefaults(mEditedRow, step);
    }
    FollowSelection({mEditedRow, start});
    return true;
}

bool PianoRoll::ReleaseClick(const juce::MouseEvent& event)
{
    bool changed = false;
    if (event.mods.isLeftButtonDown())
    {
        const bool inside = mNotes.Contains(mEditedRow, mEditedStep);
        // No mode normally means an empty cell was pressed, and it gets a one-step note with
        // default values.
        if (mMode == kModeNone && mAttributes.mEnableStepEdit && inside)
        {
            changed = true;
            if (CoveringStart(mEditedRow, mEditedStep) < 0)
            {
                mNotes.At(mEditedRow, mEditedStep) = 1.0f;
                SetDefaults(mEditedRow, mEditedStep);
                mLengthAtPress = 1.0f;
                mCurrentLength = 1.0f;
            }
        }
        // Runs after the insertion above so that a note just created is selected at once; a click
        // on an empty cell clears the selection.
        if (mOptions.mEdit)
        {
            changed = true;
            const int covering = inside ? CoveringStart(mEditedRow, mEditedStep) : -1;
            mSelected = covering >= 0 ? SCell{mEditedRow, covering} : SCell{};
        }
    }
    else if ((event.mods.isCtrlDown() || event.mods.isRightButtonDown()) && mAttributes.mEnableStepEdit)
    {
        changed = RemoveStepAt(mEditedRow, mEditedStep);
        mSelected = {};
        ClearEdit();
    }
    return changed;
}

void PianoRoll::mouseUp(const juce::MouseEvent& event)
{
    Guarded("mouseUp", [&] {
        SmartComponent::mouseUp(event);
        if (getWidth() < 1 || getHeight() < 1)
            return;
        bool changed = false;
        switch (mMode)
        {
            case kModeMove: changed = ReleaseMove(event); break;
            case kModeResizeEnd: changed = ReleaseResizeEnd(); break;
            case kModeResizeStart: changed = ReleaseResizeStart(); break;
            default: break;
        }
        // ReleaseClick stands first in the expression so it runs even when a drag has already
        // changed something.
        changed = ReleaseClick(event) || changed;
        if (!mAttributes.mShowSelectedStep)
            ClearEdit();
        mHovered = {};
        mParam1Cache = -1.0f;
        mParam2Cache = -1.0f;
        WriteParameters();
        PublishEditedStep();
        if (changed || !mAttributes.mEnableStepEdit)
            repaint();
        mMode = kModeNone;
    });
}

bool PianoRoll::RemoveStepAt(int row, int step)
{
    if (!mNotes.Contains(row, step))
        return false;
    // Clearing the start is enough to remove the note, since covered cells are derived from it. An
    // empty cell inside the grid changes nothing yet still returns true.
    const int covering = CoveringStart(row, step);
    if (covering >= 0)
    {
        if (mAttributes.mEnableStepEdit)
            mNotes.At(row, covering) = 0.0f;
        SetDefaults(row, covering);
    }
    return true;
}

bool PianoRoll::SetTrackLength(int row, int length)
{
    // The length is a boundary rather than a step index, so both 0 and mSteps are accepted. The -1
    // a drag passes for a position outside fails here.
    if (row < 0 || row >= static_cast<int>(mRows) || length < 0 || length > static_cast<int>(mSteps))
        return false;
    if (mPolyrhythm)
        mTrackLengths[static_cast<size_t>(row)] = static_cast<float>(length);
    else
        std::fill(mTrackLengths.begin(), mTrackLengths.end(), static_cast<float>(length));
    CSingleton<CLog>::Instance()->Log("gui", CLog::kDebug, "[PianoRoll Row ", row, "]: Moving Track Length to ",
                                      length);
    return true;
}
} // namespace JuceKelvoraLib
