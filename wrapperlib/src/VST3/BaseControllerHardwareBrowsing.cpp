// The hardware keyboard's preset browsing: its encoders and buttons (learned controllers)
// drive the preset browser, count usage events and answer on the keyboard's display.

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/HardwarePresetBrowser.h"

#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/IPresetBrowserController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace WrapperLib
{
namespace
{
// The learned hardware controls arrive as MIDI-learn changes.
constexpr int32_t kSourceMidiLearn = 5;
// The encoder's rest position: times 127 it is 64, which the step computation below subtracts to
// get no movement.
constexpr float kEncoderCentre = 64.0f / 127.0f;
constexpr int32_t kSelectionTimerMs = 1000;

std::string FirstCharacters(const std::string& text, size_t count)
{
    return text.size() > count ? text.substr(0, count) : text;
}
} // namespace

// False when the row ends the notification.
bool BaseController::ReactToHardwareBrowsing(uint32_t paramId, const ParamValue& value, int32_t source)
{
    // The resets made further down carry kSourceProgrammatic, so if they are notified here they
    // pass straight through and are not taken for new turns or presses.
    if (source != kSourceMidiLearn)
        return true;
    const auto id = [this](const char* name) { return ReservedId(name); };
    const auto is = [&](const char* name) {
        const int32_t reserved = id(name);
        // The -1 of an unknown name must be ruled out before the cast, which would turn it into
        // the largest unsigned id.
        return reserved != -1 && static_cast<uint32_t>(reserved) == paramId;
    };
    static const char* const kBrowserRows[] = {
        "Select Preset Timeout", "Browse Preset",      "Validate Preset", "Browse Filter",
        "Validate Filter",       "Select Multi Filter", "Select TastroTwo Filter", "Previous Preset",
        "Next Preset",           "Clear Filters",      "Active Filter Preset",    "Active Filter Category"};
    const int32_t firstTab = id("ControllerTabSelect1");
    // The three tab controls are expected to have consecutive ids, starting at the first one's.
    const bool tab = firstTab != -1 && paramId >= static_cast<uint32_t>(firstTab) &&
                     paramId < static_cast<uint32_t>(firstTab) + 3;
    const char* row = nullptr;
    for (const char* name : kBrowserRows)
        if (is(name))
            row = name;
    // Any other learned parameter leaves here, so the exception below can only come from a
    // browsing control.
    if (row == nullptr && !tab)
        return true;

    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto* browser = dynamic_cast<IHardwarePresetBrowser*>(&mPresetManager->GetPresetBrowserController());
    // A browser without the hardware interface is no error; the control just has no effect.
    if (browser == nullptr)
        return true;
    const std::string controller = mOutputMidiManager.GetCurrentController();
    const bool filterEncoder = IsTastroTwoOrLite();
    std::string name = row != nullptr ? row : "";
    // With these controllers the browser's mode, not the control that moved, decides whether
    // presets or filters are browsed. Only the name is exchanged: the branches and the counted
    // events follow the new name, while paramId still identifies the real control for reading its
    // step or button state.
    if (filterEncoder)
    {
        const bool category = browser->IsCategoryMode();
        if (category && name == "Browse Preset")
            name = "Browse Filter";
        else if (category && name == "Validate Preset")
            name = "Validate Filter";
        else if (!category && name == "Browse Filter")
            name = "Browse Preset";
        else if (!category && name == "Validate Filter")
            name = "Validate Preset";
    }
    // While a popup is showing, only the tabs and Clear Filters still work; everything else ends
    // here, before it is counted or displayed.
    const bool blockable = !tab && name != "Clear Filters";
    if (blockable && browser->IsPopupShowing())
        return true;

    const float v = value.GetFloat();
    const auto show = [this](const std::string& text) { ShowHardwareDisplayText(text); };
    const auto showEntry = [&](const PresetDisplayEntry& entry) { show(FormatPresetNameForDisplay(entry)); };

    if (tab)
    {
        const int32_t offset = static_cast<int32_t>(paramId - static_cast<uint32_t>(firstTab));
        static const char* const kTabs[] = {"Live", "Part 1", "Part 2"};
        if (value.IsFloat() && v > 0.0f)
            CountHardwareEvent(kTabs[offset]);
        // Press and release both reach the browser, so that it can follow the held state; only the
        // press is counted above.
        browser->SetTabHeld(offset, value.IsFloat() && v > 0.0f);
    }
    else if (name == "Select Preset Timeout")
    {
        // Rest position and zero are not turns. The exact comparison matches the value written
        // back after each turn.
        if (v == kEncoderCentre || v == 0.0f)
            return true;
        // Only the direction counts, not the speed: 70/127 gives 70 - 64 = 6, clamped to 1, and
        // 60/127 gives -4, clamped to -1.
        browser->MoveSelection(std::clamp(static_cast<int32_t>(std::round(v * 127.0f)) - 64, -1, 1), kSelectionTimerMs);
        // Back to rest, so that the next turn is measured from the centre again.
        SetParamValue(kSourceProgrammatic, paramId, kEncoderCentre);
    }
    else if (name == "Browse Preset")
    {
        const int32_t step = GetEncoderStep(paramId, v);
        if (step == 0)
            return true;
        CountHardwareEvent("Browse Preset");
        std::string first;
        std::string second;
        browser->BrowsePresets(step, first, second);
        // The display keeps its text unless the browser filled in both parts.
        if (!first.empty() && !second.empty())
            show(browser->GetBrowseDisplayText(first, second));
    }
    else if (name == "Validate Preset")
    {
        if (GetButtonState(paramId, v) >= 0.5f)
        {
            CountHardwareEvent("Validate Preset");
            browser->ValidateHighlight();
        }
        else
        {
            // Below the press threshold the display goes back to the current preset's name.
            show(browser->GetCurrentPresetNameLine());
        }
    }
    else if (name == "Browse Filter")
    {
        const int32_t step = GetEncoderStep(paramId, v);
        if (step == 0)
            return true;
        CountHardwareEvent("Browse Filter");
        showEntry(browser->BrowseFilters(step));
    }
    else if (name == "Validate Filter")
    {
        if (GetButtonState(paramId, v) >= 0.5f)
        {
            CountHardwareEvent("Validate Filter");
            showEntry(browser->ValidateFilter());
        }
        else
        {
            showEntry(browser->GetCurrentDisplayEntry());
        }
    }
    else if (name == "Select Multi Filter")
    {
        // The browser is offered presses and releases alike. If it declines a press, the parameter
        // is put back to 0 so the button does not stay on.
        if (!browser->OfferMultiFilterPress(v >= 0.5f) && v >= 0.5f)
            SetParamValue(kSourceProgrammatic, paramId, 0.0f);
    }
    else if (name == "Select TastroTwo Filter")
    {
        const int32_t w = std::clamp(static_cast<int32_t>(v * 128.0f), 0, 127);
        // Only odd values stand for a button, numbered from 1: 5/127 gives w = 5 and button 3, and
        // 127 gives button 64. Even values are ignored.
        if (w % 2 == 0)
            return true;
        const int32_t button = w / 2 + 1;
        CountHardwareEvent("Snapshot_" + std::to_string(button));
        // Stays -1, which no button number equals, when the display parameter does not exist.
        int32_t shown = -1;
        const int32_t display = id("Hardware TastroTwo Filter Display");
        if (display != -1)
        {
            const float current = ReadModifierValue(static_cast<uint32_t>(display));
            const ParamDescriptor& descriptor = GetParamDescriptor(static_cast<uint32_t>(display));
            const auto count = static_cast<int32_t>(descriptor.GetItemTexts().size());
            // Converts the normalized value to an item index; 1.0 would land one past the end and
            // is clamped to the last item.
            shown = count < 1 ? 0 : std::clamp(static_cast<int32_t>(current * static_cast<float>(count)), 0, count - 1);
        }
        browser->ClearFilters();
        // The filters are cleared in either case, so pressing the button already shown switches
        // its filter off, and another button replaces it.
        if (shown != button)
            browser->SelectCategory(shown, button);
    }
    else if (name == "Previous Preset" || name == "Next Preset")
    {
        // The held state is updated before the release is sorted out, so the browser learns of
        // both edges.
        const bool next = name == "Next Preset";
        if (next)
            browser->SetNextHeld(v > 0.0f);
        else
            browser->SetPreviousHeld(v > 0.0f);
        // A release ends the notification; this is the one place that answers false.
        if (v == 0.0f)
            return false;
        CountHardwareEvent(next ? "Next" : "Previous");
        // In category mode on this controller the parameter is first stored back as 0, directly
        // and with notification, before the preset moves.
        if (controller == "Tastro Two" && browser->IsCategoryMode())
            if (auto* parameter = dynamic_cast<BaseParameter*>(LookUpParam(paramId)))
                parameter->StoreValueAndNotify(ParamValue(0.0f), kSourceProgrammatic, BaseParameter::kNotifyAlways);
        browser->StepPreset(next, !filterEncoder);
        showEntry(browser->GetCurrentDisplayEntry());
    }
    else if (name == "Clear Filters")
    {
        // The release is ignored, so one press clears once.
        if (v >= 0.5f)
        {
            CountHardwareEvent("Clear Filter");
            browser->ClearFilters();
        }
    }
    else if (name == "Active Filter Preset")
    {
        if (v < 0.5f)
            return true;
        CountHardwareEvent("Active Filter Preset");
        std::string titleKey;
        std::string second;
        browser->LeaveCategoryMode(titleKey, second);
        // Without a title key there is nothing to display, though the browser has already been
        // told to leave category mode.
        if (titleKey.empty())
            return true;
        const std::string title = browser->GetTitle(titleKey);
        // Both lines stay within 16 characters: a title of up to 14 gets a colon, a longer one is
        // cut to 16 without it, and the second line is a space plus at most 15.
        const std::string first = title.size() <= 14 ? title + ":" : FirstCharacters(title, 16);
        show(first + "\n " + FirstCharacters(second, 15));
    }
    else if (name == "Active Filter Category")
    {
        if (v < 0.5f)
            return true;
        CountHardwareEvent("Active Filter Category");
        // The counterpart of the branch above: it enters category mode and shows the entry the
        // browser returns.
        showEntry(browser->EnterCategoryMode());
    }
    return true;
}
} // namespace WrapperLib
