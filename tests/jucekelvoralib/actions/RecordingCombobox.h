#pragma once

// A combo box as the parameter actions see it: its items' disabled bits, and the item it
// shows, which a test sets.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/controls/IComboboxItems.h"

#include <string>
#include <vector>

namespace DispatchersTest
{
class RecordingCombobox : public JuceKelvoraLib::DeclarativeUI::SmartComponent, public JuceKelvoraLib::IComboboxItems
{
public:
    RecordingCombobox(const std::string& name, int32_t items)
        : SmartComponent(name), mDisabled(static_cast<size_t>(items), false)
    {
    }
    int32_t GetItemCount() const override { return static_cast<int32_t>(mDisabled.size()); }
    void SetItemDisabled(int32_t index, bool disabled) override { mDisabled.at(static_cast<size_t>(index)) = disabled; }
    int32_t GetParamIdxDisplayed() override { return mShown; }

    // "1" for each disabled item, else "0".
    std::string Disabled() const
    {
        std::string bits;
        for (bool disabled : mDisabled)
            bits += disabled ? '1' : '0';
        return bits;
    }

    std::vector<bool> mDisabled;
    int32_t mShown = 0;
};
} // namespace DispatchersTest
