/*
 * Maps a filter's numeric type to its name, table, section and toggle function through one table,
 * and builds the statements that search filter values by text. A FilterCallback takes its function
 * from that table when it is constructed; calling the function finds the controller's category for
 * the type and selects the value there. An unknown type throws, while a missing controller or
 * category makes a toggle do nothing.
 */
#include "jucekelvoralib/src/PresetBrowser/Controller/FilterCallback.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
// One row per filter type. A null mTable marks a type that cannot be searched, and GetFilterTable
// throws for it.
struct SFilterType
{
    FilterType mType;
    const char* mName;
    const char* mTable;
    int mSection;
    void (*mCallback)(const std::string&, PresetBrowserController*);
};

// Type 5 is the bank as the banks panel lists it: never searched, toggled like
// type 4.
constexpr SFilterType kFilterTypes[] = {
    {0, "Instrument", "Variations", 0, &SelectVariationFilter},
    {1, "Type", "Types_V2", 1, &SelectTypeFilter},
    {2, "Subtype", "Subtypes_V2", 2, &SelectSubtypeFilter},
    {3, "Style", "Characteristics", 3, &SelectCharacteristicFilter},
    {4, "User Bank", "Packs", 4, &SelectPackFilter},
    {5, "Bank", nullptr, kNoSection, &SelectPackFilter},
    {8, "Designer", "Sound_Designers", 5, &SelectDesignerFilter},
};

// Searches by mType because the numbers have a gap: type 8 sits at index 6, so the type cannot
// serve as an index. Null means unknown, and the callers turn that into their own exception.
const SFilterType* Find(FilterType type)
{
    for (const SFilterType& entry : kFilterTypes)
        if (entry.mType == type)
            return &entry;
    return nullptr;
}

void Toggle(FilterType type, const std::string& name, PresetBrowserController* controller)
{
    if (controller == nullptr)
        return;
    if (SmartFilledController* category = controller->Categories().GetCategoryOfFilterType(type))
        category->SelectValue(name, true, true);
}
} // namespace

const char* GetFilterTypeName(FilterType type)
{
    const SFilterType* entry = Find(type);
    if (entry == nullptr)
        throw std::runtime_error("Invalid filter type conversion.");
    return entry->mName;
}

const char* GetFilterTable(FilterType type)
{
    const SFilterType* entry = Find(type);
    if (entry == nullptr || entry->mTable == nullptr)
        throw std::runtime_error("Invalid filter table conversion.");
    return entry->mTable;
}

int GetSectionOfFilterType(FilterType type)
{
    const SFilterType* entry = Find(type);
    if (entry == nullptr)
        throw std::runtime_error("Invalid filter type conversion.");
    return entry->mSection;
}

// Leaves the bracket after WHERE open on purpose: each caller must append ")" before its own
// conditions, or the statement does not parse.
SSearchQuery GetSearchQueryBase(const std::string& table, const std::string& text)
{
    // The table is one of the fixed names above; the text is bound, spaces ignored on both
    // sides. A substring test: the text's "%" and "_" are the characters, not wildcards.
    std::string escaped;
    // The escape character itself is escaped too. The text "50% A" is bound as "%50\% A%" and,
    // once lowered and stripped of spaces, matches names containing "50%a".
    for (const char c : text)
    {
        if (c == '\\' || c == '%' || c == '_')
            escaped += '\\';
        escaped += c;
    }
    return {"SELECT DISTINCT name FROM " + table + " WHERE (REPLACE(LOWER(" + table +
                ".name), ' ', '') LIKE REPLACE(LOWER(?), ' ', '') ESCAPE '\\'",
            {SqlValue("%" + escaped + "%")}};
}

SSearchQuery GetDefaultQuery(const std::string& table, const std::string& text, PresetBrowserController*)
{
    SSearchQuery query = GetSearchQueryBase(table, text);
    query.mSql += ")";
    return query;
}

// The added condition names the Variations table directly, so this works only with that table,
// which is the one type 0 has.
SSearchQuery GetInstrumentQuery(const std::string& table, const std::string& text, PresetBrowserController* controller)
{
    SSearchQuery query = GetSearchQueryBase(table, text);
    std::string ids;
    if (controller != nullptr)
        for (const std::string& key : controller->GetInstrumentKeys())
        {
            // Only whole numbers reach the statement's text.
            try
            {
                // stoull stops at the first character that is not a digit, so "12abc" gives 12
                // with used at 2 of 5 and is skipped; text with no number at all, or one too
                // large, throws and is skipped as well.
                size_t used = 0;
                const unsigned long long id = std::stoull(key, &used);
                if (used != key.size())
                    continue;
                ids += (ids.empty() ? "" : ",") + std::to_string(id);
            }
            catch (const std::exception&)
            {
            }
        }
    // Keys "3" and "12" give IN (3,12). With no controller or no usable key the list is empty,
    // which SQLite accepts and which matches no row, so the search finds nothing rather than
    // everything.
    query.mSql += ") AND Variations.instrument_id IN (" + ids + ")";
    return query;
}

// Restricts the search to packs whose factory column is 0.
SSearchQuery GetUserBankQuery(const std::string& table, const std::string& text, PresetBrowserController*)
{
    SSearchQuery query = GetSearchQueryBase(table, text);
    query.mSql += ") AND factory = 0";
    return query;
}

// Type 5 has a row in the table but no case here, so it throws just as an unknown type does.
SSearchQuery GetQueryFromType(FilterType type, const std::string& text, PresetBrowserController* controller)
{
    switch (type)
    {
    case 0:
        return GetInstrumentQuery(GetFilterTable(type), text, controller);
    case 1:
    case 2:
    case 3:
    case 8:
        return GetDefaultQuery(GetFilterTable(type), text, controller);
    case 4:
        return GetUserBankQuery(GetFilterTable(type), text, controller);
    default:
        throw std::runtime_error("Invalid type passed to GetQueryFromType method.");
    }
}

void SelectVariationFilter(const std::string& name, PresetBrowserController* controller)
{
    Toggle(0, name, controller);
}
void SelectTypeFilter(const std::string& name, PresetBrowserController* controller)
{
    Toggle(1, name, controller);
}
void SelectSubtypeFilter(const std::string& name, PresetBrowserController* controller)
{
    Toggle(2, name, controller);
}
void SelectCharacteristicFilter(const std::string& name, PresetBrowserController* controller)
{
    Toggle(3, name, controller);
}
void SelectPackFilter(const std::string& name, PresetBrowserController* controller)
{
    Toggle(4, name, controller);
}
void SelectDesignerFilter(const std::string& name, PresetBrowserController* controller)
{
    Toggle(8, name, controller);
}

// An unknown type throws, so a constructed object has its callback taken from the table. Type 5
// keeps its own number in mType while its callback toggles the category of type 4.
FilterCallback::FilterCallback(FilterType type, std::string name, PresetBrowserController* controller)
    : mType(type), mName(std::move(name)), mBrowserController(controller)
{
    const SFilterType* entry = Find(type);
    if (entry == nullptr)
        throw std::runtime_error("Filter callback not found");
    mCallback = entry->mCallback;
}
} // namespace JuceKelvoraLib
