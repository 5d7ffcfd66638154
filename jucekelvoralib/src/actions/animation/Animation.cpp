/*
 * Plays a fixed number of frames, as images, opacity or both, on a component when its visibility
 * or a button's toggle state changes. Create validates the settings, and the constructor listens
 * to the component and loads the frame images. A visibility change is let through, played at once,
 * or kept in mPendingVisible until the TrigAnimation slot asks for it. Play restarts the run,
 * after which timerCallback shows one frame at a time and rearms the timer until the end. Signal
 * handlers may delete the component during a run, so mComponent is tested again after they are
 * called.
 */
#include "jucekelvoralib/src/actions/animation/Animation.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/actions/ActionAttributes.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
bool Flag(const XmlTools::Node* element, const char* attribute)
{
    const XmlTools::Attribute* found = Own(element, attribute);
    return found != nullptr && XmlTools::GetBoolAttribute(found, LayoutXml::NameOf(element));
}

// Judges the text alone, without touching the disk. A colon covers drive letters, and two dots in
// a row are refused wherever they stand, so "img/a..b1.png" fails too.
bool OutsideTheResources(const std::string& file)
{
    return file.empty() || file[0] == '/' || file[0] == '~' || file[0] == '\\' ||
           file.find("..") != std::string::npos || file.find(':') != std::string::npos;
}

// The frame file of number n (counted from 1).
std::string FrameFile(const Animation::SSettings& settings, int n)
{
    // With the path "anim/glow", the extension ".png" and n 3 this is "anim/glow3.png".
    return settings.mImgPath + std::to_string(n) + settings.mImgExt;
}
} // namespace

Animation* Animation::Create(const XmlTools::Node* element, const std::string& name, SmartComponent* component,
                             SShared& shared)
{
    SSettings settings;
    settings.mTimeMs =
        ActionAttributes::ReadInt(ActionAttributes::Required(element, "time-ms"), "time-ms", ActionAttributes::kMaxTimeMs);
    settings.mNbSteps = ActionAttributes::ReadInt(ActionAttributes::Required(element, "nb-step"), "nb-step", kMaxSteps);
    settings.mType = ValueOf(ActionAttributes::Required(element, "type"));
    // Without a frame or a duration there is no interval between frames.
    if (settings.mNbSteps < 1)
        throw CException("Invalid nb-step for animation " + name, __FILE__, __LINE__);
    if (settings.mTimeMs < 1)
        throw CException("Invalid time-ms for animation " + name, __FILE__, __LINE__);
    if (const XmlTools::Attribute* path = Own(element, "img-path"))
    {
        if (const XmlTools::Attribute* extension = Own(element, "img-ext"))
            settings.mImgExt = "." + ValueOf(extension);
        settings.mImgPath = ResolveConstant(ValueOf(path), shared.mStringConstants);
        KelvoraImageManager* images = KelvoraImageManager::Instance();
        // Every frame is looked up while the layout is built, so a missing image is reported here
        // and not in the middle of a run.
        for (int n = 1; n <= settings.mNbSteps; ++n)
        {
            std::string found;
            const std::string file = FrameFile(settings, n);
            // Only the resource folders: an absolute or climbing path would name any file.
            if (OutsideTheResources(file) || !images->FindImagePath(file, found, false, false))
                throw CException("Can't find image " + file + " for animation. ", "GetAnimationAttributes", __LINE__);
        }
    }
    settings.mReverse = Flag(element, "reverse");
    const bool alphaFading = Flag(element, "alpha-fading");
    settings.mDrawAsImage = Flag(element, "draw-as-image");
    // Sets the defaults for a fade: 0 to 1 for "show", 1 to 0 for the other types. It must come
    // before alpha-begin and alpha-end are read, since those override either end.
    if (alphaFading)
    {
        const bool show = settings.mType == "show";
        settings.mAlphaBegin = show ? 0.0f : 1.0f;
        settings.mAlphaEnd = show ? 1.0f : 0.0f;
    }
    if (const XmlTools::Attribute* begin = Own(element, "alpha-begin"))
        settings.mAlphaBegin = ActionAttributes::ReadFloat(begin, "alpha-begin");
    if (const XmlTools::Attribute* end = Own(element, "alpha-end"))
        settings.mAlphaEnd = ActionAttributes::ReadFloat(end, "alpha-end");
    if (const XmlTools::Attribute* easing = Own(element, "easing"))
        settings.mEasing = EasingTypeFromName(ValueOf(easing));
    settings.mTrigOnSignal = Flag(element, "trig-on-signal");
    settings.mTrigEvenOnFirstTime = Flag(element, "trig-even-on-first-time");
    settings.mLoop = Flag(element, "loop");
    settings.mRealTime = Flag(element, "real-time");

    if (component == nullptr)
        throw CException("No component for animation " + name, __FILE__, __LINE__);
    // "on" and "off" follow a toggle state, which only a Button has.
    if (settings.mType == "on" || settings.mType == "off")
    {
        if (dynamic_cast<Button*>(component) == nullptr)
            throw CException(name + " should be a button to have access to type on or off", __FILE__, __LINE__);
    }
    else if (settings.mType != "show" && settings.mType != "hide")
        throw CException("Type not known for animation " + name + ". Enabled are show or hide", __FILE__, __LINE__);
    return new Animation(name, component, settings);
}

