/*
 * Builds the factory presets in memory from the tables below, and the text of two XML lists that
 * go with them: the featured presets, and the sentences for banks and types. MakeFactoryPresets
 * loads the product's description once, turns each row's plain units into the normalised values a
 * preset stores, then adds four macros. The macros come after the values, because their direction
 * depends on where the driven parameter stands. MakeFeaturedList works on the finished presets,
 * while MakeDescriptions needs nothing but its table. Names tie the tables to each other and to
 * the description, and a name that finds no match where one is required ends the run with an
 * exception.
 */
#include "FactoryPresets.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"
#include "basictools/math/mapping/MappingReader.h"

#include <map>
#include <string>
#include <vector>

namespace PresetMaker
{
namespace
{
using JuceKelvoraLib::PresetData;

// The bytes of a macro's "Name" parameter.
constexpr size_t kMacroNameBytes = 32;

// 2026-01-01 00:00 UTC: the files do not change with the day they are made.
constexpr uint64_t kSaveTime = 1767225600;

// The three people of the factory's sound design; each has more than ten presets, so the
// browser's designers list shows every one.
constexpr const char* kFactory = "Vexo Factory";
constexpr const char* kLab = "Vexo Sound Lab";
constexpr const char* kStage = "Vexo Stage Team";

// The macro a sound sets up first: "Macro 1" under its name, driving a parameter by a depth in
// percent of the parameter's range (negative turns it down).
struct SMacro
{
    // From 1 to 31 bytes, as SetMacro refuses others, and different from the names of the macros
    // SetMacros adds to the same sound.
    const char* mName;
    // A parameter name exactly as the description spells it; its id is looked up from it.
    const char* mTarget;
    // From -100 to 100 to stay within the stored amount's 0 to 1. This depth is used as written:
    // SetMacros tests for room only with the macros it adds itself.
    double mDepth;
};

// One row of kSounds, which becomes one preset. The rows are filled by position, and the ten
// numbers in the middle are all doubles, so two swapped values or members still compile and give a
// wrong sound without a message. A new member needs its value at the same place in each row.
struct SSound
{
    // Also the last part of the preset's relative path, so it has to be unique within its bank.
    const char* mName;
    // Needs a "Banks" row in kDescriptions; it is the folder in the relative path as well.
    const char* mBank;
    // Needs two partners: a row in kTypeMacros and a "Types" row in kDescriptions. A new type
    // without either one makes MakeFactoryPresets throw.
    const char* mType;
    const char* mSubtype;
    const char* mCharacteristic;
    // The text of one of the parameter's items, matched exactly, case included.
    const char* mWaveform;
    // Text and not a number, since Unison is a list parameter too: "2" is looked up as a label,
    // and the stored value comes from its place in the list.
    const char* mUnison;
    // From here to mVolume the values are in the units a user reads; FromPlain puts each through
    // the parameter's own mapping, so no normalised number is kept in the table.
    double mDetune;
    double mCutoff;
    double mResonance;
    double mAttack;
    double mDecay;
    double mSustain;
    double mRelease;
    double mVolume;
    const char* mDesigner;
    bool mFeatured;
    SMacro mMacro;
    const char* mComment;
};

// name, bank, type, subtype, characteristic, waveform, unison, detune (cents), cutoff (Hz),
// resonance (%), attack, decay (ms), sustain (%), release (ms), volume (%), designer,
// featured, macro, comment.
const SSound kSounds[] = {
    // Basics: one idea per preset, the starting points of the instrument.
    {"Sub Bass", "Basics", "Bass", "Sub Bass", "Analog", "Triangle", "1", 0, 300, 10, 1, 300, 90, 60, 80, kFactory,
     true, {"Tone", "Cutoff", 40}, "A round triangle sub that sits under a mix without crowding it."},
    {"Saw Lead", "Basics", "Synth Lead", "Solo Lead", "Analog", "Saw", "2", 12, 4000, 30, 5, 400, 70, 200, 70,
     kFactory, true, {"Brightness", "Cutoff", 30}, "Two detuned saws for a classic solo line."},
    {"Square Keys", "Basics", "Keys", "Classic Synth Keys", "Digital", "Square", "1", 0, 2500, 20, 2, 600, 40, 300,
     75, kFactory, false, {"Body", "Resonance", 40}, "Hollow square keys with a medium decay."},
    {"Soft Pluck", "Basics", "Keys", "Plucked Keys", "Short", "Triangle", "1", 0, 1800, 40, 1, 250, 0, 150, 75,
     kFactory, false, {"Length", "Decay", 50}, "A gentle triangle pluck that fades quickly."},
    {"Rubber Bass", "Basics", "Bass", "Plucked Bass", "Short", "Square", "1", 0, 600, 45, 1, 180, 30, 80, 80, kFactory,
     false, {"Snap", "Resonance", 35}, "A bouncy square bass whose resonant filter closes fast."},
    {"Mono Saw Bass", "Basics", "Bass", "Bass Line", "Analog", "Saw", "1", 0, 900, 25, 2, 350, 60, 100, 78, kFactory,
     false, {"Growl", "Cutoff", 35}, "One saw through a low filter, made for walking lines."},
    {"Grit Bass", "Basics", "Bass", "Hard Bass", "Distorted", "Saw", "2", 8, 1500, 60, 1, 250, 70, 120, 75, kFactory,
     false, {"Bite", "Resonance", 30}, "Two saws rubbing against a loud resonance."},
    {"Hollow Lead", "Basics", "Synth Lead", "Soft Lead", "Vibrato", "Square", "1", 0, 3000, 20, 8, 500, 80, 250, 70,
     kFactory, false, {"Open", "Cutoff", 30}, "A mellow square lead for quiet melodies."},
    {"Poly Shine", "Basics", "Synth Lead", "Poly Lead", "Ensemble", "Saw", "3", 15, 6000, 15, 3, 600, 75, 350, 68,
     kFactory, false, {"Dark", "Cutoff", -40}, "Three bright saws that play chords as easily as lines."},
    {"Glass Bells", "Basics", "Keys", "Bells", "Long Release", "Additive", "1", 0, 8000, 5, 1, 1500, 0, 1200, 72,
     kFactory, true, {"Ring", "Release", 40}, "Clear additive bells with a long, ringing tail."},
    {"Mallet Tap", "Basics", "Keys", "Mallets", "Transient", "Triangle", "1", 0, 2500, 30, 1, 400, 0, 300, 75,
     kFactory, false, {"Wood", "Cutoff", -30}, "A short wooden strike for marimba-like patterns."},
    {"Square Organ", "Basics", "Organ", "Synth Organ", "Digital", "Square", "2", 4, 4000, 5, 5, 100, 100, 80, 70,
     kFactory, false, {"Buzz", "Resonance", 40}, "Steady square organ tones that hold as long as the keys."},
    {"Bowed Saw", "Basics", "Strings", "Bowed Strings", "Slow Attack", "Saw", "2", 10, 2500, 10, 300, 800, 85, 900,
     70, kFactory, false, {"Bow", "Attack", -40}, "A single section of saw strings swelling in."},
    {"Brass Stab", "Basics", "Brass & Winds", "Synth Brass", "Stab", "Saw", "2", 10, 2200, 20, 30, 500, 60, 250, 72,
     kFactory, false, {"Blare", "Cutoff", 35}, "A punchy synth brass hit for off-beat accents."},
    {"Kick Drop", "Basics", "Drums", "Kick", "Transient", "Triangle", "1", 0, 200, 70, 1, 180, 0, 100, 85, kFactory,
     false, {"Click", "Cutoff", 40}, "A low triangle thump played on the lowest keys."},
    {"Synth Tom", "Basics", "Drums", "Tom", "Short", "Triangle", "1", 0, 700, 50, 1, 300, 0, 200, 80, kFactory, false,
     {"Tune", "Resonance", 30}, "A resonant tom that follows the keyboard."},
    {"Arp Pulse", "Basics", "Sequence", "Arpeggio", "Arpeggiated", "Square", "1", 0, 1800, 55, 1, 150, 20, 80, 72,
     kFactory, false, {"Squelch", "Resonance", 35}, "A tight pulse for fast arpeggios."},
    {"Laser Zap", "Basics", "Sound Effects", "Hit", "Filtered", "Square", "1", 0, 5000, 90, 1, 120, 0, 60, 70,
     kFactory, false, {"Pitch Sweep", "Cutoff", -50}, "A screaming resonant blip for games and jokes."},

    // Textures: slow, wide sounds that move on their own.
    {"Wide Pad", "Textures", "Pad", "Classic Synth Pad", "Evolving", "Saw", "4", 25, 1200, 15, 800, 1500, 80, 2000,
     70, kFactory, true, {"Motion", "Cutoff", 35}, "Four wide saws fading in and out like a slow breath."},
    {"Slow Strings", "Textures", "Strings", "String Ensemble", "Slow Attack", "Saw", "3", 18, 3000, 10, 400, 1000, 85,
     1200, 70, kFactory, false, {"Swell", "Attack", 40}, "A soft string ensemble that rises under a melody."},
    {"Dark Sweep", "Textures", "Sound Effects", "Sweeps", "Filtered", "Additive", "2", 40, 150, 80, 1500, 5000, 60,
     4000, 65, kFactory, false, {"Sweep", "Cutoff", 60}, "A closed resonant drone waiting for its filter."},
    {"Glass Choir", "Textures", "Vocal", "Synth Choir", "Ensemble", "Additive", "3", 12, 2000, 20, 600, 1500, 80,
     1800, 68, kLab, false, {"Air", "Cutoff", 40}, "Three additive voices singing an airy ah."},
    {"Frozen Air", "Textures", "Pad", "Atmosphere", "Long Release", "Triangle", "4", 30, 900, 35, 1500, 3000, 70,
     4000, 66, kLab, false, {"Thaw", "Cutoff", 45}, "A cold, wide atmosphere with a very long release."},
    {"Silk Veil", "Textures", "Pad", "Evolving Pad", "Evolving", "Saw", "4", 40, 700, 50, 1200, 4000, 65, 3500, 65,
     kLab, false, {"Shimmer", "Resonance", 35}, "Heavily detuned saws drifting behind a resonant filter."},
    {"Morning Haze", "Textures", "Pad", "Bright Pad", "Slow Attack", "Saw", "3", 20, 5000, 10, 500, 2000, 80, 2500, 66,
     kLab, false, {"Dusk", "Cutoff", -40}, "A bright, open pad for sunny chords."},
    {"Choir Mist", "Textures", "Pad", "Choir", "Reverb", "Triangle", "3", 25, 1600, 15, 800, 1500, 85, 2200, 68, kLab,
     false, {"Breath", "Attack", 30}, "Soft triangle voices that sound like a distant choir."},
    {"Drift Strings", "Textures", "Strings", "String Ensemble", "Ensemble", "Saw", "4", 22, 2800, 12, 700, 1200, 90,
     1600, 68, kLab, false, {"Bow Speed", "Attack", -35}, "A large ensemble that drifts gently out of tune."},
    {"Tide Pool", "Textures", "Sound Effects", "Ambient SFX", "Evolving", "Additive", "2", 35, 400, 70, 2000, 5000, 50,
     5000, 62, kLab, false, {"Depth", "Cutoff", 50}, "Bubbling resonance over a low additive bed."},
    {"Rising Storm", "Textures", "Sound Effects", "Sweeps", "Rise", "Saw", "4", 45, 200, 85, 2000, 5000, 100, 5000,
     60, kLab, false, {"Storm", "Cutoff", 70}, "A wall of saws whose filter opens as the macro turns."},
    {"Deep Drone", "Textures", "Sound Effects", "Soundtrack", "Long Release", "Square", "3", 30, 250, 40, 1500, 5000,
     100, 4500, 64, kLab, false, {"Tension", "Resonance", 45}, "A dark square drone for tense scenes."},
    {"Slow Bloom", "Textures", "Keys", "Evolving Keys", "Evolving", "Triangle", "2", 15, 1400, 25, 200, 2500, 60,
     2000, 68, kLab, false, {"Bloom", "Cutoff", 40}, "Keys that open slowly after every note."},
    {"Crystal Steps", "Textures", "Sequence", "Melodic Sequence", "Sequence/Loop", "Additive", "1", 0, 4000, 30, 1,
     250, 10, 400, 70, kLab, false, {"Sparkle", "Cutoff", 30}, "Short additive tones for glittering sequences."},
    {"Night Pulse", "Textures", "Sequence", "Rhythmic Sequence", "Gated", "Saw", "2", 10, 1100, 65, 1, 200, 0, 150, 70,
     kLab, false, {"Drive", "Resonance", 30}, "A resonant saw ticking through dark patterns."},

    // Stage: the instruments of a band, played live.
    {"Felt Piano", "Stage", "Piano", "Upright Piano", "Dry", "Triangle", "1", 0, 3000, 10, 1, 1200, 20, 400, 75, kStage,
     false, {"Felt", "Cutoff", -35}, "A muted upright for intimate ballads."},
    {"Hammer Grand", "Stage", "Piano", "Grand Piano", "Transient", "Additive", "2", 3, 6000, 5, 1, 2000, 15, 600, 74,
     kStage, false, {"Lid", "Cutoff", -30}, "A bright grand with a firm hammer strike."},
    {"Film Piano", "Stage", "Piano", "Cinematic Piano", "Long Release", "Triangle", "2", 6, 2000, 15, 5, 3000, 30,
     1500, 72, kStage, false, {"Distance", "Release", 40}, "Soft, slow piano notes for film scores."},
    {"Classic Tines", "Stage", "Electric Piano", "Classic EP", "Vintage Factory", "Triangle", "2", 5, 3500, 20, 1,
     1800, 25, 500, 74, kStage, true, {"Bark", "Resonance", 35}, "A warm electric piano with a gentle chorus."},
    {"Clav Bite", "Stage", "Electric Piano", "Clavinet", "Stab", "Square", "1", 0, 4500, 45, 1, 400, 10, 150, 74,
     kStage, false, {"Funk", "Cutoff", -40}, "A biting clavinet for funky rhythm parts."},
    {"Chrome EP", "Stage", "Electric Piano", "Digital Piano", "Digital", "Additive", "1", 0, 5000, 15, 1, 1200, 30,
     500, 73, kStage, false, {"Shine", "Cutoff", 30}, "A glassy digital piano from the early synth years."},
    {"Wheel Organ", "Stage", "Organ", "Tonewheel Organ", "Vibrato", "Square", "3", 6, 5000, 10, 2, 100, 100, 60, 70,
     kStage, false, {"Drawbar", "Cutoff", 35}, "A full tonewheel organ that sings with chords."},
    {"Combo Buzz", "Stage", "Organ", "Combo Organ", "Vintage Factory", "Saw", "1", 0, 3500, 15, 2, 100, 100, 50, 70,
     kStage, false, {"Reed", "Resonance", 40}, "A buzzy combo organ for garage bands."},
    {"Brass Section", "Stage", "Brass & Winds", "Orchestral Brass", "Ensemble", "Saw", "4", 12, 2500, 15, 60, 700, 75,
     300, 70, kStage, false, {"Swell", "Cutoff", 40}, "Four horns in unison that swell into each chord."},
    {"Reed Whistle", "Stage", "Brass & Winds", "Woodwind", "Vibrato", "Triangle", "1", 0, 2600, 30, 40, 400, 85, 200,
     70, kStage, false, {"Breath", "Resonance", 30}, "A breathy triangle reed for simple tunes."},
    {"Pluck Quartet", "Stage", "Strings", "Plucked Strings", "Short", "Saw", "3", 10, 2200, 20, 1, 350, 0, 300, 72,
     kStage, false, {"Damp", "Decay", -40}, "Pizzicato strings that play short and tight."},
    {"Stage Bass", "Stage", "Bass", "Plucked Bass", "Analog", "Triangle", "1", 0, 800, 20, 1, 500, 40, 150, 80, kStage,
     false, {"Pick", "Cutoff", 35}, "A round picked bass for a live band."},
    {"Arena Lead", "Stage", "Synth Lead", "Big Lead", "Ensemble", "Saw", "4", 20, 5000, 25, 5, 800, 85, 400, 66,
     kStage, true, {"Scream", "Resonance", 40}, "Four huge saws made to cut through a stadium."},
    {"Clave Click", "Stage", "Drums", "Percussion", "Transient", "Square", "1", 0, 3000, 60, 1, 60, 0, 40, 78, kStage,
     false, {"Body", "Decay", 40}, "A dry click for Latin percussion patterns."},
    {"Stage Choir", "Stage", "Vocal", "Real Choir", "Slow Attack", "Saw", "4", 18, 1800, 10, 400, 1200, 85, 1500, 66,
     kStage, false, {"Voices", "Cutoff", 30}, "A warm choir that fills the back of the stage."},
};

// The sentence the browser's hover panel shows for each bank and type the presets use.
struct SDescription
{
    // "Banks" or "Types", the two words MakeFactoryPresets asks Described for. MakeDescriptions
    // writes it without escaping, so a new category must be free of XML's special characters.
    const char* mCategory;
    // Compared whole with a preset's bank or type, in plain text: "Brass & Winds" stands here
    // unescaped and is escaped when the list is written.
    const char* mName;
    const char* mText;
};

// MakeFactoryPresets checks that each bank and type in use has a row here, but not the reverse: a
// row that no preset uses is still written to the list.
const SDescription kDescriptions[] = {
    {"Banks", "Factory", "The template every new sound starts from."},
    {"Banks", "Basics", "One idea per preset: the starting points of the instrument."},
    {"Banks", "Textures", "Slow, wide sounds that move on their own."},
    {"Banks", "Stage", "The instruments of a band, ready to play live."},
    {"Types", "Bass", "Low notes that carry the harmony and the groove."},
    {"Types", "Keys", "Struck and plucked sounds played like a keyboard."},
    {"Types", "Synth Lead", "Single lines that stand in front of a mix."},
    {"Types", "Pad", "Long, soft chords that fill the space behind."},
    {"Types", "Piano", "Hammered strings, from upright to grand."},
    {"Types", "Electric Piano", "Tines, reeds and digital pianos."},
    {"Types", "Organ", "Sustained tones that hold as long as the keys."},
    {"Types", "Strings", "Bowed and plucked string sections."},
    {"Types", "Brass & Winds", "Horns, reeds and breathy whistles."},
    {"Types", "Drums", "Kicks, toms and clicks to play rhythms."},
    {"Types", "Sequence", "Short tones made for arpeggios and patterns."},
    {"Types", "Vocal", "Choirs and voices singing vowels."},
    {"Types", "Sound Effects", "Sweeps, drones and hits for scenes."},
    {"Types", "Template", "A plain start for your own sound."},
};

// The sound parameters of the description's host-visible list, by name.
class Description
{
public:
    // Loads the description and indexes its parameters by name. Both maps are filled from the same
    // loop, so a name found in one is in the other. The maps hold pointers into the loaded tree,
    // which is why the document is a member and has to live as long as the lookups do.
    explicit Description(const std::string& path)
    {
        mRoot = XmlTools::LoadRootNode(path, mDocument, mText, false);
        if (mRoot == nullptr)
            THROW_EXCEPTION("cannot read the description " + path);
        const XmlTools::Node* vst = mRoot->first_node("vst");
        if (vst == nullptr)
            THROW_EXCEPTION("the description " + path + " has no vst parameters");
        // The host's parameters are numbered in the order of the description's list.
        uint32_t index = 0;
        // The index advances with each param element, named or not, so that it stays the element's
        // position: if the second of three had no name, the third would still get 2.
        for (const XmlTools::Node* param = vst->first_node("param"); param != nullptr;
             param = param->next_sibling("param"), ++index)
            if (const XmlTools::Attribute* name = param->first_attribute("name"))
            {
                // Should a name occur twice, the later element replaces the earlier one in both
                // maps, so node and id still belong together.
                mParams[name->value()] = param;
                mIds[name->value()] = index;
            }
        // The version is optional here, unlike the root and the vst list: without the attribute it
        // stays empty, and the presets carry an empty version.
        if (const XmlTools::Attribute* version = mRoot->first_attribute("instrument_version_generated"))
            mVersion = version->value();
    }

