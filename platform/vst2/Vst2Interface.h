#pragma once

// The VST2 binary interface as far as this plug-in uses it: the effect record a VST2 host
// receives from the entry, the host callback, and the opcode and flag numbers that pass
// between them. The layout is the one 64-bit VST2 hosts expect; the checks below pin it.

#include <cstddef>
#include <cstdint>

namespace Vst2
{
struct Effect;

// The host's callback: (effect, opcode, index, value, pointer, option) -> answer.
using HostCallback = intptr_t (*)(Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                                  void* ptr, float opt);
using DispatcherProc = intptr_t (*)(Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                                    void* ptr, float opt);
using ProcessProc = void (*)(Effect* effect, float** inputs, float** outputs, int32_t sampleFrames);
using ProcessDoubleProc = void (*)(Effect* effect, double** inputs, double** outputs,
                                   int32_t sampleFrames);
using SetParameterProc = void (*)(Effect* effect, int32_t index, float value);
using GetParameterProc = float (*)(Effect* effect, int32_t index);

constexpr int32_t FourCharCode(char a, char b, char c, char d)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

constexpr int32_t kEffectMagic = FourCharCode('V', 's', 't', 'P');
// The interface version the plug-in reports (2.4).
constexpr int32_t kInterfaceVersion = 2400;

struct Effect
{
    int32_t magic = kEffectMagic;
    DispatcherProc dispatcher = nullptr;
    ProcessProc process = nullptr; // the accumulating form of old hosts
    SetParameterProc setParameter = nullptr;
    GetParameterProc getParameter = nullptr;
    int32_t numPrograms = 0;
    int32_t numParams = 0;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    int32_t flags = 0;
    intptr_t reserved1 = 0;
    intptr_t reserved2 = 0;
    int32_t initialDelay = 0;
    int32_t realQualities = 0;
    int32_t offQualities = 0;
    float ioRatio = 1.0f;
    void* object = nullptr; // the plug-in's own
    void* user = nullptr;   // the host's own
    int32_t uniqueID = 0;
    int32_t version = 0;
    ProcessProc processReplacing = nullptr;
    ProcessDoubleProc processDoubleReplacing = nullptr;
    char future[56] = {};
};

static_assert(offsetof(Effect, dispatcher) == 8, "VST2 effect layout");
static_assert(offsetof(Effect, numPrograms) == 40, "VST2 effect layout");
static_assert(offsetof(Effect, flags) == 56, "VST2 effect layout");
static_assert(offsetof(Effect, object) == 96, "VST2 effect layout");
static_assert(offsetof(Effect, uniqueID) == 112, "VST2 effect layout");
static_assert(offsetof(Effect, processReplacing) == 120, "VST2 effect layout");
static_assert(sizeof(Effect) == 192, "VST2 effect layout");

// Effect flags.
enum EEffectFlags : int32_t
{
    kFlagHasEditor = 1 << 0,
    kFlagCanReplacing = 1 << 4,
    kFlagProgramChunks = 1 << 5,
    kFlagIsSynth = 1 << 8,
    kFlagNoSoundInStop = 1 << 9,
    kFlagCanDoubleReplacing = 1 << 12,
};

// What the host asks of the plug-in through the dispatcher.
enum EEffectOpcode : int32_t
{
    kEffOpen = 0,
    kEffClose = 1,
    kEffSetProgram = 2, // value: the program
    kEffGetProgram = 3,
    kEffGetProgramName = 5, // pointer: the current program's name, kProgramNameSize
    kEffGetParamLabel = 6,
    kEffGetParamDisplay = 7,
    kEffGetParamName = 8,
    kEffSetSampleRate = 10,
    kEffSetBlockSize = 11,
    kEffMainsChanged = 12,
    kEffEditGetRect = 13,
    kEffEditOpen = 14,
    kEffEditClose = 15,
    kEffEditIdle = 19,
    kEffGetChunk = 23,
    kEffSetChunk = 24,
    kEffProcessEvents = 25,
    kEffCanBeAutomated = 26, // index: the parameter
    kEffGetProgramNameIndexed = 29, // index: the program; pointer: its name, kProgramNameSize
    kEffGetPlugCategory = 35,
    kEffGetEffectName = 45,
    kEffGetVendorString = 47,
    kEffGetProductString = 48,
    kEffGetVendorVersion = 49,
    kEffVendorSpecific = 50,
    kEffCanDo = 51,
    kEffGetVstVersion = 58,
};

// What the plug-in asks of the host through its callback.
enum EHostOpcode : int32_t
{
    kHostAutomate = 0,
    kHostVersion = 1,
    kHostCurrentId = 2,
    kHostIdle = 3,
    kHostIOChanged = 13,  // the effect's inputs, outputs or initial delay changed
    kHostSizeWindow = 15, // index: width, value: height
    kHostGetVendorString = 32,
    kHostGetProductString = 33,
    kHostVendorSpecific = 35, // index, value, pointer and option are the call's own
    kHostCanDo = 37,
    kHostUpdateDisplay = 42,
    kHostBeginEdit = 43, // index: the parameter
    kHostEndEdit = 44,   // index: the parameter
};

// The editor's rectangle the plug-in answers to kEffEditGetRect; it stays valid while the
// effect lives.
struct Rect
{
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

// The events a host hands to kEffProcessEvents for the next processReplacing call: a count
// and that many pointers (the record declares two; hosts allocate as many as they send).
struct Events
{
    int32_t numEvents = 0;
    intptr_t reserved = 0;
    struct Event* events[2] = {};
};

// The head every event shares; byteSize counts what follows it.
struct Event
{
    int32_t type = 0;
    int32_t byteSize = 0;
    int32_t deltaFrames = 0; // the event's frame in the next block
    int32_t flags = 0;
    char data[16] = {};
};

enum EEventType : int32_t
{
    kMidiType = 1,
    kSysExType = 6,
};

// One short MIDI message.
struct MidiEvent
{
    int32_t type = kMidiType;
    int32_t byteSize = 24;
    int32_t deltaFrames = 0;
    int32_t flags = 0;
    int32_t noteLength = 0;
    int32_t noteOffset = 0;
    char midiData[4] = {}; // status and up to two data bytes
    char detune = 0;
    char noteOffVelocity = 0;
    char reserved1 = 0;
    char reserved2 = 0;
};

// A system-exclusive message; the bytes are the host's, valid until the block is played.
struct MidiSysexEvent
{
    int32_t type = kSysExType;
    int32_t byteSize = 32;
    int32_t deltaFrames = 0;
    int32_t flags = 0;
    int32_t dumpBytes = 0;
    intptr_t reserved1 = 0;
    char* sysexDump = nullptr;
    intptr_t reserved2 = 0;
};

static_assert(offsetof(Events, events) == 16, "VST2 events layout");
static_assert(sizeof(Event) == 32, "VST2 event layout");
static_assert(sizeof(MidiEvent) == 32, "VST2 MIDI event layout");
static_assert(offsetof(MidiEvent, midiData) == 24, "VST2 MIDI event layout");
static_assert(offsetof(MidiSysexEvent, sysexDump) == 32, "VST2 SysEx event layout");
static_assert(sizeof(MidiSysexEvent) == 48, "VST2 SysEx event layout");

// Plug-in categories answered to kEffGetPlugCategory.
enum EPlugCategory : int32_t
{
    kCategoryUnknown = 0,
    kCategoryEffect = 1,
    kCategorySynth = 2,
};

// Text sizes the host's buffers have, terminating zero included.
constexpr size_t kEffectNameSize = 32;
constexpr size_t kVendorStringSize = 64;
constexpr size_t kProductStringSize = 64;
constexpr size_t kProgramNameSize = 24;
// A parameter's name, units and value text: the interface's own 8 is too short for the names
// and item texts, and hosts give these buffers the extended size.
constexpr size_t kParamTextSize = 32;
} // namespace Vst2
