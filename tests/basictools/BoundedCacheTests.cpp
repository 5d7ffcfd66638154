// The bounded cache: at most its limit of entries, the least recently used going first, a
// key stored again replacing its entry in place.

#include "basictools/BoundedCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Lists the keys in the order ForEach visits them, which the tests expect to be from most to least
// recently used.
std::vector<std::string> Keys(BoundedCache<int>& cache)
{
    std::vector<std::string> keys;
    cache.ForEach([&](const std::string& key, int&) { keys.push_back(key); });
    return keys;
}

TEST(BoundedCacheTest, EvictsTheLeastRecentlyUsedEntryOnceFull)
{
    BoundedCache<int> cache(3);
    cache.Insert("a", 1);
    cache.Insert("b", 2);
    cache.Insert("c", 3);
    // Find counts as a use: the order goes from c, b, a to a, c, b, so inserting d pushes out b
    // and leaves d, a, c.
    ASSERT_NE(cache.Find("a"), nullptr) << "a is now the most recently used";
    cache.Insert("d", 4);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Find("b"), nullptr) << "b was used least recently";
    EXPECT_EQ(Keys(cache), (std::vector<std::string>{"d", "a", "c"}));
    // The assertion ends the test on null, before the next line dereferences the pointer.
    ASSERT_NE(cache.Peek("c"), nullptr);
    EXPECT_EQ(*cache.Peek("c"), 3);
    EXPECT_EQ(Keys(cache), (std::vector<std::string>{"d", "a", "c"})) << "peeking keeps the order";
}

// With a limit of 2, a repeated "path" that took a new entry would push out "other", so finding
// "other" after 97 replacements shows that the entry was reused.
TEST(BoundedCacheTest, StoringAKeyAgainReplacesItsEntryWithoutGrowing)
{
    BoundedCache<int> cache(2);
    cache.Insert("path", 1);
    cache.Insert("other", 2);
    for (int version = 3; version < 100; ++version)
        EXPECT_EQ(cache.Insert("path", version), version);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(*cache.Find("path"), 99);
    EXPECT_NE(cache.Find("other"), nullptr);
}

TEST(BoundedCacheTest, OwnedValuesGoWithTheirEntriesAndClearEmptiesAll)
{
    auto shared = std::make_shared<int>(7);
    BoundedCache<std::shared_ptr<int>> cache(1);
    cache.Insert("first", shared);
    // One reference is the local pointer, the other the cache's copy. With a limit of 1, the next
    // insert evicts that copy and the count drops back to 1.
    EXPECT_EQ(shared.use_count(), 2);
    cache.Insert("second", std::make_shared<int>(8));
    EXPECT_EQ(shared.use_count(), 1) << "the evicted entry released its value";
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Find("second"), nullptr);
    EXPECT_EQ(BoundedCache<int>(0).Limit(), 1u) << "a zero limit still keeps the newest entry";
}
} // namespace
