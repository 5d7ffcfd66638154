/*
 * Connects one GUI widget to one engine parameter, and shows on that widget the state of MIDI
 * learn and of parameter mapping. User edits go from the widget through the edit and set calls to
 * the manager. Changes come back through ParamChangedNotification, which first sorts out the
 * shared state parameters, then copies a linked macro's MIDI value, then lets the base class do
 * its part. The constructor listens to the state parameters that suit this parameter, and the
 * destructor ends open edits before it stops listening. Getters read the live parameter or its
 * static descriptor, where overrides come first.
 */
#include "wrapperlib/src/GUI/JucedGuiParamController.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ItemIndex.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "enginelib/src/Params/TimeUnitText.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "wrapperlib/src/Macros/IParamMappingQueries.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/DeclarativeUI/MidiAssignable.h"

#include "basictools/Log.h"

#include <cstdlib>
#include <cstring>

namespace WrapperLib
{
namespace
{
// The MIDI-learn and mapping state parameters, all in slot 0: the MIDI-learn ones in the
// reserved internal table, the mapping ones in the built-in table (the mapping manager writes
// them there; the instrument's own internal parameter at the same position is another one).
constexpr int32_t kStateSlot = 0;
constexpr int32_t kReservedMidiAssign = 2;
constexpr int32_t kReservedSelectedForMidiCC = 3;
constexpr int32_t kReservedMidiAssignmentChanged = 4;
constexpr int32_t kMandatoryMapAssignModeOn = 13;
constexpr int32_t kMandatoryMapAssignTarget = 17;
constexpr int32_t kMandatoryMacroAssignedChanged = 18;

// "ParamIdMidiAssignmentChanged": id, controller, channel, then 12 bytes not read here.
constexpr uint64_t kMidiAssignmentRecordSize = 24;
// The part that must be present: three four-byte fields at offsets 0, 4 and 8, so 3 x 4 = 12
// bytes.
constexpr uint64_t kMidiAssignmentFieldsSize = 12;
// "MacroAssignedParamIdChanged": id, assigned flag.
constexpr uint64_t kMacroAssignedRecordSize = 8;

constexpr uint64_t kBypassFlag = 0x10000;

// A parameter id carried as a float. 4294967296 (the float of 0xFFFFFFFF) means none; it and
// anything else no 32-bit id can hold are tested for before the conversion, which would be
// undefined for them.
uint32_t ParamIdFromFloat(float value)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, also ends
    // up as no id. -1.0 and 4294967296.0 are turned away too. 4294967040.0, the largest float
    // below the limit, passes, and 12.7 is cut to 12.
    if (!(value >= 0.0f && static_cast<double>(value) < 4294967296.0))
        return kInvalidParamId;
    return static_cast<uint32_t>(value);
}

// Copies the bytes instead of casting the pointer: a record is a plain byte array with no promise
// of alignment for a 32-bit read. The bytes are taken in the machine's own order.
uint32_t ReadUInt32(const uint8_t* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

int32_t ReadInt32(const uint8_t* bytes)
{
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Copies a state parameter's record into record (size bytes, zero-filled past the value's
// end). A wrong size is logged; a value too short for the needed fields names nothing and
// gives false.
bool ReadStateRecord(const ParamValue& value, const char* name, uint32_t stateId, uint8_t* record,
                     uint64_t size, uint64_t needed)
{
    // A size mismatch alone does not reject the value. With size 24 and needed 12, a 16-byte value
    // is logged and still used, its last 8 record bytes staying zero, while an 8-byte value is
    // logged and refused.
    if (value.GetSize() != size)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, name,
                                          " data value size is wrong for param :", stateId,
                                          ", is ", value.GetSize(), " should be :", size);
    if (value.GetSize() < needed)
        return false;
    // Cleared before the copy, since the record is an uninitialised local array of the caller and
    // a short value does not fill it.
    std::memset(record, 0, size);
    value.GetData(record, size);
    return true;
}
} // namespace

JucedGuiParamController::JucedGuiParamController(
    IParamManager* manager, uint32_t paramId,
    JuceKelvoraLib::DeclarativeUI::SmartComponent* component,
    JuceKelvoraLib::DeclarativeUI::IViewControlled* view, const ParamDescriptor* descriptor,
    IParamMappingQueries* mappingMgr, const InstrumentParamDescProxy* descriptors)
    : GuiParamController(manager, paramId, component), mView(view), mDescriptor(descriptor),
      mMappingMgr(mappingMgr), mDescriptors(descriptors)
{
    // A second copy of the id, which other controllers read directly when this one is their view's
    // macro controller. ChangeParamId has to keep it in step with the registered id.
    IParameterController::mParamId = paramId;
    IParameterController::mMidiAssignable = nullptr;
    // The base's destructor undoes the registration when a subscription throws.
    try
    {
        const bool midiAssignable = IsMidiAssignable();
        const bool mapTarget = IsMappable() || IsMapTarget();
        // Both features share the one selection parameter, so either is enough to listen to it.
        // The remaining subscriptions belong to one feature each.
        if (midiAssignable || mapTarget)
            Subscribe(mSelectedForMidiCC,
                      manager->GetReservedInternalParam(kReservedSelectedForMidiCC, kStateSlot));
        if (midiAssignable)
        {
            Subscribe(mMidiAssignmentChanged,
                      manager->GetReservedInternalParam(kReservedMidiAssignmentChanged, kStateSlot));
            Subscribe(mMidiAssign, manager->GetReservedInternalParam(kReservedMidiAssign, kStateSlot));
        }
        if (mapTarget)
        {
            Subscribe(mMapAssignModeOn, manager->GetMandatoryParam(kMandatoryMapAssignModeOn, kStateSlot));
            Subscribe(mMapAssignTarget, manager->GetMandatoryParam(kMandatoryMapAssignTarget, kStateSlot));
            Subscribe(mMacroAssignedChanged,
                      manager->GetMandatoryParam(kMandatoryMacroAssignedChanged, kStateSlot));
        }
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the listeners
        // added so far must be taken off here, or the parameters would keep a pointer to a dead
        // object.
        UnsubscribeAll();
        throw;
    }
}

JucedGuiParamController::~JucedGuiParamController()
{
    if (mOpenEdits > 0)
    {
        // An exception that left a destructor would end the process, so a failure while ending the
        // edits is logged and the unsubscribing below still happens. EndEdit hands mView on to the
        // manager here as well.
        try
        {
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Edit of parameter ", GetName(), " (id ",
                                              GetParamId(), ") still open when its controller goes: ended");
            EndOpenEdits();
        }
        catch (const std::exception& e)
        {
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "~JucedGuiParamController: ", e.what());
        }
    }
    UnsubscribeAll();
}