    // The lookup the other methods go through, so a misspelt name in a table ends in an exception
    // that names it. The reference points into this object's document and must not outlive it.
    const XmlTools::Node& Param(const std::string& name) const
    {
        const auto found = mParams.find(name);
        if (found == mParams.end())
            THROW_EXCEPTION("the description has no parameter " + name);
        return *found->second;
    }
    // The description gives this default already normalised, so it goes into a preset without
    // FromPlain. A missing attribute counts as 0, while text that is no number makes std::stof
    // throw.
    float Default(const std::string& name) const
    {
        const XmlTools::Attribute* value = Param(name).first_attribute("defaultvalnorm");
        return value != nullptr ? std::stof(value->value()) : 0.0f;
    }
    // Turns a value in the parameter's units into the normalised one, by the mapping read from the
    // parameter's own node. A changed range in the description therefore moves the stored values
    // while the tables keep their Hz, milliseconds and percents. A parameter without a mapping, as
    // a list may be, is refused.
    float FromPlain(const std::string& name, double plain) const
    {
        const std::optional<Kelvora::MappingTools::PotardMapping> mapping =
            Kelvora::MappingTools::ReadMapping(&Param(name), name);
        if (!mapping)
            THROW_EXCEPTION("parameter " + name + " has no mapping");
        return mapping->ToNormalized(static_cast<float>(plain));
    }
    // An item of a list parameter: its index over the last index.
    float FromItem(const std::string& name, const std::string& text) const
    {
        // The labels are gathered first because the divisor, the last index, is known only when
        // the list has been read through. Items without a text are left out of the count.
        std::vector<std::string> items;
        for (const XmlTools::Node* item = Param(name).first_node("item"); item != nullptr;
             item = item->next_sibling("item"))
            if (const XmlTools::Attribute* label = item->first_attribute("text"))
                items.push_back(label->value());
        // In a list of four, the first item gives 0, the third 2 / 3 or about 0.667, and the last
        // 1. A list with one item gives 0, which avoids dividing by zero.
        for (size_t index = 0; index < items.size(); ++index)
            if (items[index] == text)
                return items.size() < 2 ? 0.0f : static_cast<float>(index) / static_cast<float>(items.size() - 1);
        THROW_EXCEPTION("parameter " + name + " has no item " + text);
    }
    // The id a macro's mapping stores for a host parameter of the product's only part.
    uint32_t Id(const std::string& name) const
    {
        // Called for its exception alone: an unknown name is reported in words here, where the
        // map's at() would throw an error that does not say which name was wanted.
        Param(name);
        return mIds.at(name);
    }
    const std::string& Version() const { return mVersion; }

private:
    XmlTools::Document mDocument;
    std::string mText;
    XmlTools::Node* mRoot = nullptr;
    std::map<std::string, const XmlTools::Node*> mParams;
    // Positions in the description's list. They end up in the presets' macro mappings, so moving a
    // parameter in the description changes what stored ids refer to, and the presets have to be
    // made again.
    std::map<std::string, uint32_t> mIds;
    std::string mVersion;
};

// The parameters the template takes at their defaults. The sounds do not use this list:
// MakeFactoryPresets sets the same ten by hand from their rows, so a new sound parameter has to be
// added in both places.
const char* const kSoundParams[] = {"Volume", "Waveform", "Unison", "Detune", "Cutoff", "Resonance",
                                    "Attack", "Decay",    "Sustain", "Release"};

// Fills what the template and the sounds have in common. Comment, characteristics, parameter
// values and macros are left to the caller. With the save time fixed and the version taken from
// the description, the same input gives the same identity on each run.
PresetData Identity(const Description& description, const std::string& name, const std::string& bank,
                    const std::string& type, const std::string& subtype, const std::string& designer)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mPack = bank;
    preset.mId.mInstrumentIndex = static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId);
    preset.mId.mSoundDesigner = designer;
    preset.mId.mType = type;
    preset.mId.mSubtype = subtype;
    preset.mId.mFactory = true;
    preset.mId.mSaveTime = kSaveTime;
    preset.mId.mInstrumentVersion = description.Version();
    return preset;
}
// The number of macros a preset names and maps.
constexpr int kMacroCount = 4;

