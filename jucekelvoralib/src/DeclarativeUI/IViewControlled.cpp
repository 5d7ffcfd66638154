/*
 * Connects a widget to an ordered list of parameters by giving each id an entry with its own
 * controller, through which values are read, written and described. An id usually passes through
 * GetParamController, where a current entry takes precedence over the id asked for, and ends in
 * ControllerOfEntry, which finds the controller or throws. Two selections coexist:
 * mCurrentParamIdx redirects single-parameter calls, while the mIsActive flags choose the entries
 * that group writes reach. mOpenGestures pairs each begun edit with its end, so it has to be
 * settled before a controller is deleted or rebound. A write can delete the view itself, which is
 * why writing code keeps a copy of mAlive and tests it before touching members again.
 */
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// The location the view's exceptions name.
const char* const kUnitPath = "jucekelvoralib/src/DeclarativeUI/IViewControlled";

// These names are the keys in the owner's signal table. Registration and the destructor's removal
// must use the same text, or an entry would stay behind pointing at a freed signal.
const char* const kParameterValueChanged = "ParameterValueChanged";
const char* const kParameterValueChangedWithParamId = "ParameterValueChangedWithParamId";
const char* const kDiscreteParameterValueChanged = "DiscreteParameterValueChanged";

// The line is passed in because __LINE__ expands where it is written: taken inside this function
// it would name the same line for every caller.
void LogError(const char* function, int line, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "IViewControlled.cpp:", line, " [ ", function, " ] ",
                                      text);
}
} // namespace

IViewControlled::IViewControlled(IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds,
                                 SmartComponent* owner)
    : mGenerator(generator), mOwner(owner)
{
    try
    {
        Init(paramIds);
    }
    catch (...)
    {
        // The destructor does not run for a failed construction: the controllers made so
        // far are registered with the parameter manager and must go now.
        ClearControlledParams();
        throw;
    }
    // Registered only after Init has succeeded, so a construction that throws never leaves the
    // owner holding a listener that does not exist.
    if (mOwner != nullptr)
        mOwner->SetRegisterListener(this);
}

IViewControlled::IViewControlled(IParameterControllerGenerator* generator, uint32_t paramId, SmartComponent* owner)
    : IViewControlled(generator, std::vector<uint32_t>{paramId}, owner)
{
}

// The order matters: the flag drops first so that writes still on the stack stop, gestures end
// while their controllers exist, and signals leave the owner's table before the members holding
// them are freed.
IViewControlled::~IViewControlled()
{
    *mAlive = false;
    // A view deleted inside its own edit (a write that rebuilds the interface) must not leave
    // the host's gesture open.
    try
    {
        EndAllGestures();
    }
    catch (const std::exception& e)
    {
        // An exception must not leave a destructor, so it is logged instead. Emptying the list
        // afterwards keeps ClearControlledParams below from trying the same gestures again.
        LogError("~IViewControlled", __LINE__, OwnerName() + ": " + e.what());
        mOpenGestures.clear();
    }
    if (mOwner != nullptr)
    {
        // From here on the owner can no longer ask this view for signals or slots while it is
        // being taken apart.
        mOwner->SetRegisterListener(nullptr);
        // The owner outlives this part of the widget and may still look its signals up by
        // name (listeners disconnect when it is deleted): none may point at freed signals.
        if (mParameterValueChangedSignal != nullptr)
            mOwner->UnregisterSignal(kParameterValueChanged);
        if (mParameterValueChangedWithParamIdSignal != nullptr)
            mOwner->UnregisterSignal(kParameterValueChangedWithParamId);
        if (mDiscreteParameterValueChangedSignal != nullptr)
            mOwner->UnregisterSignal(kDiscreteParameterValueChanged);
    }
    delete mMacroController;
    mMacroController = nullptr;
    ClearControlledParams();
}

// ---- Gestures ----