void JucedGuiParamController::Subscribe(SStateParam& state, ParamInterface* param)
{
    // A parameter the manager does not have leaves the state empty, and OnStateParamChanged then
    // never matches it.
    if (param == nullptr)
        return;
    // The state is filled in only after AddListener has returned, so UnsubscribeAll removes just
    // the registrations that were really made. The id is kept for comparing with each
    // notification.
    param->AddListener(this);
    state.mParam = param;
    state.mId = param->GetId();
}

void JucedGuiParamController::UnsubscribeAll()
{
    for (SStateParam* state : {&mSelectedForMidiCC, &mMidiAssignmentChanged, &mMidiAssign,
                               &mMapAssignModeOn, &mMapAssignTarget, &mMacroAssignedChanged})
    {
        // Each state is reset after its removal, so a second call finds null pointers and does
        // nothing.
        if (state->mParam != nullptr)
            state->mParam->RemoveListener(this);
        *state = SStateParam();
    }
}

void JucedGuiParamController::ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                                       int32_t source)
{
    // mappedId counts only while mapped is true. As mapped can become true only with a mapping
    // manager present, the code further down uses mMappingMgr without a null test wherever mapped
    // guards it.
    bool mapped = false;
    uint32_t mappedId = 0;
    if (IsMappable() && mMappingMgr != nullptr)
        mapped = mMappingMgr->GetMappedParamId(GetParamId(), mappedId);
    // State changes need a widget part to act on, so they are passed over until mMidiAssignable is
    // set. Values that are only shown do not alter the state either.
    if (source != kSourceShowOnly && mMidiAssignable != nullptr)
        OnStateParamChanged(paramId, value, mapped, mappedId);
    if (source == kSourceMidi)
        CopyLinkedValueToActiveParams(paramId, value);
    GuiParamController::ParamChangedNotification(paramId, value, source);
}

