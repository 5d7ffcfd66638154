/*
 * Carries out the hardware's requests by calling the browser's inherited operations, converting
 * only where the two sides differ in form. Pairs of texts are unpacked into output strings, and
 * the browser's display records become PresetDisplayEntry values. The class keeps one flag of its
 * own; the browsing state stays in the base class.
 */
#include "wrapperlib/src/VST3/Parts/HardwarePresetBrowserController.h"

#include <tuple>

namespace WrapperLib
{
namespace
{
PresetDisplayEntry EntryOf(const JuceKelvoraLib::PresetBrowserController::SBrowseDisplay& display)
{
    // Filled by position, so swapping the two strings in PresetDisplayEntry would still compile
    // but exchange name and group on the display.
    return {display.item, display.group, display.isCurrent};
}
} // namespace

bool HardwarePresetBrowserController::IsPopupShowing() const
{
    return IsBrowsingBlocked();
}

bool HardwarePresetBrowserController::IsCategoryMode() const
{
    return IsBrowsingKeysActive();
}

void HardwarePresetBrowserController::SetFilterEncoderController(bool hasFilterEncoder)
{
    // Only stored for HasFilterEncoderController to report; StepPreset takes its own argument
    // instead of reading it.
    mFilterEncoderController = hasFilterEncoder;
}

// The browser keeps its own delay for the deferred load.
void HardwarePresetBrowserController::MoveSelection(int32_t step, int32_t /*timerMs*/)
{
    // Steps without returning texts, unlike BrowsePresets.
    StepSelectionDeferred(step, false);
}

void HardwarePresetBrowserController::BrowsePresets(int32_t step, std::string& first, std::string& second)
{
    // Assigns both returned texts to the caller's strings in one go, replacing what they held.
    std::tie(first, second) = StepSelection(step);
}

std::string HardwarePresetBrowserController::GetBrowseDisplayText(const std::string& first, const std::string& second)
{
    // The class name in front is needed: an unqualified call would reach this same function again
    // and never end.
    return PresetBrowserController::GetBrowseDisplayText(first, second);
}

void HardwarePresetBrowserController::ValidateHighlight()
{
    LoadBrowsedSelection();
}

std::string HardwarePresetBrowserController::GetCurrentPresetNameLine()
{
    return GetCurrentPresetDisplayText();
}

PresetDisplayEntry HardwarePresetBrowserController::BrowseFilters(int32_t step)
{
    // The returned entry describes where the step ended, so the caller can show it without a
    // second request.
    return EntryOf(StepBrowseGroup(step));
}

PresetDisplayEntry HardwarePresetBrowserController::ValidateFilter()
{
    return EntryOf(EnterBrowseGroup());
}

PresetDisplayEntry HardwarePresetBrowserController::GetCurrentDisplayEntry()
{
    return EntryOf(GetBrowseNodeDisplay());
}

// The browser has no multi-filter row of its own.
bool HardwarePresetBrowserController::OfferMultiFilterPress(bool /*pressed*/)
{
    // Tells the caller that the press was not handled here.
    return false;
}

void HardwarePresetBrowserController::ClearFilters()
{
    ResetFilters(true);
}

void HardwarePresetBrowserController::SelectCategory(int32_t shown, int32_t button)
{
    SelectQuickType(shown, button);
}

void HardwarePresetBrowserController::SetPreviousHeld(bool held)
{
    SetPreviousLock(held);
}

void HardwarePresetBrowserController::SetNextHeld(bool held)
{
    SetNextLock(held);
}

void HardwarePresetBrowserController::StepPreset(bool next, bool withoutFilterEncoder)
{
    // The direction picks the operation, and the encoder argument goes to either one unchanged.
    if (next)
        BrowseNext(withoutFilterEncoder);
    else
        BrowsePrevious(withoutFilterEncoder);
}

void HardwarePresetBrowserController::SetTabHeld(int32_t tab, bool held)
{
    SetNavigationSwitch(tab, held);
}

void HardwarePresetBrowserController::LeaveCategoryMode(std::string& titleKey, std::string& second)
{
    // The first text is a title key, which GetTitle turns into the title to show.
    std::tie(titleKey, second) = BeginPresetBrowsing();
}

std::string HardwarePresetBrowserController::GetTitle(const std::string& titleKey)
{
    return GetDisplayTitle(titleKey);
}

PresetDisplayEntry HardwarePresetBrowserController::EnterCategoryMode()
{
    return EntryOf(BeginFilterBrowsing());
}
} // namespace WrapperLib
