#pragma once

// A category's condition as its controller writes it, "(column=key OR column=key ...)" over
// the presets' own category columns, told from the kept rows instead of a statement over
// every preset. Any other text (a hook's, a joined table's, bound values) is the statement's.

#include "jucekelvoralib/src/PresetBrowser/Database/LeanRowCache.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
struct SCategoryKeyTerms
{
    // No condition: every row meets it.
    bool mEveryRow = true;
    // (index into SCachedRow::mCategoryIds, key); a row meets the condition when one holds.
    std::vector<std::pair<uint8_t, int64_t>> mTerms;
};

// False when the condition is not of that form.
bool ParseCategoryKeyTerms(const SSqlFragment& condition, SCategoryKeyTerms& terms);
// As SQL would tell it: a column without an integer meets no term.
bool MeetsCategoryKeyTerms(const SCategoryKeyTerms& terms, const LeanRows::SCachedRow& row);
} // namespace JuceKelvoraLib
