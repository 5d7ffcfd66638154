/*
 * Plots a sample stream as a trace below or behind its sample rate and period texts, and keeps the
 * polling of that stream as short as possible. The stream parameter leads to Connect, which binds
 * the ring, takes its rate and restarts the trace; the frequencies parameter only stores values
 * and asks for another tick. One timer looks for a stream until there is one, a second one runs
 * Tick while the scope is on screen. ScheduleDisplayTicks is the one place that starts the display
 * timer, so code that changes visibility, connection or mAwaitingSamples has to call it
 * afterwards.
 */
#include "jucekelvoralib/src/widgets/displays/Oscilloscope.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/displays/OscilloscopePeriod.h"

#include "basictools/Exception.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kOscilloscopeUnit = "jucekelvoralib/src/widgets/Oscilloscope";

// Called inside the base initialiser, so a short list throws before IViewControlled receives it.
// The later uses of mIds[0] and mIds[1] rely on this check.
const std::vector<uint32_t>& CheckedOscilloscopeIds(const std::vector<uint32_t>& ids)
{
    if (ids.size() < 2)
        throw CException("[Oscilloscope] needs 2 parameters (stream, frequencies), got " + std::to_string(ids.size()),
                         kOscilloscopeUnit, __LINE__);
    return ids;
}

// Fixed, that many decimals, whatever the locale; trailing zeros dropped when asked.
std::string Decimals(float value, int decimals, bool trim)
{
    // Large enough for both precisions used here: the largest float has 39 integer digits, so a
    // sign, the point and 6 decimals make 47 characters.
    char text[64];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (end.ec != std::errc())
        return "?";
    std::string written(text, end.ptr);
    // "44.10" becomes "44.1", and "48.00" becomes "48." and then "48". Without the test for a
    // point, "100" would shrink to "1".
    if (trim && written.find('.') != std::string::npos)
    {
        written.erase(written.find_last_not_of('0') + 1);
        if (written.back() == '.')
            written.pop_back();
    }
    return written;
}
} // namespace

Oscilloscope::Oscilloscope(const std::string& name, IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& ids)
    : SmartComponent(name), IViewControlled(generator, CheckedOscilloscopeIds(ids), this), mIds(ids),
      mArrival(std::make_shared<const std::function<void()>>([this] { OnSamplesArrived(); }))
{
    SetTextColour(juce::Colour(kLabelColour));
    IParameterController* stream = GetParamController(mIds[0]);
    if (stream == nullptr || !stream->IsStreamParameter())
        throw CException("[Oscilloscope] Parameter used for stream is not a stream data.", kOscilloscopeUnit,
                         __LINE__);
    IParameterController* frequencies = GetParamController(mIds[1]);
    if (frequencies == nullptr || !frequencies->IsDataParameter())
        throw CException("[Oscilloscope] Paremeter used for frequencies data is not a data.", kOscilloscopeUnit,
                         __LINE__);
    // Only the size counts here: it fixes the length of mFrequencies, in whole floats, and the
    // values start at zero. Later updates copy into this length and never resize it.
    const void* bytes = nullptr;
    uint64_t size = 0;
    frequencies->GetData(bytes, size);
    mFrequencies.assign(static_cast<size_t>(size / sizeof(float)), 0.0f);
}

Oscilloscope::~Oscilloscope()
{
    stopTimer();
    mInitTimer.stopTimer();
}

std::vector<uint32_t> Oscilloscope::ReadParamIds(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // A list of ids wins over a single one. A single id or an empty result still reaches the
    // constructor, which rejects both since it needs two.
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    if (!params.mParamIds.empty())
        return params.mParamIds;
    if (params.mParamId != 0xFFFFFFFFu)
        return {params.mParamId};
    return {};
}

void Oscilloscope::ReadZoom(const XmlTools::Node* node)
{
    // Text without a leading number reads as 0, which flattens the trace to its middle line.
    // Without the attribute mZoom keeps its value.
    if (const XmlTools::Attribute* zoom = node->first_attribute("zoom"))
        mZoom = juce::String(std::string(zoom->value(), zoom->value_size())).getFloatValue();
}

void Oscilloscope::ReadInfoHeight(const XmlTools::Node* node, const SShared& shared)
{
    const std::pair<bool, double> height =
        UIBuilderUtils::EvaluateNumericAttribute("info-height", node, nullptr, shared.mConstants);
    // Limited as a double before the cast, because converting an out-of-range double to int is
    // undefined; NaN would pass through the limit, hence the finite test. -5 gives 0 and 24.7
    // gives 24.
    if (height.first && std::isfinite(height.second))
        SetInfoHeight(static_cast<int>(juce::jlimit(0.0, 10000.0, height.second)));
}

Oscilloscope* Oscilloscope::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // Held by a unique_ptr while the attributes are read, so that an exception there frees the
    // scope; the caller owns the released pointer.
    auto scope = std::make_unique<Oscilloscope>(name, shared.mBuilder, ReadParamIds(node, name, shared));
    scope->ReadZoom(node);
    scope->ReadInfoHeight(node, shared);
    return scope.release();
}