void JucedGuiParamController::OnStateParamChanged(uint32_t paramId, const ParamValue& value,
                                                  bool mapped, uint32_t mappedId)
{
    // The null test comes first because an unused state has no meaningful id to compare.
    const auto is = [paramId](const SStateParam& state) {
        return state.mParam != nullptr && state.mId == paramId;
    };
    const uint32_t ownId = GetParamId();
    if (is(mMidiAssign))
    {
        mMidiAssignable->SetMidiLearnMode(value.GetFloat() > 0.0f);
    }
    else if (is(mSelectedForMidiCC))
    {
        const uint32_t selected = ParamIdFromFloat(value.GetFloat());
        if (IsMapAssignModeOn())
        {
            // In mapping mode the widget of a mappable parameter stands for what it drives.
            const bool ownSelection = mapped && mMappingMgr->IsMappedToPlainParam(ownId)
                                          ? mMappingMgr->GetSelectedMappableId() == static_cast<int32_t>(ownId)
                                          : true;
            // Suppose this is parameter 500, mapped to 40. In mapping mode a selection of 40 marks
            // this widget and a selection of 500 does not. If 40 is a plain parameter, the manager
            // must also name 500 as the selected mappable, which tells apart several widgets that
            // drive the same target. An unmapped parameter is never marked in this mode.
            mMidiAssignable->SetSelectedForAssignment(mapped && selected == mappedId &&
                                                      ownSelection);
        }
        else
        {
            mMidiAssignable->SetSelectedForAssignment(selected == ownId);
        }
    }
    else if (is(mMidiAssignmentChanged))
    {
        OnMidiAssignmentChanged(value, mapped, mappedId);
    }
    else if (is(mMacroAssignedChanged))
    {
        OnMacroAssignedChanged(value);
    }
    else if (is(mMapAssignTarget))
    {
        mMidiAssignable->SetCurrentMapTarget(ParamIdFromFloat(value.GetFloat()) == ownId);
    }
    else if (is(mMapAssignModeOn))
    {
        // A parameter mapped to a macro is kept out of mapping mode, while an unmapped one or one
        // mapped to something else may enter it. The map target mode below follows the switch
        // alone.
        const bool allowed = mapped ? !mMappingMgr->IsMappedToMacro(ownId) : true;
        const bool on = value.GetFloat() > 0.0f;
        mMidiAssignable->SetMappingMode(allowed && on);
        mMidiAssignable->SetMapTargetMode(on);
    }
}

// Runs a call into the view and stops its exceptions here, so that a failing widget does not break
// off the notification that led to it. The text passed as where only labels the log line.
template <class Call>
void JucedGuiParamController::CallView(const char* where, Call&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        // CException derives from std::exception: one handler logs both.
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "JucedGuiParamController [ ", where, " ] ",
                                          mComponent != nullptr ? mComponent->getName().toStdString() : std::string(),
                                          ": ", e.what());
    }
}

