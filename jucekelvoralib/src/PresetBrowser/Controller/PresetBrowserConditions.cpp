/*
 * Builds the SQL text that narrows a preset query by instrument and visibility. Instrument keys
 * are written into that text, not bound, so KeyValue first checks that each is a plain number. The
 * accepted keys are split into two lists, because one instrument matches only with mode 1, and the
 * superseded instruments can be excluded on top.
 */
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserConditions.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

namespace JuceKelvoraLib
{
namespace
{
// The instruments whose presets the browser never lists: the superseded ones.
const std::map<InstrumentId, InstrumentId>& kExcludedInstruments = kSupersededInstruments;

// The value of a key made of an optional sign and digits within the signed 32-bit range.
std::optional<int64_t> KeyValue(const std::string& key)
{
    size_t i = 0;
    bool negative = false;
    if (i < key.size() && (key[i] == '+' || key[i] == '-'))
        negative = key[i++] == '-';
    // An empty key or a lone sign has no digits and is refused.
    if (i == key.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < key.size(); ++i)
    {
        // The cast matters: isdigit is undefined for a negative char.
        if (!std::isdigit(static_cast<unsigned char>(key[i])))
            return std::nullopt;
        value = value * 10 + (key[i] - '0');
        // Checked after each digit, so a long key cannot overflow the 64-bit value. The extra one
        // lets 2147483648 through for "-2147483648"; without the minus, the range check below
        // refuses it.
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}

void Append(std::string& list, const std::string& key)
{
    list += (list.empty() ? "" : ",") + key;
}
} // namespace

std::string PresetBrowserConditions::GetVisibilityCondition() const
{
    return "(pi.hide_in_browser = 0)";
}

std::string PresetBrowserConditions::GetExcludedInstrumentsCondition() const
{
    std::string list;
    for (const auto& [key, replacement] : kExcludedInstruments)
        Append(list, std::to_string(key));
    return list.empty() ? std::string() : "(pi.instrument_key NOT IN (" + list + "))";
}

std::string PresetBrowserConditions::GetInstrumentCondition(const std::vector<std::string>& keys,
                                                            bool withExclusion) const
{
    if (keys.empty())
        return "(0=0)";
    std::string multiOnly;
    std::string plain;
    for (const std::string& key : keys)
    {
        const std::optional<int64_t> value = KeyValue(key);
        if (!value)
        {
            LogDatabase(CLog::kWarning, "[PresetBrowserConditions] instrument key left out, not a 32-bit number: ",
                        key);
            continue;
        }
        // The choice goes by value, the text keeps its spelling: "+26" joins multiOnly as "+26".
        Append(*value == kMultiOnlyInstrument ? multiOnly : plain, key);
    }
    const std::string excluded = withExclusion ? GetExcludedInstrumentsCondition() : std::string();
    std::string condition = "(";
    if (!plain.empty())
        condition += " (pi.instrument_key IN (" + plain + ")) ";
    if (!multiOnly.empty())
    {
        // Longer than the opening bracket means the plain part is there. Keys 3 and 26 give "(
        // (pi.instrument_key IN (3)) OR (pi.mode=1 AND pi.instrument_key IN (26)) )".
        if (condition.size() > 1)
            condition += "OR";
        condition += " (pi.mode=1 AND pi.instrument_key IN (" + multiOnly + ")) ";
    }
    condition += ")";
    if (!excluded.empty())
        condition += " AND " + excluded;
    return condition;
}
} // namespace JuceKelvoraLib
