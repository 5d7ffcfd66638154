// The processor-contents description with one included parameter file: the input is the
// description, then (after the part separator) "included.xml", both in the resources folder
// of a bundle laid out in the scratch folder. A read that fails leaves no processor and no
// parameter behind.

#include "FuzzTargets.h"
#include "FuzzSupport.h"
#include "ScratchBundle.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
// Reads past the process-wide parse cache, which would answer every later read of the path.
class FreshContentLoader : public WrapperLib::ContentLoader
{
public:
    FreshContentLoader() : ContentLoader(0, {}) {}

    int Read(const std::string& path)
    {
        mFilePath = path;
        return ReadContent("fuzz host");
    }
};
} // namespace

int ContentDescription(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::vector<std::string> parts = SplitParts(data, size, 2);
    const std::string path = WriteScratchFile(std::string(kResources) + "Vexo V.xml", parts[0]);
    WriteScratchFile(std::string(kResources) + "included.xml", parts.size() > 1 ? parts[1] : std::string());

    ResetScratchBundle();

    FreshContentLoader loader;
    const int result = loader.Read(path);
    if (result != Kelvora::MultiThreadLoader::kLoaded)
    {
        const WrapperLib::InstrumentParamDescArray& tables = *WrapperLib::InstrumentParamDescArray::Instance();
        if (WrapperLib::ProcessorDescriptors::Instance()->GetCount() != 0 ||
            (tables.GetCount() > 0 && tables.At(0).GetVstParamCount() + tables.At(0).GetInternalParamCount() != 0))
            std::abort();
    }
    return 0;
}
} // namespace VexoFuzz
