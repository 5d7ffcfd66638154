/*
 * Holds the words that presets are classified with and the small lookups over them. The tables
 * fall into two kinds: the current vocabulary, and maps that turn earlier words into it. The
 * functions search the tables by exact, case-sensitive spelling and change none of them, so
 * pointers and references into them stay valid while the program runs. The tables are filled
 * during static initialization, so static initializers in other source files cannot count on
 * finding them ready.
 */
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
// The map sorts the types by name, so their order here has no effect; the order inside each
// subtype list is kept. FindTypeOfSubtype reads this table backwards, so a subtype placed under
// two types would resolve to the alphabetically first.
const StringListMap kPresetTypes = {
    {"Bass", {"Bass Line", "Hard Bass", "Plucked Bass", "Sub Bass"}},
    {"Brass & Winds",
     {"Orchestral Brass", "Creative Brass", "Wind Ensemble", "Woodwind", "Synth Brass"}},
    {"Custom", {}},
    {"Drums",
     {"Clap", "Cowbell", "Cymbal", "High Hat", "Kick", "Drum Kit", "Snare", "Tom", "Percussion",
      "Creative Drums", "Drum Loop"}},
    {"Electric Piano", {"Clavinet", "Classic EP", "Creative EP", "Digital Piano"}},
    {"Keys",
     {"Classic Synth Keys", "Lofi Keys", "Evolving Keys", "Percussive Keys", "Plucked Keys",
      "Bells", "Mallets"}},
    {"Organ", {"Combo Organ", "Synth Organ", "Tonewheel Organ"}},
    {"Pad",
     {"Choir", "Atmosphere", "Classic Synth Pad", "Evolving Pad", "Bright Pad", "Strings Pad"}},
    {"Piano", {"Cinematic Piano", "Grand Piano", "Upright Piano", "Creative Piano"}},
    {"Sequence", {"Arpeggio", "Rhythmic Sequence", "Noise Sequence", "Melodic Sequence"}},
    {"Sound Effects",
     {"Ambient SFX", "Nature Sounds", "Soundtrack", "Noise", "Creative SFX", "Machines", "Hit",
      "Sweeps"}},
    {"Strings", {"Bowed Strings", "Plucked Strings", "String Ensemble", "Guitar"}},
    {"Synth Lead",
     {"Solo Lead", "Poly Lead", "Big Lead", "Hard Lead", "Soft Lead", "Percussive Lead",
      "Plucked Lead", "Dirty Lead"}},
    {"Template", {}},
    {"Vocal", {"Real Choir", "Synth Choir", "Vocoder"}},
};

// "Custom" and "Template" are keys of kPresetTypes but not listed here, so OrderPresetTypes puts
// them after all of these names.
const StringList kPresetTypeOrder = {"Bass",   "Keys",           "Synth Lead", "Pad",
                                     "Piano",  "Electric Piano", "Organ",      "Strings",
                                     "Brass & Winds", "Drums",   "Sequence",   "Vocal",
                                     "Sound Effects"};

const StringListMap kCharacteristicGroups = {
    {"Characteristics",
     {"Acoustic", "Additive", "Amp", "Analog", "Arpeggiated", "Chord", "Delay", "Digital",
      "Distorted", "Dry", "Ensemble", "Evolving", "Filtered", "FM", "Gated", "Glide", "Glitch",
      "Granular", "Hoover", "Leslie", "Long Release", "Multi/Split", "Noise", "Processed",
      "Random", "Reese", "Reverb", "Reversed", "Rise", "Sample-based", "Sequence/Loop", "Short",
      "Slow Attack", "Stab", "Synced", "Transient", "Vibrato", "Vintage Factory", "Wah"}},
    {"Genres",
     {"60s",          "70s",         "80s",          "90s",         "Ambient",
      "Bass Music",   "Berlin",      "Breakbeat",    "Chiptune",    "Cinematic",
      "Disco",        "Detroit",     "Downtempo",    "Drum & Bass", "Dub/Reggae",
      "Dubstep",      "Electro",     "Experimental", "Footwork",    "Funk",
      "Fusion",       "Future Bass", "Game Audio",   "Grime",       "Hard Techno",
      "Heavy Metal",  "Hip Hop/Trap", "House",       "Industrial",  "Indie Dance",
      "Jazz/Blues",   "Jungle",      "Lofi",         "Minimal",     "Modern",
      "Pop",          "Psytrance",   "Reggaeton",    "Rock",        "Soundtrack",
      "Soul/R&B",     "Synthwave",   "Techno",       "Trance",      "Trip Hop",
      "Tropical House", "UK Garage", "World"}},
    {"Styles",
     {"Acid", "Airy", "Atmospheric", "Bizarre", "Bright", "Classic", "Clean", "Complex", "Dark",
      "Deep", "Dirty", "Funky", "Hard", "Harsh", "Huge", "Mellow", "Melodic", "Punchy", "Sad",
      "Sharp", "Simple", "Soft", "Soundscape", "Thin", "Warm"}},
};

