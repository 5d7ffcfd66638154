/*
 * Samples one period of the chosen shape at each paint, one sample per pixel column, and draws it
 * as a stroked and filled path. OnParamValueChanged stores the shape and phase and asks for a
 * repaint; PaintBackground then passes them to SampleShape, which holds the waveform arithmetic
 * and depends on its arguments alone. The height recorded at load is the reference by which the
 * line thickness follows later resizing.
 */
#include "jucekelvoralib/src/widgets/displays/WaveformDisplay.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kWaveformUnit = "jucekelvoralib/src/widgets/WaveformDisplay";
constexpr float kTwoPi = 6.28318530717958647692f;

// fmod keeps the sign of its input, so a negative phase needs the added 1: -0.25 becomes 0.75, the
// same place in the period.
float FractionOf(float value)
{
    const float p = std::fmod(value, 1.0f);
    return p < 0.0f ? p + 1.0f : p;
}
} // namespace

WaveformDisplay::WaveformDisplay(const std::string& name, IParameterControllerGenerator* generator,
                                 const std::vector<uint32_t>& ids, const std::vector<std::string>& names)
    : SmartComponent(name), IViewControlled(generator, ids, this)
{
    // Ids and names are matched by index, so lists of different lengths cannot be paired. If an id
    // occurs twice, its last name wins.
    if (ids.size() != names.size())
        throw CException("The lists of param id and param name must have the same size", kWaveformUnit, __LINE__);
    for (size_t i = 0; i < ids.size(); ++i)
        mParamNames[ids[i]] = names[i];
}

WaveformDisplay* WaveformDisplay::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // Held by a unique_ptr while the attributes are read, so an exception from a bad attribute
    // frees the display. On success the caller takes ownership through release().
    auto display = std::make_unique<WaveformDisplay>(name, shared.mBuilder, params.mParamIds, params.mParamNames);
    const KColour& colours = *KColour::Instance();
    // Read from the element itself only.
    display->mWaveColour = colours.GetColourAttributeOr("wave-color", node, nullptr, display->mWaveColour, shared);
    if (const XmlTools::Attribute* centered = node->first_attribute("centered"))
        display->mCentered = XmlTools::GetBoolAttribute(centered, "centered");
    display->mAxisColour = colours.GetColourAttributeOr("axis-color", node, nullptr, display->mAxisColour, shared);
    return display.release();
}

bool WaveformDisplay::SampleShape(int32_t shape, float phase, bool centered, int count, std::vector<float>& samples)
{
    // A refused call leaves samples as it was. The range test also means that the default case of
    // the switch below can only be kSquare.
    if (shape < kSine || shape > kSquare || count <= 0)
        return false;
    samples.resize(static_cast<size_t>(count));
    // Each shape's offset that puts its reference point where the centered flag asks.
    const float offset = (shape == kTriangle || shape == kSquare) ? (centered ? 0.0f : 0.5f)
                         : (shape == kRisingSaw || shape == kFallingSaw) ? (centered ? 0.5f : 0.0f)
                                                                          : 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // Dividing by count, not count - 1, leaves out the end of the period, which equals its
        // start: 4 samples lie at 0, 0.25, 0.5 and 0.75.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // At phase 0 with 4 samples, a centered triangle gives -1, 0, 1, 0, its peak in the
        // middle; not centered, it gives 1, 0, -1, 0. A centered rising saw gives 0, 0.5, -1,
        // -0.5, with its jump in the middle.
        const float p = FractionOf(t + phase + offset);
        float value = 0.0f;
        switch (shape)
        {
        case kSine:
            // The sine needs neither the offset nor the wrapping: it is periodic by itself, and
            // changing its sign is the same as moving it by half a period.
            value = std::sin(kTwoPi * (t + phase)) * (centered ? 1.0f : -1.0f);
            break;
        case kTriangle:
            value = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
            break;
        case kRisingSaw:
            value = 2.0f * p - 1.0f;
            break;
        case kFallingSaw:
            value = 1.0f - 2.0f * p;
            break;
        default:
            value = p < 0.5f ? -1.0f : 1.0f;
            break;
        }
        samples[static_cast<size_t>(i)] = value;
    }
    return true;
}

void WaveformDisplay::UpdateAfterChildrenLoading()
{
    // Must be recorded here, at the loaded size, as GetLineScale compares every later height with
    // it.
    mReferenceHeight = getHeight();
    LayoutChildren();
}

float WaveformDisplay::GetLineScale() const
{
    // Loaded at a height of 0, there is no reference to scale by.
    return mReferenceHeight == 0 ? 1.0f : static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight);
}

void WaveformDisplay::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        const auto found = mParamNames.find(paramId);
        if (found != mParamNames.end())
        {
            // The value is spread over the shape numbers and cut: 0.6 gives 2.4 and so kRisingSaw,
            // while kSquare is reached only from 1.0. A result outside the enum makes SampleShape
            // return false, and only the axes are drawn.
            if (found->second == "WaveForm")
                mShape = static_cast<int32_t>(std::trunc(4.0f * GetParamController(paramId)->GetValue()));
            else if (found->second == "Phase")
                mPhase = GetParamController(paramId)->GetValue();
        }
        repaint();
    });
}

void WaveformDisplay::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    const juce::Graphics::ScopedSaveState saved(graphics);
    const int width = getWidth();
    const int height = getHeight();
    graphics.setColour(mAxisColour);
    if (width > 0)
        graphics.fillRect(0, height / 2, width, 1);
    if (mCentered && height > 0)
        graphics.fillRect(width / 2, 0, 1, height);
    // A width of 0 also ends here, so mSamples has at least one entry when front() is read below.
    if (!SampleShape(mShape, mPhase, mCentered, width, mSamples))
        return;
    // Starting from 1 means that the division in yOf can shrink the wave but never enlarge it, and
    // never divides by 0.
    float largest = 1.0f;
    for (const float s : mSamples)
        largest = std::max(largest, std::abs(s));
    const float half = static_cast<float>(height - 10) * 0.5f;
    // Leaves a margin of 5 pixels at both ends: at a height of 110, half is 50, and samples of -1,
    // 0 and 1 land at y = 5, 55 and 105.
    const auto yOf = [&](float s) { return std::trunc(s / largest * half + half) + 5.0f; };
    mPath.clear();
    mPath.preallocateSpace(3 * (width + 4));
    // The path begins well left of the component, so the rise from the bottom edge and the start
    // of the stroke lie outside the visible area.
    mPath.startNewSubPath(-100.0f, static_cast<float>(height));
    mPath.lineTo(-50.0f, yOf(mSamples.front()));
    for (int i = 0; i < width; ++i)
        mPath.lineTo(static_cast<float>(i), yOf(mSamples[static_cast<size_t>(i)]));
    // Loaded at a height of 100 and now 150 high, the scale is 1.5 and the two stroke sizes become
    // 9 and 48.
    const float k = GetLineScale();
    CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, mPath, mWaveColour, 6.0f * k, 32.0f * k);
    // Added only after the stroke, so that the right edge gets no line. The fill closes the path
    // along the bottom, back to its first point.
    mPath.lineTo(static_cast<float>(width), static_cast<float>(height));
    if (!graphics.getClipBounds().isEmpty() && !mPath.isEmpty())
    {
        graphics.setColour(mWaveColour.withAlpha(static_cast<juce::uint8>(38)));
        graphics.fillPath(mPath);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateWaveformDisplay(const SWidgetArgs& args)
{
    return WaveformDisplay::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
