#pragma once

// What the parameter actions need of a combo box: its items, which of them its menu offers,
// and the item it shows.

#include <cstdint>

namespace JuceKelvoraLib
{
class IComboboxItems
{
public:
    virtual ~IComboboxItems() = default;

    virtual int32_t GetItemCount() const = 0;
    // A disabled item is still offered while it is the combo box's own current item.
    virtual void SetItemDisabled(int32_t index, bool disabled) = 0;
    // The index of the item shown, read from the bound parameter.
    virtual int32_t GetParamIdxDisplayed() = 0;
};
} // namespace JuceKelvoraLib