// A macro of the three that follow the sound's own: the parameter it drives, by how much, and
// its name whether it turns the parameter up or (where up has no room) down.
struct SMoreMacro
{
    // The key by which SetMacros finds a row from a type's target list; one row for each
    // parameter, as a second one would add a second macro for it.
    const char* mTarget;
    // Positive in the table; SetMacros changes the sign when it turns the macro down.
    double mDepth;
    const char* mUpName;
    const char* mDownName;
};

// The names have to differ from each other and from the sounds' own macro names they can meet. A
// sound whose own macro is called "Length" but drives something other than Decay would clash as
// soon as Decay is added and turned up.
const SMoreMacro kMoreMacros[] = {
    {"Cutoff", 35, "Bright", "Dark"},    {"Resonance", 30, "Edge", "Smooth"}, {"Detune", 40, "Width", "Focus"},
    {"Attack", 30, "Fade In", "Snap"},   {"Decay", 40, "Length", "Tight"},    {"Sustain", 40, "Hold", "Pluck"},
    {"Release", 40, "Tail", "Short Tail"},
};

// For each type, the parameters its further macros drive, first choice first; the sound's
// own macro's target is passed over.
struct STypeMacros
{
    // Equal to a sound's mType to the letter; the template's type has no row because the template
    // is given no macros.
    const char* mType;
    // Four targets for three places, as one may be taken by the sound's own macro. "Sub Bass"
    // drives Cutoff itself and goes on with Decay, Detune and Resonance; "Square Keys" drives
    // Resonance, which is not in its type's list, so it takes Cutoff, Decay and Release and does
    // not reach Detune.
    const char* mTargets[4];
};

