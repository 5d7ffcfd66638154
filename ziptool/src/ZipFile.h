#pragma once

#include "ziptool/src/ZipFormat.h"

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// One central-directory entry; its data lives in ZipFile::entries under fileName.
struct CentralDirectoryRecord
{
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t generalPurposeFlags = 0;
    std::uint16_t compressionMethod = 0;
    std::uint16_t lastModTime = 0;
    std::uint16_t lastModDate = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t diskNumberStart = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset = 0;
    std::string fileName;
    std::string extraField;
    std::string fileComment;
};

// A small in-memory zip archive of stored (uncompressed) entries on one disk: files are
// added whole, the archive is written in one go, and a read archive yields its files by
// name. Entry names are kept as names; nothing here turns them into paths.
class ZipFile
{
public:
    // Reads the stream whole (from its start to its end) into a new entry. False, with a
    // warning, when the name is taken or the entry would not fit the format.
    bool AddFile(const std::string& name, std::istream& stream);

    // Writes the whole archive from the stream's start.
    std::ostream& Write(std::ostream& out) const;

    // Reads an archive into this (empty) object. Input that is not a zip is left alone
    // with a warning; a damaged archive, a compressed entry or a wrong CRC-32 throws a
    // CException, keeping what was read before.
    ZipFile& Read(std::istream& in);

    // Name to bytes, in byte-wise name order.
    std::map<std::string, std::string> entries;
    // In archive order.
    std::vector<CentralDirectoryRecord> centralDirectory;
    // The last byte offset the format's 32-bit fields can hold; an entry must end within it, so
    // that the central directory after it can be found again. Tests lower it.
    std::uint64_t maxOffset = ZipTool::kMaxOffset;
};
