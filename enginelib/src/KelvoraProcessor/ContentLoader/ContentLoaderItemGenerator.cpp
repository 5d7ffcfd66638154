/*
 * Expands a generator node, which has 'from' with either 'to' or 'nb', into numbered item texts
 * and their processor values. RangeItems or CountItems first produces the number texts and a key
 * describing them; GetPrecomputedFromToList then looks the key up in the item list index. A hit
 * reuses the stored list, a miss builds the items. The caller's counter carries the next processor
 * value from one generator or item to the next.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace WrapperLib
{
namespace Text = ParamAttributeText;

namespace
{
// The buffer has room for any finite double: the longest "%f" result has a sign, 309 digits, a
// point and 6 decimals, 317 characters in all.
std::string Format(const char* format, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

// The finite test is needed because truncating infinity gives infinity, which would compare equal.
bool IsWhole(double value)
{
    return std::isfinite(value) && std::trunc(value) == value;
}

// The items a generator produces, and the key under which an identical one finds them.
struct SGeneratedItems
{
    // Built from the evaluated numbers, so "2+1" and "3" lead to the same key. The text prefix is
    // added later by the caller.
    std::string mKey;
    std::vector<std::string> mNumbers;
};

// Both ends are included and the direction follows their order: from 3 to 1 gives "3", "2", "1"
// under the key "__From3_To1".
SGeneratedItems RangeItems(const XmlTools::Node* node, const std::string& ownerName,
                           const XmlTools::NumericConstants& constants)
{
    if (Text::Find(node, "nb") != nullptr)
        THROW_EXCEPTION(ownerName + ": 'to' and 'nb' are mutually exclusive.");
    if (Text::Find(node, "step") != nullptr)
        THROW_EXCEPTION(ownerName +
                        ": 'to' and 'step' can't be used together. Use 'step' and 'nb' instead.");
    const int64_t from =
        Text::EvaluateInteger(Text::Text(Text::Find(node, "from")), constants, "from", ownerName);
    const int64_t to =
        Text::EvaluateInteger(Text::Text(Text::Find(node, "to")), constants, "to", ownerName);

    SGeneratedItems items;
    items.mKey = "__From" + std::to_string(from) + "_To" + std::to_string(to);
    const int64_t step = to >= from ? 1 : -1;
    // The end test sits after the push, so equal ends still give one item, and i never moves past
    // 'to'.
    for (int64_t i = from;; i += step)
    {
        items.mNumbers.push_back(std::to_string(i));
        if (i == to)
            break;
    }
    return items;
}

SGeneratedItems CountItems(const XmlTools::Node* node, const std::string& ownerName,
                           const XmlTools::NumericConstants& constants)
{
    const float from = static_cast<float>(evaluate(Text::Text(Text::Find(node, "from")), constants));
    const XmlTools::Attribute* stepAttribute = Text::Find(node, "step");
    const double step = stepAttribute != nullptr ? evaluate(Text::Text(stepAttribute), constants) : 1.0;
    const double nb = evaluate(Text::Text(Text::Find(node, "nb")), constants);
    // A count that is negative or not finite cannot be truncated to an unsigned count.
    if (!std::isfinite(nb) || nb < 0.0 || nb >= 18446744073709551616.0)
        THROW_EXCEPTION(ownerName + ": 'nb' must be a count, not " + Format("%g", nb));
    if (!std::isfinite(from) || !std::isfinite(step))
        THROW_EXCEPTION(ownerName + ": 'from' and 'step' must be finite numbers.");
    // The fraction is dropped: 2.9 gives two items and 0.5 gives none.
    const uint64_t count = static_cast<uint64_t>(nb);

    // Whole inputs get a key without decimals. From 0 with step 0.5 and nb 3 gives the key
    // "__From0.000000_Step0.500000_Nb3" and the texts "0", "0.5", "1".
    const bool whole = IsWhole(from) && IsWhole(step);
    const char* keyFormat = whole ? "%.0f" : "%f";
    SGeneratedItems items;
    items.mKey = "__From" + Format(keyFormat, from) + "_Step" + Format(keyFormat, step) + "_Nb" +
                 std::to_string(count);
    double x = from;
    for (uint64_t k = 0; k < count; ++k, x += step)
        items.mNumbers.push_back(
            Format("%g", static_cast<double>(static_cast<float>(whole ? std::trunc(x) : x))));
    return items;
}
} // namespace

// With a null list the result is a list of its own, shared through the index; otherwise the items
// are added to the given list and that same pointer comes back. From 1 to 3 with text "Ch" gives
// "Ch1", "Ch2", "Ch3", and with counter 0 the values 0, 1, 2, leaving counter at 3.
ItemList* ContentLoader::GetPrecomputedFromToList(ItemList* list, const XmlTools::Node* node,
                                                  const std::string& ownerName,
                                                  Result::ItemListIndex& index, int32_t& counter)
{
    if (Text::Find(node, "from") == nullptr)
        THROW_EXCEPTION("Internal error in GetPrecomputedFromToList.");
    const XmlTools::NumericConstants& constants = mResult.mNumericConstants;
    SGeneratedItems items;
    if (Text::Find(node, "to") != nullptr)
        items = RangeItems(node, ownerName, constants);
    else if (Text::Find(node, "nb") != nullptr)
        items = CountItems(node, ownerName, constants);
    else
        THROW_EXCEPTION(ownerName + ": 'from' requires 'to' or 'nb'.");

    const XmlTools::Attribute* textAttribute = Text::Find(node, "text");
    const std::string text = textAttribute != nullptr ? Text::Text(textAttribute) : std::string();
    // Lists with the same numbers but another prefix have other texts, so the prefix must be part
    // of the key.
    if (!text.empty())
        items.mKey += "_" + text;

    const auto known = index.find(items.mKey);
    if (known != index.end())
    {
        // Without a target the stored list itself is returned, not a copy, so a later change to it
        // shows wherever the key is used.
        ItemList* target = list;
        if (target == nullptr)
            target = known->second;
        else
            AppendItemList(*target, *known->second);
        counter = target->mProcessorValues.empty() ? 0 : target->mProcessorValues.back() + 1;
        return target;
    }

    if (list == nullptr)
    {
        list = ItemListOwner().CreateItemList();
        // Only a list created here is registered. A caller's list may already hold other items, so
        // it would not match the key.
        index.emplace(items.mKey, list);
    }
    const XmlTools::Attribute* firstValue = Text::Find(node, "first-processor-value");
    const int32_t first = firstValue != nullptr ? Text::LeadingInteger(Text::Text(firstValue)) : counter;
    // Wide arithmetic: the values wrap instead of overflowing.
    int64_t value = first;
    for (const std::string& number : items.mNumbers)
    {
        list->mTexts.push_back(text + number);
        list->mProcessorValues.push_back(static_cast<int32_t>(value++));
    }
    counter = static_cast<int32_t>(value);
    return list;
}
} // namespace WrapperLib
