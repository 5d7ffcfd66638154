/*
 * Holds the result list in one of two forms, told apart by whether mStore is set: light rows
 * pointing into a shared row store, or a plain vector of entries. Single-row readers serve both
 * forms without converting. Made() turns the rows into entries and then lets the store go, which
 * ends the light form until SetKeptRows sets it again. Rows must not outlive the store they point
 * into.
 */
#include "jucekelvoralib/src/PresetBrowser/Model/ResultEntries.h"

#include <algorithm>

namespace JuceKelvoraLib
{
ResultEntries& ResultEntries::operator=(Entries entries)
{
    mRows.clear();
    mStore.reset();
    mEntries = std::move(entries);
    return *this;
}

void ResultEntries::SetKeptRows(std::vector<SKeptRow> rows, std::shared_ptr<const LeanRows::SRowStore> store)
{
    // clear() keeps the made entries' storage for a later vector.
    mEntries.clear();
    mRows = std::move(rows);
    mStore = std::move(store);
}

void ResultEntries::clear()
{
    mEntries.clear();
    mRows.clear();
    mStore.reset();
}

// Valid only while mStore is set, since the texts are read from it.
void ResultEntries::MakeEntry(const SKeptRow& kept, PresetBrowserEntry& entry) const
{
    const LeanRows::SCachedRow& row = *kept.mRow;
    const LeanRows::SRefs& refs = row.mRefs;
    const std::string& texts = mStore->mTexts;
    // The fields every reader of the result rows sets; the rest keep their defaults.
    entry.key = kept.mKey;
    entry.id.mInstrumentIndex = row.mInstrument;
    entry.id.mFavorite = row.mFavorite;
    entry.id.mFactory = refs.mPack->mIsOne;
    entry.id.mMode = row.mMode;
    entry.featured = kept.mFeatured;
    entry.id.mVariationIndex = refs.mVariation->mNumber;
    entry.id.mInstrumentPart1 = static_cast<uint32_t>(row.mInstrumentPart1);
    entry.id.mInstrumentPart2 = static_cast<uint32_t>(row.mInstrumentPart2);
    entry.id.mInstrumentPart1VariationIdx = refs.mVariationPart1 != nullptr ? refs.mVariationPart1->mNumber : 0;
    entry.id.mInstrumentPart2VariationIdx = refs.mVariationPart2 != nullptr ? refs.mVariationPart2->mNumber : 0;
    entry.quodeckFactory = row.mQuodeckFactory;
    // Name and path lie back to back in the store's text: with mTextsAt 100 and a name of 5, the
    // path starts at 105.
    entry.id.mName.assign(texts, row.mTextsAt, row.mNameSize);
    entry.id.mType = refs.mType->mName;
    entry.id.mPack = refs.mPack->mName;
    entry.id.mSoundDesigner = refs.mDesigner->mName;
    // The entry may be a reused scratch, so a missing subtype has to be cleared or the previous
    // row's would show.
    if (refs.mSubtype != nullptr)
        entry.id.mSubtype = refs.mSubtype->mName;
    else
        entry.id.mSubtype.clear();
    entry.filePath.assign(texts, row.mTextsAt + row.mNameSize, row.mFilePathSize);
}

PresetBrowserEntry ResultEntries::Entry(size_t index) const
{
    if (mStore == nullptr)
        return mEntries.at(index);
    PresetBrowserEntry entry;
    MakeEntry(mRows.at(index), entry);
    return entry;
}

const PresetBrowserEntry& ResultEntries::Read(size_t index, PresetBrowserEntry& scratch) const
{
    if (mStore == nullptr)
        return mEntries.at(index);
    MakeEntry(mRows.at(index), scratch);
    return scratch;
}

// The index is not checked here. The view points into the store or the entry, so it must not be
// kept across a change of the list or a call that makes the entries.
std::string_view ResultEntries::FilePath(size_t index) const
{
    if (mStore == nullptr)
        return mEntries[index].filePath;
    const LeanRows::SCachedRow& row = *mRows[index].mRow;
    return std::string_view(mStore->mTexts).substr(row.mTextsAt + row.mNameSize, row.mFilePathSize);
}

std::string_view ResultEntries::Name(size_t index) const
{
    if (mStore == nullptr)
        return mEntries[index].id.mName;
    const LeanRows::SCachedRow& row = *mRows[index].mRow;
    return std::string_view(mStore->mTexts).substr(row.mTextsAt, row.mNameSize);
}

bool ResultEntries::IsFavorite(size_t index) const
{
    return mStore == nullptr ? mEntries[index].id.mFavorite : mRows[index].mRow->mFavorite;
}

int64_t ResultEntries::Key(size_t index) const
{
    return mStore == nullptr ? mEntries[index].key : mRows[index].mKey;
}

int32_t ResultEntries::FindFilePath(std::string_view path) const
{
    const size_t count = size();
    for (size_t index = 0; index < count; ++index)
        if (FilePath(index) == path)
            return static_cast<int32_t>(index);
    return -1;
}

void ResultEntries::Shuffle(bool favoritesApart, std::mt19937& engine)
{
    // Split is the first row that is no favourite, so favourites must already lead: in F F n F the
    // last F is shuffled with the rest. Without the separation split stays at the end and the
    // second shuffle has nothing to do.
    size_t split = size();
    if (favoritesApart)
        for (size_t index = 0; index < size(); ++index)
            if (!IsFavorite(index))
            {
                split = index;
                break;
            }
    const auto shuffle = [&](auto& items) {
        const auto middle = items.begin() + static_cast<std::ptrdiff_t>(split);
        std::shuffle(items.begin(), middle, engine);
        std::shuffle(middle, items.end(), engine);
    };
    if (mStore != nullptr)
        shuffle(mRows);
    else
        shuffle(mEntries);
}

ResultEntries::Entries& ResultEntries::Made()
{
    // The const overload does the conversion; it may, as the members are mutable.
    static_cast<const ResultEntries&>(*this).Made();
    return mEntries;
}

const ResultEntries::Entries& ResultEntries::Made() const
{
    if (mStore == nullptr)
        return mEntries;
    mEntries.clear();
    // Fresh default entries, because MakeEntry leaves some fields untouched.
    mEntries.resize(mRows.size());
    for (size_t index = 0; index < mRows.size(); ++index)
        MakeEntry(mRows[index], mEntries[index]);
    // Only now, with each text copied out, may the store be released; resetting it also switches
    // the other methods to mEntries.
    mRows.clear();
    mStore.reset();
    return mEntries;
}
} // namespace JuceKelvoraLib
