#pragma once

// The five-band parametric EQ editor: a low shelf, three peaks and a high shelf drawn as one
// response curve over a logarithmic axis, with a frequency and a level grid and one point per
// enabled band. Dragging a point sets its band's frequency and gain; a popup-menu drag on a
// peak sets its Q; a double click resets the gain to 0 dB. An optional nineteenth parameter
// holds the selected band, marked by the circled point.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"
#include "jucekelvoralib/src/widgets/eq/ParamEQMaths.h"

#include "basictools/XmlTools.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ParamEQ : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::IViewControlled,
                public DraggablePoint::Owner
{
public:
    static constexpr int kBandCount = 5;
    // The band parameters, then the optional selection.
    static constexpr size_t kBandParamCount = 18;
    static constexpr std::array<int, kBandCount> kFrequencyPositions{0, 3, 7, 11, 15};
    static constexpr std::array<int, kBandCount> kGainPositions{1, 4, 8, 12, 16};
    // -1 for the shelves, which have no Q.
    static constexpr std::array<int, kBandCount> kQPositions{-1, 5, 9, 13, -1};
    static constexpr std::array<int, kBandCount> kOnOffPositions{2, 6, 10, 14, 17};
    static constexpr int kMaxGridLines = 100;
    static constexpr int kHalfRangeDb = 30;
    static constexpr int kFmin = 12;
    static constexpr int kFmax = 20000;

    struct SAttributes
    {
        juce::Colour mColour{0x00000000u};
        int mPointSize = 10;
        int mLevelLines = 2;
        int mFrequencyLines = 1;
        bool mDrawGrid = true;
        bool mDrawGlow = false;
        std::string mPinImage;
        bool mInvertedQ = false;
    };

    ParamEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
            const std::vector<uint32_t>& ids, const SAttributes& attributes);
    ~ParamEQ() override;

    static ParamEQ* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // ---- Smart component ----
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    // ---- Parameters and points ----
    void OnParamValueChanged(uint32_t paramId) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                     const juce::MouseEvent& event) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& event) override;
    // Marks the band's point and stores the band in the selection parameter.
    virtual void SelectBand(size_t band);

    // ---- State ----
    DraggablePoint* GetPoint(int band) const { return mPoints.at(static_cast<size_t>(band)).get(); }
    const ParamEQMaths& GetMaths() const { return mMaths; }
    int32_t GetSelectionParamId() const { return mSelectionParamId; }
    size_t GetSelectedBand() const { return mSelectedBand; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    int GetPinImageHeight() const { return mPinImageHeight; }
    juce::Colour GetGridColour() const { return mGridColour; }
    // Hairlines, dashes and glow follow the height the layout was made for.
    float GetLineScale() const;
    // Refreshes so far (each rebuilds the bands and the curve).
    uint64_t GetRefreshCount() const { return mRefreshes; }

private:
    void Refresh();
    void UpdateBand(int band);
    void MarkBand(size_t band);
    float ValueAt(int position);
    uint32_t IdAt(int position) const { return mParamIds.at(static_cast<size_t>(position)); }
    void PaintFrequencyGrid(juce::Graphics& graphics, float scale);
    void PaintLevelGrid(juce::Graphics& graphics, float scale);

    std::vector<uint32_t> mParamIds;
    std::array<std::unique_ptr<DraggablePoint>, kBandCount> mPoints;
    int32_t mSelectionParamId = -1;
    size_t mSelectedBand = 0;
    float mDragStartQ = 0.0f;
    juce::Colour mColour;
    juce::Colour mGridColour;
    int mPointSize;
    int mLevelLines;
    int mFrequencyLines;
    bool mDrawGrid;
    bool mDrawGlow;
    // 0 until a layout with a height was seen.
    int mReferenceHeight = 0;
    int mPinImageHeight = 0;
    ParamEQMaths mMaths;
    uint64_t mRefreshes = 0;
};
} // namespace JuceKelvoraLib
