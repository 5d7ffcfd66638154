/*
 * Reads typed values out of rapidxml nodes and replaces named constants in texts. Lookups return
 * pointers into the tree, the Require functions turn a null pointer into an exception, and the Get
 * functions build on both to deliver checked values. Boolean attributes all end in ParseBool, with
 * or without constants resolved on the way. Names and values are handled with their explicit
 * sizes, so they need no terminator.
 */
#include "basictools/XmlTools.h"
#include "basictools/XmlIdAttributeKind.h"

#include "basictools/Exception.h"
#include "basictools/StringUtils.h"

#include <bitset>
#include <cmath>
#include <cstdio>
#include <limits>

// An exact match returns at once, without resolving its value further. Otherwise names are
// replaced wherever they occur: with A set to "B" and B to "5", the text "A" gives "B", but "xA"
// becomes "xB" and then "x5".
std::string ResolveConstant(const std::string& text,
                            const std::map<std::string, std::string>& constants)
{
    const auto exact = constants.find(text);
    if (exact != constants.end())
        return exact->second;

    // One pass in key order: a later key is also sought in what an earlier one inserted. A name
    // whose first letter the text lacks is not sought: the set of letters holds every letter of
    // the text (and of what it lost), so no name that could be found is passed over.
    std::string resolved = text;
    std::bitset<256> letters;
    const auto addLetters = [&letters](const std::string& added) {
        // The cast matters for bytes of 128 and above: a negative char would convert to an index
        // far outside the set.
        for (const char c : added)
            letters.set(static_cast<unsigned char>(c));
    };
    addLetters(resolved);
    bool anyReplaced = false;
    for (const auto& [name, value] : constants)
        if (!name.empty() && letters.test(static_cast<unsigned char>(name[0])) &&
            StringUtils::ReplaceAll(resolved, name, value))
        {
            anyReplaced = true;
            // Without adding these letters, a later name that occurs only in the inserted value
            // would be skipped.
            addLetters(value);
        }

    // The pass may have assembled a name sorted before the one just replaced. With "1K" set to "v"
    // and "A" to "1", the text "AK" becomes "1K" after that key's turn, and this lookup gives "v".
    // Without a replacement it would repeat the failed lookup above.
    if (anyReplaced)
    {
        const auto whole = constants.find(resolved);
        if (whole != constants.end())
            return whole->second;
    }
    return resolved;
}

