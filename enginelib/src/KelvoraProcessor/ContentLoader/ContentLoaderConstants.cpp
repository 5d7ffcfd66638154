/*
 * Reads the constants of a parameter file, counts the parameters it will produce and loads the
 * files it includes. The three tasks share one Result: ParseConstants fills its constant maps,
 * CountParameters evaluates block sizes with them, and LoadIncludedParameterFile keeps the parsed
 * documents in it. Counting also loads included files and parses their constants, so it has to run
 * before code that relies on those.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/InstallationPaths.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

namespace WrapperLib
{
namespace
{
using Node = XmlTools::Node;
using ActiveFiles = std::set<const XmlTools::OwnedDocument*>;

// The type test keeps out comments and text nodes.
bool IsNamed(const Node* node, const char* name)
{
    return node->type() == rapidxml::node_element && std::strcmp(node->name(), name) == 0;
}

std::string AttributeText(const Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = ParamAttributeText::Find(node, name);
    return attribute != nullptr ? ParamAttributeText::Text(attribute) : std::string();
}

std::string RequiredText(const Node* node, const char* name)
{
    return ParamAttributeText::RequiredText(node, name, "");
}

// Names are found inside texts by plain search, so one may never contain another.
template <class Map>
void CheckNameConflicts(const Map& constants, const std::string& name)
{
    // Equal names match too, so a plain redefinition throws here. "Rate" and "SampleRate" cannot
    // both exist, whichever comes first.
    for (const auto& entry : constants)
        if (name.find(entry.first) != std::string::npos ||
            entry.first.find(name) != std::string::npos)
            THROW_EXCEPTION("Conflict in constant names (one is a substring of the other): " + name +
                            " vs " + entry.first + " ");
}

// The first value is kept and the new one is not even evaluated. Just the text "1" turns this on.
template <class Map>
bool IsIgnoredRedefinition(const Map& constants, const std::string& name, const Node* child)
{
    return constants.count(name) != 0 && AttributeText(child, "ignore-if-exists") == "1";
}

// Counts one pass over element's children, with nested blocks multiplied by their nbblock but not
// by element's own. A block with 3 parameters and an inner block of 5 repeated twice stores 3 + 5
// * 2 = 13; with nbblock 4 it adds 52 to its parent. Blocks come before included files, so a
// sibling's nbblock is evaluated before the constants of such a file are read.
int64_t CountIn(const Node* element, ContentLoader::ParametersParsingHelper::ParamCountMemo& memo,
                ContentLoader::Result& result, ActiveFiles& active)
{
    int64_t count = 0;
    for (const Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsNamed(child, "block"))
            continue;
        const double evaluated = evaluate(RequiredText(child, "nbblock"), result.mNumericConstants);
        // Drops the fraction as ReadBlockTag does. The two must agree, or the ids after a block
        // would not match the parameters inserted.
        const int64_t instances = static_cast<int64_t>(std::trunc(evaluated));
        if (instances < 0)
            THROW_EXCEPTION("Bad nbblock in block " + AttributeText(child, "name") + ": " +
                            std::to_string(instances));
        count += CountIn(child, memo, result, active) * instances;
    }
    for (const Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
        if (IsNamed(child, "param"))
            ++count;
    for (const Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsNamed(child, "xmlfile_parameters"))
            continue;
        XmlTools::OwnedDocument& included = ContentLoader::LoadIncludedParameterFile(child, result);
        // A file that includes itself, directly or not, would be walked without end.
        if (!active.insert(&included).second)
            THROW_EXCEPTION("xml file '" + AttributeText(child, "filename") + "' includes itself.");
        // Comes before the count, since nbblock values in the file may use its own constants.
        ContentLoader::ParseConstants(included.mRoot->first_node(), result);
        count += CountIn(included.mRoot, memo, result, active);
        // active holds the files on the current path, so a file may be included again elsewhere.
        // Its constants then need "ignore-if-exists", or the second parse throws.
        active.erase(&included);
    }
    // Nested blocks get their own entry, which is where ReadBlockTag finds the size of an
    // instance.
    memo[element] = count;
    return count;
}

// Where the name was found, checked when the name could lead out of the installation.
std::string FindIncludedFile(const std::string& filename)
{
    const bool checked = InstallationPaths::NeedsContainmentCheck(filename);
    const std::string name = checked ? InstallationPaths::ExpandHome(filename) : filename;
    std::string folder;
    if (!CSingleton<Resources>::Instance()->FindFile(name, folder, true))
        THROW_EXCEPTION("xml file '" + filename + "' not found.");
    const std::string path = folder + name;
    if (checked && !InstallationPaths::IsInside(path, "", InstallationPaths::GetInstallationFolders()))
        THROW_EXCEPTION("xml file '" + filename + "' is outside the installation folders.");
    return path;
}
} // namespace

// Reads the first constants section among the siblings; having none counts as success. An
// unsupported node returns false, and constants read before it stay in result.
bool ContentLoader::ParseConstants(const XmlTools::Node* firstSibling, Result& result)
{
    const Node* constants = firstSibling;
    while (constants != nullptr && !IsNamed(constants, "constants"))
        constants = constants->next_sibling();
    if (constants == nullptr)
        return true;

    for (const Node* child = constants->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = RequiredText(child, "name");
        // An empty name must not get through: a plain search finds it in any text, so it would
        // conflict with every other constant in its map.
        if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
            THROW_EXCEPTION("Constants can't begin with a '-' or a number: " + name);

        if (IsNamed(child, "double"))
        {
            if (IsIgnoredRedefinition(result.mNumericConstants, name, child))
                continue;
            // Sees the constants defined so far, so a constant has to come after those it uses.
            const double value = evaluate(RequiredText(child, "value"), result.mNumericConstants);
            // Needed before emplace, which would silently keep the old value if the name existed.
            CheckNameConflicts(result.mNumericConstants, name);
            result.mNumericConstants.emplace(name, value);
        }
        else if (IsNamed(child, "string"))
        {
            if (IsIgnoredRedefinition(result.mStringConstants, name, child))
                continue;
            const std::string value = RequiredText(child, "value");
            CheckNameConflicts(result.mStringConstants, name);
            result.mStringConstants.emplace(name, value);
        }
        else
        {
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ ParseConstants ] ",
                                              "[XML] Constants Node not supported in param xml: ",
                                              child->name(), " title = ", name);
            return false;
        }
    }
    return true;
}

int64_t ContentLoader::CountParameters(const XmlTools::Node* element,
                                       ParametersParsingHelper::ParamCountMemo& memo, Result& result)
{
    ActiveFiles active;
    return CountIn(element, memo, result, active);
}

XmlTools::OwnedDocument& ContentLoader::LoadIncludedParameterFile(const XmlTools::Node* element,
                                                                  Result& result)
{
    const std::string filename = RequiredText(element, "filename");
    const std::string path = FindIncludedFile(filename);
    // With the canonical path as key, different spellings of one file share one document. The test
    // for files that include themselves and mWalkedIncludedDocuments compare addresses and depend
    // on this.
    const std::string key = std::filesystem::canonical(path).string();

    auto found = result.mIncludedDocuments.find(key);
    if (found == result.mIncludedDocuments.end())
    {
        std::unique_ptr<XmlTools::OwnedDocument> loaded;
        if (!XmlTools::LoadDocument(path, loaded, false) || loaded == nullptr)
            THROW_EXCEPTION("Failed to parse xml file '" + path + "'");
        found = result.mIncludedDocuments.emplace(key, std::move(loaded)).first;
    }
    const XmlTools::OwnedDocument* document = found->second.get();
    if (document->mRoot == nullptr)
        THROW_EXCEPTION("xml file '" + path + "' has no root node.");
    // result owns the document, so the reference and its nodes hold as long as the map entry does.
    return *found->second;
}
} // namespace WrapperLib
