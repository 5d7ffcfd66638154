#pragma once

// A process-wide cache with a fixed number of entries: once it is full, the entry used least
// recently goes. Keys name what a layout asked for (an image, a font, a file), and a process
// that reloads layouts all day would otherwise keep every name it ever met.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

template <typename Value, typename Key = std::string>
class BoundedCache
{
public:
    explicit BoundedCache(size_t limit) : mLimit(limit > 0 ? limit : 1) {}
    BoundedCache(const BoundedCache&) = delete;
    BoundedCache& operator=(const BoundedCache&) = delete;

    // The entry, now the most recently used; null when absent.
    Value* Find(const Key& key)
    {
        const auto found = mIndex.find(key);
        if (found == mIndex.end())
            return nullptr;
        mEntries.splice(mEntries.begin(), mEntries, found->second);
        return &found->second->second;
    }

    // Without touching the order of use.
    const Value* Peek(const Key& key) const
    {
        const auto found = mIndex.find(key);
        return found == mIndex.end() ? nullptr : &found->second->second;
    }

    // Replaces an entry of the same key; may evict the least recently used other entry, never
    // the one returned.
    Value& Insert(const Key& key, Value value)
    {
        if (Value* existing = Find(key))
        {
            *existing = std::move(value);
            return *existing;
        }
        mEntries.emplace_front(key, std::move(value));
        mIndex.emplace(key, mEntries.begin());
        while (mEntries.size() > mLimit)
        {
            mIndex.erase(mEntries.back().first);
            mEntries.pop_back();
        }
        return mEntries.front().second;
    }

    // As Insert, but an entry for which keep(key, value) is true is never evicted (the cache
    // then holds more than its limit until such entries may go); evicted(key, value) is told
    // of each entry that goes.
    template <typename Keep, typename Evicted>
    Value& Insert(const Key& key, Value value, Keep&& keep, Evicted&& evicted)
    {
        if (Value* existing = Find(key))
        {
            *existing = std::move(value);
            return *existing;
        }
        mEntries.emplace_front(key, std::move(value));
        mIndex.emplace(key, mEntries.begin());
        auto at = mEntries.end();
        while (mEntries.size() > mLimit && --at != mEntries.begin())
        {
            if (keep(static_cast<const Key&>(at->first), at->second))
                continue;
            evicted(static_cast<const Key&>(at->first), at->second);
            mIndex.erase(at->first);
            at = mEntries.erase(at);
        }
        return mEntries.front().second;
    }

    void Clear()
    {
        mIndex.clear();
        mEntries.clear();
    }

    size_t Size() const { return mEntries.size(); }
    size_t Limit() const { return mLimit; }

    // Every entry, most recently used first; the callback may change values, not keys.
    template <typename Function>
    void ForEach(Function&& function)
    {
        for (auto& [key, value] : mEntries)
            function(static_cast<const Key&>(key), value);
    }

private:
    using Entries = std::list<std::pair<Key, Value>>;

    size_t mLimit;
    Entries mEntries;
    std::unordered_map<Key, typename Entries::iterator> mIndex;
};
