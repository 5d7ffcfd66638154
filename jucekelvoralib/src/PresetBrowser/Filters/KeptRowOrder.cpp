#include "jucekelvoralib/src/PresetBrowser/Filters/KeptRowOrder.h"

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

bool KeptRowOrder::Order(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                         const std::vector<LeanRows::ESortSource>& sources,
                         const std::vector<ResultEntries::SKeptRow>& staged, std::vector<uint32_t>& order)
{
    const LeanRows::SCachedRow* const first = store.mRows.data();
    const auto row = [&](size_t k) { return staged[k].mRow; };
    // Kept rows lie in key order in their store: their addresses tell the key order.
    for (size_t k = 1; k < staged.size(); ++k)
        if (row(k) < row(k - 1))
            return false;
    bool same = mFill == store.mFill && mTerms.size() == terms.size() && mRanks.size() == store.mRows.size();
    for (size_t term = 0; same && term < terms.size(); ++term)
        same = mTerms[term].first == terms[term].mExpression && mTerms[term].second == terms[term].mDescending;
    if (!same)
        Rank(store, terms, sources);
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
