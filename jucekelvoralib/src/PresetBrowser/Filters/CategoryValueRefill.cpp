// The smart-filled controllers' lists from one pass over the presets instead of one statement
// per category: the distinct combinations of the presets' type, subtype, instrument variation,
// bank and designer ids and of the columns the conditions read come in the order of each
// combination's first preset, with a bit for each condition; the names of those ids come from
// the small tables, and each tag and characteristic finds its first link to a shown preset
// through the link indexes. Each list is then put in the order its own statement gives:
// SQLite's DISTINCT keeps the first row of each name, in the order the presets (or the links)
// are scanned, and its sorter keeps that order between equal keys; the ORDER BY terms are
// read as SQLite computes them, beside each name.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultRowOrder.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace JuceKelvoraLib
{
namespace
{
// A row of one category's table: its name and the values of its statement's ORDER BY terms.
struct SRefillName
{
    std::string mName;
    std::vector<SSortValue> mKeys;
    // Banks only: the pack is no factory pack.
    bool mUserBank = false;
};
using RefillTable = std::unordered_map<int64_t, SRefillName>;

void ReadRefillValue(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int column, SSortValue& value)
{
    sqlite3_value* read = api.mColumnValue(statement, column);
    value.mType = api.mValueType(read);
    switch (value.mType)
    {
    case SQLITE_INTEGER: value.mInteger = api.mValueInt64(read); break;
    case SQLITE_FLOAT: value.mReal = api.mValueDouble(read); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
    {
        const auto* bytes = static_cast<const char*>(api.mValueBlob(read));
        value.mBytes.assign(bytes != nullptr ? bytes : "",
                            bytes != nullptr ? static_cast<size_t>(api.mValueBytes(read)) : 0);
        break;
    }
    default: break;
    }
}

// The name as the text readers of the statements took it (up to a first NUL); false for NULL.
bool ReadRefillName(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int column, std::string& name)
{
    const auto* text = reinterpret_cast<const char*>(api.mColumnText(statement, column));
    if (text == nullptr)
        return false;
    name = text;
    return true;
}

struct STableRead
{
    RefillTable* mTable;
    int mKeys;
    bool mUserBankColumn;
};

// key_id, name, the ORDER BY terms, [whether the pack is a user's].
int ReadRefillTableRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement)
{
    auto& read = *static_cast<STableRead*>(param);
    SRefillName row;
    if (api.mColumnType(statement, 0) != SQLITE_INTEGER || !ReadRefillName(api, statement, 1, row.mName))
        return 0;
    row.mKeys.resize(static_cast<size_t>(read.mKeys));
    for (int key = 0; key < read.mKeys; ++key)
        ReadRefillValue(api, statement, 2 + key, row.mKeys[static_cast<size_t>(key)]);
    if (read.mUserBankColumn)
        row.mUserBank = api.mColumnType(statement, 2 + read.mKeys) == SQLITE_INTEGER &&
                        api.mColumnInt64(statement, 2 + read.mKeys) != 0;
    (*read.mTable)[api.mColumnInt64(statement, 0)] = std::move(row);
    return 0;
}

enum ERefillSlot
{
    kTypeSlot,
    kSubtypeSlot,
    kVariationSlot,
    kBankSlot,
    kDesignerSlot,
    kSlots
};
enum ERefillFlag
{
    kVisibleFlag = 1,
    kShownFlag = 2,
    kBankShownFlag = 4,
    kSubtypeShownFlag = 8,
};

// One distinct combination; a slot's row is null when its id joins no row (an inner join
// would drop the preset from that category).
struct SRefillCombination
{
    int64_t mIds[kSlots] = {};
    bool mHasId[kSlots] = {};
    int64_t mFlags = 0;
    const SRefillName* mRows[kSlots] = {};
};

static_assert(SRefillPassRow::kSlots == kSlots);

int ReadRefillCombinationRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement)
{
    SRefillPassRow combination;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        // Only an integer meets an INTEGER PRIMARY KEY.
        combination.mHasId[slot] = api.mColumnType(statement, slot) == SQLITE_INTEGER;
        if (combination.mHasId[slot])
            combination.mIds[slot] = api.mColumnInt64(statement, slot);
    }
    combination.mFlags = api.mColumnInt64(statement, kSlots);
    static_cast<std::vector<SRefillPassRow>*>(param)->push_back(combination);
    return 0;
}

