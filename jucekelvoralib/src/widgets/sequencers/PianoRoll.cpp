/*
 * Keeps a grid of notes, rows by steps, in line with sequencer parameters; a note cell holds a
 * length in steps, with 0 for no note. Create reads the layout and builds the roll, and the
 * constructor refuses grid parameters whose data size does not fit. Parameter changes go through
 * HandleParamChange into limited local copies, while slots edit those copies and write the whole
 * block back when it differs. PublishEditedStep sends the edited cell to listeners through signals
 * that exist only once they have been asked for. Parameters are found by role, a fixed position in
 * RoleNames.
 */
#include "jucekelvoralib/src/widgets/sequencers/PianoRoll.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kRollUnit = "jucekelvoralib/src/widgets/sequencers/PianoRoll";

// A count the grid is sized by, checked before anything is allocated.
uint32_t ReadRollCount(const char* attributeName, const XmlTools::Node* node, const XmlTools::Node* style,
                   const std::string& name, const SShared& shared, uint32_t fallback, uint32_t maximum)
{
    const XmlTools::Attribute* attribute = Utils::FindAttribute(attributeName, node, style);
    if (attribute == nullptr)
        return fallback;
    const std::string written = LayoutXml::ValueOf(attribute);
    // Truncation comes first, so 32.9 counts as 32 and 0.9 as 0, which the minimum then refuses.
    const double value = std::trunc(evaluate(written, shared.mConstants));
    const std::string prefix = name + ": attribute " + attributeName;
    // Negated so that NaN is refused as well, here as too big. Comparing with maximum + 1 admits
    // maximum itself, and a value past both tests is in range for the cast to uint32_t.
    if (!(value < static_cast<double>(maximum) + 1.0))
        throw CException(prefix + " too big: " + written + " (max " + std::to_string(maximum) + ")", kRollUnit, __LINE__);
    if (!(value >= 1.0))
        throw CException(prefix + " too small: " + written + " (min 1)", kRollUnit, __LINE__);
    return static_cast<uint32_t>(value);
}

// The leading number of the text in the classic form, whatever the process's locale; 0 when
// there is none.
float ReadRollFloat(const char* attributeName, const XmlTools::Node* node, const XmlTools::Node* style, float fallback)
{
    const XmlTools::Attribute* attribute = Utils::FindAttribute(attributeName, node, style);
    if (attribute == nullptr)
        return fallback;
    const std::string text = LayoutXml::ValueOf(attribute);
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand:
    // +0.5x reads as 0.5.
    while (first != last && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    if (first != last && *first == '+')
        ++first;
    float value = 0.0f;
    // A number too large for float also fails here and reads as 0, not as the fallback, which is
    // for an absent attribute.
    if (std::from_chars(first, last, value).ec != std::errc())
        return 0.0f;
    return value;
}
} // namespace

// The index is the role number: error texts look names up with it and the base class receives the
// list beside kRoleCount, so order and length must match the role constants.
const std::vector<std::string>& PianoRoll::RoleNames()
{
    static const std::vector<std::string> names = {
        "IsRunning",           "PositionPointerCurrentStep", "PositionPointerInStep",
        "SequencerState",      "SequencerParam1State",       "SequencerParam2State",
        "TrackLength",         "SequencerPolyrhythm",        "OnOff"};
    return names;
}

// Twelve notes per octave, with octave -2 at index 0: 60 gives C3, since 60 % 12 is 0 and 60 / 12
// - 2 is 3; 127 gives G8. Indices outside 0..127 are clamped to the nearest end.
std::string PianoRoll::NoteName(int index)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int clamped = std::clamp(index, 0, 127);
    return std::string(kNames[clamped % 12]) + std::to_string(clamped / 12 - 2);
}