Animation::Animation(const std::string& name, SmartComponent* component, const SSettings& settings)
    : ISmartComponentListener(name),
      mComponent(component),
      mSettings(settings),
      mVisible(component != nullptr && component->GetRequestedVisible()),
      mClock([] {
          // A steady clock, so changing the system time does not disturb a running real-time
          // animation. The unit is nanoseconds; NowMs converts it.
          return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
      })
{
    if (mComponent != nullptr)
    {
        mComponent->AddListener(this);
        if (!mSettings.mImgPath.empty())
            for (int k = 0; k < mSettings.mNbSteps; ++k)
            {
                // Reversal happens once, here: with 5 steps, role 0 gets file 5 and role 4 gets
                // file 1. The playing code can then count upwards in both cases.
                const int n = mSettings.mReverse ? mSettings.mNbSteps - k : k + 1;
                mComponent->SetImage(FrameRoleName(k), FrameFile(mSettings, n), true);
                // Loaded now, so that no file is read while the frames are shown.
                mComponent->GetImage(FrameRoleName(k));
            }
    }
    RegisterSignal("AnimationStarted", e_void_void, &mStarted);
    RegisterSignal("AnimationEnded", e_void_void, &mEnded);
    RegisterSignal("AnimationLastStep", e_void_void, &mLastStep);
    // The slot does nothing without trig-on-signal, since mPendingVisible is only filled in that
    // mode.
    RegisterSlot("TrigAnimation", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("TrigAnimation", [&] {
                         if (mSettings.mTrigOnSignal)
                             Play(mPendingVisible);
                     });
                 }));
}

// The listener base leaves the component when it is still known.
Animation::~Animation()
{
    // Stopped while the object is still whole; the timer base is destroyed later, when the members
    // timerCallback uses are already gone.
    stopTimer();
}

// The listener's name is part of the role, which keeps the frames of differently named animations
// on one component apart.
std::string Animation::FrameRoleName(int frame) const
{
    return mListenerName + "img-path" + std::to_string(frame);
}

// N frames have N - 1 gaps: 500 ms with 6 steps gives 100 ms. A single step waits the whole
// duration, and the minimum of 1 ms covers divisions that round down to 0, such as 10 ms over 50
// gaps.
int Animation::GetIntervalMs() const
{
    const int gaps = mSettings.mNbSteps > 1 ? mSettings.mNbSteps - 1 : 1;
    return std::max(1, mSettings.mTimeMs / gaps);
}

int64_t Animation::NowMs() const
{
    return mClock() / 1000000;
}

// The start time matters to real-time runs and the frame counter to the others; both are reset so
// that a run cut short leaves nothing behind.
void Animation::RestartRun()
{
    mCurrentFrame = 0;
    mStartTimeMs = NowMs();
    stopTimer();
}

// Returns false when the run takes charge of the visibility itself: "show" has set the toolkit's
// flag before its first frame, and "hide" clears it in timerCallback after the last one, as the
// component must stay visible while it fades.
bool Animation::Play(bool visible)
{
    if (mComponent == nullptr)
        return true;
    // Fetched before RestartRun takes the start time, so loading does not eat into a real-time
    // run.
    if (!mSettings.mImgPath.empty())
        for (int k = 0; k < mSettings.mNbSteps; ++k)
            mComponent->GetImage(FrameRoleName(k));
    // Set before the run starts, because timerCallback reads it at the end to decide whether to
    // hide the component.
    mVisible = visible;
    CLog* log = CSingleton<CLog>::Instance();
    if (log->IsEnabled("gui", CLog::kNotice))
        log->Log("gui", CLog::kNotice, "I'm visible ", visible ? 1 : 0, " : ", mComponent->getName().toStdString(),
                 " for animation ", mListenerName);
    RestartRun();
    if (visible)
    {
        // The toolkit's own flag: the component's listeners are not asked again.
        mComponent->juce::Component::setVisible(true);
        if (mSettings.mType == "show")
        {
            Start();
            return false;
        }
        return mSettings.mType == "hide";
    }
    if (mSettings.mType == "hide")
    {
        Start();
        return false;
    }
    return true;
}

// Snapshot mode is switched on before the first frame is drawn. That frame is shown directly
// instead of one interval later, and timerCallback copes with a component deleted by a handler of
// mStarted.
void Animation::Start()
{
    if (mSettings.mDrawAsImage)
        mComponent->SetSnapshotMode(true);
    mStarted();
    timerCallback();
}

