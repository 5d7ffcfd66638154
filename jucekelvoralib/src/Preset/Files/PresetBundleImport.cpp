#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundleFiles.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"
#include "ziptool/src/ZipFile.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace JuceKelvoraLib
{
namespace PresetBundle
{
namespace
{
namespace fs = std::filesystem;

template <class... Args>
void LogImport(const Args&... values)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kError, "Import : ", values...);
}

void TrimTrailingSpaces(std::string& text)
{
    const size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
}

// An archive without entries is its end record alone.
bool StartsAsEmptyArchive(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char signature[4] = {};
    file.read(signature, sizeof(signature));
    return file.gcount() == 4 && std::string(signature, 4) == std::string("PK\x05\x06", 4);
}

// One entry into one preset; false when something failed on the way. Sets keep to false
// when the entry holds no preset.
bool ImportEntry(const std::string& data, PresetData& preset, bool& keep,
                 const BundleImportHook& hook, const std::string& filesRoot)
{
    bool ok = true;
    std::istringstream stream(data);
    LoadPresetDataFromStream(preset, stream);
    TrimTrailingSpaces(preset.mId.mPack);
    TrimTrailingSpaces(preset.mId.mName);
    keep = !preset.mId.mPack.empty() || !preset.mId.mName.empty();
    if (!keep)
        return true;

    std::vector<FileToImport> files;
    const std::streamoff position = stream.good() ? std::streamoff(stream.tellg()) : -1;
    if (position >= 0 && position + 1 < std::streamoff(data.size()))
    {
        try
        {
            LoadFilesToImportFromStream(files, stream);
        }
        catch (const std::exception& exception)
        {
            LogImport("Failed to read additional files in imported archive. With error : ",
                      exception.what());
            // What was read before the damage is no file list: none of it is written.
            files.clear();
            ok = false;
        }
    }
    std::string root;
    if (hook)
        root = hook(preset, files);
    if (root.empty())
        root = filesRoot;
    for (const FileToImport& file : files)
        ok = WriteAdditionalFile(file, root) && ok;
    return ok;
}
} // namespace

bool Import(const std::string& bundlePath, std::vector<PresetData>& presets,
            const BundleImportHook& hook, const std::string& filesRoot)
{
    std::error_code ignored;
    if (!fs::is_regular_file(bundlePath, ignored))
    {
        LogImport("can only import regular files : ", bundlePath);
        return false;
    }
    std::ifstream file(bundlePath, std::ios::binary);
    if (!file.is_open())
    {
        LogImport("Couldn't open file: ", bundlePath);
        return false;
    }
    ZipFile zip;
    zip.Read(file);
    if (zip.entries.empty() && !StartsAsEmptyArchive(bundlePath))
    {
        // The zip tool only warns about input that is no zip at all; that is no bundle.
        LogImport("Couldn't import file: ", bundlePath, " With error : not a bundle");
        return false;
    }

    std::vector<PresetData> working;
    working.reserve(presets.size() + zip.entries.size());
    working = presets;
    bool result = true;
    for (const auto& [name, data] : zip.entries)
    {
        try
        {
            // Entry names are not used as paths here, but one that could lead out of the
            // preset tree marks a bundle that this program did not write.
            if (!IsPlainRelativePath(name))
                throw std::runtime_error("the entry name is not a relative path");
            PresetData preset;
            bool keep = true;
            result = ImportEntry(data, preset, keep, hook, filesRoot) && result;
            if (keep)
                working.push_back(std::move(preset));
        }
        catch (const std::exception& exception)
        {
            LogImport("Couldn't import file: ", name, " With error : ", exception.what());
            result = false;
        }
        catch (...)
        {
            LogImport("Couldn't import file: ", name);
            result = false;
        }
    }
    presets = std::move(working);
    return result;
}
} // namespace PresetBundle
} // namespace JuceKelvoraLib
