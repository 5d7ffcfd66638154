// The synced rulers: their level tables, their grid painting and the two parameter-bound
// variants.

#include "jucekelvoralib/src/widgets/time/SyncedTimeRuler.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/time/TimeColumns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Rounded up to whole pixels, so the measured text is not short of a fraction.
int TextWidth(const juce::Font& font, const char* text)
{
    return TimeColumns::SaturatedInt(std::ceil(font.getStringWidthFloat(text)));
}

// Draws the marks that the grid visit reports. It keeps a reference to the Graphics, so it must
// not outlive the paint call that created it.
class GraphicsSyncedMarks : public SyncedTimeGrid::ISyncedMarkSink
{
public:
    GraphicsSyncedMarks(juce::Graphics& graphics, juce::Colour colour, juce::Rectangle<int> labelBox, int bandHeight,
                        int height)
        : mGraphics(graphics), mColour(colour), mLabelBox(labelBox), mBandHeight(bandHeight), mHeight(height)
    {
    }
    void Label(int x, std::string_view text) override
    {
        // Steps without a number arrive with an empty text; their tick is a separate call.
        if (text.empty())
            return;
        mGraphics.setColour(mColour);
        // The box keeps its y and size and moves to the step's x. The last argument ends a label
        // too wide for the box with an ellipsis.
        mGraphics.drawText(juce::String(text.data(), text.size()), mLabelBox.withX(x),
                           juce::Justification::centredLeft, true);
    }
    void Tick(int x, int level) override
    {
        // The tick is a quarter of the band high, which integer division makes 0 for bands under 4
        // pixels.
        if (mBandHeight > 3)
        {
            mGraphics.setColour(mColour);
            mGraphics.fillRect(x, 0, 1, mLabelBox.getY());
        }
        // The grid line fills the space below the band, fainter for finer levels; a component no
        // taller than its band has none.
        if (mBandHeight < mHeight)
        {
            mGraphics.setColour(mColour.withAlpha(SyncedTimeGrid::GridAlpha(level)));
            mGraphics.fillRect(x, mBandHeight, 1, mHeight - mBandHeight);
        }
    }

private:
    juce::Graphics& mGraphics;
    juce::Colour mColour;
    // Its y is the tick length.
    juce::Rectangle<int> mLabelBox;
    int mBandHeight;
    int mHeight;
};
} // namespace

SyncedTimeRuler::SyncedTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int stepsPerBar,
                                 int length)
    : TimeRuler(name, 0.0f, rulerHeight, defaultZoom), mStepsPerBar(stepsPerBar), mLength(length)
{
    // The maximum is counted in steps here, not in seconds, and follows the length given by the
    // caller.
    mMaxTime = static_cast<float>(length);
    mMaxZoom = length;
}

SyncedTimeRuler::~SyncedTimeRuler() = default;

// A sample text stands for the widths of bar and bar.beat labels, so the choice of levels does not
// depend on the numbers currently shown.
int SyncedTimeRuler::GetBarBeatWidth() const
{
    return TextWidth(GetFont(), "XX.X");
}

int SyncedTimeRuler::GetSubBeatWidth() const
{
    return TextWidth(GetFont(), "X.X.X");
}

// The stored levels depend on the division, the maximum, the width and the font. Painting reads
// them without recomputing, so this has to run after a change to one of these.
void SyncedTimeRuler::UpdateLevels()
{
    mLabelLevels = SyncedTimeGrid::LabelLevels(mStepsPerBar, mMaxTime, getWidth(), GetBarBeatWidth(),
                                               GetSubBeatWidth());
    mTickLevels = SyncedTimeGrid::TickLevels(mStepsPerBar, mMaxTime, getWidth());
}

void SyncedTimeRuler::LayoutChildren()
{
    // The base class lays out first; the levels are then taken from the resulting state.
    TimeRuler::LayoutChildren();
    UpdateLevels();
}

void SyncedTimeRuler::PaintBackground(juce::Graphics& graphics)
{
    PaintSyncedGrid(graphics);
}

SyncedTimeGrid::SSyncedScale SyncedTimeRuler::GetSyncedScale() const
{
    SyncedTimeGrid::SSyncedScale scale;
    scale.mStepsPerBar = mStepsPerBar;
    scale.mMaxTime = mMaxTime;
    scale.mWidth = getWidth();
    // The wider of the two samples serves both as label box width and as the margin around the
    // clip.
    scale.mLabelWidth = std::max(GetBarBeatWidth(), GetSubBeatWidth());
    scale.mLabelLevels = mLabelLevels;
    scale.mTickLevels = mTickLevels;
    return scale;
}

