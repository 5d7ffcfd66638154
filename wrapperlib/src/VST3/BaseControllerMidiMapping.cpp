// The host's question which parameter stands for a MIDI controller: a named reserved
// controller, an MPE parameter, a part-only twin or the generic helper of the controller.

#include "wrapperlib/src/VST3/BaseController.h"

#include "enginelib/src/Params/MidiControllerSpace.h"
#include "jucekelvoralib/src/Preset/IPresetManager.h"

#include "basictools/Log.h"

#include <cmath>
#include <cstring>
#include <map>

namespace WrapperLib
{
namespace
{
// Answers the host by trying the sources from the most specific to the most general: the MPE
// table, the reserved controllers with their part-only twins, and last the generic helper id. A
// source either decides the answer or lets the next one try, so their order matters. The settings
// that steer this are read afresh from parameters on each call through ReadParamFloat and
// SelectedItem, and a change to them alters the next answer. The helper id built at the end is the
// one DecodeMidiHelperChange takes apart again when the controller moves.
constexpr uint32_t kSlot1MidiChannelEntry = 31;
constexpr uint32_t kSlot2MidiChannelEntry = 36;
constexpr uint32_t kMpeEnabledEntry = 39;
constexpr uint32_t kMpeGlobalChannelEntry = 40;
constexpr uint32_t kMpeNoteChannelsEntry = 41;
constexpr uint32_t kMpeSlideCCEntry = 42;
constexpr int32_t kMidiChannelIndex = 5;
constexpr int32_t kMidiAssignIndex = 2;

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }
} // namespace

// Returns -1 for a missing id, a missing parameter or data of the wrong size. The on/off tests in
// this code compare with "greater than", so a missing switch reads as off.
float BaseController::ReadParamFloat(int32_t paramId)
{
    if (paramId == -1)
        return -1.0f;
    ParamInterface* parameter = LookUpParam(static_cast<uint32_t>(paramId));
    if (parameter == nullptr)
        return -1.0f;
    const ParamValue& value = parameter->GetValue();
    if (value.IsFloat())
        return value.GetFloat();
    const void* data = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(data, size);
    // Data of exactly four bytes is taken as a float, copied with memcpy because the pointer need
    // not be aligned for one.
    if (size != sizeof(float) || data == nullptr)
        return -1.0f;
    float out = 0.0f;
    std::memcpy(&out, data, sizeof(float));
    return out;
}

namespace
{
// The selected item k = min(trunc(v * n), n - 1) of a list of n items; -1 without items.
int32_t SelectedItem(const InstrumentParamDescProxy& descriptors, int32_t paramId, float value)
{
    if (paramId == -1)
        return -1;
    const int32_t count = static_cast<int32_t>(
        descriptors.GetDescriptorFromParamId(static_cast<uint32_t>(paramId)).GetItemTexts().size());
    if (count < 1)
        return -1;
    // With 17 items, 0.5 gives 8.5 and so item 8, while 1.0 gives 17 and is held at 16. The -1 of
    // an unreadable parameter ends as item 0.
    const int32_t item = static_cast<int32_t>(std::trunc(value * static_cast<float>(count)));
    return Clamp(item, 0, count - 1);
}

// The slot-local id of the table's reserved parameter for the controller; false without one.
bool FindReservedParam(const InstrumentParamDesc* table, uint32_t controller, uint32_t& outId)
{
    if (table == nullptr)
        return false;
    const std::map<int32_t, uint32_t>& reserved = table->GetReservedParams();
    const auto found = reserved.find(static_cast<int32_t>(controller));
    if (found == reserved.end())
        return false;
    outId = found->second;
    return true;
}
} // namespace

// Item 0 stands for all channels, also when there is no list; item n is channel n - 1, the
// numbering that HandleProgramChange tests.
int32_t BaseController::GetMidiChannelItem()
{
    const int32_t id = mControllerInternalParamIds[0][kMidiChannelIndex];
    const int32_t item = SelectedItem(mDescProxy, id, ReadParamFloat(id));
    return item < 0 ? 0 : item;
}

