// The plug-in's preset manager: construction, the controller's services it forwards, the
// reserved parameters it keeps its state in, and the conversion guards.

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "wrapperlib/src/VST3/Presets/PresetParamWrapper.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"

#include "basictools/Log.h"

#include <exception>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace WrapperLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// Entries of the mandatory table (slot 0 unless said otherwise).
constexpr uint32_t kPresetModeEntry = 5;
constexpr uint32_t kMapControllerTabEntry = 14;
// Entries of the controller's reserved internal table.
constexpr uint32_t kHardwareFilterModeEntry = 11;
constexpr uint32_t kHardwareFilterDisplayEntry = 12;
constexpr uint32_t kMinimalisticViewEntry = 14;


// A short local name for the base class's static test, used by SetEditedPreset to pick the slot
// whose mode parameter is written.
bool IsHostProduct(int32_t instrument)
{
    return JuceKelvoraLib::IPresetManager::IsHostProductInstrument(instrument);
}
} // namespace

// Without a controller neither the parameter wrapper nor the change recorder is created, so the
// methods below test mPresetChanges as well as mController before using them.
PresetManager::PresetManager(BaseController* controller) : mController(controller)
{
    if (mController != nullptr)
    {
        SetPresetParamWrapper(std::make_unique<PresetParamWrapper>(this, mController));
        mPresetChanges = std::make_unique<PresetChangeRecorder>(static_cast<IUndoController&>(*this),
                                                               *mController->GetUndoSystem());
    }
    // The marker is read once, here, and gives two separate answers: whether it is present decides
    // if the mode is offered, whether it is enabled decides if the mode starts on.
    const JuceKelvoraLib::SSoundDesignMode mode = JuceKelvoraLib::IsSoundDesignMode();
    mSoundDesignMarkerPresent = mode.mPresent;
    mSoundDesignMode = mode.mEnabled;
    EditedPreset().mPreset.mId.mInstrumentIndex = static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId);
}

PresetManager::~PresetManager()
{
    // The browser's scan calls this manager and the browser's own virtual operations.
    StopBrowserWork();
    // The wrapper refers to this manager: it goes first.
    SetPresetParamWrapper(nullptr);
}

JuceKelvoraLib::StandaloneHostNotifier* PresetManager::GetStandaloneHostNotifier()
{
    return mController == nullptr ? nullptr : &mController->GetHardware();
}

// --- IUndoController

IParamManager& PresetManager::GetParamManager()
{
    // No null test is needed as long as this interface is handed only to the change recorder,
    // which the constructor creates only when there is a controller. The same holds for
    // GetParamDescriptors.
    return *mController;
}

const InstrumentParamDescProxy& PresetManager::GetParamDescriptors() const
{
    return mController->GetDescProxy();
}

bool PresetManager::IsInitialized() const
{
    return mController != nullptr && mController->IsInitialized();
}

// --- Reserved parameters

int32_t PresetManager::MandatoryParamId(uint32_t entry, uint32_t slot) const
{
    return mController != nullptr ? mController->GetMandatoryParamId(slot, entry) : -1;
}

// Looks the entry up in the controller's own table and turns both failures, no controller and no
// such entry, into -1. WriteFloat and ReadFloat accept that -1, so their callers can pass the
// result straight on.
int32_t PresetManager::ControllerParamId(uint32_t entry) const
{
    int32_t id = -1;
    if (mController == nullptr || !mController->GetControllerParamId(entry, 0, id))
        return -1;
    return id;
}

// An id of -1 drops the write silently. The value goes out marked as programmatic, which keeps it
// distinct from a change made by the user.
void PresetManager::WriteFloat(int32_t id, float value)
{
    if (mController != nullptr && id != -1)
        mController->SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(id), ParamValue(value));
}

// Host parameters and internal ones are read by different routes: the first give their normalized
// value directly, the second a block of raw bytes that counts as a float only when its size
// matches. On failure value keeps what the caller put there, so callers must test the result or
// set a default first.
bool PresetManager::ReadFloat(int32_t id, float& value) const
{
    if (mController == nullptr || id == -1)
        return false;
    const auto paramId = static_cast<uint32_t>(id);
    if (IsVstParamId(paramId))
    {
        value = mController->GetParamValue(paramId);
        return true;
    }
    const void* data = nullptr;
    uint32_t size = 0;
    mController->GetParamData(paramId, size, data, nullptr);
    if (data == nullptr || size != sizeof value)
        return false;
    // The block comes as an untyped pointer, so the bytes are copied out instead of being read
    // through a float pointer, which would assume an alignment and a type.
    std::memcpy(&value, data, sizeof value);
    return true;
}

void PresetManager::SetHardwareFilterMode(float value)
{
    WriteFloat(ControllerParamId(kHardwareFilterModeEntry), value);
}

