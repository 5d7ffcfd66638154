// The file that keeps the user's choice of port per hardware controller from one start to the
// next ("tmp/midiports.xml" in the user's data folder), as the output MIDI manager reads it.

#include "FuzzTargets.h"
#include "FuzzSupport.h"
#include "NoMidiPorts.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <memory>
#include <string>

namespace VexoFuzz
{
int MidiPorts(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::string path = WriteScratchFile("midi/midiports.xml", std::string(reinterpret_cast<const char*>(data), size));
    WrapperLib::OutputMidiManager manager(nullptr);
    static const auto ports = std::make_shared<NoPorts>();
    manager.SetEnvironment({ports, nullptr});
    manager.SetPortChoicesFile(path);
    // A choice the file names is offered only where a present port matches: none here.
    (void)manager.ListCurrentControllerPorts();
    (void)manager.GetChosenPort(manager.GetCurrentController());
    return 0;
}
} // namespace VexoFuzz
