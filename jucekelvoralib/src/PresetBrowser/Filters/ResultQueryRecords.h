#pragma once

// The records of the result query's steps: the rows a statement hands over as they are read,
// and the rows of the last refilter kept for the next (ResultQuery.h).

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/LeanRowCache.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultRowOrder.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
// The value lists' flags of a row, one bit per category's own condition and one for the
// conditions of the result list alone (the statement's flag column, as the kept rows tell it).
enum EValueFlag
{
    kPackFlag = 1,
    kTypeFlag = 2,
    kVariationFlag = 4,
    kDesignerFlag = 8,
    kMainFlag = 16,
    kEveryFlag = 31,
};

// The result list's rows as a statement hands them over (22 columns, the rank when there
// is one, the sort terms' values), and the order put on them once read.
struct SResultRowsRead
{
    PresetBrowserModel* mModel;
    ResultRowOrder* mOrder;
    int mFirstSortColumn;
    // Rows without the category joins: where each term's value comes from, and the
    // category rows of the row being read.
    const std::vector<LeanRows::ESortSource>* mSortSources = nullptr;
    const LeanRows::SRefs* mRefs = nullptr;
    LeanRows::SStagedRows* mStaged = nullptr;
    // Set when the statement hands over the keys and flags alone.
    const LeanRows::LeanRowCache* mCache = nullptr;
    // Set when the order comes from the kept rows' (mKeptRowOrder): no values are read.
    bool mKeptOrder = false;
    // Set when the order is a search's rank (one byte of text a row, mColumnValue), then
    // the kept rows' order for the other terms: each row's rank goes here, nothing else.
    std::vector<uint8_t>* mKeptLeads = nullptr;
    // The cache's rows met, in the statement's order.
    std::vector<ResultEntries::SKeptRow>* mKept = nullptr;
    // Set to keep the cached rows' keys and flags; set to play such rows back instead
    // of running the statement, only those among mFound (keys ascending, each with its
    // rank's sort value) when that is set.
    std::vector<std::pair<int64_t, int64_t>>* mRecord = nullptr;
    const std::vector<std::pair<int64_t, int64_t>>* mReplay = nullptr;
    const std::vector<std::pair<int64_t, SSortValue>>* mFound = nullptr;
    // The value of the one statement column a sort term reads, while rows play back.
    const SSortValue* mColumnValue = nullptr;
};

// The last refilter's rows from the cache by their keys and flags, with the statement
// and the stamp they were read at: at the same stamp the same statement gives the same
// rows, and a search's rows under the same conditions are those among its found keys.
struct SRecordedRows
{
    bool mValid = false;
    SSqlFragment mQuery;
    LeanRows::LeanRowCache::SStamp mStamp;
    uint64_t mFill = 0;
    std::vector<std::pair<int64_t, int64_t>> mRows;
    // The rows came in key order (a table scan's): a search's found keys are met in it.
    bool mKeyOrder = false;
    // The statement's FROM and conditions alone: a statement with the same gives the same
    // rows, whatever its flags.
    SSqlFragment mRowsQuery;
    bool Serves(const SSqlFragment& query, const LeanRows::LeanRowCache::SStamp& stamp, uint64_t fill) const
    {
        return ServesRows(mRowsQuery, stamp, fill) && query.mText == mQuery.mText && query.mValues == mQuery.mValues;
    }
    // The same rows, whatever the flags: the same FROM and conditions at the same stamp.
    bool ServesRows(const SSqlFragment& rowsQuery, const LeanRows::LeanRowCache::SStamp& stamp, uint64_t fill) const
    {
        return mValid && fill != 0 && fill == mFill && stamp == mStamp && rowsQuery.mText == mRowsQuery.mText &&
               rowsQuery.mValues == mRowsQuery.mValues;
    }
};

// A search's recorded rows among its found keys, gathered before they are read.
struct SReplayedRow
{
    const LeanRows::SCachedRow* mRow;
    int64_t mFlags;
    const SSortValue* mRank;
};
} // namespace JuceKelvoraLib