// Reads the grid size first because the constructor checks parameter sizes against it. The roll
// stays in a unique_ptr until everything has succeeded, so a throw in between frees it; the caller
// then owns the released pointer.
PianoRoll* PianoRoll::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto& constants = shared.mConstants;
    const uint32_t rows = ReadRollCount("rows-count", node, style, name, shared, 4, kMaxRows);
    const uint32_t steps = ReadRollCount("steps-count", node, style, name, shared, 32, kMaxSteps);
    SOptions options;
    options.mEdit = Utils::GetBoolAttribute("edit", node, style, false, constants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");

    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    std::vector<std::string> names = params.mParamNames;
    if (params.mParamIds.empty() && names.empty())
        names.push_back(params.mName);
    auto roll = std::make_unique<PianoRoll>(name, shared.mBuilder, ids, names, rows, steps, options);

    KColour& colours = *KColour::Instance();
    SAttributes& a = roll->mAttributes;
    // The field's current value goes in as the fallback, so the defaults live in SAttributes and
    // are not repeated here.
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        field = colours.GetColourAttributeOr(attribute, node, style, field, shared);
    };
    colour("bg-dark", a.mBgDark);
    colour("bg-light", a.mBgLight);
    colour("col-inactive-color", a.mInactive);
    colour("lines-color", a.mLines);
    colour("steps-color", a.mSteps);
    colour("edited-note-color", a.mEditedNote);
    colour("track-length-color", a.mTrackLength);
    colour("playback-line-color", a.mPlayback);
    const auto flag = [&](const char* attribute, bool& field) {
        field = Utils::GetBoolAttribute(attribute, node, style, field, constants);
    };
    flag("enable-step-edit", a.mEnableStepEdit);
    flag("show-param-in-step", a.mShowParamInStep);
    flag("show-selected-step", a.mShowSelectedStep);
    flag("show-param1-as-note", a.mShowParam1AsNote);
    flag("show-param2-as-velocity", a.mShowParam2AsVelocity);
    flag("color-key-rows", a.mColorKeyRows);
    a.mParam1Default = ReadRollFloat("param1-default-val", node, style, a.mParam1Default);
    a.mParam2Default = ReadRollFloat("param2-default-val", node, style, a.mParam2Default);
    a.mParam1Sensitivity = ReadRollFloat("param1-sensitivity", node, style, a.mParam1Sensitivity);
    a.mParam2Sensitivity = ReadRollFloat("param2-sensitivity", node, style, a.mParam2Sensitivity);

    ParametersAttributes::InitViewControlled(node, name, shared, params, *roll, false);
    return roll.release();
}

// Rejects a grid or a parameter that does not fit by throwing. IsRunning, the two position
// pointers and the notes are mandatory; other roles may be unbound, which leaves the grids of both
// step parameters empty.
PianoRoll::PianoRoll(const std::string& name, IParameterControllerGenerator* generator,
                     const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames, uint32_t rows,
                     uint32_t steps, SOptions options)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, kRoleCount, RoleNames(), paramIds, paramNames),
      mRows(rows),
      mSteps(steps),
      mOptions(options)
{
    if (rows < 1 || rows > kMaxRows || steps < 1 || steps > kMaxSteps)
        throw CException("Piano Roll : grid of " + std::to_string(rows) + " x " + std::to_string(steps) +
                             " out of range",
                         kRollUnit, __LINE__);
    for (size_t role : {kIsRunningRole, kCurrentStepRole, kInStepRole, kNotesRole})
        if (!IsBound(role))
            throw CException("Piano Roll : unable to find mandatory parameter(s) : IsRunning, "
                             "PositionPointerCurrentStep, PositionPointerInStep, SequencerState",
                             kRollUnit, __LINE__);
    InitStepGrid(kNotesRole, mNotes);
    InitStepGrid(kParam1Role, mParam1);
    InitStepGrid(kParam2Role, mParam2);
    // With polyrhythm each row has its own length and playhead, so these three parameters must be
    // blocks of one float per row: 16 bytes for 4 rows. Without it, a single value for all rows is
    // accepted too.
    if (IsBound(kPolyrhythmRole))
    {
        if (!IsBound(kTrackLengthRole))
            throw CException("Piano Roll Polyrhythm : Parameter TrackLength mandatory", kRollUnit, __LINE__);
        CheckRowBlock(kTrackLengthRole, "TrackLength");
        CheckRowBlock(kCurrentStepRole, "PositionPointerCurrentStep");
        CheckRowBlock(kInStepRole, "PositionPointerInStep");
    }
    // Until the parameters report, each row spans the whole grid and its playhead stands at -1,
    // before the first step.
    mTrackLengths.assign(rows, static_cast<float>(steps));
    mCurrentSteps.assign(rows, -1.0f);
    mPositionsInStep.assign(rows, 0.0f);
}

PianoRoll::~PianoRoll() = default;

// A failure that FailureOf reports is logged with the names of the widget and the handler, and the
// caller carries on.
void PianoRoll::Guarded(const char* where, FunctionRef call)
{
    // The name is built only on failure: handlers run on every mouse step.
    if (const std::optional<std::string> failure = FailureOf(call))
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, getName().toStdString() + " " + where + ": " + *failure);
}

