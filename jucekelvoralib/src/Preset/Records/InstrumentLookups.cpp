/*
 * Searches the catalogue by name and works out where an instrument sits in a list whose entries
 * may be split per variation. The list functions share one normalised id set and one entry count,
 * so totals and positions agree. The rest derives product links, the query id and the product's
 * display name from a single catalogue entry.
 */
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include <set>

namespace JuceKelvoraLib
{
namespace
{
// The lowest matching index wins, so the base name "Fennick" gives 7 and not 58. An empty text
// matches the blank entry 0, which is also the result for no match.
template <class Field>
InstrumentId FindFirst(const std::string& text, Field field)
{
    for (InstrumentId id = 0; id < kInstrumentCount; ++id)
        if (field(id) == text)
            return id;
    return kNoInstrument;
}

std::set<int> InstrumentSet(const std::vector<std::string>& instruments)
{
    // The set sorts the ids and drops duplicates: {"5", "2", "5"} becomes {0, 2, 5}. Positions
    // follow this order, not the order of the texts.
    std::set<int> ids = {0};
    for (const std::string& text : instruments)
        ids.insert(std::stoi(text));
    return ids;
}

const SInstrumentVariation* SeparateVariations(int id)
{
    if (id < 0)
        return nullptr;
    const SInstrumentVariation* variation = FindInstrumentVariation(static_cast<InstrumentId>(id));
    return variation && variation->mListedSeparately ? variation : nullptr;
}

int32_t EntryCount(int id)
{
    const SInstrumentVariation* variation = SeparateVariations(id);
    return variation ? static_cast<int32_t>(variation->mNames.size()) : 1;
}
} // namespace

InstrumentId FindInstrumentIdByName(const std::string& name)
{
    return FindFirst(name, [](InstrumentId id) {
        return std::string_view(kInstrumentCatalogue[id].name);
    });
}

InstrumentId FindInstrumentIdByFullName(const std::string& fullName)
{
    return FindFirst(fullName, GetInstrumentFullName);
}

int32_t CountInstrumentEntries(const std::vector<std::string>& instruments)
{
    int32_t count = 0;
    for (int id : InstrumentSet(instruments))
        count += EntryCount(id);
    return count;
}

SInstrumentListPosition GetInstrumentEntryPosition(const std::vector<std::string>& instruments,
                                                   InstrumentId id, int32_t variation)
{
    const std::set<int> ids = InstrumentSet(instruments);
    // Ids of the list are ints; an id beyond int's range cannot be a member.
    if (id > static_cast<InstrumentId>(INT32_MAX) || !ids.count(static_cast<int>(id)))
        return {};
    SInstrumentListPosition result;
    // No end check is needed because the id was found in the set above. If 2 had three separately
    // listed variations and 0 had none, 5 in {0, 2, 5} would be at position 1 + 3 = 4.
    for (auto it = ids.begin(); *it < static_cast<int>(id); ++it)
        result.mPosition += EntryCount(*it);
    result.mLabel = GetInstrumentName(id);
    const SInstrumentVariation* separate = SeparateVariations(static_cast<int>(id));
    // A variation out of range keeps the base name and the position of the instrument's first
    // entry.
    if (separate && variation >= 0 && variation < static_cast<int32_t>(separate->mNames.size()))
    {
        result.mLabel = separate->mNames[static_cast<size_t>(variation)];
        result.mPosition += variation;
    }
    return result;
}

std::string GetInstrumentResourcesUrl(InstrumentId id)
{
    return std::string(kProductPagesAddress) + GetInstrumentUrlName(id) + "/resources";
}

std::string GetInstrumentFaqUrl(InstrumentId id)
{
    return std::string(kProductPagesAddress) + GetInstrumentUrlName(id) + "/faq";
}

InstrumentId ToQueryInstrument(InstrumentId id)
{
    return IsHostMultiInstrument(id) ? kInstrumentCount : id;
}

std::string GetProductDisplayName()
{
    return GetInstrumentFullName(kThisInstrumentId);
}
} // namespace JuceKelvoraLib
