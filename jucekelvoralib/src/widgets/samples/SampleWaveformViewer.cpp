// The waveform viewer's construction from the layout, its deferred loads, the grow-in, and the
// geometry it keeps up to date on the message thread.

#include "jucekelvoralib/src/widgets/samples/SampleWaveformViewer.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/xy/TwoParamIds.h"
#include "jucekelvoralib/src/widgets/samples/SampleWidgetNames.h"
#include "jucekelvoralib/src/widgets/samples/ZoomAnnouncement.h"

#include "basictools/Log.h"
#include "basictools/SndfileHandle.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
namespace Names = SampleWidgetNames;

namespace
{
constexpr double kWaveformPi = 3.14159265358979323846;
} // namespace

// Signals are registered by the address of their member, and the slot's lambda captures this, so
// both are tied to this one object. NewZoom runs inside GuardGui here, which is why NewZoom itself
// has no guard.
SampleWaveformViewer::SampleWaveformViewer(const std::string& name, IParameterControllerGenerator* generator,
                                           const std::vector<uint32_t>& paramIds, juce::Colour curveColour,
                                           juce::Colour glowColour)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mCurveColour(curveColour),
      mGlowColour(glowColour)
{
    // The root view's OpenGL pass draws it.
    mOpenGLRendered = true;
    RegisterSignal(std::string(Names::kZoomChanged), e_void_double_double, &mZoomChanged);
    RegisterSignal(std::string(Names::kLengthChanged), e_void_double, &mLengthChanged);
    RegisterSignal(std::string(Names::kSampleLength), e_void_int, &mSampleLength);
    RegisterSignal(std::string(Names::kEmptySample), e_void_int, &mEmptySample);
    RegisterSignal(std::string(Names::kClickOnEmptyWaveform), e_void_void, &mClickOnEmptyWaveform);
    RegisterSlot(std::string(Names::kNewZoom), e_void_double_double,
                 SlotOf<e_void_double_double>([this](double length, double start) {
                     GuardGui(*this, "NewZoom", [&] { NewZoom(length, start); });
                 }));
}

// The timers stop while the members are still alive; a tick after that would work on destroyed
// samples and geometry.
SampleWaveformViewer::~SampleWaveformViewer()
{
    stopTimer(kLoadTimer);
    stopTimer(kGrowTimer);
}

// Reads the bound parameters and both colours from the layout node, with the predefined style
// passed along for the colours and fully transparent black as the fallback. The caller receives a
// raw pointer from new.
SampleWaveformViewer* SampleWaveformViewer::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    KColour* colours = CSingleton<KColour>::Instance();
    const juce::Colour curve =
        colours->GetColourAttributeOr(std::string(Names::kCurveColor), node, style, juce::Colour(0x00000000u), shared);
    const juce::Colour glow =
        colours->GetColourAttributeOr(std::string(Names::kGlowColor), node, style, juce::Colour(0x00000000u), shared);
    return new SampleWaveformViewer(name, shared.mBuilder, BoundIdsOf(record), curve, glow);
}

// Only notes the path and tells listeners at once whether there is one (1 for empty, 0 otherwise);
// no file is touched here. A missing controller counts as an empty path. A load timer already
// running is left alone, since its tick reads whatever mPath holds by then.
void SampleWaveformViewer::OnParamValueChanged(uint32_t paramId)
{
    IParameterController* controller = GetParamController(paramId);
    mPath = controller != nullptr ? controller->GetDataAsString() : std::string();
    mEmptySample(mPath.empty() ? 1 : 0);
    // The load waits for the timer: a burst of changes reads the file once.
    if (!isTimerRunning(kLoadTimer))
        startTimer(kLoadTimer, juce::jmax(1, 0));
}

void SampleWaveformViewer::timerCallback(int timerId)
{
    if (GuardGui(*this, "timerCallback", [&] { Tick(timerId); }))
        return;
    // Reached only when GuardGui does not return true for the tick: the samples are dropped so
    // that the view ends up empty and not half loaded.
    mSamples.clear();
    mFrames = 0.0;
    Rebuild();
}

