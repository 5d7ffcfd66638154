#pragma once

// What a result list and its column header tell their listeners. One set for every list: the
// preset browser's controller, the undo history and the MIDI-assignment list all use these.

#include <cstdint>
#include <vector>

namespace JuceKelvoraLib
{
class IResultListListener
{
public:
    virtual ~IResultListListener() = default;

    // The list has already made the row the only selected one. doubleClick: the report of a
    // double click (false for a single click).
    virtual void OnRowClicked(int32_t row, bool doubleClick) = 0;
    virtual void OnDeleteRequested(const std::vector<int32_t>& /*rows*/) {}
    // Declared by the list, sent by none of its users yet.
    virtual void OnRowsMoved(int32_t /*from*/, int32_t /*to*/, bool /*copy*/) {}
    virtual void OnSelectionChanged(const std::vector<int32_t>& rows) = 0;
    // -1: no row.
    virtual void OnRowHovered(int32_t /*row*/) {}
};

class IResultListHeaderListener
{
public:
    virtual ~IResultListHeaderListener() = default;

    // refresh: the user chose the type (false: the header reset it).
    virtual void OnColumnTypeChanged(uint64_t column, uint64_t typeIndex, bool refresh) = 0;
    // ascending: the column's new direction.
    virtual void OnSortColumnChanged(uint64_t column, uint64_t typeIndex, bool ascending) = 0;
};
} // namespace JuceKelvoraLib
