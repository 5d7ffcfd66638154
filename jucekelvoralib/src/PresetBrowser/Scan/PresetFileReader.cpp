/*
 * Passes both reads of the scan's file seam straight to the preset file functions, arguments and
 * results unchanged, holding no state of its own.
 */
#include "jucekelvoralib/src/PresetBrowser/Scan/PresetFileReader.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

namespace JuceKelvoraLib
{
bool PresetFileReader::ReadPresetId(const std::string& path, PresetDataId& id)
{
    // Without the namespace, the name would find this method and call itself.
    return JuceKelvoraLib::ReadPresetId(path, id);
}

bool PresetFileReader::ReadPresetFile(const std::string& path, PresetData& preset, bool checkAgainstFileSystem,
                                      bool ignored, bool convert)
{
    return JuceKelvoraLib::ReadPresetFile(path, preset, checkAgainstFileSystem, ignored, convert);
}
} // namespace JuceKelvoraLib
