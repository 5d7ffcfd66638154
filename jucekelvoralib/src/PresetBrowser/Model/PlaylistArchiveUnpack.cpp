#include "jucekelvoralib/src/PresetBrowser/Model/PlaylistArchiveUnpack.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Zip/Decompress.h>
#include <Poco/Zip/ZipArchive.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// In the central directory's record: the host system that made the entry, and the external
// attributes, which hold a Unix host's mode in their upper half.
constexpr size_t kMadeByHostOffset = 5;
constexpr char kUnixHost = 3;
constexpr size_t kExternalAttributesOffset = 38;
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixLink = 0120000;

constexpr const char* kCutZip64Record = "the archive's end cuts off the size of a ZIP64 end record";

void LogArchiveUnpack(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("playlist", CLog::kError, text);
}

// A ZIP64 end record gives the size of what follows its size field, and the archive reader
// allocates that much before it reads: a record that claims more than the file holds after it
// is damage, refused before the reader meets it, and so is one whose size field the file's end
// cuts off (the reader takes the short field's bytes as the size). (Compressed data can spell
// the record's four signature bytes too; they count only when the eight bytes after them
// overrun the file as well.)
void RefuseOverrunningZip64Records(std::istream& in)
{
    constexpr char kSignature[] = {'P', 'K', 6, 6};
    constexpr size_t kSizeField = 8;
    constexpr size_t kChunk = 1 << 16;
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0);
    if (length <= 0)
        return;
    // Each read keeps the last bytes of the one before, so that a record across two reads is met.
    const size_t keep = sizeof(kSignature) + kSizeField - 1;
    std::string window;
    std::streamoff windowStart = 0;
    std::vector<char> chunk(kChunk);
    while (in.read(chunk.data(), kChunk), in.gcount() > 0)
    {
        window.append(chunk.data(), static_cast<size_t>(in.gcount()));
        for (size_t at = window.find(kSignature, 0, sizeof(kSignature)); at != std::string::npos;
             at = window.find(kSignature, at + 1, sizeof(kSignature)))
        {
            if (windowStart + static_cast<std::streamoff>(at + sizeof(kSignature) + kSizeField) > length)
                throw Poco::DataFormatException(kCutZip64Record);
            // A record cut by the read's end: the kept bytes bring it whole into the next read.
            if (at + sizeof(kSignature) + kSizeField > window.size())
                break;
            uint64_t declared = 0;
            for (size_t byte = 0; byte < kSizeField; ++byte)
                declared |= uint64_t(static_cast<unsigned char>(window[at + sizeof(kSignature) + byte])) << (8 * byte);
            const uint64_t after = static_cast<uint64_t>(length - windowStart) - (at + sizeof(kSignature) + kSizeField);
            if (declared > after)
                throw Poco::DataFormatException("a ZIP64 end record claims more bytes than the archive holds");
        }
        if (window.size() > keep)
        {
            windowStart += static_cast<std::streamoff>(window.size() - keep);
            window.erase(0, window.size() - keep);
        }
    }
    in.clear();
    in.seekg(0);
}

bool IsLink(const Poco::Zip::ZipFileInfo& info)
{
    // The record as read (the attributes have no public reader).
    const std::string header = info.createHeader();
    if (header.size() < kExternalAttributesOffset + 4)
        return true;
    if (header[kMadeByHostOffset] != kUnixHost)
        return false;
    uint32_t attributes = 0;
    for (size_t i = 0; i < 4; ++i)
        attributes |= static_cast<uint32_t>(static_cast<unsigned char>(header[kExternalAttributesOffset + i])) << (8 * i);
    return ((attributes >> 16) & kUnixTypeMask) == kUnixLink;
}

// Why the entry is refused; "" when it may be written. A top entry that is a file is allowed
// only where the caller takes any top entry.
std::string RefusalOf(const std::string& name, const std::string& topFolder, bool anyTop)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || (name.size() > 1 && name[1] == ':'))
        return "its name is not a relative path";
    const std::string top = topFolder + "/";
    if (name != top && name.compare(0, top.size(), top) != 0 && !(anyTop && name == topFolder))
        return "it lies outside the folder " + topFolder;
    std::istringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..")
            return "it climbs out of its folder";
    return {};
}

struct SArchiveCheck
{
    std::string mEntry;
    std::string mRefusal;
    bool mTooLarge = false;
    uint64_t mFiles = 0;
};

