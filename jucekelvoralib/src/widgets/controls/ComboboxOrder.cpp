/*
 * Keeps the mapping between the items of a combo box and the positions at which they are
 * displayed, with the disabled flags and replacement texts. Two tables mirror each other, item to
 * position and position to item, with -1 for an item not shown or a position not used.
 * ResetIdentity sizes them and must come first; SetDisplayOrder then lays out the main list and
 * AddSubMenu appends positions behind it. The parsing functions turn attribute texts into index
 * lists for these calls, and Next and Previous step through the assigned positions.
 */
#include "jucekelvoralib/src/widgets/controls/ComboboxOrder.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace JuceKelvoraLib
{
namespace
{
const char* const kOrderPlace = "Combobox.cpp";

// Empty pieces are kept, so "0__2" gives "0", "" and "2", and ParseIndexList then rejects the
// empty one. With skipLeading, "_0_2" gives "0" and "2". An empty text gives no pieces.
std::vector<std::string> SplitOrderText(const std::string& value, char delimiter, bool skipLeading)
{
    std::vector<std::string> pieces;
    size_t start = skipLeading && !value.empty() && value[0] == delimiter ? 1 : 0;
    if (start >= value.size())
        return pieces;
    while (true)
    {
        const size_t end = value.find(delimiter, start);
        pieces.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pieces;
}

// A whole decimal number with an optional sign; false for anything else or beyond int.
bool ParseWholeNumber(const std::string& piece, int& out)
{
    // A lone sign or an empty piece leaves no digit to read and is refused on the next line.
    size_t i = piece.empty() || (piece[0] != '-' && piece[0] != '+') ? 0 : 1;
    if (i >= piece.size())
        return false;
    long long value = 0;
    for (; i < piece.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(piece[i])))
            return false;
        value = value * 10 + (piece[i] - '0');
        // Tested after each digit, so value stays small enough for the next multiplication and
        // long input cannot overflow. The limit applies before the sign, which makes -2147483647
        // the lowest number accepted.
        if (value > INT_MAX)
            return false;
    }
    out = piece[0] == '-' ? static_cast<int>(-value) : static_cast<int>(value);
    return true;
}

std::string OrderNotWellFormed(const std::string& value, const std::string& componentName)
{
    return "display-order " + value + " attribute on component " + componentName +
           " not well formed (idxVstX_idxVstY_...)";
}

// The ","-separated names, each of which must be an item text.
std::vector<std::string> CheckedItemNames(const std::vector<std::string>& texts, const std::string& names,
                                      const std::string& componentName, const std::string& attribute)
{
    // Names are compared exactly, without trimming: "A, B" looks for " B" with its leading space.
    std::vector<std::string> pieces = SplitOrderText(names, ',', false);
    for (const std::string& piece : pieces)
        if (std::find(texts.begin(), texts.end(), piece) == texts.end())
            throw CException(componentName + ": " + attribute + ": '" + piece + "' not found in text array.", kOrderPlace,
                             __LINE__);
    return pieces;
}

bool IsAmongNames(const std::vector<std::string>& names, const std::string& text)
{
    return std::find(names.begin(), names.end(), text) != names.end();
}
} // namespace

// Item i is shown at position i, and everything is enabled. The table sizes set here are the item
// count that the later range checks use.
void ComboboxOrder::ResetIdentity(size_t itemCount)
{
    mParamToDisplay.resize(itemCount);
    mDisplayToParam.resize(itemCount);
    for (size_t i = 0; i < itemCount; ++i)
    {
        mParamToDisplay[i] = static_cast<int>(i);
        mDisplayToParam[i] = static_cast<int>(i);
    }
    mAssignedCount = static_cast<uint32_t>(itemCount);
    mMainCount = itemCount;
    mDisabled.assign(itemCount, false);
    mSubMenus.clear();
}

// order[i] is the item shown at position i, and items left out are hidden. With three items, {2,
// 0} gives the item to position table {1, -1, 0}, the position to item table {2, 0, -1} and a
// count of 2.
void ComboboxOrder::SetDisplayOrder(const std::vector<int>& order, const std::string& componentName)
{
    const size_t n = ItemCount();
    // Checked before anything changes: a failed order leaves the previous one.
    for (size_t i = 0; i < order.size(); ++i)
    {
        if (order[i] < 0 || static_cast<size_t>(order[i]) >= n)
            throw CException("display-order attribute on component " + componentName +
                                 " out of order for indexParam " + std::to_string(order[i]),
                             "SetDisplayOrder", __LINE__);
        if (i >= n)
            throw CException("display-order attribute on component " + componentName +
                                 " out of order for indexDisplay " + std::to_string(i),
                             "SetDisplayOrder", __LINE__);
    }
    std::fill(mParamToDisplay.begin(), mParamToDisplay.end(), -1);
    std::fill(mDisplayToParam.begin(), mDisplayToParam.end(), -1);
    mAssignedCount = 0;
    for (size_t i = 0; i < order.size(); ++i)
    {
        mParamToDisplay[static_cast<size_t>(order[i])] = static_cast<int>(i);
        mDisplayToParam[i] = order[i];
        ++mAssignedCount;
    }
    // Marks where the main list ends; AddSubMenu raises mAssignedCount but not this.
    mMainCount = mAssignedCount;
}