const STypeMacros kTypeMacros[] = {
    {"Bass", {"Cutoff", "Decay", "Detune", "Resonance"}},
    {"Keys", {"Cutoff", "Decay", "Release", "Detune"}},
    {"Synth Lead", {"Cutoff", "Detune", "Resonance", "Attack"}},
    {"Pad", {"Cutoff", "Detune", "Attack", "Release"}},
    {"Piano", {"Cutoff", "Decay", "Release", "Detune"}},
    {"Electric Piano", {"Cutoff", "Detune", "Decay", "Release"}},
    {"Organ", {"Cutoff", "Detune", "Sustain", "Release"}},
    {"Strings", {"Cutoff", "Attack", "Detune", "Release"}},
    {"Brass & Winds", {"Cutoff", "Attack", "Resonance", "Release"}},
    {"Drums", {"Cutoff", "Decay", "Resonance", "Release"}},
    {"Sequence", {"Cutoff", "Decay", "Resonance", "Release"}},
    {"Vocal", {"Cutoff", "Detune", "Attack", "Release"}},
    {"Sound Effects", {"Cutoff", "Resonance", "Detune", "Release"}},
};

// Macro n ("Macro" n) named and mapped to its target by the depth: its first mapping reads the
// target's id as four bytes, its amount 0.5 as no change, 0 and 1 as the whole range down and up.
void SetMacro(const Description& description, int n, const SMacro& macro, PresetData& preset)
{
    // The limit is one below the field's size, so a name keeps at least one zero byte behind it:
    // 31 bytes pass and 32 are refused.
    std::string name(macro.mName);
    if (name.empty() || name.size() >= kMacroNameBytes)
        THROW_EXCEPTION("macro name empty or too long: " + name);
    // The stored name has a fixed length: "Tone" becomes its four letters and 28 zero bytes.
    name.resize(kMacroNameBytes, '\0');
    // With n = 1 the keys are "Macro1_Name", "Macro1_Mapped1" and "Macro1_Amount1".
    const std::string prefix = "Macro" + std::to_string(n) + "_";
    preset.mStringValues[prefix + "Name"] = name;
    // The id is stored as bytes among the string values, not as a number among mValues. An unknown
    // target throws in Id.
    preset.mStringValues[prefix + "Mapped1"] = JuceKelvoraLib::WriteMappedBytes(description.Id(macro.mTarget));
    // The depth's -100 to 100 is squeezed into 0 to 1 around 0.5: a depth of 40 gives 0.5 + 0.2 =
    // 0.7, and -40 gives 0.3.
    preset.mValues[prefix + "Amount1"] = static_cast<float>(0.5 + macro.mDepth / 200.0);
}

