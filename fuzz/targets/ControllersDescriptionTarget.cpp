// The hardware controllers description ("controllers/controllers.prefmidi.xml" beside the
// instrument description) as the output MIDI manager reads it, with a fixed parameter resolver
// and no MIDI output.

#include "FuzzTargets.h"
#include "FuzzSupport.h"
#include "NoMidiPorts.h"

#include "wrapperlib/src/Midi/ActionSenders.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace VexoFuzz
{
namespace
{
using WrapperLib::OutputMidiManager;

// Knowing just two names lets a description reach both outcomes: a parameter that resolves, and
// one that gets kUnknownParam.
uint32_t ResolveFixed(const std::string& name)
{
    if (name == "Cutoff")
        return 1;
    if (name == "Hardware Display")
        return 2;
    return OutputMidiManager::kUnknownParam;
}

// What the readers promise of every action they keep: each number fits the message it goes in.
void CheckAction(const OutputMidiManager::Action& action)
{
    using Action = OutputMidiManager::Action;
    // An on value may be -1 as well as a data byte, so the allowed range is -1 to 127.
    if (action.mType > Action::kControlChange || action.mOnValue < -1 || action.mOnValue > 127)
        std::abort();
    // A Control Change's number is a data byte.
    if (action.mType == Action::kControlChange && action.mItemId > 127)
        std::abort();
    // Types up to kLcd are looked up by type and version together, so a known type with a version
    // that has no sender aborts as well.
    if (action.mType <= Action::kLcd && WrapperLib::ActionSenders::FindSender(action.mType, action.mVersion) == nullptr)
        std::abort();
    if (action.mVersion == 2)
    {
        if (action.mItemId > 127)
            std::abort();
        for (uint32_t item : action.mItems)
            if (item > 127)
                std::abort();
    }
    // The id counts across channels and parameter numbers together, so its limit is the product of
    // the two and not 127.
    if ((action.mType == Action::kRpn || action.mType == Action::kNrpn) &&
        action.mItemId >= WrapperLib::ActionSenders::kMidiChannels * WrapperLib::ActionSenders::kParamNumbersPerChannel)
        std::abort();
}
} // namespace

// A refused description ends the run quietly; one that loads has its current controller, name
// lists and actions checked.
int ControllersDescription(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    std::string text(reinterpret_cast<const char*>(data), size);
    OutputMidiManager manager(nullptr);
    // The ports are shared by all runs, while the manager is new each time, so no controllers
    // carry over from the previous input.
    static const auto ports = std::make_shared<NoPorts>();
    manager.SetEnvironment({ports, nullptr});
    try
    {
        XmlTools::Document document;
        const XmlTools::Node* root = XmlTools::ParseRootNode("controllers.prefmidi.xml", document, text, false);
        // The root node is reached through the document, which therefore has to stay in scope
        // until loading is done. A false result and a CException both count as a refusal; another
        // exception type would leave this function.
        if (!manager.LoadMIDIControllers(root, "controllers.prefmidi.xml", &ResolveFixed))
            return 0;
    }
    catch (const CException&)
    {
        return 0;
    }
    const OutputMidiManager::Controller& current = manager.FindController(manager.GetCurrentController());
    // The current name must lead back to a controller of that same name, not to some other entry.
    if (current.mName != manager.GetCurrentController())
        std::abort();
    for (const OutputMidiManager::Controller& controller : manager.GetControllers())
    {
        if (controller.mInputNames.size() != controller.mOutputNames.size())
            std::abort();
        for (const OutputMidiManager::Action& action : controller.mParamActions)
            CheckAction(action);
        for (const OutputMidiManager::Action& action : controller.mInitActions)
            CheckAction(action);
    }
    return 0;
}
} // namespace VexoFuzz
