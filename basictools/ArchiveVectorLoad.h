#pragma once

// Vector loading for the project's input archives. Boost sizes a vector to the count the
// archive claims before reading one element, so a few bytes can claim gigabytes; here the
// vector grows only with the elements actually read, and a short stream ends in the
// archive's own error after allocating about what the input holds, leaving the elements
// read whole before it.

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>

#include <cstddef>
#include <vector>

namespace ArchiveVectorLoad
{
// afterEach(element) runs after each element is read; it may throw to end the reading.
template <class Archive, class Element, class Allocator, class AfterEach>
void LoadGrowing(Archive& archive, std::vector<Element, Allocator>& items, AfterEach afterEach)
{
    boost::serialization::collection_size_type count;
    archive >> count;
    // Written after the count from library version 4 on, as Boost's own vector does.
    boost::serialization::item_version_type itemVersion(0);
    if (boost::serialization::library_version_type(3) < archive.get_library_version())
        archive >> itemVersion;
    items.clear();
    for (std::size_t index = 0; index < count; ++index)
    {
        items.emplace_back();
        // The vector holds only the elements read whole.
        try
        {
            archive >> items.back();
            afterEach(items.back());
        }
        catch (...)
        {
            items.pop_back();
            throw;
        }
    }
}

template <class Archive, class Element, class Allocator>
void LoadGrowing(Archive& archive, std::vector<Element, Allocator>& items)
{
    LoadGrowing(archive, items, [](const Element&) {});
}
} // namespace ArchiveVectorLoad
