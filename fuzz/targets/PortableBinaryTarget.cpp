// The portable binary archive: header or none, either byte order, then records of the kinds
// the system keeps in it (numbers of every width, texts, vectors and maps of them).

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "PortableRecord.h"

#include "basictools/portable_binary_iarchive.h"

#include <exception>
#include <sstream>
#include <string>

namespace VexoFuzz
{
int PortableBinary(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    if (size < 1)
        return 0;
    // The first byte chooses the archive's flags, the rest is the stream.
    const unsigned int flags = (data[0] & 1) != 0 ? unsigned(boost::archive::no_header) : 0u;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    try
    {
        boost::archive::portable_binary_iarchive archive(input, flags);
        SPortableRecord record;
        archive >> record;
        std::vector<SPortableRecord> more;
        archive >> more;
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
} // namespace VexoFuzz
