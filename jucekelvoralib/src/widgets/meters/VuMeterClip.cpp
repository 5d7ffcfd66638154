/*
 * Keeps a lit flag and the button's toggle state in step, driven by parameters and a one-shot
 * timer. A full-scale level sets both and cancels the countdown, a later lower level starts it,
 * and its tick or a press clears both. A change of the reset-mode parameter replaces the delay and
 * automatic reset that Create read from the layout. Painting picks the image for the toggle state,
 * squeezed by a glow margin.
 */
#include "jucekelvoralib/src/widgets/meters/VuMeterClip.h"

#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
namespace MeterNames = WidgetBatchNames::MeterNames;
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kClipUnit = "jucekelvoralib/src/widgets/VuMeterClip";

struct SResetMode
{
    bool mAutoReset;
    int mTime;
};

// By the reset-mode parameter's item index.
SResetMode ResetModeOf(int index)
{
    switch (index)
    {
    case 0:
        return {true, 200};
    case 2:
        return {true, 1500};
    case 3:
        return {true, 3000};
    // Index 1 and unknown indexes land here: the light then stays on until a press or another
    // mode.
    default:
        return {false, 0};
    }
}
} // namespace

VuMeterClip::VuMeterClip(const std::string& name, IParameterControllerGenerator* generator,
                         const std::vector<uint32_t>& paramIds, uint32_t peakId, uint32_t resetModeId)
    : Button(name, true), IViewControlled(generator, paramIds, this), mPeakId(peakId), mResetModeId(resetModeId)
{
}

VuMeterClip::~VuMeterClip()
{
    stopTimer();
}

VuMeterClip* VuMeterClip::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    // Names and ids pair up by position, so a name past the last id would make the loop below read
    // outside ids. Fewer names than ids are accepted.
    if (params.mParamNames.size() > ids.size())
        throw CException("vumeterclip " + name + ": parameter names and ids differ in number", kClipUnit, __LINE__);
    uint32_t peakId = kCurrentParamId;
    uint32_t resetModeId = kCurrentParamId;
    for (size_t k = 0; k < params.mParamNames.size(); ++k)
    {
        if (params.mParamNames[k] == WidgetBatchNames::kMeterResetMode)
            resetModeId = ids[k];
        else if (params.mParamNames[k] == WidgetBatchNames::kMeterPeak)
            peakId = ids[k];
    }
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    auto clip = std::make_unique<VuMeterClip>(name, shared.mBuilder, ids, peakId, resetModeId);
    SetToggleAttributes(*clip, record);
    const auto& constants = shared.mConstants;
    const double resetTime = Utils::GetDoubleAttribute(MeterNames::kResetTime, node, style, constants, 0, INT_MAX);
    // The fraction is dropped, so 250.9 gives 250 ms, and the lower bound keeps the cast within
    // int. A zero or negative time leaves automatic reset off.
    clip->mResetTime = static_cast<int>(std::max(std::trunc(resetTime), static_cast<double>(INT_MIN)));
    clip->mAutoReset = clip->mResetTime > 0;
    clip->mVerticalGlowMargin = static_cast<float>(
        Utils::GetDoubleAttribute(MeterNames::kGlowMarginVertical, node, style, constants, 0, DBL_MAX));
    clip->mHorizontalGlowMargin = static_cast<float>(
        Utils::GetDoubleAttribute(MeterNames::kGlowMarginHorizontal, node, style, constants, 0, DBL_MAX));
    return clip.release();
}

void VuMeterClip::GoOut()
{
    // ApplyLevel tests mClipped before it starts a countdown, so the flag must go out with the
    // light, or low levels would keep starting the timer.
    mClipped = false;
    SetToggleState(false);
}

void VuMeterClip::mouseDown(const juce::MouseEvent& /*event*/)
{
    // A running timer is left to run: it finds the light out already.
    GuardGui(*this, "mouseDown", [&] { GoOut(); });
}

void VuMeterClip::mouseUp(const juce::MouseEvent& /*event*/)
{
    // No toggle and no click: only the level lights the light.
}

void VuMeterClip::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        // A JUCE timer repeats until stopped; this makes it a single countdown.
        stopTimer();
        GoOut();
    });
}

void VuMeterClip::ApplyResetMode()
{
    mResetMode = GetParamController(mResetModeId)->GetItemIndex();
    const SResetMode mode = ResetModeOf(mResetMode);
    mAutoReset = mode.mAutoReset;
    mResetTime = mode.mTime;
    // Starts whether or not the light is on. A running countdown begins again with the new time,
    // and on a dark light the tick changes nothing.
    if (mAutoReset && mResetTime > 0)
        startTimer(mResetTime);
    else
        stopTimer();
}

void VuMeterClip::ApplyLevel()
{
    const float value = GetParamController(mPeakId)->GetValue();
    if (value >= kFullScale)
    {
        // A countdown left over from an earlier dip would put the light out while the level is
        // back at full scale.
        stopTimer();
        mClipped = true;
        SetToggleState(true);
    }
    else if (mClipped && mAutoReset && !isTimerRunning() && mResetTime > 0)
    {
        // Further low values find the timer running, so the time counts from the first one: at
        // 1500 ms, a second low value after 1000 ms does not postpone the reset.
        startTimer(mResetTime);
    }
}

void VuMeterClip::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        // Without a reset-mode parameter each change goes to ApplyLevel, which reads the peak
        // parameter whichever id arrived.
        if (mResetModeId != kCurrentParamId && paramId == mResetModeId)
            ApplyResetMode();
        else
            ApplyLevel();
    });
}

void VuMeterClip::PaintBackground(juce::Graphics& graphics)
{
    const juce::Graphics::ScopedSaveState saved(graphics);
    const int width = getWidth();
    const int height = getHeight();
    if (mVerticalGlowMargin > 0.0f && width > 0)
    {
        // The vertical margin comes off both sides of the width: 0.25 of 40 pixels leaves 20, so
        // the picture is scaled by 0.5 and moved right by (40 - 20) / 2 = 10. When it applies, the
        // horizontal margin, which shrinks the height the same way, is ignored.
        const int o = static_cast<int>(std::trunc((1.0f - 2.0f * mVerticalGlowMargin) * static_cast<float>(width)));
        graphics.addTransform(juce::AffineTransform::scale(static_cast<float>(o) / static_cast<float>(width), 1.0f)
                                  .translated(static_cast<float>((width - o) / 2), 0.0f));
    }
    else if (mHorizontalGlowMargin > 0.0f && height > 0)
    {
        const int o = static_cast<int>(std::trunc((1.0f - 2.0f * mHorizontalGlowMargin) * static_cast<float>(height)));
        graphics.addTransform(juce::AffineTransform::scale(1.0f, static_cast<float>(o) / static_cast<float>(height))
                                  .translated(0.0f, static_cast<float>((height - o) / 2)));
    }
    PaintImages(graphics, GetImageForState(GetToggleState()));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateVuMeterClip(const SWidgetArgs& args)
{
    return VuMeterClip::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
