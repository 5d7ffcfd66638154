/*
 * Places a refilter's rows in the order of the sort terms through ranks worked out once for the
 * whole store. Order and OrderAfterLead both go through Ranked first, which checks the rows'
 * order, then reuses a kept rank set or has Rank make one, and leaves mRanks pointing at it. Order
 * drops the rows into slots by rank and walks the slots, while OrderAfterLead sorts integers made
 * of lead and rank. Ranks are tied to the store by its mFill and row count. Scratch vectors are
 * members, so calls on one object must not overlap.
 */
#include "jucekelvoralib/src/PresetBrowser/Filters/KeptRowOrder.h"

#include <algorithm>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
// Marks a slot of mFirstAt that no staged row fell into; real entries are indexes into the staged
// rows.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
} // namespace

// A single column or featured term is enough to refuse, as ValuesOf has no value for it in the
// row. An empty list of terms is served.
bool KeptRowOrder::Serves(const std::vector<LeanRows::ESortSource>& sources)
{
    using LeanRows::ESortSource;
    for (const ESortSource source : sources)
        if (source == ESortSource::kColumn || source == ESortSource::kFeatured)
            return false;
    return true;
}

// Gives the lowered name as its full value, not as a rank; values must have room for one entry per
// source.
void KeptRowOrder::Values(const std::vector<LeanRows::ESortSource>& sources, const LeanRows::SCachedRow& row,
                          SSortValue* values)
{
    ValuesOf(sources, row, values, nullptr);
}

void KeptRowOrder::ValuesOf(const std::vector<LeanRows::ESortSource>& sources, const LeanRows::SCachedRow& row,
                            SSortValue* values, const int64_t* nameRank)
{
    using LeanRows::ESortSource;
    static const SSortValue kNull;
    const LeanRows::SRefs& refs = row.mRefs;
    for (size_t term = 0; term < sources.size(); ++term)
    {
        const SCategoryRow* named = nullptr;
        switch (sources[term])
        {
        // Without a rank the name's value itself is copied; with one, only a type and an integer
        // are written, and a rank of -1 becomes a null.
        case ESortSource::kLowerName:
            if (nameRank == nullptr)
            {
                values[term] = row.mLowerName;
                continue;
            }
            values[term].mType = *nameRank < 0 ? SQLITE_NULL : SQLITE_INTEGER;
            values[term].mInteger = *nameRank;
            continue;
        case ESortSource::kSubtype: named = refs.mSubtype; break;
        case ESortSource::kDesigner: named = refs.mDesigner; break;
        case ESortSource::kInstrument: named = refs.mInstrument; break;
        case ESortSource::kPack: named = refs.mPack; break;
        case ESortSource::kColumn:
        case ESortSource::kFeatured: values[term] = kNull; continue;
        }
        // A row without that category takes the default value. Only type and integer are copied,
        // so the key has to be held in those two.
        const SSortValue& key = named != nullptr ? named->mSortKey : kNull;
        values[term].mType = key.mType;
        values[term].mInteger = key.mInteger;
    }
}

void KeptRowOrder::RankNames(const LeanRows::SRowStore& store)
{
    // Both fill and row count must match before the places are reused, since Rank indexes
    // mNameRanks by store row.
    if (mNamesFill == store.mFill && mNameRanks.size() == store.mRows.size())
        return;
    const std::vector<LeanRows::SCachedRow>& rows = store.mRows;
    std::vector<uint32_t> byName(rows.size());
    for (uint32_t k = 0; k < byName.size(); ++k)
        byName[k] = k;
    std::stable_sort(byName.begin(), byName.end(), [&](uint32_t left, uint32_t right) {
        return CompareSortValues(rows[left].mLowerName, rows[right].mLowerName) < 0;
    });
    mNameRanks.assign(rows.size(), -1);
    int64_t place = -1;
    for (size_t k = 0; k < byName.size(); ++k)
    {
        const SSortValue& name = rows[byName[k]].mLowerName;
        if (name.mType == SQLITE_NULL)
            continue;
        // The place is the index where a run of equal names starts, so sorted names a, b, b, c get
        // 0, 1, 1, 3. Testing place first also keeps k - 1 from being read at k = 0.
        if (place < 0 || CompareSortValues(rows[byName[k - 1]].mLowerName, name) != 0)
            place = static_cast<int64_t>(k);
        mNameRanks[byName[k]] = place;
    }
    mNamesFill = store.mFill;
}

