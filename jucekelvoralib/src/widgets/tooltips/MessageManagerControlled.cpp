/*
 * Shows the sound engine's own text for the control under the mouse. OnParameterTouched records
 * the control and starts the poll timer; a tick writes the control's engine index to the request
 * parameter if that may be written, and UpdateViewFromModel shows the text once the answer
 * parameter changes. mEngineText also arbitrates with the tooltip managers: when empty, their text
 * goes through; a waiting or finished text mostly holds it back; a trailing '@' asks for both to
 * be combined. Leaving the control clears this state and stops polling.
 */
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"

#include "basictools/StringUtils.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr int kRequestIndex = 0;
constexpr int kAnswerIndex = 1;

// The empty check comes first because back() on an empty string is undefined.
bool EndsWithAt(const std::string& text)
{
    return !text.empty() && text.back() == '@';
}

// The touched value as a number text, six decimals in any locale.
std::string ValueText(IViewControlled& control)
{
    return StringUtils::FloatToString(control.GetParamValue(kCurrentParamId), 6);
}
} // namespace

MessageManagerControlled::MessageManagerControlled(const std::string& name, IParameterControllerGenerator* generator,
                                                   const std::vector<uint32_t>& paramIds)
    : MessageManager(name), IViewControlled(generator, paramIds, this)
{
    // Without bound parameters front() would be undefined; the null request then leaves
    // mRequestWritable false, so PollEngine writes nothing.
    const IParameterController* request = mControlledParams.empty() ? nullptr : mControlledParams.front().mController;
    mRequestWritable = request != nullptr && !request->IsHostOrSaved();
}

// mTouched is a raw pointer that dangles once its owner is deleted. The owner's SafePointer turns
// null at that moment, so callers must go through here instead of reading mTouched.
IViewControlled* MessageManagerControlled::GetTouched() const
{
    return mTouchedOwner != nullptr ? mTouched : nullptr;
}

void MessageManagerControlled::ForgetTouched()
{
    mTouched = nullptr;
    mTouchedOwner = nullptr;
    // With -1, UpdateViewFromModel drops an answer that arrives after the mouse has left.
    mTouchedEngineIndex = -1;
    mEngineText.clear();
    mTouchedValue.clear();
    mTouchedIdText.clear();
}

void MessageManagerControlled::OnParameterTouched(IViewControlled* control)
{
    if (control != nullptr)
    {
        const int32_t index = control->GetProcessorParamId(kCurrentParamId);
        // Touching the same parameter again keeps the engine text already received instead of
        // falling back to waiting. If the earlier owner was deleted, GetTouched is null and the
        // control is recorded anew.
        if (index == mTouchedEngineIndex && GetTouched() != nullptr)
            return;
        mTouched = control;
        mTouchedOwner = control->GetOwner();
        mTouchedEngineIndex = index;
        // The placeholder is not empty, so ShowPopup holds back the ordinary lines until the
        // engine has answered.
        mEngineText = kWaiting;
        mTouchedName = control->GetParamDisplayName(kCurrentParamId);
        mTouchedIdText = control->GetParamName(kCurrentParamId);
        mTouchedValue = ValueText(*control);
        startTimer(kEngineTimer, kPollMs);
        return;
    }
    // Forgetting comes first: with the engine text empty, the ShowMessage below reaches the base
    // class instead of showing the old parameter.
    ForgetTouched();
    if (!mPopupActive && !mTextPopupActive)
        ShowMessage("");
    if (mNotification.isVisible() || mPopup.isVisible())
    {
        // A timed message stays on screen; its own timer ends it.
        if (IsTimedMessageShown())
            stopTimer(kEngineTimer);
        else
            HideNotificationAndPopup();
    }
    stopTimer(kEngineTimer);
}

void MessageManagerControlled::timerCallback(int timerId)
{
    if (timerId == kTimedMessageTimer)
        MessageManager::timerCallback(timerId);
    else if (timerId == kEngineTimer)
        HideIfFailed("timerCallback", [this] { PollEngine(); });
}

