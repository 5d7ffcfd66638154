// The parameter editor's save: the edited display names written into the parameter
// description. The installed description is read-only, so the names go into the user's copy,
// which the developer carries into the resources; the loader keeps reading the installed one.

#include "jucekelvoralib/src/dialogs/DebugToolbarTools.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
void LogSave(int level, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("gui", level, "Display names: ", text);
}

XmlTools::Node* FirstChild(XmlTools::Node* node, const char* name)
{
    return node->first_node(name, std::strlen(name));
}

// A missing attribute reads as an empty string. The length is passed because rapidxml values need
// not end in a zero.
std::string AttributeValue(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = node->first_attribute(name, std::strlen(name));
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}
} // namespace

// Loads, edits and writes the description in that order and clears the edited names only after a
// successful write, so a return of false leaves them ready for another try.
bool SmartComponentParamEditor::SaveDisplayNames()
{
    namespace fs = std::filesystem;
    try
    {
        const Resources& resources = *CSingleton<Resources>::Instance();
        const std::string fileName = resources.GetProductName() + ".xml";
        const std::string userFolder = Kelvora::UserDataFolder();
        if (userFolder.empty())
        {
            LogSave(CLog::kError, "no user data folder to save into");
            return false;
        }
        const std::string target = userFolder + "/" + fileName;
        // The overload taking an error code reports a failing lookup as "not there" instead of
        // throwing, so a lookup that fails on the user's copy falls back to the installed file.
        std::error_code error;
        // The user's copy carries the names saved before.
        const std::string source =
            fs::exists(target, error) ? target : resources.GetProgramDataPath() + "/" + fileName;
        if (!fs::exists(source, error))
        {
            LogSave(CLog::kError, "no parameter description at " + source);
            return false;
        }
        XmlTools::Document document;
        std::string text;
        // The whole file, its comments too: the copy is to replace the installed one.
        XmlTools::Node* root = XmlTools::LoadRootNode(source, document, text, true);
        // Both sections are required before anything is changed; a file with only one of them is
        // refused and nothing gets written.
        XmlTools::Node* vst = root != nullptr ? FirstChild(root, "vst") : nullptr;
        XmlTools::Node* internal = root != nullptr ? FirstChild(root, "internal") : nullptr;
        if (vst == nullptr || internal == nullptr)
        {
            LogSave(CLog::kError, source + " has no \"rootnode\" with \"vst\" and \"internal\"; nothing saved");
            return false;
        }
        // One set gathers the hits of both sections, so a name found in either counts as matched.
        std::set<std::string> matched;
        Apply(document, vst, "", 0, matched);
        Apply(document, internal, "", 0, matched);
        fs::create_directories(userFolder, error);
        if (!XmlTools::SaveDocument(target, &document))
        {
            LogSave(CLog::kError, "cannot write " + target);
            return false;
        }
        // Runs before the clear, which drops unmatched names as well.
        for (const auto& [name, displayName] : mEditedDisplayNames)
            if (matched.count(name) == 0)
                LogSave(CLog::kWarning, "no parameter named " + name + " takes \"" + displayName + "\"");
        mEditedDisplayNames.clear();
        CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "Display names saved into " + target);
        return true;
    }
    catch (const std::exception& failure)
    {
        // A description that fails to parse, or a name the printer cannot write.
        LogSave(CLog::kError, std::string("nothing saved: ") + failure.what());
        return false;
    }
}

void SmartComponentParamEditor::ApplyDisplayNames(XmlTools::Document& document, XmlTools::Node* element,
                                                  const std::string& prefix) const
{
    std::set<std::string> matched;
    Apply(document, element, prefix, 0, matched);
}

// Goes through the element's direct children and recurses into blocks, building full names on the
// way down: a param gain in block a inside block osc is looked up as osc_a_gain. The save starts
// with an empty prefix, so "vst" and "internal" are not part of any name.
void SmartComponentParamEditor::Apply(XmlTools::Document& document, XmlTools::Node* element, const std::string& prefix,
                                      int depth, std::set<std::string>& matched) const
{
    if (element == nullptr)
        return;
    // Bounds the recursion. The save's starting elements have depth 0, so the contents of the 64th
    // nested block are left out, while that block's siblings are still walked.
    if (depth >= kMaxBlockDepth)
    {
        LogSave(CLog::kWarning, "blocks nested deeper than " + std::to_string(kMaxBlockDepth) + " below " + prefix +
                                    " are not walked");
        return;
    }
    for (XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text nodes are passed over, and so is an element without a name, along with
        // everything inside it.
        if (child->type() != rapidxml::node_element || child->first_attribute("name", 4) == nullptr)
            continue;
        const std::string fullName = prefix.empty() ? AttributeValue(child, "name")
                                                    : prefix + "_" + AttributeValue(child, "name");
        const std::string kind(child->name(), child->name_size());
        if (kind == "block")
        {
            Apply(document, child, fullName, depth + 1, matched);
            continue;
        }
        if (kind != "param")
            continue;
        const auto edited = mEditedDisplayNames.find(fullName);
        if (edited == mEditedDisplayNames.end())
            continue;
        matched.insert(fullName);
        // A rapidxml attribute keeps a pointer and no copy, so the text goes into the document's
        // own pool to live as long as the tree. The allocation takes size + 1 characters to
        // include the terminating zero; the attribute's length leaves it out.
        if (XmlTools::Attribute* displayName = child->first_attribute("display_name", 12))
            displayName->value(document.allocate_string(edited->second.c_str(), edited->second.size() + 1),
                               edited->second.size());
        else
            XmlTools::AppendAttribute(document, child, "display_name", edited->second);
    }
}
} // namespace JuceKelvoraLib
