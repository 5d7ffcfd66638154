/*
 * Loads presets and their identities and brings what was stored into line with where the file
 * lies. Both reads parse the stream, close it, then correct name and pack from the path, which can
 * rewrite a user preset on disk through WritePresetFileIf. The factory side file is applied after
 * that, and type conversion comes last. Exceptions during a read are logged and answered with
 * false, while ReadFileToString throws to its caller.
 */
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include "enginelib/src/Params/InstrumentKinds.h"

#include "jucekelvoralib/src/Preset/Conversions/LegacyPresetTypes.h"
#include "jucekelvoralib/src/Preset/Conversions/OldPresetConversion.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileWrite.h"
#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "basictools/PathTools.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

constexpr std::streamsize kReadChunk = 8192;

void LogInvalidPreset(const std::string& header, const std::string& path, const char* error)
{
    if (error != nullptr)
        LogPreset(CLog::kError, header, "Invalid preset : could not read data ", path, " with error : ", error);
    else
        LogPreset(CLog::kError, header, "Invalid preset : could not read data ", path);
}

// What identifies the file's content for "did it change since I read it".
struct SFileStamp
{
    fs::file_time_type mTime{};
    uintmax_t mSize = 0;
    bool operator==(const SFileStamp& other) const { return mTime == other.mTime && mSize == other.mSize; }
};

SFileStamp StampOf(const std::string& path)
{
    // The error_code overloads keep a missing file from throwing; they return fixed failure values
    // instead, which differ from the stamp of a file that was there.
    SFileStamp stamp;
    std::error_code error;
    stamp.mTime = fs::last_write_time(path, error);
    stamp.mSize = fs::file_size(path, error);
    return stamp;
}

// Best effort: the caller's identity is already corrected whatever happens here.
void RewriteNames(const std::string& path, const std::string& name, const std::string& pack)
{
    try
    {
        // Taken before the load, so that a save landing during the read, the write or the proof
        // shows up as a different stamp and the newer file stays in place.
        const SFileStamp before = StampOf(path);
        PresetData preset;
        {
            // The inner block closes the stream before the rename puts another file at this path.
            std::ifstream file(path, std::ios::binary);
            LoadPresetDataFromStream(preset, file);
        }
        preset.mId.mName = name;
        preset.mId.mPack = pack;
        // The whole record just loaded is written back with only the two names replaced; the
        // second lambda is asked right before the rename.
        WritePresetFileIf(
            path, preset, [](std::ostream& file, PresetData& record) { SavePresetDataToStream(file, record); },
            [&] { return StampOf(path) == before; });
    }
    catch (const std::exception& error)
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("CheckPresetDataAgainstFileSystem"),
                  "could not rewrite the preset's name in ", QuotePresetPath(path), " with error : ",
                  error.what());
    }
}
} // namespace

std::string PresetLogHeader(const char* unit, int line, const char* operation)
{
    return std::string(unit) + ":" + std::to_string(line) + " [ " + operation + " ] ";
}

