// set, set1, set2 and get, get1, get2: parameter values by name, mapped, normalized or as an
// item index, one reply line per item.

#include "wrapperlib/src/Remote/IConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteConsoleTexts.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamId.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace WrapperLib
{
namespace
{
// Shared by set and get. It ends in a line feed because the replies of several items are joined
// without a separator.
const char* const kEmptyArgument = "Error: empty argument.\n";

// strtof in the classic locale: a host that set a decimal comma would read "440.5" as 440.
bool ReadFloat(const std::string& text, float& value)
{
    // Created once and kept for the life of the process. Passing it to strtof_l leaves the locale
    // of the host process untouched.
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    value = strtof_l(text.c_str(), &end, classic);
    // One converted character is enough, and text after the number is ignored. SetOne relies on
    // this for its suffix: "0.5n" reads as 0.5.
    return end != text.c_str();
}

// The command must be in the table, as at() throws otherwise; the callers pass words[0], the name
// the command was called by.
std::string UsageError(const std::string& command)
{
    return ConsoleTexts::ArgumentCountError(command) + RemoteController::GetCommands().at(command).syntax;
}

// An item parameter has as many values as it has item texts; the index runs from 0 to this count
// less one.
size_t ItemCount(const ParamDescriptor& descriptor)
{
    return descriptor.GetItemTexts().size();
}

// The normalized target of a mapped value, or the item's error line.
bool MappedTarget(const ParamDescriptor& descriptor, const MappingTools::PotardMapping& mapping, const std::string& name,
                  const std::string& word, float value, float& target, std::string& error)
{
    if (descriptor.mHasItems)
    {
        const size_t count = ItemCount(descriptor);
        // Outside the 32-bit range the truncation itself would be undefined.
        const bool inRange = value >= -2147483648.0f && value < 2147483648.0f;
        // The conversion truncates toward zero, so "2.7" selects item 2 and "-0.5" item 0. Out of
        // range becomes -1, which the next test refuses along with every index of a parameter
        // without items.
        const int64_t index = inRange ? static_cast<int32_t>(value) : -1;
        if (!inRange || index < 0 || static_cast<size_t>(index) >= count)
        {
            error = "Error: bad discrete value for param " + name + ": " + word + ".\nParam has " +
                    std::to_string(count) + " values.\n";
            return false;
        }
        // The items are spread evenly over 0..1 with both ends used: of five items, index 2 gives
        // 2 / 4 = 0.5. A single item would divide by zero, so it gets 0.
        target = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
        return true;
    }
    // Both limits are allowed. The test is negated as a whole so that a NaN, for which every
    // comparison is false, would be refused too.
    if (!(value >= mapping.min && value <= mapping.max))
    {
        error = "Error: bad mapped value for param " + name + ": " + word + ".\nShould be between " +
                ConsoleTexts::Fixed6(mapping.min) + " and " + ConsoleTexts::Fixed6(mapping.max) + ".\n";
        return false;
    }
    target = mapping.ToNormalized(value);
    return true;
}

// The stored normalized value: an internal parameter's four bytes, else -1; a host
// parameter's float.
float CurrentNormalized(const IConsoleHost& host, uint32_t id)
{
    const ParamValue value = host.GetCurrentParamValue(id);
    if (IsInternalParamId(id))
    {
        // The size is checked before the copy, so the memcpy below reads exactly the four bytes of
        // a float. It also avoids reading a float through a pointer that may not be aligned for
        // one.
        if (value.GetSize() != sizeof(float))
            return -1.0f;
        const void* bytes = nullptr;
        uint64_t size = 0;
        value.GetDataPointer(bytes, size);
        float stored = 0.0f;
        std::memcpy(&stored, bytes, sizeof(stored));
        return stored;
    }
    return value.IsFloat() ? value.GetFloat() : 0.0f;
}

// The value a user sees for a normalized one: the item index, or the mapped value.
double ShownValue(const ParamDescriptor& descriptor, const MappingTools::PotardMapping& mapping, float normalized)
{
    if (descriptor.mHasItems)
    {
        const size_t count = ItemCount(descriptor);
        if (count < 1)
            return 0.0;
        // Clamped before the conversion, which is undefined for values out of range.
        const double scaled = static_cast<double>(normalized) * static_cast<double>(count);
        // Negative values, among them the -1 of CurrentNormalized, and NaN all fail this
        // comparison and show as item 0.
        if (!(scaled >= 1.0))
            return 0.0;
        // Scaling by the count, not by count - 1, still returns the index that was set. With four
        // items, index 1 is stored as 0.3333 and 0.3333 * 4 = 1.33 gives 1; index 3 is stored as
        // 1.0, and 4.0 is capped to 3 here.
        if (scaled >= static_cast<double>(count - 1))
            return static_cast<double>(count - 1);
        return static_cast<double>(static_cast<int64_t>(scaled));
    }
    return mapping.ToPlain(normalized);
}
} // namespace

bool RemoteController::FindFloatParam(uint32_t slot, const std::string& name, uint32_t& id,
                                      std::string& error) const
{
    bool found = false;
    // Slot 0 looks the name up in its prefixed form and gets the full id directly. For the other
    // slots the lookup gives an id within the slot, which must be combined with the slot number
    // before any further host call.
    if (slot == 0)
        found = mHost->FindParamIdByPrefixedName(name, id);
    else if (mHost->FindParamIdByName(slot, name, id))
    {
        id = MakeFullParamId(slot, id);
        found = true;
    }
    if (!found)
    {
        error = "Error: invalid parameter name: " + name + "\n";
        return false;
    }
    // The type of the default value tells float parameters from data parameters; the callers
    // handle nothing but floats.
    if (!mHost->GetDescriptorFromParamId(id).mDefaultValue.IsFloat())
    {
        error = "Error: " + name + " is a data parameter.";
        return false;
    }
    return true;
}

std::string RemoteController::ExecuteSet(uint32_t slot, const Words& words, int complete)
{
    if (mHost == nullptr)
        return ConsoleTexts::kNoController;
    if (complete >= 1)
        return Complete(words, complete);
    // The command and its name/value pairs make an odd count, so an even one means a name without
    // a value.
    if (words.size() < 3 || words.size() % 2 == 0)
        return UsageError(words[0]);
    std::string reply;
    // Each pair stands alone: when one fails, its error line joins the reply and the remaining
    // pairs are still applied.
    for (size_t i = 1; i + 1 < words.size(); i += 2)
        reply += SetOne(slot, words[i], words[i + 1]);
    return reply;
}

std::string RemoteController::SetOne(uint32_t slot, const std::string& name, const std::string& word)
{
    if (name.empty() || word.empty())
        return kEmptyArgument;
    float value = 0.0f;
    // strtof accepts "nan" and "inf" and returns infinity for a number too large for a float, so
    // reading a number is not proof of a usable one.
    if (!ReadFloat(word, value) || std::isnan(value) || value == INFINITY)
        return "Error: incorrect value for param " + name + ": " + word + "\n";
    // A trailing n marks a normalized value: "0.25n" is taken as it is, while "0.25" goes through
    // the parameter's items or mapping.
    const bool normalized = word.back() == 'n';
    if (normalized && !(value >= 0.0f && value <= 1.0f))
        return "Error: bad normalized value for param " + name + ": " + word + "\n";
    uint32_t id = 0;
    std::string error;
    if (!FindFloatParam(slot, name, id, error))
        return error;
    float target = value;
    if (!normalized &&
        !MappedTarget(mHost->GetDescriptorFromParamId(id), mHost->GetParamMapping(id), name, word, value, target, error))
        return error;
    // Rounding in the mapping could leave the target slightly outside 0..1. The order of the
    // comparisons also turns a NaN into 0.
    target = target > 0.0f ? (target < 1.0f ? target : 1.0f) : 0.0f;
    mHost->SetParamValue(kSourceProgrammatic, id, ParamValue(target));
    if (normalized)
        return "\"" + name + "\" -> " + ConsoleTexts::Fixed6(target) + "n";
    return "\"" + name + "\" -> " + ConsoleTexts::Fixed6(value) + " (" + ConsoleTexts::Fixed6(target) + "n)\n";
}

std::string RemoteController::ExecuteGet(uint32_t slot, const Words& words, int complete)
{
    if (mHost == nullptr)
        return ConsoleTexts::kNoController;
    if (complete >= 1)
        return Complete(words, complete);
    if (words.size() < 2)
        return UsageError(words[0]);
    std::string reply;
    // An unknown name adds its error to the reply and does not stop the names after it.
    for (size_t i = 1; i < words.size(); ++i)
        reply += GetOne(slot, words[i]);
    return reply;
}

std::string RemoteController::GetOne(uint32_t slot, const std::string& name) const
{
    if (name.empty())
        return kEmptyArgument;
    uint32_t id = 0;
    std::string error;
    if (!FindFloatParam(slot, name, id, error))
        return error;
    // The reply gives the value as the user sees it first and the stored normalized value in
    // parentheses.
    const float normalized = CurrentNormalized(*mHost, id);
    const double shown = ShownValue(mHost->GetDescriptorFromParamId(id), mHost->GetParamMapping(id), normalized);
    return name + ": " + ConsoleTexts::Fixed6(shown) + " (" + ConsoleTexts::Fixed6(normalized) + ")\n";
}

// The hint for the value at word `index`, which must be at least 1 because the word before it
// names the parameter. That value may not be typed yet, so words may end just before it.
std::string RemoteController::CompleteSetValue(uint32_t slot, const Words& words, size_t index) const
{
    if (words.size() < index)
        return std::string();
    uint32_t id = 0;
    std::string error;
    // Completion stays silent about an unknown or data parameter; the error text is dropped.
    if (!FindFloatParam(slot, words[index - 1], id, error))
        return std::string();
    const ParamDescriptor& descriptor = mHost->GetDescriptorFromParamId(id);
    const MappingTools::PotardMapping& mapping = mHost->GetParamMapping(id);
    const double shown = ShownValue(descriptor, mapping, CurrentNormalized(*mHost, id));
    if (descriptor.mHasItems)
    {
        const int64_t last = static_cast<int64_t>(ItemCount(descriptor)) - 1;
        return "Range:0..." + std::to_string(last) + "\nCurrent:" + std::to_string(static_cast<int64_t>(shown));
    }
    return "Range:" + ConsoleTexts::Fixed6(mapping.min) + "..." + ConsoleTexts::Fixed6(mapping.max) +
           "\nCurrent:" + ConsoleTexts::Fixed6(shown);
}
} // namespace WrapperLib
