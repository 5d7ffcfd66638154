// What the text and the parameter tooltip managers show, and their own mouse handlers.

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
std::string NameAndValue(const SParamInfo& line)
{
    // A name "Gain" with the value "3 dB" gives "Gain: 3 dB"; without a value text the colon is
    // dropped too.
    return line.mValueText.empty() ? line.mName : line.mName + ": " + line.mValueText;
}
} // namespace

// ---- Text tooltips ----

void TextTooltipManager::ShowTooltip(SmartComponent* component)
{
    juce::Component* display = GetDisplay();
    if (!mEnabled || display == nullptr || component == nullptr)
        return;
    const std::string& text = component->GetTooltipText();
    // The message manager takes precedence: the bubble is used only when there is none.
    if (MessageManager* messages = GetMessageManager())
    {
        messages->ShowMessage(text);
        if (messages->mTextPopupActive)
        {
            // The popup line has no name, only the text and its colour.
            SParamInfo line;
            line.mValueText = text;
            line.mColour = messages->mPopupTextColour;
            messages->ShowPopupLine(line);
        }
    }
    else if (Tooltip* bubble = GetBubble(); bubble != nullptr && mHovered != nullptr)
    {
        // The bubble is placed against mHovered rather than the component passed in, hence the
        // null check on it above.
        bubble->Show(text, *mHovered);
    }
}

void TextTooltipManager::onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&)
{
    // A click hides with the same delay as leaving the component does.
    HideTooltip(kExitHideDelayMs);
}

void TextTooltipManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "mouseEnter", [&] {
        MessageManager* messages = GetMessageManager();
        if (messages != nullptr && messages->mTextPopupActive)
        {
            // The flag and the popup's preparation are settled before ShowNow runs, and an
            // unregistered component turns the popup off.
            messages->mPopupShown = IsRegistered(component);
            if (messages->mPopupShown)
                PreparePopup(*messages, component);
        }
        ShowNow(component);
    });
}

// ---- Parameter tooltips ----

void ParamTooltipManager::AddComponent(ParamTooltipManager* manager, SmartComponent* owner, IViewControlled* view)
{
    // A null manager or owner registers nothing; a null view is passed on as it is.
    if (manager == nullptr || owner == nullptr)
        return;
    manager->AddComponent(owner, view);
}

MessageManagerControlled* ParamTooltipManager::GetControlledDisplay() const
{
    // Null when the display is absent or of another kind. The mouse handlers branch on this: a
    // controlled display is told which parameter is touched, other displays go through the usual
    // show and hide.
    return dynamic_cast<MessageManagerControlled*>(GetDisplay());
}

std::string ParamTooltipManager::ComposeText(const std::vector<SParamInfo>& lines, int32_t mode, bool popup)
{
    // With the popup beside the control, the notification names the parameters only.
    const bool namesOnly = mode == 0 && popup;
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Two lines give "Gain, Pan" in the names-only case and "Gain: 3 dB, Pan: 0" otherwise.
        if (i != 0)
            text += ", ";
        text += namesOnly ? lines[i].mName : NameAndValue(lines[i]);
    }
    return text;
}

std::string ParamTooltipManager::WithHelp(const std::string& text, const std::string& help)
{
    if (help.empty())
        return text;
    // The separator appears only between two non-empty parts, so help alone starts without one.
    return text.empty() ? help : text + kHelpSeparator + help;
}

void ParamTooltipManager::ShowTooltip(IViewControlled* control)
{
    MessageManager* messages = GetMessageManager();
    if (!mEnabled || mQuiet || messages == nullptr || control == nullptr || !control->mTooltipEnabled)
        return;
    const int32_t mode = messages->mShowDescription;
    const bool popup = messages->mPopupActive;
    if (mode == 1)
        control->GetParamShortInfos(mLines);
    else
        control->GetParamInfos(mLines);
    // The text has to be composed here, because mode 2 refills mLines with the short infos just
    // below.
    std::string text = ComposeText(mLines, mode, popup);
    if (mode == 2)
    {
        control->GetParamShortInfos(mLines);
        std::string description;
        for (size_t i = 0; i < mLines.size(); ++i)
            description += (i == 0 ? "" : ", ") + mLines[i].mValueText;
        // A controlled display gets the description in place of the text, another one gets it
        // appended, as in "Gain: 3 dB [Output level]". An empty description leaves the text alone.
        if (!description.empty())
            text = GetControlledDisplay() != nullptr ? description : text + " [" + description + "]";
    }
    if (mHovered != nullptr)
        text = WithHelp(text, mHovered->GetTooltipText());
    messages->ShowMessage(text);
    if (popup && control->mTooltipPopup)
    {
        // The popup takes the full infos whatever the mode, in a vector of its own.
        control->GetParamInfos(mPopupLines);
        messages->ShowPopup(mPopupLines);
    }
}

