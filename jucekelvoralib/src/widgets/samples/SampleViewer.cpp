// The sample viewer's construction from the layout, its slots, and the outline it keeps up to
// date on the message thread.

#include "jucekelvoralib/src/widgets/samples/SampleViewer.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/samples/SampleOutline.h"
#include "jucekelvoralib/src/widgets/samples/SampleWidgetNames.h"
#include "jucekelvoralib/src/widgets/samples/ZoomAnnouncement.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
namespace Names = SampleWidgetNames;

SampleViewer::SampleViewer(const std::string& name, MultiSampleMemory* memory, size_t index, juce::Colour curveColour)
    : SmartComponent(name), mCurveColour(curveColour)
{
    mIndex = index;
    if (memory != nullptr)
        memory->AddListener(this, index);
    // The root view's OpenGL pass draws it.
    mOpenGLRendered = true;
    // The signals are registered by address, so they have to stay members of the viewer.
    RegisterSignal(std::string(Names::kZoomChanged), e_void_double_double, &mZoomChanged);
    RegisterSignal(std::string(Names::kLengthChanged), e_void_double, &mLengthChanged);
    RegisterSignal(std::string(Names::kSampleLength), e_void_int, &mSampleLength);
    RegisterSignal(std::string(Names::kClickOnEmptyWaveform), e_void_void, &mClickOnEmptyWaveform);
    RegisterSlot(std::string(Names::kNewZoom), e_void_double_double,
                 SlotOf<e_void_double_double>([this](double length, double start) {
                     GuardGui(*this, "NewZoom", [&] { NewZoom(length, start); });
                 }));
    RegisterSlot(std::string(Names::kListenSlot), e_void_int, SlotOf<e_void_int>([this](int slot) {
                     // When the guard reports a failure, the outline is emptied instead of still
                     // showing the former slot.
                     if (!GuardGui(*this, "ListenSlot", [&] { ListenSlot(slot); }))
                         Clear();
                 }));
}

SampleViewer::~SampleViewer() = default;

// Accepts the name for all slots or an expression over the layout's constants. A fraction is cut
// off, so 2.7 selects slot 2.
size_t SampleViewer::ParseListenSlot(const std::string& text, const std::string& name,
                                     const std::map<std::string, double>& constants)
{
    if (text == Names::kAllSlots)
        return MultiSampleMemory::kAllSlots;
    const double value = evaluate(text, constants);
    // Has to come before the range check below, which would reject -1 as negative. The upper limit
    // there is the largest int, the type the listen slot also takes.
    if (value == -1.0)
        return MultiSampleMemory::kAllSlots;
    // A negative or non-finite value has no slot (and no unsigned conversion).
    if (!std::isfinite(value) || value < 0.0 || value > 2147483647.0)
        throw CException(name + ": invalid listen-slot '" + text + "'", __FILE__, __LINE__);
    return static_cast<size_t>(value);
}

SampleViewer* SampleViewer::Create(const XmlTools::Node* node, const std::string& name, MultiSampleMemory* memory,
                                   SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const std::string listen = Utils::GetRequiredStringAttribute(std::string(Names::kListenSlotAttribute), node, style,
                                                                 shared.mStringConstants, name);
    // Parsed before the viewer is created, so an invalid slot throws with no component allocated.
    const size_t index = ParseListenSlot(listen, name, shared.mConstants);
    const juce::Colour colour = CSingleton<KColour>::Instance()->GetColourAttributeOr(
        std::string(Names::kCurveColor), node, style, juce::Colour(0xFFFFFFFFu), shared);
    return new SampleViewer(name, memory, index, colour);
}

// Null without a memory, for an index past its slots and for a sample without channels. Callers
// treat all three alike, as an empty waveform.
const SSampleData* SampleViewer::ShownSample() const
{
    if (mMemory == nullptr || mIndex >= mMemory->GetSlotCount())
        return nullptr;
    const SSampleData& sample = mMemory->GetSample(mIndex);
    return sample.mChannels == 0 ? nullptr : &sample;
}

// Runs for a changed sample and, called by ListenSlot, for a changed slot. The argument is
// ignored; mIndex decides what is shown. The view goes back to the whole sample before the signals
// are sent, and if any step fails, the outline is cleared.
void SampleViewer::OnSampleChanged(size_t)
{
    if (GuardGui(*this, "OnSampleChanged", [&] {
            mZoomToAnnounce = true;
            mZoomStart = 0.0;
            mZoomEnd = 1.0;
            MarkDirty();
            // The arguments are length, then start, as NewZoom takes them: the whole sample is (1,
            // 0).
            mZoomChanged(1.0, 0.0);
            if (const SSampleData* sample = ShownSample())
            {
                // The signal carries an int, so a longer sample is capped rather than wrapped to a
                // negative count.
                const auto frames = static_cast<int>(std::min<uint64_t>(sample->mFrames, 2147483647u));
                // Frames over sample rate, so 88200 frames at 44100 give 2 seconds.
                mLengthChanged(static_cast<double>(static_cast<float>(frames) / sample->mSampleRate));
                mSampleLength(frames);
            }
            else
            {
                mSampleLength(0);
            }
            Rebuild();
        }))
        return;
    Clear();
}

