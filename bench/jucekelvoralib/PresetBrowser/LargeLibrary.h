#pragma once

// A generated library of a collector's size: 100 000 presets in 500 packs of 200, three tags
// and two characteristics each, one or two designers a pack, names and comments drawn from
// word lists so that a search of one name word finds about 3 % of the presets, of an
// adjective and a noun about 0.1 %, of a comment word about 5 %. Made by the benchmark itself into a temporary home (or into
// VEXO_BENCH_LIBRARY, kept and reused by later runs), never by the tests.

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace BenchSupport
{
constexpr int kLargePacks = 500;
constexpr int kLargePerPack = 200;
constexpr int kLargePresets = kLargePacks * kLargePerPack;

// 30 adjectives and 25 nouns make the names: "Warm Pad" is one pair in 750.
inline const std::array<const char*, 30> kAdjectives{
    "Warm",   "Bright", "Dark",   "Soft",   "Hard",    "Deep",   "Thin",   "Wide",  "Airy",  "Dusty",
    "Glassy", "Hollow", "Lush",   "Metal",  "Noisy",   "Pure",   "Raw",    "Rich",  "Rough", "Shiny",
    "Silky",  "Smooth", "Sparse", "Sweet",  "Tender",  "Vivid",  "Wooden", "Fuzzy", "Cold",  "Golden"};
inline const std::array<const char*, 25> kNouns{
    "Pad",   "Bass",  "Lead",  "Keys",   "Pluck",  "Bell",  "Choir", "Drone", "Organ", "Brass",  "Flute", "Harp", "Piano",
    "Sweep", "Stab",  "Arp",   "Chord",  "Texture", "Hit",  "Voice", "Wave",  "Swell", "String", "Riser", "Groove"};
// Comment words, none of them a name word: one in 20 comments holds each.
inline const std::array<const char*, 20> kTextures{
    "evolving", "breathing", "pulsing", "shimmering", "gritty",  "detuned",  "filtered", "layered",    "modulated", "granular",
    "plucked",  "bowed",     "struck",  "blown",      "resonant", "distant", "intimate", "cinematic",  "vintage",   "digital"};
inline const std::array<const char*, 10> kUses{"ballads", "techno",  "ambient", "film",   "pop",
                                                 "house",   "hip hop", "drones",  "jazz",   "games"};

struct STypePair
{
    const char* mType;
    const char* mSubtype;
};
inline const std::array<STypePair, 16> kTypes{{{"Bass", "Sub Bass"},   {"Bass", "Synth Bass"},  {"Pad", "Warm Pad"},
                                                {"Pad", "Dark Pad"},    {"Lead", "Mono Lead"},   {"Lead", "Poly Lead"},
                                                {"Keys", "Electric"},   {"Keys", "Plucked Keys"}, {"Pluck", "Short"},
                                                {"Pluck", "Long"},      {"FX", "Riser"},          {"FX", "Impact"},
                                                {"Strings", "Ensemble"}, {"Strings", "Solo"},      {"Drums", "Kit"},
                                                {"Drums", "Percussion"}}};

// Preset i's record (0 to kLargePresets - 1, the same in every run): name "<adjective> <noun> <i>", its pack, type, designer, tags, two
// characteristics and a comment of a texture and a use.
inline JuceKelvoraLib::PresetData LargeLibraryPreset(int i)
{
    using namespace JuceKelvoraLib;
    PresetData preset;
    PresetDataId& id = preset.mId;
    // Spread so that neighbours differ in every word.
    const int mixed = (i * 7919) % kLargePresets;
    id.mName = std::string(kAdjectives[static_cast<size_t>(mixed % 30)]) + " " +
               kNouns[static_cast<size_t>((mixed / 30) % 25)] + " " + std::to_string(i);
    id.mPack = "Pack " + std::to_string(i / kLargePerPack);
    id.mFactory = true;
    id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    const STypePair& type = kTypes[static_cast<size_t>(mixed % kTypes.size())];
    id.mType = type.mType;
    id.mSubtype = type.mSubtype;
    // A pack is one or two designers' work, as a studio's packs are.
    id.mSoundDesigner = "Designer " + std::to_string(((i / kLargePerPack) * 3 + i % 2) % 50);
    id.mTags = {"Tag " + std::to_string(mixed % 13), "Tag " + std::to_string(13 + mixed % 11),
                "Tag " + std::to_string(24 + (mixed / 7) % 16)};
    id.mCharacteristics = {{"Styles", {"Style " + std::to_string(mixed % 12)}},
                           {"Genres", {"Genre " + std::to_string((mixed / 12) % 9)}}};
    id.mComment = std::string("a ") + kTextures[static_cast<size_t>((mixed / 3) % 20)] + " sound for " +
                  kUses[static_cast<size_t>((mixed / 11) % 10)];
    return preset;
}

// The library's files below root, in the folders the browser scans; written once per folder
// (a marker file tells a kept folder is whole). Returns the files' paths.
inline std::vector<std::string> WriteLargeLibrary(const std::string& root)
{
    namespace fs = std::filesystem;
    using namespace JuceKelvoraLib;
    const std::string own = root + "/" + GetInstrumentFullName(kThisInstrumentId) + "/Factory";
    const fs::path marker = fs::path(root) / "library-complete";
    const bool whole = fs::exists(marker);
    std::vector<std::string> files;
    files.reserve(kLargePresets);
    for (int pack = 0; pack < kLargePacks; ++pack)
    {
        const std::string folder = own + "/Pack " + std::to_string(pack);
        if (!whole)
            fs::create_directories(folder);
        for (int n = 0; n < kLargePerPack; ++n)
        {
            const int i = pack * kLargePerPack + n;
            PresetData preset = LargeLibraryPreset(i);
            std::string path = folder + "/" + preset.mId.mName;
            if (!whole)
            {
                std::ofstream file(path, std::ios::binary);
                SavePresetDataToStream(file, preset);
            }
            files.push_back(std::move(path));
        }
    }
    if (!whole)
        std::ofstream(marker) << kLargePresets << "\n";
    return files;
}

// VEXO_BENCH_LIBRARY (an absolute path, kept) or a temporary folder of this process, removed
// by the caller.
inline std::string LargeLibraryRoot(bool& kept)
{
    const char* set = std::getenv("VEXO_BENCH_LIBRARY");
    kept = set != nullptr && std::filesystem::path(set).is_absolute();
    if (kept)
        return set;
    return (std::filesystem::temp_directory_path() / ("vexo-large-library-" + std::to_string(::getpid()))).string();
}
} // namespace BenchSupport
