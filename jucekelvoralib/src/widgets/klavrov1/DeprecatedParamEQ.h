#pragma once

// The older four-band parametric EQ editor (a low shelf, two peaks, a high shelf): the same
// response maths as the five-band editor, with its axis bounds and band ranges from the
// layout, its own pins (an image or a numbered dot), margins for its grid labels, +-40 dB,
// and every drag bracketed by the begin and end of an edit gesture.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/eq/ParamEQMaths.h"

#include "basictools/XmlTools.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class DeprecatedParamEQ : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kBandCount = 4;
    static constexpr size_t kBandParamCount = 14;
    static constexpr std::array<int, kBandCount> kFrequencyPositions{0, 3, 7, 11};
    static constexpr std::array<int, kBandCount> kGainPositions{1, 4, 8, 12};
    // -1 for the shelves, which have no Q.
    static constexpr std::array<int, kBandCount> kQPositions{-1, 5, 9, -1};
    static constexpr std::array<int, kBandCount> kOnOffPositions{2, 6, 10, 13};
    static constexpr int kMaxGridLines = 100;
    static constexpr int kHalfRangeDb = 40;
    // A press farther than this (squared) from every pin grabs nothing.
    static constexpr double kFarthest = 100000.0;

    struct SAttributes
    {
        juce::Colour mColour{0x00000000u};
        int mPointSize = 10;
        int mFmin = 12;
        int mFmax = 20000;
        int mLevelLines = 2;
        int mFrequencyLines = 11;
        bool mDrawGrid = true;
        bool mDrawGlow = false;
        std::string mPinImage;
        std::array<int, kBandCount> mRangeLow{-1, -1, -1, -1};
        std::array<int, kBandCount> mRangeHigh{-1, -1, -1, -1};
    };

    DeprecatedParamEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<uint32_t>& ids, const SAttributes& attributes);
    ~DeprecatedParamEQ() override;

    static DeprecatedParamEQ* Create(const XmlTools::Node* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    // ---- Smart component ----
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;

    // ---- Mouse ----
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    // A drag cut short by these closes its gestures as a release would.
    void enablementChanged() override;
    void visibilityChanged() override;

    // ---- State ----
    const ParamEQMaths& GetMaths() const { return mMaths; }
    // 1 to 4 while a band is dragged, -1 otherwise.
    int GetSelectedBand() const { return mSelectedBand; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    int GetPinImageHeight() const { return mPinImageHeight; }
    juce::Colour GetLineColour() const { return mLineColour; }
    // Hairlines and glow follow the height the layout was made for; 1 without one.
    float GetLineScale() const;
    // The side of a drawn pin image.
    int GetPinSide() const;
    // The pin's centre of a band, as the press measures it.
    juce::Point<double> PinOf(int band) const;

private:
    void Refresh();
    void ApplyDrag(int band, juce::Point<int> position, float dragY, const juce::MouseEvent& event);
    void EndDrag();
    float ValueAt(int position);
    uint32_t IdAt(int position) const { return mParamIds.at(static_cast<size_t>(position)); }
    void PaintFrequencyGrid(juce::Graphics& graphics);
    void PaintLevelGrid(juce::Graphics& graphics);
    void PaintPins(juce::Graphics& graphics);

    std::vector<uint32_t> mParamIds;
    float mDragStartQ = 0.0f;
    juce::Colour mColour;
    juce::Colour mLineColour;
    int mPointSize;
    int mLevelLines;
    int mFrequencyLines;
    bool mDrawGrid;
    bool mDrawGlow;
    int mSelectedBand = -1;
    // 0 until a layout with a height was seen.
    int mReferenceHeight = 0;
    int mPinImageHeight = 0;
    ParamEQMaths mMaths;
};
} // namespace JuceKelvoraLib