// Turns an item index into a normalized value by spreading the list's items evenly over 0 to 1.
// With 5 items, index 2.7 is cut to 2 and gives 2 / 4 = 0.5, and index 4 gives 1. The count is
// unsigned, so the test for at most one item also keeps count - 1 from wrapping on an empty list
// and from being a zero divisor.
void PresetManager::SetHardwareFilterDisplay(float index)
{
    const int32_t id = ControllerParamId(kHardwareFilterDisplayEntry);
    if (id == -1)
        return;
    const size_t count = mController->GetParamDescriptor(static_cast<uint32_t>(id)).GetItemTexts().size();
    // A list of at most one item has only the value 0 (never a negative one).
    const float value = count <= 1 ? 0.0f : std::trunc(index) / static_cast<float>(count - 1);
    WriteFloat(id, value);
}

void PresetManager::ShowOnHardwareDisplay(const std::string& text)
{
    if (mController != nullptr)
        mController->ShowHardwareDisplayText(text);
}

void PresetManager::SetMapControllerTab(float value)
{
    WriteFloat(MandatoryParamId(kMapControllerTabEntry, 0), value);
}

// Two different answers stand for a missing value: 0 when the parameter does not exist or there is
// no controller, -1 when it exists but could not be read as a float.
float PresetManager::GetMapControllerTab()
{
    const int32_t id = MandatoryParamId(kMapControllerTabEntry, 0);
    if (id == -1)
        return 0.0f;
    float value = 0.0f;
    return ReadFloat(id, value) ? value : -1.0f;
}

bool PresetManager::IsMidiLearnModeOn() const
{
    return mController != nullptr && mController->GetMidiLearn().IsMidiAssignOn();
}

// Reads the same parameter as GetReducedViewIndex: a value above 0 means enabled, while its size
// selects the index. A value of 0.1 is therefore enabled with index 0. An unreadable parameter
// counts as disabled.
bool PresetManager::IsReducedViewEnabled() const
{
    float value = 0.0f;
    return ReadFloat(ControllerParamId(kMinimalisticViewEntry), value) && value > 0.0f;
}

int32_t PresetManager::GetReducedViewIndex() const
{
    float value = 0.0f;
    if (!ReadFloat(ControllerParamId(kMinimalisticViewEntry), value) || !std::isfinite(value))
        return 0;
    // Four equal steps cover 0 to 1: 0.25 gives 1, 0.5 gives 2, and 1.0 gives 4, which the outer
    // clamp brings back to 3. The inner clamp comes before the cast because converting a float
    // outside the integer's range is undefined; NaN and infinities were already turned away above.
    return std::clamp(static_cast<int32_t>(std::clamp(value * 4.0f, -1.0f, 4.0f)), 0, 3);
}

// Load and SetPresetLoading ask this to stay quiet during a state restore: the loading parameter
// is then not written and the host is not asked to read the values again.
bool PresetManager::IsRestoringState() const
{
    return mController != nullptr && mController->IsRestoringState();
}

bool PresetManager::IsPresetLoading() const
{
    return mController != nullptr && mController->IsPresetLoading();
}

// Publishes the mode of one slot. Slot 0 takes the preset's own mode; slots 1 and 2 take that of
// mSlotIds[slot - 1], or the preset's own when the list is too short. Only mode 1 is written as 1,
// any other as 0.
void PresetManager::UpdateMultiModeParameter(unsigned slot)
{
    if (mController == nullptr || slot > 2)
        return;
    const JuceKelvoraLib::PresetData& edited = GetEditedPreset().mPreset;
    int32_t mode = edited.mId.mMode;
    if (slot != 0 && slot - 1 < edited.mSlotIds.size())
        mode = edited.mSlotIds[slot - 1].mMode;
    WriteFloat(MandatoryParamId(kPresetModeEntry, slot), mode == 1 ? 1.0f : 0.0f);
}

void PresetManager::SetEditedPreset(const PresetData& preset, unsigned slot)
{
    // The base call comes first because the mode is then read back from the edited preset it has
    // updated, not from the argument.
    IPresetManager::SetEditedPreset(preset, slot);
    const JuceKelvoraLib::PresetData& edited = GetEditedPreset().mPreset;
    // A host-product preset in mode 0, set on slot 0, has its mode written to slot 1's parameter
    // in place of slot 0's.
    if (IsHostProduct(edited.mId.mInstrumentIndex) && slot == 0 && edited.mId.mMode == 0)
        UpdateMultiModeParameter(1);
    else
        UpdateMultiModeParameter(slot);
}

