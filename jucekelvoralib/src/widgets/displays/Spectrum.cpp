/*
 * Collects samples from a stream, transforms them window by window and keeps the latest magnitudes
 * for drawing. A timer drives it: a tick without a stream tries Bind, a tick with one runs
 * Analyse, which fills mFrame and passes each full window to AnalyseWindow. ComputeCurve later
 * turns the magnitudes into points. ScheduleTicks alone starts the timer, so changes of
 * visibility, binding or sample arrival go through it, and nothing ticks until
 * InitAfterAllGUILoaded has set mLoaded.
 */
#include "jucekelvoralib/src/widgets/displays/Spectrum.h"

#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Singleton.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
namespace SpectrumNames = WidgetBatchNames::SpectrumNames;
namespace SpectrumUtils = DeclarativeUI::UIBuilderUtils;

namespace
{
const char* const kSpectrumUnit = "jucekelvoralib/src/widgets/Spectrum";
// Samples per millisecond of the hop, whatever the stream's rate.
constexpr float kSamplesPerMs = 44.100002f;
} // namespace

// Throws unless the parameter has a controller and is a stream. The closing Configure sizes the
// buffers for the default window, so the object is consistent even before Create applies the
// attributes.
Spectrum::Spectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId)
    : DeclarativeUI::SmartComponent(name), DeclarativeUI::IViewControlled(generator, paramId, this), mParamId(paramId),
      mArrival(std::make_shared<const std::function<void()>>([this] {
          GuardGui(*this, "OnSamplesArrived", [&] {
              // Cleared first, because ScheduleTicks returns early for a bound stream while this
              // flag is set.
              mAwaitingSamples = false;
              ScheduleTicks();
          });
      }))
{
    // The root view's OpenGL pass draws it.
    mOpenGLRendered = true;
    IParameterController* controller = GetParamController(paramId);
    if (controller == nullptr || !controller->IsStreamParameter())
        throw CException("Spectrum : " + (controller == nullptr ? std::string() : controller->GetName()) +
                             " param must be a stream data.",
                         kSpectrumUnit, __LINE__);
    RegisterSlot(SpectrumNames::kSetSpectrumColor, DeclarativeUI::e_void_string,
                 DeclarativeUI::SlotOf<DeclarativeUI::e_void_string>([this](const std::string& text) {
                     GuardGui(*this, SpectrumNames::kSetSpectrumColor, [&] { SetSpectrumColour(text); });
                 }));
    Configure(mWindowSize, mHopMs);
}

Spectrum::~Spectrum()
{
    // Stopped here, while the members still exist: the Timer base is destroyed only after them.
    stopTimer();
}