std::string QuotePresetPath(const std::string& path)
{
    // The path a"b&c becomes "a&"b&&c", so a quote that belongs to the path can be told from the
    // closing one.
    std::string quoted = "\"";
    for (const char c : path)
    {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    return quoted + "\"";
}

void CheckPresetDataAgainstFileSystem(const std::string& path, PresetDataId& id, EStoredNames names)
{
    // Exact comparisons: file names are case-sensitive here, so "bass" is not "Bass".
    const std::string name = PathTools::GetFileName(path);
    // For ".../Pads/Warm" the name is "Warm" and the pack is "Pads"; when both already match, the
    // function returns without opening the file.
    const std::string pack = PathTools::GetFileName(PathTools::GetParentPath(path));
    if (id.mName == name && id.mPack == pack)
        return;
    const bool userPreset = !id.mFactory;
    id.mName = name;
    id.mPack = pack;
    // Factory folders may be read-only and belong to the installation: memory only.
    if (userPreset && names == EStoredNames::kRewrite)
        RewriteNames(path, name, pack);
}

bool ReadPresetFile(const std::string& path, PresetData& preset, bool checkAgainstFileSystem, bool /*ignored*/,
                    bool convert)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("ReadPresetFile"), "Could not read preset. File not found: ",
                  path);
        return false;
    }
    try
    {
        LoadPresetDataFromStream(preset, file);
        // Closed before the name check, because that check may replace the file at this path.
        file.close();
        if (checkAgainstFileSystem)
            CheckPresetDataAgainstFileSystem(path, preset.mId);
        // Runs after the name check, so the side file is looked up with the corrected identity.
        if (preset.mId.mFactory)
            ReadFactoryModifiedInfo(path, preset.mId);
        // Only -1 asks for a computation; any other stored variation index is kept as read.
        if (preset.mId.mVariationIndex == -1)
            preset.ComputeVariationIndex();
        // The parts are derived from the slots only when both are 0. One nonzero part is enough to
        // keep the stored pair.
        const int32_t instrument = preset.mId.mInstrumentIndex;
        if (WrapperLib::IsPresetHostInstrument(instrument) && preset.mId.mInstrumentPart1 == 0 &&
            preset.mId.mInstrumentPart2 == 0)
            preset.FillInstrumentPartsFromSlots();
        // Conversion comes last, so the variation index and the instrument parts above are worked
        // out from the record as it was loaded.
        if (convert)
            ConvertPresetAndSlots(preset);
    }
    catch (const std::exception& error)
    {
        LogInvalidPreset(PRESET_LOG_HEADER("ReadPresetFile"), path, error.what());
        return false;
    }
    catch (...)
    {
        LogInvalidPreset(PRESET_LOG_HEADER("ReadPresetFile"), path, nullptr);
        return false;
    }
    LogPreset(CLog::kInfo, "+ preset ", preset.mId.mName, " in bank ", preset.mId.mPack, " from file ", path);
    return true;
}

bool ReadPresetId(const std::string& path, PresetDataId& id, EStoredNames names)
{
    try
    {
        // Parsing goes into a helper first, so a parse that throws leaves the caller's id
        // untouched. An exception in a later step can leave it partly corrected.
        PresetDataParseHelper helper;
        {
            std::ifstream file(path, std::ios::binary);
            LoadPresetDataParseHelperFromStream(helper, file);
        }
        id = helper.mId;
        CheckPresetDataAgainstFileSystem(path, id, names);
        if (id.mFactory)
            ReadFactoryModifiedInfo(path, id);
        // Unlike ReadPresetFile, where the caller chooses through convert, the identity read
        // converts the types whenever it gets this far.
        ConvertPresetTypes(id);
        return true;
    }
    catch (const std::exception& error)
    {
        LogInvalidPreset(PRESET_LOG_HEADER("ReadPresetId"), path, error.what());
    }
    catch (...)
    {
        LogInvalidPreset(PRESET_LOG_HEADER("ReadPresetId"), path, nullptr);
    }
    return false;
}

std::string GetPresetPackFolderName(const PresetDataId& id, const std::string& base)
{
    // The result is the path of the preset file itself, its last component being the preset's
    // name. Callers pass root/instrument as base and must test for an empty answer before using
    // it.
    return JoinPresetPath(base, {id.mFactory ? kFactoryBankWord : kUserBankWord, id.mPack, id.mName});
}

std::string ReadFileToString(std::istream& stream)
{
    stream.seekg(0, std::ios::end);
    // tellg gives -1 on a failed stream, so a stream that cannot report its size yields an empty
    // string, just like an empty file.
    const std::streamoff size = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (size <= 0)
        return {};
    std::string content(static_cast<size_t>(size), '\0');
    std::streamoff done = 0;
    while (done < size && stream.good())
    {
        // Each request is capped at what remains, so the read never runs past the end: 20000 bytes
        // are asked for as 8192, 8192 and 3616.
        const std::streamsize ask = std::min<std::streamoff>(kReadChunk, size - done);
        stream.read(content.data() + done, ask);
        if (stream.gcount() < ask)
            throw std::runtime_error("Failed to read file.");
        done += ask;
    }
    // Reached with bytes outstanding when the stream stopped being good before a chunk was
    // requested; the partly filled string must not be returned.
    if (done < size)
        throw std::runtime_error("Failed to read file.");
    return content;
}

std::string GetFeaturedPresetsFileName()
{
    return "presets.featured.xml";
}
} // namespace JuceKelvoraLib
