// The zip container of preset bundles, read from memory.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "ziptool/src/ZipFile.h"

#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

namespace VexoFuzz
{
int ZipContainer(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    ZipFile zip;
    try
    {
        zip.Read(input);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    // What was read is written by the same tool on export: it must read back the same.
    std::ostringstream output;
    ZipFile copy;
    for (const auto& [name, bytes] : zip.entries)
    {
        std::istringstream entry(bytes);
        copy.AddFile(name, entry);
    }
    copy.Write(output);
    ZipFile again;
    std::istringstream written(output.str());
    try
    {
        again.Read(written);
    }
    catch (const std::exception&)
    {
        std::abort();
    }
    if (again.entries != copy.entries)
        std::abort();
    return 0;
}
} // namespace VexoFuzz
