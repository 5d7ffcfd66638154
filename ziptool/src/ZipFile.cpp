#include "ziptool/src/ZipFile.h"

#include "ziptool/src/Crc32.h"
#include "basictools/Log.h"
#include "ziptool/src/ZipFormat.h"

#include <ctime>

using namespace ZipTool;

namespace
{
void Warn(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log(kLogCategory, CLog::kWarning, text);
}

// The current local time in MS-DOS form (two-second resolution, years from 1980).
void CurrentDosTime(std::uint16_t& time, std::uint16_t& date)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    time = static_cast<std::uint16_t>(local.tm_sec / 2 + local.tm_min * 32 + local.tm_hour * 2048);
    date = static_cast<std::uint16_t>((local.tm_year + 1900 - 1980) * 512 + (local.tm_mon + 1) * 32 +
                                      local.tm_mday);
}

// The run of fields that the local and the central header share.
void AppendSharedFields(std::string& out, const CentralDirectoryRecord& record)
{
    AppendU16(out, record.versionNeeded);
    AppendU16(out, record.generalPurposeFlags);
    AppendU16(out, record.compressionMethod);
    AppendU16(out, record.lastModTime);
    AppendU16(out, record.lastModDate);
    AppendU32(out, record.crc32);
    AppendU32(out, record.compressedSize);
    AppendU32(out, record.uncompressedSize);
    AppendU16(out, static_cast<std::uint16_t>(record.fileName.size()));
}

void AppendLocalHeader(std::string& out, const CentralDirectoryRecord& record)
{
    AppendU32(out, kLocalHeaderSignature);
    AppendSharedFields(out, record);
    AppendU16(out, 0);
    out += record.fileName;
}

void AppendCentralHeader(std::string& out, const CentralDirectoryRecord& record, std::uint32_t localHeaderOffset)
{
    AppendU32(out, kCentralHeaderSignature);
    AppendU16(out, record.versionMadeBy);
    AppendSharedFields(out, record);
    AppendU16(out, static_cast<std::uint16_t>(record.extraField.size()));
    AppendU16(out, static_cast<std::uint16_t>(record.fileComment.size()));
    AppendU16(out, record.diskNumberStart);
    AppendU16(out, record.internalAttributes);
    AppendU32(out, record.externalAttributes);
    AppendU32(out, localHeaderOffset);
    out += record.fileName;
    out += record.extraField;
    out += record.fileComment;
}
} // namespace

bool ZipFile::AddFile(const std::string& name, std::istream& stream)
{
    if (entries.count(name) != 0)
    {
        Warn("This file " + name + " is already in the ZipFile");
        return false;
    }
    // The format's 16-bit fields: a longer name or one entry more would write a broken archive.
    if (name.size() > kMaxFieldLength || centralDirectory.size() >= kMaxEntryCount)
    {
        Warn("This file " + name + " does not fit in the ZipFile");
        return false;
    }

    stream.clear();
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    if (end < 0)
    {
        Warn("This file " + name + " cannot be read for the ZipFile");
        return false;
    }
    // Larger than the format's sizes: refused before the size is cut to 32 bits.
    if (static_cast<std::uint64_t>(end) > maxOffset)
    {
        Warn("This file " + name + " does not fit in the ZipFile");
        return false;
    }
    stream.seekg(0, std::ios::beg);
    std::string data(static_cast<std::uint32_t>(end), '\0');
    stream.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(stream.gcount()));

    std::uint64_t offset = 0;
    for (const CentralDirectoryRecord& previous : centralDirectory)
    {
        const auto found = entries.find(previous.fileName);
        if (found == entries.end())
        {
            entries.emplace(name, std::move(data));
            Warn("This file " + previous.fileName + " is in the directories entry but not in the data map");
            return false;
        }
        offset += kLocalHeaderSize + previous.fileName.size() + found->second.size();
    }
    // Offsets are 32-bit: an entry that would end beyond them would leave the central directory
    // after it at an offset the end record cannot hold.
    if (offset + kLocalHeaderSize + name.size() + data.size() > maxOffset)
    {
        Warn("This file " + name + " does not fit in the ZipFile");
        return false;
    }

    CentralDirectoryRecord record;
    record.crc32 = ComputeCrc32(data.data(), data.size());
    record.compressedSize = static_cast<std::uint32_t>(data.size());
    record.uncompressedSize = record.compressedSize;
    CurrentDosTime(record.lastModTime, record.lastModDate);
    record.fileName = name;
    record.localHeaderOffset = static_cast<std::uint32_t>(offset);
    entries.emplace(name, std::move(data));
    centralDirectory.push_back(std::move(record));
    return true;
}

std::ostream& ZipFile::Write(std::ostream& out) const
{
    out.seekp(0, std::ios::beg);
    // Offsets are those of this layout, so that a read archive (whose local headers may
    // have had extra fields) is written consistently as well.
    std::vector<std::uint32_t> offsets;
    offsets.reserve(centralDirectory.size());
    std::uint32_t offset = 0;
    std::string header;
    for (const CentralDirectoryRecord& record : centralDirectory)
    {
        const auto found = entries.find(record.fileName);
        if (found == entries.end())
            Fail("ZipFile is corrupted, a directory entry does not exist in datas", __LINE__);
        header.clear();
        AppendLocalHeader(header, record);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(found->second.data(), static_cast<std::streamsize>(found->second.size()));
        offsets.push_back(offset);
        offset += static_cast<std::uint32_t>(header.size() + found->second.size());
    }

    const std::streamoff centralStart = out.tellp();
    std::string central;
    for (std::size_t i = 0; i < centralDirectory.size(); ++i)
        AppendCentralHeader(central, centralDirectory[i], offsets[i]);
    out.write(central.data(), static_cast<std::streamsize>(central.size()));
    const std::streamoff centralEnd = out.tellp();

    const std::uint16_t count = static_cast<std::uint16_t>(centralDirectory.size());
    std::string end;
    AppendU32(end, kEndRecordSignature);
    AppendU16(end, 0);
    AppendU16(end, 0);
    AppendU16(end, count);
    AppendU16(end, count);
    AppendU32(end, static_cast<std::uint32_t>(centralEnd - centralStart));
    AppendU32(end, static_cast<std::uint32_t>(centralStart));
    AppendU16(end, 0);
    out.write(end.data(), static_cast<std::streamsize>(end.size()));
    return out;
}