void MessageManagerControlled::PollEngine()
{
    // The touched control was deleted under the mouse: nothing is asked for it any more.
    if (mTouched != nullptr && GetTouched() == nullptr)
    {
        OnParameterTouched(nullptr);
        return;
    }
    IViewControlled* touched = GetTouched();
    // Read afresh at each poll so that the popup line built for the next answer carries the
    // current value.
    mTouchedValue = touched != nullptr ? ValueText(*touched) : std::string();
    const uint32_t request = GetParamIdFromIdx(kRequestIndex);
    // A quiet internal write: a host or saved parameter would record it, so it is not written.
    if (mRequestWritable)
        SetParamValueById(request, false, static_cast<float>(mTouchedEngineIndex));
}

void MessageManagerControlled::UpdateViewFromModel(uint32_t paramId)
{
    if (mTouchedEngineIndex == -1)
        return;
    const uint32_t answer = GetParamIdFromIdx(kAnswerIndex);
    // Changes of the request parameter, which PollEngine writes itself, are not answers.
    if (paramId != answer)
        return;
    mEngineText = GetParamController(answer)->GetDataAsString();
    // A text ending in '@' is only stored here; the next ShowMessage or ShowPopup completes it.
    if (mEngineText.empty() || EndsWithAt(mEngineText))
        return;
    if (mPopupActive || mTextPopupActive)
    {
        SParamInfo line;
        line.mParamId = mTouchedEngineIndex;
        line.mName = mTouchedName;
        line.mValueText = mEngineText;
        line.mValueString = mTouchedValue;
        line.mParamName = mTouchedIdText;
        ShowPopupLine(line);
        if (mShowDescription == 0)
            ShowNotification(mTouchedName);
    }
    else if (mShowDescription == 0)
    {
        ShowNotification(mTouchedName + ": " + mEngineText);
    }
}

void MessageManagerControlled::ShowMessage(const std::string& text)
{
    // Mode 2 joins both texts: name "Cutoff", engine text "440 Hz" and tooltip "Filter" give
    // "Cutoff: 440 Hz [Filter]".
    if (mShowDescription == 2 && !mEngineText.empty() && mEngineText != kWaiting)
    {
        std::string shown = mTouchedName + ": " + mEngineText;
        if (!text.empty())
            shown += " [" + text + "]";
        ShowNotification(shown);
        return;
    }
    if (mShowDescription == 0 && EndsWithAt(mEngineText))
    {
        // The engine's text asks for the tooltip's to follow it.
        mEngineText.back() = text.empty() ? ' ' : ',';
        // "440 Hz@" with the text "Filter" becomes "440 Hz, Filter". The marker is gone
        // afterwards, so later calls leave the line alone until the engine's text changes.
        mEngineText += " " + text;
        if (mParent != nullptr && !IsTimedMessageShown())
        {
            SetNotificationText(mEngineText);
            mNotification.setVisible(true);
        }
        return;
    }
    // While a parameter is touched, the engine's text owns the line even when it is still the
    // placeholder; mode 1 lets the tooltip text through.
    if (mTouchedEngineIndex != -1 && !mEngineText.empty() && mShowDescription != 1)
        return;
    MessageManager::ShowMessage(text);
}

void MessageManagerControlled::ShowPopup(const std::vector<SParamInfo>& lines)
{
    if (EndsWithAt(mEngineText))
    {
        // The engine's line comes first, before the given ones.
        const SParamInfo* highlighted = LineToShow(lines);
        // LineToShow falls back to the first line, so the flag is tested again: only a truly
        // highlighted line replaces the engine's.
        if (highlighted != nullptr && highlighted->mHighlighted)
        {
            ShowPopupLine(*highlighted);
            return;
        }
        SParamInfo first;
        first.mParamId = mTouchedEngineIndex;
        first.mName = mTouchedName;
        // Drops the trailing '@': "440 Hz@" is shown as "440 Hz".
        first.mValueText = mEngineText.substr(0, mEngineText.size() - 1);
        ShowPopupLine(first);
    }
    else if (mTouchedEngineIndex == -1 || mEngineText.empty())
    {
        MessageManager::ShowPopup(lines);
    }
}
} // namespace JuceKelvoraLib
