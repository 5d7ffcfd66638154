#pragma once

// The result list's order when every sort term is a value the kept rows hold (the lowered
// name, the subtype's, designer's, instrument's or bank's rank): every kept row is put in
// order once per set of terms and store, and a refilter's rows, read in key order, take
// their places from that order in one walk instead of being sorted again. The order is the
// one the stable sort gives: rows of equal values keep their key order in both.

#include "jucekelvoralib/src/PresetBrowser/Model/ResultEntries.h"
#include "jucekelvoralib/src/PresetBrowser/Database/LeanRowCache.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultRowOrder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class KeptRowOrder
{
public:
    // Whether the terms' values are all the kept rows' own.
    static bool Serves(const std::vector<LeanRows::ESortSource>& sources);
    // The terms' values of one kept row.
    static void Values(const std::vector<LeanRows::ESortSource>& sources, const LeanRows::SCachedRow& row,
                       SSortValue* values);

    // The positions of rows (kept rows of store, in ascending key order, a row met twice
    // only next to itself) in the terms' order: order[k] is the row at position k. False,
    // with order untouched, when the rows are not in key order.
    bool Order(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
               const std::vector<LeanRows::ESortSource>& sources, const std::vector<ResultEntries::SKeptRow>& rows,
               std::vector<uint32_t>& order);

    // The same after a leading value per row (a search's rank), which orders first, each
    // row then by its place in the terms' order. False, with order untouched, when the rows
    // are not in key order or there is not one lead per row.
    bool OrderAfterLead(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                        const std::vector<LeanRows::ESortSource>& sources,
                        const std::vector<ResultEntries::SKeptRow>& rows, const std::vector<uint8_t>& leads,
                        bool leadDescending, std::vector<uint32_t>& order);

private:
    // The rows are in key order, and the kept rows ranked for the terms.
    bool Ranked(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
                const std::vector<LeanRows::ESortSource>& sources, const std::vector<ResultEntries::SKeptRow>& rows);
    void Rank(const LeanRows::SRowStore& store, const std::vector<SSortTerm>& terms,
              const std::vector<LeanRows::ESortSource>& sources);

    // The same, a lowered name as its place among the names when nameRank is given.
    static void ValuesOf(const std::vector<LeanRows::ESortSource>& sources, const LeanRows::SCachedRow& row,
                         SSortValue* values, const int64_t* nameRank);
    // Each kept row's place among the store's rows by its lowered name (equal names, equal
    // places; -1 for none), made once per store: every term then ranks as an integer.
    void RankNames(const LeanRows::SRowStore& store);

    // The ranks of the last few sets of terms (the most recent first): a sort order chosen
    // again is not ranked again. Each holds every kept row's position among all of them.
    struct SRankSet
    {
        uint64_t mFill = 0;
        std::vector<std::pair<std::string, bool>> mTerms;
        std::vector<uint32_t> mRanks;
    };
    static constexpr size_t kRankSets = 4;
    std::vector<SRankSet> mRankSets;
    std::vector<uint32_t>* mRanks = nullptr;
    uint64_t mNamesFill = 0;
    std::vector<int64_t> mNameRanks;
    // Per position, the first of the refilter's rows there; scratch kept between refilters.
    std::vector<uint32_t> mFirstAt;
    std::vector<std::pair<uint64_t, uint32_t>> mLeadOrder;
    ResultRowOrder mOrder;
};
} // namespace JuceKelvoraLib