void JucedGuiParamController::OnMidiAssignmentChanged(const ParamValue& value, bool mapped,
                                                      uint32_t mappedId)
{
    uint8_t record[kMidiAssignmentRecordSize];
    if (!ReadStateRecord(value, "ParamIdMidiAssignmentChanged", mMidiAssignmentChanged.mId, record,
                         sizeof record, kMidiAssignmentFieldsSize))
        return;
    const uint32_t recordId = ReadUInt32(record);
    const uint32_t ownId = GetParamId();
    const JuceKelvoraLib::IParameterController* linked =
        mView != nullptr ? mView->GetMacroController() : nullptr;
    // The invalid id addresses every controller. Otherwise the record matters if it names this
    // parameter, the macro controller linked to the view or the parameter this one is mapped to,
    // since the widget displays the assignment of any of these.
    const bool concerned = recordId == kInvalidParamId || recordId == ownId ||
                           (linked != nullptr && recordId == linked->mParamId) ||
                           (mapped && recordId == mappedId);
    if (!concerned)
        return;
    mMidiAssignable->SetAssignedController(ReadInt32(record + 4), ReadInt32(record + 8));
    if (mView != nullptr)
        CallView("OnMidiAssignmentChanged", [&] { mView->OnParamValueReceived(ownId, -1.0f); });
}

void JucedGuiParamController::OnMacroAssignedChanged(const ParamValue& value)
{
    uint8_t record[kMacroAssignedRecordSize];
    // The needed size equals the full size here, so a value shorter than 8 bytes is dropped:
    // without the flag there is nothing to apply.
    if (!ReadStateRecord(value, "MacroAssignedParamIdChanged", mMacroAssignedChanged.mId, record,
                         sizeof record, sizeof record))
        return;
    const uint32_t recordId = ReadUInt32(record);
    if (recordId == GetParamId())
        mMidiAssignable->SetMappedFlag(ReadUInt32(record + 4) != 0);
    else if (recordId == kInvalidParamId)
        mMidiAssignable->SetMappedFlag(false);
}

void JucedGuiParamController::CopyLinkedValueToActiveParams(uint32_t paramId,
                                                            const ParamValue& value)
{
    if (mView == nullptr)
        return;
    const JuceKelvoraLib::IParameterController* linked = mView->GetMacroController();
    // Only a change of the linked macro parameter itself is spread; MIDI changes of other
    // parameters end here.
    if (linked == nullptr || linked->mParamId != paramId)
        return;
    // The ids first: the changes below reach the view, which may re-bind its entries.
    std::vector<uint32_t> targets;
    const auto& params = mView->GetControlledParams();
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].mIsActive)
            targets.push_back(mView->GetParamIdFromIdx(static_cast<int32_t>(i)));
    // Each active parameter gets the macro's value unchanged. The write is labelled programmatic,
    // not MIDI, because MIDI is the source that starts this copying.
    for (uint32_t target : targets)
        mManager->SetParamValue(kSourceProgrammatic, target, value);
}

void JucedGuiParamController::OnValueChanged(const ParamValue& value)
{
    (void)value;
    if (mView != nullptr)
        CallView("OnValueChanged", [this] { mView->OnParamValueChanged(GetParamId()); });
}

void JucedGuiParamController::OnValueShown(const ParamValue& value)
{
    // Hands over the value from the notification itself, not the parameter's stored one. Data
    // values have no float to show and are skipped.
    if (mView != nullptr && value.IsFloat())
        CallView("OnValueShown", [&] { mView->OnParamValueReceived(GetParamId(), value.GetFloat()); });
}

float JucedGuiParamController::GetValue()
{
    return mManager->GetParamInterface(GetParamId())->GetValue().GetFloat();
}

void JucedGuiParamController::GetData(const void*& outBytes, uint64_t& outSize)
{
    mManager->GetParamInterface(GetParamId())->GetValue().GetDataPointer(outBytes, outSize);
}

FeedbackRingBuffer* JucedGuiParamController::GetFeedbackStream()
{
    if (!mDescriptor->mIsStream)
        return nullptr;
    // The slot is taken from the current id and the stream index from the descriptor, so both must
    // describe the same parameter.
    return mManager->GetFeedbackStream(GetParamIdSlot(GetParamId()), mDescriptor->mStreamIndex);
}

