#pragma once

// What the hardware keyboard's preset buttons and encoders ask of the preset browser. A
// browser controller that serves the hardware implements this beside its own interface.

#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"

#include <cstdint>
#include <string>

namespace WrapperLib
{
class IHardwarePresetBrowser
{
public:
    virtual ~IHardwarePresetBrowser() = default;

    // A popup of the browser on screen blocks the hardware rows.
    virtual bool IsPopupShowing() const = 0;
    virtual bool IsCategoryMode() const = 0;
    // Whether the selected keyboard has the filter encoder.
    virtual void SetFilterEncoderController(bool hasFilterEncoder) = 0;
    // Moves the selection by step and (re)starts the selection timer.
    virtual void MoveSelection(int32_t step, int32_t timerMs) = 0;
    // The two texts of the preset the step reaches; the display text made of them.
    virtual void BrowsePresets(int32_t step, std::string& first, std::string& second) = 0;
    virtual std::string GetBrowseDisplayText(const std::string& first, const std::string& second) = 0;
    virtual void ValidateHighlight() = 0;
    virtual std::string GetCurrentPresetNameLine() = 0;
    virtual PresetDisplayEntry BrowseFilters(int32_t step) = 0;
    virtual PresetDisplayEntry ValidateFilter() = 0;
    virtual PresetDisplayEntry GetCurrentDisplayEntry() = 0;
    // True when the browser handled the press itself.
    virtual bool OfferMultiFilterPress(bool pressed) = 0;
    virtual void ClearFilters() = 0;
    // shown: the category the keyboard shows now (a second press of it clears it).
    virtual void SelectCategory(int32_t shown, int32_t button) = 0;
    virtual void SetPreviousHeld(bool held) = 0;
    virtual void SetNextHeld(bool held) = 0;
    virtual void StepPreset(bool next, bool withoutFilterEncoder) = 0;
    // Tab 0 Live, 1 Part 1, 2 Part 2.
    virtual void SetTabHeld(int32_t tab, bool held) = 0;
    virtual void LeaveCategoryMode(std::string& titleKey, std::string& second) = 0;
    virtual std::string GetTitle(const std::string& titleKey) = 0;
    virtual PresetDisplayEntry EnterCategoryMode() = 0;
};
} // namespace WrapperLib
