#include "enginelib/src/Params/Preferences.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <algorithm>

namespace WrapperLib
{
namespace
{
const char* const kFileInFolder = "/tmp/plugin.pref.xml";

template <class Entries>
auto FindEntry(Entries& entries, const std::string& name)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&name](const auto& entry) { return entry.mName == name; });
}
} // namespace

Preferences::Preferences() = default;

Preferences::~Preferences() = default;

void Preferences::SetFilePath(const std::string& path)
{
    const std::string folder = PathTools::GetParentPath(path);
    // An empty folder would put the file in the shared "/tmp", where other users' files
    // and links could be read and overwritten.
    mFilePath = folder.empty() ? std::string() : folder + kFileInFolder;
}

void Preferences::SetDataFolder(const std::string& folder)
{
    mFilePath = folder.empty() ? std::string() : folder + kFileInFolder;
}

void Preferences::SetFloat(const std::string& name, float value)
{
    auto found = FindEntry(mParams, name);
    if (found != mParams.end())
        found->mValue = value;
    else
        mParams.push_back({name, value});
}

void Preferences::SetData(const std::string& name, const uint8_t* bytes, size_t count)
{
    std::vector<uint8_t> copy;
    if (bytes != nullptr)
        copy.assign(bytes, bytes + count);
    auto found = FindEntry(mDataParams, name);
    if (found != mDataParams.end())
        found->mBytes = std::move(copy);
    else
        mDataParams.push_back({name, std::move(copy)});
}

bool Preferences::GetGuiFloat(const std::string& name, float& value) const
{
    const auto found = mGuiFloats.find(name);
    if (found == mGuiFloats.end())
        return false;
    value = found->second;
    return true;
}

void Preferences::SetGuiFloat(const std::string& name, float value)
{
    mGuiFloats[name] = value;
}

bool Preferences::GetString(const std::string& name, std::string& value) const
{
    const auto found = mGuiStrings.find(name);
    if (found == mGuiStrings.end())
        return false;
    value = found->second;
    return true;
}

void Preferences::SetString(const std::string& name, const std::string& value)
{
    mGuiStrings[name] = value;
}

bool Preferences::Load()
{
    Clear();
    if (mFilePath.empty())
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ ", "Load", " ] ",
                                          " No folder for the preferences file, nothing loaded.");
        return false;
    }
    return ReadFile();
}

bool Preferences::Save()
{
    if (mFilePath.empty())
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ ", "Save", " ] ",
                                          " No folder for the preferences file, nothing saved.");
        return false;
    }
    return WriteFile();
}

void Preferences::Clear()
{
    mParams.clear();
    mDataParams.clear();
    mGuiFloats.clear();
    mGuiStrings.clear();
}
} // namespace WrapperLib