// Null when the role is unbound or its id is not among the controlled parameters. The methods that
// read and write values then do nothing, while the size checks throw for a role they require.
IParameterController* PianoRoll::ControllerOf(size_t role)
{
    if (!IsBound(role))
        return nullptr;
    for (const SControlledParam& entry : GetControlledParams())
        if (entry.mParamId == mRoleParamIds[role])
            return entry.mController;
    return nullptr;
}

// An unbound role is allowed and leaves the grid without values. A bound one must hold exactly one
// float per cell: 4 rows of 32 steps need 512 bytes. The product is formed in 64 bits to keep it
// from wrapping.
void PianoRoll::InitStepGrid(size_t role, StepGrid& grid)
{
    if (!IsBound(role))
        return;
    const uint64_t expected = static_cast<uint64_t>(mRows) * mSteps * sizeof(float);
    IParameterController* controller = ControllerOf(role);
    if (controller == nullptr || controller->GetDataSize() != expected)
        throw CException("Piano Roll : Parameter " + RoleNames()[role] + " expected size is " +
                             std::to_string(expected),
                         kRollUnit, __LINE__);
    grid.mRows = mRows;
    grid.mSteps = mSteps;
    grid.mValues.assign(static_cast<size_t>(mRows) * mSteps, 0.0f);
}

void PianoRoll::CheckRowBlock(size_t role, const std::string& roleName)
{
    const uint64_t expected = static_cast<uint64_t>(mRows) * sizeof(float);
    IParameterController* controller = ControllerOf(role);
    if (controller == nullptr || controller->GetDataSize() != expected)
        throw CException("Piano Roll : Parameter " + roleName + " expected size is " + std::to_string(expected), kRollUnit,
                         __LINE__);
}

// ---- Parameter changes -------------------------------------------------------------------

void PianoRoll::OnParamValueChanged(uint32_t paramId)
{
    Guarded("OnParamValueChanged", [&] { HandleParamChange(paramId); });
}

namespace
{
// NaN reads as 0 where 0 is allowed (no note, no length), else as the lowest value.
float RollLimited(float value, float lowest, float highest)
{
    if (std::isnan(value))
        return lowest <= 0.0f && 0.0f <= highest ? 0.0f : lowest;
    if (value < lowest)
        return lowest;
    return value > highest ? highest : value;
}

bool AnyRowDiffers(const std::vector<float>& values, float value)
{
    return std::any_of(values.begin(), values.end(), [&](float each) { return each != value; });
}
} // namespace

// Returns true only when a stored value changed; false also covers a missing controller and
// missing data. Limits are applied before comparing, so with a highest of 31 an incoming 40 equals
// a stored 31 and counts as no change.
bool PianoRoll::CopyBlock(size_t role, std::vector<float>& into, float lowest, float highest)
{
    IParameterController* controller = ControllerOf(role);
    if (controller == nullptr)
        return false;
    const void* bytes = nullptr;
    uint64_t size = 0;
    controller->GetData(bytes, size);
    if (bytes == nullptr)
        return false;
    // A shorter block leaves the remaining values; a longer one is cut at the vector's end.
    // Compared in place first: the playheads change this way many times a second.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size / sizeof(float), into.size()));
    const auto* source = static_cast<const unsigned char*>(bytes);
    const auto valueAt = [&](size_t index) {
        float value = 0.0f;
        // The bytes are copied out because the block is untyped and need not be aligned for float.
        std::memcpy(&value, source + index * sizeof(float), sizeof(float));
        return RollLimited(value, lowest, highest);
    };
    size_t first = 0;
    while (first < count && valueAt(first) == into[first])
        ++first;
    if (first == count)
        return false;
    for (size_t index = first; index < count; ++index)
        into[index] = valueAt(index);
    return true;
}

