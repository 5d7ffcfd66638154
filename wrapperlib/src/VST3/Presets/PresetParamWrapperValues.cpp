// Moving one parameter's value between a preset record and the live parameter.

#include "wrapperlib/src/VST3/Presets/PresetParamWrapper.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A macro and not a function, so that __LINE__ is the line of the logging call.
#define WRAPPER_LOG_HEADER(operation) ::JuceKelvoraLib::PresetLogHeader("PresetParamWrapper", __LINE__, operation)

namespace WrapperLib
{
namespace
{
bool IsFloatParam(const ParamDescriptor& descriptor)
{
    return descriptor.mDefaultValue.IsFloat();
}

bool Has(const ParamDescriptor& descriptor, uint64_t flag)
{
    return (descriptor.mFlags & flag) != 0;
}

// The default as a string, so that a save can compare it with the current bytes by content and
// length.
std::string DefaultBytes(const ParamDescriptor& descriptor)
{
    const void* data = nullptr;
    uint64_t size = 0;
    descriptor.mDefaultValue.GetDataPointer(data, size);
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string SizeText(const std::string& key, const JuceKelvoraLib::PresetData& preset, uint64_t expected,
                     uint64_t received)
{
    return key + " in preset: " + preset.mId.mName + ", in bank: " + preset.mId.mPack +
           ", expected:" + std::to_string(expected) + ", received: " + std::to_string(received);
}
} // namespace

void PresetParamWrapper::ApplyParameterFromPreset(const JuceKelvoraLib::PresetData& preset, unsigned paramId)
{
    size_t position = 0;
    // Taken before Resolve on purpose: an id that names no parameter still has a position in the
    // index. If it were not consumed, the index would stand still there and all later ids would
    // fall back to a search.
    const bool indexed = IndexedPosition(preset, paramId, position);
    SPresetParam param;
    if (!Resolve(paramId, param))
        return;
    if (IsFloatParam(*param.mDescriptor))
    {
        const float* stored = nullptr;
        // A null entry already means that the preset has no such value, so no search follows it.
        if (indexed)
            stored = mApplyIndex.mFloats[position];
        else if (const auto found = preset.mValues.find(param.Key()); found != preset.mValues.end())
            stored = &found->second;
        ApplyFloat(preset, paramId, param, stored);
        return;
    }
    const std::string* stored = nullptr;
    if (indexed)
        stored = mApplyIndex.mTexts[position];
    else if (const auto found = preset.mStringValues.find(param.Key()); found != preset.mStringValues.end())
        stored = &found->second;
    ApplyData(preset, paramId, param, stored);
}

// The pointer leads into the live parameter's value, not to a copy; callers here copy the bytes at
// once.
bool PresetParamWrapper::ReadCurrentBytes(unsigned paramId, const void*& data, uint64_t& size) const
{
    // The value only: the controller's data query also asks the parameter whether it changed.
    data = nullptr;
    size = 0;
    ParamInterface* parameter = mController->FindParam(paramId);
    if (parameter == nullptr)
        return false;
    parameter->GetValue().GetDataPointer(data, size);
    return true;
}

// The two kinds treat a missing parameter differently: a host one reads as 0 and succeeds, an
// internal one fails, as does a value that is not 4 bytes long.
bool PresetParamWrapper::ReadCurrentFloat(unsigned paramId, float& value) const
{
    if (IsVstParamId(paramId))
    {
        ParamInterface* parameter = mController->FindParam(paramId);
        value = parameter != nullptr ? parameter->GetValue().GetFloat() : 0.0f;
        return true;
    }
    uint64_t size = 0;
    const void* data = nullptr;
    // The result can be ignored: without a parameter size stays 0 and data null, which the next
    // test catches.
    ReadCurrentBytes(paramId, data, size);
    if (size != sizeof(float) || data == nullptr)
        return false;
    // Copied bytewise because the data pointer is not known to be aligned for a float.
    std::memcpy(&value, data, sizeof(float));
    return true;
}

void PresetParamWrapper::ApplyFloat(const JuceKelvoraLib::PresetData& preset, unsigned paramId,
                                    const SPresetParam& param, const float* stored)
{
    const ParamDescriptor& descriptor = *param.mDescriptor;
    // The fallback in two cases: the preset has no value for the parameter, or the value turns out
    // not to be finite.
    const float defaultValue = descriptor.mDefaultValue.GetFloat();
    float value = defaultValue;
    // kResetOnLoad replaces a value the preset does have. When there is none, the parameter gets
    // its default and not its reset value.
    if (stored != nullptr)
        value = Has(descriptor, kResetOnLoad) ? descriptor.mResetValueNorm : *stored;
    // Old or damaged files carry NaN and out-of-range values; neither may reach the host or
    // the processors.
    if (!std::isfinite(value))
    {
        JuceKelvoraLib::LogPreset(CLog::kWarning, WRAPPER_LOG_HEADER("ApplyParameterFromPreset"),
                                  "Invalid value for parameter ", param.Key(), " in preset: ", preset.mId.mName,
                                  ", the default value is used");
        value = defaultValue;
    }
    // Only host parameters are normalised, so a stored 1.7 becomes 1.0 for them, while an internal
    // parameter keeps 1.7. The clamp has to follow the finite test, since NaN would pass through
    // it unchanged.
    if (IsVstParamId(paramId))
        value = std::clamp(value, 0.0f, 1.0f);

    // With this flag a parameter that already holds exactly this value is not written again. The
    // comparison comes after the corrections above, so it sees the value that would be sent.
    if (Has(descriptor, kOptimizeLoad))
    {
        float current = -1.0f;
        if (!ReadCurrentFloat(paramId, current))
            current = -1.0f;
        if (current == value)
            return;
    }
    mController->SetParamValue(mSource, paramId, ParamValue(value));
}

void PresetParamWrapper::ApplyData(const JuceKelvoraLib::PresetData& preset, unsigned paramId,
                                   const SPresetParam& param, const std::string* stored)
{
    const ParamDescriptor& descriptor = *param.mDescriptor;
    // No entry in the preset resets the parameter to its default, so nothing of the previously
    // loaded preset remains in it.
    if (stored == nullptr)
    {
        mController->SetParamValue(mSource, paramId, descriptor.mDefaultValue);
        return;
    }
    const std::string& bytes = *stored;
    const uint64_t expected = descriptor.mDefaultValue.GetSize();
    // An entry that exists but is empty differs from a missing one: it is passed on as a null
    // pointer with the default's size. This comes before the size tests, so it holds for variable
    // sizes as well.
    if (bytes.empty())
    {
        mController->SetParamValue(mSource, paramId, ParamValue(nullptr, expected));
        return;
    }
    const uint64_t received = bytes.size();
    // The default's size is the reference. With 16 bytes expected, 16 are passed on as they are,
    // 20 are refused, and 12 are padded; under kVariableSize any of these lengths goes through
    // unchanged.
    if (received == expected || Has(descriptor, kVariableSize))
    {
        mController->SetParamValue(mSource, paramId, ParamValue(bytes.data(), received));
        return;
    }
    if (received > expected)
    {
        // Bytes of another layout cut to size would reach the processor as a value it never
        // declared: the parameter keeps what it holds.
        JuceKelvoraLib::LogPreset(CLog::kError, WRAPPER_LOG_HEADER("ApplyParameterFromPreset"),
                                  "Data size too big for parameter ", SizeText(param.Key(), preset, expected, received));
        return;
    }
    JuceKelvoraLib::LogPreset(CLog::kWarning, WRAPPER_LOG_HEADER("ApplyParameterFromPreset"),
                              "Unexpected data size for parameter ", SizeText(param.Key(), preset, expected, received));
    // Shorter data is kept and filled up with zero bytes: 12 bytes where 16 are expected gain four
    // zeros at the end.
    std::string padded = bytes;
    padded.resize(static_cast<size_t>(expected), '\0');
    mController->SetParamValue(mSource, paramId, ParamValue(padded.data(), padded.size()));
}

// Reads the live value without touching a preset. True means that the id names a parameter, not
// that there is something to keep: mKept tells WriteStoredValue whether to store the value or to
// remove the preset's entry.
bool PresetParamWrapper::ReadStoredValue(unsigned paramId, SStoredValue& stored) const
{
    uint32_t slot = 0;
    const ParamDescriptor* found = ResolveDescriptor(paramId, slot);
    if (found == nullptr)
        return false;
    const ParamDescriptor& descriptor = *found;
    stored.mDescriptor = found;
    stored.mSlot = slot;
    stored.mIsFloat = IsFloatParam(descriptor);
    // Value and bytes are cleared so that a reused SStoredValue carries nothing over from the
    // previous parameter.
    stored.mValue = 0.0f;
    stored.mBytes.clear();
    // Such a parameter goes into the preset only after the macro mappings were edited.
    const bool macroDependentSkipped =
        Has(descriptor, kSavedInPresetIfUserChangeMacro) && !mController->GetParamMappingMgr().mMacroMappingsEdited;

    if (stored.mIsFloat)
    {
        float value = 0.0f;
        if (!ReadCurrentFloat(paramId, value))
            value = 0.0f;
        // A value equal to its default may be left out under kOptimizeSave because ApplyFloat uses
        // the default when the preset has no entry. A kResetOnLoad value is never kept, whatever
        // it is.
        const bool skipped = (Has(descriptor, kOptimizeSave) && value == descriptor.mDefaultValue.GetFloat()) ||
                             Has(descriptor, kResetOnLoad) || macroDependentSkipped;
        stored.mKept = !skipped;
        if (stored.mKept)
            stored.mValue = value;
        return true;
    }

    uint64_t size = 0;
    const void* data = nullptr;
    ReadCurrentBytes(paramId, data, size);
    if (data != nullptr)
        stored.mBytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    // Unlike for floats, kResetOnLoad has no influence on data parameters, neither here nor in
    // ApplyData.
    const bool skipped =
        (Has(descriptor, kOptimizeSave) && stored.mBytes == DefaultBytes(descriptor)) || macroDependentSkipped;
    stored.mKept = !skipped;
    if (!stored.mKept)
        stored.mBytes.clear();
    return true;
}

void PresetParamWrapper::WriteStoredValue(JuceKelvoraLib::PresetData& preset, const SStoredValue& stored)
{
    // Must give the same key as SPresetParam::Key, or a load would not find what was stored here.
    std::string key =
        stored.mSlot == 0 ? stored.mDescriptor->mName : MakeSlotParamName(stored.mSlot, stored.mDescriptor->mName);
    if (stored.mIsFloat)
    {
        if (stored.mKept)
            preset.mValues.insert_or_assign(std::move(key), stored.mValue);
        else
            preset.mValues.erase(key);
        return;
    }
    if (stored.mKept)
        preset.mStringValues.insert_or_assign(std::move(key), stored.mBytes);
    else
        preset.mStringValues.erase(key);
}

void PresetParamWrapper::StoreParameterInPreset(JuceKelvoraLib::PresetData& preset, unsigned paramId)
{
    SStoredValue stored;
    if (ReadStoredValue(paramId, stored))
        WriteStoredValue(preset, stored);
}
} // namespace WrapperLib
