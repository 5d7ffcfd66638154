/*
 * Turns the flag-like attributes of one parameter tag into bits and fields of its ParamDescriptor.
 * ReadParamFlags is the entry point and runs the helpers in a fixed order: host flags, unit,
 * storage flags, optimized storage, stream and display attributes, then the special sample data
 * kinds. The helpers pass results to each other through the descriptor alone, so a later step can
 * override or test what an earlier one wrote. Outside the host flags, an absent attribute leaves
 * its bits as they were, while contradictory attributes throw.
 */
#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "enginelib/src/KelvoraProcessor/AudioSampleForm.h"
#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamTagSteps.h"
#include "basictools/Log.h"

#include <array>

namespace WrapperLib
{
namespace Text = ParamAttributeText;
using ParamTagSteps::SParamTagContext;

namespace
{
// A sample path: one fixed-size path buffer.
constexpr size_t kSamplePathSize = 260;
// Largest slot count a description may ask for: 256 passes, 257 throws in ReadMaxPathsCount.
constexpr int32_t kMaxPathsCountLimit = 256;

// Clearing matters as much as setting: an attribute that reads false removes a bit the descriptor
// already carried.
void SetFlag(ParamDescriptor& descriptor, uint64_t flag, bool on)
{
    if (on)
        descriptor.mFlags |= flag;
    else
        descriptor.mFlags &= ~flag;
}

// Compares the raw text, not an evaluated value. With wanted true the text must equal valueText,
// so "true" is refused where "1" is expected; with wanted false only valueText itself is refused.
void RequireValue(const XmlTools::Attribute* attribute, bool wanted, const char* valueText,
                  const char* message)
{
    if ((Text::Text(attribute) == valueText) != wanted)
        THROW_EXCEPTION(message);
}

// Looks for all six exclusive names before acting on one, then maps the single name found to
// mVstFlags. A parameter outside the vst section may carry none of them and gets kVstNoFlag; a vst
// parameter without one keeps the mVstFlags it came with.
void ReadHostFlags(ParamDescriptor& descriptor, const SParamTagContext& context,
                   const IHostInfo& hostInfo)
{
    static const std::array<const char*, 6> kNames = {"vstnoflag", "bypass",       "automatable",
                                                      "midicc",    "ismetervalue", "isprogramchange"};
    const XmlTools::Attribute* present = nullptr;
    std::string presentName;
    int count = 0;
    for (const char* name : kNames)
        if (const XmlTools::Attribute* attribute = Text::Find(context.mElement, name))
        {
            ++count;
            present = attribute;
            presentName = name;
        }
    if (count > 1)
        THROW_EXCEPTION("Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are "
                        "exclusive.");
    if (!context.mVst)
    {
        if (present != nullptr)
            THROW_EXCEPTION("Internal parameter " + context.mName + " can't have vst flags.");
        descriptor.mVstFlags = kVstNoFlag;
        return;
    }
    if (present == nullptr)
        return;

    if (presentName == "vstnoflag")
    {
        RequireValue(present, true, "1", "Useless parameters vstnoflag");
        descriptor.mVstFlags = kVstNoFlag;
    }
    else if (presentName == "bypass")
    {
        RequireValue(present, true, "1", "Useless parameters bypass");
        descriptor.mVstFlags = kVstBypass;
    }
    else if (presentName == "automatable")
    {
        // A nonzero value changes nothing and is only logged. Zero normally replaces the whole
        // flag set with kVstReadOnly, but under one detected host just the kVstCanAutomate bit is
        // dropped and the other bits stay.
        if (evaluate(Text::Text(present), context.mResult.mNumericConstants) != 0.0)
            LogNotice("description", "Useless parameters CanAutomate for param " + context.mName);
        else if (hostInfo.DetectHostApplication() == IHostInfo::kStudioOneHost)
            descriptor.mVstFlags &= ~kVstCanAutomate;
        else
            descriptor.mVstFlags = kVstReadOnly;
    }
    else if (presentName == "midicc")
    {
        RequireValue(present, false, "0", "Useless parameters IsMidiCCHelper");
        descriptor.mVstFlags = kVstMidiCCHelper;
    }
    else if (presentName == "ismetervalue")
    {
        RequireValue(present, false, "0", "Useless parameters metervalue");
        descriptor.mVstFlags = kVstMeterValue;
        // A meter value leaves state and preset storage. ReadStorageFlags runs later, so
        // savedinstate="1" on the same tag puts kSavedInState back.
        descriptor.mFlags &= ~(kSavedInState | kSavedInPreset);
        descriptor.mFlags |= kNotSetModified;
    }
    else if (ParamTagSteps::ReadBool(context, present))
        descriptor.mVstFlags = kVstProgramChange;
}

// Works from the broad attributes to the narrow ones: savedinpreffile and notsetmodified each
// touch several bits when true, and the attributes read after them own one bit each and so have
// the last word.
void ReadStorageFlags(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    const XmlTools::NumericConstants& constants = context.mResult.mNumericConstants;
    // Tells whether the attribute exists and writes value only in that case, so the shared
    // variable means nothing after a false return.
    auto readWithConstants = [&](const char* name, bool& value) {
        const XmlTools::Attribute* attribute = Text::Find(context.mElement, name);
        if (attribute != nullptr)
            value = XmlTools::GetBoolAttributeWithConstants(attribute, context.mName, constants);
        return attribute != nullptr;
    };
    bool value = false;
    if (readWithConstants("savedinpreffile", value))
    {
        if (value)
        {
            descriptor.mFlags &= ~(kSavedInState | kSavedInPreset);
            descriptor.mFlags |= kSavedInPrefFile | kNotSetModified;
        }
        else
            descriptor.mFlags &= ~kSavedInPrefFile;
    }
    // Can undo part of the block above: savedinpreffile="1" with notsetmodified="0" keeps
    // kSavedInPrefFile, drops kNotSetModified, and leaves the state and preset bits cleared.
    if (readWithConstants("notsetmodified", value))
    {
        if (value)
        {
            descriptor.mFlags &= ~(kSavedInState | kSavedInPreset);
            descriptor.mFlags |= kNotSetModified;
        }
        else
            descriptor.mFlags &= ~kNotSetModified;
    }
    const std::array<std::pair<const char*, uint64_t>, 5> kOwnFlags = {{
        {"savedinstate", kSavedInState},
        {"savedinpreset", kSavedInPreset},
        {"savedinpresetifuserchangemacro", kSavedInPresetIfUserChangeMacro},
        {"historyignorefromUI", kHistoryIgnoreFromUI},
        {"historyignorefromprocessor", kHistoryIgnoreFromProcessor},
    }};
    // Must follow the two blocks above so that explicit storage attributes win: notsetmodified="1"
    // with savedinstate="1" first clears both storage bits, then sets kSavedInState again and
    // leaves kSavedInPreset off.
    for (const auto& [name, flag] : kOwnFlags)
        if (readWithConstants(name, value))
            SetFlag(descriptor, flag, value);

    // kIgnoreOnLoad has to be settled here, because ReadOptimizedStorage tests the bit afterwards.
    if (const XmlTools::Attribute* attribute = Text::Find(context.mElement, "ignoreonload"))
        SetFlag(descriptor, kIgnoreOnLoad, ParamTagSteps::ReadBool(context, attribute));
    if (const XmlTools::Attribute* attribute = Text::Find(context.mElement, "resetonload"))
        SetFlag(descriptor, kResetOnLoad, ParamTagSteps::ReadBool(context, attribute));
    if (const XmlTools::Attribute* attribute = Text::Find(context.mElement, "enginelistener"))
        descriptor.mEngineListener = ParamTagSteps::ReadBool(context, attribute);
    if (const XmlTools::Attribute* attribute =
            Text::Find(context.mElement, "can-lose-message-from-processor"))
        descriptor.mCanLoseMessageFromProcessor = ParamTagSteps::ReadBool(context, attribute);
}

// Tests the descriptor bit rather than the attribute, so ReadStorageFlags must have run first. It
// is called once optimizeload or optimizesaveload is present, before the value is read, so even a
// "0" conflicts with kIgnoreOnLoad.
void RefuseOptimizeLoadWithIgnoreOnLoad(const ParamDescriptor& descriptor,
                                        const SParamTagContext& context)
{
    if ((descriptor.mFlags & kIgnoreOnLoad) != 0)
        THROW_EXCEPTION(context.mName + ": Can't have optimizeload and ignoreonload on a parameter.");
}

void ReadOptimizedStorage(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    const XmlTools::Attribute* save = Text::Find(context.mElement, "optimizesave");
    const XmlTools::Attribute* load = Text::Find(context.mElement, "optimizeload");
    // The combined attribute excludes the two single ones. Its one boolean drives both bits, so
    // "0" clears kOptimizeSave and kOptimizeLoad together.
    if (const XmlTools::Attribute* both = Text::Find(context.mElement, "optimizesaveload"))
    {
        if (save != nullptr || load != nullptr)
            THROW_EXCEPTION(context.mName + ": Can't have " +
                            (save != nullptr ? "optimizesave" : "optimizeload") +
                            " if optimizesaveload is present.");
        RefuseOptimizeLoadWithIgnoreOnLoad(descriptor, context);
        const bool on = ParamTagSteps::ReadBool(context, both);
        SetFlag(descriptor, kOptimizeSave, on);
        SetFlag(descriptor, kOptimizeLoad, on);
        return;
    }
    if (save != nullptr)
        SetFlag(descriptor, kOptimizeSave, ParamTagSteps::ReadBool(context, save));
    if (load != nullptr)
    {
        RefuseOptimizeLoadWithIgnoreOnLoad(descriptor, context);
        SetFlag(descriptor, kOptimizeLoad, ParamTagSteps::ReadBool(context, load));
    }
}

// Treats a missing attribute like one that reads false.
bool IsOn(const SParamTagContext& context, const char* name)
{
    const XmlTools::Attribute* attribute = Text::Find(context.mElement, name);
    return attribute != nullptr && ParamTagSteps::ReadBool(context, attribute);
}

ParamValue StoredValue(const std::string& bytes)
{
    return ParamValue(bytes.data(), bytes.size());
}

// The slots of an index: 262 bytes each in the default value and in every index the samples
// manager makes, so a description cannot ask for an unbounded number.
int32_t ReadMaxPathsCount(const SParamTagContext& context)
{
    const XmlTools::Attribute* attribute = Text::Find(context.mElement, "indexer_max_paths_count");
    if (attribute == nullptr)
        return FilePathIndexer::kDefaultMaxPathsCount;
    const int32_t count = Text::EvaluateInteger(Text::Text(attribute), context.mResult.mNumericConstants,
                                                "indexer_max_paths_count", context.mName);
    if (count > kMaxPathsCountLimit)
        THROW_EXCEPTION(context.mName + ": indexer_max_paths_count must be between 1 and " +
                        std::to_string(kMaxPathsCountLimit));
    // Zero and negative counts select the default instead of throwing: 40 stays 40, while 0
    // becomes kDefaultMaxPathsCount.
    return count < 1 ? FilePathIndexer::kDefaultMaxPathsCount : count;
}

// The three kinds of sample data parameter; the first one switched on applies.
void ReadSpecialDataParameter(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    // The tests run in sequence, so is_file_indexer hides the other two kinds when several are on.
    // The chosen branch replaces whatever mDefaultValue held before.
    if (IsOn(context, "is_file_indexer"))
    {
        descriptor.mFlags |= kIsFileIndexer | kVariableSize;
        // A variable-size value may not go to the processor. mTransmittedToProcessor must
        // therefore be decided before this function runs, as it is only checked here.
        if (descriptor.mTransmittedToProcessor)
            THROW_EXCEPTION(context.mName +
                            ": file indexer param MUST have transmittedtoprocessor=\"0\"");
        descriptor.mDefaultValue = StoredValue(FilePathIndexer(-1, -1, ReadMaxPathsCount(context)).SaveToString());
    }
    else if (IsOn(context, "is_audio_sample_object"))
    {
        descriptor.mFlags |= kIsAudioSampleObject | kVariableSize;
        if (descriptor.mTransmittedToProcessor)
            THROW_EXCEPTION(context.mName +
                            ": audio sample object param MUST have "
                            "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"");
        descriptor.mDefaultValue = StoredValue(AudioSampleForm::Save(std::string(), -1, -1));
    }
    else if (IsOn(context, "is_audio_sample_path"))
    {
        // This kind has a fixed size of kSamplePathSize bytes, so kVariableSize is not set and
        // transmission is not restricted. The braces zero the whole array, which makes the default
        // an empty path.
        descriptor.mFlags |= kIsAudioSamplePath;
        const std::array<uint8_t, kSamplePathSize> zeros{};
        descriptor.mDefaultValue = ParamValue(zeros.data(), zeros.size());
    }
}
} // namespace

// The order of calls is part of the contract: ReadHostFlags comes before ReadStorageFlags so that
// storage attributes can override the meter defaults, and ReadOptimizedStorage comes after it
// because it needs the final kIgnoreOnLoad bit.
void ParamTagSteps::ReadParamFlags(ParamDescriptor& descriptor, const SParamTagContext& context,
                                   const IHostInfo& hostInfo)
{
    ReadHostFlags(descriptor, context, hostInfo);
    if (const XmlTools::Attribute* unit = Text::Find(context.mElement, "unit"))
    {
        const std::string text = Text::Text(unit);
        // The word "noUnit" is stored as an empty unit; without the attribute mUnit is not
        // touched.
        descriptor.mUnit = text == "noUnit" ? std::string() : text;
    }
    ReadStorageFlags(descriptor, context);
    ReadOptimizedStorage(descriptor, context);
    if (const XmlTools::Attribute* stream = Text::Find(context.mElement, "stream"))
    {
        // std::stoi throws when the text does not start with a number, so mIsStream is set only
        // once an index has been parsed.
        descriptor.mStreamIndex = std::stoi(Text::Text(stream));
        descriptor.mIsStream = true;
    }
    if (const XmlTools::Attribute* mono = Text::Find(context.mElement, "hide-on-mono"))
        SetFlag(descriptor, kHideOnMono, ReadBool(context, mono));
    ReadSpecialDataParameter(descriptor, context);
    if (const XmlTools::Attribute* factor = Text::Find(context.mElement, "rpnscalefactor"))
    {
        const float value = Text::LeadingNumber(Text::Text(factor));
        // A zero factor is ignored and the descriptor keeps the factor it had.
        if (value != 0.0f)
            descriptor.mRpnScaleFactor = value;
    }
}
} // namespace WrapperLib
