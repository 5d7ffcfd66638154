/*
 * Finds, loads and keeps images under the names they were asked for, placeholders included. A load
 * replaces the placeholders by their current constants, searches the resource folders and reads
 * the file. Because the tables are keyed by the unexpanded name, a new skin or size can pick out
 * the stills and strips that depend on it and renew them. Stills must be loaded with ReloadImage
 * before GetImage can return them, whereas drawables and strip frames are read on first request.
 * The constants have to be set before names that use them are loaded.
 */
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace JuceKelvoraLib
{
const char* const kSkinPlaceholder = "__SKIN__";
const char* const kSizePlaceholder = "__SIZE__";
const char* const kSharedPlaceholder = "__SHARED__";

namespace
{
const char* const kCategory = "gui";
const char* const kUnitPath = "jucekelvoralib/src/KelvoraImageManager";

CLog& Logger()
{
    return *CLog::Instance();
}

// One invalid image that lives as long as the process, so the methods that return a reference have
// something to refer to on a miss.
const juce::Image& NullImage()
{
    static const juce::Image kNull;
    return kNull;
}

// A leading "~" counts as absolute as well, so such a path never gets the current folder put in
// front.
bool IsAbsolute(const std::string& path)
{
    return !path.empty() && (path[0] == '/' || path[0] == '~');
}

std::string CurrentDirectory()
{
    // The error code form does not throw; a working folder that cannot be read gives an empty
    // string.
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

// Splits at the last "." that follows the last "/"; no such dot gives an empty extension.
std::pair<std::string, std::string> SplitExtension(const std::string& path)
{
    // "pics/knob.png" gives "pics/knob" and ".png". In "a.b/c" the dot comes before the slash and
    // belongs to the folder, so there is no extension.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {path, std::string()};
    return {path.substr(0, dot), path.substr(dot)};
}

bool HasPlaceholder(const std::string& name)
{
    for (const char* placeholder : {kSkinPlaceholder, kSizePlaceholder, kSharedPlaceholder})
        if (name.find(placeholder) != std::string::npos)
            return true;
    return false;
}

std::string UpperCase(const std::string& text)
{
    std::string upper = text;
    // toupper is undefined for negative values, which a plain char may hold, hence the cast. It
    // works byte by byte, so multi-byte characters are not folded.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

int64_t SteadyMicroseconds()
{
    // A steady clock does not jump when the system time is changed, so differences between two
    // readings are never negative.
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Appends bare entry names, not paths. False means the folder could not be opened.
bool ListDirectory(const std::string& folder, std::vector<std::string>& names)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return false;
    for (const auto& entry : entries)
        names.push_back(entry.path().filename().string());
    return true;
}

uint32_t BigEndian32(const unsigned char* bytes)
{
    // The bytes are widened first because shifting a promoted int by 24 could run into its sign
    // bit. 00 00 01 00 gives 256.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

uint32_t BigEndian16(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 8) | bytes[1];
}

// The JPEG frame headers whose segment carries the picture's size. 0xC4 lies in the same range but
// introduces Huffman tables, so accepting it would read table bytes as a size.
bool IsFrameHeader(unsigned char code)
{
    switch (code)
    {
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC9: case 0xCA: case 0xCB:
        return true;
    default:
        return false;
    }
}

// Lets a unique_ptr close the file on every return path; the pointer does not call it for null.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

KelvoraImageManager::KelvoraImageManager()
    : mDrawables(kMaxDrawables), mClock(SteadyMicroseconds), mLister(ListDirectory)
{
}

KelvoraImageManager::~KelvoraImageManager() = default;

bool KelvoraImageManager::IsDrawablePath(const std::string& path)
{
    // The comparison is exact, so "logo.SVG" is not a drawable path. The name is tested as given,
    // without expanding constants.
    return !path.empty() && SplitExtension(path).second == ".svg";
}

std::string KelvoraImageManager::Expand(const std::string& name) const
{
    return ResolveConstant(name, mConstants);
}

// There are three outcomes: an absolute path for a file that was found, an empty string for an
// absolute name that was not, and the expanded relative name itself for a relative one that was
// not. Callers detect the last by its not being absolute.
std::string KelvoraImageManager::GetFullPath(const std::string& name)
{
    const std::string expanded = Expand(name);
    // Relative names are searched in the resource folders only, never from the host's
    // working folder.
    std::string folder;
    if (!Resources::Instance()->FindFile(expanded, folder, true))
        return IsAbsolute(expanded) ? std::string() : expanded;
    std::string result = folder + expanded;
    // A resource folder may itself be relative, while juce::File needs an absolute path.
    if (!IsAbsolute(result))
        result = CurrentDirectory() + "/" + result;
    return result;
}

// For a strip, "knob.png" is looked up first as "knob1.png", its first frame, and then under the
// plain name. On failure the path argument is left as it was.
bool KelvoraImageManager::FindImagePath(const std::string& name, std::string& path, bool isStrip,
                                        bool warnIfMissing)
{
    const std::string expanded = Expand(name);
    Resources& resources = *Resources::Instance();
    std::string folder;
    std::string toCheck;
    if (isStrip)
    {
        const auto [stem, extension] = SplitExtension(expanded);
        const std::string first = stem + "1" + extension;
        if (resources.FindFile(first, folder, warnIfMissing))
            toCheck = first;
    }
    if (toCheck.empty())
    {
        if (!resources.FindFile(expanded, folder, warnIfMissing))
            return false;
        toCheck = expanded;
    }
    if (!IsAbsolute(folder + toCheck))
        folder = CurrentDirectory() + "/" + folder;
    // The name is joined as given, so placeholders stay in the path and a strip's path carries no
    // frame number.
    path = folder + name;
    // CheckCase throws on a mismatch, by which time the path has already been written.
    if (mCaseCheck)
        CheckCase(folder, toCheck);
    return true;
}

// Compares each component of the name with the real folder listing, which catches a wrong case
// that a case-insensitive file system would accept. Only paths that pass are remembered, so a bad
// one is listed and reported again on each call.
void KelvoraImageManager::CheckCase(const std::string& folder, const std::string& relative)
{
    const std::string path = folder + relative;
    if (mCheckedPaths.Find(path) != nullptr)
        return;

    std::string directory = folder;
    // Trailing slashes go, but the size test keeps the root folder "/" whole.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    for (const auto& part : std::filesystem::path(relative).lexically_normal())
    {
        const std::string component = part.string();
        // An absolute name starts with a "/" component and a trailing slash yields an empty one;
        // neither is an entry that a listing could contain.
        if (component.empty() || component == "." || component == "/")
            continue;
        const std::string next = (directory == "/" ? directory : directory + "/") + component;
        std::vector<std::string> names;
        // A folder that cannot be listed cannot disprove the case: it counts as matching.
        if (!mLister(directory, names) ||
            std::find(names.begin(), names.end(), component) != names.end())
        {
            directory = next;
            continue;
        }
        // If "Knob.png" is asked for and the folder holds "knob.png", both fold to "KNOB.PNG" and
        // the message names the real entry. With no such match the path is reported as missing
        // instead.
        const std::string upper = UpperCase(component);
        const auto similar = std::find_if(names.begin(), names.end(),
                                          [&](const std::string& entry) { return UpperCase(entry) == upper; });
        if (similar == names.end())
            throw CException("Internal error: path doesn't exist: " + path, kUnitPath, __LINE__);
        const std::string message = "Path " + path + " doesn't have the right case: expected " + *similar;
        Logger().Log(kCategory, CLog::kError, message);
        throw CException(message, kUnitPath, __LINE__);
    }
    mCheckedPaths.Insert(path, true);
}

void KelvoraImageManager::SetCaseCheck(bool enabled)
{
    mCaseCheck = enabled;
    if (!enabled)
        mCheckedPaths.Clear();
}

// Reads the size from the header of a PNG, GIF or JPEG file without decoding the picture. When it
// returns false, width and height are unchanged.
bool KelvoraImageManager::GetImageFileSize(const std::string& path, int& width, int& height)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long length = std::ftell(file.get());
    // A PNG's height ends at byte 24, so that much is read at once, and a shorter file of any
    // format is refused.
    if (length < 24 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    unsigned char b[24];
    if (std::fread(b, 1, sizeof b, file.get()) != sizeof b)
        return false;

    static const unsigned char kPng[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    static const unsigned char kIhdr[4] = {0x49, 0x48, 0x44, 0x52};
    // After the 8-byte signature come 4 bytes of chunk length and then the chunk name at 12, which
    // must be IHDR; width and height follow at 16 and 20.
    if (std::equal(kPng, kPng + 8, b) && std::equal(kIhdr, kIhdr + 4, b + 12))
    {
        // The format's sizes stop at 2^31 - 1: a larger one is damage, not a negative size.
        const uint32_t pngWidth = BigEndian32(b + 16);
        const uint32_t pngHeight = BigEndian32(b + 20);
        if (pngWidth > uint32_t(INT32_MAX) || pngHeight > uint32_t(INT32_MAX))
            return false;
        width = static_cast<int>(pngWidth);
        height = static_cast<int>(pngHeight);
        return true;
    }
    if (b[0] == 0x47 && b[1] == 0x49 && b[2] == 0x46)
    {
        // GIF stores its sizes low byte first: 0x40 0x01 is 64 + 256 = 320.
        width = b[6] | (b[7] << 8);
        height = b[8] | (b[9] << 8);
        return true;
    }
    if (b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF)
        return false;

    // Marker scan: each marker's first 12 bytes, skipping segments by their length.
    long position = 2;
    // The first marker is already in the 24 bytes read, so the scan starts from these without
    // another read.
    unsigned char marker[12];
    std::copy(b + 2, b + 14, marker);
    for (;;)
    {
        if (IsFrameHeader(marker[1]))
        {
            // Two marker bytes, two of length and one of precision come before the height, and the
            // width follows it. 0x01 0xE0 gives 480.
            height = static_cast<int>(BigEndian16(marker + 5));
            width = static_cast<int>(BigEndian16(marker + 7));
            return true;
        }
        // The stored length counts its own two bytes but not the marker's two: from position 2, a
        // length of 16 leads to 20. Even a length of 0 moves on by 2, so a damaged file cannot
        // hold the loop in place.
        const long next = position + 2 + static_cast<long>(BigEndian16(marker + 2));
        if (next + 12 > length || std::fseek(file.get(), next, SEEK_SET) != 0 ||
            std::fread(marker, 1, sizeof marker, file.get()) != sizeof marker || marker[0] != 0xFF)
            return false;
        position = next;
    }
}

juce::Image KelvoraImageManager::LoadImageFromFile(const std::string& name)
{
    Logger().Log(kCategory, CLog::kInfo, "[KelvoraImageManager] Load image from file ", name);
    const std::string full = GetFullPath(name);
    // A name the resource folders do not hold loads nothing.
    if (!IsAbsolute(full))
        return NullImage();
    const int64_t start = mClock();
    // Read directly: the tables here keep what they load, and the toolkit's image cache would
    // keep a second index whose timer refreshes the use time of every image they hold every two
    // seconds for as long as they hold any, an open editor hidden or not.
    juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(juce::String::fromUTF8(full.c_str())));
    // Only reads that reached a file are counted, in microseconds.
    mLoadingTime += mClock() - start;
    return image;
}

int KelvoraImageManager::GetTotalLoadingTime() const
{
    // Converting the sum rather than each load keeps the short loads from being lost: two of 600
    // microseconds count as 1 millisecond.
    return static_cast<int>(mLoadingTime / 1000);
}

// Never loads: a name that was not loaded gives the invalid image. The reference points into the
// table, so it must not be kept across ClearCache.
const juce::Image& KelvoraImageManager::GetImage(const std::string& name) const
{
    const juce::Image* found = mImages.Peek(name);
    return found == nullptr ? NullImage() : *found;
}

void KelvoraImageManager::ReloadImage(const std::string& name)
{
    if (name.empty())
        return;
    const std::string expanded = Expand(name);
    try
    {
        juce::Image image = LoadImageFromFile(expanded);
        // The key is the unexpanded name, as RefreshPlaceholderImages looks for placeholders in
        // it. A file that is not found does not throw, so an invalid image is stored for it.
        mImages.Insert(name, image);
    }
    catch (const std::exception&)
    {
        Logger().Log(kCategory, CLog::kError, "KelvoraImageManager:", __LINE__,
                     " [ ReloadImage ] image was not found : ", expanded, "(", name, ")");
    }
}

juce::Drawable* KelvoraImageManager::GetDrawable(const std::string& name)
{
    // A hit may hold a null pointer from an earlier miss, which is returned without searching
    // again.
    if (const std::unique_ptr<juce::Drawable>* found = mDrawables.Find(name))
        return found->get();
    try
    {
        const std::string full = GetFullPath(name);
        // An absolute name that was not found is not stored, so the next call searches for it
        // anew.
        if (full.empty())
            return nullptr;
        std::unique_ptr<juce::Drawable> drawable;
        // A name the resource folders do not hold stays a miss.
        if (IsAbsolute(full))
            drawable = juce::Drawable::createFromImageFile(juce::File(juce::String::fromUTF8(full.c_str())));
        // The table keeps ownership; the caller gets a plain pointer that ClearCache ends.
        return mDrawables.Insert(name, std::move(drawable)).get();
    }
    catch (const std::exception&)
    {
        Logger().Log(kCategory, CLog::kError, "KelvoraImageManager:", __LINE__,
                     " [ GetDrawable ] drawable image was not found : ", name);
        return nullptr;
    }
}

void KelvoraImageManager::ReloadImageStrip(const std::string& name)
{
    const std::string expanded = Expand(name);
    try
    {
        // Nothing is read here: the entry starts with the expanded path and no frames, and
        // GetImageFromStrip fills it.
        mStrips.Insert(name, ImageStrip{expanded, {}});
    }
    catch (const std::exception&)
    {
        Logger().Log(kCategory, CLog::kError, "KelvoraImageManager:", __LINE__,
                     " [ ReloadImageStrip ] image was not found : ", expanded, "(", name, ")");
    }
}

const juce::Image& KelvoraImageManager::GetImageFromStrip(const std::string& name, uint32_t frame)
{
    ImageStrip* strip = mStrips.Find(name);
    if (strip == nullptr)
    {
        ReloadImageStrip(name);
        strip = mStrips.Find(name);
        if (strip == nullptr)
            return NullImage();
    }
    const auto cached = strip->mFrames.find(frame);
    if (cached != strip->mFrames.end())
        return cached->second;
    const auto [stem, extension] = SplitExtension(strip->mPath);
    // The frame number goes in front of the extension: frame 12 of "knob.png" is "knob12.png".
    const std::string file = stem + std::to_string(frame) + extension;
    juce::Image image = LoadImageFromFile(file);
    // Only valid images are kept, so a missing frame is looked for and logged again at each
    // request.
    if (image.isValid())
        return strip->mFrames[frame] = image;
    Logger().Log(kCategory, CLog::kError, "KelvoraImageManager:", __LINE__,
                 " [ GetImageFromStrip ] image was not found : ", file, "(", name, ")");
    return NullImage();
}

void KelvoraImageManager::SetPlaceholder(const char* placeholder, std::string& current, const std::string& value)
{
    // Set before the comparison, so that a first value equal to the initial one still defines the
    // constant. It must also precede the refresh, which expands names with it.
    mConstants[placeholder] = value;
    if (current == value)
        return;
    current = value;
    RefreshPlaceholderImages();
}

void KelvoraImageManager::SetSkin(const std::string& value)
{
    SetPlaceholder(kSkinPlaceholder, mSkin, value);
}

void KelvoraImageManager::SetSize(const std::string& value)
{
    SetPlaceholder(kSizePlaceholder, mSize, value);
}

// Stills are read again at once, since GetImage does not load. Strips only get their new path and
// lose their frames, which are read when next asked for.
void KelvoraImageManager::RefreshPlaceholderImages()
{
    mImages.ForEach([this](const std::string& name, juce::Image& image) {
        if (HasPlaceholder(name))
            image = LoadImageFromFile(Expand(name));
    });
    mStrips.ForEach([this](const std::string& name, ImageStrip& strip) {
        if (HasPlaceholder(name))
        {
            strip.mPath = Expand(name);
            strip.mFrames.clear();
        }
    });
}

void KelvoraImageManager::InitResourceFolders()
{
    Resources& resources = *Resources::Instance();
    // The folder under the program data root is preferred; failing that, one beside the program
    // data path is used. The error code keeps a failed test from throwing.
    std::string shared = resources.GetProgramDataRoot() + "/Kelvora/Shared";
    std::error_code error;
    // Only a folder will do; any other entry of that name is ignored.
    if (!std::filesystem::is_directory(shared, error))
        shared = PathTools::GetParentPath(resources.GetProgramDataPath()) + "/Shared";
    if (mSharedFolder == shared)
        return;
    mSharedFolder = shared;
    // Images already loaded are not read again here, so this has to run before names with the
    // shared placeholder are used.
    mConstants[kSharedPlaceholder] = shared;
}

// Ends the references and drawable pointers handed out earlier. The paths whose case was verified
// stay.
void KelvoraImageManager::ClearCache()
{
    mImages.Clear();
    mStrips.Clear();
    mDrawables.Clear();
}

KelvoraImageManager::SCacheSizes KelvoraImageManager::GetCacheSizes() const
{
    return {mImages.Size(), mStrips.Size(), mDrawables.Size(), mCheckedPaths.Size()};
}

// An invalid image counts as transparent. The scan stops at the first pixel with any alpha, so
// only an image that really is transparent costs a full pass.
bool KelvoraImageManager::IsFullyTransparent(const juce::Image& image)
{
    if (!image.isValid())
        return true;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
                return false;
    return true;
}
} // namespace JuceKelvoraLib