void SampleWaveformViewer::Tick(int timerId)
{
    if (timerId == kLoadTimer)
    {
        stopTimer(kLoadTimer);
        // A notification that leaves the path as it was neither reads the file again nor restarts
        // the grow-in.
        if (mPath == mLoadedPath)
            return;
        // Set before the load, so a path that fails to load is not tried again until a different
        // one has come through here.
        mLoadedPath = mPath;
        const bool loaded = LoadFile(mPath);
        // Runs after a failed load too, because LoadFile has emptied the samples and the old
        // waveform must go.
        Rebuild();
        if (!loaded)
            return;
        mZoomToAnnounce = true;
        // One step below zero, so that the first tick lands on progress 0. A load during a running
        // grow-in just rewinds the progress and keeps the timer.
        mFadeProgress = -0.1f;
        if (!isTimerRunning(kGrowTimer))
            startTimer(kGrowTimer, kGrowIntervalMs);
        repaint();
    }
    else if (timerId == kGrowTimer)
    {
        const float b = mFadeProgress;
        mFadeProgress = b + 0.1f;
        const float d = 0.9f - b;
        // d is 1 minus the new progress and falls from 1 to 0. First tick: b = -0.1, d = 1,
        // amplitude about 0. Halfway: b = 0.4, d = 0.5, (1/6 - 0.25) * 0.5 + 1 = about 0.96, so
        // most of the growth comes early.
        mAmplitude = (static_cast<float>(std::sin(kWaveformPi * d)) / 6.0f - d * d) * d + 1.0f;
        if (b + 0.1f >= 1.0f)
        {
            // Pins the final height to exactly 1, whatever rounding the repeated 0.1 steps have
            // gathered.
            mAmplitude = 1.0f;
            stopTimer(kGrowTimer);
        }
        repaint();
    }
}

// Called from Tick with mPath itself as the argument, so clearing mPath also empties path; nothing
// may read path after that.
bool SampleWaveformViewer::LoadFile(const std::string& path)
{
    if (path.empty())
    {
        mSamples.clear();
        mFrames = 0.0;
        mPath.clear();
        return false;
    }
    // Closed on every way out.
    SndfileHandle file;
    // The channel count is looked at only once the file has opened. Both refusals share this
    // branch, and a line is logged only if there is an error text.
    if (!OpenSampleFile(file, path) || file.GetInfo().channels > 2)
    {
        const std::string error = SndfileHandle::LastErrorText();
        if (!error.empty())
            CLog::Instance()->Log("internal", CLog::kError, "Failed to read file ", path, " with error: ", error);
        mSamples.clear();
        mFrames = 0.0;
        return false;
    }
    const SF_INFO& info = file.GetInfo();
    if (info.frames < 0)
    {
        mSamples.clear();
        mFrames = 0.0;
        mPath.clear();
        return false;
    }
    // The whole file (under the cap); a stereo file keeps its second channel.
    const bool read = ReadSampleFrames(file.GetFile(), info, path, mSamples, mSamples, 0, mFrameCap);
    // Counts the frames actually kept, so a file cut at the cap reports the shorter length. A
    // failed read gives 0 frames but still goes on to reset the zoom and return true.
    mFrames = read ? static_cast<double>(mSamples.size()) : 0.0;
    mSampleRate = static_cast<double>(info.samplerate);
    file.Close();
    mZoomToAnnounce = true;
    mZoomStart = 0.0;
    mZoomEnd = 1.0;
    // Length comes first, then start: the full range is (1.0, 0.0), the same order NewZoom takes.
    mZoomChanged(1.0, 0.0);
    EmitLength();
    return true;
}

void SampleWaveformViewer::EmitLength()
{
    // Seconds, then frames: 88200 frames at 44100 Hz send 2.0 and 88200. Before the first load the
    // rate is 0 and the test avoids dividing by it.
    mLengthChanged(mSampleRate > 0.0 ? mFrames / mSampleRate : 0.0);
    // Capped at the largest int, because converting a larger double to int is undefined.
    mSampleLength(static_cast<int>(std::min(mFrames, 2147483647.0)));
}

void SampleWaveformViewer::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    SmartComponent::InitAfterAllGUILoaded(rootView);
    EmitLength();
}

void SampleWaveformViewer::NewZoom(double length, double start)
{
    // std::clamp would let a NaN through into the zoom range.
    if (!std::isfinite(length) || !std::isfinite(start))
        return;
    mZoomStart = std::clamp(start, 0.0, 1.0);
    // The end is taken from the start as given, not as clamped: length 0.5 at -0.2 shows 0.0 to
    // 0.3, and at 0.8 it shows 0.8 to 1.0. A negative length collapses to an empty range at the
    // start.
    mZoomEnd = std::clamp(start + length, mZoomStart, 1.0);
    Rebuild();
}

void SampleWaveformViewer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    GuardGui(*this, "LayoutChildren", [&] { Rebuild(); });
}

// The geometry depends on the width but not on the height or the grow-in amplitude; those are
// applied while drawing, so a grow-in tick needs only a repaint.
void SampleWaveformViewer::Rebuild()
{
    BuildWaveformGeometry(mSamples, mFrames, mZoomStart, mZoomEnd, getWidth(), mGeometry);
    repaint();
}

void SampleWaveformViewer::mouseDown(const juce::MouseEvent&)
{
    if (mPath.empty())
        mClickOnEmptyWaveform();
}

void SampleWaveformViewer::AnnounceZoom()
{
    AnnounceZoomOnce(*this, mZoomToAnnounce, mZoomStart, mZoomEnd, mZoomChanged);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSampleWaveformViewer(const SWidgetArgs& args)
{
    return SampleWaveformViewer::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