uint32_t IViewControlled::BeginGestureOn(uint32_t paramId)
{
    // The view's edits name the current id already; a feature's name its own parameter.
    IParameterController* controller = GetParamControllerById(paramId);
    // Gestures are recorded under the controller's own id, not the id passed in, which may be
    // kCurrentParamId or fall back on another entry. Callers need the returned id to end the same
    // gesture later.
    const uint32_t id = controller->mParamId;
    if (std::find(mOpenGestures.begin(), mOpenGestures.end(), id) == mOpenGestures.end())
    {
        // Recorded after BeginEdit, so an edit that failed to begin is not listed as open.
        controller->BeginEdit();
        mOpenGestures.push_back(id);
    }
    return id;
}

// Expects the id that BeginGestureOn returned. An id that is not open is ignored, so ending twice
// sends the host one end.
void IViewControlled::EndGestureOn(uint32_t paramId)
{
    const auto open = std::find(mOpenGestures.begin(), mOpenGestures.end(), paramId);
    if (open == mOpenGestures.end())
        return;
    // Erased before EndEdit, so a call that comes back here during the end finds nothing open, and
    // EndAllGestures still makes progress if EndEdit throws.
    mOpenGestures.erase(open);
    // The controller of that very id: neither the current entry nor a re-selection.
    for (const SControlledParam& entry : mControlledParams)
        if (entry.mController != nullptr && entry.mController->mParamId == paramId)
        {
            entry.mController->EndEdit();
            return;
        }
}

bool IViewControlled::WriteInOwnGesture(uint32_t paramId, const std::function<void()>& write)
{
    // Resolved through GetParamController first, so that with a current entry the gesture opens on
    // the parameter that the write will reach rather than on the id passed in.
    return WriteInOwnGestures({GetParamController(paramId)->mParamId}, write);
}

// Remembers which gestures it opened itself and ends just those. With 10 already open and ids {10,
// 11}, only 11 is begun and ended here; 10 stays open for whoever began it.
bool IViewControlled::WriteInOwnGestures(const std::vector<uint32_t>& paramIds, const std::function<void()>& write)
{
    // A SafePointer made from a null owner is null from the start, so this flag separates a view
    // without an owner from one whose owner was deleted during the write.
    const bool owned = mOwner != nullptr;
    juce::Component::SafePointer<juce::Component> alive(mOwner);
    // A copy of the shared pointer keeps the flag readable after the view is gone; reading mAlive
    // through a deleted view would not be valid.
    const std::shared_ptr<bool> self = mAlive;
    std::vector<uint32_t> own;
    // Uses the view through its members, so it may run only after the checks on self and alive
    // have passed.
    const auto endOwn = [&] {
        for (uint32_t id : own)
            EndGestureOn(id);
    };
    try
    {
        for (uint32_t paramId : paramIds)
        {
            const uint32_t id = GetParamControllerById(paramId)->mParamId;
            // The test also covers an id listed twice: the second time it is already open and is
            // not added to own again.
            if (std::find(mOpenGestures.begin(), mOpenGestures.end(), id) == mOpenGestures.end())
                own.push_back(BeginGestureOn(id));
        }
        write();
    }
    catch (...)
    {
        // Also reached when a later gesture fails to begin: those begun before it are in own and
        // are ended before the exception goes on.
        if (*self && (!owned || alive != nullptr))
            endOwn();
        throw;
    }
    // A write that deleted the view: its destructor ended the edits.
    if (!*self || (owned && alive == nullptr))
        return false;
    endOwn();
    return true;
}

// Returns the controllers' ids in list order, which are the ids gestures are recorded under.
std::vector<uint32_t> IViewControlled::GetActiveParamIds() const
{
    std::vector<uint32_t> ids;
    for (const SControlledParam& entry : mControlledParams)
        if (entry.mIsActive && entry.mController != nullptr)
            ids.push_back(entry.mController->mParamId);
    return ids;
}

