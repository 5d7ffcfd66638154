#pragma once

// The binary contract between the host and the processor libraries, which are built and loaded
// separately: every record's size and offset, and every virtual operation's table slot, are
// fixed here and checked at compile time. Do not reorder declarations.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The interfaces' type information must be shared across the library boundary, so that the
// host's dynamic_cast finds the processor's versions even when both sides hide their symbols.
#define VEXO_PROCESSOR_INTERFACE __attribute__((visibility("default")))

namespace Processor
{
class IProcessorFactory;

// The library exports (unmangled, without arguments); the host owns the factory returned.
using GetProcessorFactoryFunction = IProcessorFactory* (*)();
using GetPreProcessorFactoryFunction = IProcessorFactory* (*)();
constexpr const char* kProcessorFactoryExport = "GetProcessorFactory";
constexpr const char* kPreProcessorFactoryExport = "GetPreProcessorFactory";

// Severities of IProcessorHandler::Log; any other value is a notice.
constexpr int kLogNotice = 0;
constexpr int kLogWarning = 1;
constexpr int kLogError = 2;

constexpr std::size_t kFactoryTextSize = 256;
constexpr std::size_t kParamNameSize = 256;

// ---------------------------------------------------------------------------------------------
// Records

// The processor's information record. Packed: the host copies only as many bytes as the
// interface version has (see InfoBytesForVersion) and keeps the rest 0. Trivial, so that it
// can be copied bytewise: value-initialise it ({}) to clear it.
struct __attribute__((packed)) ProcessorInfo
{
    uint32_t mParameterNumber;
    uint32_t mOutputNumber;
    uint32_t mInputNumber;
    uint32_t mFeedbackNumber;
    uint32_t mBlockSize;
    uint32_t mVersion;
    uint32_t mAuxInputNumber;        // version 4 and later
    uint8_t mRebufferedOutputEvents; // version 5 and later
};
static_assert(sizeof(ProcessorInfo) == 29);
static_assert(std::is_trivial_v<ProcessorInfo>);
static_assert(offsetof(ProcessorInfo, mParameterNumber) == 0);
static_assert(offsetof(ProcessorInfo, mOutputNumber) == 4);
static_assert(offsetof(ProcessorInfo, mInputNumber) == 8);
static_assert(offsetof(ProcessorInfo, mFeedbackNumber) == 12);
static_assert(offsetof(ProcessorInfo, mBlockSize) == 16);
static_assert(offsetof(ProcessorInfo, mVersion) == 20);
static_assert(offsetof(ProcessorInfo, mAuxInputNumber) == 24);
static_assert(offsetof(ProcessorInfo, mRebufferedOutputEvents) == 28);

constexpr std::size_t kInfoBytesUnversioned = 12; // no IProcessor_V2, or a version below 2
constexpr std::size_t kInfoBytesV2 = 24;          // versions 2 and 3
constexpr std::size_t kInfoBytesV4 = 28;
constexpr std::size_t kInfoBytesV5 = 29; // version 5 and later

// How many bytes of ProcessorInfo a processor of this interface version fills.
constexpr std::size_t InfoBytesForVersion(uint32_t version)
{
    return version >= 5 ? kInfoBytesV5
         : version == 4 ? kInfoBytesV4
         : version >= 2 ? kInfoBytesV2
                        : kInfoBytesUnversioned;
}

// One processor parameter, filled by IProcessor::GetParameterInfo. The host presets it
// (PresetParamInfo) and reads only the name and mValuesNb; the rest is the library's.
struct ProcessorParamInfo
{
    char mName[kParamNameSize];
    float mLibraryValue0;
    float mLibraryValue1;
    uint32_t mValuesNb; // values of a discrete parameter; 0 when continuous
    uint32_t mReserved0;
    int32_t mReserved1;
    uint64_t mReserved2; // after a 4-byte alignment gap
};
static_assert(sizeof(ProcessorParamInfo) == 288);
static_assert(offsetof(ProcessorParamInfo, mName) == 0);
static_assert(offsetof(ProcessorParamInfo, mLibraryValue0) == 256);
static_assert(offsetof(ProcessorParamInfo, mLibraryValue1) == 260);
static_assert(offsetof(ProcessorParamInfo, mValuesNb) == 264);
static_assert(offsetof(ProcessorParamInfo, mReserved0) == 268);
static_assert(offsetof(ProcessorParamInfo, mReserved1) == 272);
static_assert(offsetof(ProcessorParamInfo, mReserved2) == 280);

// The host's preset before each GetParameterInfo call (the alignment gap is cleared too).
inline void PresetParamInfo(ProcessorParamInfo& info)
{
    std::memset(&info, 0, sizeof info);
    info.mLibraryValue0 = 0.0f;
    info.mLibraryValue1 = 1.0f;
    info.mValuesNb = 0;
    info.mReserved0 = 0;
    info.mReserved1 = 1;
    info.mReserved2 = 0;
}

// One parameter value for the processor; index -1 marks an empty place.
struct ParameterPacket
{
    int32_t mIndex;
    int32_t mSampleOffset;
    float mValue;
};
static_assert(sizeof(ParameterPacket) == 12);
static_assert(offsetof(ParameterPacket, mIndex) == 0);
static_assert(offsetof(ParameterPacket, mSampleOffset) == 4);
static_assert(offsetof(ParameterPacket, mValue) == 8);

// A data parameter for the processor, and (same layout) an output data message of the
// processor.
struct MessagePacket
{
    int32_t mIndex;
    uint8_t mPadding[4];
    uint64_t mSize;
    void* mData;
};
static_assert(sizeof(MessagePacket) == 24);
static_assert(offsetof(MessagePacket, mIndex) == 0);
static_assert(offsetof(MessagePacket, mSize) == 8);
static_assert(offsetof(MessagePacket, mData) == 16);

struct KelvoraMIDIPacket
{
    uint8_t mStatus; // type in the high nibble, channel in the low nibble
    uint8_t mData1;
    uint8_t mData2;
    uint8_t mReserved0;
    int32_t mSampleOffset;
    uint32_t mLength; // 3 for channel messages
    uint32_t mReserved1;
};
static_assert(sizeof(KelvoraMIDIPacket) == 16);
static_assert(offsetof(KelvoraMIDIPacket, mStatus) == 0);
static_assert(offsetof(KelvoraMIDIPacket, mData1) == 1);
static_assert(offsetof(KelvoraMIDIPacket, mData2) == 2);
static_assert(offsetof(KelvoraMIDIPacket, mSampleOffset) == 4);
static_assert(offsetof(KelvoraMIDIPacket, mLength) == 8);

// The first fields of a processor data block, repeated for version 3 and later. 13 bytes of
// content and 3 of padding.
struct SBlockTransport
{
    int32_t mOffline; // 1 when the host renders offline
    float mSampleRate;
    float mTempo; // beats per minute
    uint8_t mPlaying;
};
static_assert(sizeof(SBlockTransport) == 16);
static_assert(offsetof(SBlockTransport, mOffline) == 0);
static_assert(offsetof(SBlockTransport, mSampleRate) == 4);
static_assert(offsetof(SBlockTransport, mTempo) == 8);
static_assert(offsetof(SBlockTransport, mPlaying) == 12);

// The processor data block of one processor and one audio block.
struct KelvoraProcessData
{
    SBlockTransport mTransport;
    float** mOutputs;
    float** mInputs; // null without main input
    int32_t mInputNumber;
    int32_t mOutputNumber;
    int32_t mSampleNumber;
    uint8_t mReserved0[4];
    uint32_t mMidiPacketNumber;
    uint8_t mPadding0[4];
    KelvoraMIDIPacket* mMidiPackets;
    uint32_t mParamPacketNumber;
    uint8_t mPadding1[4];
    ParameterPacket* mParamPackets;
    uint32_t mMessagePacketNumber;
    uint8_t mPadding2[4];
    MessagePacket* mMessagePackets;
    uint32_t mOutputParamNumber; // set by the processor
    uint8_t mPadding3[4];
    ParameterPacket* mOutputParams; // processor-owned
    uint32_t mOutputDataNumber;     // set by the processor
    uint8_t mPadding4[4];
    MessagePacket* mOutputData; // processor-owned
    uint32_t mMidiOutPacketNumber;
    uint8_t mPadding5[4];
    KelvoraMIDIPacket* mMidiOutPackets; // capacity kMidiOutCapacity
    float** mFeedbackStreams;           // one sample per frame of the block
    uint32_t mFeedbackNumber;
    SBlockTransport mTransportV3; // version 3 and later
    float mMusicalPosition;       // quarter notes; version 3 and later
    float** mAuxInputs;           // version 4 and later; null when none
    int32_t mAuxInputNumber;      // version 4 and later
    uint8_t mPadding6[4];
};
constexpr uint32_t kMidiOutCapacity = 256;
static_assert(sizeof(KelvoraProcessData) == 192);
static_assert(std::is_trivial_v<KelvoraProcessData>);
static_assert(offsetof(KelvoraProcessData, mTransport) == 0x00);
static_assert(offsetof(KelvoraProcessData, mTransport) + offsetof(SBlockTransport, mSampleRate) == 0x04);
static_assert(offsetof(KelvoraProcessData, mTransport) + offsetof(SBlockTransport, mTempo) == 0x08);
static_assert(offsetof(KelvoraProcessData, mTransport) + offsetof(SBlockTransport, mPlaying) == 0x0C);
static_assert(offsetof(KelvoraProcessData, mOutputs) == 0x10);
static_assert(offsetof(KelvoraProcessData, mInputs) == 0x18);
static_assert(offsetof(KelvoraProcessData, mInputNumber) == 0x20);
static_assert(offsetof(KelvoraProcessData, mOutputNumber) == 0x24);
static_assert(offsetof(KelvoraProcessData, mSampleNumber) == 0x28);
static_assert(offsetof(KelvoraProcessData, mMidiPacketNumber) == 0x30);
static_assert(offsetof(KelvoraProcessData, mMidiPackets) == 0x38);
static_assert(offsetof(KelvoraProcessData, mParamPacketNumber) == 0x40);
static_assert(offsetof(KelvoraProcessData, mParamPackets) == 0x48);
static_assert(offsetof(KelvoraProcessData, mMessagePacketNumber) == 0x50);
static_assert(offsetof(KelvoraProcessData, mMessagePackets) == 0x58);
static_assert(offsetof(KelvoraProcessData, mOutputParamNumber) == 0x60);
static_assert(offsetof(KelvoraProcessData, mOutputParams) == 0x68);
static_assert(offsetof(KelvoraProcessData, mOutputDataNumber) == 0x70);
static_assert(offsetof(KelvoraProcessData, mOutputData) == 0x78);
static_assert(offsetof(KelvoraProcessData, mMidiOutPacketNumber) == 0x80);
static_assert(offsetof(KelvoraProcessData, mMidiOutPackets) == 0x88);
static_assert(offsetof(KelvoraProcessData, mFeedbackStreams) == 0x90);
static_assert(offsetof(KelvoraProcessData, mFeedbackNumber) == 0x98);
static_assert(offsetof(KelvoraProcessData, mTransportV3) == 0x9C);
static_assert(offsetof(KelvoraProcessData, mTransportV3) + offsetof(SBlockTransport, mPlaying) == 0xA8);
static_assert(offsetof(KelvoraProcessData, mMusicalPosition) == 0xAC);
static_assert(offsetof(KelvoraProcessData, mAuxInputs) == 0xB0);
static_assert(offsetof(KelvoraProcessData, mAuxInputNumber) == 0xB8);

// What IProcessor::SetUp receives: the host passes a pointer to its float sample rate, so a
// processor reads nothing beyond the first field.
struct SProcessSetUp
{
    float mSampleRate;
};
static_assert(sizeof(SProcessSetUp) == 4);

// ---------------------------------------------------------------------------------------------
// Interfaces. Slot numbers are those of the table of virtual operations; slots marked reserved
// are never called by the host and exist only to keep the others in place.

// Implemented by the host; a processor may call it on any thread.
class VEXO_PROCESSOR_INTERFACE IProcessorHandler
{
public:
    virtual void Log(const char* text, int severity) = 0;          // slot 0
    virtual void DumpData(const void* data, uint64_t size) = 0;    // slot 1
    virtual ~IProcessorHandler() = default;                        // slots 2, 3
};

class IProcessor;

class VEXO_PROCESSOR_INTERFACE IProcessorFactory
{
public:
    virtual void ReservedFactorySlot0() {}         // slot 0
    virtual IProcessor* CreateProcessor() = 0;     // slot 1: the caller owns it (Release)
    virtual ~IProcessorFactory() = default;        // slots 2, 3: the host deletes through 3

