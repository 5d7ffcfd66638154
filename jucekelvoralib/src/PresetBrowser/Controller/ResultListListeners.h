#pragma once

// What the browser's result list and its header tell their listeners beyond the generic
// list's; the browser controller is one of the listeners.

#include "jucekelvoralib/src/widgets/lists/ResultListListeners.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
// One row of the preset result list: its three texts and its marks. A favourite click hands
// the row over with its new favourite flag.
struct SBrowserRow
{
    std::string mName;
    std::string mType;
    // The designer, bank or instrument, as the header's third column chooses.
    std::string mThirdColumn;
    bool mTwoPartMulti = false;
    bool mFavorite = false;
    bool mFeatured = false;

    const std::string& GetText(size_t column) const
    {
        return column == 0 ? mName : column == 1 ? mType : mThirdColumn;
    }
};

class IPresetBrowserResultListListener : public IResultListListener
{
public:
    virtual void OnFavoriteClicked(int32_t row, const SBrowserRow& record) = 0;
};

class IPresetBrowserResultListHeaderListener : public IResultListHeaderListener
{
public:
    virtual void OnFavoritesToggled(bool on, bool refresh) = 0;
    virtual void OnFeaturedToggled(bool on, bool refresh) = 0;
};
} // namespace JuceKelvoraLib
