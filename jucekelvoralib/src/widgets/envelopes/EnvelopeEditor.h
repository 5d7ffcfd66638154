#pragma once

// A compact five-point envelope with free levels: a start level, three timed segments that
// each end at their own level, a fixed sustain span and a timed release to an end level. The
// points are painted, found by distance at a press and dragged with an adjustable precision,
// inside one edit gesture per parameter written.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/XmlTools.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class EnvelopeEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The parameters by position.
    static constexpr size_t kParamCount = 11;
    static constexpr size_t kReleaseIndex = 7;
    static constexpr size_t kEndLevelIndex = 8;
    static constexpr size_t kAlternativeReleaseIndex = 9;
    static constexpr size_t kReleaseSwitchIndex = 10;
    static constexpr int kPointCount = 5;

    EnvelopeEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<uint32_t>& paramIds);

    // Refuses a list of fewer than eleven parameters and a precision of 0.
    static EnvelopeEditor* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    virtual void RefreshFromParameters(int ignored);
    void OnParamValueChanged(uint32_t paramId) override;

    // Display units to pixels, and the mouse to display units.
    int Px(float x) const;
    int Py(float y) const;
    juce::Point<float> ToDisplay(juce::Point<float> mouse) const;
    juce::Point<float> PointAt(int index) const { return {mPointX[static_cast<size_t>(index)], mPointY[static_cast<size_t>(index)]}; }
    int GetDraggedPoint() const { return mDraggedPoint; }
    int GetPointSize() const { return mPointSize; }
    // The line through the points, as painted.
    juce::Path LinePath() const;

    juce::Colour mLineColour{0x00000000u};
    bool mLastPointLocked = false;
    int mNormalPrecision = -1;
    int mFinePrecision = -5;

private:
    float Read(size_t index);
    void ReadReleaseGroup();
    void ComputePositions();
    // The parameters a point's drag writes: 0 for point 0, 2k − 1 and 2k for point k (the
    // release shown, 7 or 9, for the last one).
    std::vector<size_t> DraggedIndices(int point) const;
    void Press(const juce::MouseEvent& event);
    void DragTo(const juce::MouseEvent& event);
    void Guarded(const char* where, FunctionRef call);

    int mPrecision = -1;
    float mDragStartX = 0.0f;
    float mDragStartY = 0.0f;
    float mDragStartTime = 0.0f;
    float mDragStartLevel = 0.0f;
    std::array<float, 4> mDurations{};
    std::array<float, kPointCount> mLevels{};
    int mReleaseSwitch = 0;
    std::array<float, kPointCount> mPointX{};
    std::array<float, kPointCount> mPointY{};
    float mSustainEndX = 0.0f;
    float mSustainSpan = 0.2f;
    // 1 … 5 for points 0 … 4, -1 none.
    int mDraggedPoint = -1;
    // The ids the press opened an edit gesture on.
    std::vector<uint32_t> mDragGestures;
    int mPointSize = 0;
    float mXLow = -0.05f;
    float mXRange = 4.29f;
    float mYLow = -0.03f;
    float mYHigh = 1.03f;
    float mYRange = 1.06f;
};
} // namespace JuceKelvoraLib
