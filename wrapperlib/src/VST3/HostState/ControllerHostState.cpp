// The host state: Write sends the current preset as a preset text archive, Receive reads one
// back and leaves it for the message thread to apply through the preset-load road.

#include "wrapperlib/src/VST3/HostState/ControllerHostState.h"
#include "wrapperlib/src/VST3/HostState/StateTextCache.h"

#include "jucekelvoralib/src/Preset/Conversions/OldPresetConversion.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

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
constexpr int64 kMaxStateBytes = ControllerHostState::kMaxBytes;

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

// Writing brings the record's metadata up to date and zeroes non-finite values in it.
std::string ToArchiveText(JuceKelvoraLib::PresetData& record)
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

JuceKelvoraLib::PresetData ControllerHostState::Capture()
{
    // Until the message thread has applied a received state, that state is what the host
    // must get back: the parameters still hold the previous preset.
    if (mPending.load())
        return mPendingState;
    return mHooks.CaptureCurrentPreset();
}

std::shared_ptr<const SWrittenState> ControllerHostState::WrittenState()
{
    const auto write = [](JuceKelvoraLib::PresetData record) {
        auto written = std::make_shared<SWrittenState>();
        written->mText = ToArchiveText(record);
        written->mRecord = std::move(record);
        return std::shared_ptr<const SWrittenState>(std::move(written));
    };
    if (mPending.load())
        return write(mPendingState);
    SStateInputs inputs;
    if (!mHooks.ReadStateInputs(inputs))
        return write(mHooks.CaptureCurrentPreset());
    StateTextCache& cache = StateTextCache::Process();
    if (std::shared_ptr<const SWrittenState> kept = cache.Find(inputs))
        return kept;
    std::shared_ptr<const SWrittenState> written = write(mHooks.MakeStateRecord(inputs));
    cache.Keep(inputs, written);
    return written;
}

tresult ControllerHostState::Write(IBStream* state)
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
        mHooks.PrepareStateCapture();
        const std::shared_ptr<const SWrittenState> written = WrittenState();
        const std::string& bytes = written->mText;
        // A host that keeps a truncated state would lose the sound on reload: say so.
        if (!WriteAll(*state, bytes))
        {
            Logger().Log("preset", CLog::kError, LOG_SOURCE, " [ getState ] ", "error while writing in IBstream");
            return kResultFalse;
        }
        mHooks.StateWritten(written->mRecord);
        const std::string& folder = mHooks.StateDebugFolder();
        if (DebugCopies() && !folder.empty())
            WriteDebugFile(folder + "/debug_getStateController.bin", bytes);
        return kResultOk;
    }
    catch (const std::exception& error)
    {
        ReportFailure("getState", error.what());
        return kResultFalse;
    }
}

int32_t ControllerHostState::Read(IBStream* state, JuceKelvoraLib::PresetData& record)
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
        // Read over the maps of the state replaced last: their entries' room is reused.
        parsed.mValues.swap(mSpareValues);
        parsed.mStringValues.swap(mSpareStringValues);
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

tresult ControllerHostState::Receive(IBStream* state)
{
    Logger().Log("state", CLog::kInfo, LOG_SOURCE, " [ setState ] ", "In");
    if (state == nullptr)
    {
        Logger().Log("state", CLog::kNotice, LOG_SOURCE, " [ setState ] ", "Empty state");
        return kResultOk;
    }
    try
    {
        const int32_t count = ++mCallCount;
        const std::string& folder = mHooks.StateDebugFolder();
        if (DebugCopies() && !folder.empty())
        {
            int64 start = 0;
            state->tell(&start);
            std::string bytes;
            ReadRest(*state, bytes, kMaxStateBytes);
            state->seek(start, IBStream::kIBSeekSet, nullptr);
            if (bytes.empty())
                Logger().Log("state", CLog::kError, LOG_SOURCE, " [ setState ] ", "Error when writing file to stream");
            WriteDebugFile(folder + "/debug_setStateControllerIBStream" + std::to_string(count) + ".bin", bytes);
        }
        // That host delivers every state twice: only every second one is applied.
        if (mHooks.DeliversStatesTwice() && count % 2 == 1)
        {
            Logger().Log("state", CLog::kNotice, LOG_SOURCE, " [ setState ] ",
                         "[PROTOOLS] Do not process this state (aax send states in double)");
            return kResultOk;
        }
        JuceKelvoraLib::PresetData received;
        const int32_t result = Read(state, received);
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
        // The state replaced gives its maps' room to the next one read.
        mSpareValues.swap(mPendingState.mValues);
        mSpareStringValues.swap(mPendingState.mStringValues);
        mPendingState = std::move(received);
        mReceived = true;
        if (DebugCopies() && !folder.empty())
        {
            JuceKelvoraLib::PresetData copy = mPendingState;
            WriteDebugFile(folder + "/debug_setStateController" + std::to_string(count) + ".bin",
                           ToArchiveText(copy));
        }
        mPending.store(true);
        mHooks.StateReceived();
        return kResultOk;
    }
    catch (const std::exception& error)
    {
        ReportFailure("setState", error.what());
        return kResultFalse;
    }
}

tresult ControllerHostState::ReceiveComponentState(IBStream* state)
{
    // Only one host gives the component's state apart; elsewhere it reached setState already.
    if (!mHooks.GivesComponentStateApart())
        return kResultOk;
    // Read's own codes are no host results: an empty component state is nothing to restore, as
    // an empty state is for setState; only one that cannot be read is refused.
    return Read(state, mComponentState) == kReadFailed ? kResultFalse : kResultOk;
}
} // namespace WrapperLib
