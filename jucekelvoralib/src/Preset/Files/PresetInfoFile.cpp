/*
 * Keeps the favourite mark of a preset in a side file, so that the preset file itself is not
 * written. Both directions derive the side file's path from the preset's path with the same
 * function, so a mark that was written is found again. Reading changes the identity only after the
 * whole record has loaded; writing hands the finished bytes to one atomic replace.
 */
#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

#include "basictools/AtomicFileWriter.h"

#include <exception>
#include <fstream>
#include <sstream>

namespace JuceKelvoraLib
{
namespace
{
constexpr int kMirroredLevels = 4;
const char* const kInfoExtension = ".info";
} // namespace

// Only the last four components are mirrored: "/r/a/b/c/p.x" gives
// "/r/FactoryEdit/a/b/c/p.x.info".
std::filesystem::path GetFactoryModifiedInfoPath(const std::filesystem::path& presetPath)
{
    std::filesystem::path components[kMirroredLevels];
    std::filesystem::path folder = presetPath;
    for (int level = 0; level < kMirroredLevels; ++level)
    {
        components[level] = folder.filename();
        folder = folder.parent_path();
    }
    std::filesystem::path infoPath = folder / kFactoryEditFolder;
    // Components were collected from the file upwards, so they are appended from the highest index
    // down; index 0, the file name, follows with the extension added.
    for (int level = kMirroredLevels - 1; level > 0; --level)
        infoPath /= components[level];
    infoPath /= components[0].string() + kInfoExtension;
    return infoPath;
}

void ReadFactoryModifiedInfo(const std::filesystem::path& presetPath, PresetDataId& id)
{
    try
    {
        std::ifstream stream(GetFactoryModifiedInfoPath(presetPath), std::ios::binary);
        if (!stream.is_open())
            return;
        PresetDataFactoryModified info;
        LoadFactoryModifiedFromStream(info, stream);
        // Assigned last: when loading throws, the caller's mark is still the old one.
        id.mFavorite = info.mFavorite;
    }
    catch (const std::exception&)
    {
        // A damaged or foreign side file counts as no user change.
    }
}

bool WriteFactoryModifiedInfo(const std::filesystem::path& presetPath, const PresetDataId& id)
{
    try
    {
        PresetDataFactoryModified info;
        info.mFavorite = id.mFavorite;
        std::ostringstream stream;
        SaveFactoryModifiedToStream(stream, info);
        // Replaced whole or not at all: a crash mid-write must not leave a torn side file.
        return WriteFileAtomically(GetFactoryModifiedInfoPath(presetPath).string(), stream.str());
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace JuceKelvoraLib
