#pragma once

// What the value lists' one pass reads over every preset (the distinct combinations of the
// presets' category ids with their condition bits, and the designers' preset counts), kept
// while the database is as it was (the lean rows' stamp, read before and after the
// statements): a refresh of the lists over an unchanged library of 100 000 presets then reads
// only the small tables and the first links, not every preset twice.

#include "jucekelvoralib/src/PresetBrowser/Database/LeanRowCache.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
struct SRefillPassRow
{
    static constexpr int kSlots = 5;
    int64_t mIds[kSlots] = {};
    bool mHasId[kSlots] = {};
    int64_t mFlags = 0;
};

struct SCategoryRefillCache
{
    bool Serves(const LeanRows::LeanRowCache::SStamp& stamp, const SSqlFragment& pass) const
    {
        return mValid && stamp == mStamp && pass.mText == mPass.mText && pass.mValues == mPass.mValues;
    }

    bool mValid = false;
    LeanRows::LeanRowCache::SStamp mStamp;
    SSqlFragment mPass;
    std::vector<SRefillPassRow> mRows;
    std::vector<std::pair<int64_t, int64_t>> mDesignerCounts;
};
} // namespace JuceKelvoraLib
