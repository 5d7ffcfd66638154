/*
 * Turns two parameter values into a drawing of a box. The notification handler caches both values
 * and asks for a repaint, and PaintBackground works from the cached copies alone. BoxOf and
 * FillAlphaOf keep no state and map those values to the face rectangles and the fill's alpha.
 * Create calls the handler once itself, so that the cache is filled before the screen is handed
 * out.
 */
#include "jucekelvoralib/src/widgets/displays/ReverbScreen.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/xy/TwoParamIds.h"

#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kReverbUnit = "jucekelvoralib/src/widgets/ReverbScreen";
} // namespace

// paramIds must hold at least two entries, size first and fill second, because the handler indexes
// 0 and 1 directly.
ReverbScreen::ReverbScreen(const std::string& name, IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& paramIds, juce::Colour colour)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mParamIds(paramIds), mColour(colour)
{
}

ReverbScreen* ReverbScreen::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                         shared.mPredefinedStyles,
                                                                         shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const std::vector<uint32_t> ids = RequireTwoParamIds(params, "reverb-screen", name, kReverbUnit);
    const juce::Colour colour =
        CSingleton<KColour>::Instance()->GetColourAttributeOr("color", node, style, juce::Colour(0xFF808080u), shared);
    // Held by a unique_ptr until release, so an exception in the steps between frees the screen.
    auto screen = std::make_unique<ReverbScreen>(name, shared.mBuilder, ids, colour);
    screen->SetClickOnMouseDown(true);
    // Either id would do: the handler reads both values whichever one changed.
    screen->OnParamValueChanged(ids.front());
    ParametersAttributes::ApplyTooltipOptions(params, screen.get(), *screen, shared);
    return screen.release();
}

uint8_t ReverbScreen::FillAlphaOf(float fillValue)
{
    const float alpha = fillValue * 0.5f;
    // Written as a negation so that NaN ends here too, along with zero and negative values, and
    // never reaches the cast.
    if (!(alpha > 0.0f))
        return 0;
    if (alpha >= 1.0f)
        return 255;
    // The cast truncates, so the factor just under 256 spreads alphas below 1 over 0 to 255. A
    // fill of 1 gives alpha 0.5, then 127.998, then 127.
    return static_cast<uint8_t>(alpha * 255.996f);
}

void ReverbScreen::BoxOf(int width, int height, float sizeValue, juce::Rectangle<int>& front,
                         juce::Rectangle<int>& back)
{
    // Size 0 gives a centred box of half the component, size 1 one that fills it. For 200 x 100 at
    // size 1, dw is 20, dh is 10 and the front is {0, 10, 180, 90}.
    const float s = 0.5f + 0.5f * sizeValue;
    const int w = static_cast<int>(static_cast<float>(width) * s);
    const int h = static_cast<int>(static_cast<float>(height) * s);
    const int dw = static_cast<int>(w * 0.1);
    const int dh = static_cast<int>(h * 0.1);
    const int x0 = (width - w) / 2;
    const int y0 = (height - h) / 2;
    front = {x0, y0 + dh, w - dw, h - dh};
    // The back face starts a hair past a tenth of the front's width.
    const int xB = static_cast<int>(static_cast<float>(dw + x0) + 0.100000024f * static_cast<float>(w - dw));
    // In the same example xB is 20 + 18 = 38 and the back is {38, 0, 162, 81}, so its right edge
    // meets the box's at 200.
    back = {xB, y0, static_cast<int>(0.9 * (w - dw)), static_cast<int>(0.9 * (h - dh))};
}

void ReverbScreen::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        mSizeValue = GetParamController(mParamIds[0])->GetValue();
        mFillValue = GetParamController(mParamIds[1])->GetValue();
        repaint();
    });
}

void ReverbScreen::PaintBackground(juce::Graphics& graphics)
{
    juce::Rectangle<int> a;
    juce::Rectangle<int> b;
    // A NaN or infinite size has no valid cast to int, so it is drawn as size 0. The fill needs no
    // such test, as FillAlphaOf bounds it.
    BoxOf(getWidth(), getHeight(), std::isfinite(mSizeValue) ? mSizeValue : 0.0f, a, b);
    juce::Path box;
    box.addRectangle(a.toFloat());
    box.addRectangle(b.toFloat());
    const auto edge = [&box](int x1, int y1, int x2, int y2) {
        box.addLineSegment(juce::Line<float>(juce::Point<int>(x1, y1).toFloat(), juce::Point<int>(x2, y2).toFloat()),
                           0.5f);
    };
    // The four edges join matching corners of the two faces. They go into the same path as thin
    // quads, so the fill and the stroke below cover them too.
    edge(a.getX(), a.getY(), b.getX(), b.getY());
    edge(a.getRight(), a.getY(), b.getRight(), b.getY());
    edge(a.getX(), a.getBottom(), b.getX(), b.getBottom());
    edge(a.getRight(), a.getBottom(), b.getRight(), b.getBottom());
    // Both faces are filled in one call, so the translucent colour is laid down once where they
    // overlap. withAlpha replaces the colour's own alpha rather than scaling it.
    graphics.setColour(mColour.withAlpha(FillAlphaOf(mFillValue)));
    graphics.fillPath(box);
    graphics.setColour(mColour);
    graphics.strokePath(box, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateReverbScreen(const SWidgetArgs& args)
{
    return ReverbScreen::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
