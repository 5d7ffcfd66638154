/*
 * Reads the named numbers and colours under a layout file's constants element into two maps.
 * Entries are taken in document order, because a number's expression is evaluated against the
 * numbers already stored. A failure at one entry discards the whole result and leaves its reason
 * in error.
 */
#include "LayoutConstants.h"

#include "basictools/Expression.h"

#include <rapidxml/rapidxml.hpp>

#include <exception>

namespace DemoHost
{
std::optional<SLayoutConstants> ReadLayoutConstants(const juce::File& layout, juce::String& error)
{
    // The parser writes into this buffer and its nodes point into it, so the string must be
    // mutable and outlive the document.
    std::string text = layout.loadFileAsString().toStdString();
    // A missing file loads as an empty string, so an empty file gets this same error.
    if (text.empty())
    {
        error = "cannot read " + layout.getFullPathName();
        return std::nullopt;
    }
    try
    {
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        const rapidxml::xml_node<>* root = document.first_node("rootnode");
        const rapidxml::xml_node<>* constants = root != nullptr ? root->first_node("constants") : nullptr;
        if (constants == nullptr)
        {
            error = layout.getFullPathName() + " has no constants";
            return std::nullopt;
        }
        SLayoutConstants read;
        for (const rapidxml::xml_node<>* each = constants->first_node(); each != nullptr; each = each->next_sibling())
        {
            const rapidxml::xml_attribute<>* name = each->first_attribute("name");
            const rapidxml::xml_attribute<>* value = each->first_attribute("value");
            // Comments and elements without both attributes are skipped, not treated as errors.
            if (each->type() != rapidxml::node_element || name == nullptr || value == nullptr)
                continue;
            const std::string kind = each->name();
            if (kind == "double")
                read.mNumbers[name->value()] = evaluate(value->value(), read.mNumbers);
            else if (kind == "color")
                read.mColours[name->value()] = juce::Colour::fromString(juce::String(value->value()));
        }
        return read;
    }
    catch (const std::exception& failure)
    {
        error = layout.getFullPathName() + ": " + failure.what();
    }
    catch (...)
    {
        error = layout.getFullPathName() + ": its constants cannot be read";
    }
    return std::nullopt;
}
} // namespace DemoHost
