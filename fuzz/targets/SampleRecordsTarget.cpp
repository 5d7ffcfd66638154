// The stored sample records that parameter values carry (presets, states, bundles): the file
// path index and the sample reference. The first byte chooses the reader, the rest is the value.
// After each read: every name ends inside its array, a sample name has at most 255 bytes, and
// the node list holds no more nodes than the input has room for.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include <cstdlib>
#include <cstring>

namespace VexoFuzz
{
int SampleRecords(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    if (size < 1 || size > UINT32_MAX)
        return 0;
    const uint8_t* value = data + 1;
    const uint32_t valueSize = static_cast<uint32_t>(size - 1);
    if ((data[0] & 1) == 0)
    {
        const WrapperLib::FilePathIndexer index(value, valueSize);
        // Each node takes its parent (one byte at least) and its whole name.
        if (index.mNodes.size() > 16 && index.mNodes.size() > valueSize / (1 + WrapperLib::FilePathIndexer::kNameSize))
            std::abort();
        for (const WrapperLib::FilePathIndexer::PathNode& node : index.mNodes)
            if (memchr(node.mName, 0, sizeof node.mName) == nullptr)
                std::abort();
    }
    else
    {
        const auto sample = JuceKelvoraLib::ISamplesManager::AudioSample::FromString(value, valueSize);
        if (sample.mName.size() > 255 || sample.mName.find('\0') != std::string::npos)
            std::abort();
    }
    return 0;
}
} // namespace VexoFuzz
