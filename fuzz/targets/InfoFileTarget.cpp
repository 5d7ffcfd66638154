// The ".info" side file of a factory preset and the file list of a bundle entry: small
// archives of their own.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace VexoFuzz
{
int InfoFile(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try
    {
        JuceKelvoraLib::PresetDataFactoryModified info;
        std::istringstream input(bytes);
        JuceKelvoraLib::LoadFactoryModifiedFromStream(info, input);
    }
    catch (const std::exception&)
    {
    }
    try
    {
        std::vector<JuceKelvoraLib::FileToImport> files;
        std::istringstream input(bytes);
        JuceKelvoraLib::LoadFilesToImportFromStream(files, input);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
} // namespace VexoFuzz
