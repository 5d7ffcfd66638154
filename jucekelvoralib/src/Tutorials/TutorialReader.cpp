// Reading the tutorial files: one document at a time, each file's record appended once all of
// it was read, with the ids of the parameters it names.

#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/Tutorials/TutorialValues.h"
#include "jucekelvoralib/src/Tutorials/TutorialXml.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <filesystem>
#include <string_view>

namespace JuceKelvoraLib
{
namespace
{
namespace UBU = DeclarativeUI::UIBuilderUtils;

using TutorialXml::kUnitPath;
using TutorialXml::NameOf;
using TutorialXml::ValueOf;

// Returns the raw text of a mandatory attribute, with no string constants applied. ValueOf reads
// through the pointer unchecked, so RequireAttribute has to run first.
std::string RequiredAsWritten(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = node->first_attribute(name);
    XmlTools::RequireAttribute(attribute, kUnitPath, __LINE__, name, "");
    return ValueOf(attribute);
}

// The parser's text for one closing bracket too many, which the loading layer wraps.
void HintAtSyntaxError(const std::string& path, const std::exception& error)
{
    // Matches on a fragment because the parser's words sit inside a longer message. This only
    // logs; the caller rethrows.
    if (std::string_view(error.what()).find("expected element name") != std::string_view::npos)
        CSingleton<CLog>::Instance()->Log(
            "gui", CLog::kError, LOG_SOURCE,
            " [TutorialAction] Error parsing the XML document, you might have too many closing brackets ", path);
}

void LogMissingPreset()
{
    CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, LOG_SOURCE, " [TutorialAction] GetTutosAndParams",
                                      " Tutorials - A preset must be specified. Please add a node  : <loadpreset "
                                      "path=\"your_preset_path\" /> or use the Tuto Editor.");
}

// One file. False when it holds no tutorial (unreadable, empty, no "rootnode").
bool ReadTutorialFile(const TutorialAction::TutorialFile& file, TutorialAction::tutorial& record,
                      std::vector<uint32_t>& params, DeclarativeUI::SShared& shared, bool& presetGiven)
{
    // Set before the loop, because ReadScreenContent takes a screen's default title from
    // record.name.
    record.name = file.first;
    record.path = file.second;

    // A failed size query is not an error at this point: the load below still runs. A file of
    // exactly kMaxFileBytes passes.
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(file.second, sizeError);
    if (!sizeError && size > TutorialAction::kMaxFileBytes)
        throw CException("[Tutorial] File " + file.second + " is larger than " +
                             std::to_string(TutorialAction::kMaxFileBytes) + " bytes",
                         kUnitPath, __LINE__);

    // Both are declared outside the try block because rapidxml nodes point into the text and
    // belong to the document, so they must outlive the loop over the children.
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = nullptr;
    try
    {
        root = XmlTools::LoadRootNode(file.second, document, text, false);
    }
    catch (const std::exception& error)
    {
        HintAtSyntaxError(file.second, error);
        // The loading layer's own exception, which names the file, the parser's message and the place.
        throw;
    }
    if (root == nullptr)
        return false;

    // Index of the screen being gathered. For the children set, screen, set, screen, set, the
    // first two fill screens[0], the next two screens[1], and the last set leaves a screens[2]
    // that has values but default content.
    size_t screenIndex = 0;
    for (const XmlTools::Node* child = root->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // Tested before the name is looked at, so a skipped element neither adds a screen nor
        // contributes parameters.
        if (const XmlTools::Attribute* skip = child->first_attribute("skip"))
            if (XmlTools::GetBoolAttributeWithConstants(skip, "skip", shared.mConstants))
                continue;
        const std::string_view name = NameOf(child);
        // Handled ahead of the resize below, so closing actions never create a screen, wherever
        // they stand in the file.
        if (name == "set_on_close")
        {
            TutorialAction::ReadSetNode(child, params, shared, record.onClose);
            continue;
        }
        // Whatever follows the last screen gets a screen of its own to attach to.
        if (record.screens.size() < screenIndex + 1)
            record.screens.resize(screenIndex + 1);
        // Taken afresh on each pass, since a resize may move the screens. ReadScreenContent gets
        // the record as const and cannot grow the vector while this reference is in use.
        TutorialScreen& pending = record.screens[screenIndex];
        if (name == "loadpreset")
        {
            // The tutorial's own preset, whatever its position among the screens; a later
            // loadpreset replaces an earlier one.
            record.preset = RequiredAsWritten(child, "path");
        }
        else if (name == "set")
        {
            TutorialAction::ReadSetNode(child, params, shared, pending);
        }
        else if (name == "category")
        {
            record.category = RequiredAsWritten(child, "title");
        }
        else if (name == "screen")
        {
            // Only the content is replaced, so the values, slot calls and preset gathered from
            // earlier set elements stay with this screen.
            pending.content = TutorialAction::ReadScreenContent(child, record, screenIndex, params, shared);
            if (const XmlTools::Attribute* preset = child->first_attribute("preset"))
            {
                // Overrides a preset that a preceding set element left here. The flag spares the
                // file the missing-preset message even without a top-level loadpreset.
                pending.preset = ValueOf(preset);
                presetGiven = true;
            }
            ++screenIndex;
        }
    }
    return true;
}
} // namespace