namespace XmlTools
{
namespace
{
std::string NameOf(const Attribute& attribute)
{
    return std::string(attribute.name(), attribute.name_size());
}

std::string ValueOf(const Attribute& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

void RequireNonNullAttribute(const Attribute* attribute, const std::string& requestedName)
{
    if (attribute == nullptr)
        THROW_EXCEPTION("Attribute empty for node " + requestedName);
}

// Halves away from zero, written as a whole number.
std::string RoundedText(double value)
{
    const double rounded = std::round(value);
    // Going through an integer also drops the sign of a negative zero, so -0.4 gives "0" and not
    // "-0". The limit keeps the cast within the range of long long.
    if (std::isfinite(rounded) && std::fabs(rounded) < 9.0e18)
        return std::to_string(static_cast<long long>(rounded));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

// Returns false only when the key is unknown, and result is then untouched. A known constant must
// round to 0 or 1: 0.6 gives true, 0.4 gives false, and 2 throws.
bool ParseNumericConstant(const Attribute& attribute, const std::string& requestedName,
                          const std::string& key, const NumericConstants& numericConstants,
                          bool& result)
{
    const auto found = numericConstants.find(key);
    if (found == numericConstants.end())
        return false;
    result = ParseBool(RoundedText(found->second), requestedName, NameOf(attribute));
    return true;
}
} // namespace

// The node's own attribute wins over the style's. A null result means neither has it, whereas a
// null node throws even when a style is given.
const Attribute* FindAttribute(std::string_view name, const Node* node,
                                         const Node* style)
{
    if (node == nullptr)
        THROW_EXCEPTION("Node null when accessing to attribute " + std::string(name));
    // The parser measures a name given with no size itself: an empty one is "".
    const char* text = name.empty() ? "" : name.data();
    if (const Attribute* found = node->first_attribute(text, name.size()))
        return found;
    if (style != nullptr)
        return style->first_attribute(text, name.size());
    return nullptr;
}

// The caller passes its own file and line, so the exception names the place that needed the
// attribute. A context of "Button" puts "Button: " before the message.
void RequireAttribute(const Attribute* attribute, const char* file, int line,
                      const std::string& name, const std::string& context)
{
    if (attribute != nullptr)
        return;
    const std::string prefix = context.empty() ? std::string() : context + ": ";
    throw CException(prefix + "Attribute (" + name + ") required not defined", file, line);
}

void RequireChildNode(const Node* node, const char* file, int line, const std::string& name,
                      const std::string& context)
{
    if (node != nullptr)
        return;
    const std::string prefix = context.empty() ? std::string() : context + ": ";
    throw CException(prefix + "Node (" + name + ") required not defined ", file, line);
}

// Only the exact texts "0" and "1" pass; "true", " 1" and an empty text throw.
bool ParseBool(const std::string& text, const std::string& nodeName,
               const std::string& attributeName)
{
    if (text == "0")
        return false;
    if (text == "1")
        return true;
    THROW_EXCEPTION("Invalid argument for attribute " + attributeName + " in node " + nodeName +
                    ": required 0 or 1 instead of : " + text);
}

bool GetBoolAttribute(const Attribute* attribute, const std::string& requestedName)
{
    RequireNonNullAttribute(attribute, requestedName);
    return ParseBool(ValueOf(*attribute), requestedName, NameOf(*attribute));
}

bool GetBoolAttributeWithConstants(const Attribute* attribute, const std::string& requestedName,
                                   const NumericConstants& numericConstants)
{
    RequireNonNullAttribute(attribute, requestedName);
    const std::string value = ValueOf(*attribute);
    bool result = false;
    // The map is asked before the literal is parsed, so a constant named "1" would take precedence
    // over the plain meaning of "1".
    if (ParseNumericConstant(*attribute, requestedName, value, numericConstants, result))
        return result;
    return ParseBool(value, requestedName, NameOf(*attribute));
}

bool GetBoolAttributeWithConstantMaps(const Attribute* attribute,
                                      const std::string& requestedName,
                                      const NumericConstants& numericConstants,
                                      const TextConstants& textConstants)
{
    RequireNonNullAttribute(attribute, requestedName);
    const std::string value = ValueOf(*attribute);
    // Here the literals come first, so no constant can redefine "0" or "1", and the usual case
    // skips resolving.
    if (value == "0" || value == "1")
        return value == "1";
    bool result = false;
    // Text constants apply first and their result is the key for the numeric ones: "State" may
    // resolve to "On", and a numeric On of 1.0 then gives true.
    const std::string resolved = ResolveConstant(value, textConstants);
    if (ParseNumericConstant(*attribute, requestedName, resolved, numericConstants, result))
        return result;
    // The error shows the text as written in the file, not its resolved form.
    return ParseBool(value, requestedName, NameOf(*attribute));
}

// The kind arrives as a plain unsigned, so values outside the enumeration can occur; they throw.
std::string IdAttributeName(unsigned kind)
{
    switch (kind)
    {
    case kIdAttributeItem:
        return "item";
    case kIdAttributePath:
        return "path";
    case kIdAttributeId:
        return "id";
    case kIdAttributeName:
        return "name";
    default:
        THROW_EXCEPTION("Attribute name not defined for id " + std::to_string(kind));
    }
}

std::string GetRequiredAttributeValue(const Node* node, const std::string& name)
{
    const Attribute* found = nullptr;
    if (node != nullptr)
        found = node->first_attribute(name.data(), name.size());
    // Throws on null, which makes the dereference below valid. A null node is reported as a
    // missing attribute too.
    RequireAttribute(found, __FILE__, __LINE__, name, "");
    return ValueOf(*found);
}

// Success is the only normal return, always true; failures leave as exceptions. The numbers are
// stored one after another, so a failure in a later part leaves the earlier outputs already
// changed.
bool ReadVersion(const Node* node, int& major, int& minor, int& bugfix)
{
    const Attribute* attribute = node != nullptr ? node->first_attribute("version") : nullptr;
    RequireAttribute(attribute, __FILE__, __LINE__, "version", "");
    const std::string value = ValueOf(*attribute);

    const size_t firstDot = value.find('.');
    if (firstDot == std::string::npos)
        THROW_EXCEPTION("Version without . : " + value);
    const size_t secondDot = value.find('.', firstDot + 1);
    if (secondDot == std::string::npos)
        THROW_EXCEPTION("Version without 2 . : " + value);

    // Each part is read from its leading characters only, so "1.2.3.4" gives 1, 2, 3.
    major = std::stoi(value.substr(0, firstDot));
    // The substring still holds the bugfix part, but std::stoi stops at the dot: "1.12.3" passes
    // "12.3" and gives 12. A part without leading digits, as in "1..3", makes it throw.
    minor = std::stoi(value.substr(firstDot + 1));
    bugfix = std::stoi(value.substr(secondDot + 1));
    return true;
}

// Starts on the first matching child, so a new iterator needs no step before use. A null parent
// starts no search.
NamedChildIterator::NamedChildIterator(const Node* parent, const std::string& name)
    : mName(name)
{
    if (parent != nullptr)
        mNode = FirstMatchFrom(parent->first_node());
}

NamedChildIterator& NamedChildIterator::operator++()
{
    // Stepping past the end does nothing. The search continues from the current node's sibling
    // link, so advance before removing that node from its parent.
    if (mNode != nullptr)
        mNode = FirstMatchFrom(mNode->next_sibling());
    return *this;
}

NamedChildIterator NamedChildIterator::operator++(int)
{
    NamedChildIterator previous = *this;
    ++*this;
    return previous;
}

bool NamedChildIterator::Matches(const Node* node) const
{
    // An empty name accepts every sibling, including text and comment nodes. The node must not be
    // null, which FirstMatchFrom checks before calling.
    return mName.empty() || (node->name_size() == mName.size() &&
                             mName.compare(0, mName.size(), node->name(), node->name_size()) == 0);
}

Node* NamedChildIterator::FirstMatchFrom(Node* node) const
{
    while (node != nullptr && !Matches(node))
        node = node->next_sibling();
    return node;
}
} // namespace XmlTools
