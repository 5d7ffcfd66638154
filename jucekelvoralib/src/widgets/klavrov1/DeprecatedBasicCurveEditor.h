#pragma once

// The older curve editor: a chain of square points whose top-left corners are the curve,
// joined by a glowing line over a faded fill. A click on the background adds a point, a drag
// moves one between its neighbours, a popup click removes an inner one; the ends stay.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <deque>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class DeprecatedBasicCurveEditor : public DeclarativeUI::SmartComponent
{
public:
    class DeprecatedBasicPoint : public DeclarativeUI::SmartComponent
    {
    public:
        DeprecatedBasicPoint(const std::string& name, DeprecatedBasicCurveEditor* owner, int index);

        void mouseEnter(const juce::MouseEvent& event) override;
        void mouseExit(const juce::MouseEvent& event) override;
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        void PaintBackground(juce::Graphics& graphics) override;

        int mIndex;

    private:
        juce::Point<int> mDragOrigin;
        bool mPressed = false;
        DeprecatedBasicCurveEditor* mOwner;
    };

    static constexpr int kDefaultPointImageWidth = 40;
    static constexpr int kDefaultMaxPoints = 32;

    DeprecatedBasicCurveEditor(const std::string& name, bool firstXAxisFixed, bool lastXAxisFixed, int gapSize);
    ~DeprecatedBasicCurveEditor() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    virtual void OnPointMoved(int index, juce::Point<int> position);
    virtual void OnPointClicked(int index, const juce::MouseEvent& event);
    // yFraction 0 is the top edge; neither constrains nor rebuilds the path.
    virtual void AddPoint(float xFraction, float yFraction);
    // The first and last points stay.
    virtual void RemovePoint(int index);
    virtual void UpdatePath();
    virtual void ResetPoints();
    void ConstrainPoint(int index, int x, int y);

    // The side of a point at the current height.
    int PointSize() const;
    // Room for points to move: a reference height, and more than a point each way.
    bool HasRoom() const;
    int GetNbPoints() const { return static_cast<int>(mPoints.size()); }
    DeprecatedBasicPoint* GetPoint(int index) const;
    int GetMaxPoints() const { return mMaxPoints; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    const juce::Path& GetLinePath() const { return mLinePath; }

    // A point was added by a click since the last curve file was loaded.
    bool mModified = true;

protected:
    // The reference height is known: the first points (the bound editor reads them).
    virtual void CreateFirstPoints() { ResetPoints(); }
    void DeleteAllPoints();
    void ConstrainAllPoints();
    void RenumberPoints();

    bool mFirstXAxisFixed;
    bool mLastXAxisFixed;
    juce::Path mLinePath;
    juce::Path mFillPath;
    int mReferenceHeight = 0;
    int mPointImageWidth = 0;
    juce::Rectangle<int> mLastBounds;
    int mGapSize;
    std::deque<std::unique_ptr<DeprecatedBasicPoint>> mPoints;
    int mMaxPoints = kDefaultMaxPoints;
    bool mChildrenLoaded = false;
};
} // namespace JuceKelvoraLib