void SampleViewer::NewZoom(double length, double start)
{
    // A non-finite zoom has no place in the sample; the rest is kept inside it.
    if (!std::isfinite(length) || !std::isfinite(start))
        return;
    mZoomStart = std::clamp(start, 0.0, 1.0);
    // The end comes from the start as given, then is clamped: start 0.8 with length 0.5 shows 0.8
    // to 1, and start -0.2 with length 0.5 shows 0 to 0.3. The lower limit turns a negative length
    // into an empty range, for which no outline is built.
    mZoomEnd = std::clamp(start + length, mZoomStart, 1.0);
    MarkDirty();
    Rebuild();
}

void SampleViewer::ListenSlot(int slot)
{
    if (mMemory == nullptr)
        return;
    // Only -1 and slot numbers pass. Any other negative number would become a huge index in the
    // cast below, so it is logged and the present slot stays.
    if (slot < -1)
    {
        CLog::Instance()->Log("gui", CLog::kWarning, getName().toStdString(), ": invalid listen-slot '",
                              std::to_string(slot), "'");
        return;
    }
    // The local copy keeps AddListener below independent of what RemoveListener leaves in mMemory.
    MultiSampleMemory* memory = mMemory;
    // Must run while mIndex still holds the old slot, the one this viewer was registered under.
    memory->RemoveListener(this, mIndex);
    mIndex = slot == -1 ? MultiSampleMemory::kAllSlots : static_cast<size_t>(slot);
    memory->AddListener(this, mIndex);
    // Called directly so that the new slot shows at once, without waiting for its sample to
    // change.
    OnSampleChanged(mIndex);
}

// Keeps 5 % of the height free above and below: a height of 200 gives margins of 10 and leaves 180
// to draw in.
void SampleViewer::GetMargins(float& marginX, float& marginY, float, float height)
{
    marginX = 0.0f;
    marginY = 0.05f * height;
}

void SampleViewer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    // The drawing sizes below are derived from these margins, and Rebuild reads both, so the order
    // matters.
    GetMargins(mMarginX, mMarginY, width, height);
    mDrawHeight = height - 2.0f * mMarginY;
    mDrawWidth = width - 2.0f * mMarginX;
    MarkDirty();
    GuardGui(*this, "LayoutChildren", [&] { Rebuild(); });
}

void SampleViewer::UpdateAfterChildrenLoading()
{
    // Without the mark, Rebuild would return at once if the layout had already built an outline.
    MarkDirty();
    Rebuild();
}

void SampleViewer::MarkDirty()
{
    mDirty = true;
}

// Also drops the dirty mark, so Rebuild does not retry after a failure until something marks the
// outline again.
void SampleViewer::Clear()
{
    mOutline[0].clear();
    mOutline[1].clear();
    mDirty = false;
    repaint();
}

void SampleViewer::Rebuild()
{
    if (!mDirty)
        return;
    // Emptied first, so that a missing sample leaves no outline and a sample without a second
    // channel leaves no old curve in the second list.
    mOutline[0].clear();
    mOutline[1].clear();
    if (const SSampleData* sample = ShownSample())
    {
        const OpenGLRenderState* state = GetOpenGLRenderState();
        SSampleOutlineArea area;
        area.mMarginX = mMarginX;
        area.mDrawWidth = mDrawWidth;
        area.mHeight = static_cast<float>(getHeight());
        area.mDrawHeight = mDrawHeight;
        area.mScale = state != nullptr ? state->mRenderScale.load() : 1.0f;
        BuildSampleOutline(sample->mLeft, mZoomStart, mZoomEnd, area, mOutline[0]);
        if (sample->mChannels == 2)
            BuildSampleOutline(sample->mRight, mZoomStart, mZoomEnd, area, mOutline[1]);
    }
    // Reset only after both outlines are built: a build that throws leaves the mark set for the
    // next attempt, unless the caller clears it.
    mDirty = false;
    repaint();
}

void SampleViewer::mouseDown(const juce::MouseEvent&)
{
    // The first outline is empty without a sample, but also when the zoom range is empty or the
    // drawing width is below 1.
    if (mOutline[0].empty())
        mClickOnEmptyWaveform();
}

void SampleViewer::AnnounceZoom()
{
    // The flag handed over is the one OnSampleChanged raises when it resets the zoom.
    AnnounceZoomOnce(*this, mZoomToAnnounce, mZoomStart, mZoomEnd, mZoomChanged);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSampleViewer(const SWidgetArgs& args)
{
    // The cast gives null for a memory of another type, and the constructor then registers no
    // listener.
    return SampleViewer::Create(args.mElement, args.mComponentName, dynamic_cast<MultiSampleMemory*>(args.mMemory),
                                *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
