#pragma once

// Sample start, sample end, loop start and loop end of a sample as four markers over a sample
// display: dragged and pushed so that start <= loop start <= loop end <= end holds with the
// smallest gap between each pair, reset by a double click, and kept consistent when their
// parameters change elsewhere. Zoom and sample length come from a waveform viewer's signals.
// All geometry is rebuilt on the message thread; the OpenGL pass and the software paint only
// read it.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include "basictools/XmlTools.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// What the layout sets of a marker's look and behaviour.
struct SSampleMarkerSettings
{
    int32_t mMinLoopFrames = 0;
    float mHeightRatio = 0.15f;
    juce::Colour mSampleColour{0xFFFFFFFFu};
    juce::Colour mLoopColour{0xFFFFFFFFu};
    bool mFillOutside = true;
    bool mHideLoopWhenInactive = false;
    // Transparent white: not set.
    juce::Colour mHoverColour{0x00FFFFFFu};
    bool mPreserveLoopSize = false;
    bool mWithBottomLine = false;
    juce::Colour mLoopFillColour{0x00FFFFFFu};
    bool mFullLoopShape = false;
};

// A filled rectangle, then the handle of that marker (none: -1) in the same colour.
struct SSampleMarkerQuad
{
    juce::Rectangle<float> mArea;
    juce::Colour mColour;
    int mHandle = -1;
};

class SampleMarker : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Roles, in the order of the role table; the first four are the markers.
    enum ERole : int
    {
        kSampleStart = 0,
        kSampleEnd,
        kLoopStart,
        kLoopEnd,
        kLoopActive,
        kTunePosition,
        kFeedback,
        kRoleCount
    };
    static constexpr int kMarkerCount = 4;
    static constexpr int kNoMarker = 4;

    // names[i] is the name of ids[i] (empty: no role).
    SampleMarker(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<uint32_t>& ids, const std::vector<std::string>& names,
                 const SSampleMarkerSettings& settings);
    ~SampleMarker() override;

    static SampleMarker* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void RenderOpenGLWithinParentContext() override;
    void ReleaseOpenGLResources() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;

    virtual int GetMarginX(float& margin, int width, int height);
    virtual void RebuildHandles();
    virtual void OnZoomApplied() {}
    virtual void OnBeforeMarkersDraw(float, float) {}
    virtual void OnAfterMarkersDraw(float, float) {}

    // Moves a marker to the value within its neighbours and writes what was corrected (or, when
    // forced, always); pushed markers follow. An id that is not bound does nothing.
    void SetMarkerValue(uint32_t paramId, bool forced, float value);
    void NewZoom(double length, double start);
    void SetSampleLength(int frames);
    void SetHovered(int marker);

    float GetPosition(int marker) const { return mPositions[static_cast<size_t>(marker)]; }
    const std::vector<GLUtils::Triangle>& GetHandle(int marker) const { return mHandles[static_cast<size_t>(marker)]; }
    int GetHovered() const { return mHovered; }
    float GetMinGap() const { return mMinGap; }
    float GetZoomStart() const { return mZoomStart; }
    float GetZoomLength() const { return mZoomLength; }
    bool IsLoopActive() const { return mLoopActive; }
    bool IsUpdateLocked() const { return mUpdateLocked; }
    float GetLoopSize() const { return mLoopSize; }
    // The parameter id of a role, or none.
    bool GetRoleId(int role, uint32_t& id) const;
    const SSampleMarkerSettings& GetSettings() const { return mSettings; }
    // What the last frame or paint drew, in order.
    const std::vector<SSampleMarkerQuad>& GetScene() const { return mQuads; }
    // The screen x of a position.
    float X(float position) const;

private:
    void RegisterSlotsAndSignal();
    void Hover(juce::Point<float> point);
    void Drag(float x);
    void DragSampleStart(float& p);
    void DragSampleEnd(float& p);
    void DragLoopStart(float& p);
    void DragLoopEnd(float& p);
    // Stores a pushed marker and writes its parameter (notification off).
    void Push(int marker, float value, bool bySampleMarker);
    // Stores a marker, rebuilds its handle and writes its bound parameter.
    void Move(int marker, float value, bool notify);
    void Write(int marker, float value, bool notify);
    void RebuildHandle(int marker);
    void ReadPositions();
    void OnLoopActive(float value);
    juce::Colour MarkerColour(int marker) const;
    // The rectangles and handles of one frame, with their colours, in drawing order.
    void BuildScene(float width, float height, float lineWidth);
    float LineWidth() const;
    void DrawSoftware(juce::Graphics& graphics);



    SSampleMarkerSettings mSettings;
    std::array<int32_t, kRoleCount> mRoles{};
    std::array<float, kMarkerCount> mPositions{0.0f, 1.0f, 0.0f, 1.0f};
    std::array<juce::Colour, kMarkerCount> mMarkerColours;
    std::array<std::vector<GLUtils::Triangle>, kMarkerCount> mHandles;
    int mHovered = kNoMarker;
    float mTunePosition = 0.5f;
    float mFeedbackPosition = 0.0f;
    float mMarginX = 0.0f;
    float mDrawWidth = 0.0f;
    float mZoomStart = 0.0f;
    float mZoomLength = 1.0f;
    float mMinGap = 0.0f;
    bool mLoopActive = false;
    bool mUpdateLocked = false;
    bool mLoopPushedWhileInactive = false;
    float mLoopSize = 0.0f;
    // Between the first drag write and the mouse up: writes open their gesture and keep it.
    bool mDragging = false;
    std::vector<SSampleMarkerQuad> mQuads;
    // Kept from paint to paint, so that its storage is reused.
    juce::Path mHandlePath;
    std::atomic<bool> mDrawnByOpenGL{false};
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_double_double> mOptimalZoom;
};
} // namespace JuceKelvoraLib