void Oscilloscope::UpdateAfterChildrenLoading()
{
    // Until this is set ScheduleDisplayTicks leaves the init timer alone. The default period comes
    // before Connect so that mPeriodSamples is set even when there is no stream yet.
    mLoaded = true;
    SetPeriod(kDefaultPeriod);
    // A stream bound before the editor was built is taken at once, shown or not; only a stream
    // still to come is asked for by the timer (which runs while the scope is on screen).
    Connect();
    if (!IsConnected())
        mInitTimer.startTimer(kInitIntervalMs);
}

void Oscilloscope::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // One value per pixel column, all reset to zero: the trace is flat after a layout until the
    // display is filled again.
    mDisplay.assign(static_cast<size_t>(std::max(0, getWidth())), 0.0f);
}

void Oscilloscope::NotifyShowingChanged(bool showing)
{
    if (showing)
    {
        // Ending the wait for samples lets the display timer start even if the stream stays
        // silent, so a scope shown again is not left without a tick.
        mForceRedraw = true;
        TickAgain();
    }
    ScheduleDisplayTicks();
    SmartComponent::NotifyShowingChanged(showing);
}

void Oscilloscope::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    ScheduleDisplayTicks();
}

void Oscilloscope::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    ScheduleDisplayTicks();
}

// A window mapped by its host tells its children nothing: the ticks start again at the first
// paint.
void Oscilloscope::paint(juce::Graphics& graphics)
{
    ScheduleDisplayTicks();
    SmartComponent::paint(graphics);
}

// Brings both timers in line with the current state and can be called at any time, even from each
// paint. A running timer is not started again, since that would reset its countdown and frequent
// calls could hold the tick back.
void Oscilloscope::ScheduleDisplayTicks()
{
    const bool onScreen = isShowing() && (getPeer() == nullptr || !getPeer()->isMinimised());
    if (!IsConnected() || !onScreen)
        stopTimer();
    else if (!isTimerRunning() && !mAwaitingSamples)
        startTimer(kDisplayIntervalMs);
    if (!mLoaded || IsConnected())
        return;
    if (!onScreen)
        mInitTimer.stopTimer();
    else if (!mInitTimer.isTimerRunning())
        mInitTimer.startTimer(kInitIntervalMs);
}

void Oscilloscope::RestUntilSamplesCome()
{
    // The order matters: the arrival callback is handed over only after a tick that read nothing
    // and while the timer still runs. If AwaitSamples declines, the timer simply goes on polling.
    if (!mReadNothing || !isTimerRunning() || !mStream.AwaitSamples(mArrival))
        return;
    mAwaitingSamples = true;
    stopTimer();
}

void Oscilloscope::OnSamplesArrived()
{
    GuardGui(*this, "OnSamplesArrived", [&] { TickAgain(); });
}

void Oscilloscope::TickAgain()
{
    // Cleared first, because ScheduleDisplayTicks does not start the display timer while it is
    // set.
    mAwaitingSamples = false;
    ScheduleDisplayTicks();
}

void Oscilloscope::SetPeriod(float period)
{
    // The period in seconds and its length in samples change together here; after a change of
    // mSampleRate this has to run again, even for the same period.
    mPeriod = period;
    mPeriodSamples = OscilloscopePeriodSamples(period, mSampleRate);
}

void Oscilloscope::ChoosePeriod()
{
    const std::optional<float> chosen = ChooseOscilloscopePeriod(mFrequencies, mSampleRate, mPeriodScratch);
    // Without a usable frequency the period stays, counted at the current rate.
    SetPeriod(chosen ? *chosen : mPeriod);
}

void Oscilloscope::RestartTrace()
{
    // Room for two periods and 4 samples more: 480 samples per period give 964. It uses
    // mPeriodSamples, so the period must be chosen first.
    mHistoryLimit = 2 * mPeriodSamples + 4;
    mSearchStart = 0;
}

void Oscilloscope::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        if (paramId == mIds[0])
        {
            Connect();
        }
        else if (paramId == mIds[1])
        {
            IParameterController* controller = GetParamController(mIds[1]);
            const void* bytes = nullptr;
            uint64_t size = 0;
            if (controller != nullptr)
                controller->GetData(bytes, size);
            // The smaller of the two sizes, in whole floats: with 8 frequencies held, 12 bytes
            // replace the first 3 and leave the other 5 as they were. Null data copies nothing.
            const size_t count = bytes == nullptr ? 0 : std::min<size_t>(mFrequencies.size(), size / sizeof(float));
            if (count != 0)
                std::memcpy(mFrequencies.data(), bytes, count * sizeof(float));
            mFrequenciesChanged = true;
            // The new period is taken at a tick.
            TickAgain();
        }
    });
}

