// MIDI configuration files: the reader and writer of "midiconfig" elements and the load,
// save, export and import of whole files.

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include "jucekelvoralib/src/Midi/MidiLogPosition.h"

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>
#include <string>

namespace JuceKelvoraLib
{
namespace
{
constexpr const char* kDefaultName = "Default";
constexpr const char* kEmptyName = "Empty";
constexpr const char* kReader = "GetMidiConfigsFromXmlDocument";
// Well below the 127 bytes a name can hold, which leaves room for a number after a cut name.
constexpr size_t kImportNameLimit = 100;
constexpr std::uintmax_t kImportSizeLimit = 16u * 1024u * 1024u;

void ReaderError(const std::string& operation, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("midi", CLog::kError, MIDI_LOG_POSITION(operation), text);
}

const XmlTools::Attribute* Find(const XmlTools::Node& node, const char* name) { return node.first_attribute(name); }

std::string Text(const XmlTools::Attribute* attribute)
{
    // The length is passed because rapidxml text need not end in a zero byte. A missing attribute
    // reads as empty text.
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

// Standard text-to-number rules: leading space skipped, the longest valid prefix, 0 without one.
long ReadInt(const XmlTools::Node& node, const char* name, long fallback)
{
    const XmlTools::Attribute* attribute = Find(node, name);
    // The fallback serves only a missing attribute: "12abc" gives 12, and "abc" gives 0 rather
    // than the fallback. A number too large for long stays at its limit, so it still fails the
    // range checks in ReadAssignment.
    return attribute == nullptr ? fallback : std::strtol(Text(attribute).c_str(), nullptr, 10);
}

double ReadReal(const XmlTools::Node& node, const char* name, double fallback)
{
    const XmlTools::Attribute* attribute = Find(node, name);
    return attribute == nullptr ? fallback : std::strtod(Text(attribute).c_str(), nullptr);
}

// The takeover modes' names in the files, by mode number.
constexpr const char* kTakeoverNames[] = {"none", "hook", "scale", "legacy_relative", "knob", "global"};
// A name's position is the mode number, so the table must keep the order of TakeoverMode: "scale"
// is at index 2, which is e_scale.
constexpr int32_t kTakeoverNameCount = static_cast<int32_t>(sizeof(kTakeoverNames) / sizeof(kTakeoverNames[0]));

// The match is exact, including case; without one, mode keeps its value.
bool ParseTakeover(const std::string& text, int32_t& mode)
{
    for (int32_t i = 0; i < kTakeoverNameCount; ++i)
        if (text == kTakeoverNames[i])
        {
            mode = i;
            return true;
        }
    return false;
}

// The exception's text for the log, " : " + text for a standard exception.
std::string ExceptionSuffix(std::exception_ptr error)
{
    try
    {
        // Rethrowing is the way to get the exception's type back from the pointer. One that isn't
        // a standard exception adds no text to the log line.
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return std::string(" : ") + e.what();
    }
    catch (...)
    {
        return std::string();
    }
}

// Used only to reserve room, so it may be too high: elements that are refused later, or that
// repeat a key, are counted too.
size_t CountChildren(const XmlTools::Node& config, const char* attribute)
{
    size_t count = 0;
    for (const XmlTools::Node* a = config.first_node("assignment"); a != nullptr; a = a->next_sibling("assignment"))
        if (Find(*a, attribute) != nullptr)
            ++count;
    return count;
}

// Reads one "assignment" into config; a refused element changes nothing.
void ReadAssignment(MidiConfig& config, const XmlTools::Node& node, const MidiConfigManager::ParamNameToId& nameToId,
                    const MidiConfigManager::ParamCheck& check)
{
    double min = ReadReal(node, "min", 0.0);
    double max = ReadReal(node, "max", 1.0);
    // Only the outer side of each end is limited here; RangeEnd limits the other. A min of 1.5
    // passes through and ends as 127.
    min = min < 0.0 ? 0.0 : min;
    max = max > 1.0 ? 1.0 : max;
    const long controller = ReadInt(node, "controller", -1);
    long number = ReadInt(node, "rpn", -1);
    // The attribute's presence alone decides, so an element with both "rpn" and "nrpn" is read as
    // an NRPN.
    const bool nrpn = Find(node, "nrpn") != nullptr;
    if (nrpn)
        number = ReadInt(node, "nrpn", -1);
    const bool sendByAction = ReadInt(node, "sendrpnbyaction", 0) != 0;
    const long channel = ReadInt(node, "channel", -1);

    const XmlTools::Attribute* paramIdAttribute = Find(node, "paramid");
    const XmlTools::Attribute* paramAttribute = Find(node, "param");
    // With neither attribute present this value stays: a control change then reserves its key for
    // no parameter, while an RPN or NRPN is dropped further down.
    uint32_t paramId = 0xFFFFFFFFu;
    if (paramIdAttribute != nullptr && paramAttribute != nullptr)
    {
        ReaderError(kReader, " Can't have both 'param' and 'paramid' attributes.");
        return;
    }
    // Ids are written as signed numbers, so -1 means no parameter and -2 comes back as 4294967294.
    if (paramIdAttribute != nullptr)
        paramId = static_cast<uint32_t>(static_cast<int32_t>(ReadInt(node, "paramid", -1)));
    else if (paramAttribute != nullptr)
    {
        // Only controller files are loaded with a name lookup; for the plug-in's own files and for
        // imports it is empty, so each element there must use "paramid".
        if (!nameToId)
        {
            ReaderError(kReader, "Can't use a param name in that context. Please use paramid instead.");
            return;
        }
        paramId = nameToId(Text(paramAttribute));
        if (paramId == 0xFFFFFFFFu)
        {
            ReaderError(kReader, "Can't load param name " + Text(paramAttribute));
            return;
        }
    }
    // Only exactly 1 means relative, whereas "sendrpnbyaction" above takes a number other than 0
    // as true.
    const bool relative = ReadInt(node, "isrelative", 0) == 1;
    int32_t takeover = e_none;
    const XmlTools::Attribute* takeoverAttribute = Find(node, "takeover");
    // A missing attribute means "none", but an unknown name refuses the whole element rather than
    // falling back to it.
    if (takeoverAttribute != nullptr && !ParseTakeover(Text(takeoverAttribute), takeover))
    {
        ReaderError(kReader, " Unknown takeover mode : " + Text(takeoverAttribute));
        return;
    }
    if (controller >= 0 && number >= 0)
    {
        ReaderError(kReader, " Error : We cannot have CC and RPN/NRPN assigned to the same param");
        return;
    }
    // Keys outside the tables would later be written outside them.
    const bool isNumber = number >= 0;
    // Without this, controller 130 on channel 0 would get key 130, which belongs to controller 0
    // on channel 1. An element with neither a controller nor a number also ends here, as its
    // controller is -1.
    if (channel < 0 || channel >= MidiAssignmentConfig::kNbChannels ||
        (!isNumber && (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel)) ||
        (isNumber && number >= MidiAssignmentConfig::kNbParamNumbers))
    {
        ReaderError(kReader, "Refused assignment out of range: controller " + std::to_string(controller) +
                                 " channel " + std::to_string(channel) + " number " + std::to_string(number));
        return;
    }
    // An empty check accepts every parameter, and a key reserved for none has nothing to check.
    if (check && paramId != 0xFFFFFFFFu && !check(paramId))
    {
        ReaderError(kReader, "Refused assignment of a parameter that cannot be assigned: " +
                                 std::to_string(static_cast<int32_t>(paramId)));
        return;
    }
    if (!isNumber)
    {
        const int32_t cc = static_cast<int32_t>(controller);
        const int32_t ch = static_cast<int32_t>(channel);
        // AssignCC resets the range and the relative flag, so it has to come before the lines that
        // set them.
        config.AssignCC(cc, ch, paramId);
        config.SetAssignmentRange(cc, ch, static_cast<float>(min), static_cast<float>(max));
        // FindCC answers null for a key reserved for no parameter, so such a key keeps the
        // defaults and the file's range, relative flag and takeover mode are not applied.
        if (MidiCCAssignment* entry = config.FindCC(MidiAssignmentConfig::GetCCKey(cc, ch)))
        {
            entry->mRelative = relative ? 1 : 0;
            entry->mTakeoverMode = takeover;
        }
        return;
    }
    // Unlike a control change, a number can't be reserved without a parameter, so the element is
    // passed over without a log entry.
    if (paramId == 0xFFFFFFFFu)
        return;
    config.AssignParamNumber(static_cast<int32_t>(number), static_cast<int32_t>(channel), paramId, nrpn,
                             sendByAction);
}

std::string FormatRangeEnd(uint8_t value)
{
    char text[32];
    // Six decimals are enough to get the same byte back: 64 is written as 0.503937, which scales
    // to 63.999999 and rounds to 64.
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value) / 127.0);
    return text;
}
} // namespace

