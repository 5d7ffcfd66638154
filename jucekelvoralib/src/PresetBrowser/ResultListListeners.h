#pragma once

// What the browser's result list and its header tell their listeners. The views call these;
// the browser controller is one of the listeners.

#include <cstdint>
#include <vector>

namespace JuceKelvoraLib
{
// The record of one row of the result list, as a favourite click hands it over.
struct SResultRow
{
    // The row's new favourite flag.
    bool mFavorite = false;
};

class IResultListListener
{
public:
    virtual ~IResultListListener() = default;

    // The list has already made the row the only selected one.
    virtual void OnRowClicked(int32_t row, bool doubleClick) = 0;
    virtual void OnDeleteRequested(const std::vector<int32_t>& /*rows*/) {}
    // Declared by the list, not sent by the browser's result list.
    virtual void OnRowsMoved(int32_t /*from*/, int32_t /*to*/, bool /*copy*/) {}
    virtual void OnSelectionChanged(const std::vector<int32_t>& rows) = 0;
    virtual void OnRowHovered(int32_t /*row*/) {}
};

class IPresetBrowserResultListListener : public IResultListListener
{
public:
    virtual void OnFavoriteClicked(int32_t row, const SResultRow& record) = 0;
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

class IPresetBrowserResultListHeaderListener : public IResultListHeaderListener
{
public:
    virtual void OnFavoritesToggled(bool on, bool refresh) = 0;
    virtual void OnFeaturedToggled(bool on, bool refresh) = 0;
};
} // namespace JuceKelvoraLib
