/*
 * Finds, reads, writes and deletes velocity curves kept as small XML files with one element for
 * each (x, y) point. DefaultFolders supplies the two roots, which listing, writing and deleting
 * take as an argument; no state is kept here between calls apart from a cached numeric locale.
 * ListCurves yields entries whose mPath suits ReadCurve and, for user curves, DeleteCurve, while
 * WriteCurve builds its path from a name through UserCurvePath. Failures to open, parse or save
 * come back as a result, but ReadCurve lets CException out for a bad number or too many points.
 */
#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurveFiles.h"

#include "jucekelvoralib/src/Support/NameCheck.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <system_error>

namespace JuceKelvoraLib::VelocityCurveFiles
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kExtension = ".vel";
constexpr const char* kPointElement = "velocity-curve-point";
constexpr size_t kShownValueLength = 40;

// The caller passes its own __LINE__, since taken in here it would be the same for each message.
void Log(const char* category, int line, const char* step, const std::string& message)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kError, "BrowsableVelocityEditor:", line, " [ ", step, " ] ",
                                      message);
}

// The curves of one folder, by name in byte order.
void ListFolder(const std::string& folder, bool user, std::vector<SCurveEntry>& entries)
{
    std::error_code error;
    // A missing folder adds nothing and is not an error: the user folder does not exist before the
    // first save.
    if (folder.empty() || !fs::is_directory(folder, error))
        return;
    std::vector<SCurveEntry> found;
    // The error_code overloads do not throw. A failing step ends the loop and the curves found so
    // far are kept.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string file = it->path().filename().string();
        // The last dot decides, and case counts: "soft.v2.vel" is listed as "soft.v2", while
        // "soft.vel.bak" and "soft.VEL" are skipped.
        const size_t dot = file.rfind('.');
        if (dot == std::string::npos || file.compare(dot, std::string::npos, kExtension) != 0)
            continue;
        // The listing's own type, followed only for a link.
        std::error_code statusError;
        if (!it->is_regular_file(statusError))
            continue;
        found.push_back({file.substr(0, dot), user, it->path().string()});
    }
    // Sorted apart and then appended, so the factory curves already in entries stay ahead of the
    // user ones.
    std::sort(found.begin(), found.end(),
              [](const SCurveEntry& a, const SCurveEntry& b) { return a.mName < b.mName; });
    entries.insert(entries.end(), found.begin(), found.end());
}

// Null for a missing attribute. ReadCurve must test for it, as the std::string that ParseValue
// takes may not be built from a null pointer.
const char* AttributeValue(const XmlTools::Node& node, const char* name)
{
    const XmlTools::Attribute* attribute = node.first_attribute(name);
    return attribute == nullptr ? nullptr : attribute->value();
}
} // namespace

SFolders DefaultFolders()
{
    // An unknown root leaves its folder string empty, and the functions below test for that:
    // joining a name to an empty folder would give a path at the root of the file system.
    SFolders folders;
    const Resources& resources = *CSingleton<Resources>::Instance();
    if (!resources.GetResourcesFolder().empty())
    {
        std::string root = resources.GetProgramDataPath();
        if (root.back() != '/')
            root += '/';
        folders.mFactory = root + "vel_profiles/Factory";
    }
    const std::string data = Kelvora::UserDataFolder();
    if (!data.empty())
        folders.mUser = data + "/resources/vel_profiles/User";
    return folders;
}

std::vector<SCurveEntry> ListCurves(const SFolders& folders)
{
    std::vector<SCurveEntry> entries;
    std::error_code error;
    if (folders.mFactory.empty() || !fs::is_directory(folders.mFactory, error))
        return entries;
    ListFolder(folders.mFactory, false, entries);
    ListFolder(folders.mUser, true, entries);
    return entries;
}

float ParseValue(const std::string& text)
{
    // Made at the first call and kept. Plain strtof follows the process locale: under one with a
    // decimal comma, "0.5" would stop at the point and read as 0.
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const char* begin = text.c_str();
    char* end = nullptr;
    // Reading stops at the first character that does not fit: "0.75abc" gives 0.75, and "abc"
    // leaves end at begin.
    const float value = strtof_l(begin, &end, classic);
    // No number at all, NaN, infinity, or a text beyond the float range (read as infinity).
    if (end == begin || !std::isfinite(value))
        throw CException("Invalid velocity curve value \"" + text.substr(0, kShownValueLength) + "\"", __FILE__,
                         __LINE__);
    return value;
}

std::string FormatValue(float value)
{
    // Room for the longest result: the largest float has 39 digits before the point, so sign,
    // point and six decimals make 47 characters.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    // to_chars writes no terminating zero, so result.ptr marks the end. 0.5 gives "0.500000".
    return std::string(buffer, result.ptr);
}

