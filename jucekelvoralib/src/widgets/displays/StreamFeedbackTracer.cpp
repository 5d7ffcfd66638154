/*
 * Builds a tracer from an XML node and keeps a fixed-length history of recent samples for each
 * feedback stream. Create checks the attributes and constructs the widget,
 * UpdateAfterChildrenLoading binds the streams and lets the timer run, and the ticks then have
 * Intake move samples from the rings into the histories. Intake and the drawing code share
 * mPendingColumns, the number of columns still to compute; a new layout or new histories set it to
 * the full width.
 */
#include "jucekelvoralib/src/widgets/displays/StreamFeedbackTracer.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
namespace TracerNames = WidgetBatchNames::TracerNames;
namespace TracerUtils = DeclarativeUI::UIBuilderUtils;

namespace
{
const char* const kTracerUnit = "jucekelvoralib/src/widgets/StreamFeedbackTracer";

std::string TracerTooBig(const std::string& name, const std::string& value, const std::string& maximum)
{
    return "attribute " + name + " too big: " + value + " (max " + maximum + ")";
}
} // namespace

// Index k means the same stream in all the vectors here and in mRoleParamIds, so the parameters
// must come in stream order, audio before value. Throws when a parameter has no controller or is
// not a stream.
StreamFeedbackTracer::StreamFeedbackTracer(const std::string& name,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const ParamAttributesWithExpectedNames& parameters,
                                           std::size_t audioStreams, std::size_t valueStreams, float seconds)
    : DeclarativeUI::SmartComponent(name), DeclarativeUI::IViewControlledWithParamList(generator, this, parameters),
      mHistories(audioStreams + valueStreams), mStreams(audioStreams + valueStreams), mAudioStreams(audioStreams),
      mValueStreams(valueStreams), mSeconds(seconds), mColours(audioStreams + valueStreams, juce::Colour(0x00FFFFFFu)),
      mVertices(audioStreams + valueStreams), mColumnPoints(audioStreams + valueStreams)
{
    // The root view's OpenGL pass draws it.
    mOpenGLRendered = true;
    for (uint32_t id : mRoleParamIds)
    {
        IParameterController* controller = GetParamController(id);
        if (controller == nullptr || !controller->IsStreamParameter())
            throw CException("StreamFeedbackTracer : " + (controller == nullptr ? std::string() : controller->GetName()) +
                                 " param must be a stream data.",
                             kTracerUnit, __LINE__);
    }
}

StreamFeedbackTracer::~StreamFeedbackTracer()
{
    // Members are destroyed before the Timer base, so the timer is stopped while what
    // timerCallback uses still exists.
    stopTimer();
}

StreamFeedbackTracer* StreamFeedbackTracer::Create(const XmlTools::Node* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const SParameterAttribute record =
        DeclarativeUI::ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = TracerUtils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                      shared.mPredefinedStyles,
                                                                      shared.mStringConstants);
    const float seconds =
        TracerUtils::GetFloatAttribute(TracerNames::kSecondsShown, node, style, 3.0f, shared.mConstants, kMaxSeconds);
    // Each second of every stream is a history of floats at the stream's rate.
    if (!(seconds > 0.0f))
        throw CException(name + ": Parameter nb-seconds-shown must be positive.", kTracerUnit, __LINE__);
    const std::size_t audio = TracerUtils::CheckAttributeRange<std::size_t>(TracerNames::kAudioStreams, node, style, 0,
                                                                            shared.mConstants, kMaxStreams);
    const std::size_t values = TracerUtils::CheckAttributeRange<std::size_t>(TracerNames::kValueStreams, node, style, 0,
                                                                             shared.mConstants, kMaxStreams);
    if (audio + values == 0)
        throw CException(name + ": You must specify at least one stream", kTracerUnit, __LINE__);
    // Each count may pass its own check while the sum does not: 10 audio and 10 value streams make
    // 20, over the limit of 16.
    if (audio + values > kMaxStreams)
        throw CException(TracerTooBig("nb-audio-streams + nb-val-streams", std::to_string(audio + values),
                                      std::to_string(kMaxStreams)),
                         kTracerUnit, __LINE__);
    // Audio names come first, then value names counted from 0 again: two audio streams and one
    // value stream give AudioStream0, AudioStream1, ValStream0. IsAudioStream relies on this
    // order.
    ParamAttributesWithExpectedNames parameters{{}, record.mParamNames, record.mParamIds};
    for (std::size_t k = 0; k < audio; ++k)
        parameters.mExpectedNames.push_back("AudioStream" + std::to_string(k));
    for (std::size_t k = 0; k < values; ++k)
        parameters.mExpectedNames.push_back("ValStream" + std::to_string(k));
    // Held by a unique_ptr until the end, so that a throw while the remaining attributes are read
    // frees the widget. The caller owns the released pointer.
    auto tracer = std::make_unique<StreamFeedbackTracer>(name, shared.mBuilder, parameters, audio, values, seconds);
    const std::pair<bool, double> bipolar =
        TracerUtils::EvaluateNumericAttribute(TracerNames::kBipolar, node, style, shared.mConstants);
    tracer->mBipolar = bipolar.first && bipolar.second != 0.0;
    KColour* colours = CSingleton<KColour>::Instance();
    for (std::size_t k = 0; k < audio + values; ++k)
    {
        const bool isAudio = k < audio;
        const std::string attribute =
            (isAudio ? "AudioStream" + std::to_string(k) : "ValStream" + std::to_string(k - audio)) + "-color";
        tracer->mColours[k] = colours->GetColourAttributeOr(
            attribute, node, style, juce::Colour(isAudio ? 0xFFFFE4C4u : 0xFFFF0000u), shared);
    }
    return tracer.release();
}