// A tag's or characteristic's name, the type's name, its ORDER BY term and its first link to
// a shown preset (NULL: none).
struct SRefillLink
{
    std::string mName;
    std::string mType;
    bool mHasType = false;
    SSortValue mKey;
    int64_t mFirstLink = 0;
};

struct SLinkRead
{
    std::vector<SRefillLink> mLinks;
    bool mWithType = false;
};

int ReadRefillLinkRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement)
{
    auto& read = *static_cast<SLinkRead*>(param);
    const int at = read.mWithType ? 1 : 0;
    SRefillLink link;
    if (api.mColumnType(statement, at + 2) != SQLITE_INTEGER || !ReadRefillName(api, statement, 0, link.mName))
        return 0;
    if (read.mWithType)
        link.mHasType = ReadRefillName(api, statement, 1, link.mType);
    ReadRefillValue(api, statement, at + 1, link.mKey);
    link.mFirstLink = api.mColumnInt64(statement, at + 2);
    read.mLinks.push_back(std::move(link));
    return 0;
}

int ReadRefillDesignerCount(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement)
{
    if (api.mColumnType(statement, 0) == SQLITE_INTEGER)
        static_cast<std::vector<std::pair<int64_t, int64_t>>*>(param)->emplace_back(api.mColumnInt64(statement, 0),
                                                                                     api.mColumnInt64(statement, 1));
    return 0;
}

bool SortedBefore(const std::vector<SSortValue>& left, const std::vector<SSortValue>& right,
                  const std::vector<bool>& descending)
{
    for (size_t term = 0; term < descending.size(); ++term)
    {
        const int order = CompareSortValues(left[term], right[term]);
        if (order != 0)
            return descending[term] ? order > 0 : order < 0;
    }
    return false;
}

// The distinct names of a slot among the combinations accepted, in the order of their first
// preset, then sorted stably on the terms (none: left in that order).
template <class Accept>
std::vector<std::string> ListNames(const std::vector<SRefillCombination>& combinations, int slot, Accept accept,
                                   const std::vector<bool>& descending)
{
    std::vector<const SRefillName*> rows;
    // A row met before has had its name looked at: most combinations repeat a row.
    std::unordered_set<const SRefillName*> met;
    std::set<std::string> seen;
    for (const SRefillCombination& combination : combinations)
    {
        const SRefillName* row = combination.mRows[slot];
        if (row != nullptr && accept(combination) && met.insert(row).second && seen.insert(row->mName).second)
            rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const SRefillName* left, const SRefillName* right) {
        return SortedBefore(left->mKeys, right->mKeys, descending);
    });
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const SRefillName* row : rows)
        names.push_back(row->mName);
    return names;
}

// The names the link statement found in the order of their first link, each (name, type)
// once, then sorted stably on the name's term.
std::vector<const SRefillLink*> OrderLinks(const std::vector<SRefillLink>& links)
{
    std::vector<const SRefillLink*> order;
    for (const SRefillLink& link : links)
        order.push_back(&link);
    std::sort(order.begin(), order.end(),
              [](const SRefillLink* left, const SRefillLink* right) { return left->mFirstLink < right->mFirstLink; });
    std::set<std::pair<std::string, std::string>> seen;
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](const SRefillLink* link) {
                                   return !seen.insert({link->mName, link->mHasType ? "1" + link->mType : "0"})
                                               .second;
                               }),
                order.end());
    std::stable_sort(order.begin(), order.end(), [](const SRefillLink* left, const SRefillLink* right) {
        return CompareSortValues(left->mKey, right->mKey) < 0;
    });
    return order;
}

SSqlFragment RefillFlag(const SSqlFragment& condition, int bit)
{
    const std::string value = std::to_string(bit);
    return condition.empty() ? SSqlFragment(" + " + value)
                             : " + CASE WHEN " + condition + " THEN " + value + " ELSE 0 END";
}