std::string JucedGuiParamController::GetDataAsString()
{
    const void* bytes = nullptr;
    uint64_t size = 0;
    GetData(bytes, size);
    if (bytes == nullptr || size == 0)
        return std::string();
    const char* text = static_cast<const char*>(bytes);
    // The data need not end in a zero byte, so the search is bounded by size. The four bytes 'a',
    // 'b', 0, 'c' give "ab"; the two bytes 'a', 'b' give "ab" as well.
    const void* end = std::memchr(text, '\0', size);
    return std::string(text, end != nullptr ? static_cast<const char*>(end) - text
                                            : static_cast<std::ptrdiff_t>(size));
}

int32_t JucedGuiParamController::GetItemCount() const
{
    return static_cast<int32_t>(mDescriptor->GetItemTexts().size());
}

int32_t JucedGuiParamController::GetItemIndex()
{
    return ItemIndexFromNormalized(GetValue(), GetItemCount());
}

float JucedGuiParamController::GetDefaultValue()
{
    return mManager->GetParamInterface(GetParamId())->GetDefaultValue();
}

const std::string& JucedGuiParamController::GetDisplayName()
{
    return mManager->GetParamInterface(GetParamId())->GetName();
}

std::string JucedGuiParamController::GetDefaultDisplayName() const
{
    // An override for this id wins over the descriptor's name. GetDisplayName differs in asking
    // the live parameter.
    if (mDescriptors != nullptr)
        if (const std::string* name = mDescriptors->FindNameOverride(GetParamId()))
            return *name;
    return mDescriptor->mDisplayName;
}

const std::string& JucedGuiParamController::GetUnit() const
{
    if (mDescriptors != nullptr)
        if (const std::string* unit = mDescriptors->FindUnitOverride(GetParamId()))
            return *unit;
    return mDescriptor->mUnit;
}

const MappingTools::PotardMapping& JucedGuiParamController::GetMapping() const
{
    if (mDescriptors != nullptr)
        if (const MappingTools::PotardMapping* mapping =
                mDescriptors->FindMappingOverride(GetParamId()))
            return *mapping;
    return mDescriptor->mMapping;
}

std::string JucedGuiParamController::GetValueText()
{
    const std::string& unit = GetUnit();
    const std::string unitSuffix = unit.empty() ? std::string() : " " + unit;
    const int32_t count = GetItemCount();
    const int32_t index = GetItemIndex();
    // Listed parameters take their text from the descriptor and need no view. With no item texts
    // count is 0, so an index of 0 falls through to the view's own text.
    if (index < count)
        return mDescriptor->GetItemTexts().at(static_cast<size_t>(index)) + unitSuffix;
    if (mView == nullptr)
        return std::string();
    const std::string text = mView->GetParamValueText(GetParamId());
    // Time units are formatted from the number at the start of the view's text, and the unit goes
    // to the formatter instead of being appended. A text with no leading number is read as 0.
    if (IsTimeUnit(unit))
        return FormatTimeValue(unit, std::strtof(text.c_str(), nullptr));
    return text + unitSuffix;
}

bool JucedGuiParamController::IsMidiAssignable() const
{
    return (mDescriptor->mFlags & kMidiAssignable) != 0;
}

bool JucedGuiParamController::IsMapTarget() const
{
    return IsVstParamId(GetParamId()) && mDescriptor->IsAutomatable();
}

bool JucedGuiParamController::IsPresetRelevant() const
{
    // False only if kNotSetModified is set and neither saved flag is. A parameter with none of the
    // three flags is relevant, and so is one with kNotSetModified and kSavedInPreset together.
    return (mDescriptor->mFlags & (kSavedInState | kSavedInPreset | kNotSetModified)) !=
           kNotSetModified;
}

bool JucedGuiParamController::IsHostOrSaved() const
{
    return IsVstParamId(GetParamId()) || (mDescriptor->mFlags & (kSavedInState | kSavedInPreset)) != 0;
}

bool JucedGuiParamController::IsBypass() const
{
    return (static_cast<uint32_t>(mDescriptor->mVstFlags) & kBypassFlag) != 0;
}

bool JucedGuiParamController::BeginEdit()
{
    // Counted only after the manager has accepted the edit, so an exception here leaves nothing to
    // be ended later. Edits may nest; each one needs its own EndEdit.
    mManager->BeginParamEdit(mSourceId, GetParamId());
    ++mOpenEdits;
    mManager->NotifyGuiBeginEdit(GetParamId(), mView);
    return true;
}

