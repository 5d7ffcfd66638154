/*
 * Declares one object with two faces: the inherited browser does the work, and the hardware side
 * can drive it through IHardwarePresetBrowser alone. Construction is the browser's own, since its
 * constructors are inherited and the added flag has a default.
 */
#pragma once

// The product's preset browser with the hardware keyboard's face: each request of the
// keyboard's preset buttons and encoders is one of the browser's step-wise operations.

#include "wrapperlib/src/VST3/Parts/HardwarePresetBrowser.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace WrapperLib
{
class HardwarePresetBrowserController : public JuceKelvoraLib::PresetBrowserController, public IHardwarePresetBrowser
{
public:
    using JuceKelvoraLib::PresetBrowserController::PresetBrowserController;

    bool IsPopupShowing() const override;
    bool IsCategoryMode() const override;
    void SetFilterEncoderController(bool hasFilterEncoder) override;
    // Not part of the hardware interface, so it can be asked only through this class.
    bool HasFilterEncoderController() const { return mFilterEncoderController; }
    // timerMs is accepted to match the interface but has no effect here.
    void MoveSelection(int32_t step, int32_t timerMs) override;
    void BrowsePresets(int32_t step, std::string& first, std::string& second) override;
    // Hides the browser's function of the same name, which the implementation therefore calls by
    // its qualified name.
    std::string GetBrowseDisplayText(const std::string& first, const std::string& second) override;
    void ValidateHighlight() override;
    std::string GetCurrentPresetNameLine() override;
    PresetDisplayEntry BrowseFilters(int32_t step) override;
    PresetDisplayEntry ValidateFilter() override;
    PresetDisplayEntry GetCurrentDisplayEntry() override;
    // Returns false for every press.
    bool OfferMultiFilterPress(bool pressed) override;
    void ClearFilters() override;
    void SelectCategory(int32_t shown, int32_t button) override;
    void SetPreviousHeld(bool held) override;
    void SetNextHeld(bool held) override;
    void StepPreset(bool next, bool withoutFilterEncoder) override;
    void SetTabHeld(int32_t tab, bool held) override;
    void LeaveCategoryMode(std::string& titleKey, std::string& second) override;
    std::string GetTitle(const std::string& titleKey) override;
    PresetDisplayEntry EnterCategoryMode() override;

private:
    // Stays false until the hardware side reports a keyboard with the encoder.
    bool mFilterEncoderController = false;
};
} // namespace WrapperLib
