// Finding, loading and binding the SQLite library of a Database.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"

#include "basictools/Assert.h"

#include <dlfcn.h>

#include <filesystem>

namespace JuceKelvoraLib
{
namespace
{
// The names the load-failure assertion gives the candidates, by position.
std::string LoadExpression(size_t index, const std::string& path)
{
    static const char* const kNames[] = {"resPath", "devPath", "dev2Path", "locPath"};
    const std::string name = index < 4 ? kNames[index] : "\"" + path + "\"";
    return "loadLibrarySuccess = mSharedSQLite.LoadLib(" + name + ".c_str(), false)";
}

// The library stays loaded until the process ends once a connection bound it: every
// instance a host makes would otherwise load and relocate it again after the last one
// closed (a host's scan makes and frees one before the first it keeps).
void KeepLoaded(const std::string& path)
{
    void* pinned = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (pinned != nullptr)
        dlclose(pinned);
}
} // namespace

void Database::BindLibrary(const std::vector<std::string>& candidates)
{
    std::string chosen;
    std::string expression;
    if (candidates.empty())
    {
        // The system's copy, found by the system loader in its own folders only: a library
        // planted beside the user's files would run its code inside the host.
        chosen = kSystemLibraryName;
        expression = "loadLibrarySuccess = mSharedSQLite.LoadLib(\"" + chosen + "\", false)";
    }
    else
    {
        for (size_t i = 0; i < candidates.size() && chosen.empty(); ++i)
        {
            const std::string& candidate = candidates[i];
            if (candidate.empty() || candidate[0] != '/')
            {
                LogDatabase(CLog::kWarning, "Ignoring sqlite library candidate that is not an absolute path: ",
                            candidate);
                continue;
            }
            // Any kind of entry counts; an error other than absence reaches the caller.
            if (std::filesystem::exists(std::filesystem::path(candidate)))
            {
                chosen = candidate;
                expression = LoadExpression(i, candidate);
            }
        }
        if (chosen.empty())
        {
            LogDatabase(CLog::kError, "Failed to find sqlite dynamic library ", candidates[0], "  ; ",
                        candidates.size() > 1 ? candidates[1] : std::string());
            return;
        }
    }

    if (!mSharedSQLite.Load(chosen.c_str(), false))
    {
        AssertDetail::SoftFailed(kDatabaseLogCategory, expression, SourceFileName(__FILE__), __LINE__,
                                 "Failed to load sqlite dynamic library from ", chosen);
        LogDatabase(CLog::kNotice, "sqlite loader error: ", mSharedSQLite.GetLastError());
        return;
    }

    const std::vector<std::string> missing = PlatformSqlite::ResolveSqliteApi(mSharedSQLite, mApi);
    // A library built without thread support would let two connections corrupt each other.
    const bool threadSafe = missing.empty() && mApi.mThreadsafe() != 0;
    if (!threadSafe)
    {
        LogDatabase(CLog::kError, "Failed to load sqlite functions");
        std::string names;
        for (const std::string& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        LogDatabase(CLog::kNotice, missing.empty() ? std::string("sqlite3_threadsafe answers 0")
                                                   : "missing: " + names);
        return;
    }
    mLoaded = true;
    KeepLoaded(chosen);
}
} // namespace JuceKelvoraLib
