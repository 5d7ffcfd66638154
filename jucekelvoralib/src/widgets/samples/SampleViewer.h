#pragma once

// The waveform of one slot of a multi-sample memory as a filled outline over a zoom range that
// other widgets set ("NewZoom") and learn ("ZoomChanged"). The outline is rebuilt on the
// message thread whenever something it shows changed; the editor's OpenGL pass only draws the
// stored vertex lists through the stencil, and while no OpenGL frame draws the viewer its
// software paint fills the same outlines.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"
#include "jucekelvoralib/src/widgets/samples/MultiSampleMemory.h"

#include "basictools/XmlTools.h"

#include <array>
#include <atomic>
#include <string>

namespace JuceKelvoraLib
{
class SampleViewer : public DeclarativeUI::SmartComponent, public MultiSampleMemory::Listener
{
public:
    SampleViewer(const std::string& name, MultiSampleMemory* memory, size_t index, juce::Colour curveColour);
    ~SampleViewer() override;

    // Throws CException for a missing or invalid "listen-slot".
    static SampleViewer* Create(const XmlTools::Node* node, const std::string& name, MultiSampleMemory* memory,
                                DeclarativeUI::SShared& shared);
    // "all" and -1 give kAllSlots; any other value must be a whole number from 0 to 2^31 - 1.
    static size_t ParseListenSlot(const std::string& text, const std::string& name,
                                  const std::map<std::string, double>& constants);

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void RenderOpenGLWithinParentContext() override;
    void ReleaseOpenGLResources() override;
    void LayoutChildren() override;
    void OnSampleChanged(size_t slot) override;
    void OnMemoryDestroyed() override {}
    virtual void OnBeforeCurveDraw() {}
    virtual void OnAfterCurveDraw() {}
    virtual void GetMargins(float& marginX, float& marginY, float width, float height);

    // The slots' work (the slots guard it).
    void NewZoom(double length, double start);
    void ListenSlot(int slot);

    MultiSampleMemory* GetMemory() const { return mMemory; }
    size_t GetListenIndex() const { return mIndex; }
    double GetZoomStart() const { return mZoomStart; }
    double GetZoomEnd() const { return mZoomEnd; }
    juce::Colour GetCurveColour() const { return mCurveColour; }
    // Flat (x, y) lists, y upward; empty for a channel that is not shown.
    const GLUtils::VertexList& GetOutline(size_t channel) const { return mOutline.at(channel); }
    bool IsDirty() const { return mDirty; }

private:
    // The slot's sample, or null when the viewer shows none.
    const SSampleData* ShownSample() const;
    void Rebuild();
    void MarkDirty();
    void Clear();
    // Emits "ZoomChanged" on the message thread: now when called there, else posted.
    void AnnounceZoom();
    void DrawSoftware(juce::Graphics& graphics);

    float mMarginX = 0.0f;
    float mMarginY = 0.0f;
    float mDrawWidth = 0.0f;
    float mDrawHeight = 0.0f;
    std::array<GLUtils::VertexList, 2> mOutline;
    juce::Colour mCurveColour;
    bool mDirty = true;
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    bool mZoomToAnnounce = true;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_double_double> mZoomChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_double> mLengthChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mSampleLength;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mClickOnEmptyWaveform;
    // Set by an OpenGL frame that drew the viewer, cleared when its resources go: the
    // software paint stands in for it only while clear.
    std::atomic<bool> mDrawnByOpenGL{false};
};
} // namespace JuceKelvoraLib
