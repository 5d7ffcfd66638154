#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace JuceKelvoraLib
{
// Position of an entry of the catalogue. Presets, their metadata and the preset database
// store this number, so every entry keeps its index for good.
using InstrumentId = uint32_t;

constexpr uint32_t kInstrumentCount = 62;
constexpr InstrumentId kNoInstrument = 0;
constexpr InstrumentId kThisInstrumentId = 51;

// The instruments that play sample files, and so may have a samples manager.
constexpr bool UsesSamples(int32_t id)
{
    for (const int32_t user : {0, 15, 22, 26, 35, 52, 53})
        if (id == user)
            return true;
    return false;
}

enum EInstrumentCategory : int32_t
{
    kCategoryNone = 0,        // effects, utility and test entries
    kCategorySynthesizer = 1,
    kCategoryPiano = 2,       // pianos and electric pianos
    kCategoryOrgan = 3,
    kCategoryMultiHost = 4,   // the preset-host product
};

struct SInstrumentInfo
{
    std::string_view name;    // base display name; empty only in entry 0
    int32_t majorVersion = 0;
    std::string_view shortId; // lower case, no spaces or hyphens
    int32_t category = kCategoryNone;
    std::string_view suffix;  // between name and version in the full name
    std::string_view urlName; // path piece of the web links; empty when there is no page
};

// Constant-initialised, so it is usable from any static initialiser.
extern const std::array<SInstrumentInfo, kInstrumentCount> kInstrumentCatalogue;

// Superseded entry -> the entry that replaces it.
extern const std::map<InstrumentId, InstrumentId> kSupersededInstruments;

// Container instruments: their presets hold slots filled with other instruments' presets.
bool IsHostMultiInstrument(InstrumentId id);

// Field accessors; an index of kInstrumentCount or more gives empty texts and 0.
std::string GetInstrumentName(InstrumentId id);
int32_t GetInstrumentMajorVersion(InstrumentId id);
std::string GetInstrumentShortId(InstrumentId id);
int32_t GetInstrumentCategory(InstrumentId id);
std::string GetInstrumentUrlName(InstrumentId id);

// Name + suffix + major version (when 2 or more); folder name of the preset tree.
std::string GetInstrumentFullName(InstrumentId id);
} // namespace JuceKelvoraLib
