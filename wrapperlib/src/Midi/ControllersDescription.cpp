// The controllers description: the XML file that lists the hardware controllers, their MIDI
// ports and the actions sent to them, read into the manager's controller records. The file is
// outside input: every number is checked before it can reach a message byte.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "wrapperlib/src/Midi/ActionSenders.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "jucekelvoralib/src/Midi/MidiLogPosition.h"
#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace WrapperLib
{
namespace
{
using XmlTools::Attribute;
using XmlTools::Node;
using Action = OutputMidiManager::Action;

// Largest 7-bit data byte. ParseActionAttributes holds both the single item id and the list
// entries to it.
constexpr uint32_t kMaxProtocol2Item = 0x7F;

// Copies the value by its stated length, so the controller records keep no pointer into the XML
// document, which is gone once the load returns.
std::string Text(const Attribute& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

// Null when the attribute is absent. When it is repeated this is the first one, from which
// ReadController walks on to the others.
const Attribute* Find(const Node& node, const char* name)
{
    return node.first_attribute(name);
}

// The dereference relies on RequireAttribute not returning for a null attribute; the context goes
// into its report.
const Attribute& Require(const Node& node, const char* name, const std::string& context)
{
    const Attribute* attribute = Find(node, name);
    XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, name, context);
    return *attribute;
}

// Standard conversion reading (white space, then digits; the rest ignored), without a sign and
// within 32 bits: "-5" never wraps into a large id.
bool ReadUnsigned(const std::string& text, uint32_t& out)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return false;
    uint64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is: a
        // step starts from at most 4294967295 and reaches at most 42949672959.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

// The standard signed conversion with automatic base; false when no number begins the text.
bool ReadInteger(const std::string& text, int base, long long& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno only on failure, so an ERANGE left by an earlier call would otherwise be
    // taken for this one's.
    errno = 0;
    const long long value = std::strtoll(begin, &end, base);
    if (end == begin)
        return false;
    // A number too large for 64 bits still counts as read, but becomes -1 or 2^40. Both lie
    // outside the ranges the callers accept, so they answer with their range message and not with
    // the one for text that is no number.
    out = errno == ERANGE ? (value < 0 ? -1 : 1LL << 40) : value;
    return true;
}

// Zero passes here, since it is valid as a single item id; the item list refuses it itself.
uint32_t ReadItemId(const Attribute& attribute, const std::string& context)
{
    uint32_t id = 0;
    if (!ReadUnsigned(Text(attribute), id))
        THROW_EXCEPTION(context + ": Bad itemid: " + Text(attribute));
    return id;
}

bool HasItemChild(const Node& node)
{
    return node.first_node("item") != nullptr;
}
} // namespace

// Reads only the names and leaves the loaded controller records alone. The default's name comes
// first, then every controller in file order, so a default A with controllers A and B gives A, A,
// B. The result is empty when the file cannot be read or lists no controller; a missing name or
// default node is an error.
std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& path)
{
    XmlTools::Document document;
    std::string text;
    const Node* root = XmlTools::LoadRootNode(path, document, text, false);
    CLog& log = *CSingleton<CLog>::Instance();
    if (root == nullptr)
    {
        log.Log("midi", CLog::kError, MIDI_LOG_POSITION("ParseControllerNames"), " Error on opening XML file : ", path);
        return {};
    }
    if (root->first_node("controller") == nullptr)
    {
        log.Log("midi", CLog::kInfo, MIDI_LOG_POSITION("ParseControllerNames"), path, ": no MIDI controller.");
        return {};
    }
    const Node* defaults = root->first_node("defaultcontroller");
    XmlTools::RequireChildNode(defaults, __FILE__, __LINE__, "defaultcontroller", "");
    std::vector<std::string> names{Text(Require(*defaults, "name", ""))};
    for (const Node* node = root->first_node("controller"); node != nullptr; node = node->next_sibling("controller"))
        names.push_back(Text(Require(*node, "name", "")));
    return names;
}

