#include "ziptool/src/ZipFile.h"

#include "ziptool/src/Crc32.h"
#include "basictools/Log.h"
#include "ziptool/src/ZipFormat.h"
#include "ziptool/src/ZipStreamReader.h"

#include <sstream>

using namespace ZipTool;

namespace
{
// Every read below is bounded by the stream's length; one that does not fit means the
// archive was cut short or its sizes lie.
const char* const kCorrupted = "there is no data in this zip, or it is corrupted";

void Require(bool readSucceeded, int line)
{
    if (!readSucceeded)
        Fail(kCorrupted, line);
}

struct SEndRecord
{
    std::uint16_t disk = 0;
    std::uint16_t centralDisk = 0;
    std::uint16_t recordsOnDisk = 0;
    std::uint16_t totalRecords = 0;
    std::uint32_t centralSize = 0;
    std::uint32_t centralOffset = 0;
};

// Walks the local headers from the start; returns the position of the first signature
// that is not a local header's. Each step moves forward by at least a header.
std::uint64_t FindCentralDirectoryStart(ZipStreamReader& reader)
{
    std::uint64_t position = 0;
    for (;;)
    {
        std::uint32_t compressedSize = 0;
        std::uint16_t nameLength = 0;
        std::uint16_t extraLength = 0;
        std::uint32_t signature = 0;
        Require(reader.Seek(position + 18) && reader.ReadU32(compressedSize) && reader.Skip(4) &&
                    reader.ReadU16(nameLength) && reader.ReadU16(extraLength),
                __LINE__);
        const std::uint64_t next = reader.Position() + nameLength + extraLength + compressedSize;
        Require(reader.Seek(next) && reader.ReadU32(signature), __LINE__);
        if (signature != kLocalHeaderSignature)
            return next;
        position = next;
    }
}

// Walks the central headers; returns with the reader just after the end record's signature.
void SkipCentralDirectory(ZipStreamReader& reader, std::uint64_t start)
{
    std::uint32_t signature = 0;
    Require(reader.Seek(start) && reader.ReadU32(signature), __LINE__);
    while (signature != kEndRecordSignature)
    {
        if (signature != kCentralHeaderSignature)
            Fail("incorrect file format, signature of end dir central in zip file is " + std::to_string(signature),
                 __LINE__);
        std::uint16_t nameLength = 0;
        std::uint16_t extraLength = 0;
        std::uint16_t commentLength = 0;
        Require(reader.Skip(24) && reader.ReadU16(nameLength) && reader.ReadU16(extraLength) &&
                    reader.ReadU16(commentLength) &&
                    reader.Skip(12 + static_cast<std::uint64_t>(nameLength) + extraLength + commentLength) &&
                    reader.ReadU32(signature),
                __LINE__);
    }
}

SEndRecord ReadEndRecord(ZipStreamReader& reader, std::uint64_t centralStart)
{
    SEndRecord end;
    Require(reader.ReadU16(end.disk) && reader.ReadU16(end.centralDisk) && reader.ReadU16(end.recordsOnDisk) &&
                reader.ReadU16(end.totalRecords) && reader.ReadU32(end.centralSize) &&
                reader.ReadU32(end.centralOffset),
            __LINE__);
    if (end.disk != 0 || end.centralDisk != 0)
        Fail("We dont support more than one disk, this disk id is " + std::to_string(end.disk) +
                 "the central dir records start on disk " + std::to_string(end.centralDisk),
             __LINE__);
    if (end.recordsOnDisk != end.totalRecords)
        Fail("We dont support more than one disk, this disk id is ", __LINE__);
    if (end.centralOffset != centralStart)
        CSingleton<CLog>::Instance()->Log(kLogCategory, CLog::kError,
                                          "the position of the central directory computed by parsing the file and "
                                          "the one using the end central dir are different");
    return end;
}

// The run of fields that the local and the central header share, up to the name length.
bool ReadSharedFields(ZipStreamReader& reader, CentralDirectoryRecord& record, std::uint16_t& nameLength)
{
    return reader.ReadU16(record.versionNeeded) && reader.ReadU16(record.generalPurposeFlags) &&
           reader.ReadU16(record.compressionMethod) && reader.ReadU16(record.lastModTime) &&
           reader.ReadU16(record.lastModDate) && reader.ReadU32(record.crc32) &&
           reader.ReadU32(record.compressedSize) && reader.ReadU32(record.uncompressedSize) &&
           reader.ReadU16(nameLength);
}

CentralDirectoryRecord ReadCentralHeader(ZipStreamReader& reader)
{
    std::uint32_t signature = 0;
    Require(reader.ReadU32(signature), __LINE__);
    if (signature != kCentralHeaderSignature)
        Fail("incorrect file format, signature of dir central in zip file is " + std::to_string(signature), __LINE__);
    CentralDirectoryRecord record;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    std::uint16_t commentLength = 0;
    Require(reader.ReadU16(record.versionMadeBy) && ReadSharedFields(reader, record, nameLength) &&
                reader.ReadU16(extraLength) && reader.ReadU16(commentLength) &&
                reader.ReadU16(record.diskNumberStart) && reader.ReadU16(record.internalAttributes) &&
                reader.ReadU32(record.externalAttributes) && reader.ReadU32(record.localHeaderOffset) &&
                reader.ReadBytes(nameLength, record.fileName) && reader.ReadBytes(extraLength, record.extraField) &&
                reader.ReadBytes(commentLength, record.fileComment),
            __LINE__);
    return record;
}

template <class Value>
void AppendComparison(std::ostringstream& text, const Value& local, const Value& directory)
{
    text << local << '[' << directory << "]\n";
}

// The local header must repeat what the directory says of the entry.
void CheckLocalHeader(ZipStreamReader& reader, const CentralDirectoryRecord& record)
{
    std::uint32_t signature = 0;
    Require(reader.Seek(record.localHeaderOffset) && reader.ReadU32(signature), __LINE__);
    if (signature != kLocalHeaderSignature)
        Fail("incorrect file format, signature of local header in zip file is " + std::to_string(signature),
             __LINE__);
    CentralDirectoryRecord local;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    Require(ReadSharedFields(reader, local, nameLength) && reader.ReadU16(extraLength) &&
                reader.ReadBytes(nameLength, local.fileName) && reader.Skip(extraLength),
            __LINE__);
    if (local.crc32 == record.crc32 && local.compressedSize == record.compressedSize &&
        local.uncompressedSize == record.uncompressedSize && local.compressionMethod == record.compressionMethod &&
        local.fileName == record.fileName)
        return;
    std::ostringstream text;
    text << "incorrect local header always ";
    AppendComparison(text, local.crc32, record.crc32);
    text << std::string(284, ' ') << "crc32, compressedsize, uncompressed, compressmethod, filename \n";
    AppendComparison(text, local.crc32, record.crc32);
    AppendComparison(text, local.compressedSize, record.compressedSize);
    AppendComparison(text, local.uncompressedSize, record.uncompressedSize);
    AppendComparison(text, static_cast<unsigned>(local.compressionMethod),
                     static_cast<unsigned>(record.compressionMethod));
    AppendComparison(text, local.fileName, record.fileName);
    Fail(text.str(), __LINE__);
}

// Only stored data can be handed out as it is, and only when it is what was stored.
std::string ReadStoredData(ZipStreamReader& reader, const CentralDirectoryRecord& record)
{
    if (record.compressionMethod != 0)
        Fail("the file " + record.fileName + " is compressed with method " +
                 std::to_string(record.compressionMethod) + ", only stored files can be read",
             __LINE__);
    if (record.compressedSize != record.uncompressedSize)
        Fail("the file " + record.fileName + " is damaged, its stored size " + std::to_string(record.compressedSize) +
                 " differs from its size " + std::to_string(record.uncompressedSize),
             __LINE__);
    std::string data;
    Require(reader.ReadBytes(record.compressedSize, data), __LINE__);
    const std::uint32_t crc = ComputeCrc32(data.data(), data.size());
    if (crc != record.crc32)
        Fail("the file " + record.fileName + " is damaged, its crc32 is " + std::to_string(crc) + " instead of " +
                 std::to_string(record.crc32),
             __LINE__);
    return data;
}
} // namespace

