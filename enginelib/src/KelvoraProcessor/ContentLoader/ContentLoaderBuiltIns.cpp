/*
 * Adds the parameters the engine supplies itself, next to those a description declares.
 * AddVstReservedParameters covers program changes, navigation, MPE and MIDI CC helpers;
 * AddBuiltInInternalParameters covers settings, hardware displays and host details. Both build
 * descriptors from small factories and pass them to the ParametersParsingHelper, taking part of
 * the names from the BuiltInParameterNames tables. Both need the main processor to be registered
 * in ProcessorDescriptors first, or RequireMainProcessorId throws. Item lists are created through
 * the shared mDescriptors.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/BuiltInParameterNames.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/MidiControllerSpace.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cstring>

namespace WrapperLib
{
namespace
{
constexpr const char* kDescription = "description";
// Passed in place of a channel number for bindings that are not tied to one channel.
constexpr int32_t kAnyChannel = -1;

using Kelvora::MappingTools::PotardMapping;

PotardMapping LinearMapping(float min, float max)
{
    return PotardMapping(1, -1, min, max, 1.0f, 0.5f);
}

// The file name without folder and extension.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder name cannot shorten the result.
    // The last dot counts: "x/Klavro.v2.xml" gives "Klavro.v2".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// A list with automatic values 0, 1, 2...
void FillItems(ItemList& list, const std::vector<std::string>& texts)
{
    list.mTexts = texts;
    list.mProcessorValues.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        list.mProcessorValues[i] = static_cast<int32_t>(i);
}

// Starting point for parameters the processor is not sent. Callers change further fields
// afterwards, and "GUI Visible" even turns the transmission back on.
ParamDescriptor NotTransmitted(const std::string& name, float value, uint64_t flags)
{
    ParamDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mDisplayName = name;
    descriptor.mDefaultValue = ParamValue(value);
    descriptor.mFlags = flags;
    descriptor.mTransmittedToProcessor = false;
    return descriptor;
}

// The default becomes a block of size zero bytes, replacing the float that NotTransmitted has set.
ParamDescriptor ZeroedData(const std::string& name, uint64_t size, uint64_t flags)
{
    ParamDescriptor descriptor = NotTransmitted(name, 0.0f, flags);
    const std::vector<uint8_t> zeros(size, 0);
    descriptor.mDefaultValue = ParamValue(zeros.data(), size);
    return descriptor;
}

// Both ends are included, so 0 to 127 gives 128 texts. last must stay below the largest uint32_t,
// or i would wrap and the loop would not end.
std::vector<std::string> NumberTexts(uint32_t first, uint32_t last)
{
    std::vector<std::string> texts;
    for (uint32_t i = first; i <= last; ++i)
        texts.push_back(std::to_string(i));
    return texts;
}
} // namespace

// The lookup yields a reference in either case, so an empty instance name is the sign of a missing
// processor.
int32_t ContentLoader::RequireMainProcessorId(const ParametersParsingHelper& helper)
{
    const ProcessorDescriptor& main =
        CSingleton<ProcessorDescriptors>::Instance()->FindByInstanceName(helper.mMainProcessorInstanceName);
    if (main.mProcessorInstanceName.empty())
        THROW_EXCEPTION("No main processor !");
    return main.mProcessorId;
}

// Binds names to controllers and adds no descriptors.
void ContentLoader::MapReservedControllers()
{
    for (const SReservedController& reserved : BuiltInParameterNames::kReservedControllers)
        mDescriptors->SetReservedParam(reserved.mName, reserved.mController);
}

// The channel in the name counts from 0. Each call makes its own list of 128 programs, in which
// the text "5" has the value 5.
ParamDescriptor ContentLoader::MakeProgramChangeDescriptor(uint32_t channel)
{
    ParamDescriptor descriptor = NotTransmitted("VST_ProgramChange_" + std::to_string(channel), 0.0f,
                                                kIgnoreOnLoad);
    descriptor.mVstFlags = kVstProgramChange;
    descriptor.mVstUnitId = 1;
    descriptor.mItemList = mDescriptors->CreateItemList();
    FillItems(*descriptor.mItemList, NumberTexts(0, 127));
    descriptor.mHasItems = true;
    return descriptor;
}

// The MIDI CC helpers come last and are left out unless helper.mMainInstrument is set. A missing
// main processor throws after the program change and navigation parameters have been added.
void ContentLoader::AddVstReservedParameters(ParametersParsingHelper& helper)
{
    for (uint32_t channel = 0; channel < kMidiChannels; ++channel)
        helper.AddDescriptor(MakeProgramChangeDescriptor(channel), false);

    // One working descriptor, changed between additions: each addition is one copy.
    ParamDescriptor working = NotTransmitted("", 0.5f, kIgnoreOnLoad);
    working.mVstFlags = kVstHiddenReadOnly;
    // For this one file name, table rows with an mUnusedName take that name and lose their MIDI
    // assignment.
    const bool renamed = BaseName(mFilePath) == "Klavro";
    for (const SNavigationParam& row : BuiltInParameterNames::kNavigationParams)
    {
        // The working descriptor keeps the change, so this row and those after it default to 0,
        // and those before it to 0.5. The order of the table therefore matters.
        if (std::strcmp(row.mName, "Previous Preset") == 0)
            working.mDefaultValue = ParamValue(0.0f);
        const bool unused = renamed && row.mUnusedName != nullptr;
        working.mName = unused ? row.mUnusedName : row.mName;
        working.mDisplayName = unused ? row.mUnusedName : row.mDisplayName;
        working.mFlags = kIgnoreOnLoad | (row.mMidiAssignable && !unused ? kMidiAssignable : 0);
        helper.AddDescriptor(working, false);
    }

    const int32_t mainProcessor = RequireMainProcessorId(helper);
    // Reused for the MPE parameters, which go to the main processor, unlike the ones above.
    ParamDescriptor mpe;
    mpe.mTransmittedToProcessor = true;
    mpe.mProcessorId = mainProcessor;
    mpe.mVstFlags = kVstMidiCCHelper;
    mpe.mFlags = kIgnoreOnLoad;
    mpe.mDefaultValue = ParamValue(0.5f);
    for (const SMpeFamily& family : BuiltInParameterNames::kMpeFamilies)
    {
        mpe.mMapping = LinearMapping(family.mMin, 1.0f);
        for (uint32_t channel = 0; channel < kMidiChannels; ++channel)
        {
            // Channels count from 0 here, while the names of the CC helpers below count from 1.
            mpe.mName = family.mPrefix + std::to_string(channel);
            mpe.mDisplayName = mpe.mName;
            mpe.mProcessorParamName = mpe.mName;
            helper.AddDescriptor(mpe, false);
            mDescriptors->SetChannelControllerParam(mpe.mName, static_cast<int32_t>(channel),
                                                    family.mController);
        }
    }
    // The mapping left by the last family applies here too, so reordering kMpeFamilies can change
    // this parameter's range.
    mpe.mName = "MPE_GlobalBrightness";
    mpe.mDisplayName = mpe.mName;
    mpe.mProcessorParamName = mpe.mName;
    helper.AddDescriptor(mpe, false);
    mDescriptors->SetChannelControllerParam(mpe.mName, kAnyChannel, 74);
    // Pitch bend and aftertouch are not control change messages, so their numbers lie above the
    // MIDI controller range of 0 to 127.
    mDescriptors->SetChannelControllerParam("VST3_PitchBend", kAnyChannel, 129);
    mDescriptors->SetChannelControllerParam("VST3_AfterTouch", kAnyChannel, 128);

    if (!helper.mMainInstrument)
        return;
    ParamDescriptor helperParam = NotTransmitted("", -1.0f, 0);
    helperParam.mResetValueNorm = -1.0f;
    helperParam.mVstFlags = kVstMidiCCHelper;
    // The controller is the inner loop, so one channel's helpers are added in a row: "MIDI CC
    // helper 0 [1]", "MIDI CC helper 1 [1]" and so on.
    for (uint32_t channel = 1; channel <= kMidiChannels; ++channel)
        for (uint32_t controller = 0; controller < InstrumentParamDesc::kMidiCCHelpersPerChannel; ++controller)
        {
            helperParam.mName = "MIDI CC helper " + std::to_string(controller) + " [" +
                                std::to_string(channel) + "]";
            helperParam.mDisplayName = helperParam.mName;
            helper.AddDescriptor(helperParam, true);
        }
}

// Has to run after the description's own parameters are registered, since addChecked can find just
// the names mDescriptors knows by then. The first five parameters go through that check; the later
// ones are added without it.
void ContentLoader::AddBuiltInInternalParameters(ParametersParsingHelper& helper)
{
    // Looked up first, so a missing main processor throws before a parameter is added.
    const int32_t mainProcessor = RequireMainProcessorId(helper);
    CLog& log = *CSingleton<CLog>::Instance();

    // Takes the descriptor by value, so a caller's variable stays as it was. Empty items mean that
    // no item list is created.
    auto add = [&](ParamDescriptor descriptor, const std::vector<std::string>& items) {
        if (!items.empty())
        {
            descriptor.mItemList = mDescriptors->CreateItemList();
            FillItems(*descriptor.mItemList, items);
            descriptor.mHasItems = true;
        }
        helper.AddDescriptor(std::move(descriptor), false);
    };
    // The description may declare these itself; its own declaration wins.
    auto addChecked = [&](ParamDescriptor descriptor, const std::vector<std::string>& items) {
        if (mDescriptors->GetParamIdByName(descriptor.mName))
        {
            log.Log(kDescription, CLog::kWarning, "Internal parameter ", descriptor.mName,
                    " is automatically added on the ContentLoader - please remove it from the "
                    "param xml file");
            return;
        }
        add(std::move(descriptor), items);
    };

    // "All" takes value 0, which makes the value equal to the channel number for 1 to 16.
    std::vector<std::string> channels{"All"};
    for (const std::string& number : NumberTexts(1, 16))
        channels.push_back(number);

    addChecked(NotTransmitted("CPU", 0.0f, kNotSetModified), {});
    addChecked(NotTransmitted("MIDI Channel", 0.0f, kSavedInState | kSavedInPrefFile), channels);
    addChecked(NotTransmitted("MIDI Assign", 0.0f, kNotSetModified | kIgnoreOnLoad), {"Off", "On"});
    addChecked(ZeroedData("ParamIdMidiAssignmentChanged", 24, kNotSetModified | kIgnoreOnLoad), {});
    addChecked(NotTransmitted("CurrentParamIdSelectedForMidiCCAssignment", -1.0f,
                              kNotSetModified | kIgnoreOnLoad),
               {});

    if (mPresetHostParams)
    {
        // The default is the raw bytes of an integer -1, not a float.
        const int32_t unmapped = -1;
        ParamDescriptor mapped = NotTransmitted("", 0.0f, kSavedInState | kSavedInPreset);
        mapped.mDefaultValue = ParamValue(&unmapped, sizeof(unmapped));
        mapped.mIsMappingParam = true;
        // Two prefixes with numbers 0 to 19 give 40 parameters, from "__Mapped__0" to
        // "__HW_Mapped__19".
        for (const char* prefix : {"__Mapped__", "__HW_Mapped__"})
            for (int n = 0; n < 20; ++n)
            {
                mapped.mName = prefix + std::to_string(n);
                mapped.mDisplayName = mapped.mName;
                helper.AddDescriptor(mapped, false);
            }
    }

    ParamDescriptor controller = NotTransmitted("MIDI Controller", 0.5f, kIgnoreOnLoad);
    controller.mVstFlags = kVstReadOnly;
    // Without controller names the vector would be empty and add would create no list, so "None"
    // stands in as the single item.
    add(controller, mControllerNames.empty() ? std::vector<std::string>{"None"} : mControllerNames);
    ParamDescriptor controllerName = ZeroedData("MidiControllerName", 32, kSavedInState | kNotSetModified);
    controllerName.mVstFlags = kVstReadOnly;
    add(controllerName, {});
    add(ZeroedData("Hardware Display", 32, kNotSetModified), {});
    add(NotTransmitted("Preview Mode", 0.0f, kNotSetModified), {});
    // "Off" is value 0, and "Btn1" to "Btn9" are 1 to 9.
    std::vector<std::string> buttons{"Off"};
    for (int i = 1; i <= 9; ++i)
        buttons.push_back("Btn" + std::to_string(i));
    add(NotTransmitted("Hardware TastroTwo Filter Display", 0.0f, kNotSetModified), buttons);
    add(NotTransmitted("Hardware TastroTwo Filter Mode", 0.0f, kNotSetModified), {"Category", "Preset"});

    ParamDescriptor guiVisible = NotTransmitted("GUI Visible", 0.0f, kNotSetModified);
    // The one parameter in this method that is sent to the processor, so it needs the processor's
    // id and a parameter name there.
    guiVisible.mTransmittedToProcessor = true;
    guiVisible.mProcessorId = mainProcessor;
    guiVisible.mProcessorParamName = guiVisible.mName;
    add(guiVisible, {});

    ParamDescriptor minimalistic = NotTransmitted("Minimalistic View", 0.0f, kSavedInPrefFile | kNotSetModified);
    minimalistic.mProcessorParamName = minimalistic.mName;
    add(minimalistic, {"Off", "Test1", "Test2", "Test3"});

    ParamDescriptor hostType = NotTransmitted("PluginHostType", 0.0f, kNotSetModified);
    hostType.mProcessorParamName = hostType.mName;
    // The value is a position in this list, so a name inserted in the middle shifts the values
    // after it.
    add(hostType, BuiltInParameterNames::HostTypeNames());
}
} // namespace WrapperLib
