/*
 * Lists preset files, checks preset names and paths, and converts presets between stored values
 * and XML text. PrintPreset and ReadPresetValues are the two ends of one format: the count in the
 * size node must match the number of param nodes when the text is read back. ParsePresetText
 * yields the root that ReadPresetValues and IsFactory take. Reading failures come back as null, or
 * as false with a code that ErrorText turns into words.
 */
#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"

#include "enginelib/src/Params/Base64Bytes.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/XmlPrinter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib::LocalPresets
{
namespace fs = std::filesystem;

namespace
{
const char* const kCategory = "Local Preset Manager";

bool IsRegularFile(const fs::directory_entry& entry)
{
    std::error_code error;
    // symlink_status looks at the entry itself and not at its target, so a link to a file does not
    // count. An error gives another type and thus false.
    return entry.symlink_status(error).type() == fs::file_type::regular;
}

bool IsRealFolder(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::directory;
}

// Appends the preset names of one folder, at most kMaxFilesPerFolder files of it.
void AddFolderFiles(const fs::path& folder, const std::string& dotExtension, const std::string& prefix,
                    std::vector<std::string>& names)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    size_t files = 0;
    // The error_code forms report instead of throwing: a folder that cannot be opened or read
    // further ends the loop, and the names found so far stay.
    for (; !error && it != fs::directory_iterator(); it.increment(error))
    {
        if (!IsRegularFile(*it))
            continue;
        // Each regular file counts, also one with another extension, so the limit bounds the work
        // and not just the list.
        if (++files > kMaxFilesPerFolder)
        {
            LogError(__LINE__, "RefreshPresetList",
                     " Too many files in " + folder.string() + ", the rest is not listed.");
            return;
        }
        const fs::path& path = it->path();
        // Exact, case-sensitive match on the last extension: with .xyz, Lead.v2.xyz gives Lead.v2
        // and Lead.XYZ is skipped.
        if (path.extension().string() != dotExtension)
            continue;
        const std::string stem = path.stem().string();
        names.push_back(prefix.empty() ? stem : prefix + "/" + stem);
    }
}

// Tells whether one part can be a single file or folder name: it refuses empty text, the two dot
// names, control characters and both kinds of slash.
bool IsSafeComponent(const std::string& part)
{
    if (part.empty() || part == "." || part == "..")
        return false;
    return std::none_of(part.begin(), part.end(), [](char c) {
        // As a signed char, a UTF-8 byte such as 0xC3 would be -61, fall below 0x20 and make
        // accented names fail.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '\\' || c == '/';
    });
}

// Empty parts are kept, so a//b gives three parts and a trailing slash a last empty one, which
// IsSafeComponent then refuses.
std::vector<std::string> SplitSlash(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

// The leading decimal digits (with a sign) of an attribute, as a count or index; 0 without.
long long LeadingInteger(const std::string& text)
{
    long long value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    // Text after the digits is ignored: 12abc gives 12, while abc gives 0.
    const auto result = std::from_chars(begin, end, value);
    // -1 can neither equal a node count nor name an entry, so ReadPresetValues rejects such a
    // count and treats such an index as naming nothing.
    if (result.ec == std::errc::result_out_of_range)
        return -1;
    return result.ec == std::errc() ? value : 0;
}

std::string AttributeText(const XmlTools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}
} // namespace

const char* ErrorText(int code)
{
    switch (code)
    {
    case kNoError: return "No error.";
    case kBadBlock: return "Could not load/save parameters.";
    case kFileNotFound: return "File not found.";
    case kCannotOpen: return "Could not open file.";
    case kCorrupted: return "Corrupted file.";
    case kCannotRead: return "Could not read file.";
    case kAlreadyExists: return "Preset already existing. Please choose another name.";
    case kCannotCreate: return "Could not create file.";
    case kCannotWrite: return "Could not write in file.";
    case kFactoryRemoval: return "Removing factory presets is not allowed.";
    default: return "";
    }
}

void LogError(int line, const char* operation, const std::string& message)
{
    CSingleton<CLog>::Instance()->Log(kCategory, CLog::kError, "LocalPresetManager:", line, " [ ", operation, " ] ",
                                      message);
}

std::vector<std::string> ListPresets(const std::string& folder, const std::string& extension, bool subfolders,
                                     bool defaultFirst)
{
    std::vector<std::string> names;
    const fs::path root(folder);
    std::error_code error;
    if (fs::symlink_status(root, error).type() != fs::file_type::directory)
        return names;
    const std::string dotExtension = "." + extension;
    AddFolderFiles(root, dotExtension, "", names);
    std::sort(names.begin(), names.end());
    if (defaultFirst)
    {
        const auto found = std::find(names.begin(), names.end(), "Default");
        // Moves Default to the front and keeps the order of the rest: Alpha, Bass, Default, Lead
        // becomes Default, Alpha, Bass, Lead.
        if (found != names.end())
            std::rotate(names.begin(), found, found + 1);
    }
    if (!subfolders)
        return names;
    // Names from subfolders are sorted apart behind this mark, so the top-level presets and a
    // leading Default stay in front.
    const size_t topLevel = names.size();
    fs::directory_iterator it(root, error);
    size_t entries = 0;
    // Goes one level deep. Each entry of the root counts towards the limit, files included.
    for (; !error && it != fs::directory_iterator() && ++entries <= kMaxFilesPerFolder; it.increment(error))
        if (IsRealFolder(*it))
            AddFolderFiles(it->path(), dotExtension, it->path().filename().string(), names);
    std::sort(names.begin() + static_cast<std::ptrdiff_t>(topLevel), names.end());
    return names;
}

std::string FormatNumber(float value)
{
    // to_chars ignores the locale, so the decimal separator is a point on each system; 0.5 becomes
    // 0.500000. The buffer has room for the largest float, 39 digits before the point.
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.000000");
}

float ParseNumber(const std::string& text, float fallback)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    // from_chars accepts nan and inf as numbers, hence the isfinite test. Text after the number is
    // ignored. The fallback is returned as given, while a parsed 1.7 becomes 1.0.
    if (std::from_chars(begin, end, value).ec != std::errc() || !std::isfinite(value))
        return fallback;
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

bool DecodeData(const std::string& text, size_t size, std::vector<uint8_t>& bytes)
{
    const bool decoded = WrapperLib::DecodeBase64(text, bytes);
    // Done also after a failed decoding: the caller gets exactly size bytes, with zeros added or
    // the excess cut.
    bytes.resize(size, 0);
    return decoded;
}

std::string EncodeData(const uint8_t* bytes, size_t count)
{
    return WrapperLib::EncodeBase64(bytes, count);
}

std::string PrintPreset(const std::vector<SStoredValue>& values)
{
    XmlTools::Document document;
    XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
    if (root == nullptr)
        throw CException("no document", __FILE__, __LINE__);
    XmlTools::Node* protection = XmlTools::AppendNode(document, "protection", root);
    // A preset written here counts as a user preset, so IsFactory answers false for it.
    XmlTools::AppendAttribute(document, protection, "flag", "User");
    XmlTools::Node* size = XmlTools::AppendNode(document, "size", root);
    XmlTools::AppendAttribute(document, size, "nb-params", std::to_string(values.size()));
    for (const SStoredValue& value : values)
        XmlTools::AppendNodeWithAttributes(document, "param", root, "id", std::to_string(value.mEntry), "value",
                                           value.mText);
    return XmlTools::PrintXml(document);
}

// Turns an exception of the parser into null. ReadPresetValues and IsFactory dereference the root
// at once, so the result has to be tested first.
XmlTools::Node* ParsePresetText(const std::string& path, XmlTools::Document& document, std::string& text)
{
    try
    {
        return XmlTools::ParseRootNode(path, document, text, false);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

// On failure values is empty and code holds the reason; on success code is left untouched.
bool ReadPresetValues(const XmlTools::Node* root, const std::string& path, std::vector<SStoredValue>& values,
                      int& code)
{
    values.clear();
    const XmlTools::Node* size = root->first_node("size");
    if (size == nullptr)
    {
        LogError(__LINE__, "IsPresetValid", " Invalid preset : no size node found.");
        code = kCorrupted;
        return false;
    }
    const XmlTools::Attribute* count = size->first_attribute("nb-params");
    if (count == nullptr)
    {
        LogError(__LINE__, "IsPresetValid", " Invalid preset : invalid size node format.");
        code = kCorrupted;
        return false;
    }
    const long long expected = LeadingInteger(AttributeText(count));
    long long found = 0;
    for (const XmlTools::Node* param = root->first_node("param"); param != nullptr;
         param = param->next_sibling("param"))
        ++found;
    // Compared before any value is read, so a list that lost or gained nodes without a new count
    // fails as a whole.
    if (found != expected)
    {
        LogError(__LINE__, "IsPresetValid",
                 " Invalid preset : inconsistent nb of param between size node and param nodes.");
        code = kCorrupted;
        return false;
    }
    size_t place = 0;
    for (const XmlTools::Node* param = root->first_node("param"); param != nullptr;
         param = param->next_sibling("param"), ++place)
    {
        const XmlTools::Attribute* value = param->first_attribute("value");
        if (value == nullptr)
        {
            LogError(__LINE__, "LoadPreset", " Error while reading preset " + path);
            // Drops the values already read: the caller gets a whole preset or nothing.
            values.clear();
            code = kCannotRead;
            return false;
        }
        SStoredValue stored;
        // Without an id the position among the param nodes names the entry. Nodes with an id
        // advance that position too.
        stored.mEntry = place;
        if (const XmlTools::Attribute* id = param->first_attribute("id"))
        {
            const long long entry = LeadingInteger(AttributeText(id));
            // A negative index names no entry: it is skipped like one beyond them.
            stored.mEntry = entry < 0 ? SIZE_MAX : static_cast<size_t>(entry);
        }
        stored.mText = AttributeText(value);
        values.push_back(std::move(stored));
    }
    return true;
}

bool IsFactory(const XmlTools::Node* root)
{
    const XmlTools::Node* protection = root->first_node("protection");
    const XmlTools::Attribute* flag = protection != nullptr ? protection->first_attribute("flag") : nullptr;
    // A preset without the node or the flag counts as a user preset, as does one with an unknown
    // text, which is logged as well.
    if (flag == nullptr)
        return false;
    const std::string text = AttributeText(flag);
    if (text == "Factory")
        return true;
    if (text != "User")
        LogError(__LINE__, "IsFactory", " Unkonwn protection flag. Set to User by default");
    return false;
}

// Accepts relative paths with parts split by a slash: Bank/Soft passes, while /Bank, Bank/ and
// Bank/../Soft do not.
bool IsSafeFolderPath(const std::string& path)
{
    if (path.empty() || path.size() > kMaxPathBytes || path.front() == '/')
        return false;
    const std::vector<std::string> parts = SplitSlash(path);
    return std::all_of(parts.begin(), parts.end(), IsSafeComponent);
}

bool IsSafePresetName(const std::string& name, bool subfolders)
{
    if (name.empty() || name.size() > kMaxPathBytes)
        return false;
    const std::vector<std::string> parts = SplitSlash(name);
    // Two parts at most match the names that ListPresets builds: Pads/Warm passes with subfolders
    // and fails without, and A/B/C fails in both cases.
    if (parts.size() > (subfolders ? 2u : 1u))
        return false;
    return std::all_of(parts.begin(), parts.end(), IsSafeComponent);
}
} // namespace JuceKelvoraLib::LocalPresets
