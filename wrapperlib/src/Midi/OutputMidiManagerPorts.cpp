// The user's choice of port for a controller whose names several present ports match: the
// ports offered, the choice applied at once and at later selections, and the file that keeps
// the choices from one start to the next.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace WrapperLib
{
namespace
{
// Reading and writing share these names. A file on disk with another root tag counts as
// unreadable; one with another port tag or attribute loses its choices without a warning.
constexpr const char* kRootTag = "midiports";
constexpr const char* kPortTag = "port";
constexpr const char* kControllerAttribute = "controller";
constexpr const char* kNameAttribute = "name";
} // namespace

// Returns the input paired with an output port, or an empty string when no listed name matches,
// which callers use as the test. With exact names the first match takes the input at its own
// index: outputs A, B with the single input X give X for A, but B for B, as index 1 has no input.
// A substring match returns the port itself, since the listed name may be only a fragment.
std::string OutputMidiManager::InputForPort(const Controller& controller, const std::string& port)
{
    for (size_t i = 0; i < controller.mOutputNames.size(); ++i)
        if (PortMatching::Matches(port, controller.mOutputNames[i], controller.mSubstringMatch))
            return controller.mSubstringMatch || i >= controller.mInputNames.size() ? port
                                                                                    : controller.mInputNames[i];
    return {};
}

std::vector<std::string> OutputMidiManager::ListControllerPorts(const std::string& name)
{
    const Controller& controller = FindController(name);
    std::vector<std::string> ports;
    if (!controller.mOpenOutput || controller.mOutputNames.empty())
        return ports;
    // Ports with equal names are offered once, since a choice is kept by name alone.
    for (const SMidiPortInfo& output : ListOutputs())
        if (!InputForPort(controller, output.mName).empty() &&
            std::find(ports.begin(), ports.end(), output.mName) == ports.end())
            ports.push_back(output.mName);
    return ports;
}

// The result may name a port that is absent now; SendControllerInit checks its presence before
// using it.
std::string OutputMidiManager::GetChosenPort(const std::string& controller) const
{
    const auto found = mChosenPorts.find(controller);
    return found != mChosenPorts.end() ? found->second : std::string();
}

// The same condition as the early return in ListControllerPorts, so a caller can tell a controller
// that takes no port from one whose ports are all absent.
bool OutputMidiManager::CurrentControllerTakesPort() const
{
    const Controller& controller = FindController(mCurrentControllerName);
    return controller.mOpenOutput && !controller.mOutputNames.empty();
}

std::vector<std::string> OutputMidiManager::ListCurrentControllerPorts()
{
    return ListControllerPorts(mCurrentControllerName);
}

bool OutputMidiManager::IsCurrentPortOpen()
{
    if (mMidiOutput == nullptr || mForwardedInputLost || mCurrentOutputName.empty())
        return false;
    // For a non-synth controller mMidiOutput stays set after its port goes away, so the name is
    // looked up in a fresh list.
    const std::vector<SMidiPortInfo> outputs = ListOutputs();
    return std::any_of(outputs.begin(), outputs.end(),
                       [&](const SMidiPortInfo& port) { return port.mName == mCurrentOutputName; });
}

void OutputMidiManager::ChoosePort(const std::string& port)
{
    // A copy, because SendControllerInit takes a reference and the selection it starts assigns
    // mCurrentControllerName.
    const std::string name = mCurrentControllerName;
    const std::vector<std::string> ports = ListControllerPorts(name);
    if (std::find(ports.begin(), ports.end(), port) == ports.end())
    {
        CLog::Instance()->Log("midi", CLog::kWarning, "The port ", port, " is not one of ", name, "'s: not chosen");
        return;
    }
    // Stored before SendControllerInit, which reads the choice back through GetChosenPort and
    // would otherwise select with the old one. A failed write does not stop the switch.
    mChosenPorts[name] = port;
    WritePortChoices();
    SendControllerInit(name);
}

void OutputMidiManager::SetPortChoicesFile(const std::string& path)
{
    mPortChoicesFile = path;
    ReadPortChoices();
}

void OutputMidiManager::ReadPortChoices()
{
    if (mPortChoicesFile.empty())
        return;
    std::error_code error;
    // A file that does not exist yet passes without a warning; the error_code overload reports
    // failures without throwing.
    if (!std::filesystem::is_regular_file(mPortChoicesFile, error))
        return;
    // Read with the product's own parser: the toolkit's never returned from some damaged files.
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = nullptr;
    try
    {
        if (XmlTools::LoadDocumentFile(mPortChoicesFile, document, text, false))
            root = document.first_node(kRootTag);
    }
    catch (const std::exception&)
    {
        root = nullptr;
    }
    if (root == nullptr)
    {
        CLog::Instance()->Log("midi", CLog::kWarning, "Unreadable MIDI port choices, ignored: ", mPortChoicesFile);
        return;
    }
    const auto value = [](const XmlTools::Node& node, const char* name) {
        const XmlTools::Attribute* attribute = node.first_attribute(name);
        return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
    };
    for (XmlTools::NamedChildIterator port(root, kPortTag), end; port != end; ++port)
    {
        const std::string controller = value(*port, kControllerAttribute);
        const std::string name = value(*port, kNameAttribute);
        // Neither name is checked against the present controllers or ports; that happens at
        // selection. A later entry for the same controller replaces the earlier one.
        if (!controller.empty() && !name.empty())
            mChosenPorts[controller] = name;
    }
}

void OutputMidiManager::WritePortChoices() const
{
    if (mPortChoicesFile.empty())
        return;
    juce::XmlElement root(kRootTag);
    for (const auto& [controller, name] : mChosenPorts)
    {
        juce::XmlElement* port = root.createNewChildElement(kPortTag);
        port->setAttribute(kControllerAttribute, juce::String(controller));
        port->setAttribute(kNameAttribute, juce::String(name));
    }
    // Written beside and moved in place: a failed write leaves the previous file whole, and the
    // choice holds in memory until close.
    if (root.writeTo(juce::File(mPortChoicesFile)))
        return;
    CLog::Instance()->Log("midi", CLog::kError, "Cannot write the MIDI port choices to ", mPortChoicesFile);
    if (mOwner != nullptr)
        mOwner->TellWriteFailure(mPortChoicesFile);
}
} // namespace WrapperLib
