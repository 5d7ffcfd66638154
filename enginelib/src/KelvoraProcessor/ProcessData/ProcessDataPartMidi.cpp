// Audio side: one MIDI packet into a slot's block; the part slots apply their channel, key
// range and transposition, read from slot 0's mandatory parameters.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"

#include "basictools/Log.h"

namespace WrapperLib
{
namespace
{
constexpr uint32_t kPartSettingStride = kMandatorySlot2LowNote - kMandatorySlot1LowNote;

// A part's settings as item indices; the defaults let every note through unchanged.
struct SPartSettings
{
    int32_t mChannel = 0; // 0: every channel, else channel + 1
    int32_t mLowNote = 0;
    int32_t mHighNote = 127;
    int32_t mTranspose = 0;
    int32_t mOctave = 0;
};
} // namespace

void ProcessDataManager::AppendMidiPacket(uint32_t slot, Processor::KelvoraProcessData& block,
                                          const Processor::KelvoraMIDIPacket& packet)
{
    // The counts that feed this array are bounded by its size; kept as a last guard.
    if (block.mMidiPacketNumber >= kMidiPacketCapacity)
        return;
    mSlotQueues->mMidiPackets[slot][block.mMidiPacketNumber++] = packet;
}

void ProcessDataManager::ProcessMidiEventInSlots(uint32_t slot, Processor::KelvoraProcessData& block,
                                                 const Processor::KelvoraMIDIPacket& packet, bool fromQueue)
{
    if (slot >= kProcessDataSlotCount)
        return;
    if (slot == 0)
    {
        AppendMidiPacket(slot, block, packet);
        return;
    }
    // Only slots 1 and 2 have part settings.
    if (mController == nullptr || slot > 2 || !mController->HasInstrument(slot))
    {
        CSingleton<CLog>::Instance()->Log("parameters", CLog::kDebug, PROCESS_DATA_POSITION("ProcessMidiEventInSlots"),
                                          "No instrument on slot ", slot, ", can't process midi events.");
        return;
    }

    SPartSettings part;
    const uint32_t first = kMandatorySlot1LowNote + (slot - 1) * kPartSettingStride;
    GetMandatoryParamItemIndex(part.mChannel, first + (kMandatorySlot1MidiChannel - kMandatorySlot1LowNote), false);
    GetMandatoryParamItemIndex(part.mLowNote, first, false);
    GetMandatoryParamItemIndex(part.mHighNote, first + (kMandatorySlot1HighNote - kMandatorySlot1LowNote), false);
    GetMandatoryParamItemIndex(part.mTranspose, first + (kMandatorySlot1Transpose - kMandatorySlot1LowNote), true);
    GetMandatoryParamItemIndex(part.mOctave, first + (kMandatorySlot1TransposeOctave - kMandatorySlot1LowNote),
                               true);

    // On-screen keyboard notes carry no channel of their own: they take the part's.
    const int32_t channel = fromQueue ? (part.mChannel == 0 ? 0 : part.mChannel - 1) : (packet.mStatus & 0x0F);
    IProcessMapping* mapping = mController->GetProcessMapping();
    if (mapping != nullptr && mapping->IsAssignModeOn(0))
        return;

    const uint32_t note = packet.mData1;
    const uint8_t type = packet.mStatus & 0xF0;
    const bool noteOn = type == 0x90 && packet.mData2 != 0;
    const bool noteOff = type == 0x80 || (type == 0x90 && packet.mData2 == 0);
    if (noteOn && (static_cast<int32_t>(note) < part.mLowNote || static_cast<int32_t>(note) > part.mHighNote))
        return;
    if (part.mChannel != 0 && channel != part.mChannel - 1)
        return;
    if (note >= 128)
        return;

    uint8_t target = static_cast<uint8_t>(static_cast<int32_t>(note) + part.mTranspose + 12 * part.mOctave);
    uint8_t& started = mPartNoteMap[slot][note];
    if (noteOn)
        started = target;
    else if (started != kNoPartNote && started != target)
    {
        // Whatever the transposition is now, a note's events follow the note its note-on started;
        // only the note-off ends that.
        target = started;
        if (noteOff)
            started = kNoPartNote;
    }
    if (target >= 128)
        return;

    Processor::KelvoraMIDIPacket sent = packet;
    sent.mData1 = target;
    if (type != 0xA0)
        sent.mStatus = static_cast<uint8_t>((noteOn ? 0x90 : 0x80) | channel);
    AppendMidiPacket(slot, block, sent);
}
} // namespace WrapperLib