Spectrum* Spectrum::Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const SParameterAttribute params = DeclarativeUI::ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // The first id of a list wins over the single id; 0xFFFFFFFF means that none was given.
    const uint32_t id = params.mParamIds.empty() ? params.mParamId : params.mParamIds.front();
    if (id == 0xFFFFFFFFu)
        throw CException(name + ": Stream parameter ID is mandatory.", kSpectrumUnit, __LINE__);
    // Attribute errors below throw, and the unique_ptr then frees the half-configured widget.
    auto spectrum = std::make_unique<Spectrum>(name, shared.mBuilder, id);
    const XmlTools::Node* style = SpectrumUtils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    KColour* colours = CSingleton<KColour>::Instance();
    spectrum->mSpectrumColour =
        colours->GetColourAttributeOr(SpectrumNames::kSpectrumColor, node, style, juce::Colour(0xFFFFE4C4u), shared);
    spectrum->mGridColour =
        colours->GetColourAttributeOr(SpectrumNames::kGridColor, node, style, juce::Colour(0xFF4F4F4Fu), shared);
    spectrum->mGridHighlightColour = colours->GetColourAttributeOr(SpectrumNames::kGridHighlightColor, node, style,
                                                                   juce::Colour(0xFF717171u), shared);
    const auto windowSize = static_cast<uint64_t>(SpectrumUtils::CheckAttributeRange<size_t>(
        SpectrumNames::kWindowSizeSamples, node, style, 16384, shared.mConstants, kMaxWindowSize));
    const float hopMs =
        SpectrumUtils::GetFloatAttribute(SpectrumNames::kHopSizeMs, node, style, -1.0f, shared.mConstants, FLT_MAX);
    spectrum->mAutoScale =
        SpectrumUtils::GetBoolAttribute(SpectrumNames::kDbAutoScale, node, style, false, shared.mConstants);
    if (spectrum->mAutoScale)
    {
        // An inverted range stands for "no data yet": an ordinary level lies below this minimum
        // and above this maximum, so it can replace both ends.
        spectrum->mMinDb = FLT_MAX;
        spectrum->mMaxDb = -FLT_MAX;
    }
    else
    {
        spectrum->mMinDb =
            SpectrumUtils::GetFloatAttribute(SpectrumNames::kMinDb, node, style, -160.0f, shared.mConstants, FLT_MAX);
        spectrum->mMaxDb =
            SpectrumUtils::GetFloatAttribute(SpectrumNames::kMaxDb, node, style, 0.0f, shared.mConstants, FLT_MAX);
    }
    const std::string axis =
        SpectrumUtils::GetStringAttribute(SpectrumNames::kFrequencyAxis, node, style, shared.mStringConstants,
                                          std::string(WidgetBatchNames::kFrequencyAxisLog));
    // A power of two shares no bit with its predecessor, while 24 & 23 is 16 and is refused. Zero
    // passes this test and is caught by the minimum below.
    if ((windowSize & (windowSize - 1)) != 0)
        throw CException(name + ": Parameter window-size-samples must be a power of two.", kSpectrumUnit, __LINE__);
    // The window divides by N - 1 and the transform needs an order of a few bits.
    if (windowSize < kMinWindowSize)
        throw CException(name + ": Parameter window-size-samples must be at least 16.", kSpectrumUnit, __LINE__);
    if (axis != WidgetBatchNames::kFrequencyAxisLog && axis != WidgetBatchNames::kFrequencyAxisLin)
        throw CException(name + ": Parameter frequency-axis has unknown value: " + axis + ". Can only be log or lin",
                         kSpectrumUnit, __LINE__);
    spectrum->mLogarithmic = axis == WidgetBatchNames::kFrequencyAxisLog;
    spectrum->Configure(windowSize, hopMs);
    return spectrum.release();
}

// Starts the analysis afresh: collected samples and the last spectrum are dropped, while the
// stream binding, the dB range and the analysis count stay. The size is checked before any member
// changes, so a throw leaves the previous configuration whole.
void Spectrum::Configure(uint64_t windowSize, float hopMs)
{
    if ((windowSize & (windowSize - 1)) != 0 || windowSize < kMinWindowSize || windowSize > kMaxWindowSize)
        throw CException(getName().toStdString() + ": window size " + std::to_string(windowSize) + " out of range",
                         kSpectrumUnit, __LINE__);
    mWindowSize = windowSize;
    mHopMs = hopMs;
    const std::size_t n = static_cast<std::size_t>(windowSize);
    // A hop of a fraction of a sample is still one sample.
    mHopSamples = hopMs <= 0.0f ? windowSize
                                : std::clamp<uint64_t>(static_cast<uint64_t>(hopMs * kSamplesPerMs), 1, windowSize);
    mFrame.assign(2 * n, 0.0f);
    // The transform works in 2N floats; the magnitudes read are the first N / 2 + 1 of them.
    mMagnitudes.assign(n, 0.0f);
    mFill = 0;
    mHasSpectrum = false;
    // The exponent of the size, such as 14 for 16384.
    mOrder = static_cast<int>(std::log2(static_cast<double>(windowSize)));
    // The transform's tables and the window are made for the first window analysed: an editor
    // opens with its spectrum idle, and the widget is configured twice while it is built.
    mFFT.reset();
    mWindow.clear();
    SizeOverlap();
}

// Called by AnalyseWindow when mFFT is null, which is how Configure marks the tables as out of
// date. The window rises from 0 at the first sample to about 1 in the middle and falls back to
// about 0 at the last.
void Spectrum::MakeTransform()
{
    const std::size_t n = static_cast<std::size_t>(mWindowSize);
    mFFT = std::make_unique<juce::dsp::FFT>(mOrder);
    mWindow.resize(n);
    const float c = 6.2831855f / static_cast<float>(n - 1);
    for (std::size_t j = 0; j < n; ++j)
        mWindow[j] = 0.5f - 0.5f * std::cos(c * static_cast<float>(j));
}

// Holds the samples that two successive windows share: 12 for a window of 16 and a hop of 4, none
// when the hop is the whole window.
void Spectrum::SizeOverlap()
{
    mOverlap.assign(static_cast<std::size_t>(mWindowSize - mHopSamples), 0.0f);
}