const std::string kDefaultCharacteristicGroup = "Characteristics";

namespace
{
// The position of a name is its index: with two names, values below 0.5 give "Stereo" and values
// from 0.5 up give "Mono".
SInstrumentVariation StereoMono()
{
    return {"Variations", {"Stereo", "Mono"}, false};
}

SInstrumentVariation UprightGrand()
{
    return {"Mic Setup Type", {"Piano Upright", "Piano Grand"}, true};
}
} // namespace

// Repeated names hold their places on purpose of the index: GetVariationIndex divides the value
// range by the number of names. With the three names of instrument 6 the steps lie at thirds;
// dropping the repeat would move the step to one half and change the index that stored values
// give.
const std::map<InstrumentId, SInstrumentVariation> kInstrumentVariations = {
    {0, {"", {"Undefined"}, false}},
    {6, {"SYNTH_MODE", {"Estrin Classic", "Estrin Wide", "Estrin Wide"}, true}},
    {16, UprightGrand()},
    {20, StereoMono()},
    {26, {"Voice Engine Variation Selector", {"Ambrel", "Ambrel", "Ambrel"}, false}},
    {28, UprightGrand()},
    {29, StereoMono()},
    {30, StereoMono()},
    {33, StereoMono()},
    {40, StereoMono()},
    {41, StereoMono()},
    {42, StereoMono()},
    {44, StereoMono()},
    {45, StereoMono()},
    {46, StereoMono()},
    {54, StereoMono()},
    {55, StereoMono()},
    {56, StereoMono()},
    {61, StereoMono()},
};

const StringMap kOldTypeToType = {
    {"Brass", "Brass & Winds"}, {"Guitar", "Keys"},     {"Lead", "Synth Lead"},
    {"Percussion", "Drums"},    {"Percussive", "Drums"}, {"SFX", "Sound Effects"}};

// Each old type needs its own subtype table because the same word leads to different places:
// "Short" is "Plucked Bass" here, "Plucked Lead" for leads and "Plucked Strings" for strings.
const StringMap kOldBassSubtypes = {{"Aggressive", "Hard Bass"}, {"Dark", "Sub Bass"},
                                    {"Digital", "Digital Bass"}, {"Hard", "Hard Bass"},
                                    {"Quiet", "Sub Bass"},       {"Short", "Plucked Bass"}};

const StringMap kOldLeadSubtypes = {
    {"Aggressive", "Hard Lead"}, {"Ambient", "Soft Lead"}, {"Dark", "Soft Lead"},
    {"Ensemble", "Poly Lead"},   {"Funky", "Solo Lead"},   {"Hard", "Hard Lead"},
    {"Quiet", "Soft Lead"},      {"Short", "Plucked Lead"}, {"Simple", "Solo Lead"},
    {"Soft", "Soft Lead"}};

const StringMap kOldPadSubtypes = {
    {"Acid", "Bright Pad"},      {"Aggressive", "Bright Pad"}, {"Ambient", "Ambient Pad"},
    {"Bizarre", "Evolving Pad"}, {"Bright", "Bright Pad"},     {"Complex", "Evolving Pad"},
    {"Dark", "Ambient Pad"},     {"Digital", "Bright Pad"},    {"Hard", "Bright Pad"},
    {"Long", "Ambient Pad"},     {"Quiet", "Ambient Pad"},     {"Simple", "Ambient Pad"},
    {"Soft", "Ambient Pad"},     {"Soundtrack", "Evolving Pad"}};

// "Noise" and "Soundtrack" map to themselves, so a lookup still finds the words that kept their
// spelling.
const StringMap kOldSfxSubtypes = {
    {"Ambient", "Ambient SFX"}, {"Noise", "Noise"}, {"Soundtrack", "Soundtrack"}};

const StringMap kOldStringsSubtypes = {
    {"Ensemble", "String Ensemble"}, {"Long", "Bowed Strings"}, {"Short", "Plucked Strings"}};

namespace
{
// Some results are keys of kCharacteristicRenames, so a tag reaches the current wording only after
// that table is applied too: "Trap" gives "Hip Hop / Trap" here, and "Hip Hop/Trap" there, as
// kCharacteristicGroups spells it.
StringMap BuildTagTable()
{
    StringMap table;
    for (const char* same :
         {"60s",        "70s",        "80s",     "90s",          "Acoustic", "Atmospheric",
          "Bass Music", "Berlin",     "Chiptune", "Cinematic",   "Clean",    "Detroit",
          "Dubstep",    "Experimental", "Filtered", "Gated",     "Glitch",   "Harsh",
          "Hoover",     "Industrial", "Kick",    "Lofi",         "Melodic",  "Minimal",
          "Modern",     "Punchy",     "Random",  "Reese",        "Reversed", "Rise",
          "Sad",        "Sharp",      "Soundscapes", "Stab",     "Synthwave", "Techno",
          "Transient"})
        table.emplace(same, same);
    // Neither emplace nor this insert replaces an existing key, so a tag added to both lists would
    // keep its own name and lose the mapping given here.
    table.insert({{"Arp", "Arpeggio"},
                  {"Bladerunner", "Soundtrack"},
                  {"Choir", "Synth Choir"},
                  {"Noisy", "Noise"},
                  {"Saturated", "Distorted"},
                  {"Trap", "Hip Hop / Trap"},
                  {"Wind", "Woodwind"}});
    return table;
}
} // namespace