ZipFile& ZipFile::Read(std::istream& in)
{
    ZipStreamReader reader(in);
    std::uint32_t signature = 0;
    if (!reader.ReadU32(signature) || signature != kLocalHeaderSignature)
    {
        CSingleton<CLog>::Instance()->Log(kLogCategory, CLog::kWarning, kCorrupted);
        return *this;
    }

    const std::uint64_t centralStart = FindCentralDirectoryStart(reader);
    SkipCentralDirectory(reader, centralStart);
    const SEndRecord end = ReadEndRecord(reader, centralStart);

    const std::size_t firstRecord = centralDirectory.size();
    Require(reader.Seek(centralStart), __LINE__);
    for (std::uint16_t i = 0; i < end.totalRecords; ++i)
        centralDirectory.push_back(ReadCentralHeader(reader));

    // Stored entries that do not overlap hold no more bytes than the archive: more means
    // several entries claim the same bytes, which could multiply the memory taken.
    std::uint64_t dataTotal = 0;
    for (std::size_t i = firstRecord; i < centralDirectory.size(); ++i)
    {
        const CentralDirectoryRecord& record = centralDirectory[i];
        CheckLocalHeader(reader, record);
        // A name already present keeps its first data.
        if (entries.count(record.fileName) != 0)
            continue;
        dataTotal += record.compressedSize;
        if (dataTotal > reader.Length())
            Fail("the file " + record.fileName + " overlaps other files of the zip", __LINE__);
        entries.emplace(record.fileName, ReadStoredData(reader, record));
    }
    return *this;
}