// False means no root node or no controller in the file; bad content arrives as an exception.
// Either way the controller list is left empty.
bool OutputMidiManager::LoadControllersFile(const std::string& path, const ParamResolver& resolver)
{
    try
    {
        XmlTools::Document document;
        std::string text;
        const Node* root = XmlTools::LoadRootNode(path, document, text, false);
        return LoadMIDIControllers(root, path, resolver);
    }
    catch (const CException& exception)
    {
        CSingleton<CLog>::Instance()->Log("midi", CLog::kError, "Error when parsing xml file: ", exception.what());
        // Nothing read before the error stays.
        LoadMIDIControllers(nullptr, path, resolver);
        throw;
    }
}

// Empties the old state before looking at the root, so a null root serves as a plain reset and a
// false return leaves no controllers. All controllers are read before the default one gets its
// init actions.
bool OutputMidiManager::LoadMIDIControllers(const Node* root, const std::string& path, const ParamResolver& resolver)
{
    // Waiting sends name places in the lists that go now.
    ReleaseOutput();
    mControllers.clear();
    mCurrentControllerName.clear();
    mCurrentInputName.clear();
    mCurrentOutputName.clear();
    CLog& log = *CSingleton<CLog>::Instance();
    if (root == nullptr)
    {
        log.Log("midi", CLog::kError, MIDI_LOG_POSITION("LoadMIDIControllers"), " Error on opening XML file : ", path);
        return false;
    }
    if (root->first_node("controller") == nullptr)
    {
        log.Log("midi", CLog::kInfo, MIDI_LOG_POSITION("LoadMIDIControllers"), path, ": no output midi config.");
        return false;
    }
    const Node* defaults = root->first_node("defaultcontroller");
    XmlTools::RequireChildNode(defaults, __FILE__, __LINE__, "defaultcontroller", "");
    const std::string defaultName = Text(Require(*defaults, "name", ""));
    for (const Node* node = root->first_node("controller"); node != nullptr; node = node->next_sibling("controller"))
        ReadController(*node, path, resolver);
    // FindController answers an unlisted name with mEmptyController, hence the comparison of
    // addresses. Such a default gets a record of its own, without ports or actions and with its
    // output kept closed, so that SendControllerInit is given a name the list holds.
    if (&FindController(defaultName) == &mEmptyController)
    {
        Controller absent;
        absent.mName = defaultName;
        absent.mOpenOutput = false;
        mControllers.push_back(std::move(absent));
    }
    SendControllerInit(defaultName);
    return true;
}

// Builds the record in a local variable and stores it once the port names are checked. Output and
// input names pair by position, so both lists must end up with the same length.
void OutputMidiManager::ReadController(const Node& node, const std::string& path, const ParamResolver& resolver)
{
    Controller controller;
    controller.mName = Text(Require(node, "name", ""));
    const std::string& name = controller.mName;
    Require(node, "midiname", name);
    // Standard XML forbids repeating an attribute, but the description uses it: a controller with
    // several ports carries midiname several times, and the order counts. A stricter parser would
    // break such files.
    for (const Attribute* a = Find(node, "midiname"); a != nullptr; a = a->next_attribute("midiname"))
        controller.mOutputNames.push_back(Text(*a));
    if (const Attribute* substr = Find(node, "substr"))
        controller.mSubstringMatch = XmlTools::GetBoolAttribute(substr, "substr");
    for (const Attribute* a = Find(node, "inputname"); a != nullptr; a = a->next_attribute("inputname"))
        controller.mInputNames.push_back(Text(*a));
    if (!controller.mInputNames.empty() && controller.mSubstringMatch)
        THROW_EXCEPTION(path + " : if you're using substr attribute, you can't use inputname.");
    // Without input names the output names serve for both directions, so the size check below can
    // fail only for names given explicitly: two midiname and one inputname are refused.
    if (controller.mInputNames.empty())
        controller.mInputNames = controller.mOutputNames;
    if (controller.mInputNames.size() != controller.mOutputNames.size())
        THROW_EXCEPTION(path + ": " + name +
                        " : there must be as much midi input names as output names.(or don't give any input name to "
                        "use the same as output).");
    // This attribute and the three after it are optional; when absent, the record keeps its
    // default.
    if (const Attribute* a = Find(node, "openoutput"))
        controller.mOpenOutput = XmlTools::GetBoolAttribute(a, "openoutput");
    if (const Attribute* a = Find(node, "synth"))
        controller.mSynth = XmlTools::GetBoolAttribute(a, "synth");
    if (const Attribute* a = Find(node, "midiforward"))
        controller.mMidiForward = XmlTools::GetBoolAttribute(a, "midiforward");
    if (const Attribute* a = Find(node, "detect"))
        controller.mDetect = XmlTools::GetBoolAttribute(a, "detect");
    // The move empties the string that the local name refers to, so name must not be used below.
    // ReadActions fills the stored record in place, and its reference holds because nothing is
    // added to mControllers meanwhile. If it throws, the half-filled record goes with the reset in
    // LoadControllersFile.
    mControllers.push_back(std::move(controller));
    ReadActions(node, mControllers.back(), resolver);
}