void MidiConfigManager::GetMidiConfigsFromXmlDocument(std::vector<MidiConfig>& out, const XmlTools::Node* first,
                                                      const ParamNameToId& nameToId, const ParamCheck& check)
{
    for (const XmlTools::Node* node = first; node != nullptr; node = node->next_sibling())
    {
        // Comments, text and other elements, such as "defaultmidiconfig", share this level and are
        // passed over.
        if (node->type() != rapidxml::node_element || std::string(node->name(), node->name_size()) != "midiconfig")
            continue;
        const XmlTools::Attribute* name = Find(*node, "name");
        // A configuration without a name is left out silently, with all its assignments.
        if (name == nullptr)
            continue;
        out.emplace_back(Text(name));
        // The reference points into out, so it is good only until the next configuration is added.
        MidiConfig& config = out.back();
        // The counts come from the file: never more room than the key space has.
        const size_t cc = std::min<size_t>(CountChildren(*node, "controller"), MidiAssignmentConfig::kNbAssignableControllers);
        const size_t rpn = std::min<size_t>(CountChildren(*node, "rpn"),
                                            MidiAssignmentConfig::kNbChannels * MidiAssignmentConfig::kNbParamNumbers);
        const size_t nrpn = std::min<size_t>(CountChildren(*node, "nrpn"),
                                             MidiAssignmentConfig::kNbChannels * MidiAssignmentConfig::kNbParamNumbers);
        config.Reserve(cc, rpn, nrpn);
        // Elements apply in file order: when two name the same key or the same parameter, the
        // later one takes it from the earlier.
        for (const XmlTools::Node* a = node->first_node("assignment"); a != nullptr; a = a->next_sibling("assignment"))
            ReadAssignment(config, *a, nameToId, check);
    }
}

