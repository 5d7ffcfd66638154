#include "jucekelvoralib/src/widgets/sliders/ImageTextSlider.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

namespace JuceKelvoraLib
{
namespace
{
// Digits only; any other character leaves its position empty.
int DigitFrame(char c)
{
    const int frame = c - '0';
    return frame >= 0 && frame <= ImageTextSlider::kBlankFrame ? frame : ImageTextSlider::kNoGlyph;
}
} // namespace

ImageTextSlider::ImageTextSlider(const std::string& name, const ISliderAttribute& attributes,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<uint32_t>& paramIds)
    : ImageSlider(name, attributes, generator, paramIds)
{
}

ImageTextSlider::~ImageTextSlider() = default;

void ImageTextSlider::SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    const std::string image = DeclarativeUI::UIBuilderUtils::GetRequiredStringAttribute(
        "image", node, style, shared.mStringConstants, getName().toStdString());
    RegisterStrip("image", image, "image strip");
}

void ImageTextSlider::UpdateCursor()
{
    setMouseCursor(isEnabled() ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void ImageTextSlider::UpdateDigitHeightRatio()
{
    const juce::Image blank = GetImageFromStrip("image", kBlankFrame);
    mRatioPending = blank.isValid() && getHeight() <= 0;
    if (blank.isValid() && getHeight() > 0)
        mDigitHeightRatio = static_cast<float>(blank.getHeight()) / static_cast<float>(getHeight());
}

void ImageTextSlider::UpdateAfterChildrenLoading()
{
    ImageSlider::UpdateAfterChildrenLoading();
    UpdateCursor();
    UpdateDigitHeightRatio();
}

void ImageTextSlider::resized()
{
    ImageSlider::resized();
    if (mRatioPending && getHeight() > 0)
        UpdateDigitHeightRatio();
}

void ImageTextSlider::enablementChanged()
{
    UpdateCursor();
    ImageSlider::enablementChanged();
}

void ImageTextSlider::OnParamValueChanged(uint32_t paramId)
{
    ISlider::OnParamValueChanged(paramId);
    if (paramId == GetPaintedParamId())
        repaint();
}

std::array<int, 3> ImageTextSlider::GlyphsFor(const std::string& text)
{
    if (text[0] == '0')
        return {kBlankFrame, kMinusFrame, kBlankFrame};
    const size_t f = text[0] == '-' ? 1 : 0;
    const int sign = f == 1 ? kMinusFrame : kBlankFrame;
    if (text.size() > f + 1)
        return {sign, DigitFrame(text[f]), DigitFrame(text[f + 1])};
    return {sign, 0, f < text.size() ? DigitFrame(text[f]) : kNoGlyph};
}

std::string ImageTextSlider::CurrentItemText()
{
    IParameterController* controller = GetParamController(GetPaintedParamId());
    if (controller == nullptr || !controller->HasItems())
        return {};
    const std::vector<std::string> items = controller->GetItems();
    const int32_t index = controller->GetItemIndex();
    // An index outside the list shows nothing, as a parameter without items.
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return {};
    return items[static_cast<size_t>(index)];
}

void ImageTextSlider::PaintBackground(juce::Graphics& graphics)
{
    const std::string text = CurrentItemText();
    if (text.empty())
        return;
    const std::array<int, 3> glyphs = GlyphsFor(text);
    const int w = getWidth();
    const int h = getHeight();
    const int margin = static_cast<int>(0.07499999f * static_cast<float>(w));
    const int display = static_cast<int>(0.85f * static_cast<float>(w));
    const int u = static_cast<int>(static_cast<float>(h) * mDigitHeightRatio);
    const int y = (h - u) / 2;
    graphics.setColour(juce::Colours::white);
    for (size_t position = 0; position < glyphs.size(); ++position)
    {
        if (glyphs[position] == kNoGlyph)
            continue;
        const juce::Image glyph = GetImageFromStrip("image", glyphs[position]);
        if (!glyph.isValid() || glyph.getHeight() <= 0)
            continue;
        const int width = static_cast<int>(static_cast<int64_t>(u) * glyph.getWidth() / glyph.getHeight());
        const int x = position == 0   ? margin
                      : position == 1 ? margin + (display - width) / 2
                                      : margin + display - width;
        graphics.drawImage(glyph, x, y, width, u, 0, 0, glyph.getWidth(), glyph.getHeight(), false);
    }
}
} // namespace JuceKelvoraLib
