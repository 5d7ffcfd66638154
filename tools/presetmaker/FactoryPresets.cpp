#include "FactoryPresets.h"

#include "jucekelvoralib/src/Preset/InstrumentCatalogue.h"

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"
#include "basictools/math/mapping/MappingReader.h"

#include <map>

namespace PresetMaker
{
namespace
{
using JuceKelvoraLib::PresetData;

// 2026-01-01 00:00 UTC: the files do not change with the day they are made.
constexpr uint64_t kSaveTime = 1767225600;
constexpr const char* kDesigner = "Vexo Factory";

struct SSound
{
    const char* mName;
    const char* mBank;
    const char* mType;
    const char* mSubtype;
    const char* mCharacteristic;
    const char* mWaveform;
    const char* mUnison;
    double mDetune;
    double mCutoff;
    double mResonance;
    double mAttack;
    double mDecay;
    double mSustain;
    double mRelease;
    double mVolume;
};

const SSound kSounds[] = {
    {"Sub Bass", "Basics", "Bass", "Sub Bass", "Analog", "Triangle", "1", 0, 300, 10, 1, 300, 90, 60, 80},
    {"Saw Lead", "Basics", "Synth Lead", "Solo Lead", "Analog", "Saw", "2", 12, 4000, 30, 5, 400, 70, 200, 70},
    {"Square Keys", "Basics", "Keys", "Classic Synth Keys", "Digital", "Square", "1", 0, 2500, 20, 2, 600, 40, 300,
     75},
    {"Soft Pluck", "Basics", "Keys", "Plucked Keys", "Short", "Triangle", "1", 0, 1800, 40, 1, 250, 0, 150, 75},
    {"Wide Pad", "Textures", "Pad", "Classic Synth Pad", "Evolving", "Saw", "4", 25, 1200, 15, 800, 1500, 80, 2000,
     70},
    {"Slow Strings", "Textures", "Strings", "String Ensemble", "Slow Attack", "Saw", "3", 18, 3000, 10, 400, 1000, 85,
     1200, 70},
    {"Dark Sweep", "Textures", "Sound Effects", "Sweeps", "Filtered", "Additive", "2", 40, 150, 80, 1500, 5000, 60,
     4000, 65},
};

// The sound parameters of the description's host-visible list, by name.
class Description
{
public:
    explicit Description(const std::string& path)
    {
        mRoot = XmlTools::LoadRootNode(path, mDocument, mText, false);
        if (mRoot == nullptr)
            THROW_EXCEPTION("cannot read the description " + path);
        const XmlTools::Node* vst = mRoot->first_node("vst");
        if (vst == nullptr)
            THROW_EXCEPTION("the description " + path + " has no vst parameters");
        for (const XmlTools::Node* param = vst->first_node("param"); param != nullptr;
             param = param->next_sibling("param"))
            if (const XmlTools::Attribute* name = param->first_attribute("name"))
                mParams[name->value()] = param;
        if (const XmlTools::Attribute* version = mRoot->first_attribute("instrument_version_generated"))
            mVersion = version->value();
    }

    const XmlTools::Node& Param(const std::string& name) const
    {
        const auto found = mParams.find(name);
        if (found == mParams.end())
            THROW_EXCEPTION("the description has no parameter " + name);
        return *found->second;
    }
    float Default(const std::string& name) const
    {
        const XmlTools::Attribute* value = Param(name).first_attribute("defaultvalnorm");
        return value != nullptr ? std::stof(value->value()) : 0.0f;
    }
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
        std::vector<std::string> items;
        for (const XmlTools::Node* item = Param(name).first_node("item"); item != nullptr;
             item = item->next_sibling("item"))
            if (const XmlTools::Attribute* label = item->first_attribute("text"))
                items.push_back(label->value());
        for (size_t index = 0; index < items.size(); ++index)
            if (items[index] == text)
                return items.size() < 2 ? 0.0f : static_cast<float>(index) / static_cast<float>(items.size() - 1);
        THROW_EXCEPTION("parameter " + name + " has no item " + text);
    }
    const std::string& Version() const { return mVersion; }

private:
    XmlTools::Document mDocument;
    std::string mText;
    XmlTools::Node* mRoot = nullptr;
    std::map<std::string, const XmlTools::Node*> mParams;
    std::string mVersion;
};

const char* const kSoundParams[] = {"Volume", "Waveform", "Unison", "Detune", "Cutoff", "Resonance",
                                    "Attack", "Decay",    "Sustain", "Release"};

PresetData Identity(const Description& description, const std::string& name, const std::string& bank,
                    const std::string& type, const std::string& subtype)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mPack = bank;
    preset.mId.mInstrumentIndex = static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId);
    preset.mId.mSoundDesigner = kDesigner;
    preset.mId.mType = type;
    preset.mId.mSubtype = subtype;
    preset.mId.mFactory = true;
    preset.mId.mSaveTime = kSaveTime;
    preset.mId.mInstrumentVersion = description.Version();
    return preset;
}
} // namespace

std::vector<SFactoryPreset> MakeFactoryPresets(const std::string& descriptionPath)
{
    const Description description(descriptionPath);
    std::vector<SFactoryPreset> presets;

    SFactoryPreset init{Identity(description, "Default", "Factory", "Template", ""), "Factory/Default"};
    for (const char* param : kSoundParams)
        init.mPreset.mValues[param] = description.Default(param);
    presets.push_back(std::move(init));

    for (const SSound& sound : kSounds)
    {
        SFactoryPreset made{Identity(description, sound.mName, sound.mBank, sound.mType, sound.mSubtype),
                            std::string(sound.mBank) + "/" + sound.mName};
        made.mPreset.mId.mCharacteristics["Characteristics"] = {sound.mCharacteristic};
        std::map<std::string, float>& values = made.mPreset.mValues;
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
        presets.push_back(std::move(made));
    }
    return presets;
}
} // namespace PresetMaker
