#pragma once

// The horizontal time axis above an envelope or curve editor, and the zoom and scroll control
// of that axis. Its parent clips it to the width the layout gives (the reference width); at
// zoom z the ruler makes itself z times as wide and scrolls by moving its own x between 0 and
// the reference width less its width. A vertical drag in the band zooms around the press, a
// horizontal one scrolls, a double click may reset. "ZoomChanged" (visible fraction, offset
// fraction) tells the editors that follow; "NewZoom" takes the same pair, so rulers and
// editors chain either way. The mouse-bounds scroll action moves it through ScrollBy and
// ClampScrollDelta while a point is dragged past the visible part.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/time/TimeRulerGraduations.h"
#include "jucekelvoralib/src/widgets/sliders/ISliderPointerPort.h"

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class TimeRuler : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kDefaultMaxZoom = 256;

    TimeRuler(const std::string& name, float maxTime, int rulerHeight, float defaultZoom);
    ~TimeRuler() override;

    static TimeRuler* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    // ---- Zoom and scroll ----
    void ApplyZoom();
    void ZoomToStart(float zoom);
    // Refuses (with a "gui" error line) a negative or non-finite time.
    void SetMaxTime(double time);
    // x = clamp(x + delta) between the reference width less the width and 0.
    void ScrollBy(int delta);
    // The scroll step that brings a point (in ruler coordinates) back inside the margin.
    int ClampScrollDelta(int pointX, int margin) const;
    // The slots' bodies.
    void AutoZoom(double fraction);
    void ResetZoom();
    void NewZoom(double visibleFraction, double offsetFraction);

    float GetZoom() const { return mZoom; }
    void SetZoom(float zoom) { mZoom = zoom; }
    int GetMaxZoom() const { return mMaxZoom; }
    float GetDefaultZoom() const { return mDefaultZoom; }
    float GetMaxTime() const { return mMaxTime; }
    int GetRulerHeight() const { return mRulerHeight; }
    int GetReferenceWidth() const { return mReferenceWidth; }
    // The anchor in the parent, which also gathers every scroll step: the mouse-bounds scroll
    // reads it as the accumulated scroll offset.
    int GetAnchorX() const { return mAnchorX; }
    void SetAnchor(float fraction, int x);
    // The band's height in pixels at the current height.
    int GetBandHeight() const;
    // The width of the widest label: the maximum time + 0.25 with six decimals, rounded up.
    int GetLabelWidth() const;

    // Tests record the pointer through their own port; null is JUCE's.
    void SetPointerPort(ISliderPointerPort* port) { mPointerPort = port; }

    // The plain time graduations into the graphics' clip.
    void PaintTimeGraduations(juce::Graphics& graphics);
    // What those graduations are laid out on at the current size and font.
    STimeScale GetTimeScale() const;

    // ---- Reading the layout (the synced rulers read the same attributes) ----
    static int ReadRulerHeight(const XmlTools::Node* node, const XmlTools::Node* style,
                               DeclarativeUI::SShared& shared);
    static float ReadDefaultZoom(const XmlTools::Node* node, const XmlTools::Node* style,
                                 DeclarativeUI::SShared& shared);
    // "zoom_reset", and "auto_zoom_reset" beside it.
    void ReadZoomReset(const XmlTools::Node* node, const XmlTools::Node* style, DeclarativeUI::SShared& shared);
    void SetMaxZoom(int maxZoom) { mMaxZoom = maxZoom; }

protected:
    // "ZoomChanged" with the current window.
    void SendZoomChanged();
    // The band's background.
    void PaintBand(juce::Graphics& graphics, int bandHeight);
    // z within 1 .. the maximum zoom.
    float ClampZoom(float zoom) const;
    ISliderPointerPort& Port() { return mPointerPort != nullptr ? *mPointerPort : ISliderPointerPort::System(); }

    float mMaxTime;
    int mRulerHeight;
    float mRulerFraction = 1.0f;
    int mReferenceWidth = 0;
    float mZoom = 1.0f;
    float mDefaultZoom;
    int mMaxZoom = kDefaultMaxZoom;
    float mMinTimeInterval = -1.0f;
    float mAnchorFraction = 0.0f;
    int mAnchorX = 0;
    int mDragLastX = 0;
    int mDragLastY = 0;
    bool mDragging = false;
    bool mZoomArmed = false;
    int mLastWidth = 0;
    int mLastHeight = 0;
    bool mResizingForZoom = false;
    bool mZoomResetEnabled = false;
    bool mAutoZoomReset = false;
    bool mDisplayMouse = true;

private:
    // The pointer's x and y of an event as the gesture counts them.
    juce::Point<int> GesturePosition(const juce::MouseEvent& event) const;
    void Drag(const juce::MouseEvent& event);

    DeclarativeUI::SignalOf<DeclarativeUI::e_void_double_double> mZoomChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mAutoZoomResetSignal;
    ISliderPointerPort* mPointerPort = nullptr;
    // The press on the screen, and the display it is on (its left edge and width).
    juce::Point<int> mPressScreen;
    int mDisplayLeft = 0;
    int mDisplayWidth = 0;
};
} // namespace JuceKelvoraLib