// Takes the first bound role with this id, updates the local copy for it and repaints. The
// playhead and length cases return early when nothing changed, which spares a repaint on repeated
// notifications.
void PianoRoll::HandleParamChange(uint32_t paramId)
{
    size_t role = kRoleCount;
    for (size_t each = 0; each < kRoleCount; ++each)
        if (IsBound(each) && mRoleParamIds[each] == paramId)
        {
            role = each;
            break;
        }
    IParameterController* controller = role == kRoleCount ? nullptr : ControllerOf(role);
    if (controller == nullptr)
        return;
    const auto steps = static_cast<float>(mSteps);
    const bool isData = controller->IsDataParameter();
    switch (role)
    {
        case kIsRunningRole: mRunning = controller->GetValue() >= 0.5f; break;
        case kCurrentStepRole:
        {
            if (isData)
            {
                if (!CopyBlock(role, mCurrentSteps, -1.0f, steps - 1.0f))
                    return;
                // Listeners get a single step number, so row 0 speaks for the grid when each row
                // has its own playhead.
                Emit(mCurrentStepSignal.get(), static_cast<int>(mCurrentSteps[0]));
                break;
            }
            // The normalised value spans the step indices: with 32 steps, 1.0 gives 31 and 0.5
            // gives 15.5, which the signal passes on as 15.
            const float current = RollLimited((steps - 1.0f) * controller->GetValue(), -1.0f, steps - 1.0f);
            if (!AnyRowDiffers(mCurrentSteps, current))
                return;
            std::fill(mCurrentSteps.begin(), mCurrentSteps.end(), current);
            Emit(mCurrentStepSignal.get(), static_cast<int>(current));
            break;
        }
        case kInStepRole:
        {
            if (isData)
            {
                if (!CopyBlock(role, mPositionsInStep, 0.0f, 1.0f))
                    return;
                break;
            }
            const float position = RollLimited(controller->GetValue(), 0.0f, 1.0f);
            if (!AnyRowDiffers(mPositionsInStep, position))
                return;
            std::fill(mPositionsInStep.begin(), mPositionsInStep.end(), position);
            break;
        }
        case kNotesRole:
        case kParam1Role:
        case kParam2Role:
        {
            StepGrid& grid = role == kNotesRole ? mNotes : role == kParam1Role ? mParam1 : mParam2;
            // These blocks get no narrower range here; the float limits only turn NaN into 0 and
            // cap infinities.
            const float huge = std::numeric_limits<float>::max();
            CopyBlock(role, grid.mValues, -huge, huge);
            // The edit state refers to cells and lengths of the former notes, so a notes change
            // drops it, even when the block turns out equal.
            if (role == kNotesRole)
                ClearEdit();
            break;
        }
        case kTrackLengthRole:
        {
            if (isData)
            {
                if (!CopyBlock(role, mTrackLengths, 0.0f, steps))
                    return;
                break;
            }
            // Items count from 0, so item 0 means length 1 and item 31 length 32.
            // WriteTrackLengths does the reverse.
            const float length = RollLimited(static_cast<float>(controller->GetItemIndex() + 1), 0.0f, steps);
            if (!AnyRowDiffers(mTrackLengths, length))
                return;
            std::fill(mTrackLengths.begin(), mTrackLengths.end(), length);
            break;
        }
        case kPolyrhythmRole:
            mPolyrhythm = controller->GetValue() >= 0.5f;
            if (!mPolyrhythm)
            {
                // Leaving polyrhythm gives all rows one length again, the longest: 16, 8, 32 and 4
                // become 32 each. The result is written back so that the parameters agree with the
                // local copy.
                const float longest = *std::max_element(mTrackLengths.begin(), mTrackLengths.end());
                std::fill(mTrackLengths.begin(), mTrackLengths.end(), longest);
                WriteParameters();
            }
            break;
        case kOnOffRole: mActive = controller->GetValue() >= 0.5f; break;
        default: return;
    }
    repaint();
}

// -1 marks no edited cell; PublishEditedStep clamps it to row 0, step 0.
void PianoRoll::ClearEdit()
{
    mEditedRow = -1;
    mEditedStep = -1;
    mStepOffset = 0;
    mRowOffset = 0;
    mLengthDelta = 0;
    mLengthAtPress = 0.0f;
    mCurrentLength = 0.0f;
}

// ---- Writing -----------------------------------------------------------------------------

void PianoRoll::WriteBlockIfChanged(size_t role, const std::vector<float>& values)
{
    IParameterController* controller = ControllerOf(role);
    if (controller == nullptr || values.empty())
        return;
    const uint64_t size = static_cast<uint64_t>(values.size()) * sizeof(float);
    // The comparison below is of bytes, not numbers, so -0.0 against 0.0 counts as a difference
    // and is written.
    const void* current = nullptr;
    uint64_t currentSize = 0;
    controller->GetData(current, currentSize);
    // The controller stores, notifies and sends even an equal block.
    if (current != nullptr && currentSize == size && std::memcmp(current, values.data(), size) == 0)
        return;
    controller->SetData(values.data(), static_cast<uint32_t>(size), false);
}

