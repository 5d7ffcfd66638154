#include "jucekelvoralib/src/widgets/meters/StatusBarControlled.h"

#include "jucekelvoralib/src/widgets/displays/ParamTextDisplay.h"

#include <charconv>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// The controller's single-precision value as the decimal it stands for: 0.005f is a little
// below 0.005 and would show 0% where the user reads half a percent, which rounds up.
double DecimalOf(float value)
{
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    double decimal = value;
    std::from_chars(text, written.ptr, decimal);
    return decimal;
}
} // namespace

template <class T>
StatusBarControlled<T>::StatusBarControlled(const std::string& name, IParameterControllerGenerator* generator,
                                            const std::vector<uint32_t>& paramIds, int timeToHideMs)
    : T(name),
      IViewControlled(generator, paramIds, this),
      mProgressParamId(static_cast<int32_t>(paramIds.front())),
      mStatusParamId(paramIds.size() > 1 ? static_cast<int32_t>(paramIds[1]) : -1),
      mTimeToHideMs(timeToHideMs)
{
}

template <class T>
IParameterController* StatusBarControlled<T>::ControllerOf(uint32_t paramId) const
{
    for (const SControlledParam& entry : GetControlledParams())
        if (entry.mParamId == paramId)
            return entry.mController;
    return nullptr;
}

template <class T>
void StatusBarControlled<T>::OnParamValueChanged(uint32_t paramId)
{
    this->Guarded("OnParamValueChanged", [&] { Follow(paramId); });
}

template <class T>
void StatusBarControlled<T>::Follow(uint32_t paramId)
{
    if (paramId == static_cast<uint32_t>(mProgressParamId))
    {
        if (IParameterController* controller = ControllerOf(paramId))
            this->mProgress = DecimalOf(controller->GetValue());
    }
    else if (mStatusParamId != -1 && paramId == static_cast<uint32_t>(mStatusParamId))
    {
        if (IParameterController* controller = ControllerOf(paramId))
        {
            const void* bytes = nullptr;
            uint64_t size = 0;
            controller->GetData(bytes, size);
            this->mStatusText = ParamTextDisplay::TextOfData(bytes, size);
        }
    }
    // A hidden bar keeps the values for the next change after it is shown.
    if (!this->isVisible())
        return;
    const double p = this->mProgress;
    // Showing sets the text, whose listeners may delete the bar.
    juce::Component::SafePointer<juce::Component> self(this);
    if (p > 0.0 && p < 1.0)
    {
        this->Show(&this->mProgress, true, this->mStatusText);
        if (self != nullptr)
            this->repaint();
        return;
    }
    if (!this->mStatusText.empty())
    {
        this->Show(&this->mProgress, false, this->mStatusText);
        if (self == nullptr)
            return;
        if (p < 1.0)
        {
            this->repaint();
            return;
        }
    }
    // Done, or nothing to show: the display goes after the delay.
    this->StartHideTimer(mTimeToHideMs);
    this->repaint();
}

template class StatusBarControlled<StatusBar>;
template class StatusBarControlled<ProgressBar>;
template class StatusBarControlled<CircularStatusBar>;
} // namespace JuceKelvoraLib
