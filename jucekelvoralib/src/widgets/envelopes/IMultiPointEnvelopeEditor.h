#pragma once

// The abstract breakpoint-envelope editor: a row of draggable points joined by segments that
// each bend with their own handle, optionally a randomness marker per point. It keeps the
// normalised values, turns gestures into insertions, removals and moves, draws the curve, and
// reports every change through the operations its subclasses implement against parameters.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"
#include "jucekelvoralib/src/widgets/controls/PointerPort.h"
#include "jucekelvoralib/src/widgets/envelopes/RandomnessMarker.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMultiPointEnvelopeEditor : public DeclarativeUI::SmartComponent,
                                  public DraggablePoint::Owner,
                                  public IMouseBoundsScrollComp
{
public:
    // The handle in the middle of a segment; dragging it up or down bends the segment.
    class BendableSegment : public DeclarativeUI::SmartComponent
    {
    public:
        BendableSegment(const std::string& name, IMultiPointEnvelopeEditor* owner, int index);

        void mouseEnter(const juce::MouseEvent& event) override;
        void mouseExit(const juce::MouseEvent& event) override;
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        void mouseDoubleClick(const juce::MouseEvent& event) override;
        void PaintBackground(juce::Graphics& graphics) override;

        int GetIndex() const { return mIndex; }
        float GetBend() const { return mBend; }
        void SetBend(float bend) { mBend = bend; }

    protected:
        IMultiPointEnvelopeEditor* mOwner;
        int mIndex;
        float mBend = 0.0f;
        float mLastOffset = 0.0f;
        bool mHovered = false;
        bool mPressed = false;
    };

    static constexpr int kPointSize = 64;
    static constexpr int kSegmentWidth = 26;
    static constexpr int kSegmentHeight = 38;
    // A layout value that sizes every per-point array.
    static constexpr int kMaxPointsLimit = 1024;

    explicit IMultiPointEnvelopeEditor(const std::string& name);
    ~IMultiPointEnvelopeEditor() override;

    // ---- What the subclasses supply, in this order ----
    virtual int GetNbPointsFromParam() = 0;
    virtual float GetPointXFromParam(int index) = 0;
    virtual float GetPointYFromParam(int index) = 0;
    virtual float GetSegmentTensionFromParam(int index) = 0;
    virtual float GetPointRandXFromParam(int /*index*/) { return 0.0f; }
    virtual float GetPointRandYFromParam(int /*index*/) { return 0.0f; }
    virtual float PixelToNormX(int pixelX, int indexBefore) = 0;
    virtual float PixelToNormY(int pixelY) = 0;
    virtual int NormToPixelX(int index) = 0;
    virtual int NormToPixelY(int index) = 0;
    virtual void SendPoint(int index) = 0;
    virtual void SendNbPoints() = 0;
    virtual void SendSegmentTension(int index) = 0;
    virtual void SendPointRandomness(int /*index*/) {}
    virtual void SendAddedPoint(int /*index*/) {}
    virtual void SendRemovedPoint(int /*index*/) {}
    virtual void OnPointAdded(int index);
    virtual void OnPointRemoved(int index);
    virtual bool CanRemoveLastPoint() { return false; }

    // ---- The points' owner ----
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                     const juce::MouseEvent& event) override;
    void OnPointUp(DraggablePoint* point, int index, juce::Point<int> position,
                   const juce::MouseEvent& event) override;
    void OnPointEnter(DraggablePoint* point, int index, const juce::MouseEvent& event) override;
    void OnPointExit(DraggablePoint* point, int index, const juce::MouseEvent& event) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& event) override;
    // Never the first point, which does not scroll.
    DraggablePoint* GetScrolledPoint(int index) override;

    // ---- The editor's operations ----
    // The new point's index, or -1 at max points.
    virtual int AddPoint(int pixelX, int pixelY, bool notify, float leftTension, float rightTension);
    virtual void RemovePoint(int index, bool notify);
    virtual void MovePoint(int pixelX, int pixelY, int index, bool send, bool shift);
    virtual void RebuildPoints(bool send);
    virtual void SetBipolar(bool bipolar);
    virtual void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    virtual void SetNbPoints(int count);
    virtual void SetEditedPoint(int index, bool notify);
    virtual BendableSegment* CreateSegment(const std::string& name, int index);
    virtual int ClampPointX(int index, int pixelX, bool moveFollowing);
    virtual int ClampPointY(int /*index*/, int pixelY) { return pixelY; }
    virtual void UpdateSegmentTension(int index);
    virtual void UpdatePointPosition(int index);
    virtual void RebuildCurve();
    virtual void EmitPointMoved(int index);
    virtual void SendPointsFrom(int first);

    // Places handle i and derives its bend from the tension; rebuilds the curve.
    void UpdateSegment(int index);
    void PaintCurve(juce::Graphics& graphics);
    // Enables and shows, or disables and hides, every point, handle and marker.
    void SetEditable(bool editable);

    // ---- Component ----
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    // ---- State ----
    int GetNbPoints() const { return mNbPoints; }
    int GetMinPoints() const { return mMinPoints; }
    int GetMaxPoints() const { return mMaxPoints; }
    float GetMaxTension() const { return mMaxTension; }
    int GetEditedPoint() const { return mEditedPoint; }
    float GetX(int index) const { return mX.at(static_cast<size_t>(index)); }
    float GetY(int index) const { return mY.at(static_cast<size_t>(index)); }
    float GetTension(int index) const { return mTension.at(static_cast<size_t>(index)); }
    DraggablePoint* GetPoint(int index) const;
    BendableSegment* GetSegment(int index) const;
    RandomnessMarker* GetMarker(int index) const;
    const juce::Path& GetCurve() const { return mCurve; }
    // Counts the rebuilds that changed the curve (each repaints the editor).
    int GetCurveRevision() const { return mCurveRevision; }
    juce::Colour GetSegmentColour() const { return mSegmentColour; }
    bool IsBipolar() const { return mBipolar; }
    bool IsSetValueOnMouseUp() const { return mSetValueOnMouseUp; }
    // int(64 × the UI scale × the widgets scale).
    int PointSize() const;
    int HalfPointSize() const { return PointSize() / 2; }
    juce::Point<int> PointCentre(int index) const;
    // Tests record the pointer through their own port; JUCE's drives the real one.
    void SetPointerPort(IPointerPort* port) { mPointerPort = port; }
    IPointerPort& Port() { return mPointerPort != nullptr ? *mPointerPort : IPointerPort::System(); }
    // Ends an open drag: nothing is left that names a point or replays an event.
    void ForgetDrag();

