#include "jucekelvoralib/src/widgets/indicators/Led.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kLedUnit = "jucekelvoralib/src/widgets/Led";
} // namespace

Led::Led(const std::string& name, IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
}

Led* Led::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const std::string image = Utils::GetStringAttribute("image", node, style, shared.mStringConstants, "");
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    auto led = std::make_unique<Led>(name, shared.mBuilder, ids);
    ParametersAttributes::InitViewControlled(node, name, shared, params, *led, false);
    if (!image.empty() && !led->SetImage("image", image, false))
        throw CException("Can't find image " + image + " for Led " + name, kLedUnit, __LINE__);
    return led.release();
}

uint8_t Led::LightAlphaOf(float value)
{
    if (!std::isfinite(value) || value <= 0.0f)
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<uint8_t>(value * 255.996f);
}

float Led::OpacityOf(float value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void Led::OnParamValueChanged(uint32_t /*paramId*/)
{
    mValueReceived = true;
    repaint();
}

void Led::PaintBackground(juce::Graphics& graphics)
{
    if (!mValueReceived)
        return;
    // A paint callback: a controller that fails leaves the lamp blank, with a log line.
    const std::optional<std::string> failure = FailureOf([&] { PaintLamp(graphics); });
    if (failure)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, getName().toStdString() + " paint: " + *failure);
}

void Led::PaintLamp(juce::Graphics& graphics)
{
    const float value = GetParamController(kCurrentParamId)->GetValue();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Image image = GetImage("image");
    if (image.isValid())
    {
        SmartComponent::PaintBackground(graphics);
        const juce::Graphics::ScopedSaveState saved(graphics);
        graphics.setOpacity(OpacityOf(value));
        graphics.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
        return;
    }
    graphics.setColour(mBgColour);
    graphics.fillEllipse(0.0f, 0.0f, w, h);
    // The light keeps a margin of 15 % of the width on every side.
    graphics.setColour(GetForegroundColour().withAlpha(LightAlphaOf(value)));
    graphics.fillEllipse(0.15f * w, 0.15f * w, 0.7f * w, h - 0.3f * w);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateLed(const SWidgetArgs& args)
{
    return Led::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
