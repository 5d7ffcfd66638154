// The hardware keyboards' side of the controller: the values sent back when a keyboard asks
// for them, the parameter a learned control moved on keyboards that show values, the preset
// browsing their encoders and buttons drive (counting usage events and answering on the
// keyboard's display), the one-shot refresh of key-light hosts, and the stand-alone host
// application's two ways in (it hears which hardware controller is in use, and it tells which
// MIDI device it connected or asks for the remote console).

#include "wrapperlib/src/VST3/Parts/ControllerHardware.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Parts/ControllerValuesSender.h"
#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"
#include "wrapperlib/src/VST3/Parts/HardwarePresetBrowser.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace WrapperLib
{
ControllerHardware::ControllerHardware(
    IHardwareHooks& hooks, const std::unique_ptr<JuceKelvoraLib::IPresetManager>& presetManager,
    const ParametersModifierData::SlotIdTable<ParametersModifierData::kControllerInternalCount>& controllerInternalIds)
    : mHooks(hooks), mPresetManager(presetManager), mControllerInternalParamIds(controllerInternalIds),
      mOutputMidiManager(this),
      mHardwareDecoders([this] { return mOutputMidiManager.GetCurrentController(); },
                        [] { return BaseController::DetectHostApplication(); },
                        [this](int32_t source, uint32_t id, float value) {
                            mHooks.SetParamValue(source, id, ParamValue(value));
                        }),
      mHardwareDisplay(*this)
{
}

ControllerHardware::~ControllerHardware() = default;

std::string ControllerHardware::GetParamName(uint32_t paramId) const
{
    const ParamInterface* parameter = mHooks.LookUpParam(paramId);
    return parameter != nullptr ? parameter->GetName() : std::string();
}

std::string ControllerHardware::GetParamDataAsString(uint32_t paramId) const
{
    ParamInterface* parameter = mHooks.LookUpParam(paramId);
    if (parameter == nullptr)
        return {};
    const ParamValue& value = parameter->GetValue();
    if (value.IsFloat())
        return {};
    std::string bytes(static_cast<size_t>(value.GetSize()), '\0');
    value.GetData(bytes.data(), bytes.size());
    return bytes.substr(0, bytes.find('\0'));
}

void ControllerHardware::ShowMessage(const std::string& text)
{
    if (JucedUIBuilder* builder = mHooks.GetUIBuilder(0))
        if (JuceKelvoraLib::MessageManager* messages = builder->GetMessageManager())
            messages->ShowMessage(text);
}

void ControllerHardware::ShowDisplayText(const std::string& text)
{
    WrapperLib::ShowHardwareDisplayText(&mHardwareDisplay, text);
}

void ControllerHardware::StartNksRefresh()
{
    mNksColorUpdaterTimer = std::make_unique<NKSColorUpdaterTimer>(mHooks);
    mNksColorUpdaterTimer->startTimer(kNksRefreshDelayMs);
}

namespace
{
// The description is a file: a walk stops here.
constexpr size_t kMaxOutputEntries = 1024;
} // namespace

void ControllerHardware::SendValuesToHardware()
{
    const OutputMidiManager::Controller& controller =
        mOutputMidiManager.FindController(mOutputMidiManager.GetCurrentController());
    const std::vector<OutputMidiManager::Action>& all = controller.mParamActions;
    if (all.size() > kMaxOutputEntries)
        CLog::Instance()->Log("midi", CLog::kError, "SendValuesToMIDIController: ", controller.mName, " lists ",
                              all.size(), " output entries, only the first ", kMaxOutputEntries, " are sent");
    std::vector<OutputMidiManager::Action> sent;
    for (size_t i = 0; i < all.size() && i < kMaxOutputEntries; ++i)
    {
        const OutputMidiManager::Action& action = all[i];
        // Only values of the main slot's parameters go out.
        if (action.SendsValue() && GetParamIdSlot(action.mParamId) == 0 &&
            mHooks.LookUpParam(action.mParamId) != nullptr)
            sent.push_back(action);
    }
    if (mValuesSender == nullptr)
        mValuesSender = std::make_unique<ControllerValuesSender>([this](const OutputMidiManager::Action& action) {
            if (mHooks.LookUpParam(action.mParamId) != nullptr)
                mOutputMidiManager.ExecuteAction(action, mHooks.GetParamValue(action.mParamId));
        });
    mValuesSender->Start(std::move(sent));
}

void ControllerHardware::StopSendingValues()
{
    if (mValuesSender != nullptr)
        mValuesSender->Stop();
}

void ControllerHardware::ShowLearnedChangeOnHardware(uint32_t target, float value)
{
    if (!mOutputMidiManager.FindController(mOutputMidiManager.GetCurrentController()).DisplaysValues())
        return;
    // The keyboard's own display shows the value: the editors' tooltips keep quiet.
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        if (JucedUIBuilder* builder = mHooks.GetUIBuilder(slot))
        {
            // Not switched off for good: the next entry on a control shows tooltips again.
            if (JuceKelvoraLib::ParamTooltipManager* tooltips = builder->GetParamTooltipManager())
                tooltips->QuietUntilNextEntry();
            if (auto* messages = dynamic_cast<JuceKelvoraLib::MessageManagerControlled*>(builder->GetMessageManager()))
                messages->OnParameterTouched(nullptr);
        }
    mHardwareDisplay.OnParamChanged(static_cast<int32_t>(target), value);
}

namespace
{
constexpr float kEncoderCentre = 64.0f / 127.0f;
constexpr int32_t kSelectionTimerMs = 1000;

std::string FirstCharacters(const std::string& text, size_t count)
{
    return text.size() > count ? text.substr(0, count) : text;
}
} // namespace

// False when the row ends the notification.
bool ControllerHardware::ReactToHardwareBrowsing(uint32_t paramId, const ParamValue& value, int32_t source)
{
    if (source != kSourceMidi)
        return true;
    const auto id = [this](const char* name) { return mHooks.ReservedId(name); };
    const auto is = [&](const char* name) {
        const int32_t reserved = id(name);
        return reserved != -1 && static_cast<uint32_t>(reserved) == paramId;
    };
    static const char* const kBrowserRows[] = {
        "Select Preset Timeout", "Browse Preset",      "Validate Preset", "Browse Filter",
        "Validate Filter",       "Select Multi Filter", "Select TastroTwo Filter", "Previous Preset",
        "Next Preset",           "Clear Filters",      "Active Filter Preset",    "Active Filter Category"};
    const int32_t firstTab = id("ControllerTabSelect1");
    const bool tab = firstTab != -1 && paramId >= static_cast<uint32_t>(firstTab) &&
                     paramId < static_cast<uint32_t>(firstTab) + 3;
    const char* row = nullptr;
    for (const char* name : kBrowserRows)
        if (is(name))
            row = name;
    if (row == nullptr && !tab)
        return true;

    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto* browser = dynamic_cast<IHardwarePresetBrowser*>(&mPresetManager->GetPresetBrowserController());
    if (browser == nullptr)
        return true;
    const std::string controller = mOutputMidiManager.GetCurrentController();
    const bool filterEncoder = mHardwareDecoders.IsTastroTwoOrLite();
    std::string name = row != nullptr ? row : "";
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
    const bool blockable = !tab && name != "Clear Filters";
    if (blockable && browser->IsPopupShowing())
        return true;

    const float v = value.GetFloat();
    const auto show = [this](const std::string& text) { mHooks.ShowHardwareDisplayText(text); };
    const auto showEntry = [&](const PresetDisplayEntry& entry) { show(FormatPresetNameForDisplay(entry)); };

    if (tab)
    {
        const int32_t offset = static_cast<int32_t>(paramId - static_cast<uint32_t>(firstTab));
        static const char* const kTabs[] = {"Live", "Part 1", "Part 2"};
        if (value.IsFloat() && v > 0.0f)
            mHooks.CountHardwareEvent(kTabs[offset]);
        browser->SetTabHeld(offset, value.IsFloat() && v > 0.0f);
    }
    else if (name == "Select Preset Timeout")
    {
        if (v == kEncoderCentre || v == 0.0f)
            return true;
        browser->MoveSelection(std::clamp(static_cast<int32_t>(std::round(v * 127.0f)) - 64, -1, 1), kSelectionTimerMs);
        mHooks.SetParamValue(kSourceProgrammatic, paramId, kEncoderCentre);
    }
    else if (name == "Browse Preset")
    {
        const int32_t step = mHardwareDecoders.GetEncoderStep(paramId, v);
        if (step == 0)
            return true;
        mHooks.CountHardwareEvent("Browse Preset");
        std::string first;
        std::string second;
        browser->BrowsePresets(step, first, second);
        if (!first.empty() && !second.empty())
            show(browser->GetBrowseDisplayText(first, second));
    }
    else if (name == "Validate Preset")
    {
        if (mHardwareDecoders.GetButtonState(paramId, v) >= 0.5f)
        {
            mHooks.CountHardwareEvent("Validate Preset");
            browser->ValidateHighlight();
        }
        else
        {
            show(browser->GetCurrentPresetNameLine());
        }
    }
    else if (name == "Browse Filter")
    {
        const int32_t step = mHardwareDecoders.GetEncoderStep(paramId, v);
        if (step == 0)
            return true;
        mHooks.CountHardwareEvent("Browse Filter");
        showEntry(browser->BrowseFilters(step));
    }
    else if (name == "Validate Filter")
    {
        if (mHardwareDecoders.GetButtonState(paramId, v) >= 0.5f)
        {
            mHooks.CountHardwareEvent("Validate Filter");
            showEntry(browser->ValidateFilter());
        }
        else
        {
            showEntry(browser->GetCurrentDisplayEntry());
        }
    }
    else if (name == "Select Multi Filter")
    {
        if (!browser->OfferMultiFilterPress(v >= 0.5f) && v >= 0.5f)
            mHooks.SetParamValue(kSourceProgrammatic, paramId, 0.0f);
    }
    else if (name == "Select TastroTwo Filter")
    {
        const int32_t w = std::clamp(static_cast<int32_t>(v * 128.0f), 0, 127);
        if (w % 2 == 0)
            return true;
        const int32_t button = w / 2 + 1;
        mHooks.CountHardwareEvent("Snapshot_" + std::to_string(button));
        int32_t shown = -1;
        const int32_t display = id("Hardware TastroTwo Filter Display");
        if (display != -1)
        {
            const float current = mHooks.ReadModifierValue(static_cast<uint32_t>(display));
            const ParamDescriptor& descriptor = mHooks.GetParamDescriptor(static_cast<uint32_t>(display));
            const auto count = static_cast<int32_t>(descriptor.GetItemTexts().size());
            shown = count < 1 ? 0 : std::clamp(static_cast<int32_t>(current * static_cast<float>(count)), 0, count - 1);
        }
        browser->ClearFilters();
        if (shown != button)
            browser->SelectCategory(shown, button);
    }
    else if (name == "Previous Preset" || name == "Next Preset")
    {
        const bool next = name == "Next Preset";
        if (next)
            browser->SetNextHeld(v > 0.0f);
        else
            browser->SetPreviousHeld(v > 0.0f);
        if (v == 0.0f)
            return false;
        mHooks.CountHardwareEvent(next ? "Next" : "Previous");
        if (controller == "Tastro Two" && browser->IsCategoryMode())
            if (auto* parameter = dynamic_cast<BaseParameter*>(mHooks.LookUpParam(paramId)))
                parameter->StoreValueAndNotify(ParamValue(0.0f), kSourceProgrammatic, BaseParameter::kNotifyAlways);
        browser->StepPreset(next, !filterEncoder);
        showEntry(browser->GetCurrentDisplayEntry());
    }
    else if (name == "Clear Filters")
    {
        if (v >= 0.5f)
        {
            mHooks.CountHardwareEvent("Clear Filter");
            browser->ClearFilters();
        }
    }
    else if (name == "Active Filter Preset")
    {
        if (v < 0.5f)
            return true;
        mHooks.CountHardwareEvent("Active Filter Preset");
        std::string titleKey;
        std::string second;
        browser->LeaveCategoryMode(titleKey, second);
        if (titleKey.empty())
            return true;
        const std::string title = browser->GetTitle(titleKey);
        const std::string first = title.size() <= 14 ? title + ":" : FirstCharacters(title, 16);
        show(first + "\n " + FirstCharacters(second, 15));
    }
    else if (name == "Active Filter Category")
    {
        if (v < 0.5f)
            return true;
        mHooks.CountHardwareEvent("Active Filter Category");
        showEntry(browser->EnterCategoryMode());
    }
    return true;
}

bool ControllerHardware::IsNksHost() const
{
    return mKeyLightNotifier != nullptr && mKeyLightNotifier->EffectHasEditor() &&
           mKeyLightNotifier->HostHasVendorCallbacks();
}

void ControllerHardware::NKSColorUpdaterTimer::timerCallback()
{
    stopTimer();
    try
    {
        mHooks.NotifySlotParameters(0, kSourceProgrammatic);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Parameter refresh failed: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Parameter refresh failed");
    }
}

namespace
{
const char* const kRemoteConsoleChannel = "Vexo V.control";
constexpr uint32_t kMidiControllerEntry = 7; // reserved internal "MIDI Controller"
} // namespace

void ControllerHardware::AttachHost(IStandaloneHost* host)
{
    StandaloneHostNotifier::AttachHost(host);
    const std::string device = mOutputMidiManager.GetCurrentInputName();
    if (!device.empty())
        NotifyHost(kHardwareControllerName, device.c_str());
}

void ControllerHardware::StopRemoteConsole()
{
    mRemoteController.reset();
}

void ControllerHardware::SetRemoteControllerFactory(RemoteControllerFactory factory)
{
    mRemoteControllerFactory = std::move(factory);
}

void ControllerHardware::OnStandaloneHostEvent(int32_t kind, const char* text)
{
    if (kind == kStartRemoteConsole)
    {
        // One fixed channel: the old console lets go of it before the new one binds it, so
        // that neither the bind fails nor the old one's clean-up removes the new socket.
        mRemoteController.reset();
        mRemoteController = mRemoteControllerFactory
                                ? mRemoteControllerFactory(mHooks.GetConsoleHost(), kRemoteConsoleChannel)
                                : std::make_unique<RemoteController>(mHooks.GetConsoleHost(), kRemoteConsoleChannel);
        return;
    }
    if (kind != kDeviceConnected || text == nullptr || *text == '\0')
        return;
    if (!mOutputMidiManager.OnDeviceConnected(text))
        return;
    const int32_t id = mControllerInternalParamIds[0][kMidiControllerEntry];
    if (id == -1)
        return;
    const std::string& name = mOutputMidiManager.GetCurrentController();
    float value = 0.0f;
    if (!name.empty())
    {
        const std::vector<std::string>& items = mHooks.GetParamDescriptor(static_cast<uint32_t>(id)).GetItemTexts();
        const auto found = std::find(items.begin(), items.end(), name);
        if (found == items.end())
            return;
        const size_t index = static_cast<size_t>(found - items.begin());
        value = items.size() > 1 ? static_cast<float>(index) / static_cast<float>(items.size() - 1) : 0.0f;
    }
    // Source 0: the host's own choice, which the reaction does not announce back.
    mHooks.SetParamValue(kSourceHost, static_cast<uint32_t>(id), value);
}
} // namespace WrapperLib