// Appends items after the positions already taken, so the main order must be set first and leave
// room. With four items and the order {0, 1}, a sub menu {3, 2} takes positions 2 and 3. Items are
// checked one at a time: when one throws, those before it are already placed, but the sub menu is
// not recorded.
void ComboboxOrder::AddSubMenu(const std::string& title, const std::vector<int>& items, const std::string& layoutValue,
                               const std::string& componentName)
{
    const size_t n = ItemCount();
    SComboboxSubMenu record{title, {}, true};
    for (const int item : items)
    {
        const uint32_t position = mAssignedCount;
        // The position names the fault: with every position taken it is N whatever the item.
        if (position >= n)
            throw CException("display-order " + layoutValue + " attribute on component " + componentName +
                                 " out of order for indexParam " + std::to_string(position),
                             kOrderPlace, __LINE__);
        if (item < 0 || static_cast<size_t>(item) >= n)
            throw CException("display-order attribute on component " + componentName +
                                 " out of order for indexParam " + std::to_string(item),
                             "SetDisplayOrder", __LINE__);
        record.mPositions.push_back(position);
        mParamToDisplay[static_cast<size_t>(item)] = static_cast<int>(position);
        mDisplayToParam[position] = item;
        ++mAssignedCount;
    }
    mSubMenus.push_back(std::move(record));
}

// Checks the form and the number of pieces. Negative or too large indices pass through here and
// are refused by SetDisplayOrder or AddSubMenu.
std::vector<int> ComboboxOrder::ParseIndexList(const std::string& value, size_t itemCount,
                                               const std::string& componentName)
{
    const std::vector<std::string> pieces = SplitOrderText(value, '_', true);
    if (pieces.size() > itemCount)
        throw CException(OrderNotWellFormed(value, componentName), kOrderPlace, __LINE__);
    std::vector<int> indices;
    indices.reserve(pieces.size());
    for (const std::string& piece : pieces)
    {
        int index = 0;
        if (!ParseWholeNumber(piece, index))
            throw CException(OrderNotWellFormed(value, componentName), kOrderPlace, __LINE__);
        indices.push_back(index);
    }
    return indices;
}

// Builds an order for SetDisplayOrder: texts A, B, C without "B" give {0, 2}, so C moves up to
// position 1. Items sharing an excluded text are all left out.
std::vector<int> ComboboxOrder::OrderExcluding(const std::vector<std::string>& texts, const std::string& names,
                                               const std::string& componentName)
{
    const std::vector<std::string> excluded = CheckedItemNames(texts, names, componentName, "exclude-elements");
    std::vector<int> order;
    for (size_t i = 0; i < texts.size(); ++i)
        if (!IsAmongNames(excluded, texts[i]))
            order.push_back(static_cast<int>(i));
    return order;
}

// Sets flags and clears none, so items disabled before stay disabled.
void ComboboxOrder::DisableNamed(const std::vector<std::string>& texts, const std::string& names,
                                 const std::string& componentName)
{
    const std::vector<std::string> named = CheckedItemNames(texts, names, componentName, "disable-elements");
    for (size_t i = 0; i < texts.size() && i < mDisabled.size(); ++i)
        if (IsAmongNames(named, texts[i]))
            mDisabled[i] = true;
}

// -1 stands both for a hidden item and for an index out of range, so callers can pass an unset
// index.
int ComboboxOrder::DisplayOf(int item) const
{
    if (item < 0 || static_cast<size_t>(item) >= mParamToDisplay.size())
        return -1;
    return mParamToDisplay[static_cast<size_t>(item)];
}

int ComboboxOrder::ItemAt(uint32_t position) const
{
    if (position >= mDisplayToParam.size())
        return -1;
    return mDisplayToParam[position];
}

// Wraps within the assigned positions: with three of them, 2 is followed by 0. Disabled items are
// not skipped.
uint32_t ComboboxOrder::Next(uint32_t position) const
{
    // Without this, the remainder below would divide by zero.
    if (mAssignedCount == 0)
        return position;
    return (position + 1u) % mAssignedCount;
}

uint32_t ComboboxOrder::Previous(uint32_t position) const
{
    if (mAssignedCount == 0)
        return position;
    const int64_t count = mAssignedCount;
    // Signed arithmetic is needed to wrap at the start: with three positions, 0 gives -1, then 2.
    // Unsigned, 0 - 1 would be 4294967295, whose remainder by 3 is 0.
    int64_t previous = (static_cast<int64_t>(static_cast<int32_t>(position)) - 1) % count;
    if (previous < 0)
        previous += count;
    return static_cast<uint32_t>(previous);
}

// Returns false, changing nothing, when the item does not exist.
bool ComboboxOrder::SetDisabled(int item, bool disabled)
{
    if (item < 0 || static_cast<size_t>(item) >= mDisabled.size())
        return false;
    mDisabled[static_cast<size_t>(item)] = disabled;
    return true;
}

void ComboboxOrder::SetAllDisabled(bool disabled)
{
    std::fill(mDisabled.begin(), mDisabled.end(), disabled);
}

bool ComboboxOrder::IsDisabled(int item) const
{
    return item >= 0 && static_cast<size_t>(item) < mDisabled.size() && mDisabled[static_cast<size_t>(item)];
}

// A custom text takes precedence, even for an index beyond texts. The result is a reference into
// mCustomTexts, texts or the static empty string, so the caller must keep texts alive while using
// it.
const std::string& ComboboxOrder::TextOf(int item, const std::vector<std::string>& texts) const
{
    static const std::string kNone;
    const auto custom = mCustomTexts.find(item);
    if (custom != mCustomTexts.end())
        return custom->second;
    if (item < 0 || static_cast<size_t>(item) >= texts.size())
        return kNone;
    return texts[static_cast<size_t>(item)];
}
} // namespace JuceKelvoraLib