void SyncedTimeRuler::PaintSyncedGrid(juce::Graphics& graphics)
{
    const int bandHeight = GetBandHeight();
    // The band is painted before the maximum is tested, so a ruler without a time range still
    // shows its background.
    PaintBand(graphics, bandHeight);
    const juce::Font font = GetFont();
    graphics.setFont(font);
    const SyncedTimeGrid::SSyncedScale scale = GetSyncedScale();
    if (!(scale.mMaxTime > 0.0))
        return;
    const int q = bandHeight / 4;
    // One and a half times the font height, limited to the band below the ticks. With a band of 20
    // and a font of 12, q is 5 and the height is min(18, 15) = 15.
    const int labelHeight = std::min(static_cast<int>(1.5f * font.getHeight()), bandHeight - q);
    GraphicsSyncedMarks marks(graphics, GetForegroundColour(), {0, q, scale.mLabelWidth, labelHeight}, bandHeight,
                              getHeight());
    // Restricting the visit to the clip keeps a partial repaint from walking the whole ruler.
    SyncedTimeGrid::VisitSyncedMarks(scale, graphics.getClipBounds(), marks);
}

// Starts with the division of index 0, 32 steps per bar, until ApplyDivision reads the parameter.
SyncedTimeRulerControlled::SyncedTimeRulerControlled(const std::string& name, int rulerHeight, float defaultZoom,
                                                     int length, IParameterControllerGenerator* generator,
                                                     uint32_t paramId)
    : SyncedTimeRuler(name, rulerHeight, defaultZoom, SyncedTimeGrid::StepsPerBarOfIndex(0), length),
      IViewControlled(generator, std::vector<uint32_t>{paramId}, this)
{
}

SyncedTimeRulerControlled::~SyncedTimeRulerControlled() = default;

// Takes over the parameter's division and adapts everything derived from it. A missing controller
// counts as index 0.
void SyncedTimeRulerControlled::ApplyDivision()
{
    IParameterController* controller = GetParamController(kCurrentParamId);
    // An index past the table's seven entries counts as its last.
    mStepsPerBar = SyncedTimeGrid::StepsPerBarOfIndex(controller != nullptr ? controller->GetItemIndex() : 0);
    mMaxZoom = 32;
    // The length is in 32nds of a bar and is converted to steps of the new division: 128 at 12
    // steps per bar gives 12 * 128 / 32 = 48 steps, still 4 bars. The product is formed in 64 bits
    // so that a long ruler does not overflow, and a fraction of a step is dropped.
    mMaxTime = static_cast<float>(static_cast<int64_t>(mStepsPerBar) * mLength / 32);
    // Must come after the new division and maximum and before the repaint, which draws with the
    // stored levels.
    UpdateLevels();
    repaint();
}

// The id needs no check, since the constructor binds this ruler to a single parameter.
void SyncedTimeRulerControlled::OnParamValueChanged(uint32_t)
{
    GuardGui(*this, "OnParamValueChanged", [&] { ApplyDivision(); });
}

// The ids are kept as well as passed on, because their order matters: the first is the parameter
// that switches between the two scales.
SyncableTimeRuler::SyncableTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int stepsPerBar,
                                     int length, IParameterControllerGenerator* generator,
                                     const std::vector<uint32_t>& paramIds)
    : SyncedTimeRuler(name, rulerHeight, defaultZoom, stepsPerBar, length), IViewControlled(generator, paramIds, this),
      mSyncParamIds(paramIds)
{
}

SyncableTimeRuler::~SyncableTimeRuler() = default;

// The switch affects the choice of painter alone; the level tables are kept up to date by the
// layout in both modes.
void SyncableTimeRuler::PaintBackground(juce::Graphics& graphics)
{
    if (mSynced)
        PaintSyncedGrid(graphics);
    else
        TimeRuler::PaintBackground(graphics);
}

void SyncableTimeRuler::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        // Changes of the other bound parameters are ignored here, and an empty list leaves the
        // mode as it is.
        if (mSyncParamIds.empty() || paramId != mSyncParamIds.front())
            return;
        IParameterController* controller = GetParamController(paramId);
        // Any index other than 0 means synced; without a controller the ruler falls back to the
        // plain time scale.
        mSynced = controller != nullptr && controller->GetItemIndex() != 0;
        repaint();
    });
}
} // namespace JuceKelvoraLib
