// The message thread's road to the processors: notes for the on-screen keyboard, values and
// data parameters through the rings once audio runs, straight to the handlers before.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace WrapperLib
{
namespace
{
constexpr const char* kPushOperation = "PushParamDataFromProcessorNotify";
constexpr uint32_t kKeyboardKeyCount = 128;
} // namespace

// The checks run from id to slot, descriptor, size and ring index, since each step relies on the
// one before. False means that nothing was handed over.
bool ProcessDataManager::PushParamDataFromProcessorNotify(uint32_t paramId, const void* data,
                                                          uint64_t size, IProcessorSlots& slots)
{
    CLog* log = CSingleton<CLog>::Instance();
    if (!mSetUp.load())
    {
        log->Log("message", CLog::kError, PROCESS_DATA_POSITION(kPushOperation),
                 "you need to call setup first to use the base processor ptr");
        // Nothing below can work without the controller.
        if (mController == nullptr)
            return false;
    }

    uint32_t slot = 0;
    if (!mController->GetSlotIdFromParamId(paramId, slot))
    {
        const uint32_t slot_id = slot;
        log->Log("internal", CLog::kError, PROCESS_DATA_POSITION(kPushOperation), "out of range param id ",
                 paramId, LOG_VAR(slot_id));
        return false;
    }
    const ParamDescriptor& descriptor = mController->GetDescriptorFromParamId(paramId);
    // An empty name marks a parameter that has no descriptor, so the empty case ends here before
    // any other field is used.
    if (descriptor.mName.empty())
    {
        log->Log("internal", CLog::kError, PROCESS_DATA_POSITION(kPushOperation),
                 "message could not be delivered because descriptor does not exist for param ",
                 descriptor.mName);
        return false;
    }

    // The kind of the default value picks the route at the end: a float goes to
    // PushValueParameter, anything else to PushDataParameter.
    const bool isValue = descriptor.mDefaultValue.IsFloat();
    // A value must carry its float; reading past a shorter buffer is never right.
    const bool valueReadable = data != nullptr && size >= sizeof(float);
    // Copied bytewise because data may not be aligned for a float. It stays 0 when the buffer is
    // unreadable, and both later uses test valueReadable first.
    float value = 0.0f;
    if (valueReadable)
        std::memcpy(&value, data, sizeof value);

    // Parameters the processor doesn't receive can still be keys of the on-screen keyboard. Any
    // other one is logged and reported as true, so the caller doesn't take it for a failure.
    if (!descriptor.mTransmittedToProcessor)
    {
        if (valueReadable && PushKeyboardNote(slot, paramId, value))
            return true;
        log->Log("internal", CLog::kInfo,
                 "this message is not handled yet for param ", descriptor.mName);
        return true;
    }

    // The default's size is an upper bound, not an exact match: with a 16-byte default, 12 bytes
    // pass, while 20 pass only with kVariableSize.
    const bool sizeFits = size <= descriptor.mDefaultValue.GetSize() || (descriptor.mFlags & kVariableSize) != 0;
    // A null pointer with size 0 is accepted for data parameters and stands for an empty block.
    if (!sizeFits || (isValue && !valueReadable) || (!isValue && size != 0 && data == nullptr))
    {
        log->Log("internal", CLog::kError, PROCESS_DATA_POSITION(kPushOperation),
                 "message and data size are not coherent for param ", descriptor.mName);
        return false;
    }
    // Both push methods index their ring array with slot unchecked, so the bound must hold before
    // either is called.
    if (slot >= kProcessDataSlotCount)
    {
        log->Log("process", CLog::kError, PROCESS_DATA_POSITION(kPushOperation), "Slot id not defined ", slot);
        return false;
    }
    if (!isValue)
        return PushDataParameter(slot, descriptor, data, size, slots);
    return PushValueParameter(slot, descriptor, value, slots);
}

bool ProcessDataManager::PushKeyboardNote(uint32_t slot, uint32_t paramId, float value)
{
    if (slot > 2)
        return false;
    // Internal ids carry bit 31, so only -1 itself means absent.
    const int32_t baseId = mController->GetKeyboardNoteBaseId(slot);
    // Compared unsigned because ids with bit 31 set would be negative as int32_t. With base
    // 0x80000100, id 0x8000013C gives key 0x3C, which is 60.
    const uint32_t base = static_cast<uint32_t>(baseId);
    if (baseId == -1 || paramId < base || paramId - base >= kKeyboardKeyCount)
        return false;

    // Rounded: a velocity written as v / 127 can land a hair below v, and must still arrive as v.
    const int32_t velocity = static_cast<int32_t>(std::lround(value * 127.0f));
    Processor::KelvoraMIDIPacket note{};
    // A velocity that rounds to 0 becomes a note-off: 0.003 gives 0.381, so 0 and 0x80, while 0.5
    // gives 63.5, so 64 and 0x90.
    note.mStatus = (velocity & 0xFF) != 0 ? 0x90 : 0x80;
    note.mData1 = static_cast<uint8_t>((paramId - base) & 0x7F);
    note.mData2 = static_cast<uint8_t>(velocity & 0x7F);
    note.mSampleOffset = 0;
    note.mLength = 3;

    // The main keyboard plays every slot; a full ring drops the note.
    const uint32_t first = slot;
    const uint32_t last = slot == 0 ? kProcessDataSlotCount - 1 : slot;
    for (uint32_t target = first; target <= last; ++target)
        mSlotQueues->mMidiInputQueue[target].push(note);
    // True says that the id was a key, not that a ring took the note.
    return true;
}

bool ProcessDataManager::PushDataParameter(uint32_t slot, const ParamDescriptor& descriptor,
                                           const void* data, uint64_t size, IProcessorSlots& slots)
{
    CLog* log = CSingleton<CLog>::Instance();
    log->Log("parameters", CLog::kInfo,
             "Controller::pushToProcessQueue Data (", descriptor.mName, ")");
    if (mController->IsAudioStarted())
    {
        // The ring carries only a pointer, so the bytes need a copy that outlives the caller's
        // buffer. An empty block still asks for one byte, because malloc(0) may return null and
        // would look like a failed allocation.
        void* copy = std::malloc(size == 0 ? 1 : size);
        if (copy == nullptr)
            return false;
        if (size != 0)
            std::memcpy(copy, data, size);
        log->Log("message", CLog::kDebug, PROCESS_DATA_POSITION(kPushOperation), " Push on message queue ",
                 descriptor.mName, " : data ");
        Processor::MessagePacket packet{descriptor.mProcessorParamIndex, {}, size, copy};
        // Once the push succeeds the copy belongs to the receiving side and must not be touched
        // here.
        if (mSlotQueues->mMessageInputQueue[slot].push(packet))
            return true;
        // A refused packet leaves the copy with this method, which would leak it otherwise.
        std::free(copy);
        log->Log("message", CLog::kError, kPushOperation,
                 " Push failed in mMessageInputQueue for param ", descriptor.mName);
        return false;
    }

    PlugInHandler* handler = GetHandler(slot, slots);
    // The handler takes a 32-bit size; without this test 4294967297 bytes would be passed on as 1.
    if (handler == nullptr || size > std::numeric_limits<uint32_t>::max())
        return false;
    uint32_t handedSize = static_cast<uint32_t>(size);
    return handler->SetParameterData(static_cast<uint32_t>(descriptor.mProcessorParamIndex), data,
                                     &handedSize);
}

bool ProcessDataManager::PushValueParameter(uint32_t slot, const ParamDescriptor& descriptor, float value,
                                            IProcessorSlots& slots)
{
    CLog* log = CSingleton<CLog>::Instance();
    Processor::ParameterPacket packet{-1, 0, 0.0f};
    // Unlike the data route, this one needs the handler even while audio runs, because the handler
    // builds the packet.
    PlugInHandler* handler = slot < slots.GetSlotCount() ? slots.GetSlotHandler(slot) : nullptr;
    if (handler == nullptr || !handler->CreateParameterPacket(descriptor, packet, value))
    {
        log->Log("message", CLog::kError, kPushOperation,
                 " CreateParamPacket failed for param ", descriptor.mName);
        return false;
    }
    log->Log("parameters", CLog::kInfo, "Controller::pushToProcessQueue (",
             descriptor.mName, ") ", packet.mValue);
    // Both routes deliver packet.mValue, the value CreateParameterPacket left, rather than the raw
    // argument.
    if (!mController->IsAudioStarted())
        return handler->SetParameterValue(static_cast<uint32_t>(descriptor.mProcessorParamIndex), packet.mValue);

    log->Log("message", CLog::kDebug, PROCESS_DATA_POSITION(kPushOperation), " Push on param queue ",
             descriptor.mName, " = ", packet.mValue);
    // Set after CreateParameterPacket, so these two fields override whatever it wrote there.
    packet.mIndex = descriptor.mProcessorParamIndex;
    packet.mSampleOffset = 0;
    if (mSlotQueues->mParamInputQueue[slot].push(packet))
        return true;
    log->Log("message", CLog::kError, kPushOperation,
             " Push failed in mParamInputQueue for param ", descriptor.mName);
    return false;
}
} // namespace WrapperLib