// Bind calls ScheduleTicks, which keeps the timer stopped until mLoaded is set, so ticks begin
// only after the whole loop. A stream that has no ring yet can still be bound later through
// OnParamValueChanged.
void StreamFeedbackTracer::UpdateAfterChildrenLoading()
{
    for (std::size_t k = 0; k < mRoleParamIds.size(); ++k)
        Bind(k);
    mLoaded = true;
    ScheduleTicks();
}

void StreamFeedbackTracer::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        const auto found = std::find(mRoleParamIds.begin(), mRoleParamIds.end(), paramId);
        if (found != mRoleParamIds.end())
            Bind(static_cast<std::size_t>(found - mRoleParamIds.begin()));
    });
}

// Attaches stream k to its parameter's current ring; without a controller or a ring the stream
// stays as it was. One rate serves all streams, so a ring with another positive rate restarts all
// the histories.
void StreamFeedbackTracer::Bind(std::size_t k)
{
    IParameterController* controller = GetParamController(mRoleParamIds[k]);
    WrapperLib::FeedbackRingBuffer* record = controller == nullptr ? nullptr : controller->GetFeedbackStream();
    if (record == nullptr)
        return;
    mStreams[k].Bind(record);
    // Grows to the largest ring seen and does not shrink; Intake takes its size as the upper bound
    // of one read.
    mReadBuffer.resize(std::max(mReadBuffer.size(), mStreams[k].GetCapacity()));
    const float rate = mStreams[k].GetSampleRate();
    if (rate > 0.0f && rate != mSampleRate)
    {
        mSampleRate = rate;
        ResizeHistories();
    }
    ScheduleTicks();
}

void StreamFeedbackTracer::ResizeHistories()
{
    const std::size_t streams = mHistories.size();
    auto capacity = static_cast<std::size_t>(mSeconds * mSampleRate);
    // Shortens the time shown instead of failing: 16 streams of 60 s at 48000 Hz need 46080000
    // samples, so each gets 1048576, about 21.8 s.
    if (capacity * streams > kMaxTotalSamples)
    {
        capacity = kMaxTotalSamples / streams;
        const float seconds = static_cast<float>(capacity) / mSampleRate;
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "streamfeedbacktracer ", getName().toStdString(),
                                          ": ", std::to_string(mSeconds), " s of ", std::to_string(streams),
                                          " streams at ", std::to_string(mSampleRate), " Hz do not fit; showing ",
                                          std::to_string(seconds), " s");
        mSeconds = seconds;
    }
    // Filled to capacity with zeros, so size equals capacity from the start and new samples enter
    // at the right edge.
    for (TracerHistory& history : mHistories)
        history.assign(capacity, capacity, 0.0f);
    mPendingColumns = static_cast<std::size_t>(std::max(0, getWidth()));
}

bool StreamFeedbackTracer::AllBound() const
{
    return std::all_of(mStreams.begin(), mStreams.end(), [](const FeedbackStreamReader& s) { return s.IsBound(); });
}

// Ticks while loaded and on screen only: every 20 ms once a stream is bound, every 100 ms
// before.
void StreamFeedbackTracer::ScheduleTicks()
{
    const bool onScreen = isShowing() && (getPeer() == nullptr || !getPeer()->isMinimised());
    if (!mLoaded || !onScreen)
    {
        stopTimer();
        return;
    }
    const bool any = std::any_of(mStreams.begin(), mStreams.end(), [](const FeedbackStreamReader& s) { return s.IsBound(); });
    const int interval = any ? kTickIntervalMs : kWaitIntervalMs;
    // startTimer restarts the countdown, and paint comes here often; restarting a timer that
    // already has the right interval would keep pushing the next tick back.
    if (!isTimerRunning() || getTimerInterval() != interval)
        startTimer(interval);
}

