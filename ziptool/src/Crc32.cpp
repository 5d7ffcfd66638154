#include "ziptool/src/Crc32.h"

#include <array>

namespace ZipTool
{
namespace
{
// Table k gives the CRC of a byte followed by k zero bytes, so eight bytes are folded in
// per step instead of one.
using Crc32Tables = std::array<std::array<std::uint32_t, 256>, 8>;

const Crc32Tables& Tables()
{
    // Built once, on first use; static initialisation is thread-safe.
    static const Crc32Tables tables = [] {
        Crc32Tables values{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t crc = i;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            values[0][i] = crc;
        }
        for (std::size_t k = 1; k < values.size(); ++k)
            for (std::uint32_t i = 0; i < 256; ++i)
                values[k][i] = (values[k - 1][i] >> 8) ^ values[0][values[k - 1][i] & 0xFF];
        return values;
    }();
    return tables;
}
} // namespace

std::uint32_t ComputeCrc32(const void* data, std::size_t size)
{
    const Crc32Tables& t = Tables();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (; size >= 8; size -= 8, bytes += 8)
    {
        const std::uint32_t low =
            crc ^ (bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24));
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
              t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
    }
    for (; size > 0; --size, ++bytes)
        crc = t[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
} // namespace ZipTool
