// A search answered from the texts kept with the kept rows: no phrase query, no writes; the
// found keys' temporary table, which the filter query's text names, filled by the index only
// once a statement or a caller of that text needs it.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"

namespace JuceKelvoraLib
{
bool ResultQuery::FindInKeptTexts(const std::string& pattern)
{
    if (!mList.mFilterFastPaths)
        return false;
    Database& database = mModel.mDatabase;
    if (mAsciiLower < 0)
        mAsciiLower = LeanRows::HasAsciiLower(database) ? 1 : 0;
    // A library whose LOWER has Unicode's case rules may have a LIKE with them too.
    if (mAsciiLower != 1)
        return false;
    LeanRows::LeanRowCache::SStamp stamp;
    if (!LeanRows::LeanRowCache::ReadStamp(database, stamp) || !mLeanRowCache.Serves(stamp, mInstrumentKey, true))
        return false;
    const uint64_t fill = mLeanRowCache.GetFill();
    if (!mSearchTexts.Serves(fill) && !mSearchTexts.Read(database, fill))
        return false;
    // Another connection's commit while the texts or the tags were read: the index answers.
    LeanRows::LeanRowCache::SStamp after;
    if (!mSearchTexts.Find(database, pattern, mFoundKeys) || !LeanRows::LeanRowCache::ReadStamp(database, after) ||
        !(after == stamp))
    {
        mSearchTexts.Invalidate();
        return false;
    }
    // The rank as the rows' sort term reads it from the table: its text.
    mFoundRanks.resize(mFoundKeys.size());
    for (size_t k = 0; k < mFoundKeys.size(); ++k)
    {
        auto& [key, rank] = mFoundRanks[k];
        key = mFoundKeys[k].first;
        rank.mType = SQLITE_TEXT;
        rank.mBytes.assign(1, static_cast<char>('0' + mFoundKeys[k].second));
    }
    mPendingPattern = pattern;
    mFoundTablePending = true;
    return true;
}

bool ResultQuery::FillPendingSearchFound()
{
    if (!mFoundTablePending)
        return true;
    mFoundTablePending = false;
    Database& database = mModel.mDatabase;
    LeanRows::LeanRowCache::SStamp before;
    const bool stamped = LeanRows::LeanRowCache::ReadStamp(database, before);
    // The index's own answer: the same keys and ranks as the texts gave at this stamp, and
    // the statements that write them as a search without the kept texts runs them.
    if (const int result = FillSearchFound(database, mPendingPattern))
    {
        LogDatabase(CLog::kError, "The search's found presets could not be written (", result,
                    "): the filter query's text finds none of them");
        return false;
    }
    LeanRows::LeanRowCache::SStamp after;
    if (stamped && LeanRows::LeanRowCache::ReadStamp(database, after))
        AdvanceStamp(before, after);
    return true;
}
} // namespace JuceKelvoraLib