void StreamFeedbackTracer::visibilityChanged()
{
    DeclarativeUI::SmartComponent::visibilityChanged();
    ScheduleTicks();
}

void StreamFeedbackTracer::paint(juce::Graphics& graphics)
{
    // Showing a parent again does not call visibilityChanged on this component, but it does paint
    // it, and that restarts a stopped timer.
    ScheduleTicks();
    DeclarativeUI::SmartComponent::paint(graphics);
}

void StreamFeedbackTracer::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        if (!AllBound())
            return;
        Intake();
        repaint();
        RequestOpenGLRepaint();
    });
}

std::size_t StreamFeedbackTracer::GetHistorySize() const
{
    // ResizeHistories gives all histories one capacity, so the first speaks for the rest. It is 0
    // until a rate is known.
    return mHistories.empty() ? 0 : mHistories.front().capacity();
}

std::size_t StreamFeedbackTracer::GetSamplesPerColumn() const
{
    const int width = getWidth();
    if (width <= 0)
        return 0;
    // Cut to a whole number: 144000 samples over 700 columns give 205. A result of 0 at a positive
    // width tells Intake that there are fewer samples than columns.
    return static_cast<std::size_t>(static_cast<float>(GetHistorySize()) / static_cast<float>(width));
}

void StreamFeedbackTracer::Intake()
{
    const auto width = static_cast<std::size_t>(std::max(0, getWidth()));
    // A replaced ring (a new rate) is bound again, as a new parameter value does.
    for (std::size_t k = 0; k < mStreams.size(); ++k)
        if (mStreams[k].IsStale())
            Bind(k);
    const std::size_t capacity = GetHistorySize();
    if (capacity == 0 || width == 0 || !AllBound())
        return;
    // The stream with the least data limits them all, so that the histories advance together and
    // their columns stay aligned in time.
    std::size_t readable = mReadBuffer.size();
    for (const FeedbackStreamReader& stream : mStreams)
        readable = std::min(readable, stream.GetReadAvailable());
    const std::size_t perColumn = GetSamplesPerColumn();
    std::size_t columns = 0;
    if (perColumn == 0)
    {
        // Fewer samples than columns: every column is interpolated again.
        columns = width;
    }
    else
    {
        // Leaves a partial column in the rings for a later tick: 500 readable samples at 180 per
        // column move 360 and leave 140.
        columns = readable / perColumn;
        readable = columns * perColumn;
    }
    if (readable == 0)
        return;
    for (std::size_t k = 0; k < mStreams.size(); ++k)
    {
        std::size_t taken = 0;
        if (!mStreams[k].Read(mReadBuffer.data(), readable, taken))
        {
            // The ring was replaced (a new rate): bind again, as a new parameter value does.
            Bind(k);
            return;
        }
        if (taken == 0)
            continue;
        // A short read is padded with zeros, so this history still moves on by readable samples
        // like the others.
        std::fill(mReadBuffer.begin() + static_cast<std::ptrdiff_t>(taken),
                  mReadBuffer.begin() + static_cast<std::ptrdiff_t>(readable), 0.0f);
        // Full at its capacity: each new sample drops the oldest.
        for (std::size_t i = 0; i < readable; ++i)
            mHistories[k].push_back(mReadBuffer[i]);
    }
    // Adds up over the ticks until a frame consumes it; beyond the full width there is nothing
    // more to recompute.
    mPendingColumns = std::min(width, mPendingColumns + columns);
}

void StreamFeedbackTracer::LayoutChildren()
{
    DeclarativeUI::SmartComponent::LayoutChildren();
    const auto width = static_cast<std::size_t>(std::max(0, getWidth()));
    mAmplitude = 0.9f * static_cast<float>(getHeight());
    mPendingColumns = width;
    for (std::size_t k = 0; k < mColumnPoints.size(); ++k)
    {
        // UpdateTracerColumns does nothing unless these sizes match the width exactly. The points
        // are zeroed here, which is why all columns were marked pending above.
        mColumnPoints[k].assign(IsAudioStream(k) ? 2 * width : width, {0.0f, 0.0f});
        // The outline has 2 * width points and one more that closes it, with two coordinates each:
        // 4 * width + 2. Reserving here spares the frames an allocation.
        if (IsAudioStream(k))
            mVertices[k].reserve(4 * width + 2);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Both args.mShared and args.mElement are dereferenced on this path, so neither may be null.
SmartComponent* CreateStreamFeedbackTracer(const SWidgetArgs& args)
{
    return StreamFeedbackTracer::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