void Oscilloscope::Connect()
{
    // Without a record the method returns below with the display timer stopped and the trace data
    // untouched.
    stopTimer();
    // A new record or ring is read at once.
    mAwaitingSamples = false;
    mReadNothing = false;
    IParameterController* controller = GetParamController(mIds[0]);
    WrapperLib::FeedbackRingBuffer* record = controller == nullptr ? nullptr : controller->GetFeedbackStream();
    if (record == nullptr)
        return;
    mStream.Bind(record);
    const float rate = mStream.GetSampleRate();
    if (rate > 0.0f)
    {
        // Each step needs the one before: the period is chosen from the rate, and the history
        // limit from the period. The old history goes because it was recorded at another rate or
        // from another ring. A rate of zero or less skips all this and keeps the previous values.
        mSampleRate = rate;
        mHistory.clear();
        mHistoryConsumed = false;
        ChoosePeriod();
        RestartTrace();
    }
    mLastReadTime = mClock();
    ScheduleDisplayTicks();
}

void Oscilloscope::InitTimer::timerCallback()
{
    GuardGui(mOwner, "InitTimer", [&] {
        // Connecting does not stop this timer, as ScheduleDisplayTicks returns early once
        // connected; it stops itself at the next call. Until then each call retries through the
        // same path as a change of the stream parameter.
        if (mOwner.IsConnected())
            stopTimer();
        else
            mOwner.OnParamValueChanged(mOwner.mIds[0]);
    });
}

void Oscilloscope::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        // The tick comes first, so the decision to rest rests on the newest read. If Tick throws,
        // the rest is skipped and the timer keeps running.
        Tick();
        RestUntilSamplesCome();
    });
}

void Oscilloscope::OnDisplayChanged()
{
    repaint();
}

std::string Oscilloscope::GetSampleRateText() const
{
    // 44100 reads "44.1 kHz" in the strip and "Sample rate : 44100.000000 Hz" without one.
    if (mInfoHeight > 0)
        return Decimals(mSampleRate / 1000.0f, 2, true) + " kHz";
    return "Sample rate : " + Decimals(mSampleRate, 6, false) + " Hz";
}

std::string Oscilloscope::GetPeriodText() const
{
    if (mInfoHeight > 0)
        return "Period " + Decimals(mPeriod * 1000.0f, 2, false) + " ms";
    return "Period : " + Decimals(mPeriod, 6, false) + " s";
}

juce::Rectangle<int> Oscilloscope::GetTraceArea() const
{
    // A strip taller than the widget is cut to its height: 40 in a widget 30 high gives a trace
    // area of height 0, and PaintBackground then draws no trace.
    const int top = std::min(mInfoHeight, getHeight());
    return {0, top, getWidth(), getHeight() - top};
}

void Oscilloscope::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    graphics.setColour(GetTextColour());
    graphics.setFont(GetFont());
    if (mInfoHeight > 0)
    {
        const juce::Rectangle<int> strip(4, 0, std::max(0, getWidth() - 8), mInfoHeight);
        graphics.drawText(GetSampleRateText(), strip, juce::Justification::centredLeft, true);
        graphics.drawText(GetPeriodText(), strip, juce::Justification::centredRight, true);
    }
    else
    {
        graphics.drawText(GetSampleRateText(), juce::Rectangle<int>(10, 10, 300, 30), juce::Justification::topLeft,
                          true);
        graphics.drawText(GetPeriodText(), juce::Rectangle<int>(10, 40, 300, 30), juce::Justification::topLeft, true);
    }
    const int width = getWidth();
    const juce::Rectangle<int> area = GetTraceArea();
    if (width < 1 || area.getHeight() < 1)
        return;
    // A zoomed trace stays out of the info strip.
    const juce::Graphics::ScopedSaveState clip(graphics);
    graphics.reduceClipRegion(area);
    const int half = area.getHeight() / 2;
    const int middle = area.getY() + half;
    juce::Path trace;
    trace.preallocateSpace(3 * width + 3);
    trace.startNewSubPath(0.0f, static_cast<float>(middle));
    // The display buffer follows the last layout and may differ from the current width, so the
    // shorter one bounds the loop. The last column gets no point of its own.
    const int columns = std::min(width, static_cast<int>(mDisplay.size()));
    for (int i = 0; i + 1 < columns; ++i)
    {
        // Far outside the box at most, so that the conversion is defined.
        const float v = -mDisplay[static_cast<size_t>(i)] * static_cast<float>(half) * mZoom;
        // A NaN or infinite sample is drawn on the middle line; the limit alone would let NaN
        // through to the int cast.
        const float y = std::isfinite(v) ? juce::jlimit(-1.0e6f, 1.0e6f, v) : 0.0f;
        trace.lineTo(static_cast<float>(i), static_cast<float>(static_cast<int>(y) + middle));
    }
    graphics.setColour(juce::Colour(kTraceColour));
    graphics.strokePath(trace, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateOscilloscope(const SWidgetArgs& args)
{
    // Wrong parameters leave here as the constructor's CException, not as a null pointer.
    return Oscilloscope::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
