#pragma once

// A still picture of a running signal: samples drained from a feedback stream, a trigger
// crossing found in them, and one period from there resampled to one value per pixel column.
// The period follows the frequencies of a second, data parameter. A poll every 100 ms until the
// stream exists, then a display tick every 20 ms while the widget shows and samples come: a
// tick that finds nothing new rests the ticks until the stream's producer pushes again.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/displays/FeedbackStreamReader.h"
#include "jucekelvoralib/src/widgets/displays/OscilloscopeGeometry.h"
#include "jucekelvoralib/src/widgets/displays/SteadyClock.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Oscilloscope : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kInitIntervalMs = 100;
    static constexpr int kDisplayIntervalMs = 20;
    static constexpr juce::uint32 kTraceColour = 0xff21dd98u;
    static constexpr juce::uint32 kLabelColour = 0xffaaaaaau;
    static constexpr float kDefaultPeriod = 0.02f;

    // ids: the stream parameter, then the frequencies parameter (data: 32-bit floats in Hz).
    Oscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<uint32_t>& ids);
    ~Oscilloscope() override;

    static Oscilloscope* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    // What both factories read: the bound ids, and the element's own "zoom" (a style's is not
    // read).
    static std::vector<uint32_t> ReadParamIds(const XmlTools::Node* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);
    void ReadZoom(const XmlTools::Node* node);
    // The element's own "info-height": a strip of that many pixels at the top holds the rate
    // and the period in short form ("48 kHz", "20.00 ms"), and the trace keeps below it. 0 (the
    // default) writes the long labels over the trace.
    void ReadInfoHeight(const XmlTools::Node* node, const DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void NotifyShowingChanged(bool showing) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;

    // The labels' texts, numbers written the same in every locale.
    std::string GetSampleRateText() const;
    std::string GetPeriodText() const;

    void SetClock(SteadyClock clock) { mClock = std::move(clock); }
    void SetZoom(float zoom) { mZoom = zoom; }
    void SetInfoHeight(int height) { mInfoHeight = std::max(0, height); }
    int GetInfoHeight() const { return mInfoHeight; }
    // Where the trace is drawn: below the info strip.
    juce::Rectangle<int> GetTraceArea() const;
    float GetZoom() const { return mZoom; }
    float GetSampleRate() const { return mSampleRate; }
    float GetPeriod() const { return mPeriod; }
    int GetPeriodSamples() const { return mPeriodSamples; }
    int GetSamplesRead() const { return mSamplesRead; }
    float GetTriggerPosition() const { return mTriggerPosition; }
    const std::vector<float>& GetDisplay() const { return mDisplay; }
    size_t GetHistorySize() const { return mHistory.size(); }
    bool IsConnected() const { return mStream.IsBound(); }
    const WrapperLib::FeedbackRingBuffer* GetStreamRecord() const { return mStream.GetRecord(); }
    // The connection poll's interval, 0 while it does not run.
    int GetPollInterval() const { return mInitTimer.isTimerRunning() ? mInitTimer.getTimerInterval() : 0; }
    // The display ticks rest until the stream's producer pushes again.
    bool IsAwaitingSamples() const { return mAwaitingSamples; }

protected:
    // After the display list changed: asks for the drawing that shows it.
    void OnDisplayChanged() override;

private:
    class InitTimer : public juce::Timer
    {
    public:
        explicit InitTimer(Oscilloscope& owner) : mOwner(owner) {}
        void timerCallback() override;

    private:
        Oscilloscope& mOwner;
    };

    void Connect();
    // The display ticks run while connected and on screen, the poll for the stream while not
    // connected and on screen: an editor out of sight does not wake for the scope.
    void ScheduleDisplayTicks();
    // After a tick that read nothing new: the ticks stop until the producer pushes again.
    void RestUntilSamplesCome();
    void OnSamplesArrived();
    // Something to show without new samples (shown again, new frequencies): one tick at least.
    void TickAgain();
    void SetPeriod(float period);
    // The period for the frequencies, or the current one at the current rate.
    void ChoosePeriod();
    void RestartTrace();
    // The steps of a display tick; each false ends the tick.
    void Tick();
    void DropShownHistory();
    void ReadStream();
    bool FindTrigger(bool silent);
    void Resample();

    std::vector<uint32_t> mIds;
    std::vector<float> mDisplay;
    float mZoom = 1.0f;
    int mInfoHeight = 0;
    bool mLastSilent = false;
    bool mForceRedraw = false;
    float mSampleRate = 44100.0f;
    float mPeriod = 0.0f;
    int mPeriodSamples = 0;
    std::vector<float> mFrequencies;
    bool mFrequenciesChanged = false;
    float mTriggerPosition = 0.0f;
    uint64_t mSearchStart = 0;
    bool mHistoryConsumed = false;
    SteadyTime mLastReadTime;
    int mSamplesRead = 0;
    // The last tick's read found the ring empty.
    bool mReadNothing = false;
    bool mAwaitingSamples = false;
    int mHistoryLimit = 0;
    FeedbackStreamReader mStream;
    std::vector<float> mHistory;
    std::vector<float> mReadBuffer;
    std::vector<float> mPeriodScratch;
    SteadyClock mClock = SteadyNow;
    bool mLoaded = false;
    InitTimer mInitTimer{*this};
    // What the ring calls after a push that ended the rest; it expires with the widget.
    std::shared_ptr<const std::function<void()>> mArrival;
};

// The oscilloscope drawn in the editor's OpenGL pass: a glowing trace inside the envelope of
// its local extremes. Its ordinary paint is only the background.
class OpenGLOscilloscope : public Oscilloscope
{
public:
    OpenGLOscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<uint32_t>& ids);

    static OpenGLOscilloscope* Create(const XmlTools::Node* node, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;
    // Only while JUCE holds the message thread for the frame (the root view's pass), so the
    // display list is read without a lock of its own.
    void RenderOpenGLWithinParentContext() override;

protected:
    void OnDisplayChanged() override;

private:
    // Rebuilt every frame; its lists keep their memory.
    SScopeGeometry mGeometry;
};
} // namespace JuceKelvoraLib
