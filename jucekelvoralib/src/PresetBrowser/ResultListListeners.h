#pragma once

// What the browser's result list and its header tell their listeners beyond the generic
// list's; the browser controller is one of the listeners.

#include "jucekelvoralib/src/widgets/ResultListListeners.h"

#include <cstdint>

namespace JuceKelvoraLib
{
// The record of one row of the result list, as a favourite click hands it over.
struct SResultRow
{
    // The row's new favourite flag.
    bool mFavorite = false;
};

class IPresetBrowserResultListListener : public IResultListListener
{
public:
    virtual void OnFavoriteClicked(int32_t row, const SResultRow& record) = 0;
};

class IPresetBrowserResultListHeaderListener : public IResultListHeaderListener
{
public:
    virtual void OnFavoritesToggled(bool on, bool refresh) = 0;
    virtual void OnFeaturedToggled(bool on, bool refresh) = 0;
};
} // namespace JuceKelvoraLib