// The central directory's entries against the rules; topFolder "" takes the first entry's top.
SArchiveCheck CheckEntries(std::istream& in, std::string topFolder, const SArchiveLimits& limits)
{
    SArchiveCheck check;
    const bool anyTop = topFolder.empty();
    RefuseOverrunningZip64Records(in);
    const Poco::Zip::ZipArchive archive(in);
    uint64_t entries = 0;
    uint64_t total = 0;
    for (auto it = archive.fileInfoBegin(); it != archive.fileInfoEnd(); ++it)
    {
        const Poco::Zip::ZipFileInfo& info = it->second;
        const std::string& name = info.getFileName();
        if (anyTop && topFolder.empty())
            topFolder = name.substr(0, name.find('/'));
        std::string refusal = RefusalOf(name, topFolder, anyTop);
        if (refusal.empty() && IsLink(info))
            refusal = "it is a link";
        if (refusal.empty() && info.getUncompressedSize() > limits.mMaxEntryBytes)
        {
            refusal = "it is too large";
            check.mTooLarge = true;
        }
        total += info.getUncompressedSize();
        if (refusal.empty() && (++entries > limits.mMaxEntries || total > limits.mMaxTotalBytes))
        {
            refusal = "the archive holds too many entries or bytes";
            check.mTooLarge = true;
        }
        if (!refusal.empty())
        {
            check.mEntry = name;
            check.mRefusal = refusal;
            return check;
        }
        if (info.isFile())
            ++check.mFiles;
    }
    return check;
}

// Whether every file of the archive was written (a damaged one has no mapping).
bool Unpack(std::istream& in, const std::string& folder, uint64_t files)
{
    in.clear();
    in.seekg(0);
    Poco::Zip::Decompress unpack(in, Poco::Path::forDirectory(folder), false, false);
    unpack.decompressAllFiles();
    return unpack.mapping().size() >= files;
}
} // namespace

ScopedTemporaryFolder::ScopedTemporaryFolder()
{
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        return;
    std::string pattern = (base / "vexo-playlist-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        mPath = pattern;
}

ScopedTemporaryFolder::~ScopedTemporaryFolder()
{
    if (mPath.empty())
        return;
    std::error_code error;
    fs::remove_all(mPath, error);
}

bool UnpackPlaylistArchive(const std::string& archivePath, const std::string& topFolder, const std::string& folder,
                           const SArchiveLimits& limits)
{
    try
    {
        std::ifstream in(archivePath, std::ios::binary);
        if (!in)
        {
            LogArchiveUnpack("The playlist archive " + archivePath + " could not be opened");
            return false;
        }
        const SArchiveCheck check = CheckEntries(in, topFolder, limits);
        if (!check.mRefusal.empty())
        {
            LogArchiveUnpack("The playlist archive " + archivePath + " was refused: the entry \"" + check.mEntry +
                             "\" " + check.mRefusal);
            return false;
        }
        if (!Unpack(in, folder, check.mFiles))
        {
            LogArchiveUnpack("The playlist archive " + archivePath + " is damaged");
            return false;
        }
        return true;
    }
    catch (const Poco::Exception& error)
    {
        LogArchiveUnpack("The playlist archive " + archivePath + " could not be read: " + error.displayText());
    }
    catch (const std::exception& error)
    {
        LogArchiveUnpack("The playlist archive " + archivePath + " could not be read: " + error.what());
    }
    catch (...)
    {
        LogArchiveUnpack("The playlist archive " + archivePath + " could not be read");
    }
    return false;
}

void UnpackProjectArchive(const std::string& archivePath, const std::string& folder, const SArchiveLimits& limits)
{
    std::ifstream in(archivePath, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open project archive " + archivePath);
    std::string refusal;
    // Whatever the zip library throws, an allocation it cannot make included, is damage.
    try
    {
        const SArchiveCheck check = CheckEntries(in, {}, limits);
        if (!check.mRefusal.empty())
            refusal = check.mTooLarge ? "too large" : check.mEntry;
        else if (!Unpack(in, folder, check.mFiles))
            refusal = "damaged";
    }
    catch (const Poco::Exception& error)
    {
        refusal = "damaged (" + error.displayText() + ")";
    }
    catch (const std::exception& error)
    {
        refusal = "damaged (" + std::string(error.what()) + ")";
    }
    catch (...)
    {
        refusal = "damaged";
    }
    if (refusal.empty())
        return;
    // Nothing of a refused archive stays: the folder is the unpack's own.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    throw std::runtime_error("Unsafe project archive: " + refusal);
}
} // namespace JuceKelvoraLib
