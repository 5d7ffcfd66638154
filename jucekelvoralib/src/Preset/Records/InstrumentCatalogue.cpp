/*
 * Holds the fixed table of instruments and answers questions about one entry by its index. The
 * accessors go through Find, which turns an index past the table into null and so into an empty
 * text, 0 or kCategoryNone. Most rows are built by small constexpr helpers that pick the category
 * and the name suffix together. A second table leads from a superseded entry to its successor; the
 * accessors do not follow it, so an old index keeps describing the old entry.
 */
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "enginelib/src/Params/InstrumentKinds.h"

namespace JuceKelvoraLib
{
namespace
{
// Instruments carry the " V" suffix; effects and tools none.
constexpr SInstrumentInfo Row(int32_t category, std::string_view name, int32_t version,
                              std::string_view shortId, std::string_view urlName)
{
    // The call order differs from the member order: category comes first in the call but fourth in
    // the struct. The suffix follows from the category alone, so an entry that needs another
    // pairing, such as entry 1 with its single space, is written out as a plain initialiser.
    return {name, version, shortId, category, category == kCategoryNone ? "" : " V", urlName};
}

constexpr SInstrumentInfo Synth(std::string_view name, int32_t version, std::string_view shortId,
                                std::string_view urlName)
{
    return Row(kCategorySynthesizer, name, version, shortId, urlName);
}

constexpr SInstrumentInfo Effect(std::string_view name, int32_t version, std::string_view shortId,
                                 std::string_view urlName)
{
    return Row(kCategoryNone, name, version, shortId, urlName);
}
} // namespace

// Rows are only ever appended: the index is what presets store.
const std::array<SInstrumentInfo, kInstrumentCount> kInstrumentCatalogue = {{
    /* 0 */ {"", 0, "", kCategoryNone, "", ""},
    /* 1 */ {"Quodeck", 4, "quodeck2", kCategoryMultiHost, " ", "quodeck"},
    /* 2 */ Synth("Arvelin", 1, "arvelin", "arvelin-v"),
    /* 3 */ Synth("Brannock", 2, "brannock", "brannock-v"),
    /* 4 */ Synth("Corvane", 3, "corvane", "corvane-v"),
    /* 5 */ Synth("Dellow", 1, "dellow", "dellow-v"),
    /* 6 */ Synth("Estrin", 2, "estrin", "estrin-v"),
    /* 7 */ Synth("Fennick", 1, "fennick", "fennick-v"),
    /* 8 */ Synth("Galder", 3, "galder", "galder-v"),
    /* 9 */ Row(kCategoryPiano, "Harrowin", 2, "harrowin", "harrowin-v"),
    /* 10 */ Synth("Islet", 1, "islet", "islet-v"),
    /* 11 */ Row(kCategoryOrgan, "Kestle", 2, "kestle", "kestle-v"),
    /* 12 */ Synth("Lunder", 1, "lunder", "lunder-v"),
    /* 13 */ Synth("Marrowe", 2, "marrowe", "marrowe-v"),
    /* 14 */ Row(kCategoryOrgan, "Norrin", 1, "norrin", "norrin-v"),
    /* 15 */ Synth("Orlet", 2, "orlet", "orlet-v"),
    /* 16 */ Row(kCategoryPiano, "Pellan", 1, "pellan", "pellan-v"),
    /* 17 */ Row(kCategoryPiano, "Quorrel", 1, "quorrel", "quorrel-v"),
    /* 18 */ Row(kCategoryOrgan, "Rendle", 1, "rendle", "rendle-v"),
    /* 19 */ Synth("Sablin", 1, "sablin", "sablin-v"),
    /* 20 */ Synth("Tarrow", 2, "tarrow", "tarrow-v"),
    /* 21 */ Synth("Umbrel", 1, "umbrel", "umbrel-v"),
    /* 22 */ Synth("Vantor", 3, "vantor", "vantor-v"),
    /* 23 */ Row(kCategoryPiano, "Wexley", 1, "wexley", "wexley-v"),
    /* 24 */ Synth("Yselle", 1, "yselle", "yselle-v"),
    /* 25 */ Synth("Zelvin", 2, "zelvin", "zelvin-v"),
    /* 26 */ Synth("Ambrel", 1, "ambrel", "ambrel-v"),
    /* 27 */ Synth("Bextor", 1, "bextor", "bextor-v"),
    /* 28 */ Row(kCategoryPiano, "Pellan", 2, "pellan2", "pellan-v"),
    /* 29 */ Synth("Cindral", 1, "cindral", "cindral-v"),
    /* 30 */ Synth("Dovrin", 1, "dovrin", "dovrin-v"),
    /* 31 */ Effect("Ostrel Echo", 1, "ostrelecho", "ostrel-echo"),
    /* 32 */ Effect("Pavlen Chorus", 1, "pavlenchorus", "pavlen-chorus"),
    /* 33 */ Synth("Quiller", 1, "quiller", "quiller-v"),
    /* 34 */ Effect("Rookmar Drive", 1, "rookmardrive", "rookmar-drive"),
    /* 35 */ Effect("Sennet Filter", 1, "sennetfilter", "sennet-filter"),
    /* 36 */ Synth("Tolvar", 1, "tolvar", "tolvar-v"),
    /* 37 */ Effect("Ulmer Phase", 1, "ulmerphase", "ulmer-phase"),
    /* 38 */ Row(kCategoryOrgan, "Rendle", 2, "rendle2", "rendle-v"),
    /* 39 */ Effect("Vessick Editor", 1, "vessickeditor", "vessick-editor"),
    /* 40 */ Synth("Wendal", 1, "wendal", "wendal-v"),
    /* 41 */ Synth("Xavrin", 1, "xavrin", "xavrin-v"),
    /* 42 */ Synth("Yorrel", 1, "yorrel", "yorrel-v"),
    /* 43 */ Effect("Zephine Verb", 1, "zephineverb", "zephine-verb"),
    /* 44 */ Synth("Abrel", 1, "abrel", "abrel-v"),
    /* 45 */ Synth("Bramlet", 1, "bramlet", "bramlet-v"),
    /* 46 */ Synth("Corlin", 1, "corlin", "corlin-v"),
    /* 47 */ Effect("Test Instrument", 0, "testinstrument", ""),
    /* 48 */ Effect("Test Effect", 0, "testeffect", ""),
    /* 49 */ Effect("Plugin Shell", 1, "pluginshell", ""),
    /* 50 */ Effect("Tandrel", 1, "tandrel", "tandrel"),
    /* 51 */ {"Vexo", 1, "vexo", kCategorySynthesizer, " V", "vexo-v"},
    /* 52 */ Effect("Dunvel Delay", 2, "dunveldelay", "dunvel-delay"),
    /* 53 */ Effect("Guest Engine", 1, "guestengine", ""),
    /* 54 */ Synth("Elvane", 1, "elvane", "elvane-v"),
    /* 55 */ Synth("Fossel", 1, "fossel", "fossel-v"),
    /* 56 */ Synth("Grennet", 1, "grennet", "grennet-v"),
    /* 57 */ Effect("Halvor Comp", 1, "halvorcomp", "halvor-comp"),
    /* 58 */ Synth("Fennick", 2, "fennick2", "fennick-v"),
    /* 59 */ Row(kCategoryPiano, "Quorrel", 2, "quorrel2", "quorrel-v"),
    /* 60 */ {"Quodeck", 5, "quodeck2", kCategoryMultiHost, " V", "quodeck"},
    /* 61 */ Synth("Ivrel", 1, "ivrel", "ivrel-v"),
}};

// Both entries of a pair share the base name and url name, and the successor has the higher major
// version, as with 7 and 58, Fennick 1 and 2. No successor is itself a key, so one lookup reaches
// the final entry. Unlike the catalogue, a std::map is filled at run time, so static initialisers
// in other source files cannot rely on it.
const std::map<InstrumentId, InstrumentId> kSupersededInstruments = {
    {1, 60}, {7, 58}, {16, 28}, {17, 59}, {18, 38}};

bool IsHostMultiInstrument(InstrumentId id)
{
    // The engine library decides, not the category column, so giving a row kCategoryMultiHost does
    // not by itself make it a host here.
    return WrapperLib::IsPresetHostInstrument(id);
}

namespace
{
const SInstrumentInfo* Find(InstrumentId id)
{
    // The index is unsigned, so one comparison covers both ends: a negative int converted on the
    // way in becomes a huge number and gives null. Index 0 is a real row with blank fields, not
    // null.
    return id < kInstrumentCount ? &kInstrumentCatalogue[id] : nullptr;
}
} // namespace

// Base names repeat across versions: 16 and 28 both give "Pellan". Where they must differ, use the
// index or the full name.
std::string GetInstrumentName(InstrumentId id)
{
    const SInstrumentInfo* info = Find(id);
    return info ? std::string(info->name) : std::string();
}

// A result of 0 does not prove a bad index, since entries 0, 47 and 48 carry version 0 too.
int32_t GetInstrumentMajorVersion(InstrumentId id)
{
    const SInstrumentInfo* info = Find(id);
    return info ? info->majorVersion : 0;
}

// Not a unique key: 1 and 60 share "quodeck2".
std::string GetInstrumentShortId(InstrumentId id)
{
    const SInstrumentInfo* info = Find(id);
    return info ? std::string(info->shortId) : std::string();
}

int32_t GetInstrumentCategory(InstrumentId id)
{
    const SInstrumentInfo* info = Find(id);
    return info ? info->category : kCategoryNone;
}

std::string GetInstrumentUrlName(InstrumentId id)
{
    const SInstrumentInfo* info = Find(id);
    return info ? std::string(info->urlName) : std::string();
}

std::string GetInstrumentFullName(InstrumentId id)
{
    const SInstrumentInfo* info = Find(id);
    if (!info || id == kNoInstrument)
        return {};
    std::string fullName = std::string(info->name) + std::string(info->suffix);
    // These three have a version of 2 or more in the table but show none: 60 gives "Quodeck V"
    // although its version is 5, while 1 gives "Quodeck 4" and 8 gives "Galder V3". Version 1 is
    // left out as well, so 7 is "Fennick V" and 58 is "Fennick V2". The result names a preset
    // folder, so a change here changes that folder name.
    const bool versionless = id == 15 || id == 22 || id == 60;
    if (!versionless && info->majorVersion >= 2)
        fullName += std::to_string(info->majorVersion);
    return fullName;
}
} // namespace JuceKelvoraLib