void IViewControlled::EndAllGestures()
{
    // Takes the front anew each time because EndGestureOn erases it; an iterator over the list
    // would be invalid after the first pass.
    while (!mOpenGestures.empty())
        EndGestureOn(mOpenGestures.front());
}

std::string IViewControlled::OwnerName() const
{
    return mOwner != nullptr ? mOwner->getName().toStdString() : std::string();
}

void IViewControlled::Init(const std::vector<uint32_t>& paramIds)
{
    if (mGenerator == nullptr)
        throw CException("Init failed, ParameterController Generator is null for component " + OwnerName(),
                         kUnitPath, __LINE__);
    if (paramIds.empty())
        throw CException("Init failed, no param id defined for component" + OwnerName(), kUnitPath, __LINE__);
    // Reserving up front means the push_back calls below do not reallocate. It can still move
    // entries from an earlier Init, which is why the overlay addresses are set again for the whole
    // list at the end.
    mControlledParams.reserve(mControlledParams.size() + paramIds.size());
    for (size_t i = 0; i < paramIds.size(); ++i)
    {
        SControlledParam entry;
        // Active is the first id of this call, not of the whole list: a second Init adds another
        // active entry and leaves the flags of existing entries as they are.
        entry.mIsActive = i == 0;
        entry.mParamId = paramIds[i];
        entry.mController = mGenerator->CreateParameterController(paramIds[i], mOwner, this);
        mControlledParams.push_back(std::move(entry));
    }
    // A controller knows its overlay by address: entries that moved take theirs along.
    for (SControlledParam& entry : mControlledParams)
        if (entry.mController != nullptr && entry.mMidiAssignable.GetController() == entry.mController)
            entry.mController->mMidiAssignable = &entry.mMidiAssignable;
}

// Covers the entries present at the time of the call, so it belongs after Init; entries appended
// later need another call.
void IViewControlled::InitMidiAssignables(IMidiAssignmentManager* listener, SmartComponent* component)
{
    for (SControlledParam& entry : mControlledParams)
        entry.mMidiAssignable.Init(listener, component, entry.mController);
}

void IViewControlled::ClearControlledParams()
{
    // Must come before the deletes: EndGestureOn finds the controller to end through the entries.
    EndAllGestures();
    for (SControlledParam& entry : mControlledParams)
        delete entry.mController;
    mControlledParams.clear();
    mCurrentParamIdx = -1;
}

void IViewControlled::SetMacroController(IParameterController* controller)
{
    // Setting the same controller again must do nothing; otherwise it would be deleted and then
    // kept as a dangling pointer.
    if (controller == mMacroController)
        return;
    delete mMacroController;
    mMacroController = controller;
}

// ---- Signals and slots ----

bool IViewControlled::onSmartComponentSignalRegistered(SmartComponent* /*component*/, const std::string& name)
{
    // Signals are created on request, so each pointer stays null until its name is asked for. A
    // false result means the name is not one of this view's, or that there is no owner to register
    // it with.
    if (mOwner == nullptr)
        return false;
    if (name == kParameterValueChanged)
    {
        mParameterValueChangedSignal = std::make_unique<Signal<void(double)>>();
        mOwner->RegisterSignal(name, e_void_double, mParameterValueChangedSignal.get());
        return true;
    }
    if (name == kParameterValueChangedWithParamId)
    {
        mParameterValueChangedWithParamIdSignal = std::make_unique<Signal<void(int, float)>>();
        mOwner->RegisterSignal(name, e_void_int_float, mParameterValueChangedWithParamIdSignal.get());
        return true;
    }
    if (name == kDiscreteParameterValueChanged)
    {
        mDiscreteParameterValueChangedSignal = std::make_unique<Signal<void(int)>>();
        mOwner->RegisterSignal(name, e_void_int, mDiscreteParameterValueChangedSignal.get());
        return true;
    }
    return false;
}