void Spectrum::SetSpectrumColour(const std::string& text)
{
    mSpectrumColour = juce::Colour(ParseSpectrumColour(text));
    // Both requests are made because the curve may be drawn by the ordinary paint or by the OpenGL
    // pass.
    repaint();
    RequestOpenGLRepaint();
}

void Spectrum::mouseDown(const juce::MouseEvent&)
{
    GuardGui(*this, "mouseDown", [&] {
        // With a fixed range a click must not discard the configured limits.
        if (!mAutoScale)
            return;
        mMinDb = FLT_MAX;
        mMaxDb = -FLT_MAX;
        repaint();
        RequestOpenGLRepaint();
    });
}

void Spectrum::UpdateAfterChildrenLoading()
{
    // Takes the same path as a new parameter value, so the first binding needs no code of its own.
    OnParamValueChanged(mParamId);
}

void Spectrum::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent*)
{
    // Must precede the call, which would otherwise stop the timer instead of starting it.
    mLoaded = true;
    ScheduleTicks();
}

void Spectrum::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        if (paramId == mParamId)
            Bind();
    });
}

// Attaches to the controller's current stream and restarts the ticks. Without a record any earlier
// binding is kept; if there is none, ScheduleTicks goes on polling.
void Spectrum::Bind()
{
    stopTimer();
    // A new record or ring is read at once.
    mAwaitingSamples = false;
    mReadNothing = false;
    IParameterController* controller = GetParamController(mParamId);
    WrapperLib::FeedbackRingBuffer* record = controller == nullptr ? nullptr : controller->GetFeedbackStream();
    if (record != nullptr)
    {
        // Bound before the rate is asked for, since the rate comes from the stream.
        mStream.Bind(record);
        SetRate(mStream.GetSampleRate());
    }
    ScheduleTicks();
}

void Spectrum::SetRate(float rate)
{
    // A zero, negative or NaN rate fails the first test and leaves the last good rate and its axis
    // in place.
    if (rate > 0.0f && rate != mSampleRate)
    {
        mSampleRate = rate;
        mAxis = MakeSpectrumAxis(mLogarithmic, mSampleRate, static_cast<float>(getWidth()));
    }
    // Sized at every binding, whatever the rate: the first full window copies into it.
    if (mOverlap.size() != mWindowSize - mHopSamples)
        SizeOverlap();
}

// Ticks while loaded and on screen only: bound, every 10 ms while samples come (a tick that
// read nothing rests them until the producer pushes again); before the stream's record exists,
// a poll for it.
void Spectrum::ScheduleTicks()
{
    const bool onScreen = isShowing() && (getPeer() == nullptr || !getPeer()->isMinimised());
    if (!mLoaded || !onScreen)
    {
        stopTimer();
        return;
    }
    // The timer stays stopped during a rest; mArrival or Bind clears the flag and calls here
    // again.
    if (mStream.IsBound() && mAwaitingSamples)
        return;
    const int interval = mStream.IsBound() ? kTickIntervalMs : kPollIntervalMs;
    // startTimer on a running timer restarts its countdown. As every paint comes through here,
    // frequent paints could otherwise keep putting off the next tick.
    if (!isTimerRunning() || getTimerInterval() != interval)
        startTimer(interval);
}

void Spectrum::RestUntilSamplesCome()
{
    // AwaitSamples comes last, so a wake-up is requested only when the tick found nothing and the
    // timer is still running. If it returns false, the ticks go on.
    if (!mReadNothing || !isTimerRunning() || !mStream.AwaitSamples(mArrival))
        return;
    mAwaitingSamples = true;
    stopTimer();
}

void Spectrum::NotifyShowingChanged(bool showing)
{
    ScheduleTicks();
    DeclarativeUI::SmartComponent::NotifyShowingChanged(showing);
}

void Spectrum::visibilityChanged()
{
    DeclarativeUI::SmartComponent::visibilityChanged();
    ScheduleTicks();
}

void Spectrum::paint(juce::Graphics& graphics)
{
    // A window mapped by its host tells its children nothing: the ticks start again here.
    ScheduleTicks();
    DeclarativeUI::SmartComponent::paint(graphics);
}

void Spectrum::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        if (!mStream.IsBound())
        {
            // A successful Bind also changes the interval from 100 ms to 10 ms; the samples are
            // read from the next tick on.
            Bind();
            return;
        }
        if (Analyse())
        {
            repaint();
            RequestOpenGLRepaint();
        }
        RestUntilSamplesCome();
    });
}

