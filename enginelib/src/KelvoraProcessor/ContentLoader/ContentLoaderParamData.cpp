/*
 * Gives a parameter its default value when the tag describes raw data or a set of discrete items.
 * ReadDataValue handles string and sized data and returns true only if neither applies and the tag
 * has item children. ReadDiscreteItems then attaches the item list, or the versioned lists, and
 * derives a normalized default from the chosen item. Item lists come from the shared index in the
 * context result, so named lists must be read into it beforehand.
 */
#include "basictools/Exception.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamTagSteps.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace WrapperLib
{
namespace Text = ParamAttributeText;
using ParamAttributeText::IsNamed;

namespace
{
// Looks at direct children only, and one of either name is enough.
bool HasItemChildren(const XmlTools::Node* element)
{
    return element->first_node("item") != nullptr || element->first_node("item_list") != nullptr;
}

void RefuseDataInVstSection(const ParamTagSteps::SParamTagContext& context)
{
    if (context.mVst)
        THROW_EXCEPTION("Param Data not allowed in vst params " + context.mName);
}

// A data value of the "datasize" bytes, filled from "datainitval" as "datainittype" says.
ParamValue SizedDataValue(const ParamTagSteps::SParamTagContext& context,
                          const std::string& initType, int32_t size)
{
    // The zeros are the final content when "datainitval" is missing or the type is neither "float"
    // nor "byte".
    std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    const XmlTools::Attribute* initValue = Text::Find(context.mElement, "datainitval");
    if (initValue != nullptr && initType == "float")
    {
        // A remainder would make the last memcpy below write past the end. Size 0 passes and
        // leaves the block empty.
        if (size % 4 != 0)
            THROW_EXCEPTION(context.mName +
                            ": When using datainitval, the datasize should be a multiple of 4");
        const float value = Text::LeadingNumber(Text::Text(initValue));
        // Repeats the same float over the block in the machine's byte order: size 12 gives copies
        // at offsets 0, 4 and 8.
        for (size_t offset = 0; offset < bytes.size(); offset += sizeof(float))
            std::memcpy(bytes.data() + offset, &value, sizeof(float));
    }
    else if (initValue != nullptr && initType == "byte")
    {
        const int32_t value = Text::LeadingInteger(Text::Text(initValue));
        // Checked before the cast to one byte, which would turn 256 into 0 without notice.
        if (value < 0 || value > 255)
            THROW_EXCEPTION(context.mName + ": byte datainitval must be between 0 and 255.");
        // An empty block has no storage to fill (memset would be handed a null pointer).
        std::fill(bytes.begin(), bytes.end(), static_cast<uint8_t>(value));
    }
    return ParamValue(bytes.data(), bytes.size());
}
} // namespace

// Returns true when the tag should be read as discrete items; in that case the descriptor has not
// been touched. False means either that a data value was stored or that the tag has neither data
// nor items. The "string" type is tested first, so a "datasize" beside it is ignored.
bool ParamTagSteps::ReadDataValue(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    const XmlTools::Attribute* typeAttribute = Text::Find(context.mElement, "datainittype");
    const std::string initType = typeAttribute != nullptr ? Text::Text(typeAttribute) : "float";
    if (initType == "string")
    {
        RefuseDataInVstSection(context);
        // Without "datainitval" the text is empty.
        const XmlTools::Attribute* initValue = Text::Find(context.mElement, "datainitval");
        const std::string text = initValue != nullptr ? Text::Text(initValue) : std::string();
        descriptor.mDefaultValue = ParamValue(text.data(), text.size());
        return false;
    }
    if (const XmlTools::Attribute* sizeAttribute = Text::Find(context.mElement, "datasize"))
    {
        RefuseDataInVstSection(context);
        const int32_t size = Text::EvaluateInteger(Text::Text(sizeAttribute),
                                                   context.mResult.mNumericConstants, "datasize",
                                                   context.mName);
        // A negative size would become a huge count in the cast to size_t in SizedDataValue.
        if (size < 0)
            THROW_EXCEPTION(context.mName + ": datasize can't be negative: " + std::to_string(size));
        if (const XmlTools::Attribute* variable = Text::Find(context.mElement, "variablesize"))
        {
            // Variable size is accepted only for a parameter that stays out of the processor, so
            // mTransmittedToProcessor must be settled before this call.
            if (ReadBool(context, variable))
            {
                if (descriptor.mTransmittedToProcessor)
                    THROW_EXCEPTION(context.mName +
                                    ": variablesize param MUST have transmittedtoprocessor=\"0\"");
                descriptor.mFlags |= kVariableSize;
            }
        }
        descriptor.mDefaultValue = SizedDataValue(context, initType, size);
        return false;
    }
    return HasItemChildren(context.mElement);
}

// Accepts either plain children, which ReadUnversionnedItemList turns into one list, or only
// versioned item_list references, but not a mix. mItemList is the list in force afterwards.
void ParamTagSteps::ReadDiscreteItems(ParamDescriptor& descriptor, const SParamTagContext& context,
                                      ContentLoader& loader)
{
    descriptor.mHasItems = true;
    // Drops lists from an earlier read, since the version order check below looks at the last
    // entry of mVersionedItemLists.
    descriptor.mItemList = nullptr;
    descriptor.mVersionedItemLists.clear();

    std::vector<const XmlTools::Node*> versioned;
    bool hasNormal = false;
    for (const XmlTools::Node* child = context.mElement->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // Every element that is not a versioned item_list counts as normal, whatever its name, and
        // so conflicts with versioned lists.
        if (IsNamed(child, "item_list") && Text::Find(child, "version") != nullptr)
            versioned.push_back(child);
        else
            hasNormal = true;
    }
    if (!versioned.empty() && hasNormal)
        THROW_EXCEPTION(context.mName +
                        ": can't have versionned item_list and normal items in the same param.");

    ContentLoader::Result::ItemListIndex& index = context.mResult.mItemListIndex;
    if (versioned.empty())
        descriptor.mItemList = loader.ReadUnversionnedItemList(context.mElement, index, context.mName,
                                                               descriptor.mTransmittedToProcessor);
    for (const XmlTools::Node* child : versioned)
    {
        const std::string listName = Text::RequiredText(child, "name", "");
        // Versioned entries only refer to lists by name; none is built here, so the list must
        // already be in the index.
        const auto found = index.find(listName);
        if (found == index.end())
            THROW_EXCEPTION("Item List " + listName + " not existing");
        const Version version = Text::ReadVersion(Text::RequiredText(child, "version", ""),
                                                  context.mResult.mStringConstants);
        // Only a step backwards is refused: two entries with the same version pass.
        if (!descriptor.mVersionedItemLists.empty() &&
            version < descriptor.mVersionedItemLists.back().mVersion)
            THROW_EXCEPTION("Versionned item lists must be ordered by version number");
        VersionedItemList record;
        record.mVersion = version;
        record.mItemList = found->second;
        descriptor.mVersionedItemLists.push_back(record);
        // Overwritten on each turn, so the last entry, which has the highest version, supplies the
        // items and the count for default_item.
        descriptor.mItemList = found->second;
    }

    const size_t count = descriptor.mItemList != nullptr ? descriptor.mItemList->mTexts.size() : 0;
    const XmlTools::Attribute* defaultItem = Text::Find(context.mElement, "default_item");
    // With an empty list default_item is not even parsed, and the default is 0.
    if (defaultItem != nullptr && count != 0)
    {
        const int32_t item = Text::LeadingInteger(Text::Text(defaultItem));
        if (item < 0 || static_cast<size_t>(item) >= count)
            THROW_EXCEPTION(context.mName + ": default_item " + std::to_string(item) +
                            " invalid. Parameter has " + std::to_string(count) + " discrete values.");
        // Spreads the items evenly over 0 to 1: item 2 of 5 gives 2 / 4 = 0.5, and the last item
        // gives 1. A single item is handled apart because count - 1 would be a division by zero.
        const float value =
            count == 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1);
        descriptor.mDefaultValue = ParamValue(value);
        // The reset value follows the default only when an item was chosen; the other branch
        // leaves it alone.
        descriptor.mResetValueNorm = value;
    }
    else
        descriptor.mDefaultValue = ParamValue(0.0f);
}
} // namespace WrapperLib
