/*
 * Paints copies of widgets that an animation can drive apart from the originals. FakeSlider picks
 * a strip frame or slides a single image according to its mCurrentValue, which its user changes
 * between repaints, and FakeComponent passes its painting on to the widget. Both hold the widget
 * by a SafePointer, which turns null when the widget is deleted, so it is fetched again on each
 * paint.
 */
#include "jucekelvoralib/src/actions/animation/FakeComponents.h"

#include "jucekelvoralib/src/widgets/sliders/IClassicSliderLook.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

FakeSlider::FakeSlider(SmartComponent* slider)
    : SmartComponent("Fake " + (slider == nullptr ? std::string() : slider->getName().toStdString())), mSlider(slider)
{
}

const IClassicSliderLook* FakeSlider::GetLook() const
{
    // Null when the widget is gone or does not implement the look, so callers have to test it.
    return dynamic_cast<const IClassicSliderLook*>(mSlider.getComponent());
}

void FakeSlider::PaintBackground(juce::Graphics& graphics)
{
    const IClassicSliderLook* look = GetLook();
    if (look == nullptr)
        return;
    SmartComponent* slider = mSlider.getComponent();
    const int n = look->GetImageNb();
    const int style = look->GetStyle();
    const float v = mCurrentValue;
    const int W = getWidth();
    const int H = getHeight();
    const bool fader = style == IClassicSliderLook::kVerticalFader || style == IClassicSliderLook::kHorizontalFader;
    if (style == IClassicSliderLook::kRotary || (fader && n > 0))
    {
        // Frames count from 1. With 64 frames, 0.5 gives 33, and 1.0 would give 65 but is held at
        // 64. A rotary without a frame count draws frame 1.
        const int frame = n > 0 ? std::max(0, std::min(n - 1, static_cast<int>(static_cast<float>(n) * v))) + 1 : 1;
        const juce::Image image = slider->GetImageFromStrip("image", frame);
        if (image.isValid())
            graphics.drawImage(image, 0, 0, W, H, 0, 0, image.getWidth(), image.getHeight());
        return;
    }
    if (!fader)
        return;
    const juce::Image image = slider->GetImage("image");
    if (!image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;
    if (style == IClassicSliderLook::kVerticalFader)
    {
        // The image is scaled to the full width and keeps its proportions; 64-bit arithmetic keeps
        // the product from overflowing.
        const auto hs = static_cast<int>(static_cast<int64_t>(image.getHeight()) * W / image.getWidth());
        // The value 1 is at the top: with H = 100 and hs = 20, a value of 0 draws at y = 80 and 1
        // at y = 0.
        graphics.drawImage(image, 0, static_cast<int>(static_cast<float>(H - hs) * (1.0f - v)), W, hs, 0, 0,
                           image.getWidth(), image.getHeight());
        return;
    }
    const auto ws = static_cast<int>(static_cast<int64_t>(image.getWidth()) * H / image.getHeight());
    graphics.drawImage(image, static_cast<int>(static_cast<float>(W - ws) * v), 0, ws, H, 0, 0, image.getWidth(),
                       image.getHeight());
}

FakeComponent::FakeComponent(SmartComponent* component)
    : SmartComponent("Fake " + (component == nullptr ? std::string() : component->getName().toStdString())),
      mComponent(component)
{
}

void FakeComponent::PaintBackground(juce::Graphics& graphics)
{
    if (SmartComponent* component = mComponent.getComponent())
        component->PaintBackground(graphics);
}
} // namespace JuceKelvoraLib