    char mVersion[kFactoryTextSize] = {};          // NUL-terminated texts
    char mVendor[kFactoryTextSize] = {};
    char mName[kFactoryTextSize] = {};
};

class VEXO_PROCESSOR_INTERFACE IProcessor
{
public:
    virtual const ProcessorInfo& GetInfo() = 0;                          // slot 0
    virtual bool Process(KelvoraProcessData* block) = 0;                 // slot 1; versions < 3
    virtual bool SetUp(const SProcessSetUp& setUp) = 0;                  // slot 2
    virtual bool Initialize(IProcessorHandler* handler) = 0;             // slot 3; keeps it
    virtual bool Terminate() = 0;                                        // slot 4

protected:
    virtual ~IProcessor() = default;                                     // slots 5, 6: use Release

public:
    virtual bool GetParameterValue(uint32_t index, float* value) = 0;    // slot 7
    virtual bool SetParameterValue(uint32_t index, float value) = 0;     // slot 8
    // size: in the buffer's capacity, out the bytes written.
    virtual bool GetParameterData(uint32_t index, void* buffer, uint32_t* size) = 0; // slot 9
    virtual bool SetParameterData(uint32_t index, const void* data, uint32_t* size) = 0; // 10
    virtual void ReservedSlot11() {}                                     // slot 11
    virtual bool GetParameterInfo(uint32_t position, int32_t* index,
                                  ProcessorParamInfo* info) = 0;         // slot 12
    virtual void ReservedSlot13() {}                                     // slot 13
    virtual void Release() = 0;                                          // slot 14: destroys it
    virtual void ReservedSlot15() {}                                     // slot 15
    virtual void ReservedSlot16() {}                                     // slot 16
    virtual void ReservedSlot17() {}                                     // slot 17
    virtual void ProcessEvent(const KelvoraMIDIPacket& packet) = 0;      // slot 18
    virtual void ReservedSlot19() {}                                     // slot 19
    virtual void ReservedSlot20() {}                                     // slot 20
    virtual void ReservedSlot21() {}                                     // slot 21
    virtual void BeginParameterChanges() = 0;                            // slot 22
    virtual void EndParameterChanges() = 0;                              // slot 23
    // The lists stay the processor's; they are valid until its next block.
    virtual bool GetOutputParameters(ParameterPacket** list, uint32_t* count) = 0;  // slot 24
    virtual bool GetOutputData(MessagePacket** list, uint32_t* count) = 0;          // slot 25
    virtual bool GetOutputEvents(KelvoraMIDIPacket** list, uint32_t* count) = 0;    // slot 26