const StringMap kTagToCharacteristic = BuildTagTable();

// No replacement is itself a key, so one lookup is enough. Each non-empty replacement is listed in
// kCharacteristicGroups; a new one should be too, or FindCharacteristicGroup files it under the
// default group.
const StringMap kCharacteristicRenames = {
    {"Hip Hop / Trap", "Hip Hop/Trap"}, {"Overdrive", "Distorted"}, {"Pop/Rock", "Pop"},
    {"Sequence", "Sequence/Loop"},      {"Soundscapes", "Soundscape"},
    {"Aggressive", ""}, {"Arpeggio", ""}, {"Initial", ""}, {"Kick", ""}, {"Long", ""},
    {"Phase", ""},      {"Quiet", ""},    {"Synth Choir", ""}, {"Woodwind", ""}};

// The pointer refers to the table's own entry: callers must not delete it, and must test it for
// null.
const SInstrumentVariation* FindInstrumentVariation(InstrumentId id)
{
    const auto it = kInstrumentVariations.find(id);
    return it == kInstrumentVariations.end() ? nullptr : &it->second;
}

// Splits 0..1 into equal steps, one per name. With three names, 0.5 scales to 1.5 and gives 1,
// while 1.0 scales to 3 and is held at 2.
int32_t GetVariationIndex(const SInstrumentVariation& variation, float value)
{
    const int32_t count = static_cast<int32_t>(variation.mNames.size());
    if (count == 0)
        return 0;
    // The product stays in float, since its rounding decides the index for values on a step's
    // edge. The test below is a negated "greater than" because NaN fails every ordered comparison:
    // "scaled <= 0" would let it through.
    const float scaled = static_cast<float>(count) * value;
    // Clamp before converting: a huge or NaN value must not overflow the conversion.
    if (!(scaled > 0.0f))
        return 0;
    // A value of exactly 1.0 lands here; without this its index would be one past the last name.
    if (scaled >= static_cast<float>(count))
        return count - 1;
    return std::clamp(static_cast<int32_t>(std::trunc(scaled)), 0, count - 1);
}

// For instrument 20, a stored "Variations" of 0.5 scales to 1 and gives index 1, "Mono". A result
// of 0 can mean the first variation or a missing record or parameter; callers cannot tell these
// apart.
int32_t GetVariationIndex(InstrumentId id, const std::map<std::string, float>& values)
{
    const SInstrumentVariation* variation = FindInstrumentVariation(id);
    if (!variation)
        return 0;
    const auto it = values.find(variation->mParamName);
    return it == values.end() ? 0 : GetVariationIndex(*variation, it->second);
}

const std::string& FindCharacteristicGroup(const std::string& characteristic)
{
    // The binding must stay a reference: the function returns the map's own key, and a copied pair
    // would leave the caller with a dangling reference.
    for (const auto& [group, values] : kCharacteristicGroups)
        if (std::find(values.begin(), values.end(), characteristic) != values.end())
            return group;
    return kDefaultCharacteristicGroup;
}

// Type names themselves are not searched, so "Bass" gives an empty result while "Sub Bass" gives
// "Bass".
std::string FindTypeOfSubtype(const std::string& subtype)
{
    for (const auto& [type, subtypes] : kPresetTypes)
        if (std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end())
            return type;
    return {};
}

// Any group name is accepted, whether or not kCharacteristicGroups has it.
void AppendToGroup(const std::string& value, const std::string& group, StringListMap& groups)
{
    groups[group].push_back(value);
}

// For example, "Template", "Pad", "Bass", "Pad" becomes "Bass", "Pad", "Template".
StringList OrderPresetTypes(const StringList& types)
{
    StringList ordered;
    // Walking the fixed order rather than the input sorts the known types, and also writes each of
    // them once however often the input repeats it.
    for (const std::string& type : kPresetTypeOrder)
        if (std::find(types.begin(), types.end(), type) != types.end())
            ordered.push_back(type);
    // The second pass keeps names the fixed order lacks, so no type is lost; repeats among these
    // are kept.
    for (const std::string& type : types)
        if (std::find(kPresetTypeOrder.begin(), kPresetTypeOrder.end(), type) ==
            kPresetTypeOrder.end())
            ordered.push_back(type);
    return ordered;
}
} // namespace JuceKelvoraLib