// The conditions of a WHERE list without its " WHERE ", for a list of their own.
SSqlFragment BareConditions(SSqlFragment where)
{
    static const std::string kWhere = " WHERE ";
    if (where.mText.compare(0, kWhere.size(), kWhere) == 0)
        where.mText.erase(0, kWhere.size());
    return where;
}

bool SameFragment(const SSqlFragment& left, const SSqlFragment& right)
{
    return left.mText == right.mText && left.mValues == right.mValues;
}

const std::vector<bool> kByName = {false};
const std::vector<bool> kUnsorted;
// The banks' order: the pack named "Factory", the factory packs, then by name.
const std::vector<bool> kBankOrder = {true, true, false};
} // namespace

bool ResultQuery::RefillValueListsInOnePass(const SFilterConditions& pieces)
{
    const std::array<SmartFilledController*, 8> controllers = GetFilterControllers();
    for (const SmartFilledController* controller : controllers)
        if (!controller->mCategory.restrictionColumn.empty() || !mHooks.OwnsCategory(*controller))
            return false;
    if (!mModel.mLinkIndexesReady)
        return false;
    Database& database = mModel.mDatabase;

    // The ids' tables, with the ORDER BY terms of their categories' statements.
    RefillTable types, subtypes, variations, banks, designers;
    const struct
    {
        RefillTable* mTable;
        const char* mSql;
        int mKeys;
        bool mUserBank;
    } tables[] = {
        {&types, "SELECT key_id, name, LOWER(name) FROM Types_V2", 1, false},
        {&subtypes, "SELECT key_id, name, LOWER(name) FROM Subtypes_V2", 1, false},
        {&variations, "SELECT key_id, name, LOWER(name) FROM Variations", 1, false},
        {&banks, "SELECT p.key_id, p.name, p.name == 'Factory', LOWER(p.factory), LOWER(p.name), (p.factory=0) FROM Packs p",
         3, true},
        {&designers, "SELECT key_id, name, LOWER(name) FROM Sound_Designers", 1, false},
    };
    for (const auto& table : tables)
    {
        STableRead read{table.mTable, table.mKeys, table.mUserBank};
        if (database.ExecuteStatement(table.mSql, {}, &ReadRefillTableRow, &read) != 0)
            return false;
    }

    // The conditions are evaluated once per distinct combination, not once per preset: the
    // visible presets' (every category), the instrument's (types, characteristics, tags,
    // variations, designers), the banks' own form of it and the subtypes' type. They read the
    // columns the inner DISTINCT keeps; a condition that names another one fails to prepare,
    // and the statements run instead.
    const SSqlFragment bankShown = SSqlFragment(GetInstrumentCondition(mModel.mInstrumentKeys, true));
    const bool sameShown = SameFragment(bankShown, pieces.mInstrument);
    SSqlFragment pass = SSqlFragment("SELECT pi.type_v2, pi.subtype_v2, pi.instrument_variation_key_id, pi.pack, "
                                     "pi.sound_designer, 0") +
                        RefillFlag(BareConditions(pieces.mBase), kVisibleFlag) +
                        RefillFlag(pieces.mInstrument, kShownFlag) +
                        (sameShown ? SSqlFragment() : RefillFlag(bankShown, kBankShownFlag)) +
                        RefillFlag(pieces.mType, kSubtypeShownFlag) +
                        " FROM (SELECT DISTINCT type_v2, subtype_v2, instrument_variation_key_id, pack, sound_designer, "
                        "hide_in_browser, instrument_key, mode FROM Preset_Id) pi";
    // The pass and the designers' counts read every preset: kept while the database is as it
    // was when they were read (a commit between the two stamps keeps nothing).
    LeanRows::LeanRowCache::SStamp stamp;
    const bool stamped = LeanRows::LeanRowCache::ReadStamp(database, stamp);
    if (!stamped || !mRefillCache.Serves(stamp, pass))
    {
        mRefillCache.mValid = false;
        mRefillCache.mRows.clear();
        mRefillCache.mDesignerCounts.clear();
        if (database.ExecuteStatement(pass.mText, pass.mValues, &ReadRefillCombinationRow, &mRefillCache.mRows) != 0 ||
            database.ExecuteStatement("SELECT sound_designer, COUNT(*) FROM Preset_Id GROUP BY sound_designer", {},
                                      &ReadRefillDesignerCount, &mRefillCache.mDesignerCounts) != 0)
            return false;
        LeanRows::LeanRowCache::SStamp after;
        mRefillCache.mValid = stamped && LeanRows::LeanRowCache::ReadStamp(database, after) && after == stamp;
        mRefillCache.mStamp = stamp;
        mRefillCache.mPass = pass;
    }
    std::vector<SRefillCombination> combinations;
    combinations.reserve(mRefillCache.mRows.size());
    for (const SRefillPassRow& read : mRefillCache.mRows)
    {
        SRefillCombination combination;
        std::copy(std::begin(read.mIds), std::end(read.mIds), std::begin(combination.mIds));
        std::copy(std::begin(read.mHasId), std::end(read.mHasId), std::begin(combination.mHasId));
        combination.mFlags = read.mFlags;
        combinations.push_back(combination);
    }
    // Every category's statement keeps the visible presets alone.
    combinations.erase(std::remove_if(combinations.begin(), combinations.end(),
                                      [](const SRefillCombination& c) { return (c.mFlags & kVisibleFlag) == 0; }),
                       combinations.end());
    const RefillTable* slotTables[kSlots] = {&types, &subtypes, &variations, &banks, &designers};
    for (SRefillCombination& combination : combinations)
    {
        if (sameShown && (combination.mFlags & kShownFlag) != 0)
            combination.mFlags |= kBankShownFlag;
        for (int slot = 0; slot < kSlots; ++slot)
        {
            if (!combination.mHasId[slot])
                continue;
            const auto row = slotTables[slot]->find(combination.mIds[slot]);
            if (row != slotTables[slot]->end())
                combination.mRows[slot] = &row->second;
        }
    }

    // Each tag's and characteristic's first link to a preset the instrument's list shows.
    SSqlFragment shown = pieces.mBase;
    AppendSqlCondition(shown, pieces.mInstrument);
    const SSqlFragment shownBare = BareConditions(shown);
    const auto firstLink = [&](const char* table, const char* valueColumn, const char* value) {
        const std::string link = std::string("l.") + valueColumn + " = " + value + ".key_id";
        return SSqlFragment(std::string("(SELECT l.key_id FROM ") + table +
                            " l CROSS JOIN Preset_Id pi ON pi.key_id = l.preset_key CROSS JOIN Packs p ON p.key_id = "
                            "pi.pack WHERE " + link) +
               (shownBare.empty() ? SSqlFragment() : " AND (" + shownBare + ")") + " ORDER BY l.key_id LIMIT 1)";
    };
    SLinkRead tagLinks;
    const SSqlFragment tagQuery = "SELECT t.name, LOWER(t.name), " + firstLink("Preset_Tags", "tag_key", "t") +
                                  " FROM Tags t";
    if (database.ExecuteStatement(tagQuery.mText, tagQuery.mValues, &ReadRefillLinkRow, &tagLinks) != 0)
        return false;
    SLinkRead characteristicLinks;
    characteristicLinks.mWithType = true;
    const SSqlFragment characteristicQuery =
        "SELECT c.name, ct.name, LOWER(c.name), " +
        firstLink("Preset_Characteristics", "characteristic_key", "c") +
        " FROM Characteristics c JOIN Characteristics_Types ct ON ct.key_id = c.type_key";
    if (database.ExecuteStatement(characteristicQuery.mText, characteristicQuery.mValues, &ReadRefillLinkRow,
                                  &characteristicLinks) != 0)
        return false;

    // The designers' preset counts over every preset, most first. SQLite hands the groups to
    // the descending sort by name and gives equal counts in the reverse of that order.
    std::unordered_map<int64_t, int64_t> countsById;
    for (const auto& [id, count] : mRefillCache.mDesignerCounts)
        countsById[id] += count;
    std::map<std::string, int64_t> countsByName;
    for (const auto& [id, count] : countsById)
        if (const auto designer = designers.find(id); designer != designers.end())
            countsByName[designer->second.mName] += count;
    std::vector<std::pair<std::string, int32_t>> designerCounts;
    for (auto named = countsByName.rbegin(); named != countsByName.rend(); ++named)
        designerCounts.push_back({named->first, static_cast<int32_t>(named->second)});
    std::stable_sort(designerCounts.begin(), designerCounts.end(),
                     [](const auto& left, const auto& right) { return left.second > right.second; });

    // Every statement has run: the lists change from here on, in the order of the old refill.
    const auto joined = [](const SRefillCombination& c, std::initializer_list<int> slots, int flags) {
        for (const int slot : slots)
            if (c.mRows[slot] == nullptr)
                return false;
        return (c.mFlags & flags) == flags;
    };
    const auto order = [](const SmartFilledController& controller) {
        return controller.mCategory.sortByName ? kByName : kUnsorted;
    };
    mTypesController.StoreValues(ListNames(
        combinations, kTypeSlot, [&](const auto& c) { return joined(c, {kBankSlot}, kShownFlag); },
        order(mTypesController)));

    const auto subtypeRow = [&](const SRefillCombination& c) {
        return joined(c, {kTypeSlot, kBankSlot}, kSubtypeShownFlag);
    };
    mSubtypesController.StoreValues(ListNames(combinations, kSubtypeSlot, subtypeRow, order(mSubtypesController)));
    {
        // The distinct (subtype, type) pairs, sorted as the subtypes, grouped by type.
        std::vector<const SRefillCombination*> pairs;
        std::set<std::pair<const SRefillName*, const SRefillName*>> met;
        std::set<std::pair<std::string, std::string>> seen;
        for (const SRefillCombination& c : combinations)
            if (c.mRows[kSubtypeSlot] != nullptr && subtypeRow(c) &&
                met.insert({c.mRows[kSubtypeSlot], c.mRows[kTypeSlot]}).second &&
                seen.insert({c.mRows[kSubtypeSlot]->mName, c.mRows[kTypeSlot]->mName}).second)
                pairs.push_back(&c);
        const std::vector<bool>& terms = order(mSubtypesController);
        std::stable_sort(pairs.begin(), pairs.end(), [&](const SRefillCombination* left, const SRefillCombination* right) {
            return SortedBefore(left->mRows[kSubtypeSlot]->mKeys, right->mRows[kSubtypeSlot]->mKeys, terms);
        });
        std::vector<std::pair<std::string, std::vector<std::string>>> groups;
        for (const SRefillCombination* c : pairs)
        {
            const std::string& type = c->mRows[kTypeSlot]->mName;
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == type; });
            if (group == groups.end())
                groups.push_back({type, {c->mRows[kSubtypeSlot]->mName}});
            else
                group->second.push_back(c->mRows[kSubtypeSlot]->mName);
        }
        mSubtypesController.StoreGroups(std::move(groups));
    }

    {
        std::vector<std::string> values;
        std::map<std::string, std::vector<std::string>> byType;
        for (const SRefillLink* link : OrderLinks(characteristicLinks.mLinks))
        {
            values.push_back(link->mName);
            if (link->mHasType)
                byType[link->mType].push_back(link->mName);
        }
        mCharacteristicsController.StoreCharacteristics(std::move(values), std::move(byType));
    }
    {
        std::vector<std::string> values;
        for (const SRefillLink* link : OrderLinks(tagLinks.mLinks))
            values.push_back(link->mName);
        mTagsController.StoreValues(std::move(values));
    }

    mVariationsController.StoreValues(ListNames(
        combinations, kVariationSlot, [&](const auto& c) { return joined(c, {kBankSlot}, kShownFlag); },
        order(mVariationsController)));
    mDesignersController.mDesignerCounts = std::move(designerCounts);
    mDesignersController.StoreValues(ListNames(
        combinations, kDesignerSlot, [&](const auto& c) { return joined(c, {kBankSlot}, kShownFlag); },
        order(mDesignersController)));
    mBanksController.StoreValues(ListNames(
        combinations, kBankSlot, [&](const auto& c) { return joined(c, {}, kBankShownFlag); }, kBankOrder));
    mPacksController.StoreValues(ListNames(
        combinations, kBankSlot,
        [&](const auto& c) {
            return joined(c, {}, kBankShownFlag) && (!mList.mMyBanksMode || c.mRows[kBankSlot]->mUserBank);
        },
        kBankOrder));
    return true;
}
} // namespace JuceKelvoraLib