bool Animation::onSmartComponentVisibilityChanging(SmartComponent*, bool visible)
{
    // The first change is normally the component's initial state, so it passes without a run
    // unless trig-even-on-first-time is set. mVisible is still recorded for later comparisons.
    if (!mSeen)
    {
        mSeen = true;
        if (!mSettings.mTrigEvenOnFirstTime)
        {
            mVisible = visible;
            return true;
        }
    }
    if (visible == mVisible)
        return false;
    if (!mSettings.mTrigOnSignal)
        return Play(visible);
    mPendingVisible = visible;
    // Only one direction is animated. Showing a "hide" component, or hiding a "show" one, has
    // nothing to wait for and passes at once.
    if (mSettings.mType == "hide" && visible)
    {
        mVisible = true;
        return true;
    }
    if (mSettings.mType == "show" && !visible)
    {
        mVisible = false;
        return true;
    }
    // The change stays pending. mVisible keeps its old value until TrigAnimation calls Play.
    return false;
}

// Toggle animations leave the visibility alone, so they start the run directly instead of going
// through Play. A new toggle during a run begins again at frame 0.
void Animation::onSmartComponentButtonStateChanged(SmartComponent* component)
{
    const auto* button = dynamic_cast<const Button*>(component);
    if (button == nullptr || mComponent == nullptr)
        return;
    const bool on = button->GetToggleState();
    if ((on && mSettings.mType == "on") || (!on && mSettings.mType == "off"))
    {
        RestartRun();
        timerCallback();
    }
}

// Clearing the pointer is what makes the later null tests work; a deletion notice for another
// component changes nothing.
void Animation::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != mComponent)
        return;
    stopTimer();
    mComponent = nullptr;
}

// Shows one frame and rearms the timer. The end is handled on the call after the last frame, so
// that frame stays up for a full interval.
void Animation::timerCallback()
{
    if (mComponent == nullptr)
        return;
    const int steps = mSettings.mNbSteps;
    int frame = mCurrentFrame;
    if (mSettings.mRealTime)
    {
        // The frame follows the elapsed time, so a late timer skips frames instead of stretching
        // the run: with 10 steps over 1000 ms, 350 ms gives frame 3.
        const auto elapsed = static_cast<float>(NowMs() - mStartTimeMs);
        frame = static_cast<int>(static_cast<float>(steps) * (elapsed / static_cast<float>(mSettings.mTimeMs)));
        mCurrentFrame = frame;
    }
    if (frame >= steps)
    {
        mEnded();
        if (mComponent == nullptr)
            return;
        mCurrentFrame = -1;
        if (mSettings.mDrawAsImage)
            mComponent->SetSnapshotMode(false);
        stopTimer();
        // Completes a "hide". The toolkit's flag is used directly, because the component's own
        // setter would ask this listener again.
        if (!mVisible)
            mComponent->juce::Component::setVisible(false);
        // Play starts the count again from 0. Returning here keeps the replacement image, which
        // would otherwise be cleared under the new run.
        if (mSettings.mLoop)
        {
            Play(mVisible);
            return;
        }
        // An empty image ends the replacement, so the last frame does not stay on the component.
        mComponent->SetReplacementImage(juce::Image());
        mComponent->repaint();
        return;
    }
    if (frame == steps - 1)
    {
        mLastStep();
        if (mComponent == nullptr)
            return;
    }
    // Both ends must be zero or more for a fade; a negative one leaves the opacity untouched.
    if (mSettings.mAlphaBegin >= 0.0f && mSettings.mAlphaEnd >= 0.0f)
    {
        // Dividing by steps - 1 makes the last frame reach the end exactly: 5 steps give 0, 0.25,
        // 0.5, 0.75 and 1. A single step would divide by zero, so it uses the begin value.
        const float fraction = steps > 1 ? static_cast<float>(frame) / static_cast<float>(steps - 1) : 0.0f;
        const float opacity = ApplyEasing(
            mSettings.mEasing, mSettings.mAlphaBegin + (mSettings.mAlphaEnd - mSettings.mAlphaBegin) * fraction);
        // The toolkit stores 8 bits and tells the component only when they change.
        mComponent->setAlpha(std::clamp(opacity, 0.0f, 1.0f));
    }
    if (!mSettings.mImgPath.empty() && !mSettings.mDrawAsImage)
        mComponent->SetReplacementImage(mComponent->GetImage(FrameRoleName(frame)));
    mComponent->repaint();
    // Real-time runs overwrite this from the clock on the next call.
    mCurrentFrame = frame + 1;
    startTimer(GetIntervalMs());
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// mShared must not be null here, whereas a null component is reported by Create.
ISmartComponentListener* CreateAnimation(const SActionArgs& args)
{
    return Animation::Create(args.mElement, args.mTitle, args.mComponent, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
