// The project info file (project_info.xml): the known projects with their dates, and the
// current project with its modified flag. It comes from disk, so it is read defensively: a
// bounded number of entries, and any damage leaves the store working without it.

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectLog.h"

#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <charconv>
#include <cstring>
#include <exception>
#include <mutex>

namespace JuceKelvoraLib
{
namespace
{
// Every store of the process, the browser's first-lists reader's among them, reads, changes
// and writes the one file under this lock.
std::recursive_mutex& InfoFileMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

constexpr size_t kMaxProjectInfoEntries = 10000;
const char* const kProjectInfoCorrupted = "Cannot parse project_info.xml file. File is corupted.";
const char* const kProjectInfoCurrent = "current";
const char* const kProjectInfoChanged = "set-as-changed";

std::string InfoAttributeValue(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = node->first_attribute(name);
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

XmlTools::Node* InfoFirstChild(XmlTools::Node* root, const char* name)
{
    return XmlTools::NamedChildIterator(root, name).Get();
}


// Written with to_chars: a stream would group digits under the host's locale.
std::string InfoDateText(std::int64_t seconds)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
    return std::string(digits, end);
}

const char* InfoFlagText(bool modified)
{
    return modified ? "1" : "0";
}

// The info file parsed in place, with its root and first "current" element (null when absent).
struct SInfoDocument
{
    XmlTools::Document mDocument;
    std::string mText;
    XmlTools::Node* mRoot = nullptr;
    XmlTools::Node* mCurrent = nullptr;
};

// A missing or empty file leaves the root null; a syntax error throws.
void LoadInfo(const std::string& path, SInfoDocument& info)
{
    info.mRoot = XmlTools::LoadRootNode(path, info.mDocument, info.mText, false);
    info.mCurrent = info.mRoot == nullptr ? nullptr : InfoFirstChild(info.mRoot, kProjectInfoCurrent);
}

// A loaded file keeps its declaration only with the full parse, which also keeps whitespace;
// the lean parse gets the declaration back here.
void EnsureInfoDeclaration(XmlTools::Document& document)
{
    XmlTools::Node* first = document.first_node();
    if (first != nullptr && first->type() == rapidxml::node_declaration)
        return;
    XmlTools::Node* declaration = document.allocate_node(rapidxml::node_declaration);
    declaration->append_attribute(document.allocate_attribute("version", "1.0"));
    declaration->append_attribute(document.allocate_attribute("encoding", "utf-8"));
    document.prepend_node(declaration);
}
} // namespace

std::vector<SProjectInfoEntry> ProjectController::ReadProjectList(bool withUndated) const
{
    std::vector<SProjectInfoEntry> entries;
    const std::string path = GetProjectInfoPath();
    if (path.empty())
        return entries;
    const std::lock_guard<std::recursive_mutex> lock(InfoFileMutex());
    try
    {
        SInfoDocument info;
        LoadInfo(path, info);
        if (info.mRoot == nullptr)
            return entries;
        size_t seen = 0;
        for (XmlTools::NamedChildIterator it(info.mRoot, "project"); it != XmlTools::NamedChildIterator(); ++it)
        {
            if (++seen > kMaxProjectInfoEntries)
            {
                LogProject(CLog::kWarning, "project_info.xml holds more than " +
                                               std::to_string(kMaxProjectInfoEntries) + " projects; the rest is ignored");
                break;
            }
            SProjectInfoEntry entry{InfoAttributeValue(it.Get(), "name"), InfoAttributeValue(it.Get(), "date")};
            if (!entry.mName.empty() && (withUndated || !entry.mDate.empty()))
                entries.push_back(std::move(entry));
        }
    }
    catch (const std::exception&)
    {
        // An unreadable file counts as empty; the next write makes it anew.
        entries.clear();
    }
    return entries;
}

bool ProjectController::WriteProjectInfo(const std::vector<SProjectInfoEntry>& entries) const
{
    const std::string path = GetProjectInfoPath();
    if (path.empty())
        return false;
    const std::lock_guard<std::recursive_mutex> lock(InfoFileMutex());
    XmlTools::Document document;
    XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
    for (const SProjectInfoEntry& entry : entries)
        XmlTools::AppendNodeWithAttributes(document, "project", root, "name", entry.mName, "date", entry.mDate);
    XmlTools::AppendNodeWithAttributes(document, kProjectInfoCurrent, root, "name", mCurrentProjectName, kProjectInfoChanged,
                                       InfoFlagText(mModified));
    if (XmlTools::SaveDocument(path, &document))
        return true;
    LogProject(CLog::kError, "Cannot write the list of projects " + path);
    return false;
}

void ProjectController::AddUndatedProjectEntries(const std::vector<std::string>& names) const
{
    const std::string path = GetProjectInfoPath();
    if (path.empty() || names.empty())
        return;
    const std::lock_guard<std::recursive_mutex> lock(InfoFileMutex());
    try
    {
        SInfoDocument info;
        LoadInfo(path, info);
        if (info.mRoot == nullptr)
        {
            // No file yet: this store's own view is all there is.
            std::vector<SProjectInfoEntry> entries;
            for (const std::string& name : names)
                entries.push_back({name, {}});
            WriteProjectInfo(entries);
            return;
        }
        for (const std::string& name : names)
        {
            bool listed = false;
            for (XmlTools::NamedChildIterator it(info.mRoot, "project"); it != XmlTools::NamedChildIterator() && !listed;
                 ++it)
                listed = InfoAttributeValue(it.Get(), "name") == name;
            if (!listed)
                XmlTools::AppendNodeWithAttributes(info.mDocument, "project", info.mRoot, "name", name, "date", "");
        }
        EnsureInfoDeclaration(info.mDocument);
        if (!XmlTools::SaveDocument(path, &info.mDocument))
            LogProject(CLog::kError, "Cannot write project_info.xml file.");
    }
    catch (const std::exception&)
    {
        LogProject(CLog::kError, kProjectInfoCorrupted);
    }
}

void ProjectController::UpdateProjectInfo(bool touchCurrent)
{
    const std::lock_guard<std::recursive_mutex> lock(InfoFileMutex());
    std::vector<SProjectInfoEntry> entries = ReadProjectList(true);
    bool carried = false;
    const std::string now = InfoDateText(Now());
    for (SProjectInfoEntry& entry : entries)
        if (entry.mName == mCurrentProjectName)
        {
            // An undated entry counts as absent: it gets the time it was first recorded.
            if (touchCurrent || entry.mDate.empty())
                entry.mDate = now;
            carried = true;
        }
    if (!carried && !mCurrentProjectName.empty())
        entries.push_back({mCurrentProjectName, now});
    WriteProjectInfo(entries);
}

void ProjectController::WriteModifiedFlag()
{
    const std::string path = GetProjectInfoPath();
    if (path.empty())
        return;
    const std::lock_guard<std::recursive_mutex> lock(InfoFileMutex());
    try
    {
        SInfoDocument info;
        LoadInfo(path, info);
        if (info.mRoot == nullptr)
            return;
        if (info.mCurrent == nullptr)
        {
            XmlTools::AppendNodeWithAttributes(info.mDocument, kProjectInfoCurrent, info.mRoot, "name",
                                               mCurrentProjectName, kProjectInfoChanged, InfoFlagText(mModified));
        }
        else
        {
            if (XmlTools::Attribute* flag = info.mCurrent->first_attribute(kProjectInfoChanged))
                info.mCurrent->remove_attribute(flag);
            XmlTools::AppendAttribute(info.mDocument, info.mCurrent, kProjectInfoChanged, InfoFlagText(mModified));
        }
        EnsureInfoDeclaration(info.mDocument);
        if (!XmlTools::SaveDocument(path, &info.mDocument))
            LogProject(CLog::kError, "Cannot write project_info.xml file.");
    }
    catch (const std::exception&)
    {
        LogProject(CLog::kError, kProjectInfoCorrupted);
    }
}

std::string ProjectController::ReadProjectDescription()
{
    const std::string path = GetProjectInfoPath();
    if (path.empty())
        return {};
    const std::lock_guard<std::recursive_mutex> lock(InfoFileMutex());
    try
    {
        SInfoDocument info;
        LoadInfo(path, info);
        return info.mCurrent == nullptr ? std::string() : InfoAttributeValue(info.mCurrent, "name");
    }
    catch (const std::exception&)
    {
        LogProject(CLog::kError, kProjectInfoCorrupted);
        return {};
    }
}

void ProjectController::ReadProjectInfo()
{
    const std::string path = GetProjectInfoPath();
    if (path.empty())
        return;
    try
    {
        SInfoDocument info;
        LoadInfo(path, info);
        const XmlTools::Node* current = info.mCurrent;
        if (current == nullptr)
            return;
        const std::string name = InfoAttributeValue(current, "name");
        // Read before SetModified rewrites the file under the document.
        const XmlTools::Attribute* flag = current->first_attribute(kProjectInfoChanged);
        const bool clean = flag != nullptr && std::string(flag->value(), flag->value_size()) == "0";
        if (!name.empty())
        {
            mCurrentProjectName = name;
            ShowCurrentProject();
        }
        // A flag that was never written counts as unsaved changes.
        if (!clean)
            SetModified(true);
    }
    catch (const std::exception&)
    {
        LogProject(CLog::kError, "Cannot parse project_info.xml file. File is corrupted.");
    }
}

std::string ProjectController::GetCurrentProjectDate()
{
    for (const SProjectInfoEntry& entry : ReadProjectList(false))
        if (entry.mName == mCurrentProjectName)
            return entry.mDate;
    return {};
}
} // namespace JuceKelvoraLib