// The sound's own macro first, then three for its type, each on a parameter of its own and
// under a name of its own; a macro turns its parameter down where up has too little room.
void SetMacros(const Description& description, const SSound& sound, PresetData& preset)
{
    // The sound's own macro takes the first place and so becomes Macro 1. The preset's parameter
    // values must be set by now, because the direction of the others is read from them.
    std::vector<SMacro> macros = {sound.mMacro};
    const STypeMacros* type = nullptr;
    for (const STypeMacros& each : kTypeMacros)
        if (std::string(each.mType) == sound.mType)
            type = &each;
    if (type == nullptr)
        THROW_EXCEPTION(std::string("no macros for the type ") + sound.mType);
    // Takes the targets in their order of preference until four macros are there. A target without
    // a row in kMoreMacros adds nothing, which can leave the sound short and is caught below.
    for (const char* target : type->mTargets)
    {
        if (macros.size() == kMacroCount)
            break;
        // The sound's own macro already drives this parameter, and two macros on one target are
        // refused further down.
        if (std::string(target) == sound.mMacro.mTarget)
            continue;
        for (const SMoreMacro& more : kMoreMacros)
            if (std::string(more.mTarget) == target)
            {
                // With the parameter at 0.5, a depth of 35 would reach 0.85, so the macro turns
                // up; at 0.7 it would reach 1.05, so it takes the down name and -35. Down then has
                // room: the largest depth in the table is 40, so a value refused for up lies above
                // 0.6 and stays above 0.2. at() throws if the value has not been set.
                const bool up = preset.mValues.at(target) + more.mDepth / 100.0 <= 1.0;
                macros.push_back({up ? more.mUpName : more.mDownName, target, up ? more.mDepth : -more.mDepth});
            }
    }
    // Guards edits of the tables: too few usable targets for a type would otherwise give a preset
    // with a macro missing.
    if (macros.size() != kMacroCount)
        THROW_EXCEPTION(std::string("not four macros for ") + sound.mName);
    // Compares each pair once, by name and by target, before anything is written to the preset.
    for (size_t i = 0; i < macros.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (std::string(macros[i].mName) == macros[j].mName || std::string(macros[i].mTarget) == macros[j].mTarget)
                THROW_EXCEPTION(std::string("two macros alike in ") + sound.mName);
    // The list counts from 0 and the macros from 1.
    for (size_t i = 0; i < macros.size(); ++i)
        SetMacro(description, static_cast<int>(i) + 1, macros[i], preset);
}

// Escapes text for an attribute in double quotes, which is why the quote is replaced and the
// apostrophe is not. Each character is looked at once, so the ampersand of a replacement is not
// escaped again.
std::string XmlText(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    return escaped;
}

// Category and name have to match in the same row: the bank "Factory" having a sentence does not
// describe a type of that name.
bool Described(const char* category, const std::string& name)
{
    for (const SDescription& each : kDescriptions)
        if (std::string(each.mCategory) == category && name == each.mName)
            return true;
    return false;
}
} // namespace