// Offers the view's operations by name; the layout's call then runs the lambda on this view. Value
// slots act on the active entries, and the selection slots change which entries those are.
bool IViewControlled::onSmartComponentSlotRegistered(SmartComponent* /*component*/, const std::string& name)
{
    if (mOwner == nullptr)
        return false;
    if (name == "SwitchParam")
        mOwner->RegisterSlot<void(int)>(name, e_void_int, [this](int index) { SelectParamIdx(index); });
    else if (name == "ResetParam")
        mOwner->RegisterSlot<void(const std::string&)>(name, e_void_string, [this](const std::string&) {
            // Read once before writing: the current entry's default goes to all active entries,
            // inside one gesture per parameter.
            const float value = GetParamDefaultValue(kCurrentParamId);
            WriteInOwnGestures(GetActiveParamIds(), [&] { SetActiveParamsValue(true, value); });
        });
    else if (name == "SetParamValue")
        mOwner->RegisterSlot<void(double)>(name, e_void_double, [this](double value) {
            WriteInOwnGestures(GetActiveParamIds(), [&] { SetActiveParamsValue(true, static_cast<float>(value)); });
        });
    else if (name == "Parameter_NotifyAll")
        mOwner->RegisterSlot<void()>(name, e_void_void, [this] {
            for (SControlledParam& entry : mControlledParams)
                entry.mIsActive = true;
        });
    else if (name == "Parameter_NotifyFirst")
        mOwner->RegisterSlot<void()>(name, e_void_void, [this] {
            // All flags are cleared first so that exactly one entry is active afterwards.
            // mCurrentParamIdx is left alone, so single-parameter reads keep their target.
            for (SControlledParam& entry : mControlledParams)
                entry.mIsActive = false;
            if (!mControlledParams.empty())
                mControlledParams.front().mIsActive = true;
        });
    else if (name == "Parameter_NotifyIdx")
        mOwner->RegisterSlot<void(int, int)>(name, e_void_int_int,
                                             [this](int index, int active) { SetParamActive(index, active > 0); });
    else if (name == "SetParamIdForIndex")
        mOwner->RegisterSlot<void(int, int)>(name, e_void_int_int, [this](int index, int paramId) {
            SetParamIdForIndex(index, static_cast<uint32_t>(paramId));
        });
    else if (name == "UnselectControllerForAssignment")
        mOwner->RegisterSlot<void()>(name, e_void_void, [this] {
            for (SControlledParam& entry : mControlledParams)
                if (entry.mController != nullptr)
                    entry.mController->SelectForMidiAssignment(true, true);
        });
    else if (name == "SelectControllerForAssignment")
        mOwner->RegisterSlot<void()>(name, e_void_void, [this] {
            for (SControlledParam& entry : mControlledParams)
                if (entry.mController != nullptr)
                    entry.mController->SelectForMidiAssignment(false, true);
        });
    else
        return false;
    return true;
}

// ---- Reading through the controllers ----

void IViewControlled::OnParamValueReceived(uint32_t /*paramId*/, float /*value*/) {}

// Like the readers below, this goes through the virtual GetParamController, so the id gives way to
// a current entry and the call throws CException when no controller is found.
int32_t IViewControlled::GetProcessorParamId(uint32_t paramId)
{
    return GetParamController(paramId)->GetProcessorParamIndex();
}

std::string IViewControlled::GetParamName(uint32_t paramId)
{
    return GetParamController(paramId)->GetName();
}

std::string IViewControlled::GetParamDefaultDisplayName(uint32_t paramId)
{
    return GetParamController(paramId)->GetDisplayName();
}

std::string IViewControlled::GetParamValueText(uint32_t paramId)
{
    // The controller builds its value text from this one (adding item names and units), so
    // this must not ask the controller for its text in turn.
    return std::to_string(GetParamController(paramId)->GetValue());
}

std::string IViewControlled::GetParamTextDescription(uint32_t paramId)
{
    return GetParamController(paramId)->GetDescription();
}

