/*
 * Expands the parameter section of a description into descriptors, repeating blocks as numbered or
 * named instances. ReadAndInsertParamsTags handles one level of nodes and hands blocks to
 * ReadBlockTag, which calls it again for the block's children, once per instance and with longer
 * prefixes. Included files enter the same walk through ReadIncludedParameterFile. A running
 * counter holds the id of the last parameter read, and CheckParamId compares ids stated in the XML
 * with it. Block sizes come from helper.mParamCounts, or from CountParameters when the block has
 * no entry there.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"
#include "basictools/Log.h"

#include <cmath>

namespace WrapperLib
{
namespace Text = ParamAttributeText;
using ParamAttributeText::IsNamed;

namespace
{
std::string NodeName(const XmlTools::Node* node)
{
    return std::string(node->name(), node->name_size());
}

// A missing attribute gives an empty string, which ReadBlockTag takes as no processor name.
std::string OptionalText(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = Text::Find(node, name);
    return attribute != nullptr ? Text::Text(attribute) : std::string();
}

bool OptionalBool(const XmlTools::Node* node, const char* name, const std::string& blockName,
                  bool absent)
{
    const XmlTools::Attribute* attribute = Text::Find(node, name);
    return attribute != nullptr ? XmlTools::GetBoolAttribute(attribute, blockName) : absent;
}

// The names of one block's instances, from the per-instance attributes, a name list or the
// block name with the instance number.
struct SBlockInstance
{
    std::string mName;
    std::string mDisplay;
    // Empty when the block has a single instance; also used as the suffix of the processor name.
    std::string mIndexText;
};

// What one block tag states, gathered once and shared by its instances. The pointers are borrowed
// from the XML document and the item list index, so both must outlive the loop over the instances.
struct SBlockDeclaration
{
    std::string mName;
    const XmlTools::Attribute* mDisplayName = nullptr;
    int64_t mCount = 0;
    unsigned long mFirst = 1;
    const ItemList* mNameList = nullptr;
    const ItemList* mDisplayNameList = nullptr;
};

// Picks the names of instance i, counted from 0. The attributes count from 1 whatever "firstblock"
// says, while the generated suffix starts at mFirst. For name "Osc", three instances and
// firstblock 5, i = 2 looks for "block3_name" and, without it or a list, becomes "Osc7".
SBlockInstance MakeInstance(const XmlTools::Node* block, const SBlockDeclaration& declaration,
                            int64_t i, const std::string& namePrefix, const std::string& separator)
{
    SBlockInstance instance;
    // A lone instance gets no number, so "Osc" stays "Osc" even when "firstblock" is set.
    if (declaration.mCount != 1)
        instance.mIndexText = std::to_string(static_cast<uint64_t>(i) + declaration.mFirst);
    const std::string k = std::to_string(i + 1);
    // Within range for both lists, since GetBlockNameList refuses a list whose size differs from
    // the count.
    const size_t listIndex = static_cast<size_t>(i);

    if (const XmlTools::Attribute* name = Text::Find(block, ("block" + k + "_name").c_str()))
        instance.mName = Text::Text(name);
    else if (declaration.mNameList != nullptr)
        instance.mName = declaration.mNameList->mTexts[listIndex];
    else
        instance.mName = declaration.mName + instance.mIndexText;

    // Built the same way as newNamePrefix in ReadBlockTag; the two must stay alike.
    const std::string prefixed =
        namePrefix.empty() ? instance.mName : namePrefix + separator + instance.mName;
    if (const XmlTools::Attribute* display = Text::Find(block, ("block" + k + "_displayname").c_str()))
        instance.mDisplay = Text::ReplaceBlockIndexes(Text::Text(display), prefixed, 0);
    else if (declaration.mDisplayNameList != nullptr)
        instance.mDisplay = declaration.mDisplayNameList->mTexts[listIndex];
    else if (declaration.mDisplayName != nullptr)
    {
        // This text is shared by the whole block, so the number is added to tell instances apart.
        // The per-instance attribute and the list entry are taken without it.
        instance.mDisplay =
            Text::ReplaceBlockIndexes(Text::Text(declaration.mDisplayName), prefixed, 0);
        // An empty display name stays empty rather than turning into a bare number.
        if (!instance.mDisplay.empty())
            instance.mDisplay += instance.mIndexText;
    }
    else
        instance.mDisplay = instance.mName;
    return instance;
}
} // namespace

// counter arrives as the id of the last parameter before this level and is a copy, so ReadBlockTag
// has to advance its own afterwards. Constants, item lists and mapping tables are accepted but not
// read here; other unknown nodes throw.
void ContentLoader::ReadAndInsertParamsTags(const XmlTools::Node* element, Result& result,
                                            ParametersParsingHelper& helper, uint32_t counter,
                                            const std::string& namePrefix,
                                            const std::string& displayPrefix,
                                            const std::string& processorPrefix, bool underscore,
                                            bool noPrefix)
{
    CSingleton<CLog>::Instance()->Log("description", CLog::kInfo, "ReadAndInsertParamsTags ",
                                      NodeName(element), ", inBlockNodeName:", namePrefix);
    // Fixed before the loop, because a "paramid" counts from the start of this level: with counter
    // 9 the base is 10, and paramid 0 means id 10.
    const uint32_t base = counter + 1;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (IsNamed(child, "param"))
        {
            ParamDescriptor descriptor;
            ReadParamTag(descriptor, child, result, helper.mReadingVstSection, namePrefix,
                         displayPrefix, processorPrefix, underscore, noPrefix,
                         helper.mMainProcessorInstanceName);
            if (descriptor.mName == "PluginEnabled")
                LogWarning("description", "Deprecated mandatory parameter PluginEnabled found in xml "
                                          "parameters file, consider removing it.");
            // Checked before the insertion, so a parameter with a wrong id throws and is not
            // added.
            counter = CheckParamId(child, descriptor.mName, counter, base);
            // Has to come before AddDescriptor, whose argument is moved from descriptor.
            helper.OnParameterRead(descriptor, child);
            helper.AddDescriptor(std::move(descriptor), false);
        }
        else if (IsNamed(child, "block"))
            ReadBlockTag(child, result, helper, counter, base, namePrefix, displayPrefix,
                         processorPrefix, underscore);
        else if (IsNamed(child, "xmlfile_parameters"))
            ReadIncludedParameterFile(child, result, helper, counter);
        else if (!IsNamed(child, "constants") && !IsNamed(child, "item_list") &&
                 !IsNamed(child, "mapping-table"))
            THROW_EXCEPTION("Node not enabled " + NodeName(child) + " under parent " +
                            NodeName(element));
    }
}

// counter is a reference here, so the nodes after the block go on from the last id it used. A
// count of 0 inserts nothing, but the block's attributes and lists are still checked.
void ContentLoader::ReadBlockTag(const XmlTools::Node* block, Result& result,
                                 ParametersParsingHelper& helper, uint32_t& counter, uint32_t base,
                                 const std::string& namePrefix, const std::string& displayPrefix,
                                 const std::string& processorPrefix, bool underscore)
{
    // These join the block's own name to the prefix it receives, so they follow the parent's
    // setting. The block's own "underscore" attribute is passed down and works on the names inside
    // it.
    const std::string separator = underscore ? "_" : "";
    const std::string displaySeparator = underscore ? " " : "";

    SBlockDeclaration declaration;
    declaration.mName = Text::RequiredText(block, "name", "");
    declaration.mDisplayName = Text::Find(block, "display_name");
    // The block's own "paramid" states the id of its first parameter.
    CheckParamId(block, declaration.mName, counter, base);
    const double count = evaluate(Text::RequiredText(block, "nbblock", ""), result.mNumericConstants);
    // Tested before the cast, since converting a double that does not fit the integer is
    // undefined. The cast drops the fraction: 2.9 gives 2 instances, and -0.5 gives 0, which
    // passes the sign test below.
    if (!std::isfinite(count) || count >= 4294967296.0 || count <= -4294967296.0)
        THROW_EXCEPTION("Bad nbblock in block " + declaration.mName + ": " + std::to_string(count));
    declaration.mCount = static_cast<int64_t>(count);
    if (declaration.mCount < 0)
        THROW_EXCEPTION("Bad nbblock in block " + declaration.mName + ": " +
                        std::to_string(declaration.mCount));
    if (const XmlTools::Attribute* first = Text::Find(block, "firstblock"))
        declaration.mFirst = std::stoul(Text::Text(first));
    const bool blockUnderscore = OptionalBool(block, "underscore", declaration.mName, true);
    const bool blockNoPrefix = OptionalBool(block, "block_procname_no_prefix", declaration.mName, false);
    if (const XmlTools::Attribute* list = Text::Find(block, "name_list"))
        declaration.mNameList = GetBlockNameList(result.mItemListIndex, Text::Text(list),
                                                 declaration.mName, declaration.mCount);
    if (const XmlTools::Attribute* list = Text::Find(block, "display_name_list"))
        declaration.mDisplayNameList = GetBlockNameList(result.mItemListIndex, Text::Text(list),
                                                        declaration.mName, declaration.mCount);
    const std::string procName = OptionalText(block, "block_procname");

    // The count covers one instance, not the whole block. Entries are made while an enclosing
    // element is counted, which spares a second count here.
    const auto memo = helper.mParamCounts.find(block);
    const int64_t perInstance = memo != helper.mParamCounts.end()
                                    ? memo->second
                                    : CountParameters(block, helper.mParamCounts, result);

    for (int64_t i = 0; i < declaration.mCount; ++i)
    {
        const SBlockInstance instance = MakeInstance(block, declaration, i, namePrefix, separator);
        const std::string newNamePrefix =
            namePrefix.empty() ? instance.mName : namePrefix + separator + instance.mName;
        const std::string newDisplayPrefix =
            displayPrefix.empty() ? instance.mDisplay
                                  : displayPrefix + displaySeparator + instance.mDisplay;
        // The processor name gets the instance number but not a name from a list or attribute:
        // with two instances, "Env" gives "Env1" and "Env2".
        const std::string newProcessorPrefix =
            (processorPrefix.empty() ? std::string() : processorPrefix + separator) +
            (procName.empty() ? std::string() : procName + instance.mIndexText);
        ReadAndInsertParamsTags(block, result, helper, counter, newNamePrefix, newDisplayPrefix,
                                newProcessorPrefix, blockUnderscore, blockNoPrefix);
        // The nested walk advanced its own copy. With counter 9 and 4 parameters per instance, the
        // first instance takes ids 10 to 13 and the next one starts from 13.
        counter += static_cast<uint32_t>(perInstance);
    }
}

// The walk starts with empty prefixes, so names in the file do not take on those of a block around
// the include.
void ContentLoader::ReadIncludedParameterFile(const XmlTools::Node* element, Result& result,
                                              ParametersParsingHelper& helper, uint32_t counter)
{
    XmlTools::OwnedDocument& included = LoadIncludedParameterFile(element, result);
    // The counting of both sections has read the file's constants already, and reading
    // them again would refuse every constant as a redefinition of itself. Its item lists
    // and mapping tables are taken at the first walk only, for the same reason.
    if (mWalkedIncludedDocuments.insert(&included).second)
    {
        ReadItemLists(included.mRoot, result.mItemListIndex, false);
        ReadMappingTables(included.mRoot);
    }
    ReadAndInsertParamsTags(included.mRoot, result, helper, counter, "", "", "", true, false);
}

// Returns counter + 1 unless it throws: a stated id confirms the position and cannot move it. With
// base 10 and counter 11, paramid 2 gives 12 and passes, 1 gives 11 and is a duplicate, and 4
// gives 14, reported as missing id 12.
uint32_t ContentLoader::CheckParamId(const XmlTools::Node* element, const std::string& name,
                                     uint32_t counter, uint32_t base)
{
    const XmlTools::Attribute* paramId = Text::Find(element, "paramid");
    if (paramId == nullptr || Text::Text(paramId) == "next")
        return counter + 1;
    const uint32_t id = base + static_cast<uint32_t>(Text::LeadingInteger(Text::Text(paramId)));
    if (id == counter)
        THROW_EXCEPTION("Duplicate param id " + std::to_string(counter) + " in " + name);
    if (id != counter + 1)
        THROW_EXCEPTION("Missing param id " + std::to_string(counter + 1) + " (" + name +
                        " has id " + std::to_string(id) + ")");
    return counter + 1;
}

// Demands exactly one entry per instance. The returned pointer comes from the index and is not the
// caller's to delete.
ItemList* ContentLoader::GetBlockNameList(const Result::ItemListIndex& index,
                                          const std::string& listName,
                                          const std::string& blockName, int64_t count)
{
    const auto found = index.find(listName);
    if (found == index.end())
        THROW_EXCEPTION("can't find item_list " + listName + " for block " + blockName);
    const size_t size = found->second->mTexts.size();
    if (static_cast<int64_t>(size) != count)
        THROW_EXCEPTION("item_list " + listName + " has " + std::to_string(size) +
                        " values but block " + blockName + " expects " + std::to_string(count));
    return found->second;
}
} // namespace WrapperLib
