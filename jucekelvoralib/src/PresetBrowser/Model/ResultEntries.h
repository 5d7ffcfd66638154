#pragma once

// The browser's result list. A refilter at a large library hands over every preset that
// matches, and a whole identity per row (some 800 bytes, six strings) costs more to write
// than the statement costs to run, while the list shows a screenful of them. So the list
// holds the rows a refilter read as keys into the kept rows (LeanRows::SRowStore, kept alive
// by the list, so a library changed under it changes nothing it shows) and makes an entry
// when one is asked for. It reads as the vector of entries it stands for: the first access
// that hands out an entry by reference (indexing, iteration, the vector itself) makes every
// entry once, and the list is a plain vector from then on until the next refilter.

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserEntry.h"
#include "jucekelvoralib/src/PresetBrowser/Database/LeanRowCache.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace JuceKelvoraLib
{
class ResultEntries
{
public:
    using Entries = std::vector<PresetBrowserEntry>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;
    using value_type = PresetBrowserEntry;
    using size_type = size_t;

    // One row read by a refilter: the kept row of its preset and what the row adds to it.
    struct SKeptRow
    {
        const LeanRows::SCachedRow* mRow = nullptr;
        int64_t mKey = 0;
        bool mFeatured = false;
    };

    ResultEntries() = default;
    ResultEntries(Entries entries) : mEntries(std::move(entries)) {}
    ResultEntries& operator=(Entries entries);

    // The rows of a refilter, in their order; store holds what they point at.
    void SetKeptRows(std::vector<SKeptRow> rows, std::shared_ptr<const LeanRows::SRowStore> store);
    bool HoldsKeptRows() const { return mStore != nullptr; }

    size_t size() const { return mStore != nullptr ? mRows.size() : mEntries.size(); }
    bool empty() const { return size() == 0; }
    // The storage of made entries, kept from one refilter to the next.
    size_t capacity() const { return mEntries.capacity(); }
    void reserve(size_t count) { mEntries.reserve(count); }
    void clear();

    // One row's entry, made without making the others.
    PresetBrowserEntry Entry(size_t index) const;
    // The same for a walk over many rows: the entry itself when entries are made, else
    // scratch made into it (its strings' storage reused from row to row).
    const PresetBrowserEntry& Read(size_t index, PresetBrowserEntry& scratch) const;
    // Fields of one row without its entry.
    std::string_view FilePath(size_t index) const;
    std::string_view Name(size_t index) const;
    bool IsFavorite(size_t index) const;
    int64_t Key(size_t index) const;
    // The first row whose file path is path; -1 when none.
    int32_t FindFilePath(std::string_view path) const;
    // The favourites first and the rest after them each put in random order, as
    // std::shuffle on the entries would (the same engine's draws, the same order).
    void Shuffle(bool favoritesApart, std::mt19937& engine);

    // Every entry made (once); the list is then a plain vector until the next refilter.
    Entries& Made();
    const Entries& Made() const;
    operator const Entries&() const { return Made(); }

    PresetBrowserEntry& operator[](size_t index) { return Made()[index]; }
    const PresetBrowserEntry& operator[](size_t index) const { return Made()[index]; }
    PresetBrowserEntry& at(size_t index) { return Made().at(index); }
    const PresetBrowserEntry& at(size_t index) const { return Made().at(index); }
    PresetBrowserEntry& front() { return Made().front(); }
    PresetBrowserEntry& back() { return Made().back(); }
    iterator begin() { return Made().begin(); }
    iterator end() { return Made().end(); }
    const_iterator begin() const { return Made().begin(); }
    const_iterator end() const { return Made().end(); }
    void push_back(const PresetBrowserEntry& entry) { Made().push_back(entry); }
    void push_back(PresetBrowserEntry&& entry) { Made().push_back(std::move(entry)); }
    template <class... Args>
    PresetBrowserEntry& emplace_back(Args&&... args)
    {
        return Made().emplace_back(std::forward<Args>(args)...);
    }
    iterator erase(const_iterator position) { return Made().erase(position); }
    iterator erase(const_iterator first, const_iterator last) { return Made().erase(first, last); }
    void resize(size_t count) { Made().resize(count); }

private:
    void MakeEntry(const SKeptRow& row, PresetBrowserEntry& entry) const;

    // Made entries; the rows stand for them while mStore is set.
    mutable Entries mEntries;
    mutable std::vector<SKeptRow> mRows;
    mutable std::shared_ptr<const LeanRows::SRowStore> mStore;
};
} // namespace JuceKelvoraLib