bool JucedGuiParamController::EndEdit()
{
    // An end without a matching begin is ignored and still reported as success, so the manager
    // gets no unpaired end from here.
    if (mOpenEdits == 0)
        return true;
    // Lowered before the manager is called: if that call throws, the destructor does not try to
    // end the same edit again.
    --mOpenEdits;
    mManager->EndParamEdit(mSourceId, GetParamId());
    mManager->NotifyGuiEndEdit(GetParamId(), mView);
    return true;
}

void JucedGuiParamController::EndOpenEdits()
{
    while (mOpenEdits > 0)
        EndEdit();
}

bool JucedGuiParamController::SelectForMidiAssignment(bool unselect, bool flag)
{
    const JuceKelvoraLib::IParameterController* linked =
        mView != nullptr ? mView->GetMacroController() : nullptr;
    // A widget linked to a macro selects the macro's parameter in place of its own.
    const uint32_t target = linked != nullptr ? linked->mParamId : GetParamId();
    mManager->SetLastSelectedParameterId(target, unselect, flag, mView);
    if (mManager->GetMidiAssignmentManager().IsMidiAssignOn())
        return true;
    // Tells the caller whether the selection serves an assignment now: either MIDI assignment is
    // on, or this parameter can be a map target and mapping mode is on. The test uses the widget's
    // own id even when the macro was selected.
    return IsMapTarget() && IsMapAssignModeOn();
}

void JucedGuiParamController::SetValue(float value, bool notify)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kInfo, "Gui change to ", value,
                                      " - update value for parameter ", GetName(),
                                      " id:", GetParamId());
    mManager->SetParamValue(mSourceId, GetParamId(), ParamValue(value));
    if (!notify)
        return;
    // The value is stored before anyone is told, so whoever reads the parameter on being notified
    // finds the new one. Without notify, neither the manager's GUI notice nor the direct call to
    // the view is made.
    mManager->NotifyGuiValueChanged(GetParamId(), mView);
    if (mView != nullptr)
        mView->OnParamValueChanged(GetParamId());
}

void JucedGuiParamController::SetData(const void* bytes, uint32_t size, bool notify)
{
    mManager->SetParamValue(mSourceId, GetParamId(), ParamValue(bytes, size));
    if (!notify)
        return;
    mManager->NotifyGuiValueChanged(GetParamId(), mView);
    if (mView != nullptr)
        mView->OnParamValueChanged(GetParamId());
}

bool JucedGuiParamController::IsSelectedForMidiAssignment()
{
    return mManager->GetMidiAssignmentManager().IsMidiAssignOn() &&
           mManager->MIDICCAssignmentParamChanged() == GetParamId();
}

void JucedGuiParamController::ClearMidiAssignmentSelection()
{
    mManager->ClearSelectedParamIdForMidiAssignment();
}

void JucedGuiParamController::ChangeParamId(uint32_t newParamId,
                                            const ParamDescriptor* newDescriptor)
{
    // An edit open on the old parameter ends there, not on the new one.
    EndOpenEdits();
    // EndEdit works with the current id, so the edits must be closed before this line. The id
    // copy, the descriptor and the registration then change together; the new descriptor must not
    // be null, as the getters use it unchecked.
    IParameterController::mParamId = newParamId;
    mDescriptor = newDescriptor;
    ChangeRegisteredId(newParamId);
}

bool JucedGuiParamController::IsMapAssignModeOn()
{
    // Asks the manager instead of using mMapAssignModeOn, because a controller that is only
    // MIDI-assignable never subscribed to that state and still needs the answer for selection
    // changes. A missing parameter counts as off.
    ParamInterface* mode = mManager->GetMandatoryParam(kMandatoryMapAssignModeOn, kStateSlot);
    return mode != nullptr && mode->GetValue().GetFloat() > 0.0f;
}
} // namespace WrapperLib