// Accepts two forms: an action node with its own type, and an actions node whose param and init
// children share one. Both end as separate Action records, sorted into the init list or the
// parameter list in the order read within each form, single actions first.
void OutputMidiManager::ReadActions(const Node& node, Controller& controller, const ParamResolver& resolver)
{
    const std::string& name = controller.mName;
    const auto typeAndVersion = [&](const Node& element) {
        Action action;
        action.mType = ParseActionType(element, name);
        // Types above kLcd take version 1 without reading the attribute, so the protocol 2 limit
        // on item ids does not touch them.
        action.mVersion = action.mType <= Action::kLcd ? ParseActionVersion(element, action.mType, name) : 1;
        return action;
    };
    for (const Node* a = node.first_node("action"); a != nullptr; a = a->next_sibling("action"))
    {
        Action action = typeAndVersion(*a);
        // The presence of init decides, not its value, and it wins over a param attribute on the
        // same node.
        if (Find(*a, "init") != nullptr)
        {
            if (action.mType == Action::kLcd)
                THROW_EXCEPTION(name + ": lcd action can't be done at init.");
            ParseActionAttributes(*a, action, name);
            controller.mInitActions.push_back(std::move(action));
        }
        else if (Find(*a, "param") != nullptr)
        {
            // The parameter id must be set before the attributes are parsed, because the item
            // count check at their end looks the parameter up by it.
            action.mParamId = ParseActionParam(*a, resolver, name);
            ParseActionAttributes(*a, action, name);
            controller.mParamActions.push_back(std::move(action));
        }
        else
            THROW_EXCEPTION("  " + name +
                            ": single action node requires \"init\" or \"param\" attribute.\n  Did you mean "
                            "\"actions\" instead of \"action\" ?\n");
    }
    for (const Node* group = node.first_node("actions"); group != nullptr; group = group->next_sibling("actions"))
    {
        // Only type and version are shared. Each child reads its own onvalue, echo mode and items;
        // those attributes on the group node are not looked at.
        const Action shared = typeAndVersion(*group);
        if (Find(*group, "init") != nullptr || Find(*group, "param") != nullptr)
            THROW_EXCEPTION("  " + name +
                            ": actions node can't have \"init\" or \"param\" attribute (must be child nodes).\n  Did "
                            "you mean \"action\" instead of \"actions\" ?\n");
        for (const Node* p = group->first_node("param"); p != nullptr; p = p->next_sibling("param"))
        {
            Action action = shared;
            action.mParamId = ParseActionParam(*p, resolver, name);
            ParseActionAttributes(*p, action, name);
            controller.mParamActions.push_back(std::move(action));
        }
        for (const Node* i = group->first_node("init"); i != nullptr; i = i->next_sibling("init"))
        {
            if (shared.mType == Action::kLcd)
                THROW_EXCEPTION(name + ": lcd or display_value action can't be done at init.");
            Action action = shared;
            ParseActionAttributes(*i, action, name);
            controller.mInitActions.push_back(std::move(action));
        }
    }
    // A flags node without display_values leaves the bit as it is; among several that have it, the
    // last one decides.
    for (const Node* flags = node.first_node("flags"); flags != nullptr; flags = flags->next_sibling("flags"))
        if (const Attribute* display = Find(*flags, "display_values"))
        {
            if (XmlTools::GetBoolAttribute(display, "display_values"))
                controller.mFlags |= Controller::kDisplayValuesFlag;
            else
                controller.mFlags &= ~Controller::kDisplayValuesFlag;
        }
}