// Appends to tutorials and params without clearing them. In strict mode the first failing file
// ends the call by exception, and results of the files before it stay in both lists. In the other
// mode a failing file is logged, noted in skipped if that list is given, and reading goes on with
// the next.
void TutorialAction::GetTutosAndParams(const std::vector<TutorialFile>& files, std::vector<tutorial>& tutorials,
                                       std::vector<uint32_t>& params, DeclarativeUI::SShared& shared, ReadMode mode,
                                       std::vector<SkippedFile>* skipped)
{
    for (const TutorialFile& file : files)
    {
        tutorial record;
        // A file's parameters join the list with its record, not when its reading failed.
        std::vector<uint32_t> fileParams;
        bool presetGiven = false;
        bool read = false;
        try
        {
            read = ReadTutorialFile(file, record, fileParams, shared, presetGiven);
        }
        catch (const std::exception& error)
        {
            if (mode == ReadMode::kStrict)
                throw;
            CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, LOG_SOURCE, " [TutorialAction]",
                                              " Tutorial file ", file.second, " skipped: ", error.what());
            if (skipped != nullptr)
                skipped->emplace_back(file.second, error.what());
            continue;
        }
        // Worked out before the record is moved into the list, after which its preset could no
        // longer be relied on.
        const bool presetMissing = record.preset.empty() && !presetGiven;
        if (read)
        {
            // The list keeps every tutorial: the screens' growth slack is not kept with it.
            record.screens.shrink_to_fit();
            tutorials.push_back(std::move(record));
            // Ids are appended as they come, so one that several screens or files name appears
            // several times.
            params.insert(params.end(), fileParams.begin(), fileParams.end());
        }
        if (presetMissing)
            LogMissingPreset();
    }
}

// Serves both set and set_on_close. It adds to the screen's values and slot calls, so several set
// elements ahead of one screen accumulate in document order.
void TutorialAction::ReadSetNode(const XmlTools::Node* element, std::vector<uint32_t>& params,
                                 DeclarativeUI::SShared& shared, TutorialScreen& screen)
{
    // Ids and texts come as separate lists, with mUntitledEntries giving the positions that have
    // no text. With ids 10, 11, 12, untitled position 1 and two texts, 10 takes the first text, 11
    // gets no value and 12 takes the second. The walk relies on those positions being in ascending
    // order.
    const SParameterAttribute entries = DeclarativeUI::ParametersAttributes::ReadMultiParam(element, "", shared, "param");
    // Each entry pairs with its own text; an entry without one has no value.
    size_t text = 0;
    size_t untitled = 0;
    for (size_t index = 0; index < entries.mParamIds.size(); ++index)
    {
        const uint32_t id = entries.mParamIds[index];
        // Recorded before the checks below, so a parameter without a usable value is still
        // reported to the caller.
        params.push_back(id);
        if (untitled < entries.mUntitledEntries.size() && entries.mUntitledEntries[untitled] == index)
        {
            ++untitled;
            continue;
        }
        if (text >= entries.mParamNames.size())
            continue;
        // The text index advances even when the text has no colon and yields no value; otherwise
        // later ids would take the wrong texts.
        if (std::optional<TutorialParamValue> value = TutorialValues::ParseParamValue(id, entries.mParamNames[text++]))
            screen.paramValues.push_back(*value);
    }

    // Calls are only stored here, in document order; CallSlot carries one out later.
    for (const XmlTools::Node* signal = element->first_node("signal"); signal != nullptr;
         signal = signal->next_sibling("signal"))
    {
        TutorialSlotCall call;
        call.dest = UBU::GetRequiredStringAttribute("dest", signal, nullptr, shared.mStringConstants, "");
        call.slot = UBU::GetRequiredStringAttribute("slot", signal, nullptr, shared.mStringConstants, "");
        call.value = UBU::GetStringAttribute("value", signal, nullptr, shared.mStringConstants, "");
        screen.slotCalls.push_back(std::move(call));
    }

    // Each pass overwrites the last, so the final loadpreset child wins.
    for (const XmlTools::Node* preset = element->first_node("loadpreset"); preset != nullptr;
         preset = preset->next_sibling("loadpreset"))
        screen.preset = UBU::GetRequiredStringAttribute("path", preset, nullptr, shared.mStringConstants, "");
}
} // namespace JuceKelvoraLib
