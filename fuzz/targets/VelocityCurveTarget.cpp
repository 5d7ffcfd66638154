// A velocity curve file (".vel" in the factory or the user's "vel_profiles" folder) as the
// velocity curve browser reads it. A curve that reads is saved as a user curve, and the saved
// file must read back the same points.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurveFiles.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace VexoFuzz
{
int VelocityCurve(const uint8_t* data, size_t size)
{
    namespace Files = JuceKelvoraLib::VelocityCurveFiles;
    QuietEnvironment();
    ClearScratch();
    const std::string path =
        WriteScratchFile("curves/Factory/Read.vel", std::string(reinterpret_cast<const char*>(data), size));
    Files::Points points;
    try
    {
        if (Files::ReadCurve(path, points) != Files::EReadResult::kRead)
            return 0;
    }
    catch (const std::exception&)
    {
        return 0; // a value that is no number, or too many points: the reader's own error
    }
    if (points.size() > Files::kMaxPoints)
        std::abort();
    const Files::SFolders folders{ScratchFolder() + "curves/Factory", ScratchFolder() + "curves/User"};
    if (!Files::WriteCurve(folders, "Saved", points))
        std::abort();
    Files::Points again;
    if (Files::ReadCurve(folders.mUser + "/Saved.vel", again) != Files::EReadResult::kRead ||
        again.size() != points.size())
        std::abort();
    for (size_t i = 0; i < points.size(); ++i)
        if (Files::FormatValue(again[i].first) != Files::FormatValue(points[i].first) ||
            Files::FormatValue(again[i].second) != Files::FormatValue(points[i].second))
            std::abort();
    return 0;
}
} // namespace VexoFuzz