std::string IViewControlled::GetParamValueAsString(uint32_t paramId)
{
    return std::to_string(GetParamController(paramId)->GetValue());
}

float IViewControlled::GetParamDefaultValue(uint32_t paramId)
{
    return GetParamController(paramId)->GetDefaultValue();
}

bool IViewControlled::IsParamDiscrete(uint32_t paramId)
{
    return GetParamController(paramId)->HasItems();
}

int32_t IViewControlled::GetParamNbItems(uint32_t paramId)
{
    return GetParamController(paramId)->GetItemCount();
}

// Names, texts and values use the same filter and order, so item i of each list belongs to the
// same entry as long as the flags do not change between the calls.
std::vector<std::string> IViewControlled::GetActiveParamNames()
{
    std::vector<std::string> names;
    for (SControlledParam& entry : mControlledParams)
        if (entry.mIsActive && entry.mController != nullptr)
            names.push_back(entry.mController->GetName());
    return names;
}

std::vector<std::string> IViewControlled::GetActiveParamValueTexts()
{
    std::vector<std::string> texts;
    for (SControlledParam& entry : mControlledParams)
        if (entry.mIsActive && entry.mController != nullptr)
            texts.push_back(entry.mController->GetValueText());
    return texts;
}

std::vector<float> IViewControlled::GetActiveParamValues()
{
    std::vector<float> values;
    for (SControlledParam& entry : mControlledParams)
        if (entry.mIsActive && entry.mController != nullptr)
            values.push_back(entry.mController->GetValue());
    return values;
}

std::string IViewControlled::GetParamDisplayName(uint32_t paramId)
{
    // A name set on the view wins for any id, so a view with several parameters shows that one
    // label for all of them.
    return mDisplayName.empty() ? GetParamDefaultDisplayName(paramId) : mDisplayName;
}

void IViewControlled::GetParamInfos(std::vector<SParamInfo>& infos)
{
    // Cleared before the first lookup, so a view without a controller leaves the list empty when
    // the exception is thrown.
    infos.clear();
    IParameterController* current = GetParamController(kCurrentParamId);
    SParamInfo info;
    info.mParamId = static_cast<int32_t>(current->mParamId);
    info.mName = GetParamDisplayName(kCurrentParamId);
    // What the user reads: the controller's text of the view's number, with its item or unit.
    info.mValueText = GetParamController(static_cast<uint32_t>(GetInfoParamId()))->GetValueText();
    // Six decimals with a point, whatever the process locale.
    info.mValueString = StringUtils::FloatToString(GetParamController(kCurrentParamId)->GetValue(), 6);
    info.mParamName = GetParamName(kCurrentParamId);
    infos.push_back(std::move(info));
}

void IViewControlled::GetParamShortInfos(std::vector<SParamInfo>& infos)
{
    infos.clear();
    SParamInfo info;
    info.mParamId = GetInfoParamId();
    info.mName = GetParamDisplayName(kCurrentParamId);
    // The default GetInfoParamId of -1 becomes 0xFFFFFFFF in the cast, which is kCurrentParamId,
    // so the description is that of the current or first entry while mParamId stays -1.
    info.mValueText = GetParamTextDescription(static_cast<uint32_t>(GetInfoParamId()));
    infos.push_back(std::move(info));
}

void IViewControlled::OnParamIdForIndexChanged(size_t /*index*/, uint32_t /*paramId*/) {}

// With entries {10, 11} and index 1 current, asking for 10 returns the controller of 11. With no
// current entry, 10 finds its own entry and an unbound 99 falls back on the first one.
IParameterController* IViewControlled::GetParamController(uint32_t paramId)
{
    // While an entry is current, every per-parameter operation acts on it.
    if (mCurrentParamIdx != -1)
        paramId = GetParamIdFromIdx(mCurrentParamIdx);
    return ControllerOfEntry(paramId, mControlledParams.empty() ? nullptr : &mControlledParams.front());
}

