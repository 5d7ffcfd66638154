// A host's vendor-specific call as the NKS hosts make it: the index, the size the host gives and
// a buffer of exactly that size. Four bytes of index, one of shape, then the buffer's bytes.

#include "FuzzTargets.h"

#include "platform/vst2/NksHostNotifier.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace VexoFuzz
{
int NksVendor(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    int32_t index = 0;
    std::memcpy(&index, data, sizeof(index));
    const uint8_t shape = data[4] % 3;
    std::vector<uint8_t> bytes(data + 5, data + size);
    Vst2::NKSHostNotifier notifier;
    switch (shape)
    {
    case 0:
        // The host's size is the buffer's: nothing may be written past it.
        notifier.HandleVendorSpecific(index, static_cast<intptr_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data());
        break;
    case 1:
    {
        // No size given: the host relies on the announced sizes, at most a describe answer.
        std::vector<uint8_t> announced(Vst2::NKSHostNotifier::kDescribeSize);
        if (!bytes.empty())
            std::memcpy(announced.data(), bytes.data(), std::min(bytes.size(), announced.size()));
        notifier.HandleVendorSpecific(index, 0, announced.data());
        break;
    }
    default:
        notifier.HandleVendorSpecific(index, static_cast<intptr_t>(bytes.size()), nullptr);
        break;
    }
    return 0;
}
} // namespace VexoFuzz
