#include "jucekelvoralib/src/widgets/indicators/GraduationComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/StringUtils.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
namespace Mapping = Kelvora::MappingTools;

namespace
{
int32_t StyleOf(const XmlTools::Attribute* attribute, const std::string& name)
{
    if (attribute == nullptr)
        return GraduationComponent::kBottomToTop;
    const std::string text = LayoutXml::ValueOf(attribute);
    static const char* const kNames[] = {"bottom-to-top", "top-to-bottom", "left-to-right", "right-to-left"};
    for (int32_t style = 0; style < 4; ++style)
        if (text == kNames[style])
            return style;
    THROW_EXCEPTION("Graduation component " + name + ": unknown style '" + text + "'.");
}

// The mapping the "param" attribute lends, or the default when no controller answers.
void LendMapping(const XmlTools::Node* node, const XmlTools::Node* style, const std::string& name,
                 const XmlTools::Attribute* param, SShared& shared, Mapping::PotardMapping& mapping)
{
    const bool internal = Utils::CheckAttributeRange<int>("internal", node, style, 0, shared.mConstants, INT_MAX) > 0;
    bool isInternal = internal;
    const uint32_t id = shared.mGetParamId ? shared.mGetParamId(name, LayoutXml::ValueOf(param), isInternal)
                                           : kCurrentParamId;
    if (shared.mBuilder == nullptr)
        return;
    std::unique_ptr<IParameterController> controller(shared.mBuilder->CreateParameterController(id, nullptr, nullptr));
    if (controller != nullptr)
        mapping = controller->GetMapping();
}
} // namespace

GraduationComponent::GraduationComponent(const std::string& name, const SSettings& settings)
    : SmartComponent(name), mSettings(settings)
{
}

GraduationComponent* GraduationComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                 SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto& constants = shared.mConstants;
    SSettings settings;
    settings.mPadding = Utils::CheckAttributeRange<int>("padding", node, style, 0, constants, INT_MAX);
    settings.mMapping = Mapping::PotardMapping(1, -1, 0.0f, 1.0f, 1.0f, 0.5f);

    const XmlTools::Attribute* param = Utils::FindAttribute("param", node, style);
    if (param != nullptr)
        LendMapping(node, style, name, param, shared, settings.mMapping);

    const XmlTools::Attribute* type = Utils::FindAttribute("mapping-type", node, style);
    const bool hasMin = Utils::FindAttribute("mapping-min", node, style) != nullptr;
    const bool hasMax = Utils::FindAttribute("mapping-max", node, style) != nullptr;
    if (type != nullptr || hasMin || hasMax)
    {
        if (param != nullptr)
            THROW_EXCEPTION("Graduation component " + name +
                            ": can't define mapping-type, mapping-min or mapping-max if param is defined.");
        const float min = Utils::GetFloatAttribute("mapping-min", node, style, 0.0f, constants, FLT_MAX);
        const float max = Utils::GetFloatAttribute("mapping-max", node, style, 1.0f, constants, FLT_MAX);
        Mapping::GetPotardMapping(settings.mMapping, type != nullptr ? LayoutXml::ValueOf(type) : "linear", -1, min,
                                  max);
    }
    if (Utils::FindAttribute("mapping-precision", node, style) != nullptr)
    {
        const int precision = Utils::CheckAttributeRange<int>("mapping-precision", node, style, -1, constants, INT_MAX);
        settings.mMapping.precision = precision;
        settings.mMapping.precisionFineTune = precision;
    }

    settings.mStep = Utils::GetFloatAttribute("graduation-step", node, style, 0.1f, constants, FLT_MAX);
    // A step that is not above 0 never reaches the end of the scale.
    if (!(settings.mStep > 0.0f))
        THROW_EXCEPTION("Graduation component " + name + ": graduation-step must be above 0");
    settings.mMinDistance =
        std::max(0, Utils::CheckAttributeRange<int>("min-distance", node, style, 15, constants, INT_MAX));
    settings.mFactor = Utils::GetFloatAttribute("factor", node, style, 1.0f, constants, FLT_MAX);
    settings.mStyle = StyleOf(Utils::FindAttribute("style", node, style), name);
    settings.mDrawText = Utils::CheckAttributeRange<int>("draw-text", node, style, 1, constants, INT_MAX) > 0;
    return new GraduationComponent(name, settings);
}

void GraduationComponent::UpdateAfterChildrenLoading()
{
    ComputeMarks();
    mReferenceHeight = getHeight();
    mReferenceWidth = getWidth();
}

void GraduationComponent::LayoutChildren()
{
    ComputeMarks();
}

float GraduationComponent::ValueAt(float normalised) const
{
    const Mapping::PotardMapping& mapping = mSettings.mMapping;
    const float y = mapping.curve->Map(normalised);
    return mapping.curve->IsAbsolute() ? y : mapping.min + (mapping.max - mapping.min) * y;
}

float GraduationComponent::NormalisedOf(float value) const
{
    const Mapping::PotardMapping& mapping = mSettings.mMapping;
    float n = 0.0f;
    if (mapping.curve->IsAbsolute())
        n = mapping.curve->InverseMap(value);
    else
    {
        const float clamped =
            std::clamp(value, std::min(mapping.min, mapping.max), std::max(mapping.min, mapping.max));
        const float range = mapping.max - mapping.min;
        n = mapping.curve->InverseMap(range == 0.0f ? 0.0f : (clamped - mapping.min) / range);
    }
    if (mapping.flipped)
        n = 1.0f - n;
    return std::clamp(n, 0.0f, 1.0f);
}