// Works on a copy, so the caller's preset keeps its product ids and extra text; the main id and
// each slot id lose both before the base class sees them.
bool PresetManager::Save(const PresetData& info, unsigned slot, bool makeEdited)
{
    PresetData copy = info;
    auto clearProductIds = [](JuceKelvoraLib::PresetDataId& id) {
        id.mProductIds.clear();
        id.mExtraText.clear();
    };
    clearProductIds(copy.mId);
    for (JuceKelvoraLib::PresetDataId& id : copy.mSlotIds)
        clearProductIds(id);
    return IPresetManager::Save(copy, slot, makeEdited);
}

// Refused while the loader holds a pending preset, leaving the edited preset untouched; callers
// must look at the result. As nothing was pending at the test, the clear afterwards concerns only
// what was queued while the base call ran. RemoveSlotToSingle follows the same pattern.
bool PresetManager::ConvertSingleToMultiOnSlot1()
{
    if (mPresetLoader.HasPendingPreset())
    {
        Logger().Log("preset", CLog::kWarning, "Cannot convert to multi during a preset load");
        return false;
    }
    IPresetManager::ConvertSingleToMultiOnSlot1();
    mPresetLoader.ClearPendingPreset();
    return true;
}

bool PresetManager::RemoveSlotToSingle(int32_t slot)
{
    if (mPresetLoader.HasPendingPreset())
    {
        Logger().Log("preset", CLog::kWarning, "Cannot come back to single during a preset load");
        return false;
    }
    IPresetManager::RemoveSlotToSingle(slot);
    mPresetLoader.ClearPendingPreset();
    return true;
}

// A second part that holds an instrument counts as a modification by itself, before any value is
// compared. Otherwise the first listed parameter of slot 0 that differs from its default settles
// it. The comparison is exact, so the smallest deviation counts.
bool PresetManager::AreMasterParametersModified()
{
    const JuceKelvoraLib::PresetData& edited = GetEditedPreset().mPreset;
    if (edited.mSlotIds.size() == 2 && edited.mSlotIds[1].mInstrumentIndex != 0)
        return true;
    if (mController == nullptr)
        return false;
    static const std::vector<std::string> kMasterNames = {
        "FX1_SELECTOR", "FX2_SELECTOR", "Master_ParamEq_LFShelvGain", "Master_ParamEq_PeakGain1",
        "Master_ParamEq_HFShelvGain", "MASTER"};
    for (const std::string& name : kMasterNames)
    {
        uint32_t id = 0;
        if (!mController->GetDescProxy().FindSlotParamIdByName(0, name, id))
        {
            Logger().Log("parameters", CLog::kError, "Unknown parameter ", name);
            // A name this instrument lacks is logged and passed over, so it cannot make the answer
            // true.
            continue;
        }
        const ParamValue& defaultValue = mController->GetParamDescriptor(id).mDefaultValue;
        if (defaultValue.IsFloat() && mController->GetParamValue(id) != defaultValue.GetFloat())
            return true;
    }
    return false;
}

void PresetManager::SetCurrentSlot(int32_t slot)
{
    IPresetManager::SetCurrentSlot(slot);
    if (mController != nullptr && slot >= 0 && slot < static_cast<int32_t>(BaseController::kSlotCount))
        mController->GetParamMappingMgr().SelectCurrentPart(static_cast<uint32_t>(slot));
    // A part edited shows its own interface inside the editor.
    if (mController != nullptr && (slot == 1 || slot == 2))
    {
        // The slot is already selected by now, so a failed build is only logged and the selection
        // stands.
        try
        {
            mController->GetEditor().BuildSlotGui(static_cast<uint32_t>(slot));
        }
        catch (const std::exception& error)
        {
            Logger().Log("gui", CLog::kError, "Building gui failed for part ", slot, " : ", error.what());
        }
    }
}

bool PresetManager::ResetMacros(int32_t slot)
{
    if (mController != nullptr)
        mController->GetParamMappingMgr().ResetMacrosToDefault(slot);
    return true;
}

bool PresetManager::ApplyStateFromPresetData(const PresetData& preset)
{
    return mController != nullptr && mController->setStateFromPresetData(preset, true);
}

JuceKelvoraLib::PresetData PresetManager::GetCurrentPresetData()
{
    return mController != nullptr ? CaptureEditedPreset() : PresetData();
}

void PresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool copyFirstSingle)
{
    IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(copyFirstSingle);
    // The conversion changed the modes, so the parameter is written again. A negative current slot
    // is raised to 0 first: cast to unsigned it would become huge and UpdateMultiModeParameter
    // would ignore it.
    UpdateMultiModeParameter(static_cast<unsigned>(std::max(GetCurrentSlot(), 0)));
}

void PresetManager::ImportSysExFile(const std::string& /*file*/, std::vector<PresetData>& /*presets*/,
                                    const std::string& /*bank*/)
{
    // This product's controller offers no SysEx bank decoder.
}