    uint8_t mReserved[24] = {};                      // bytes 8 to 31, the library's
    IProcessorHandler* mProcessorHandler = nullptr;  // byte 32: set by Initialize
};

class VEXO_PROCESSOR_INTERFACE IProcessor_V2 : public IProcessor
{
public:
    virtual uint32_t GetBlockSize(float sampleRate) = 0; // slot 27

protected:
    ~IProcessor_V2() override = default;
};

class VEXO_PROCESSOR_INTERFACE IProcessor_V3 : public IProcessor_V2
{
public:
    virtual bool ProcessBlock(KelvoraProcessData* block) = 0; // slot 28: version 3

protected:
    ~IProcessor_V3() override = default;
};

class VEXO_PROCESSOR_INTERFACE IProcessor_V4 : public IProcessor_V3
{
public:
    using IProcessor_V3::ProcessBlock;
    // The version-4 internal block takes a reference, so that it is a slot of its own.
    virtual bool ProcessBlock(KelvoraProcessData& block) = 0;  // slot 29: version 4 and later
    virtual uint32_t GetProcessingBlockSize() = 0;            // slot 30

    // The host's copy of the information record, written at set-up: 28 bytes at byte 40 for
    // version 4, 29 bytes at byte 68 for version 5 and later.
    void WriteHostInfo(const ProcessorInfo& info)
    {
        if (info.mVersion >= 5)
            std::memcpy(&mHostInfo, &info, kInfoBytesV5);
        else
            std::memcpy(mHostInfoV4, &info, kInfoBytesV4);
    }
    // What the host wrote for a processor of this version (zeros before set-up).
    ProcessorInfo GetHostInfo(uint32_t version) const
    {
        ProcessorInfo info{};
        if (version >= 5)
            std::memcpy(&info, &mHostInfo, kInfoBytesV5);
        else
            std::memcpy(&info, mHostInfoV4, kInfoBytesV4);
        return info;
    }

    uint8_t mHostInfoV4[kInfoBytesV4] = {};
    ProcessorInfo mHostInfo{};

protected:
    ~IProcessor_V4() override = default;
};

constexpr std::size_t kProcessorHandlerOffset = 32;
constexpr std::size_t kHostInfoV4Offset = 40;
constexpr std::size_t kHostInfoV5Offset = 68;

// offsetof on these polymorphic classes is what the other side of the boundary relies on;
// the compiler supports it for single inheritance without virtual bases.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(IProcessorFactory, mVersion) == 8);
static_assert(offsetof(IProcessorFactory, mVendor) == 264);
static_assert(offsetof(IProcessorFactory, mName) == 520);
static_assert(offsetof(IProcessor, mReserved) == 8);
static_assert(offsetof(IProcessor, mProcessorHandler) == kProcessorHandlerOffset);
static_assert(offsetof(IProcessor_V4, mProcessorHandler) == kProcessorHandlerOffset);
static_assert(offsetof(IProcessor_V4, mHostInfoV4) == kHostInfoV4Offset);
static_assert(offsetof(IProcessor_V4, mHostInfo) == kHostInfoV5Offset);
#pragma GCC diagnostic pop
} // namespace Processor