void KeptRowOrder::Rank(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                        const std::vector<LeanRows::ESortSource>& sources)
{
    using LeanRows::ESortSource;
    std::vector<bool> descending;
    // The last set is the one least recently used; dropping it before the insert keeps the count
    // within kRankSets.
    if (mRankSets.size() == kRankSets)
        mRankSets.pop_back();
    mRankSets.insert(mRankSets.begin(), SRankSet());
    // Taken after the insert, which moves the elements; nothing below changes mRankSets, so the
    // reference holds to the end.
    SRankSet& set = mRankSets.front();
    for (const SSortTerm& term : terms)
    {
        descending.push_back(term.mDescending);
        set.mTerms.emplace_back(term.mExpression, term.mDescending);
    }
    // A lowered name orders as its place among the names: the same order, ties kept, and an
    // integer to compare instead of a text to copy.
    const bool names = std::find(sources.begin(), sources.end(), ESortSource::kLowerName) != sources.end();
    if (names)
        RankNames(store);
    mOrder.Reset(terms.size(), std::move(descending));
    for (size_t k = 0; k < store.mRows.size(); ++k)
        ValuesOf(sources, store.mRows[k], mOrder.AddRow(), names ? &mNameRanks[k] : nullptr);
    const std::vector<uint32_t>& sorted = mOrder.Sort();
    // Turns the sorted list inside out: sorted {2, 0, 1} gives ranks {1, 2, 0}, so a store row
    // finds its position by one index.
    set.mRanks.assign(store.mRows.size(), 0);
    for (size_t position = 0; position < sorted.size(); ++position)
        set.mRanks[sorted[position]] = static_cast<uint32_t>(position);
    // The values are not needed again until the next ranking.
    mOrder.Reset(0, {});
    set.mFill = store.mFill;
    mRanks = &set.mRanks;
}

bool KeptRowOrder::Ranked(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                          const std::vector<LeanRows::ESortSource>& sources,
                          const std::vector<ResultEntries::SKeptRow>& staged)
{
    // Kept rows lie in key order in their store: their addresses tell the key order.
    for (size_t k = 1; k < staged.size(); ++k)
        if (staged[k].mRow < staged[k - 1].mRow)
            return false;
    for (size_t at = 0; at < mRankSets.size(); ++at)
    {
        const SRankSet& set = mRankSets[at];
        // A set is reused only for the same fill, row count and terms, with expressions and
        // directions in the same sequence.
        bool same = set.mFill == store.mFill && set.mTerms.size() == terms.size() &&
                    set.mRanks.size() == store.mRows.size();
        for (size_t term = 0; same && term < terms.size(); ++term)
            same = set.mTerms[term].first == terms[term].mExpression &&
                   set.mTerms[term].second == terms[term].mDescending;
        if (!same)
            continue;
        // Moves the hit to the front and shifts the ones before it back by one: A, B, C with a hit
        // on C becomes C, A, B. mRanks must be set again afterwards, because the contents have
        // moved.
        std::rotate(mRankSets.begin(), mRankSets.begin() + static_cast<std::ptrdiff_t>(at),
                    mRankSets.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        mRanks = &mRankSets.front().mRanks;
        return true;
    }
    Rank(store, terms, sources);
    return true;
}

bool KeptRowOrder::OrderAfterLead(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                                  const std::vector<LeanRows::ESortSource>& sources,
                                  const std::vector<ResultEntries::SKeptRow>& staged,
                                  const std::vector<uint8_t>& leads, bool leadDescending,
                                  std::vector<uint32_t>& order)
{
    // The lead count is tested first, so a mismatch costs no ranking.
    if (leads.size() != staged.size() || !Ranked(store, terms, sources, staged))
        return false;
    const LeanRows::SCachedRow* const first = store.mRows.data();
    // The lead, then the row's place among all kept rows, then the order the rows came in: a
    // row met twice stays next to itself, as the stable sort keeps it.
    mLeadOrder.resize(staged.size());
    for (size_t k = 0; k < staged.size(); ++k)
    {
        // Turning the lead over makes larger ones sort first: 2 becomes 253 and 1 becomes 254. A
        // byte cannot take this below zero.
        const uint64_t lead = leadDescending ? 255u - leads[k] : leads[k];
        // The lead sits above the 32 bits of the rank, so the rank decides only between equal
        // leads.
        mLeadOrder[k] = {(lead << 32) | (*mRanks)[static_cast<size_t>(staged[k].mRow - first)], static_cast<uint32_t>(k)};
    }
    std::sort(mLeadOrder.begin(), mLeadOrder.end());
    order.resize(staged.size());
    for (size_t k = 0; k < staged.size(); ++k)
        order[k] = mLeadOrder[k].second;
    return true;
}

bool KeptRowOrder::Order(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                         const std::vector<LeanRows::ESortSource>& sources,
                         const std::vector<ResultEntries::SKeptRow>& staged, std::vector<uint32_t>& order)
{
    if (!Ranked(store, terms, sources, staged))
        return false;
    const LeanRows::SCachedRow* const first = store.mRows.data();
    const auto row = [&](size_t k) { return staged[k].mRow; };
    mFirstAt.assign(store.mRows.size(), kNone);
    // Walking backwards lets the earliest index be written last, so for a row staged at 3 and 4
    // the slot ends up holding 3.
    for (size_t k = staged.size(); k-- > 0;)
        mFirstAt[(*mRanks)[static_cast<size_t>(row(k) - first)]] = static_cast<uint32_t>(k);
    order.clear();
    order.reserve(staged.size());
    // The slots are already in sorted order, so this costs one step per store row plus the staged
    // rows, with no comparing of values.
    for (const uint32_t at : mFirstAt)
    {
        if (at == kNone)
            continue;
        // A row met twice (featured twice) comes twice in a row, in the order it came.
        for (size_t k = at; k < staged.size() && row(k) == row(at); ++k)
            order.push_back(static_cast<uint32_t>(k));
    }
    return true;
}
} // namespace JuceKelvoraLib
