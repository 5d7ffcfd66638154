#pragma once

#include <string>

// One library loaded at run time (processor libraries, the SQLite and sound-file libraries).
// Addresses returned by GetFunction stay valid only while the library is loaded.
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library at path. Bundle mode has no counterpart on this platform: it
    // loads nothing, returns false and explains why in GetLastError().
    bool Load(const char* path, bool isBundle);

    // The address of the exported name, or null. The bundle-entry flag only matters in
    // bundle mode.
    void* GetFunction(const char* name, bool callBundleEntry = false);

    const std::string& GetLastError() const { return mLastError; }
    bool IsLoaded() const { return mHandle != nullptr; }
    void* GetHandle() const { return mHandle; }

    void Unload();

private:
    void* mHandle = nullptr;
    bool mIsBundle = false;
    std::string mLastError;
};
