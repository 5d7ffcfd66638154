#pragma once

// A live magnitude spectrum of one feedback stream: every tick drains the stream into the
// analysis frame, and each full window (Hann window, forward real transform) gives new bin
// magnitudes. The grid and the curve are drawn in the editor's OpenGL pass, the labels by the
// ordinary paint (which also draws grid and curve while no OpenGL frame draws the widget). In
// auto scale the dB range follows the data; a click starts it again.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/displays/FeedbackStreamReader.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"
#include "jucekelvoralib/src/widgets/displays/SpectrumGeometry.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace juce::dsp
{
class FFT;
}

namespace JuceKelvoraLib
{
class Spectrum : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kTickIntervalMs = 10;
    // While the stream's record does not exist yet.
    static constexpr int kPollIntervalMs = 100;
    static constexpr uint64_t kMinWindowSize = 16;
    static constexpr uint64_t kMaxWindowSize = 131072;

    Spectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);
    ~Spectrum() override;

    static Spectrum* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // N a power of two from 16 to 131072; hop in ms, <= 0 for one whole window.
    void Configure(uint64_t windowSize, float hopMs);

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void RenderOpenGLWithinParentContext() override;
    void ReleaseOpenGLResources() override;
    void LayoutChildren() override;
    void NotifyShowingChanged(bool showing) override;
    void visibilityChanged() override;
    void paint(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;

    // Drains the stream; true when at least one window was analysed.
    bool Analyse();
    // The curve of the last analysis (levels in dB per column; empty without a spectrum or a
    // valid axis). In auto scale it moves the range, as each drawing does.
    const std::vector<juce::Point<float>>& ComputeCurve();

    uint64_t GetWindowSize() const { return mWindowSize; }
    int GetFFTOrder() const { return mOrder; }
    uint64_t GetHopSamples() const { return mHopSamples; }
    std::size_t GetOverlapSize() const { return mOverlap.size(); }
    uint64_t GetAnalysisCount() const { return mAnalysisCount; }
    bool HasSpectrum() const { return mHasSpectrum; }
    bool IsLogarithmic() const { return mLogarithmic; }
    bool IsAutoScale() const { return mAutoScale; }
    float GetSampleRate() const { return mSampleRate; }
    float GetMinDb() const { return mMinDb; }
    float GetMaxDb() const { return mMaxDb; }
    juce::Colour GetSpectrumColour() const { return mSpectrumColour; }
    juce::Colour GetGridColour() const { return mGridColour; }
    juce::Colour GetGridHighlightColour() const { return mGridHighlightColour; }
    const SSpectrumAxis& GetAxis() const { return mAxis; }
    SSpectrumRange GetDisplayedRange() const { return DisplayedSpectrumRange(mMinDb, mMaxDb); }
    const float* GetMagnitudes() const { return mMagnitudes.data(); }
    const WrapperLib::FeedbackRingBuffer* GetStreamRecord() const { return mStream.GetRecord(); }
    // The ticks rest until the stream's producer pushes again.
    bool IsAwaitingSamples() const { return mAwaitingSamples; }
    float GetFontHeight() const;

    void SetSpectrumColour(const std::string& text);

private:
    void Bind();
    void SetRate(float rate);
    void SizeOverlap();
    void ScheduleTicks();
    // After a tick that read nothing: the ticks stop until the producer pushes again.
    void RestUntilSamplesCome();
    void AnalyseWindow();
    // The transform of the configured size and its Hann window.
    void MakeTransform();
    void DrawOpenGL(float height);
    void DrawSoftware(juce::Graphics& graphics);

    uint32_t mParamId;
    std::vector<float> mFrame;
    std::vector<float> mOverlap;
    std::vector<float> mMagnitudes;
    std::vector<float> mWindow;
    uint64_t mFill = 0;
    FeedbackStreamReader mStream;
    float mSampleRate = 0.0f;
    juce::Colour mSpectrumColour{0x00FFFFFFu};
    juce::Colour mGridColour{0xFF4F4F4Fu};
    juce::Colour mGridHighlightColour{0xFF717171u};
    GLUtils::VertexList mVertices;
    std::vector<juce::Point<float>> mPoints;
    bool mLogarithmic = true;
    uint64_t mWindowSize = 16384;
    float mHopMs = -1.0f;
    float mMinDb = -160.0f;
    float mMaxDb = 0.0f;
    uint64_t mHopSamples = 16384;
    bool mAutoScale = false;
    SSpectrumAxis mAxis;
    bool mHasSpectrum = false;
    int mOrder = 0;
    std::unique_ptr<juce::dsp::FFT> mFFT;
    uint64_t mAnalysisCount = 0;
    bool mLoaded = false;
    // The last Analyse found the ring empty.
    bool mReadNothing = false;
    bool mAwaitingSamples = false;
    // What the ring calls after a push that ended the rest; it expires with the widget.
    std::shared_ptr<const std::function<void()>> mArrival;
    std::vector<SSpectrumGridLine> mGridLines;
    std::vector<SSpectrumLabel> mLabels;
    // Set by an OpenGL frame that drew the widget, cleared when its resources go: the
    // ordinary paint stands in for it only while clear.
    std::atomic<bool> mDrawnByOpenGL{false};
};
} // namespace JuceKelvoraLib