// Reads up to the free part of the frame, analyses when it is full and repeats until a read takes
// nothing. With a window of 16 and a hop of 4, mFill drops from 16 to 12, so four new samples
// complete the next window. One call can therefore analyse several windows, of which only the last
// spectrum remains.
bool Spectrum::Analyse()
{
    mReadNothing = false;
    if (!mStream.IsBound())
        return false;
    bool analysed = false;
    bool tookAny = false;
    const std::size_t n = static_cast<std::size_t>(mWindowSize);
    for (;;)
    {
        std::size_t taken = 0;
        if (!mStream.Read(mFrame.data() + mFill, n - static_cast<std::size_t>(mFill), taken))
        {
            // The ring was replaced (a new rate): bind again, as a new parameter value does.
            Bind();
            // Windows completed before the ring was replaced still count, so the caller repaints
            // for them.
            return analysed;
        }
        if (taken == 0)
        {
            // Set only if the very first read was empty. A tick that took samples is followed by
            // another tick, not by a rest.
            mReadNothing = !tookAny;
            return analysed;
        }
        tookAny = true;
        mFill += taken;
        if (mFill >= n)
        {
            AnalyseWindow();
            analysed = true;
        }
    }
}

void Spectrum::AnalyseWindow()
{
    if (mFFT == nullptr)
        MakeTransform();
    const std::size_t n = static_cast<std::size_t>(mWindowSize);
    const std::size_t hop = static_cast<std::size_t>(mHopSamples);
    // The tail is saved first, because the windowing and the transform below overwrite the frame
    // in place.
    std::copy(mFrame.begin() + static_cast<std::ptrdiff_t>(hop), mFrame.begin() + static_cast<std::ptrdiff_t>(n),
              mOverlap.begin());
    float sum = 0.0f;
    for (std::size_t j = 0; j < n; ++j)
    {
        mFrame[j] *= mWindow[j];
        sum += mFrame[j];
    }
    // A windowed sum of exactly zero, as silence gives, counts as no spectrum: the transform is
    // skipped and ComputeCurve returns no points, whatever mMagnitudes still holds.
    mHasSpectrum = sum != 0.0f;
    if (mHasSpectrum)
    {
        mFFT->performFrequencyOnlyForwardTransform(mFrame.data());
        std::copy_n(mFrame.begin(), n, mMagnitudes.begin());
    }
    // The saved tail, without the window applied, becomes the start of the next frame. Samples
    // between it and n are stale, but new reads replace them before the next analysis.
    std::copy(mOverlap.begin(), mOverlap.end(), mFrame.begin());
    // The upper half was the transform's working space and goes back to the zeros that Configure
    // put there.
    std::fill(mFrame.begin() + static_cast<std::ptrdiff_t>(n), mFrame.end(), 0.0f);
    // mFill equals n here, as Analyse never reads past the window, so it becomes the overlap's
    // size.
    mFill -= hop;
    ++mAnalysisCount;
}

void Spectrum::LayoutChildren()
{
    DeclarativeUI::SmartComponent::LayoutChildren();
    const auto width = static_cast<std::size_t>(std::max(0, getWidth()));
    mPoints.clear();
    mPoints.reserve(width);
    // Room is reserved at layout, 1208 entries for a width of 300, to spare the drawing from
    // growing the list.
    mVertices.reserve(4 * width + 8);
    // The axis depends on the width as well as the rate, so it is rebuilt here and in SetRate.
    mAxis = MakeSpectrumAxis(mLogarithmic, mSampleRate, static_cast<float>(width));
}

// Refills mPoints from the magnitudes on each call. The drawing code scales the returned points
// from dB to heights in place, so it must call this again for each frame and must not reuse an
// earlier result. The reference shows whatever the latest call or layout left there.
const std::vector<juce::Point<float>>& Spectrum::ComputeCurve()
{
    if (mHasSpectrum)
        SpectrumCurve(mAxis, mMagnitudes.data(), static_cast<std::size_t>(mWindowSize), mAutoScale, mMinDb, mMaxDb,
                      mPoints);
    else
        mPoints.clear();
    return mPoints;
}

float Spectrum::GetFontHeight() const
{
    return GetFont().getHeight();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSpectrum(const SWidgetArgs& args)
{
    // Create has released its unique_ptr, so the caller takes over the raw pointer.
    return Spectrum::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