void MidiConfigManager::WriteMidiConfigNode(XmlTools::Document& document, XmlTools::Node* parent,
                                            const MidiConfig& config)
{
    XmlTools::Node* node = XmlTools::AppendNode(document, "midiconfig", parent);
    XmlTools::AppendAttribute(document, node, "name", config.GetName());
    // Walking the key space instead of the hash map gives the file a fixed order, by channel and
    // then controller, however the assignments were made.
    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        for (int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        {
            const MidiCCAssignment* entry = config.FindCC(MidiAssignmentConfig::GetCCKey(controller, channel));
            // Keys without an entry and keys reserved for no parameter both end here, so neither
            // is written.
            if (entry == nullptr)
                continue;
            XmlTools::Node* assignment = XmlTools::AppendNode(document, "assignment", node);
            XmlTools::AppendAttribute(document, assignment, "controller", std::to_string(controller));
            XmlTools::AppendAttribute(document, assignment, "channel", std::to_string(channel));
            XmlTools::AppendAttribute(document, assignment, "paramid",
                                      std::to_string(static_cast<int32_t>(entry->mParamId)));
            XmlTools::AppendAttribute(document, assignment, "min", FormatRangeEnd(entry->mMin));
            XmlTools::AppendAttribute(document, assignment, "max", FormatRangeEnd(entry->mMax));
            XmlTools::AppendAttribute(document, assignment, "isrelative", entry->mRelative == 1 ? "1" : "0");
            // A user's "hook" or "scale" would be gone after the save at close; "none" is what a
            // file without the attribute reads as, so files of plain assignments stay as they were.
            if (entry->mTakeoverMode > e_none && entry->mTakeoverMode < kTakeoverNameCount)
                XmlTools::AppendAttribute(document, assignment, "takeover", kTakeoverNames[entry->mTakeoverMode]);
        }
}

bool MidiConfigManager::LoadPluginConfigs(const std::string& path) { return LoadMIDIConfigs(path, false, {}); }

bool MidiConfigManager::LoadControllerConfigs(const std::string& path, const ParamNameToId& nameToId)
{
    // LoadMIDIConfigs logs its errors and answers false; here that becomes an exception, so a
    // caller gets either true or a throw.
    if (!LoadMIDIConfigs(path, true, nameToId))
        THROW_EXCEPTION("Failed to load controller MIDI Config on file " + path);
    return true;
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& path, bool controller, const ParamNameToId& nameToId)
{
    try
    {
        // rapidxml parses in place, so names and values may point into text while the nodes belong
        // to document. Both must outlive root.
        XmlTools::Document document;
        std::string text;
        const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
        if (root == nullptr)
        {
            ReaderError("LoadMIDIConfigs", " Error on opening XML file : filename_plug_prefmidi = " + path);
            return false;
        }
        // The configurations are collected here first, so an exception while reading the elements
        // leaves the manager's list untouched.
        std::vector<MidiConfig> read;
        // Controller files may assign any parameter; the plug-in's own file is held to the check
        // for user assignments.
        GetMidiConfigsFromXmlDocument(read, root->first_node(), nameToId, controller ? ParamCheck() : mUserParamCheck);
        for (MidiConfig& config : read)
        {
            const std::string name = config.GetName();
            // A reserved configuration already in the list wins over the one in the plug-in's
            // file. It is still added when absent, and a controller file's is always passed on.
            if (HasConfigIn(name, mConfigs) && IsReservedName(name) && !controller)
                continue;
            AddConfig(name, config, controller);
        }
        // A failure from here on doesn't undo the AddConfig calls above.
        const XmlTools::Node* defaults = root->first_node("defaultmidiconfig");
        XmlTools::RequireChildNode(defaults, __FILE__, __LINE__, "defaultmidiconfig", "");
        const XmlTools::Attribute* nameAttribute = defaults->first_attribute("name");
        XmlTools::RequireAttribute(nameAttribute, __FILE__, __LINE__, "name", "");
        // Passing the name through a MidiConfig cuts it as the stored names were cut; a name over
        // 127 bytes would otherwise match none of them.
        std::string defaultName = MidiConfig(Text(nameAttribute)).GetName();
        // The empty configuration is made sure of before the selection, because a default without
        // a name selects it when it had to be created here.
        if (!HasConfigIn(kEmptyName, mConfigs))
        {
            MidiConfig empty(kEmptyName);
            StoreConfigIn(kEmptyName, empty, mConfigs);
            if (defaultName.empty())
                defaultName = kEmptyName;
        }
        if (controller)
            SelectControllerConfig(defaultName);
        else
            SelectConfig(defaultName);
        return true;
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError, MIDI_LOG_POSITION("LoadMIDIConfigs"),
                                          "[XML] Error on parse midi config file ", path,
                                          ExceptionSuffix(std::current_exception()));
    }
    // Only an exception leads here: a file that could not be opened has already returned, and a
    // good load returned after its selection.
    PublishAssignments();
    return false;
}

