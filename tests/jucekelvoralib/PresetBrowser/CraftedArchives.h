#pragma once

// Zip archives made by the tests with Poco's writer, some with names or entry kinds no writer
// of the product makes: climbing and absolute names, links, and huge declared sizes.

#include "CoreTestSupport.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace CraftedArchives
{
using Entries = std::vector<std::pair<std::string, std::string>>;

// Each entry by name; a name ending in "/" is a folder.
inline void MakeArchive(const std::string& path, const Entries& entries)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Poco::Zip::Compress compress(out, true);
    for (const auto& [name, content] : entries)
    {
        if (!name.empty() && name.back() == '/')
        {
            compress.addDirectory(Poco::Path(name, Poco::Path::PATH_UNIX), Poco::DateTime());
            continue;
        }
        std::istringstream in(content);
        compress.addFile(in, Poco::DateTime(), Poco::Path(name, Poco::Path::PATH_UNIX));
    }
    compress.close();
}

// Poco's writer refuses climbing and absolute names: such an entry is written under a stand-in
// name of the same length and renamed in the bytes (names carry no checksum).
inline void MakeArchiveRenaming(const std::string& path, Entries entries)
{
    std::vector<std::pair<std::string, std::string>> renames;
    for (auto& entry : entries)
        if (entry.first.find("..") != std::string::npos || entry.first.front() == '/')
        {
            const std::string standIn = "Z" + std::string(entry.first.size() - 1, 'q');
            renames.emplace_back(standIn, entry.first);
            entry.first = standIn;
        }
    MakeArchive(path, entries);
    std::string bytes = CoreTest::ReadFile(path);
    for (const auto& [standIn, name] : renames)
        for (size_t at = bytes.find(standIn); at != std::string::npos; at = bytes.find(standIn, at + 1))
            bytes.replace(at, name.size(), name);
    CoreTest::WriteFile(path, bytes);
}

// The entry's central directory record turned into a Unix symbolic link (mode 0120777).
inline bool MarkAsLink(const std::string& path, const std::string& name)
{
    std::string bytes = CoreTest::ReadFile(path);
    const size_t record = bytes.rfind("PK\x01\x02", bytes.rfind(name));
    if (record == std::string::npos)
        return false;
    bytes[record + 5] = 3;
    const uint32_t attributes = 0120777u << 16;
    for (size_t i = 0; i < 4; ++i)
        bytes[record + 38 + i] = static_cast<char>((attributes >> (8 * i)) & 0xff);
    CoreTest::WriteFile(path, bytes);
    return true;
}

// The entry's central directory record declares 3 GiB unpacked.
inline bool DeclareHuge(const std::string& path, const std::string& name)
{
    std::string bytes = CoreTest::ReadFile(path);
    const size_t record = bytes.rfind("PK\x01\x02", bytes.rfind(name));
    if (record == std::string::npos)
        return false;
    const uint32_t size = 3u << 30;
    for (size_t i = 0; i < 4; ++i)
        bytes[record + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    CoreTest::WriteFile(path, bytes);
    return true;
}
} // namespace CraftedArchives
