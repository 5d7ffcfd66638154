#pragma once

// A polyline through a row of draggable points, in pixels: a press on the background adds a
// point and drags it at once, a popup click removes an inner point, the points stay in x
// order and the two ends are never removed. The line glows and the area under it fades.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class BasicCurveEditor : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    static constexpr uint64_t kDefaultMaxPoints = 32;
    static constexpr int kDefaultPointSize = 50;

    // The element's own attributes (never its style); a flag is set only by the text "1".
    struct SAttributes
    {
        bool mSequentialX = false;
        bool mFirstXFixed = false;
        bool mLastXFixed = false;
        int mGapSize = 0;
    };
    static SAttributes ReadAttributes(const XmlTools::Node* node);
    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    BasicCurveEditor(const std::string& name, const SAttributes& attributes);
    ~BasicCurveEditor() override;

    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                     const juce::MouseEvent& event) override;
    // The index of the new point (placed at (x, y), not constrained), -1 while the editor has
    // no height to size it from.
    virtual int AddPoint(float x, float y);
    // The two ends stay.
    virtual void RemovePoint(int index);
    virtual void UpdatePath();
    virtual void ResetPoints();
    // Centres the point at (x, y) between its neighbours' x and inside the editor.
    void ConstrainPoint(int index, int x, int y);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    int GetNbPoints() const { return static_cast<int>(mPointList.size()); }
    DraggablePoint* GetPoint(int index) const;
    juce::Point<int> GetPointCentre(int index) const;
    const juce::Path& GetLinePath() const { return mLinePath; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    int GetPointSize() const { return mPointSize; }
    uint64_t GetMaxPoints() const { return mMaxPoints; }

protected:
    // The points of a freshly loaded editor; the bound editor reads its parameters after.
    virtual void LoadPoints() { ResetPoints(); }
    void ConstrainAllPoints();
    void RenumberPoints();
    // The point size at the current height, in the integer arithmetic new points use.
    int ScaledPointSize() const;
    void Guarded(const char* where, FunctionRef call);

    SAttributes mAttributes;
    juce::Path mLinePath;
    juce::Path mFillPath;
    int mReferenceHeight = 0;
    int mPointSize = 0;
    juce::Rectangle<int> mPreviousBounds;
    int mDragIndex = -1;
    std::deque<std::unique_ptr<DraggablePoint>> mPointList;
    uint64_t mMaxPoints = kDefaultMaxPoints;
    bool mChildrenLoaded = false;
};
} // namespace JuceKelvoraLib
