#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
} // namespace rapidxml

namespace WrapperLib
{
// The settings of one processing slot that outlive a session but belong to no preset:
// saved parameter values and byte blocks, and the user interface's numbers and texts.
// Kept in memory; read from and written to one XML file. Message thread only.
class Preferences
{
public:
    struct SFloatEntry
    {
        std::string mName;
        float mValue = 0.f;
    };

    struct SDataEntry
    {
        std::string mName;
        std::vector<uint8_t> mBytes;
    };

    Preferences();
    virtual ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The file is "tmp/plugin.pref.xml" in the folder above the given one ("X/res/" gives
    // "X/tmp/plugin.pref.xml"). A path with no folder above it leaves the object without
    // a file rather than pointing it at the shared "/tmp".
    void SetFilePath(const std::string& path);
    // The file is "tmp/plugin.pref.xml" in the given folder itself; an empty folder leaves
    // the object without a file.
    void SetDataFolder(const std::string& folder);
    // Empty while the object has no file.
    const std::string& GetFilePath() const { return mFilePath; }

    // The first entry of that name takes the value; otherwise a new one is appended.
    void SetFloat(const std::string& name, float value);
    void SetData(const std::string& name, const uint8_t* bytes, size_t count);

    // False, leaving the output as it was, when the name is absent.
    bool GetGuiFloat(const std::string& name, float& value) const;
    void SetGuiFloat(const std::string& name, float value);
    bool GetString(const std::string& name, std::string& value) const;
    void SetString(const std::string& name, const std::string& value);

    // Replaces all contents with the file's, even when the file turns out unreadable.
    bool Load();
    // The previous file survives any failure.
    bool Save();

    // In the order the entries were added or read; a file may repeat a name.
    const std::vector<SFloatEntry>& GetParams() const { return mParams; }
    const std::vector<SDataEntry>& GetDataParams() const { return mDataParams; }

private:
    bool ReadFile();
    void ReadEntry(const rapidxml::xml_node<char>& node);
    bool WriteFile();
    void Clear();

    std::vector<SFloatEntry> mParams;
    std::vector<SDataEntry> mDataParams;
    std::map<std::string, float> mGuiFloats;
    std::map<std::string, std::string> mGuiStrings;
    std::string mFilePath;
};
} // namespace WrapperLib
