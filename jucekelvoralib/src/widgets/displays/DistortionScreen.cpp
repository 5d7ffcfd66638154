/*
 * Draws a tanh curve whose steepness follows one parameter. Create binds the screen to the first
 * id and loads its value, later notices store the new value and ask for a repaint, and painting
 * turns the stored value into a slope and strokes the curve over four background panels.
 */
#include "jucekelvoralib/src/widgets/displays/DistortionScreen.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/xy/TwoParamIds.h"

#include <array>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kDistortionUnit = "jucekelvoralib/src/widgets/DistortionScreen";
// k at the drive values 0, 0.1, ... 1.
constexpr std::array<float, 11> kDriveTable{1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f, 3.0f, 3.7f, 4.5f, 5.45f, 6.0f};
} // namespace

DistortionScreen::DistortionScreen(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this), mParamId(paramId)
{
}

DistortionScreen* DistortionScreen::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const std::vector<uint32_t> ids = BoundIdsOf(params);
    if (ids.empty())
        throw CException("distortion-screen " + name + ": 1 parameter expected, got 0", kDistortionUnit, __LINE__);
    // The unique pointer frees the screen if loading the first value throws; release then hands
    // ownership to the caller.
    auto screen = std::make_unique<DistortionScreen>(name, shared.mBuilder, ids.front());
    // Loads the current value now, so the first paint does not have to wait for a change notice.
    screen->OnParamValueChanged(ids.front());
    return screen.release();
}

// Interpolates between neighbouring table entries: 0.25 lies halfway between entries 2 and 3,
// giving 0.5 * 1.8 + 0.5 * 1.5 = 1.65. Values outside 0 to 1 take the nearest end of the table,
// and non-finite ones count as 0.
float DistortionScreen::DriveOf(float value)
{
    if (!std::isfinite(value))
        value = 0.0f;
    // At exactly 1 the interpolation would read the entry after the last, so the top value is
    // returned directly.
    if (value >= 1.0f)
        return kDriveTable.back();
    if (value < 0.0f)
        return kDriveTable.front();
    const int i = static_cast<int>(10.0f * value);
    const float f = 10.0f * value - static_cast<float>(i);
    return f * kDriveTable[static_cast<size_t>(i) + 1] + (1.0f - f) * kDriveTable[static_cast<size_t>(i)];
}

void DistortionScreen::LayoutChildren()
{
    // The stroke keeps its look in physical pixels under an OpenGL tree's render scale.
    if (const OpenGLRenderState* state = GetOpenGLRenderState())
        mThickness = 3.0f * state->mRenderScale.load();
}

void DistortionScreen::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        mValue = GetParamController(mParamId)->GetValue();
        repaint();
    });
}

void DistortionScreen::PaintBackground(juce::Graphics& graphics)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float t = mThickness;
    // Each panel takes half of what remains after the stroke thickness, leaving an unfilled cross
    // between them: width 203 and thickness 3 leave columns 100 to 103 open.
    const float qw = (w - t) / 2.0f;
    const float qh = (h - t) / 2.0f;
    graphics.setColour(mBgColour);
    graphics.fillRect(0.0f, 0.0f, qw, qh);
    graphics.fillRect((w + t) / 2.0f, 0.0f, qw, qh);
    graphics.fillRect((w + t) / 2.0f, (h + t) / 2.0f, qw, qh);
    graphics.fillRect(0.0f, (h + t) / 2.0f, qw, qh);

    const int width = getWidth();
    if (width <= 0)
        return;
    const float k = DriveOf(mValue);
    const float halfSpan = (h - std::trunc(t)) * 0.5f;
    // The path is a member and is refilled on each paint; without the clear, the old curves would
    // pile up in it.
    mCurve.clear();
    for (int i = 0; i < width; ++i)
    {
        const float x = static_cast<float>(i);
        // The tanh argument falls from k at the left edge through 0 at mid-width to almost -k at
        // the right. As y grows downwards, the curve climbs from left to right, gently for k 1 and
        // almost as a step for k 6.
        const float y = (std::tanh((1.0f - (2.0f / w) * x) * k) + 1.0f) * halfSpan + t;
        if (i == 0)
            mCurve.startNewSubPath(x, y);
        else
            mCurve.lineTo(x, y);
    }
    graphics.setColour(GetForegroundColour());
    graphics.strokePath(mCurve, juce::PathStrokeType(t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateDistortionScreen(const SWidgetArgs& args)
{
    return DistortionScreen::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