// Tries every type from kSetValue to kControlChange, so a new type must lie within that run of
// numbers and have its word in TypeWord. The comparison is case-sensitive.
uint32_t OutputMidiManager::ParseActionType(const Node& node, const std::string& context) const
{
    const std::string type = Text(Require(node, "type", context));
    for (uint32_t value = Action::kSetValue; value <= Action::kControlChange; ++value)
        if (type == ActionSenders::TypeWord(value))
            return value;
    THROW_EXCEPTION(context + ": Unknown midi message type '" + type + "'");
}

uint32_t OutputMidiManager::ParseActionVersion(const Node& node, uint32_t type, const std::string& context) const
{
    const std::string text = Text(Require(node, "version", context));
    long long version = 0;
    if (!ReadInteger(text, 10, version))
        THROW_EXCEPTION(context + ": Bad version for action node: '" + text + "'");
    // Must come before the casts to 32 bits: 4294967297 would narrow to 1 and pass as a valid
    // version.
    if (version != 1 && version != 2)
        THROW_EXCEPTION(context + ": Bad version for action node: '" + text + "'. Max version is 2");
    // A valid version is not enough, as a type may have a sender in one protocol only. Refusing it
    // here reports the mistake at load time.
    if (ActionSenders::FindSender(type, static_cast<uint32_t>(version)) == nullptr)
        THROW_EXCEPTION(context + ": Action '" + ActionSenders::TypeWord(type) + "' not supported by protocol version " +
                        std::to_string(version));
    return static_cast<uint32_t>(version);
}