// A data parameter takes one length per row. A scalar one holds a single normalised length, and
// then all rows are equal, so row 0 stands for them: with 32 steps, length 32 gives 1 and length 1
// gives 0. A one-step grid would divide by zero, hence the fixed 0.
void PianoRoll::WriteTrackLengths()
{
    IParameterController* controller = ControllerOf(kTrackLengthRole);
    if (controller == nullptr)
        return;
    if (controller->IsDataParameter())
    {
        WriteBlockIfChanged(kTrackLengthRole, mTrackLengths);
        return;
    }
    const float value = mSteps == 1 ? 0.0f : (mTrackLengths[0] - 1.0f) / static_cast<float>(mSteps - 1);
    if (controller->GetValue() != value)
        controller->SetValue(value, false);
}

// Only values that differ reach their controllers, so calling this after a change to the lengths
// alone does not send the notes again.
void PianoRoll::WriteParameters()
{
    if (mNotes.mValues.empty())
        return;
    WriteBlockIfChanged(kNotesRole, mNotes.mValues);
    if (IsBound(kParam1Role))
        WriteBlockIfChanged(kParam1Role, mParam1.mValues);
    if (IsBound(kParam2Role))
        WriteBlockIfChanged(kParam2Role, mParam2.mValues);
    if (IsBound(kTrackLengthRole))
        WriteTrackLengths();
}

// ---- Publishing --------------------------------------------------------------------------

void PianoRoll::Emit(Signal<void(double)>* signal, double value)
{
    // A signal is null until RegisterSignalImpl has been asked for it, so an unwanted value costs
    // only this test.
    if (signal != nullptr)
        (*signal)(value);
}

void PianoRoll::Emit(Signal<void(int)>* signal, int value)
{
    if (signal != nullptr)
        (*signal)(value);
}

// Sends the cell position first, then the note flag, and only for an existing note its length and
// values; an empty cell ends with flag 0. Without an edit the clamping picks cell [0,0], and an
// offset past the edge stays on the outermost row or step.
void PianoRoll::PublishEditedStep()
{
    if (mNotes.mValues.empty())
    {
        Emit(mNoteOnSignal.get(), 0);
        return;
    }
    const int row = std::clamp(mEditedRow + mRowOffset, 0, static_cast<int>(mRows) - 1);
    const int step = std::clamp(mEditedStep + mStepOffset, 0, static_cast<int>(mSteps) - 1);
    if (mStepInfoSignal != nullptr)
        (*mStepInfoSignal)("[" + std::to_string(row) + "," + std::to_string(step) + "]");
    const float length = mNotes.At(row, step);
    if (!(length > 0.0f))
    {
        Emit(mNoteOnSignal.get(), 0);
        return;
    }
    Emit(mNoteOnSignal.get(), 1);
    // Sent as a fraction of the grid width, the unit SetEditedLength takes back: 8 steps of 32 are
    // 0.25.
    Emit(mLengthSignal.get(), static_cast<double>(length) / static_cast<double>(mSteps));
    if (IsBound(kParam1Role))
        Emit(mParam1Signal.get(), mParam1.At(row, step));
    if (IsBound(kParam2Role))
        Emit(mParam2Signal.get(), mParam2.At(row, step));
}

// Publishes after the base class has applied the visibility, so listeners get the current cell
// each time the roll is shown.
void PianoRoll::setVisible(bool visible)
{
    SmartComponent::setVisible(visible);
    if (visible)
        Guarded("setVisible", [&] { PublishEditedStep(); });
}

void PianoRoll::Show()
{
    setVisible(true);
}

// ---- Slots -------------------------------------------------------------------------------

PianoRoll::SCell PianoRoll::SlotTarget() const
{
    // A selected cell wins over the hovered one. A target outside the grid is replaced by a
    // default SCell, and callers stop on a negative row.
    const SCell target = mSelected.mRow >= 0 ? mSelected : mHovered;
    return mNotes.Contains(target.mRow, target.mStep) ? target : SCell{};
}