IParameterController* IViewControlled::GetParamControllerById(uint32_t paramId)
{
    const bool bound = std::any_of(mControlledParams.begin(), mControlledParams.end(),
                                   [paramId](const SControlledParam& entry) { return entry.mParamId == paramId; });
    // When an entry has the id, the current entry is bypassed and no fallback is needed. Otherwise
    // the virtual lookup decides, including its redirection.
    return bound ? ControllerOfEntry(paramId, nullptr) : GetParamController(paramId);
}

IParameterController* IViewControlled::ControllerOfEntry(uint32_t paramId, const SControlledParam* fallback) const
{
    const SControlledParam* chosen = fallback;
    // The first match wins when two entries share an id. A matching entry without a controller
    // throws; it does not give way to the fallback.
    for (const SControlledParam& entry : mControlledParams)
        if (entry.mParamId == paramId)
        {
            chosen = &entry;
            break;
        }
    if (chosen == nullptr || chosen->mController == nullptr)
        throw CException("An IViewControlled does not have its IParameterController param_id " +
                             std::to_string(paramId),
                         kUnitPath, __LINE__);
    return chosen->mController;
}

// ---- Edits ----

void IViewControlled::SetActiveParamsValue(bool notify, float value)
{
    const std::shared_ptr<bool> alive = mAlive;
    // The flag is tested before the size because a SetValue may have deleted the view. Index and
    // size are read again each round, so a write that changes the list does not leave an invalid
    // iterator.
    for (size_t i = 0; *alive && i < mControlledParams.size(); ++i)
        if (mControlledParams[i].mIsActive && mControlledParams[i].mController != nullptr)
            mControlledParams[i].mController->SetValue(value, notify);
}

void IViewControlled::SetActiveParamsData(const void* bytes, uint32_t size, bool notify)
{
    const std::shared_ptr<bool> alive = mAlive;
    for (size_t i = 0; *alive && i < mControlledParams.size(); ++i)
        if (mControlledParams[i].mIsActive && mControlledParams[i].mController != nullptr)
            mControlledParams[i].mController->SetData(bytes, size, notify);
}

void IViewControlled::SetParamValueById(uint32_t paramId, bool notify, float value)
{
    GetParamController(paramId)->SetValue(value, notify);
}

void IViewControlled::SetParamDataById(uint32_t paramId, const void* bytes, uint32_t size, bool notify)
{
    GetParamController(paramId)->SetData(bytes, size, notify);
}

void IViewControlled::SetParamDiscreteValue(uint32_t paramId, int32_t itemIndex, bool notify)
{
    // Maps an item to a position from 0 to 1 in even steps: with 5 items, item 2 gives 2 / 4 = 0.5
    // and item 4 gives 1.
    const int32_t count = GetParamController(paramId)->GetItemCount();
    // Below two items there is no step to divide by: the first (or only) position is 0.
    const float value = count < 2 ? 0.0f : static_cast<float>(itemIndex) / static_cast<float>(count - 1);
    // Outside a press the choice is a gesture of its own: the host records only what a
    // gesture frames.
    WriteInOwnGesture(paramId, [&] { SetParamValueById(paramId, notify, value); });
}

// Reaches inactive entries as well, giving each its own default. It opens no gesture, so a caller
// that wants the host to record the reset has to frame it.
void IViewControlled::ResetAllParams(bool notify)
{
    const std::shared_ptr<bool> alive = mAlive;
    for (size_t i = 0; *alive && i < mControlledParams.size(); ++i)
        if (IParameterController* controller = mControlledParams[i].mController)
            controller->SetValue(controller->GetDefaultValue(), notify);
}

// ---- Entries ----

