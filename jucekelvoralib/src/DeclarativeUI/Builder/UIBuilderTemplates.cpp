/*
 * Walks layout XML and unrolls its template elements: "for", "with", "if", "array", "replace" and
 * "group". ForEachChildNamed is the centre: it hands ordinary children to a callback and sends
 * template elements to a runner, which sets constants in SShared and walks the body again. Loops
 * are read into entries by ReadForNode, stepped by AdvanceForEntry and cleared by EndForEntries,
 * while arrays become a list of alias records that ExpandReplaceNodes plays back. The callback
 * must use the constants while it runs, because the next pass changes them. Malformed templates
 * throw.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/Timing.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
{
namespace
{
using namespace LayoutXml;

// A new constant of a template may neither equal nor contain nor be contained in an existing
// one of the table; bangs tell the two tables apart in the message ("!!" texts, "!" numbers).
template <class Table>
void CheckNewName(const Table& table, const std::string& name, const char* element, const char* bangs)
{
    // With "row" in the table, a new "row" fails the first test and a new "row2" the second.
    for (const auto& existing : table)
    {
        if (existing.first == name)
            THROW_EXCEPTION(std::string("<") + element + ">: constant " + name + " must not exist " + bangs);
        if (Overlaps(existing.first, name))
            THROW_EXCEPTION(std::string("Conflict in constant names in <") + element +
                            "> node (one is a substring of the other): " + name + " vs " + existing.first + " ");
    }
}

bool Is(const XmlTools::Node* node, const char* name)
{
    return NameOf(node) == name;
}

bool IsElement(const XmlTools::Node* node)
{
    return node->type() == rapidxml::node_element;
}

// "" for the first source, then "2", "3", ...
std::string Index(int i)
{
    return i == 1 ? std::string() : std::to_string(i);
}

bool IsSingleLetter(const std::string& text)
{
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

// A loop bound as an integer; a bound no int can hold fails, naming the element.
int ToBound(double value, const std::string& element, const std::string& attribute)
{
    // Tested before the cast, since converting a double outside the range of int is undefined. The
    // fraction is cut off: 2.9 becomes 2 and -2.9 becomes -2.
    if (!std::isfinite(value) || std::fabs(value) > 2147483647.0)
        THROW_EXCEPTION("<" + element + ">: " + attribute + " out of range: " + std::to_string(value));
    return static_cast<int>(value);
}

void CheckValueCount(int64_t count, const std::string& element, const std::string& source)
{
    if (count > kMaxTemplateValues)
        THROW_EXCEPTION("<" + element + ">: " + source + " yields " + std::to_string(count) +
                        " values, more than " + std::to_string(kMaxTemplateValues));
}

// The whole text is a number.
bool ReadsAsNumber(const std::string& text, double& value)
{
    // Without this test an empty text would count as a number, because strtod stops at its start,
    // which is then also its end.
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Something left after the number makes it a text: "12" passes, "12px" does not. The value is
    // written in both cases, so callers must look at the result first.
    return end == text.c_str() + text.size();
}

void Hand(const XmlTools::Node* child, const std::string& filter, const ChildFunction& function)
{
    // An empty filter lets the child through whatever its name.
    if (filter.empty() || filter == NameOf(child))
        function(child);
}

// The caller holds the timer in a local variable for the length of the loop. Null means no timing:
// the flag is not set or the loop has no title.
std::unique_ptr<CTiming> LoopTimer(const XmlTools::Node* loop, const XmlTools::Node* parent, int flags)
{
    if ((flags & kTimeTitledLoops) == 0)
        return nullptr;
    const XmlTools::Attribute* title = Own(loop, "title");
    if (title == nullptr)
        return nullptr;
    const XmlTools::Attribute* parentTitle = Own(parent, "title");
    return std::make_unique<CTiming>("Build Array " + ValueOf(title) + " - parent : " +
                                         (parentTitle == nullptr ? std::string() : ValueOf(parentTitle)),
                                     2, true);
}

// Walks the same body once per pass, with the sources' constants changed in between. Bodies may
// contain further loops, since the walk goes back through ForEachChildNamed.
void RunFor(const XmlTools::Node* loop, SShared& shared, const std::string& filter, const ChildFunction& function,
            int flags)
{
    std::vector<UIBuilderForEntry> entries = ReadForNode(loop, shared.mConstants);
    // Without the flag the values exist only as text constants, and the null pointer tells the
    // steps below to leave the numeric table alone.
    NumericConstants* numeric = (flags & kSetNumericConstants) != 0 ? &shared.mConstants : nullptr;
    // The loop's constants go when it ends, also when a child's build throws: a caller that
    // carries on (a rebuild, the next layout) must not find them defined.
    struct SEndEntries
    {
        const std::vector<UIBuilderForEntry>& mEntries;
        SShared& mShared;
        NumericConstants* mNumeric;
        ~SEndEntries() { EndForEntries(mEntries, mShared.mStringConstants, mNumeric); }
    } end{entries, shared, numeric};
    for (;;)
    {
        bool exhausted = false;
        // No early exit: the sources move in step, and the first to run out ends the loop for the
        // others too.
        for (UIBuilderForEntry& entry : entries)
            if (!AdvanceForEntry(entry, shared.mStringConstants, numeric))
                exhausted = true;
        if (exhausted)
            break;
        ForEachChildNamed(loop, shared, filter, function, flags);
    }
}

void RunWith(const XmlTools::Node* with, SShared& shared, const std::string& filter, const ChildFunction& function,
             int flags)
{
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, double>> numbers;
    // Sources are numbered src, src2, src3 and so on. The first missing number ends the reading,
    // so a src3 without a src2 is not seen.
    for (int i = 1;; ++i)
    {
        const std::string srcName = "src" + Index(i);
        const XmlTools::Attribute* src = Own(with, srcName);
        if (src == nullptr)
            break;
        const std::string stringName = "string" + Index(i);
        const std::string doubleName = "double" + Index(i);
        const XmlTools::Attribute* text = Own(with, stringName);
        const XmlTools::Attribute* number = Own(with, doubleName);
        if (text == nullptr && number == nullptr)
            THROW_EXCEPTION("<with>: " + srcName + " needs " + stringName + " or " + doubleName + ".");
        if (text != nullptr && number != nullptr)
            THROW_EXCEPTION("<with>: " + srcName + " can't have both " + stringName + " and " + doubleName + ".");
        // Every definition is read before any is set.
        if (text != nullptr)
            strings.emplace_back(ValueOf(src), ResolveConstant(ValueOf(text), shared.mStringConstants));
        else
            numbers.emplace_back(ValueOf(src), evaluate(ValueOf(number), shared.mConstants));
    }
    // A name is checked right before it is set, so two definitions in the same element that are
    // equal or overlap are refused as well.
    for (const auto& [name, value] : strings)
    {
        CheckNewName(shared.mStringConstants, name, "with", "!!");
        shared.mStringConstants[name] = value;
    }
    for (const auto& [name, value] : numbers)
    {
        CheckNewName(shared.mConstants, name, "with", "!");
        shared.mConstants[name] = value;
    }
    // Removes the definitions when the walk ends, also when it throws. Erasing cannot take away an
    // outer constant, because the checks above made sure the names were new.
    struct SEraseDefinitions
    {
        SShared& mShared;
        const std::vector<std::pair<std::string, std::string>>& mStrings;
        const std::vector<std::pair<std::string, double>>& mNumbers;
        ~SEraseDefinitions()
        {
            for (const auto& definition : mStrings)
                mShared.mStringConstants.erase(definition.first);
            for (const auto& definition : mNumbers)
                mShared.mConstants.erase(definition.first);
        }
    } erase{shared, strings, numbers};
    ForEachChildNamed(with, shared, filter, function, flags);
}

// Walks the body zero times or once. Text constants are replaced first, then the result is
// evaluated as an expression with the numeric constants.
void RunIf(const XmlTools::Node* condition, SShared& shared, const std::string& filter, const ChildFunction& function,
           int flags)
{
    const XmlTools::Attribute* constant = Own(condition, "constant");
    XmlTools::RequireAttribute(constant, __FILE__, __LINE__, "constant", "if");
    const double value = evaluate(ResolveConstant(ValueOf(constant), shared.mStringConstants), shared.mConstants);
    // Truncated toward zero; non-finite values are neither 0 nor 1.
    const double truncated = std::isfinite(value) ? std::trunc(value) : value;
    bool walk = false;
    // The presence of the attribute is what counts; its value is not read. With it, 3 walks and -3
    // does not. Without it 0.5 becomes 0 and skips, 1.9 becomes 1 and walks, and 2 throws.
    if (Own(condition, "positive_or_negative") != nullptr)
        walk = truncated > 0.0;
    else if (truncated == 0.0)
        walk = false;
    else if (truncated == 1.0)
        walk = true;
    else
        THROW_EXCEPTION("<if>: constant must evaluate to 0 or 1.");
    if (walk)
        ForEachChildNamed(condition, shared, filter, function, flags);
}

[[noreturn]] void RefuseArrays()
{
    THROW_EXCEPTION("<array> and <replace> nodes are not supported in this context. Use <for> instead.");
}

// The inverse of LetterIndex for 0 to 25: 2 gives 'c', or 'C' when upper is set. The index does
// not carry the case, so it travels beside it.
char Letter(int index, bool upper)
{
    return static_cast<char>((upper ? 'A' : 'a') + index);
}

int LetterIndex(char letter)
{
    return std::tolower(static_cast<unsigned char>(letter)) - 'a';
}

// One counting name of a "replace" element: how its value is written, and how far it lies from the
// main counter.
struct SReplaceSource
{
    std::string mName;
    bool mLetters = false;
    bool mUpper = false;
    int mOffset = 0;
};

// Appends one record per counter value, or one per counter value and item: from 1 to 3 with two
// items makes six records. Each record carries a full alias table and the entry whose children are
// to be repeated.
void AddReplaceRecords(const XmlTools::Node* replace, const XmlTools::Node* entry, const NumericConstants& constants,
                       std::vector<SAliasRecord>& records)
{
    const XmlTools::Attribute* src = Own(replace, "src");
    const XmlTools::Attribute* fromAttribute = Own(replace, "from");
    const XmlTools::Attribute* toAttribute = Own(replace, "to");
    const std::string fromText = fromAttribute == nullptr ? std::string() : ValueOf(fromAttribute);
    const std::string toText = toAttribute == nullptr ? std::string() : ValueOf(toAttribute);

    SReplaceSource main;
    main.mName = src == nullptr ? std::string() : ValueOf(src);
    // A missing bound counts as 0. With neither bound there is a single pass, which lets an
    // element consist of items alone.
    int from = 0;
    int to = 0;
    // Both bounds must be single letters; otherwise they are evaluated as expressions. The case
    // comes from the first bound, so "a" to "D" runs over a, b, c, d.
    if (IsSingleLetter(fromText) && IsSingleLetter(toText))
    {
        main.mLetters = true;
        main.mUpper = std::isupper(static_cast<unsigned char>(fromText[0])) != 0;
        from = LetterIndex(fromText[0]);
        to = LetterIndex(toText[0]);
    }
    else
    {
        if (fromAttribute != nullptr)
            from = ToBound(evaluate(fromText, constants), "replace", "from");
        if (toAttribute != nullptr)
            to = ToBound(evaluate(toText, constants), "replace", "to");
    }
    // The counter runs upward in either case; a descending range is turned round when the value is
    // written.
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    // Widened before the subtraction, as the distance between two ints may not fit an int. The
    // check comes before the first record is made.
    CheckValueCount(static_cast<int64_t>(high) - low + 1, "replace", main.mName);

    std::vector<SReplaceSource> further;
    for (int j = 2;; ++j)
    {
        const XmlTools::Attribute* furtherSrc = Own(replace, "src" + std::to_string(j));
        if (furtherSrc == nullptr)
            break;
        const XmlTools::Attribute* furtherFrom = Own(replace, "from" + std::to_string(j));
        const std::string text = furtherFrom == nullptr ? std::string() : ValueOf(furtherFrom);
        SReplaceSource source;
        source.mName = ValueOf(furtherSrc);
        int start = 0;
        if (IsSingleLetter(text))
        {
            source.mLetters = true;
            source.mUpper = std::isupper(static_cast<unsigned char>(text[0])) != 0;
            start = LetterIndex(text[0]);
            // Indexes run from 0 for A to 25 for Z. For a main range of 1 to 5, a start at V gives
            // 4 + 21 = 25 and just fits, while W gives 26 and throws.
            if (static_cast<int64_t>(to) - from + start >= 26)
                THROW_EXCEPTION("Can't use letters in array node because it would go after Z.");
        }
        else if (furtherFrom != nullptr)
            start = ToBound(evaluate(text, constants), "replace", "from" + std::to_string(j));
        // Storing the distance to the main start lets one counter drive the sources: with from at
        // 1 and from2 at 10 the offset is 9, so counter 1 gives 10 and counter 2 gives 11.
        source.mOffset = start - from;
        further.push_back(source);
    }

    auto write = [](const SReplaceSource& source, int value) {
        return source.mLetters ? std::string(1, Letter(value, source.mUpper)) : std::to_string(value);
    };

    std::vector<const XmlTools::Node*> items;
    for (const XmlTools::Node* child = replace->first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(child) && Is(child, "item"))
            items.push_back(child);

    for (int counter = low; counter <= high; ++counter)
    {
        // The items of one counter value share the table.
        std::map<std::string, std::string> aliases;
        // For a range of 5 down to 2 the counter 2 writes 5 + 2 - 2 = 5 and the counter 5 writes
        // 2. Without a main name the counter only sets the number of passes.
        if (!main.mName.empty())
            aliases[main.mName] = write(main, from > to ? from + to - counter : counter);
        for (const SReplaceSource& source : further)
            aliases[source.mName] = write(source, source.mOffset + counter);
        if (items.empty())
        {
            // The table is copied into the record, so the next pass does not alter records already
            // made.
            records.push_back({aliases, entry});
            CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice,
                                              "[XML] Array - Duplicate node - No item - Add one duplicate. Src = ",
                                              main.mName, " Dest = ", counter);
            continue;
        }
        for (const XmlTools::Node* item : items)
        {
            std::string firstSrc;
            std::string firstDest;
            for (int k = 1;; ++k)
            {
                const std::string srcName = "src" + Index(k);
                const std::string destName = "dest" + Index(k);
                const XmlTools::Attribute* itemSrc = Own(item, srcName);
                // The first pair is mandatory, so a missing src reaches the check below and
                // throws. From the second on, a missing src ends the list.
                if (k > 1 && itemSrc == nullptr)
                    break;
                XmlTools::RequireAttribute(itemSrc, __FILE__, __LINE__, srcName, "");
                const XmlTools::Attribute* itemDest = Own(item, destName);
                XmlTools::RequireAttribute(itemDest, __FILE__, __LINE__, destName, "");
                // Resolved against the table built so far, so a dest may use the counter's names
                // and the pairs before it. With i at 3, a dest of "knob_i" could thus become
                // "knob_3".
                const std::string value = ResolveConstant(ValueOf(itemDest), aliases);
                aliases[ValueOf(itemSrc)] = value;
                if (k == 1)
                {
                    firstSrc = ValueOf(itemSrc);
                    firstDest = value;
                }
            }
            // Values an item has set stay in the table for the following items of the same counter
            // value unless those set them again.
            records.push_back({aliases, entry});
            CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice,
                                              "[XML] Array - Duplicate node - Item - Add one duplicate. Src = ",
                                              firstSrc, " Dest = ", firstDest);
        }
    }
}

// An entry without "replace" yields one record with no aliases, so its children are still handed
// out once. Several "replace" elements add their records one after another and are not multiplied
// with each other.
void AddEntryRecords(const XmlTools::Node* entry, const NumericConstants& constants, std::vector<SAliasRecord>& records)
{
    bool hasReplace = false;
    for (const XmlTools::Node* child = entry->first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(child) && Is(child, "replace"))
        {
            hasReplace = true;
            AddReplaceRecords(child, entry, constants, records);
        }
    if (!hasReplace)
        records.push_back({{}, entry});
}
} // namespace

bool UIBuilderForEntry::IsLetterMode() const
{
    // Bounds of a numeric loop are stored as text too, but a digit is not a letter: "7" is
    // numeric, "g" is not.
    return IsSingleLetter(mFrom);
}

void ForEachChild(const XmlTools::Node* node, SShared& shared, const ChildFunction& function, int flags)
{
    ForEachChildNamed(node, shared, std::string(), function, flags);
}

// Looks through the children once before handing any out, because a single "replace" or "group"
// changes how the whole node is read.
void ForEachChildNamed(const XmlTools::Node* node, SShared& shared, const std::string& filter,
                       const ChildFunction& function, int flags)
{
    if (node == nullptr)
        return;
    bool hasDuplication = false;
    bool hasFor = false;
    for (const XmlTools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        hasDuplication = hasDuplication || Is(child, "replace") || Is(child, "group");
        hasFor = hasFor || Is(child, "for");
    }
    const bool setNumeric = (flags & kSetNumericConstants) != 0;
    if (hasDuplication)
    {
        if ((flags & kForbidArrays) != 0)
            RefuseArrays();
        if (hasFor)
            THROW_EXCEPTION("Can't mix <for> and <replace> inside the same node");
        // In this branch the children go straight to the callback: a "with" or "if" beside a
        // "replace" is not run but handed over like another element.
        ExpandReplaceNodes(node, shared, filter, function, setNumeric);
        return;
    }
    for (const XmlTools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        const std::string name = NameOf(child);
        if (name == "for")
        {
            // Declared before the loop is run, so it is destroyed only after the last pass.
            const std::unique_ptr<CTiming> timer = LoopTimer(child, node, flags);
            RunFor(child, shared, filter, function, flags);
        }
        else if (name == "with")
            RunWith(child, shared, filter, function, flags);
        else if (name == "if")
            RunIf(child, shared, filter, function, flags);
        else if (name == "array")
        {
            if ((flags & kForbidArrays) != 0)
                RefuseArrays();
            const std::unique_ptr<CTiming> timer = LoopTimer(child, node, flags);
            ExpandReplaceNodes(child, shared, filter, function, setNumeric);
        }
        else
            Hand(child, filter, function);
    }
}

// Reads the sources without touching the constant tables; they change only when the entries are
// advanced. The bounds are evaluated here once, so a body that changes constants does not move
// them.
std::vector<UIBuilderForEntry> ReadForNode(const XmlTools::Node* forNode, const NumericConstants& constants)
{
    std::vector<UIBuilderForEntry> entries;
    const XmlTools::Attribute* inclusiveAttribute = Own(forNode, "inclusive");
    // Without the attribute the upper bound belongs to the range.
    const bool inclusive = inclusiveAttribute == nullptr ||
                           XmlTools::GetBoolAttributeWithConstants(inclusiveAttribute, "for", constants);
    int64_t firstCount = 0;
    for (int i = 1;; ++i)
    {
        const std::string srcName = "src" + Index(i);
        const XmlTools::Attribute* src = Own(forNode, srcName);
        if (src == nullptr)
            break;
        const std::string fromName = "from" + Index(i);
        const std::string toName = "to" + Index(i);
        const std::string incName = "inc" + Index(i);
        const XmlTools::Attribute* from = Own(forNode, fromName);
        const XmlTools::Attribute* to = Own(forNode, toName);
        if (from == nullptr || to == nullptr)
            THROW_EXCEPTION("<for>: " + srcName + " needs " + fromName + " and " + toName + ".");

        UIBuilderForEntry entry;
        entry.mName = ValueOf(src);
        entry.mInclusive = inclusive;
        entry.mInc = CheckAttributeRange<int>(incName, forNode, nullptr, 1, constants, 2147483647);
        // A step below 1 would never reach the bound.
        if (entry.mInc < 1)
            THROW_EXCEPTION("<for>: " + incName + " must be at least 1 (got " + std::to_string(entry.mInc) + ").");
        int64_t low = 0;
        int64_t high = 0;
        const std::string fromText = ValueOf(from);
        const std::string toText = ValueOf(to);
        if (IsSingleLetter(fromText) && IsSingleLetter(toText))
        {
            const bool upper = std::isupper(static_cast<unsigned char>(fromText[0])) != 0;
            entry.mFrom = fromText;
            // The end takes the case of the start, since the end of a loop is found by comparing
            // texts: "a" to "D" is stored as "a" and "d".
            entry.mTo = std::string(1, static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(toText[0]))
                                                             : std::tolower(static_cast<unsigned char>(toText[0]))));
            low = entry.mFrom[0];
            high = entry.mTo[0];
        }
        else
        {
            low = ToBound(evaluate(fromText, constants), "for", fromName);
            high = ToBound(evaluate(toText, constants), "for", toName);
            // Written back as plain integers for the same comparison: a bound of "2*3" is stored
            // as "6", which is the form the stepping produces.
            entry.mFrom = std::to_string(low);
            entry.mTo = std::to_string(high);
        }
        // The direction follows from the bounds; the step itself stays positive.
        entry.mDescending = high < low;
        const int64_t count = (std::llabs(high - low) + 1) / entry.mInc;
        CheckValueCount(count, "for", entry.mName);
        if (firstCount > 0 && count != firstCount)
            THROW_EXCEPTION("<for>: All src must have the same number of values (" + std::to_string(count) +
                            " values for " + entry.mName + " conflicts with " + std::to_string(firstCount) +
                            " for previous srcs.");
        if (firstCount <= 0)
            firstCount = count;
        entries.push_back(entry);
    }
    if (entries.empty())
        THROW_EXCEPTION("<for>: requires at least one src.");
    return entries;
}

// Moves one source to its next value and returns false when there is none. An empty mCurrent means
// not started. From 1 to 5 by 2 gives 1, 3, 5; from 1 to 3 with inclusive off gives 1, 2.
bool AdvanceForEntry(UIBuilderForEntry& entry, StringConstants& stringConstants, NumericConstants* numericConstants)
{
    const bool letters = entry.IsLetterMode();
    // Removes the constant but keeps mCurrent, so a further call ends here again and does not
    // restart the source.
    auto exhaust = [&] {
        stringConstants.erase(entry.mName);
        if (numericConstants != nullptr && !letters)
            numericConstants->erase(entry.mName);
        return false;
    };
    if (entry.mCurrent == entry.mTo)
        return exhaust();
    if (entry.mCurrent.empty())
    {
        // Checked on the first step alone: from then on the table holds this source's own
        // constant, which would clash with itself.
        CheckNewName(stringConstants, entry.mName, "for", "!!");
        entry.mCurrent = entry.mFrom;
        if (numericConstants != nullptr)
        {
            CheckNewName(*numericConstants, entry.mName, "for", "!");
            if (!letters)
                (*numericConstants)[entry.mName] = std::strtod(entry.mFrom.c_str(), nullptr);
        }
    }
    else
    {
        const int64_t step = entry.mDescending ? -entry.mInc : entry.mInc;
        // Letters are stepped by character code and numbers in 64 bits, so a step from near the
        // largest int cannot overflow.
        const int64_t current = letters ? entry.mCurrent[0] : std::strtoll(entry.mCurrent.c_str(), nullptr, 10);
        const int64_t bound = letters ? entry.mTo[0] : std::strtoll(entry.mTo.c_str(), nullptr, 10);
        const int64_t next = current + step;
        // A step that jumps over the bound ends the source instead of walking on forever.
        if (entry.mDescending ? next < bound : next > bound)
            return exhaust();
        if (letters)
            entry.mCurrent = std::string(1, static_cast<char>(next));
        else
        {
            entry.mCurrent = std::to_string(next);
            if (numericConstants != nullptr)
                (*numericConstants)[entry.mName] = static_cast<double>(next);
        }
    }
    // Comes after the step so that an excluded bound is reached but not handed out. Equal bounds
    // then give no value at all. A numeric constant set just above is erased again by exhaust.
    if (!entry.mInclusive && entry.mCurrent == entry.mTo)
        return exhaust();
    stringConstants[entry.mName] = entry.mCurrent;
    return true;
}

// Clears what a loop that stopped early has left behind. Names that are already gone are skipped
// without error. The numeric table passed must be the one used for advancing, or null in both
// places.
void EndForEntries(const std::vector<UIBuilderForEntry>& entries, StringConstants& stringConstants,
                   NumericConstants* numericConstants)
{
    for (const UIBuilderForEntry& entry : entries)
    {
        stringConstants.erase(entry.mName);
        if (numericConstants != nullptr && !entry.IsLetterMode())
            numericConstants->erase(entry.mName);
    }
}

// Turns an array into a flat list of records, those of the node itself first and then those of its
// groups in document order. The records point at the nodes, so the XML must outlive the list.
std::vector<SAliasRecord> ReplaceNodeGetListOfAliasMap(const XmlTools::Node* node, const NumericConstants& constants)
{
    std::vector<const XmlTools::Node*> groups;
    for (const XmlTools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        // Elements may stand before the first "group", but after it another kind of element
        // throws.
        if (Is(child, "group"))
            groups.push_back(child);
        else if (!groups.empty())
            throw CException("Group failed in " + NameOf(node) +
                                 ": as soon as there is a group, we cant have different children - move it to a "
                                 "group wihtout replace",
                             "ReplaceNodeGetListOfAliasMap", __LINE__);
    }
    std::vector<SAliasRecord> records;
    AddEntryRecords(node, constants, records);
    for (const XmlTools::Node* group : groups)
        AddEntryRecords(group, constants, records);
    CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "[XML] Array - Duplicate node ", records.size(), " times.");
    return records;
}

// Gives new values to constants that exist already and adds none; an unknown name throws. The
// values remain after the call, until the next record or other code sets them.
void RequireConstant(const std::map<std::string, std::string>& aliases, StringConstants& constants)
{
    for (const auto& [name, text] : aliases)
    {
        const auto found = constants.find(name);
        if (found == constants.end())
            THROW_EXCEPTION("Constants " + name + " has not be defined in constants");
        // Resolved against the live table. The aliases come in the order of their names, so a text
        // may pick up a value set a moment earlier in this loop.
        found->second = ResolveConstant(text, constants);
    }
}

void ExpandReplaceNodes(const XmlTools::Node* node, SShared& shared, const std::string& filter,
                        const ChildFunction& function, bool setNumericConstants)
{
    // The records are made before the first one is played back, so bounds are evaluated with the
    // numeric constants as they were at the start.
    const std::vector<SAliasRecord> records = ReplaceNodeGetListOfAliasMap(node, shared.mConstants);
    for (const SAliasRecord& record : records)
    {
        RequireConstant(record.mAliases, shared.mStringConstants);
        // Aliases whose text is a number also go into the numeric table, where expressions can use
        // them: "3" is stored as 3.0, while "knob" leaves that table unchanged.
        if (setNumericConstants)
            for (const auto& [name, text] : record.mAliases)
            {
                double value = 0.0;
                if (ReadsAsNumber(text, value))
                    shared.mConstants[name] = value;
            }
        // The "replace" elements only describe the repetition and are passed over; the other
        // elements are handed out again for each record.
        for (const XmlTools::Node* child = record.mEntry->first_node(); child != nullptr;
             child = child->next_sibling())
            if (IsElement(child) && !Is(child, "replace"))
                Hand(child, filter, function);
    }
}
} // namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