void PianoRoll::SetEditedLength(float fraction)
{
    const SCell target = SlotTarget();
    if (target.mRow < 0)
        return;
    // The note ends inside its row; 0 still means no note.
    const float room = static_cast<float>(static_cast<int>(mSteps) - target.mStep);
    // Whole steps only, cut at the row's end: 0.3 of 32 is 9.6 and becomes 9, but from step 28
    // only 4 remain. NaN becomes 0 and so removes the note.
    const float length = RollLimited(std::trunc(fraction * static_cast<float>(mSteps)), 0.0f, room);
    mNotes.At(target.mRow, target.mStep) = length;
    mLengthAtPress = length;
    mCurrentLength = length;
    WriteBlockIfChanged(kNotesRole, mNotes.mValues);
    repaint();
}

// The bound test must come before the grid is touched, because an unbound role has an empty grid.
void PianoRoll::SetEditedValue(size_t role, float value)
{
    const SCell target = SlotTarget();
    if (target.mRow < 0 || !IsBound(role))
        return;
    StepGrid& grid = role == kParam1Role ? mParam1 : mParam2;
    grid.At(target.mRow, target.mStep) = RollLimited(value, 0.0f, 1.0f);
    WriteBlockIfChanged(role, grid.mValues);
    repaint();
}

// Fills one whole row and writes the block once at the end rather than once per step. Rows outside
// the grid are ignored.
void PianoRoll::SetParam1Track(double value, int row)
{
    if (!IsBound(kParam1Role) || mParam1.mSteps == 0 || row < 0 || static_cast<uint32_t>(row) >= mParam1.mRows)
        return;
    for (int step = 0; step < static_cast<int>(mParam1.mSteps); ++step)
        mParam1.At(row, step) = static_cast<float>(value);
    WriteBlockIfChanged(kParam1Role, mParam1.mValues);
}

// Signals are made on first request and reused afterwards, since the registration receives their
// raw address. True means the name was handled here; other names go to the base class.
bool PianoRoll::RegisterSignalImpl(const std::string& name)
{
    const auto doubleSignal = [&](std::unique_ptr<Signal<void(double)>>& signal) {
        if (signal == nullptr)
            signal = std::make_unique<Signal<void(double)>>();
        RegisterSignal(name, e_void_double, signal.get());
        return true;
    };
    const auto intSignal = [&](std::unique_ptr<Signal<void(int)>>& signal) {
        if (signal == nullptr)
            signal = std::make_unique<Signal<void(int)>>();
        RegisterSignal(name, e_void_int, signal.get());
        return true;
    };
    if (name == "CurrentEditedNoteOn")
        return intSignal(mNoteOnSignal);
    if (name == "CurrentStepChanged")
        return intSignal(mCurrentStepSignal);
    if (name == "CurrentEditedLength")
        return doubleSignal(mLengthSignal);
    if (name == "CurrentEditedParam1")
        return doubleSignal(mParam1Signal);
    if (name == "CurrentEditedParam2")
        return doubleSignal(mParam2Signal);
    if (name == "CurrentEditedStepInfo")
    {
        if (mStepInfoSignal == nullptr)
            mStepInfoSignal = std::make_unique<Signal<void(const std::string&)>>();
        RegisterSignal(name, e_void_string, mStepInfoSignal.get());
        return true;
    }
    return SmartComponent::RegisterSignalImpl(name);
}

bool PianoRoll::RegisterSlotImpl(const std::string& name)
{
    if (name == "CurrentEditedLengthChanged")
    {
        // The leading integer is ignored: SlotTarget chooses the cell.
        RegisterSlot(name, e_void_int_float, SlotOf<e_void_int_float>([this](int, float value) {
                         Guarded("CurrentEditedLengthChanged", [&] { SetEditedLength(value); });
                     }));
        return true;
    }
    if (name == "CurrentEditedParam1Changed" || name == "CurrentEditedParam2Changed")
    {
        // The role is settled now and captured by value, because the slot outlives this call.
        const size_t role = name == "CurrentEditedParam1Changed" ? kParam1Role : kParam2Role;
        RegisterSlot(name, e_void_int_float, SlotOf<e_void_int_float>([this, role](int, float value) {
                         Guarded("CurrentEditedParamChanged", [&] { SetEditedValue(role, value); });
                     }));
        return true;
    }
    if (name == "Param1TrackChanged")
    {
        RegisterSlot(name, e_void_double_int, SlotOf<e_void_double_int>([this](double value, int row) {
                         Guarded("Param1TrackChanged", [&] { SetParam1Track(value, row); });
                     }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreatePianoRoll(const SWidgetArgs& args)
{
    return PianoRoll::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
