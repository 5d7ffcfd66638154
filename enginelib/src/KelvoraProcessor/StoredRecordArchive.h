#pragma once

// What the stored records of sample references share: their fixed-size texts, written and
// read as raw bytes (an array through the archive would get a count in front, which the
// stored form has no room for), and a reader that never throws.

#include "basictools/Log.h"
#include "basictools/portable_binary_iarchive.h"
#include "basictools/portable_binary_oarchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/binary_object.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace WrapperLib
{
namespace StoredRecordArchive
{
template <class Archive, std::size_t N>
void RawBytes(Archive& archive, char (&bytes)[N])
{
    // The archive's raw block: the bytes alone, no count, no class preamble; a short stream
    // is its input stream error, with the bytes it held in place.
    archive & boost::serialization::make_binary_object(bytes, N);
}

// The stored form of a record: the archive's header, then the record.
template <class Record>
std::string Save(const Record& record)
{
    std::ostringstream stream;
    {
        boost::archive::portable_binary_oarchive archive(stream, 0);
        archive << record;
    }
    return stream.str();
}

// Reads a record from stored bytes into `record`, which keeps what was read before a failure.
// A failure is logged under "parameters" after `what` ("[FILE PATH INDEXER]: Unable to
// deserialize indexer data", for instance) and goes no further.
template <class Record>
void Read(const void* bytes, uint32_t size, Record& record, const char* what) noexcept
{
    try
    {
        std::istringstream stream(std::string(static_cast<const char*>(bytes), bytes == nullptr ? 0 : size));
        boost::archive::portable_binary_iarchive archive(stream, 0);
        archive >> record;
    }
    catch (const boost::archive::archive_exception& error)
    {
        LogError("parameters", std::string(what) + ", boost exception: " + error.what());
    }
    catch (const std::exception& error)
    {
        LogError("parameters", std::string(what) + " with error : " + error.what());
    }
    catch (...)
    {
        LogError("parameters", what);
    }
}
} // namespace StoredRecordArchive
} // namespace WrapperLib