void ParamTooltipManager::ShowParamTooltip(SmartComponent* component)
{
    // A component that is itself a control is used directly; otherwise the control registered for
    // it is looked up.
    IViewControlled* control = dynamic_cast<IViewControlled*>(component);
    if (control == nullptr)
        control = FindRegisteredData(component);
    if (control == nullptr || !control->mTooltipEnabled)
        return;
    // Set before ShowTooltip, which takes the help text from mHovered.
    mHovered = component;
    ShowTooltip(control);
    // The touched parameter is reported even when ShowTooltip returned early, for instance while
    // quiet.
    if (MessageManagerControlled* controlled = GetControlledDisplay())
        controlled->OnParameterTouched(control);
}

void ParamTooltipManager::QuietUntilNextEntry()
{
    // ShowTooltip refuses to show anything while this is set; the next mouse enter clears it.
    mQuiet = true;
    HideTooltip(0);
}

void ParamTooltipManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "mouseEnter", [&] {
        // Only controls are listened to: the pointer on one wants its tooltip again.
        mQuiet = false;
        MessageManager* messages = GetMessageManager();
        if (messages == nullptr)
            return;
        if (messages->mPopupActive)
        {
            IViewControlled* control = FindRegisteredData(component);
            // A component without registered data, or whose control has popups switched off,
            // clears the flag so that no popup is prepared for it.
            messages->mPopupShown = control != nullptr && control->mTooltipPopup;
            if (messages->mPopupShown)
                PreparePopup(*messages, component);
        }
        if (GetControlledDisplay() != nullptr)
            ShowParamTooltip(component);
        else
            ShowNow(component);
    });
}

void ParamTooltipManager::onSmartComponentMouseMove(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "mouseMove", [&] {
        // Once an exit has cleared mHovered, moves alone do not bring the tooltip back.
        if (GetControlledDisplay() != nullptr && mHovered != nullptr)
            ShowParamTooltip(component);
    });
}

void ParamTooltipManager::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    MessageManager* messages = GetMessageManager();
    if (messages == nullptr)
        return;
    // While dragging the popup shows at once.
    messages->GetPopup().stopTimer();
    // A controlled display is refreshed on each drag event, so its text follows the value.
    if (GetControlledDisplay() != nullptr)
        Guarded(component, "mouseDrag", [&] { ShowParamTooltip(component); });
    else
        TooltipManagerBase::onSmartComponentMouseDrag(component, event);
}

void ParamTooltipManager::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "mouseExit", [&] {
        MessageManagerControlled* controlled = GetControlledDisplay();
        if (controlled == nullptr)
        {
            HideTooltip(kExitHideDelayMs);
            return;
        }
        // An exit from a component that is no longer the hovered one is ignored, or it would clear
        // the state set by entering the next one.
        if (component != mHovered)
            return;
        IViewControlled* control = dynamic_cast<IViewControlled*>(component);
        if (control == nullptr)
            control = FindRegisteredData(component);
        if (control != nullptr && control->mTooltipEnabled)
        {
            // With a controlled display an exit hides nothing here: it only forgets the hovered
            // component and reports that no parameter is touched.
            mHovered = nullptr;
            controlled->OnParameterTouched(nullptr);
        }
    });
}

void ParamTooltipManager::onSmartComponentDeleted(SmartComponent* component)
{
    // The touched control must not be read once its component is gone.
    if (MessageManagerControlled* controlled = GetControlledDisplay();
        controlled != nullptr && controlled->GetTouchedOwner() == component)
        Guarded(component, "deleted", [&] { controlled->OnParameterTouched(nullptr); });
    // The base handler runs in every case, after the touched control has been released.
    TooltipManagerBase::onSmartComponentDeleted(component);
}
} // namespace JuceKelvoraLib