bool MidiConfigManager::WriteDocument(const std::string& path, XmlTools::Document& document)
{
    if (XmlTools::SaveDocument(path, &document))
        return true;
    ReaderError("SaveMIDIConfigs", " Failed to save midi config pref on file " + path);
    return false;
}

bool MidiConfigManager::SaveMIDIConfigs(const std::string& path)
{
    // WriteConfigs writes the stored list, not the working copy, so edits must be stored first.
    // Edits made under a reserved name are not stored, and so not saved.
    if (!IsReservedName(mCurrentConfigName) && mCurrentConfig.mModified)
        StoreCurrentConfig();
    return WriteConfigs(path);
}

bool MidiConfigManager::WriteConfigs(const std::string& path)
{
    try
    {
        XmlTools::Document document;
        XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
        if (root == nullptr)
        {
            ReaderError("SaveMIDIConfigs", " Error on opening XML document.");
            return false;
        }
        // LoadMIDIConfigs requires this element and selects the configuration it names.
        XmlTools::Node* defaults = XmlTools::AppendNode(document, "defaultmidiconfig", root);
        XmlTools::AppendAttribute(document, defaults, "name", mCurrentConfigName);
        for (const MidiConfig& config : mConfigs)
            WriteMidiConfigNode(document, root, config);
        return WriteDocument(path, document);
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError, MIDI_LOG_POSITION("SaveMIDIConfigs"),
                                          "[XML] Error on write midi config file ", path,
                                          ExceptionSuffix(std::current_exception()));
    }
    return false;
}

