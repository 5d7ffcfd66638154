// The host state: getState writes the current preset as a preset text archive, setState reads
// one back and leaves it for the message thread to apply through the preset-load road.

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/KelvoraProcessor/ProcessDataManager.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include "jucekelvoralib/src/Preset/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/LegacyPresetTypes.h"
#include "jucekelvoralib/src/Preset/OldPresetConversion.h"
#include "jucekelvoralib/src/Preset/PresetArchive.h"

#include "basictools/Assert.h"
#include "basictools/Log.h"

#include "pluginterfaces/base/ibstream.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace WrapperLib
{
namespace
{
using Steinberg::IBStream;
using Steinberg::int32;
using Steinberg::int64;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::tresult;

constexpr int32 kReadChunk = 64 * 1024;
constexpr int32_t kReadOk = 0;
constexpr int32_t kReadFailed = 1;
constexpr int32_t kReadEmpty = 2;
constexpr HostApplication kHostWithComponentState = 15;
const char* const kComponentStateHostName = "VST3-AU Wrapper";
const char* const kUnnamedState = "STATE";

CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

bool DebugCopies()
{
    return Logger().IsEnabled("state", CLog::kDebug);
}

void WriteDebugFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ToArchiveText(JuceKelvoraLib::PresetData record)
{
    std::ostringstream text;
    JuceKelvoraLib::SavePresetDataToStream(text, record);
    return text.str();
}

// The host may take the bytes in several pieces; a stream that stops taking them is a failure.
bool WriteAll(IBStream& stream, const std::string& bytes)
{
    size_t offset = 0;
    while (offset < bytes.size())
    {
        const size_t left = bytes.size() - offset;
        const int32 piece = static_cast<int32>(std::min<size_t>(left, std::numeric_limits<int32>::max()));
        int32 written = 0;
        if (stream.write(const_cast<char*>(bytes.data() + offset), piece, &written) != kResultOk || written <= 0)
            return false;
        offset += static_cast<size_t>(std::min(written, piece));
    }
    return true;
}

// Reads at most limit bytes from the stream in pieces, so that nothing the stream claims is
// allocated before it has arrived. False when the stream holds more than limit.
bool ReadRest(IBStream& stream, std::string& bytes, int64 limit)
{
    char buffer[kReadChunk];
    for (;;)
    {
        int32 read = 0;
        if (stream.read(buffer, kReadChunk, &read) != kResultOk || read <= 0)
            return true;
        if (static_cast<int64>(bytes.size()) + read > limit)
            return false;
        bytes.append(buffer, static_cast<size_t>(std::min(read, kReadChunk)));
    }
}

void ReportFailure(const char* operation, const char* what)
{
    Logger().Log("state", CLog::kError, LOG_SOURCE, " [ ", operation, " ] ", "failed: ", what);
    AssertDetail::SoftFailed("state", what, SourceFileName(__FILE__), __LINE__);
}
} // namespace

JuceKelvoraLib::PresetData BaseController::CaptureHostState()
{
    // Until the message thread has applied a received state, that state is what the host
    // must get back: the parameters still hold the previous preset.
    if (mStatePending.load())
        return mStatePreset;
    if (mPresetManager == nullptr || mPresetManager->GetPresetParamWrapper() == nullptr)
        throw std::runtime_error("no preset manager to capture the state");
    JuceKelvoraLib::IPresetParamWrapper& wrapper = *mPresetManager->GetPresetParamWrapper();
    wrapper.SelectStateParameters();
    JuceKelvoraLib::PresetData record = mPresetManager->CapturePresetData(wrapper, 0);
    const JuceKelvoraLib::IPresetManager::SPresetState& edited = mPresetManager->GetEditedPreset();
    record.mId = edited.mPreset.mId;
    if (record.mId.mName.empty() || record.mId.mPack.empty())
    {
        record.mId.mName = kUnnamedState;
        record.mId.mPack = kUnnamedState;
    }
    record.mSlotIds = edited.mPreset.mSlotIds;
    record.mSlotChildren = edited.mPreset.mSlotChildren;
    // The values are this build's: without its version a restore would convert them again
    // as if an old version had saved them. With the types brought up to date as a read does,
    // a state comes back byte for byte from the first round trip on.
    const std::string version = wrapper.GetInstrumentVersion(static_cast<unsigned>(record.mId.mInstrumentIndex));
    if (!version.empty())
        record.mId.mInstrumentVersion = version;
    JuceKelvoraLib::ConvertPresetTypes(record.mId);
    record.mId.mMetadata[kStateModifiedKey] = edited.mModified ? "1" : "0";
    return record;
}

tresult PLUGIN_API BaseController::getState(IBStream* state)
{
    Logger().Log("state", CLog::kInfo, LOG_SOURCE, " [ getState ] ", "In");
    try
    {
        if (state == nullptr)
        {
            Logger().Log("state", CLog::kError, LOG_SOURCE, " [ getState ] ", "no stream to write the state to");
            return kResultFalse;
        }
        // What the host played last is what it saves.
        if (mProcessDataManager != nullptr && IsOnMessageThread())
        {
            mProcessDataManager->DrainIfDue();
            mProcessDataManager->TakeOverHostPlayedValues();
        }
        const JuceKelvoraLib::PresetData record = CaptureHostState();
        const std::string bytes = ToArchiveText(record);
        // A host that keeps a truncated state would lose the sound on reload: say so.
        if (!WriteAll(*state, bytes))
        {
            Logger().Log("preset", CLog::kError, LOG_SOURCE, " [ getState ] ", "error while writing in IBstream");
            return kResultFalse;
        }
        OnStateWritten(record);
        if (DebugCopies() && !mDataFolder.empty())
            WriteDebugFile(mDataFolder + "/debug_getStateController.bin", bytes);
        return kResultOk;
    }
    catch (const std::exception& error)
    {
        ReportFailure("getState", error.what());
        return kResultFalse;
    }
}

int32_t BaseController::readState(IBStream* state, JuceKelvoraLib::PresetData& record)
{
    Logger().Log("state", CLog::kInfo, LOG_SOURCE, " [ readState ] ", "In");
    if (state == nullptr)
    {
        Logger().Log("state", CLog::kNotice, LOG_SOURCE, " [ readState ] ", "Empty component state");
        return kReadEmpty;
    }
    try
    {
        char first = 0;
        int32 read = 0;
        if (state->read(&first, 1, &read) != kResultOk || read < 1)
        {
            Logger().Log("state", CLog::kNotice, LOG_SOURCE, " [ readState ] ", "Size null");
            return kReadEmpty;
        }
        std::string bytes(1, first);
        if (!ReadRest(*state, bytes, kMaxStateBytes))
        {
            Logger().Log("state", CLog::kError, LOG_SOURCE, " [ readState ] ", "state larger than ",
                         kMaxStateBytes, " bytes, not read");
            return kReadFailed;
        }
        // Parsed aside: a state that fails half-way must not leave a half-filled record.
        JuceKelvoraLib::PresetData parsed;
        std::istringstream input(bytes);
        JuceKelvoraLib::LoadPresetDataFromStream(parsed, input);
        parsed.mId.mTransientFlag1 = true;
        parsed.mId.mTransientFlag2 = false;
        JuceKelvoraLib::ConvertPresetAndSlots(parsed);
        record = std::move(parsed);
        return kReadOk;
    }
    catch (const std::exception& error)
    {
        ReportFailure("readState", error.what());
        return kReadFailed;
    }
}

tresult PLUGIN_API BaseController::setState(IBStream* state)
{
    Logger().Log("state", CLog::kInfo, LOG_SOURCE, " [ setState ] ", "In");
    if (state == nullptr)
    {
        Logger().Log("state", CLog::kNotice, LOG_SOURCE, " [ setState ] ", "Empty state");
        return kResultOk;
    }
    try
    {
        const int32_t count = ++mStateCallCount;
        if (DebugCopies() && !mDataFolder.empty())
        {
            int64 start = 0;
            state->tell(&start);
            std::string bytes;
            ReadRest(*state, bytes, kMaxStateBytes);
            state->seek(start, IBStream::kIBSeekSet, nullptr);
            if (bytes.empty())
                Logger().Log("state", CLog::kError, LOG_SOURCE, " [ setState ] ", "Error when writing file to stream");
            WriteDebugFile(mDataFolder + "/debug_setStateControllerIBStream" + std::to_string(count) + ".bin", bytes);
        }
        // That host delivers every state twice: only every second one is applied.
        if (IsAAXWrapper() && count % 2 == 1)
        {
            Logger().Log("state", CLog::kNotice, LOG_SOURCE, " [ setState ] ",
                         "[PROTOOLS] Do not process this state (aax send states in double)");
            return kResultOk;
        }
        JuceKelvoraLib::PresetData received;
        const int32_t result = readState(state, received);
        if (result == kReadEmpty)
            return kResultOk;
        if (result != kReadOk)
        {
            Logger().Log("state", CLog::kError, LOG_SOURCE, " [ setState ] ",
                         "the state could not be read, the current preset is kept");
            return kResultFalse;
        }
        if (mComponentState.mId.mTransientFlag1)
        {
            for (const auto& [name, value] : mComponentState.mValues)
                received.mValues[name] = value;
            for (const auto& [name, value] : mComponentState.mStringValues)
                received.mStringValues[name] = value;
            mComponentState = JuceKelvoraLib::PresetData();
        }
        mStatePreset = std::move(received);
        mStateSet = true;
        if (mPresetManager != nullptr)
            mPresetManager->IncrementStatistic("Session", "SetState");
        if (DebugCopies() && !mDataFolder.empty())
            WriteDebugFile(mDataFolder + "/debug_setStateController" + std::to_string(count) + ".bin",
                           ToArchiveText(mStatePreset));
        mStatePending.store(true);
        PostToMessageThread(BaseControllerMessageListener::eStateApplied, 2, 0.0f);
        return kResultOk;
    }
    catch (const std::exception& error)
    {
        ReportFailure("setState", error.what());
        return kResultFalse;
    }
}

tresult PLUGIN_API BaseController::setComponentState(IBStream* state)
{
    // Only one host gives the component's state apart; elsewhere it reached setState already.
    if (mHostName != kComponentStateHostName || DetectHostApplication() != kHostWithComponentState)
        return kResultOk;
    return static_cast<tresult>(readState(state, mComponentState));
}
} // namespace WrapperLib
