#pragma once

// A file that is to go once a database change is committed: renamed to a hidden name beside it
// (".name.deleting", which the library scan passes over) until it is removed, or put back on
// every other way out. A folder that does not let the file go (read-only) refuses the rename,
// before anything else has changed.

#include <filesystem>
#include <string>

namespace JuceKelvoraLib
{
class SetAsideFile
{
public:
    // An empty path, or one where no file is, counts as set aside: there is nothing to remove.
    explicit SetAsideFile(const std::string& path);
    ~SetAsideFile();
    SetAsideFile(const SetAsideFile&) = delete;
    SetAsideFile& operator=(const SetAsideFile&) = delete;

    bool IsSetAside() const { return mSetAside; }
    // Why the file could not be set aside.
    const std::string& GetError() const { return mError; }
    // Renames it back; false when that failed (the file then stays at its hidden name).
    bool PutBack();
    // Removes it for good; a failure is logged and leaves it hidden.
    void Remove();

private:
    std::filesystem::path mPath;
    std::filesystem::path mAside;
    bool mSetAside = false;
    std::string mError;
};
} // namespace JuceKelvoraLib