bool MidiConfigManager::ExportCurrentMIDIConfigOnFile(const std::string& path, const std::string& name)
{
    try
    {
        XmlTools::Document document;
        XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
        if (root == nullptr)
        {
            ReaderError("ExportCurrentMIDIConfigOnFile", " Error on opening XML document.");
            return false;
        }
        // The working copy is exported, edits not yet stored included; the new name goes to the
        // duplicate so that the current configuration keeps its own.
        MidiConfig copy = mCurrentConfig;
        copy.SetName(name);
        // No default is written, so the file suits ImportMIDIConfigFromFile, which doesn't look
        // for one, but not LoadMIDIConfigs.
        WriteMidiConfigNode(document, root, copy);
        return WriteDocument(path, document);
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError,
                                          MIDI_LOG_POSITION("ExportCurrentMIDIConfigOnFile"),
                                          "[XML] Error on write midi config file ", path,
                                          ExceptionSuffix(std::current_exception()));
    }
    return false;
}

bool MidiConfigManager::ImportMIDIConfigFromFile(const std::string& path)
{
    try
    {
        // An imported file comes from anywhere: one too large for any configuration list is
        // refused before it is read into memory.
        std::error_code sizeError;
        // With an error code this call doesn't throw. On failure the size it returns is the
        // largest possible value, so the error is tested first and the attempt to open the file
        // reports the problem.
        const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
        if (!sizeError && size > kImportSizeLimit)
        {
            ReaderError("ImportMIDIConfigFromFile", " Error on opening XML file : filename_plug_prefmidi = " + path);
            return false;
        }
        XmlTools::Document document;
        std::string text;
        const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
        if (root == nullptr)
        {
            ReaderError("ImportMIDIConfigFromFile", " Error on opening XML file : filename_plug_prefmidi = " + path);
            return false;
        }
        std::vector<MidiConfig> read;
        // Imported assignments must name their parameter by "paramid" and pass the check for user
        // assignments.
        GetMidiConfigsFromXmlDocument(read, root->first_node(), {}, mUserParamCheck);
        for (MidiConfig& config : read)
        {
            // A taken "Lead" becomes "Lead_1", then "Lead_1_1", until the name is free or has 100
            // bytes. Each configuration is stored before the next is named, so equal names within
            // one file are told apart too.
            std::string name = config.GetName();
            while (HasConfigIn(name, mConfigs) && name.size() < kImportNameLimit)
                name += "_1";
            // An import never replaces a configuration of the user: a long taken name is
            // cut and numbered instead.
            if (HasConfigIn(name, mConfigs))
            {
                // The cut keeps the number within the 127 bytes SetName allows: 100 bytes and
                // "_12" make 103. Were the number cut off, the name would be a taken one again.
                const std::string base = name.substr(0, kImportNameLimit);
                for (int n = 1;; ++n)
                {
                    name = base + "_" + std::to_string(n);
                    if (!HasConfigIn(name, mConfigs))
                        break;
                }
            }
            config.SetName(name);
            // Stored under the name as the configuration holds it, so the list's key and the
            // configuration's own name agree.
            StoreConfigIn(config.GetName(), config, mConfigs);
        }
        // Also true when the file held no configuration. Nothing is selected, so the current
        // configuration stays in use.
        return true;
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError, MIDI_LOG_POSITION("ImportMIDIConfigFromFile"),
                                          "[XML] Error on parse midi config file ", path,
                                          ExceptionSuffix(std::current_exception()));
    }
    return false;
}
} // namespace JuceKelvoraLib
