/*
 * Turns a horizontal drag into a value relative to the press point and draws a cursor for it.
 * mouseDown stores the start in mTouchX and opens the gestures, mouseDrag writes the value, and
 * ReleaseToCentre closes the press for release, disabling and destruction alike. mouseDrag and
 * CursorX hold the same formula in opposite directions, so they must change together. The start
 * outlives the release until the timer hides the cursor.
 */
#include "jucekelvoralib/src/widgets/controls/Ribbon.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

Ribbon::Ribbon(const std::string& name, IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
}

Ribbon::~Ribbon()
{
    stopTimer();
    // Destroyed mid-bend (the editor closed during a drag): the pitch goes back to the centre,
    // as a release or a disable takes it, instead of staying bent.
    LoggedFailureOf(getName().toStdString(), "~Ribbon", [&] { ReleaseToCentre(); });
}

Ribbon* Ribbon::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const std::string image = Utils::GetRequiredStringAttribute("image", node, style, shared.mStringConstants, "");
    // With an empty list the single mParamId becomes a list of one.
    const std::vector<uint32_t> ids = params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    auto ribbon = std::make_unique<Ribbon>(name, shared.mBuilder, ids);
    ParametersAttributes::InitViewControlled(node, name, shared, params, *ribbon, false);
    if (!ribbon->SetImage("image", image, false))
        throw CException("Can't find image " + image + " for ribbon " + name, __FILE__, __LINE__);
    ParametersAttributes::ApplyTooltipOptions(params, ribbon.get(), *ribbon, shared);
    // mShownValue starts as NaN, which is unequal to any value, so without this the first refresh
    // would show the cursor.
    ribbon->mShownValue = ribbon->GetParamController(kCurrentParamId)->GetValue();
    return ribbon.release();
}

// The strip's width minus the cursor's, 220 - 20 = 200 for example, or the whole width without a
// valid image. It can be zero or negative, so callers check it before dividing.
int Ribbon::GetTravel() const
{
    const juce::Image cursor = GetImage("image");
    return getWidth() - (cursor.isValid() ? cursor.getWidth() : 0);
}

// -1 means no start is stored. A travel of 200 then gives 100, where value 0.5 puts the cursor in
// the middle.
int Ribbon::TouchOrCentre(int travel) const
{
    return mTouchX == -1 ? travel / 2 : mTouchX;
}

void Ribbon::UpdateAfterChildrenLoading()
{
    // A cursor as wide as the strip has no travel: the value would be 0 / 0.
    if (GetTravel() <= 0)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "ribbon " + getName().toStdString() +
                                                                   ": the cursor image leaves no travel (width " +
                                                                   std::to_string(getWidth()) + ")");
}

void Ribbon::mouseDown(const juce::MouseEvent& event)
{
    LoggedFailureOf(getName().toStdString(), "mouseDown", [&] {
        if (!isEnabled() || GetTravel() <= 0)
            return;
        // A press alone writes no value; the first drag does.
        mTouchX = juce::roundToInt(event.position.x);
        mPressed = true;
        for (const SControlledParam& entry : GetControlledParams())
            if (entry.mIsActive && entry.mController != nullptr)
                BeginGestureOn(entry.mController->mParamId);
    });
}

void Ribbon::mouseDrag(const juce::MouseEvent& event)
{
    LoggedFailureOf(getName().toStdString(), "mouseDrag", [&] {
        const int travel = GetTravel();
        if (!mPressed || travel <= 0)
            return;
        const float x = std::clamp(event.position.x, 0.0f, static_cast<float>(travel));
        const float start = static_cast<float>(TouchOrCentre(travel));
        const float r = static_cast<float>(travel);
        // With travel 200 and a press at 60, dragging to 100 gives (200 + 100 - 60) / 400 = 0.6.
        // The start is not limited to the travel, so a press at 210 dragged to 0 would give a
        // negative value without the clamp.
        const float value = std::clamp((r + x - start) / (2.0f * r), 0.0f, 1.0f);
        SetActiveParamsValue(true, value);
    });
}

void Ribbon::mouseUp(const juce::MouseEvent&)
{
    LoggedFailureOf(getName().toStdString(), "mouseUp", [&] { ReleaseToCentre(); });
}

void Ribbon::ReleaseToCentre()
{
    // Calls without an accepted press do nothing, so a disable or destruction after a normal
    // release writes no second return.
    if (!mPressed)
        return;
    mPressed = false;
    // The centre first, then the end: the return belongs to the gesture.
    SetActiveParamsValue(true, 0.5f);
    EndAllGestures();
}

void Ribbon::enablementChanged()
{
    SmartComponent::enablementChanged();
    if (!isEnabled())
        LoggedFailureOf(getName().toStdString(), "enablementChanged", [&] { ReleaseToCentre(); });
}

void Ribbon::OnParamValueChanged(uint32_t)
{
    // The id is ignored: the cursor follows the current parameter, whichever one changed. Without
    // a controller the value counts as centred.
    IParameterController* controller = GetParamController(kCurrentParamId);
    const float value = controller != nullptr ? controller->GetValue() : 0.5f;
    if (value == mShownValue)
        return;
    mShownValue = value;
    mShowCursor = true;
    // Each change restarts the countdown, so the cursor stays while the value keeps moving.
    startTimer(kCursorTimeoutMs);
    repaint();
}

void Ribbon::timerCallback()
{
    // JUCE timers repeat, so it is stopped to fire once per countdown.
    stopTimer();
    mShowCursor = false;
    // A held press keeps its start, or the next move would jump.
    if (!mPressed)
        mTouchX = -1;
    repaint();
}

int Ribbon::CursorX()
{
    // A negative travel would give std::clamp below an upper bound under its lower one, which is
    // undefined.
    const int travel = std::max(0, GetTravel());
    IParameterController* controller = GetParamController(kCurrentParamId);
    const float value = controller != nullptr ? controller->GetValue() : 0.5f;
    const float start = static_cast<float>(TouchOrCentre(travel));
    // The inverse of mouseDrag: start 60, travel 200 and value 0.6 give 60 - 200 + 240 = 100.
    // After a release to 0.5 the cursor therefore sits at the press's start until the timer clears
    // it.
    const float x = start - static_cast<float>(travel) + 2.0f * value * static_cast<float>(travel);
    return std::clamp(static_cast<int>(x), 0, travel);
}

void Ribbon::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    const juce::Image cursor = GetImage("image");
    if (!mShowCursor || !cursor.isValid() || GetTravel() <= 0)
        return;
    // The cursor keeps its width, which GetTravel relies on, and is stretched to the strip's
    // height.
    graphics.drawImage(cursor, CursorX(), 0, cursor.getWidth(), getHeight(), 0, 0, cursor.getWidth(),
                       cursor.getHeight());
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The caller takes ownership of the ribbon; args.mShared must be set.
SmartComponent* CreateRibbon(const SWidgetArgs& args)
{
    return Ribbon::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