// Expects type, version and, for parameter actions, the parameter id to be set already, as the
// checks depend on them. A throw may leave the action half filled; the callers store it only after
// a normal return.
void OutputMidiManager::ParseActionAttributes(const Node& node, Action& action, const std::string& context) const
{
    // These two types address no single hardware item, so onvalue and items are errors for them,
    // and they leave before the item checks.
    const bool withoutItems = action.mType == Action::kLcd || action.mType == Action::kSendCurrentValues;
    const std::string word = ActionSenders::TypeWord(action.mType);
    if (const Attribute* onValue = Find(node, "onvalue"))
    {
        if (withoutItems)
            THROW_EXCEPTION(context + ": " + word + ": can't have 'onvalue' attribute.");
        long long value = 0;
        // Base 0 also takes hexadecimal and octal: "0x7F" gives 127 and "010" gives 8. The range
        // check below keeps the value within one data byte.
        if (!ReadInteger(Text(*onValue), 0, value))
            THROW_EXCEPTION(context + ": Bad onvalue: " + Text(*onValue));
        if (value < 0 || value > 127)
            THROW_EXCEPTION(context + ": onvalue must be between 0 and 127.");
        action.mOnValue = static_cast<int32_t>(value);
    }
    const Attribute* transmit = Find(node, "transmitfromcc");
    const Attribute* only = Find(node, "onlyfromcc");
    // Having both is an error even if one of them is false. A single false one keeps the default:
    // onlyfromcc set to false gives kEchoNotFromMidi.
    if (transmit != nullptr && only != nullptr)
        THROW_EXCEPTION(context + ": can't have both transmitfromcc and onlyfromcc.");
    action.mMidiEchoMode = Action::kEchoNotFromMidi;
    if (transmit != nullptr && XmlTools::GetBoolAttribute(transmit, "transmitfromcc"))
        action.mMidiEchoMode = Action::kEchoAlsoFromMidi;
    if (only != nullptr && XmlTools::GetBoolAttribute(only, "onlyfromcc"))
        action.mMidiEchoMode = Action::kEchoOnlyFromMidi;

    const Attribute* itemId = Find(node, "itemid");
    if (withoutItems)
    {
        if (itemId != nullptr || HasItemChild(node))
            THROW_EXCEPTION(context + ": " + word + " action can't have an itemid attribute or a list of items.'");
        return;
    }
    const std::string prefix = std::string(node.name(), node.name_size()) == "param"
                                   ? context + ": action on param " + Text(Require(node, "param", context))
                                   : context + ": action on init ";
    if (itemId != nullptr && HasItemChild(node))
        THROW_EXCEPTION(prefix + ": can't have an itemid attribute and a list of items'");
    if (itemId == nullptr && !HasItemChild(node))
        THROW_EXCEPTION(prefix + ": must have either an itemid attribute or a list of items'");
    // The upper limit depends on type and version and is checked after the list: 127 for protocol
    // 2 and for cc, 262143 for RPN/NRPN, which is 15 × 16384 + 16383.
    if (itemId != nullptr)
        action.mItemId = ReadItemId(*itemId, context);
    for (const Node* item = node.first_node("item"); item != nullptr; item = item->next_sibling("item"))
    {
        const Attribute* id = Find(*item, "itemid");
        const Attribute* off = Find(*item, "all_items_off");
        // The two null tests are equal when both attributes are present or both are missing, so
        // exactly one gets through.
        if ((id == nullptr) == (off == nullptr))
            THROW_EXCEPTION(context + ": must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)");
        if (off != nullptr)
        {
            if (Text(*off) != "1")
                THROW_EXCEPTION(context + ": noitem=1 is the only syntax enabled with attribute all_items_off");
            // Zero in the list stands for "all off", which is why an explicit itemid of 0 is
            // refused below. Items 5, all_items_off and 7 give the list 5, 0, 7.
            action.mItems.push_back(0);
            continue;
        }
        const uint32_t entry = ReadItemId(*id, context);
        if (entry == 0)
            THROW_EXCEPTION(context + ": cannot have itemid=0. You must use all_items_off='1' (all others items are off)");
        action.mItems.push_back(entry);
    }
    // Protocol 2 writes the item as a plain data byte: above 127 it would read as a status byte.
    if (action.mVersion == 2)
    {
        if (action.mItemId > kMaxProtocol2Item)
            THROW_EXCEPTION(context + ": itemid " + std::to_string(action.mItemId) +
                            " does not fit a protocol 2 message (1..127).");
        for (uint32_t entry : action.mItems)
            if (entry > kMaxProtocol2Item)
                THROW_EXCEPTION(context + ": itemid " + std::to_string(entry) +
                                " does not fit a protocol 2 message (1..127).");
    }
    // A Control Change names one controller number: no list, nothing above 127.
    if (action.mType == Action::kControlChange && (itemId == nullptr || action.mItemId > 127))
        THROW_EXCEPTION(prefix + ": a cc action needs one itemid, a controller number 0..127'");
    // An RPN/NRPN key names one of the 16 channels.
    if ((action.mType == Action::kRpn || action.mType == Action::kNrpn) && itemId != nullptr &&
        action.mItemId >= ActionSenders::kMidiChannels * ActionSenders::kParamNumbersPerChannel)
        THROW_EXCEPTION(context + ": Bad itemid: " + Text(*itemId));
    CheckItemCount(action, context);
}

// Compares the list with the parameter's item count; an all_items_off entry counts too, so a
// parameter with four items needs four entries. The check is passed over when there is no list, no
// parameter id, no owner, or a parameter that is not found or has no items.
void OutputMidiManager::CheckItemCount(const Action& action, const std::string& context) const
{
    if (action.mItems.empty() || action.mParamId == kUnknownParam || mOwner == nullptr)
        return;
    const ParamInterface* parameter = mOwner->LookUpParam(action.mParamId);
    if (parameter == nullptr || !parameter->HasItems())
        return;
    if (action.mItems.size() != static_cast<size_t>(parameter->GetItemCount()))
        THROW_EXCEPTION(context + ": nb items (" + std::to_string(action.mItems.size()) +
                        ") MUST BE EQUAL to param nb items (" + std::to_string(parameter->GetItemCount()) + ")");
}

// The resolver must answer kUnknownParam for a name it does not know; that becomes a load error
// here, so no parameter action is stored with that id.
uint32_t OutputMidiManager::ParseActionParam(const Node& node, const ParamResolver& resolver,
                                             const std::string& context) const
{
    const std::string name = Text(Require(node, "param", context));
    const uint32_t id = resolver(name);
    if (id == kUnknownParam)
        THROW_EXCEPTION(context + ": bad parameter name: " + name);
    return id;
}
} // namespace WrapperLib
