#pragma once

// A path of five points through a mixing square shown turned into a diamond whose corners are
// four mixed sources: each point's X and Y are parameters, the points are drawn as images
// joined by straight segments, and optionally the dragged point's four corner weights are
// written too.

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
class EnvelopeMixer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct SEnvelopeMixerAttribute
    {
        // Ten files, Off and On of each point; empty without "img-path".
        std::vector<std::string> mImagePaths;
        int mNormalPrecision = -1;
        int mFinePrecision = -5;
        bool mComputeCoefficients = false;
        juce::Colour mLineColour{0x00000000u};
        juce::Colour mHighlightLineColour{0x00000000u};
    };
    static constexpr int kPointCount = 5;
    static constexpr size_t kCoefficientsIndex = 10;

    EnvelopeMixer(const std::string& name, const SEnvelopeMixerAttribute& attributes,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);

    static EnvelopeMixer* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    virtual void RefreshFromParameters(int ignored);
    void OnParamValueChanged(uint32_t paramId) override;

    // Parameter units to the diamond's display units, and back.
    static juce::Point<float> ToDisplay(juce::Point<float> parameter);
    static juce::Point<float> ToParameter(juce::Point<float> display);
    // The pixel of a parameter point, as painted.
    juce::Point<int> PixelOf(juce::Point<float> parameter) const;
    juce::Point<float> PointAt(int k) const { return {mValues[2 * static_cast<size_t>(k)], mValues[2 * static_cast<size_t>(k) + 1]}; }
    int GetDraggedPoint() const { return mDraggedPoint; }
    bool IsSegmentHighlighted(int segment) const { return mSegmentHighlighted[static_cast<size_t>(segment)]; }
    float GetImageWidthRatio() const { return mImageWidthRatio; }
    float GetImageHeightRatio() const { return mImageHeightRatio; }

private:
    float Read(size_t index);
    void Write(size_t index, float value);
    juce::Point<float> MouseToParameter(const juce::MouseEvent& event) const;
    void Press(const juce::MouseEvent& event);
    void DragTo(const juce::MouseEvent& event);
    void Guarded(const char* where, FunctionRef call);
    void RegisterHighlightSlots();

    SEnvelopeMixerAttribute mAttributes;
    int mPrecision = -1;
    float mDragStartX = 0.0f;
    float mDragStartY = 0.0f;
    float mDragStartValueX = 0.0f;
    float mDragStartValueY = 0.0f;
    std::array<float, 2 * kPointCount> mValues{};
    std::array<bool, 4> mSegmentHighlighted{};
    // 1 … 5 for points 0 … 4, -1 none.
    int mDraggedPoint = -1;
    std::vector<uint32_t> mDragGestures;
    float mImageWidthRatio = 0.0f;
    float mImageHeightRatio = 0.0f;
};
} // namespace JuceKelvoraLib
