#include "jucekelvoralib/src/PresetBrowser/Filters/KeptRowOrder.h"

#include <algorithm>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
} // namespace

bool KeptRowOrder::Serves(const std::vector<LeanRows::ESortSource>& sources)
{
    using LeanRows::ESortSource;
    for (const ESortSource source : sources)
        if (source == ESortSource::kColumn || source == ESortSource::kFeatured)
            return false;
    return true;
}

void KeptRowOrder::Values(const std::vector<LeanRows::ESortSource>& sources, const LeanRows::SCachedRow& row,
                          SSortValue* values)
{
    using LeanRows::ESortSource;
    static const SSortValue kNull;
    const LeanRows::SRefs& refs = row.mRefs;
    for (size_t term = 0; term < sources.size(); ++term)
    {
        const SCategoryRow* named = nullptr;
        switch (sources[term])
        {
        case ESortSource::kLowerName: values[term] = row.mLowerName; continue;
        case ESortSource::kSubtype: named = refs.mSubtype; break;
        case ESortSource::kDesigner: named = refs.mDesigner; break;
        case ESortSource::kInstrument: named = refs.mInstrument; break;
        case ESortSource::kPack: named = refs.mPack; break;
        case ESortSource::kColumn:
        case ESortSource::kFeatured: values[term] = kNull; continue;
        }
        const SSortValue& key = named != nullptr ? named->mSortKey : kNull;
        values[term].mType = key.mType;
        values[term].mInteger = key.mInteger;
    }
}

void KeptRowOrder::Rank(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                        const std::vector<LeanRows::ESortSource>& sources)
{
    std::vector<bool> descending;
    mTerms.clear();
    for (const SSortTerm& term : terms)
    {
        descending.push_back(term.mDescending);
        mTerms.emplace_back(term.mExpression, term.mDescending);
    }
    mOrder.Reset(terms.size(), std::move(descending));
    for (const LeanRows::SCachedRow& row : store.mRows)
        Values(sources, row, mOrder.AddRow());
    const std::vector<uint32_t>& sorted = mOrder.Sort();
    mRanks.assign(store.mRows.size(), 0);
    for (size_t position = 0; position < sorted.size(); ++position)
        mRanks[sorted[position]] = static_cast<uint32_t>(position);
    // The values are not needed again until the next ranking.
    mOrder.Reset(0, {});
    mFill = store.mFill;
}

bool KeptRowOrder::Ranked(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                          const std::vector<LeanRows::ESortSource>& sources,
                          const std::vector<ResultEntries::SKeptRow>& staged)
{
    // Kept rows lie in key order in their store: their addresses tell the key order.
    for (size_t k = 1; k < staged.size(); ++k)
        if (staged[k].mRow < staged[k - 1].mRow)
            return false;
    bool same = mFill == store.mFill && mTerms.size() == terms.size() && mRanks.size() == store.mRows.size();
    for (size_t term = 0; same && term < terms.size(); ++term)
        same = mTerms[term].first == terms[term].mExpression && mTerms[term].second == terms[term].mDescending;
    if (!same)
        Rank(store, terms, sources);
    return true;
}

bool KeptRowOrder::OrderAfterLead(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                                  const std::vector<LeanRows::ESortSource>& sources,
                                  const std::vector<ResultEntries::SKeptRow>& staged,
                                  const std::vector<uint8_t>& leads, bool leadDescending,
                                  std::vector<uint32_t>& order)
{
    if (leads.size() != staged.size() || !Ranked(store, terms, sources, staged))
        return false;
    const LeanRows::SCachedRow* const first = store.mRows.data();
    // The lead, then the row's place among all kept rows, then the order the rows came in: a
    // row met twice stays next to itself, as the stable sort keeps it.
    mLeadOrder.resize(staged.size());
    for (size_t k = 0; k < staged.size(); ++k)
    {
        const uint64_t lead = leadDescending ? 255u - leads[k] : leads[k];
        mLeadOrder[k] = {(lead << 32) | mRanks[static_cast<size_t>(staged[k].mRow - first)], static_cast<uint32_t>(k)};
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
    for (size_t k = staged.size(); k-- > 0;)
        mFirstAt[mRanks[static_cast<size_t>(row(k) - first)]] = static_cast<uint32_t>(k);
    order.clear();
    order.reserve(staged.size());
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
