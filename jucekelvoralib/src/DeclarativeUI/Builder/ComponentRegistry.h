#pragma once

// The key the component registry and the actions node dispatch on: a 64-bit djb2 hash of an
// element name exactly as written (start 5381, hash * 33 + the signed value of each byte).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace JuceKelvoraLib::DeclarativeUI
{
constexpr uint64_t HashElementName(std::string_view name)
{
    uint64_t hash = 5381;
    for (const char c : name)
        hash = hash * 33 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
    return hash;
}

// True when no two of the names share a key. Each name is hashed once: hashing inside the
// pairwise loop exceeds clang's constant-evaluation step limit for the registry's 164 names.
template <size_t N>
constexpr bool HaveDistinctKeys(const std::string_view (&names)[N])
{
    uint64_t keys[N] = {};
    for (size_t i = 0; i < N; ++i)
        keys[i] = HashElementName(names[i]);
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if (keys[i] == keys[j])
                return false;
    return true;
}

// Every element name the registry knows itself, in no particular order.
struct SNameList
{
    const std::string_view* mNames;
    size_t mCount;
    const std::string_view* begin() const { return mNames; }
    const std::string_view* end() const { return mNames + mCount; }
};
SNameList BuiltInWidgetNames();
SNameList BuiltInActionNames();
} // namespace JuceKelvoraLib::DeclarativeUI