// Uses the controller without a test, so callers must have checked it, as both setters below do.
void PresetManager::SaveEverySlotPreferences()
{
    // A preference is the product's, so each loaded part's file gets it too; a slot without
    // an instrument or without a file is left out.
    for (uint32_t slot = 0; slot < BaseController::kSlotCount; ++slot)
        if (!mController->GetSlotPreferences(slot).GetFilePath().empty())
            mController->SavePreferences(slot, -1);
}

bool PresetManager::GetPreferenceInt(const std::string& key, int& value)
{
    // Read into a local first, so the caller's value changes only on success.
    int32_t read = 0;
    if (mController == nullptr || !mController->GetSlotPreferences().GetValue(key, read))
        return false;
    value = read;
    return true;
}

bool PresetManager::GetPreferenceFloat(const std::string& key, float& value)
{
    return mController != nullptr && mController->GetSlotPreferences().GetValue(key, value);
}

void PresetManager::SetPreferenceFloat(const std::string& key, float value, bool save)
{
    if (mController == nullptr)
        return;
    mController->GetSlotPreferences().SetValue(key, value);
    if (save)
        SaveEverySlotPreferences();
}

bool PresetManager::GetPreferenceString(const std::string& key, std::string& value)
{
    return mController != nullptr && mController->GetSlotPreferences().GetText(key, value);
}

void PresetManager::SetPreferenceString(const std::string& key, const std::string& value, bool save)
{
    if (mController == nullptr)
        return;
    mController->GetSlotPreferences().SetText(key, value);
    if (save)
        SaveEverySlotPreferences();
}

bool PresetManager::GetInternalBoolParam(unsigned id)
{
    float value = 0.0f;
    // The id test comes first so that a host parameter answers false whatever its value.
    return IsInternalParamId(id) && ReadFloat(static_cast<int32_t>(id), value) && value > 0.0f;
}

// Searches slot 0's host parameters in index order; when several share a display name, the first
// one wins. No match gives an empty string.
std::string PresetManager::GetParameterNameFromDisplayName(const std::string& displayName)
{
    if (mController == nullptr || !mController->GetDescProxy().HasInstrument(0))
        return std::string();
    const InstrumentParamDescProxy& descriptors = mController->GetDescProxy();
    const uint32_t count = descriptors.GetVstParamCount(0);
    for (uint32_t index = 0; index < count; ++index)
    {
        const ParamDescriptor& descriptor = descriptors.GetDescriptor(0, BuildParamId(0, index, true));
        if (descriptor.mDisplayName == displayName)
            return descriptor.mName;
    }
    return std::string();
}

void PresetManager::ExportPresetFiles(PresetData& preset, std::vector<JuceKelvoraLib::FileToExport>& files, bool flag)
{
    if (mController != nullptr)
        mController->ExportPresetSamples(preset, files, flag);
}

std::string PresetManager::ImportPresetFiles(PresetData& preset, std::vector<JuceKelvoraLib::FileToImport>& files,
                                             bool flag)
{
    return mController != nullptr ? mController->ImportPresetSamples(preset, files, flag) : std::string();
}

std::string PresetManager::GetUserSamplesFolder() const
{
    // The folder is tested because an empty one would otherwise give "/Samples", a path at the
    // root of the disk.
    return mController != nullptr && !mController->GetDataFolder().empty() ? mController->GetDataFolder() + "/Samples"
                                                                          : std::string();
}

JuceKelvoraLib::IPresetManager::IUndoSystem* PresetManager::GetUndoSystem()
{
    return mController != nullptr ? mController->GetUndoSystem() : nullptr;
}

void PresetManager::BeginPresetChange(int32_t reason)
{
    if (mPresetChanges != nullptr)
        mPresetChanges->BeginPresetChange(reason);
}

void PresetManager::EndPresetChange()
{
    if (mPresetChanges != nullptr)
        mPresetChanges->EndPresetChange();
}

void PresetManager::CancelPresetChange()
{
    if (mPresetChanges != nullptr)
        mPresetChanges->CancelPresetChange();
}

// AbandonLoad calls this where a successful load would reach EndPresetChange: the change begun
// when loading started is dropped instead of recorded.
void PresetManager::RestoreUndoRecording()
{
    CancelPresetChange();
}

bool PresetManager::RemoveSlotOfEditedPreset(unsigned slot)
{
    PresetData& edited = EditedPreset().mPreset;
    // An edited preset lacking a name or a pack is left as it is.
    if (edited.mId.mName.empty() || edited.mId.mPack.empty())
        return false;
    return JuceKelvoraLib::RemoveSlot(edited, slot);
}
} // namespace WrapperLib
