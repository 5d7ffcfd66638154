// The plain ruler's painting: the band, then the ticks and time labels of the clip region.

#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include "jucekelvoralib/src/widgets/time/TimeColumns.h"
#include "jucekelvoralib/src/widgets/time/TimeRulerGraduations.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Turns the marks from VisitTimeMarks into drawing calls, using the colour and font already set on
// the graphics. It keeps a reference to that graphics, so it must not outlive the paint call.
class GraphicsTimeMarks : public ITimeMarkSink
{
public:
    GraphicsTimeMarks(juce::Graphics& graphics, int labelWidth, int labelTop, int labelHeight)
        : mGraphics(graphics), mLabelWidth(labelWidth), mLabelTop(labelTop), mLabelHeight(labelHeight)
    {
    }
    void Tick(int x, int length) override { mGraphics.fillRect(x, 0, 1, length); }
    void Label(int x, std::string_view text) override
    {
        // The label box is centred on its tick: with a label width of 40, a tick at x = 100 gets a
        // box from 80 to 120.
        mGraphics.drawText(juce::String(text.data(), text.size()), x - mLabelWidth / 2, mLabelTop, mLabelWidth,
                           mLabelHeight, juce::Justification::centred, true);
    }

private:
    juce::Graphics& mGraphics;
    int mLabelWidth;
    int mLabelTop;
    int mLabelHeight;
};
} // namespace

int TimeRuler::GetLabelWidth() const
{
    // Measures a text longer than the labels drawn, so neighbours keep a gap: a maximum of 10 is
    // measured as "10.250000", while a label has at most three decimals.
    const SMarkText widest = SMarkText::Fixed(static_cast<double>(mMaxTime) + 0.25, 6);
    const std::string_view text = widest.View();
    return TimeColumns::SaturatedInt(
        std::ceil(GetFont().getStringWidthFloat(juce::String(text.data(), text.size()))));
}

STimeScale TimeRuler::GetTimeScale() const
{
    STimeScale scale;
    scale.mMaxTime = mMaxTime;
    scale.mWidth = getWidth();
    scale.mBandHeight = GetBandHeight();
    scale.mLabelWidth = GetLabelWidth();
    return scale;
}

void TimeRuler::PaintBand(juce::Graphics& graphics, int bandHeight)
{
    graphics.setColour(GetBgColour());
    graphics.fillRect(0, 0, getWidth(), bandHeight);
}

void TimeRuler::PaintBackground(juce::Graphics& graphics)
{
    PaintBand(graphics, GetBandHeight());
    // A ruler without a time range shows the bare band.
    if (mMaxTime != 0.0f)
        PaintTimeGraduations(graphics);
}

void TimeRuler::PaintTimeGraduations(juce::Graphics& graphics)
{
    const juce::Font font = GetFont();
    graphics.setColour(GetForegroundColour());
    graphics.setFont(font);
    const STimeScale scale = GetTimeScale();
    // Labels start a quarter down the band and may not run past its bottom: with a band of 40, q
    // is 10 and the label height is capped at 30.
    const int q = scale.mBandHeight / 4;
    const int labelHeight = std::min(static_cast<int>(1.5f * font.getHeight()), scale.mBandHeight - q);
    GraphicsTimeMarks marks(graphics, scale.mLabelWidth, q, labelHeight);
    VisitTimeMarks(scale, graphics.getClipBounds(), marks);
}
} // namespace JuceKelvoraLib
