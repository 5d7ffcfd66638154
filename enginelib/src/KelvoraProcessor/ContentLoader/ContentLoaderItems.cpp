/*
 * Builds item lists from the description and keeps them in an index by name. ReadItemLists walks
 * the named lists under a root; ReadUnversionnedItemList turns the children of one node into a
 * list, either by reusing an indexed one or by filling a new one from items, generators and other
 * lists. Texts and processor values sit in two parallel vectors that must keep the same length. A
 * list stays automatic until one item gives its own processor value, and only automatic lists can
 * be merged.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "basictools/Exception.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"
#include "basictools/Log.h"


namespace WrapperLib
{
namespace Text = ParamAttributeText;
using ParamAttributeText::IsNamed;

namespace
{
constexpr size_t kMaxItemTextLength = 256;

// The element children only: the reader also presents text and other nodes.
std::vector<const XmlTools::Node*> ChildElements(const XmlTools::Node* node)
{
    std::vector<const XmlTools::Node*> children;
    for (const XmlTools::Node* child = node->first_node(); child != nullptr;
         child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            children.push_back(child);
    return children;
}

// Returns the indexed list itself, so the caller must copy from it if it wants to add items.
ItemList* FindNamedList(const ContentLoader::Result::ItemListIndex& index, const std::string& name)
{
    const auto found = index.find(name);
    if (found == index.end())
        THROW_EXCEPTION("Item List " + name + " not existing");
    return found->second;
}

// Continues from the last value, not the highest one; an empty list starts at 0.
int32_t NextCounter(const ItemList& list)
{
    return list.mProcessorValues.empty() ? 0 : list.mProcessorValues.back() + 1;
}

// A processor value must survive the trip through a 32-bit integer and a float, since the
// processor receives the value in single precision.
bool IsWholeProcessorValue(double value, int32_t& whole)
{
    // The open bounds admit exactly the doubles that truncate into 32 bits, and the negated form
    // also rejects NaN. The cast below would be undefined outside them.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    whole = static_cast<int32_t>(value);
    // Rejects fractions and integers a float can't hold: 2.5 truncates to 2, and 16777217 comes
    // back from float as 16777216.
    return static_cast<double>(static_cast<float>(whole)) == value;
}

// Adds one text and one value, or throws. The text goes in first, so the failing paths take it out
// again to keep both vectors the same length.
void AppendItem(ItemList& list, const XmlTools::Node* item, const std::string& ownerName,
                bool transmitted, int32_t& counter)
{
    const std::string text = Text::RequiredText(item, "text", "");
    if (text.size() > kMaxItemTextLength)
        THROW_EXCEPTION("Item too long " + text);
    list.mTexts.push_back(text);

    int32_t value = counter;
    if (const XmlTools::Attribute* explicitValue = Text::Find(item, "processorvalue"))
    {
        // One explicit value changes the whole list for good: from here on an item without a value
        // is an error, and AppendItemList refuses the list.
        list.mAutomaticValues = false;
        if (!IsWholeProcessorValue(Text::LeadingDouble(Text::Text(explicitValue)), value))
        {
            list.mTexts.pop_back();
            const std::string message =
                ownerName + " uses a non int discrete value, the items should be mapped to int "
                            "values for the processor";
            LogError("description", message);
            throw CException(message, "ReadUnversionnedItemList", __LINE__);
        }
    }
    else if (!list.mAutomaticValues)
    {
        LogError("description",
                 ownerName + " uses item without specifying the value for the processor\n"
                             "If you prefer to have automatic values use just never set the "
                             "processor value for any of the items and values will be starting "
                             "at zero like an enumeration ");
        // A parameter that isn't transmitted gets by with the logged error and takes the running
        // counter as its value.
        if (transmitted)
        {
            list.mTexts.pop_back();
            XmlTools::RequireAttribute(nullptr, __FILE__, __LINE__, "processorvalue", "");
        }
    }
    list.mProcessorValues.push_back(value);
    // Counts items, even after an explicit value: if the first item says 5, the counter is 1 for
    // the second.
    ++counter;
}
} // namespace

// Picks the object that creates new lists: mDescriptors when it is set, otherwise the one from
// GetInstrumentParamDesc.
InstrumentParamDesc& ContentLoader::ItemListOwner()
{
    return mDescriptors != nullptr ? *mDescriptors : GetInstrumentParamDesc();
}

// With clearFirst false the new lists join those already indexed, so a name used in an earlier
// read counts as a duplicate too.
void ContentLoader::ReadItemLists(const XmlTools::Node* root, Result::ItemListIndex& index,
                                  bool clearFirst)
{
    if (clearFirst)
    {
        // A main description starts a read: no included file has been walked in it yet.
        index.clear();
        mWalkedIncludedDocuments.clear();
    }
    const XmlTools::NamedChildIterator end;
    for (XmlTools::NamedChildIterator it(root, "item_list"); it != end; ++it)
    {
        const std::string name = Text::RequiredText(it.Get(), "name", "");
        if (index.count(name) != 0)
            THROW_EXCEPTION("Duplicated Item List name " + name);
        // Entered only once read, so a list cannot refer to itself or to a later one.
        ItemList* list = ReadUnversionnedItemList(it.Get(), index, name, false);
        index.emplace(name, list);
    }
}

// A node whose only child is a list reference or a generator needs no list of its own and gets the
// indexed one. That makes a named list holding a single reference an alias: both names lead to the
// same ItemList.
ItemList* ContentLoader::ReadUnversionnedItemList(const XmlTools::Node* node,
                                                  Result::ItemListIndex& index,
                                                  const std::string& ownerName, bool transmitted)
{
    const std::vector<const XmlTools::Node*> children = ChildElements(node);
    if (children.size() == 1)
    {
        const XmlTools::Node* only = children.front();
        if (IsNamed(only, "item_list"))
            return FindNamedList(index, Text::RequiredText(only, "name", ""));
        if (Text::Find(only, "from") != nullptr)
        {
            int32_t counter = 0;
            return GetPrecomputedFromToList(nullptr, only, ownerName, index, counter);
        }
    }

    ItemList* list = ItemListOwner().CreateItemList();
    int32_t counter = 0;
    for (const XmlTools::Node* child : children)
    {
        if (IsNamed(child, "item_list"))
        {
            if (Text::Find(child, "version") != nullptr)
                THROW_EXCEPTION(ownerName +
                                ": can't have versionned item_list inside another item_list.");
            AppendItemList(*list, *FindNamedList(index, Text::RequiredText(child, "name", "")));
            // The merged values were shifted, so the counter must be read again from the list: two
            // items followed by a merged list of three end at value 4, and the next item gets 5.
            counter = NextCounter(*list);
        }
        else if (IsNamed(child, "item"))
        {
            // The returned pointer is dropped because a non-null list is filled in place; only
            // counter carries news back.
            if (Text::Find(child, "from") != nullptr)
                GetPrecomputedFromToList(list, child, ownerName, index, counter);
            else
                AppendItem(*list, child, ownerName, transmitted, counter);
        }
    }
    return list;
}

void ContentLoader::AppendItemList(ItemList& target, const ItemList& source)
{
    // Shifting by an offset makes sense only for values that were numbered automatically, so
    // explicit values on either side are refused.
    if (!target.mAutomaticValues || !source.mAutomaticValues)
        THROW_EXCEPTION(
            "Can't use item_list with processor_value attributes when it's not the only node.");
    // Taken before anything is added. With two items in the target, source values 0, 1, 2 become
    // 2, 3, 4.
    const int32_t offset = static_cast<int32_t>(target.mProcessorValues.size());
    // Copies first: the source may be the target itself.
    const std::vector<std::string> texts = source.mTexts;
    const std::vector<int32_t> values = source.mProcessorValues;
    target.mTexts.insert(target.mTexts.end(), texts.begin(), texts.end());
    for (const int32_t value : values)
        target.mProcessorValues.push_back(value + offset);
}
} // namespace WrapperLib
