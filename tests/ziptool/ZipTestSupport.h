/*
 * Gives tests zip archives as byte strings from three writers: ZipFile, Poco, and raw records put
 * together field by field. What one writes another can read back, or Patched can change it at
 * known offsets first. The little-endian Put functions serve both the patches and the raw records,
 * and the Get functions find fields in a finished archive.
 */
#pragma once

// Archives built in memory, byte patches and Poco Zip as an independent reader and writer.

#include "basictools/Exception.h"
#include "ziptool/src/ZipFile.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipCommon.h>
#include <Poco/Zip/ZipStream.h>
#include <zlib.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ZipTest
{
using Files = std::vector<std::pair<std::string, std::string>>;

inline std::string WriteArchive(const Files& files)
{
    ZipFile zip;
    for (const auto& [name, data] : files)
    {
        std::istringstream stream(data);
        zip.AddFile(name, stream);
    }
    std::ostringstream out;
    zip.Write(out);
    return out.str();
}

inline ZipFile ReadArchive(const std::string& bytes)
{
    std::istringstream in(bytes);
    ZipFile zip;
    zip.Read(in);
    return zip;
}

inline std::uint32_t GetU32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    // From the highest byte down: 50 4B 05 06 gives 0x06054B50. Without the unsigned cast a byte
    // such as 0x81 could extend its sign over the bits above it.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
}

inline std::uint16_t GetU16(const std::string& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                      (static_cast<unsigned char>(bytes.at(offset + 1)) << 8));
}

// Overwrites two bytes that must already exist, 0x50B1 as B1 50; at() throws std::out_of_range
// rather than letting the string grow.
inline void PutU16(std::string& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at(offset) = static_cast<char>(value & 0xFF);
    bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

inline void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    PutU16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// One little-endian field overwritten in an archive.
struct SPatch
{
    std::size_t offset;
    std::uint32_t value;
    int width;
};

// Works on its own copy, so one archive can serve many cases. Patches apply in order, and where
// two overlap the later one wins.
inline std::string Patched(std::string bytes, const std::vector<SPatch>& patches)
{
    for (const SPatch& patch : patches)
    {
        // Any width but 4 stores just the low 16 bits: 0x12345 goes in as 0x2345.
        if (patch.width == 4)
            PutU32(bytes, patch.offset, patch.value);
        else
            PutU16(bytes, patch.offset, static_cast<std::uint16_t>(patch.value));
    }
    return bytes;
}

inline std::string Le16(std::uint16_t value)
{
    std::string bytes(2, '\0');
    PutU16(bytes, 0, value);
    return bytes;
}

inline std::string Le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    PutU32(bytes, 0, value);
    return bytes;
}

inline std::uint32_t ZlibCrc(const std::string& data)
{
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Hand-made structures for archives the container itself would never write.
struct SRawEntry
{
    std::string name;
    std::string data;
    std::uint32_t offset = 0;
    std::string localExtra;
    std::string centralExtra;
    std::string comment;
};

// 30 fixed bytes, then name and extra field; the caller appends the data. The size stands twice,
// packed and unpacked, because the data is stored uncompressed.
inline std::string RawLocalHeader(const SRawEntry& entry)
{
    const auto size = static_cast<std::uint32_t>(entry.data.size());
    return Le32(0x04034b50) + Le16(20) + Le16(0) + Le16(0) + Le16(0x5000) + Le16(0x50B1) + Le32(ZlibCrc(entry.data)) +
           Le32(size) + Le32(size) + Le16(static_cast<std::uint16_t>(entry.name.size())) +
           Le16(static_cast<std::uint16_t>(entry.localExtra.size())) + entry.name + entry.localExtra;
}

// Checksum, sizes and name come from the same entry as the local header's, so the two agree until
// a test patches one. Lengths are cut to 16 bits: a comment of 65536 bytes would be recorded as 0.
inline std::string RawCentralHeader(const SRawEntry& entry)
{
    const auto size = static_cast<std::uint32_t>(entry.data.size());
    return Le32(0x02014b50) + Le16(0x031E) + Le16(20) + Le16(0) + Le16(0) + Le16(0x5000) + Le16(0x50B1) +
           Le32(ZlibCrc(entry.data)) + Le32(size) + Le32(size) + Le16(static_cast<std::uint16_t>(entry.name.size())) +
           Le16(static_cast<std::uint16_t>(entry.centralExtra.size())) +
           Le16(static_cast<std::uint16_t>(entry.comment.size())) + Le16(0) + Le16(1) + Le32(0x81A40000) +
           Le32(entry.offset) + entry.name + entry.centralExtra + entry.comment;
}

inline std::string RawEndRecord(std::uint16_t count, std::uint32_t size, std::uint32_t offset)
{
    return Le32(0x06054b50) + Le16(0) + Le16(0) + Le16(count) + Le16(count) + Le32(size) + Le32(offset) + Le16(0);
}

// The entries one after the other (their offsets set here), then their directory.
inline std::string RawArchive(std::vector<SRawEntry> entries)
{
    std::string bytes;
    for (SRawEntry& entry : entries)
    {
        // Taken before the header is appended. With a first entry named "a" holding 3 bytes and no
        // extras, the second starts at 30 + 1 + 3 = 34.
        entry.offset = static_cast<std::uint32_t>(bytes.size());
        bytes += RawLocalHeader(entry) + entry.data;
    }
    std::string central;
    for (const SRawEntry& entry : entries)
        central += RawCentralHeader(entry);
    return bytes + central +
           RawEndRecord(static_cast<std::uint16_t>(entries.size()), static_cast<std::uint32_t>(central.size()),
                        static_cast<std::uint32_t>(bytes.size()));
}

// Where the end record and the central directory of a written archive start.
inline std::size_t EndRecordOffset(const std::string& bytes)
{
    // The end record is 22 bytes when the archive has no comment. The input needs at least that
    // many, since the unsigned subtraction would wrap.
    return bytes.size() - 22;
}

inline std::size_t CentralDirectoryOffset(const std::string& bytes)
{
    return GetU32(bytes, EndRecordOffset(bytes) + 16);
}

// Poco's view of an archive: every entry's name and data.
inline std::map<std::string, std::string> ReadWithPoco(const std::string& bytes)
{
    std::istringstream in(bytes);
    Poco::Zip::ZipArchive archive(in);
    std::map<std::string, std::string> files;
    for (auto it = archive.headerBegin(); it != archive.headerEnd(); ++it)
    {
        // The entries share one stream, so each is opened with repositioning on (true), which
        // seeks to its start first.
        Poco::Zip::ZipInputStream entry(in, it->second, true);
        files[it->first] = std::string(std::istreambuf_iterator<char>(entry), {});
    }
    return files;
}

inline std::string WriteWithPoco(const Files& files, Poco::Zip::ZipCommon::CompressionMethod method)
{
    std::ostringstream out;
    Poco::Zip::Compress compress(out, true);
    for (const auto& [name, data] : files)
    {
        std::istringstream in(data);
        // The fixed date does not vary from run to run, and PATH_UNIX splits names at '/' on any
        // platform.
        compress.addFile(in, Poco::DateTime(2020, 5, 17, 10, 30, 0), Poco::Path(name, Poco::Path::PATH_UNIX), method,
                         Poco::Zip::ZipCommon::CL_MAXIMUM);
    }
    // close writes the central directory, so it has to come before the bytes are taken.
    compress.close();
    return out.str();
}
} // namespace ZipTest