void GraduationComponent::ComputeMarks()
{
    mMarks.clear();
    const bool vertical = IsVertical();
    const float length = static_cast<float>(vertical ? getHeight() : getWidth());
    float scale = 1.0f;
    if (mReferenceHeight != 0 && mReferenceWidth != 0)
    {
        scale = vertical ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight)
                         : static_cast<float>(getWidth()) / static_cast<float>(mReferenceWidth);
        if (scale == 0.0f)
            scale = 1.0f;
    }
    const float padding = static_cast<float>(mSettings.mPadding) * scale;
    const float usable = length - 2.0f * padding;
    const bool fromNear = mSettings.mStyle == kTopToBottom || mSettings.mStyle == kLeftToRight;
    const float origin = fromNear ? padding : padding + usable;
    auto positionOf = [&](float value) {
        const float n = NormalisedOf(value);
        return fromNear ? origin + n * usable : origin - n * usable;
    };

    const bool flipped = mSettings.mMapping.flipped;
    const float start = ValueAt(flipped ? 1.0f : 0.0f);
    const float end = ValueAt(flipped ? 0.0f : 1.0f);
    const float low = std::min(start, end);
    const float high = std::max(start, end);
    const float step = start <= end ? mSettings.mStep : -mSettings.mStep;
    const float first = std::trunc(start / step) * step;
    const float minDistance = static_cast<float>(mSettings.mMinDistance);

    mMarks.push_back({origin, mSettings.mFactor * start});
    float current = NormalisedOf(first) > 0.0f ? first : first + step;
    float position = 0.0f;
    for (size_t candidates = 0;; ++candidates)
    {
        position = positionOf(current);
        if (!(current > low && current < high))
            break;
        const float next = current + step;
        if (next == current || candidates >= kMaxMarks)
        {
            // A step too small for the range: the scale ends where it stands rather than hang.
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Graduation component ", getName().toStdString(),
                                              ": graduation-step too small for its range, marks cut");
            position = positionOf(end);
            break;
        }
        if (std::fabs(mMarks.back().mPosition - position) > minDistance)
            mMarks.push_back({position, mSettings.mFactor * current});
        current = next;
    }
    if (mMarks.size() >= 2 && std::fabs(mMarks.back().mPosition - position) < minDistance)
        mMarks.pop_back();
    mMarks.push_back({position, mSettings.mFactor * end});
}

float GraduationComponent::Ratio() const
{
    // No reference yet (or a zero one) draws at the size given.
    const int32_t reference = IsVertical() ? mReferenceHeight : mReferenceWidth;
    if (reference == 0)
        return 1.0f;
    return static_cast<float>(IsVertical() ? getHeight() : getWidth()) / static_cast<float>(reference);
}

void GraduationComponent::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    graphics.setColour(GetTextColour());
    const juce::Font font = GetFont();
    if (IsVertical())
        PaintVertical(graphics, font);
    else
        PaintHorizontal(graphics, font);
}

void GraduationComponent::PaintVertical(juce::Graphics& graphics, const juce::Font& font)
{
    const float ratio = Ratio();
    const float fontHeight = font.getHeight();
    graphics.setFont(font.withHeight(std::clamp(fontHeight * ratio, 0.1f, 10000.0f)));
    const int tick = static_cast<int>(8.0f * ratio);
    const int width = getWidth();
    const int32_t flags = GetJustification();
    const bool left = (flags & juce::Justification::left) != 0;
    const bool right = !left && (flags & juce::Justification::right) != 0;
    const float textX = left ? 1.5f * static_cast<float>(tick) : 0.0f;
    const float textW = left || right ? static_cast<float>(width) - 1.5f * static_cast<float>(tick)
                                      : static_cast<float>(width);
    const int halfHeight = static_cast<int>(fontHeight * 0.5f * ratio);
    const int boxHeight = static_cast<int>(fontHeight * ratio);
    for (const GraduationMark& mark : mMarks)
    {
        // The nearest pixel row: a computed 19.99998 is the tick of 20.
        const int y = static_cast<int>(std::lround(mark.mPosition));
        if (!right)
            graphics.fillRect(0, y, tick, 1);
        if (!left)
            graphics.fillRect(width - tick, y, tick, 1);
        if (!mSettings.mDrawText)
            continue;
        const std::string label = StringUtils::FloatToString(mark.mValue, mSettings.mMapping.precision);
        graphics.drawText(label, static_cast<int>(textX), static_cast<int>(mark.mPosition - static_cast<float>(halfHeight)),
                          static_cast<int>(textW), boxHeight, juce::Justification(flags), false);
    }
}

void GraduationComponent::PaintHorizontal(juce::Graphics& graphics, const juce::Font& font)
{
    const float ratio = Ratio();
    graphics.setFont(font.withHeight(std::clamp(font.getHeight() * ratio, 0.1f, 10000.0f)));
    const int32_t flags = GetJustification();
    for (const GraduationMark& mark : mMarks)
    {
        graphics.fillRect(static_cast<int>(std::lround(mark.mPosition)), 0, 1, 2);
        if (!mSettings.mDrawText)
            continue;
        const std::string label = StringUtils::FloatToString(mark.mValue, mSettings.mMapping.precision);
        const int labelWidth = static_cast<int>(std::ceil(font.getStringWidthFloat(label)));
        graphics.drawText(label, static_cast<int>(mark.mPosition - static_cast<float>(labelWidth / 2)), 0, labelWidth,
                          getHeight(), juce::Justification(flags), false);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateGraduationComponent(const SWidgetArgs& args)
{
    return GraduationComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