uint32_t IViewControlled::GetParamIdFromIdx(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mControlledParams.size())
    {
        LogError("GetParamIdFromIdx", __LINE__,
                 "Cannot find index " + std::to_string(index) + " on the parameter controller list (size:" +
                     std::to_string(mControlledParams.size()) + ")");
        // Callers can pass this straight on: no entry normally has this id, so the lookup falls
        // back on the first entry.
        return kCurrentParamId;
    }
    return mControlledParams[static_cast<size_t>(index)].mParamId;
}

int32_t IViewControlled::GetParamIdxFromId(uint32_t paramId) const
{
    for (size_t i = 0; i < mControlledParams.size(); ++i)
        if (mControlledParams[i].mParamId == paramId)
            return static_cast<int32_t>(i);
    LogError("GetParamIdxFromId", __LINE__,
             "Cannot find param id " + std::to_string(paramId) + " on the parameter controller list (size:" +
                 std::to_string(mControlledParams.size()) + ")");
    return -1;
}

// Without a current entry only the flag changes. With one, the first active entry takes over as
// current: if 1 and 2 of three entries are active, 1 is current. If none is active, the current
// entry stays.
void IViewControlled::SetParamActive(int32_t index, bool active)
{
    if (index >= 0 && static_cast<size_t>(index) < mControlledParams.size())
        mControlledParams[static_cast<size_t>(index)].mIsActive = active;
    if (mCurrentParamIdx == -1)
        return;
    for (const SControlledParam& entry : mControlledParams)
        if (entry.mIsActive)
        {
            mCurrentParamIdx = GetParamIdxFromId(entry.mParamId);
            OnParamValueChanged(GetParamIdFromIdx(mCurrentParamIdx));
            return;
        }
}

void IViewControlled::SelectParamIdx(int32_t index)
{
    // Selection is exclusive, unlike SetParamActive, which leaves the other flags alone.
    for (SControlledParam& entry : mControlledParams)
        entry.mIsActive = false;
    SetParamActive(index, true);
    // The upper bound is the count itself: an index past the end leaves no entry current
    // that exists, and the operations fall back on the first one.
    mCurrentParamIdx = std::clamp(index, 0, static_cast<int32_t>(mControlledParams.size()));
    OnParamValueChanged(GetParamIdFromIdx(mCurrentParamIdx));
}

bool IViewControlled::IsParamActive(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < mControlledParams.size() &&
           mControlledParams[static_cast<size_t>(index)].mIsActive;
}

float IViewControlled::GetParamValue(uint32_t paramId)
{
    return GetParamController(paramId)->GetValue();
}

int32_t IViewControlled::GetMacroParamId() const
{
    return mMacroController != nullptr ? static_cast<int32_t>(mMacroController->mParamId) : -1;
}

// Looks up the id alone and ignores the current entry, falling back on the first one. The
// reference points into the entry list, so it does not survive entries being added or cleared.
MidiAssignable& IViewControlled::GetMidiAssignable(uint32_t paramId)
{
    for (SControlledParam& entry : mControlledParams)
        if (entry.mParamId == paramId)
            return entry.mMidiAssignable;
    if (mControlledParams.empty())
        throw CException("An IViewControlled does not have its IParameterController param_id " +
                             std::to_string(paramId),
                         kUnitPath, __LINE__);
    return mControlledParams.front().mMidiAssignable;
}

void IViewControlled::CheckParamIsDiscrete(uint32_t paramId)
{
    IParameterController* controller = GetParamController(paramId);
    if (controller->GetItemCount() != 0)
        return;
    throw CException("IViewControlled - The parameter " + controller->GetName() + "(attached to " +
                         (mOwner != nullptr ? OwnerName() : std::string("None")) +
                         ") should be discrete but isn't, maybe you forgot to assign an item list for this "
                         "parameter.",
                     kUnitPath, __LINE__);
}