protected:
    float Scale() const;
    juce::Rectangle<int> SegmentSize() const;
    juce::Rectangle<int> MarkerSize() const;
    std::unique_ptr<DraggablePoint> MakePoint(int index, juce::Point<int> centre);
    std::unique_ptr<RandomnessMarker> MakeMarker(int index);
    std::unique_ptr<BendableSegment> MakeSegment(int index);
    void PlaceMarker(int index);
    void PlaceAllFrom(int first);
    // The curve's bottom edge: the middle when bipolar, the height with fill-bottom, else
    // the height less half a point.
    float BaseLine() const;
    // A handler's body: what a subclass hook throws is logged and ends the drag.
    void Guarded(const char* where, FunctionRef call);
    void ForgetDragIfGone();

    int mNbPoints = 0;
    int mMinPoints = 2;
    int mMaxPoints = 2;
    float mMaxTension = 10.0f;
    float mWidgetsScale = 1.0f;
    std::vector<float> mX, mY, mRandX, mRandY;
    std::vector<float> mTension;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
    std::vector<std::unique_ptr<RandomnessMarker>> mMarkers;

    int mEditedPoint = 0;
    int mRestoreIndex = 0;
    int mPressCreatedIndex = -1;
    bool mRemoveOnRelease = false;

    juce::Colour mSegmentColour{0xFFFFFFFFu};
    bool mConstrainedLastPoint = true;
    bool mDrawAlpha = true;
    bool mPrettyAlpha = false;
    bool mDrawGlow = true;
    bool mFillBottom = true;
    bool mBipolar = false;
    bool mSetValueOnMouseUp = false;
    float mFillAlpha = 0.3f;
    bool mEditable = true;
    bool mHasTension = true;
    bool mShowRandomness = false;
    int mInitialHeight = 0;

    juce::Path mCurve;
    int mCurveRevision = 0;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mPointMoved;

private:
    IPointerPort* mPointerPort = nullptr;
};
} // namespace JuceKelvoraLib
