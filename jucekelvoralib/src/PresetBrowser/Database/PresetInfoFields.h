#pragma once

// The merged description of the presets selected in the browser: a field keeps the value
// that all of them share and stays empty, marked, where they differ.

#include <bitset>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct SPresetInfoFields
{
    static constexpr int kFieldCount = 12;

    std::string name;                   // field 0
    std::vector<std::string> presetKeys;
    std::map<std::string, std::vector<std::string>> characteristics;
    std::string comment;                // 11
    std::string packName;               // 6
    std::string packKey;                // 5
    std::string extraText;
    std::string instrumentKey;          // 8
    std::string designer;               // 7
    std::string typeKey;                // 1
    std::string typeName;               // 2
    std::string subtypeKey;             // 3
    std::string subtypeName;            // 4
    std::string favorite;               // 9
    std::string filePath;               // 10
    bool viewerFlagA = false;
    bool viewerFlagB = false;
    std::bitset<kFieldCount> differs;

    // Empties every field but extraText.
    void Clear();
    // Merges one more preset's value into field n (0 to 11; others are ignored).
    void MergeField(int n, const std::string& value);
    // The text of field n; null outside 0 to 11.
    std::string* Field(int n);
};
} // namespace JuceKelvoraLib