Steinberg::tresult PLUGIN_API BaseController::getMidiControllerAssignment(Steinberg::int32 busIndex,
                                                                          Steinberg::int16 channelNumber,
                                                                          Steinberg::Vst::CtrlNumber controllerNumber,
                                                                          Steinberg::Vst::ParamID& id)
{
    // No exception may cross the plug-in interface into the host, so both handlers log it and the
    // call ends with kResultFalse.
    try
    {
        // The host asks for every controller in a row: the line is formatted only when wanted.
        CLog& log = *CLog::Instance();
        if (log.IsEnabled("midi", CLog::kInfo))
            log.Log("midi", CLog::kInfo, "BaseController::getMidiControllerAssignment : Move a midi controller");
        // Limits are tested unsigned: a negative number fails them all.
        const uint32_t channel = static_cast<uint16_t>(channelNumber);
        const uint32_t controller = static_cast<uint16_t>(controllerNumber);
        const int32_t* mandatory = mMandatoryParamIds[0].data();
        const bool mpe = ReadParamFloat(mandatory[kMpeEnabledEntry]) > 0.5f;
        const int32_t k = GetMidiChannelItem();
        // With item 3 only channel 2 gets an answer. MPE switches this filter off because it
        // spreads its notes over several channels.
        if (k >= 1 && !mpe && channel != static_cast<uint32_t>(k - 1))
            return Steinberg::kResultFalse;
        // The host asks for every channel and controller in a row: the main table is found
        // once, and its reserved controllers are read directly (the proxy's question logs each
        // controller without one).
        const InstrumentParamDesc* table = mDescProxy.GetCachedTable(0);
        // The table is fetched in full only when none is cached and the instrument exists; it may
        // stay null, which both later users of it test for.
        if (table == nullptr && mDescProxy.HasInstrument(0))
            table = &mDescProxy.GetInstrumentParamDesc(0);

        // Other buses skip MPE and the reserved controllers and can reach the generic helpers
        // alone.
        if (busIndex == 0)
        {
            bool ordinary = false;
            if (mpe)
            {
                const int32_t globalId = mandatory[kMpeGlobalChannelEntry];
                // The global channel sits at one end of the sixteen: 15 when the switch is on, 0
                // when it is off or missing.
                const uint32_t global = globalId != -1 && ReadParamFloat(globalId) > 0.5f ? 15 : 0;
                const int32_t slideId = mandatory[kMpeSlideCCEntry];
                // The setting covers controllers 0 to 119: 0.5 gives 60, and 1.0 gives 120, which
                // is held at 119. Without the parameter the slide is 74.
                const uint32_t slide = slideId == -1 ? 74
                                                     : static_cast<uint32_t>(Clamp(
                                                           static_cast<int32_t>(ReadParamFloat(slideId) * 120.0f), 0, 119));
                const int32_t notesId = mandatory[kMpeNoteChannelsEntry];
                // Gives 1 to 15 note channels: 0.5 * 15 is 7.5, cut to 7, plus 1 makes 8; 1.0 is
                // held at 14 and makes 15.
                const uint32_t notes =
                    notesId == -1 ? 15
                                  : static_cast<uint32_t>(
                                        Clamp(static_cast<int32_t>(ReadParamFloat(notesId) * 15.0f), 0, 14) + 1);
                // The note channels lie next to the global one. With 4 of them, channels 0 to 4
                // pass when the global channel is 0, and channels 11 to 15 when it is 15.
                if (global == 0 ? channel > notes : channel < 15 - notes)
                    return Steinberg::kResultFalse;
                // Once the slide is moved to another controller, 74 loses its special meaning and
                // goes past the MPE and reserved lookups to its generic helper.
                ordinary = controller == 74 && slide != 74;
                if (!ordinary)
                {
                    // The table is keyed by role: -1 stands for the global channel and 74 for the
                    // slide. With the slide on controller 1, a question for controller 1 on
                    // channel 3 looks up channel 3, controller 74.
                    const int32_t keyChannel = channel == global ? -1 : static_cast<int32_t>(channel);
                    const int32_t keyController = controller == slide ? 74 : static_cast<int32_t>(controller);
                    uint32_t found = 0;
                    if (mDescProxy.GetChannelControllerParam(0, keyChannel, keyController, found) == 0)
                    {
                        id = found;
                        return Steinberg::kResultTrue;
                    }
                }
            }
            uint32_t reserved = 0;
            if (!ordinary && FindReservedParam(table, controller, reserved))
            {
                const int32_t part1 = mandatory[kSlot1MidiChannelEntry];
                const int32_t part2 = mandatory[kSlot2MidiChannelEntry];
                // Without a channel setting for both parts there is nothing to tell them apart, so
                // the shared parameter answers.
                if (part1 == -1 || part2 == -1)
                {
                    id = reserved;
                    return Steinberg::kResultTrue;
                }
                // A part listens to all channels with item 0 or without a list, otherwise to
                // channel item - 1.
                const auto listens = [&](int32_t partId) {
                    const int32_t item = SelectedItem(mDescProxy, partId, ReadParamFloat(partId));
                    return item <= 0 || static_cast<uint32_t>(item - 1) == channel;
                };
                const bool first = listens(part1);
                const bool second = listens(part2);
                if (first && second)
                {
                    id = reserved;
                    return Steinberg::kResultTrue;
                }
                if (!first && !second)
                    return Steinberg::kResultFalse;
                // If part 1 is on channel 0 and part 2 on channel 1, a question for channel 0
                // leads to the twin named "OnlySlot1_" plus the shared name, channel 1 to
                // "OnlySlot2_", and channel 5 was refused above.
                const std::string twin =
                    std::string(first ? "OnlySlot1_" : "OnlySlot2_") + GetParamDescriptor(reserved).mName;
                uint32_t twinId = 0;
                // A controller meant for one part only must not reach a parameter that does
                // not exist.
                if (!mDescProxy.FindSlotParamIdByName(0, twin, twinId))
                    return Steinberg::kResultFalse;
                id = twinId;
                return Steinberg::kResultTrue;
            }
        }

        // These limits protect the id formula below: a controller number past the block would land
        // on a helper of the next channel.
        if (controller >= kControllersPerChannel || channel > 15)
            return Steinberg::kResultFalse;
        const uint32_t first = table == nullptr ? kInvalidParamId : table->GetFirstMIDICCHelperVstIndex();
        if (first == kInvalidParamId)
            return Steinberg::kResultFalse;
        // Controller 7 on channel 2 gives first + 2 * kControllersPerChannel + 7.
        id = first + channel * kControllersPerChannel + controller;
        // A multi made from a single keeps the single's controllers.
        if (mPresetManager != nullptr &&
            JuceKelvoraLib::IPresetManager::IsHostProductInstrument(
                mPresetManager->GetEditedPreset().mPreset.mId.mInstrumentIndex) &&
            !mPresetManager->GetEditedPreset().mPreset.mId.mTransientFlag2)
        {
            int32_t target = -1;
            float low = 0.0f;
            float high = 1.0f;
            bool relative = false;
            int32_t mode = 0;
            GetAssignmentForCC(static_cast<int32_t>(controller), static_cast<int32_t>(channel), target, low, high,
                               relative, mode, true);
            const bool learnOn = ReadParamFloat(mControllerInternalParamIds[0][kMidiAssignIndex]) > 0.0f;
            // While learning is on the refusal below is skipped, so the controller still reaches
            // the plug-in and can be learned.
            if (target != -1 && static_cast<uint32_t>(target) / 60000 == 0 && !learnOn)
            {
                const ParamDescriptor& descriptor = GetParamDescriptor(static_cast<uint32_t>(target));
                // id has already been written here, but it has no meaning to the host together
                // with kResultFalse.
                if (!descriptor.mMappable && (descriptor.mFlags & kSavedInPreset) != 0)
                    return Steinberg::kResultFalse;
            }
        }
        return Steinberg::kResultTrue;
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("midi", CLog::kError, "getMidiControllerAssignment: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("midi", CLog::kError, "getMidiControllerAssignment failed");
    }
    // Reached only after an exception, since each path through the try block returns.
    return Steinberg::kResultFalse;
}
} // namespace WrapperLib