// Returns the template followed by the sounds in the order of their table, or throws at the first
// name or value that does not fit; no partial list comes back.
std::vector<SFactoryPreset> MakeFactoryPresets(const std::string& descriptionPath)
{
    const Description description(descriptionPath);
    std::vector<SFactoryPreset> presets;

    // The template first among the featured: the one a new instance starts with.
    SFactoryPreset init{Identity(description, "Default", "Factory", "Template", "", kFactory), "Factory/Default", true};
    init.mPreset.mId.mComment = "A plain saw with the filter open: the template to start a sound from.";
    // Defaults for all ten sound parameters and no macros: the template does not go through
    // SetMacros.
    for (const char* param : kSoundParams)
        init.mPreset.mValues[param] = description.Default(param);
    presets.push_back(std::move(init));

    for (const SSound& sound : kSounds)
    {
        // The relative path is bank and name, as "Basics/Saw Lead", without a file extension.
        SFactoryPreset made{
            Identity(description, sound.mName, sound.mBank, sound.mType, sound.mSubtype, sound.mDesigner),
            std::string(sound.mBank) + "/" + sound.mName, sound.mFeatured};
        made.mPreset.mId.mCharacteristics["Characteristics"] = {sound.mCharacteristic};
        made.mPreset.mId.mComment = sound.mComment;
        std::map<std::string, float>& values = made.mPreset.mValues;
        // Waveform and Unison are lists and go by their item's text; the eight after them are
        // numbers with a mapping.
        values["Waveform"] = description.FromItem("Waveform", sound.mWaveform);
        values["Unison"] = description.FromItem("Unison", sound.mUnison);
        values["Detune"] = description.FromPlain("Detune", sound.mDetune);
        values["Cutoff"] = description.FromPlain("Cutoff", sound.mCutoff);
        values["Resonance"] = description.FromPlain("Resonance", sound.mResonance);
        values["Attack"] = description.FromPlain("Attack", sound.mAttack);
        values["Decay"] = description.FromPlain("Decay", sound.mDecay);
        values["Sustain"] = description.FromPlain("Sustain", sound.mSustain);
        values["Release"] = description.FromPlain("Release", sound.mRelease);
        values["Volume"] = description.FromPlain("Volume", sound.mVolume);
        // Has to follow the values above: SetMacros reads them to choose between up and down, and
        // would throw on a target that is not set yet.
        SetMacros(description, sound, made.mPreset);
        presets.push_back(std::move(made));
    }
    // Runs over the finished list, the template included, so that a bank or type added to the
    // tables cannot reach the browser without its sentence.
    for (const SFactoryPreset& each : presets)
        if (!Described("Banks", each.mPreset.mId.mPack) || !Described("Types", each.mPreset.mId.mType))
            THROW_EXCEPTION("no description of the bank or type of " + each.mRelativePath);
    return presets;
}

// Keeps the order of the presets, so the template comes first here too. Its path has "Factory"
// twice, once as the folder of the factory presets and once as its bank:
// "/Factory/Factory/Default" after the product. With no featured preset the result is an empty
// root node.
std::string MakeFeaturedList(const std::vector<SFactoryPreset>& presets, const std::string& product)
{
    std::string text = "<rootnode>\n";
    for (const SFactoryPreset& each : presets)
        if (each.mFeatured)
            text += "  <item path=\"" + XmlText("/" + product + "/Factory/" + each.mRelativePath) + "\"/>\n";
    return text + "</rootnode>\n";
}

// Writes the whole table in its order, whichever presets were made; it can be called without a
// description file.
std::string MakeDescriptions()
{
    std::string text = "<rootnode>\n";
    // Name and sentence are escaped because they are free text, and a type such as "Brass & Winds"
    // would otherwise break the XML.
    for (const SDescription& each : kDescriptions)
        text += std::string("  <item table_display_name=\"") + each.mCategory + "\" name=\"" + XmlText(each.mName) +
                "\" description=\"" + XmlText(each.mText) + "\"/>\n";
    return text + "</rootnode>\n";
}
} // namespace PresetMaker
