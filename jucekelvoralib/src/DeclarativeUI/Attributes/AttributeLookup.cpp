/*
 * Marks a hash bit for each attribute name on an element and its style, then passes names the
 * filter lets through to FindAttribute for the real search.
 */
#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributeLookup.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

namespace JuceKelvoraLib::DeclarativeUI
{
AttributeLookup::AttributeLookup(const XmlTools::Node* node, const XmlTools::Node* style)
    : mNode(node), mStyle(style)
{
    if (node != nullptr)
        AddNames(node);
    if (style != nullptr)
        AddNames(style);
}

void AttributeLookup::AddNames(const XmlTools::Node* node)
{
    for (const XmlTools::Attribute* attribute = node->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const unsigned bit = BitOf(attribute->name(), attribute->name_size());
        // Bit 70 sets position 6 of word 1. Names that share a bit cost only a wasted search.
        mNames[bit / 64] |= uint64_t{1} << (bit % 64);
    }
}

const XmlTools::Attribute* AttributeLookup::FindHeld(std::string_view name) const
{
    return UIBuilderUtils::FindAttribute(name, mNode, mStyle);
}
} // namespace JuceKelvoraLib::DeclarativeUI
