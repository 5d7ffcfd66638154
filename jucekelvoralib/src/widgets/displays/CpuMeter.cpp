/*
 * Shows one parameter as a whole percentage. Create collects the bound ids, a change notice turns
 * the value into text, and painting draws that text over the background. The text and the repaint
 * are skipped while the whole percent stays the same.
 */
#include "jucekelvoralib/src/widgets/displays/CpuMeter.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "basictools/Exception.h"

#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

CpuMeter::CpuMeter(const std::string& name, IParameterControllerGenerator* generator,
                   const std::vector<uint32_t>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
}

CpuMeter* CpuMeter::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared);
    // A node that yields no id list falls back to its single id.
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    return new CpuMeter(name, shared.mBuilder, ids);
}

void CpuMeter::OnParamValueChanged(uint32_t /*paramId*/)
{
    if (mControlledParams.empty() || mControlledParams.front().mController == nullptr)
        return;
    const float value = GetParamController(kCurrentParamId)->GetValue();
    const double scaled = 100.0 * static_cast<double>(value);
    // The cast drops the fraction, so 0.499 shows 49%. Non-finite or oversized values become 0
    // because casting them to int would be undefined.
    const int percent = std::isfinite(scaled) && std::abs(scaled) < 2147483647.0 ? static_cast<int>(scaled) : 0;
    if (percent == mLastPercent)
        return;
    mLastPercent = percent;
    // The pointer turns null if the component is deleted while its text is being set, so repaint
    // is not called on a dead object.
    juce::Component::SafePointer<juce::Component> self(this);
    SetText(std::to_string(percent) + "%");
    if (self != nullptr)
        repaint();
}

void CpuMeter::PaintBackground(juce::Graphics& graphics)
{
    graphics.setColour(mBgColour);
    graphics.fillRect(getLocalBounds());
    if (GetBorder())
    {
        juce::Rectangle<float> bounds;
        KDrawable::PaintBorder(graphics, mBorderColour, bounds, EffectiveThickness());
    }
    PaintText(graphics, mEllipsize);
}
} // namespace JuceKelvoraLib
