#pragma once

// The waveform of the sound file a data parameter names: loaded shortly after the parameter
// changes (a burst of changes loads once), drawn as a line where zoomed in and as one min-max
// stroke per column where zoomed out, with a centre line, a glow and a short grow-in after each
// load. The geometry is rebuilt on the message thread; the editor's OpenGL pass only draws it,
// and while no OpenGL frame draws the viewer its software paint strokes the same geometry.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/samples/SampleFrames.h"
#include "jucekelvoralib/src/widgets/samples/WaveformGeometry.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class SampleWaveformViewer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::IViewControlled,
                             public juce::MultiTimer
{
public:
    static constexpr int kLoadTimer = 0;
    static constexpr int kGrowTimer = 1;
    static constexpr int kGrowIntervalMs = 33;

    SampleWaveformViewer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<uint32_t>& paramIds, juce::Colour curveColour, juce::Colour glowColour);
    ~SampleWaveformViewer() override;

    static SampleWaveformViewer* Create(const XmlTools::Node* node, const std::string& name,
                                        DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void RenderOpenGLWithinParentContext() override;
    void ReleaseOpenGLResources() override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback(int timerId) override;
    // False when the path is empty, does not open, or has more than two channels.
    virtual bool LoadFile(const std::string& path);

    void NewZoom(double length, double start);

    const std::vector<float>& GetSamples() const { return mSamples; }
    double GetFrames() const { return mFrames; }
    double GetZoomStart() const { return mZoomStart; }
    double GetZoomEnd() const { return mZoomEnd; }
    float GetAmplitude() const { return mAmplitude; }
    const std::string& GetPath() const { return mPath; }
    const std::string& GetLoadedPath() const { return mLoadedPath; }
    const SWaveformGeometry& GetGeometry() const { return mGeometry; }
    juce::Colour GetCurveColour() const { return mCurveColour; }
    juce::Colour GetGlowColour() const { return mGlowColour; }
    // The frames kept at most (tests lower it).
    void SetFrameCap(uint64_t frames) { mFrameCap = frames; }

private:
    void Tick(int timerId);
    void Rebuild();
    void EmitLength();
    // Emits "ZoomChanged" on the message thread: now when called there, else posted.
    void AnnounceZoom();
    void DrawOpenGL(float width, float height);
    void DrawSoftware(juce::Graphics& graphics);

    std::string mPath;
    std::string mLoadedPath;
    std::vector<float> mSamples;
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    double mFrames = 0.0;
    double mSampleRate = 0.0;
    float mFadeProgress = 1.0f;
    float mAmplitude = 1.0f;
    bool mZoomToAnnounce = true;
    SWaveformGeometry mGeometry;
    juce::Colour mCurveColour;
    juce::Colour mGlowColour;
    uint64_t mFrameCap = kMaxSampleFrames;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_double_double> mZoomChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_double> mLengthChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mSampleLength;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mEmptySample;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mClickOnEmptyWaveform;
    std::atomic<bool> mDrawnByOpenGL{false};
};
} // namespace JuceKelvoraLib