EReadResult ReadCurve(const std::string& path, Points& points)
{
    // Emptied here and filled just before kRead is returned, so any other outcome, a throw
    // included, leaves points empty and not half read.
    points.clear();
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return EReadResult::kNothing;
    const std::uintmax_t size = fs::file_size(path, error);
    // Checked before the parser loads the text; a file of exactly 1048576 bytes still passes.
    if (error || size > kMaxFileBytes)
    {
        Log("midi", __LINE__, "LoadProfile", "Cannot read velocity curve file " + path);
        return EReadResult::kFailed;
    }
    // Declared outside the try because root is still used after it.
    XmlTools::Document document;
    std::string text;
    XmlTools::Node* root = nullptr;
    try
    {
        root = XmlTools::LoadRootNode(path, document, text, false);
    }
    catch (const std::exception& parseError)
    {
        Log("midi", __LINE__, "LoadProfile", "Cannot parse velocity curve file " + path + " : " + parseError.what());
        return EReadResult::kFailed;
    }
    if (root == nullptr)
    {
        Log("midi", __LINE__, "LoadProfile", "No rootnode in velocity curve file " + path);
        return EReadResult::kFailed;
    }
    Points read;
    // This loop lies after the try block, so a CException from ParseValue or from the point limit
    // reaches the caller instead of becoming kFailed.
    for (XmlTools::NamedChildIterator it(root, kPointElement), end; it != end; ++it)
    {
        const char* x = AttributeValue(*it, "x");
        const char* y = AttributeValue(*it, "y");
        // One incomplete point gives up the whole curve, with the points read before it.
        if (x == nullptr || y == nullptr)
            return EReadResult::kNothing;
        // Checked before adding: the 1024th point is taken, the 1025th throws.
        if (read.size() >= kMaxPoints)
            throw CException("Velocity curve editor - Trying to load too many points", __FILE__, __LINE__);
        read.emplace_back(ParseValue(x), ParseValue(y));
    }
    points = std::move(read);
    return EReadResult::kRead;
}

std::string UserCurvePath(const SFolders& folders, const std::string& name, std::string& problem)
{
    // The name goes into the path unchanged, so the check has to come before the join.
    problem = CheckName(name, kMaxNameLength);
    if (!problem.empty())
        return {};
    if (folders.mUser.empty())
    {
        problem = "No folder for user velocity curves";
        return {};
    }
    return folders.mUser + "/" + name + kExtension;
}

bool WriteCurve(const SFolders& folders, const std::string& name, const Points& points)
{
    std::string problem;
    const std::string path = UserCurvePath(folders, name, problem);
    if (path.empty())
    {
        Log("midi", __LINE__, "SaveVelocityCurveFile", "Cannot save velocity curve \"" + name + "\": " + problem);
        return false;
    }
    std::error_code error;
    // A folder that already exists is no error for this call.
    fs::create_directories(folders.mUser, error);
    if (error || !fs::is_directory(folders.mUser, error))
    {
        Log("midi", __LINE__, "SaveVelocityCurveFile", "Cannot create the folder " + folders.mUser);
        return false;
    }
    // The atomic writer would follow a link and write wherever it points.
    if (fs::is_symlink(fs::symlink_status(path, error)))
    {
        Log("midi", __LINE__, "SaveVelocityCurveFile", "Refused to write through the link " + path);
        return false;
    }
    try
    {
        XmlTools::Document document;
        XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
        if (root == nullptr)
        {
            Log("midi", __LINE__, "SaveVelocityCurveFile", "Error on opening XML document.");
            return false;
        }
        for (const auto& [x, y] : points)
            XmlTools::AppendNodeWithAttributes(document, kPointElement, root, "x", FormatValue(x), "y", FormatValue(y));
        if (!XmlTools::SaveDocument(path, &document))
        {
            Log("midi", __LINE__, "SaveVelocityCurveFile", "Cannot write the file " + path);
            return false;
        }
    }
    catch (const std::exception& writeError)
    {
        Log("description", __LINE__, "SaveVelocityCurveFile", path + " : " + writeError.what());
        return false;
    }
    return true;
}

// The folder test compares path text and does not look at the disk: with "/u/User" as user folder,
// "/u/User/a.vel" passes, "/u/User/sub/a.vel" and a factory curve do not.
bool DeleteCurve(const SFolders& folders, const std::string& path)
{
    // Only a file the listing found directly under the user folder.
    if (folders.mUser.empty() || fs::path(path).parent_path() != fs::path(folders.mUser))
        return false;
    std::error_code error;
    // A file already gone makes remove return false without an error, so the message gets a reason
    // only when there is one.
    if (!fs::remove(path, error))
    {
        Log("midi", __LINE__, "DeleteVelocityCurve",
            "Cannot remove " + path + (error ? " : " + error.message() : std::string()));
        return false;
    }
    return true;
}
} // namespace JuceKelvoraLib::VelocityCurveFiles