void IViewControlled::CheckDiscreteValueCount(uint32_t paramId, int32_t expectedCount)
{
    // Throws on a parameter without items before any counts are compared, so an expected count of
    // 0 cannot pass.
    CheckParamIsDiscrete(paramId);
    IParameterController* controller = GetParamController(paramId);
    const int32_t count = controller->GetItemCount();
    if (count == expectedCount)
        return;
    throw CException("IViewControlled - The parameter " + controller->GetName() + "(attached to " +
                         (mOwner != nullptr ? OwnerName() : std::string("None")) + ") have " +
                         std::to_string(count) +
                         " discrete values but this not match to the component nb values (" +
                         std::to_string(expectedCount) + ")",
                     kUnitPath, __LINE__);
}

// The steps depend on their order: the gesture ends while the controller still has the old id, and
// the overlay is set last so that it gets the controller the entry holds after rebinding.
void IViewControlled::RebindEntry(SControlledParam& entry, uint32_t paramId)
{
    // An edit open on the old id ends there: the rebound controller no longer reaches it.
    if (entry.mController != nullptr)
        EndGestureOn(entry.mController->mParamId);
    entry.mParamId = paramId;
    mGenerator->RebindParameterController(entry.mController, paramId);
    entry.mMidiAssignable.SetController(entry.mController);
}

void IViewControlled::SetParamIdForIndex(int32_t index, uint32_t paramId)
{
    if (index >= 0 && static_cast<size_t>(index) < mControlledParams.size())
        RebindEntry(mControlledParams[static_cast<size_t>(index)], paramId);
    // The index hook runs before the refresh, so an override has already taken in the new id when
    // OnParamValueChanged arrives with it.
    OnParamIdForIndexChanged(static_cast<size_t>(index), paramId);
    OnParamValueChanged(paramId);
}

void IViewControlled::RebindAll(const std::function<int32_t(size_t)>& offsetOfIndex)
{
    // Adding in unsigned arithmetic makes negative offsets work by wrapping: 10 plus -2 cast to
    // 0xFFFFFFFE gives 8. The refresh waits until all entries are rebound, so the view is not
    // drawn from a mix of old and new ids.
    for (size_t i = 0; i < mControlledParams.size(); ++i)
        RebindEntry(mControlledParams[i], mControlledParams[i].mParamId + static_cast<uint32_t>(offsetOfIndex(i)));
    UpdateViewForAllParams();
}

void IViewControlled::OffsetParamIds(int32_t offset)
{
    RebindAll([offset](size_t) { return offset; });
}

void IViewControlled::ShiftParamIds(const std::function<int32_t(size_t)>& offsetOfIndex)
{
    // Checked up front so that an empty function is reported even when there are no entries, where
    // RebindAll would never call it.
    if (!offsetOfIndex)
        throw std::bad_function_call();
    RebindAll(offsetOfIndex);
}

// Announces ids in list order, then refreshes values in ascending id order: entries {12, 10} give
// the hooks (0, 12) and (1, 10), then refreshes for 10 and 12. The ids are copied first, so the
// refresh loop does not walk the live list.
void IViewControlled::UpdateViewForAllParams()
{
    for (size_t i = 0; i < mControlledParams.size(); ++i)
        OnParamIdForIndexChanged(i, mControlledParams[i].mParamId);
    std::vector<uint32_t> ids;
    ids.reserve(mControlledParams.size());
    for (const SControlledParam& entry : mControlledParams)
        ids.push_back(entry.mParamId);
    std::sort(ids.begin(), ids.end());
    for (uint32_t id : ids)
        OnParamValueChanged(id);
}

StandaloneHostNotifier* IViewControlled::GetStandaloneHostNotifier() const
{
    if (mGenerator == nullptr)
        return nullptr;
    IPresetManager* presets = mGenerator->GetPresetManager();
    // Null also when the generator has no preset manager, so callers must test the result even
    // with a generator set.
    return presets == nullptr ? nullptr : presets->GetStandaloneHostNotifier();
}
} // namespace JuceKelvoraLib::DeclarativeUI
