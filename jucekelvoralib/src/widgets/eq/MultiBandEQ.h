#pragma once

// The multi-band EQ editor: the combined response of its shelf and peak bands on a logarithmic
// axis from 10 Hz to 30 kHz and a gain axis of +-15 dB, one draggable point per active band.
// Dragging moves a band's frequency and gain, a popup-menu drag its Q, a double click resets
// its gain; pressing a point selects its band in the optional "EditedBand" parameter.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"

#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// One band: follows its parameters' plain values and gives its analog magnitude response at
// the editor's frequencies. It has no component; its owner draws it.
class Band : public DeclarativeUI::IViewControlled
{
public:
    enum EType : int32_t
    {
        kLowShelf = 0,
        kHiShelf = 1,
        kPeak = 2,
    };
    enum ERole : size_t
    {
        kFreq = 0,
        kGain = 1,
        kQ = 2,
        kActive = 3,
        kRoleCount = 4,
    };
    // A plain Q of 0 would divide by zero.
    static constexpr float kMinQ = 0.001f;

    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void OnBandChanged(Band& band, size_t index) = 0;
    };

    // roleIds: the parameter of each role, -1 when the band has none (Freq and Gain are bound).
    Band(DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids,
         const std::array<int32_t, kRoleCount>& roleIds, Owner* owner, int32_t type, size_t index);

    void OnParamValueChanged(uint32_t paramId) override;
    // Clamps both to their ranges, writes them without notification, then tells the owner.
    void SetFrequencyAndGain(float hz, float db);
    // The Q drag: the normalized Q written without notification, then the owner is told.
    void SetNormalizedQ(float value);
    void ComputeResponse(bool notify);
    void SetFrequencies(const std::vector<float>& frequencies);

    int32_t GetType() const { return mType; }
    size_t GetIndex() const { return mIndex; }
    float GetFrequency() const { return mFrequency; }
    float GetGain() const { return mGain; }
    float GetQ() const { return mQ; }
    bool IsActive() const { return mActive; }
    bool HasQ() const { return mRoleIds[kQ] >= 0; }
    int32_t GetRoleId(ERole role) const { return mRoleIds[role]; }
    const MappingTools::PotardMapping& GetQMapping() const { return mQMapping; }
    const std::vector<float>& GetResponse() const { return mResponse; }
    float GetFrequencyLow() const { return mFrequencyRange[0]; }
    float GetFrequencyHigh() const { return mFrequencyRange[1]; }

private:
    // The plain value of the role's parameter now.
    float PlainOf(ERole role, const MappingTools::PotardMapping& mapping);

    Owner* mOwner;
    int32_t mType;
    size_t mIndex;
    std::array<float, 2> mFrequencyRange{0.0f, 1.0f};
    MappingTools::PotardMapping mFrequencyMapping;
    float mFrequency = 1.0f;
    std::array<float, 2> mGainRange{0.0f, 1.0f};
    MappingTools::PotardMapping mGainMapping;
    float mGain = 0.0f;
    std::array<float, 2> mQRange{0.0f, 1.0f};
    MappingTools::PotardMapping mQMapping;
    float mQ = 0.7f;
    bool mActive = true;
    std::array<int32_t, kRoleCount> mRoleIds;
    std::vector<float> mFrequencies;
    std::vector<float> mResponse;
};

class MultiBandEQ : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public DraggablePoint::Owner,
                    public Band::Owner
{
public:
    static constexpr float kMinHz = 10.0f;
    static constexpr float kMaxHz = 30000.0f;
    static constexpr float kLogMin = 1.0f;
    // log10(30000 / 10).
    static constexpr float kLogSpan = 3.4771213f;
    static constexpr float kMinDb = -15.0f;
    static constexpr float kMaxDb = 15.0f;
    static constexpr size_t kMaxBands = 32;
    static constexpr float kQPerPixel = 0.0004f;

    MultiBandEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                const ParamAttributesWithExpectedNames& parameters);
    ~MultiBandEQ() override;

    static MultiBandEQ* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // ---- Smart component ----
    void UpdateAfterChildrenLoading() override {}
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    // ---- Parameters, points and bands ----
    void OnParamValueChanged(uint32_t paramId) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                     const juce::MouseEvent& event) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& event) override;
    void OnBandChanged(Band& band, size_t index) override;

    // "SetPointsColor": hexadecimal ARGB; other text keeps the colour and logs a warning.
    void SetPointsColour(const std::string& text);

    // ---- State ----
    size_t GetBandCount() const { return mBands.size(); }
    Band& GetBand(size_t index) const { return *mBands.at(index); }
    DraggablePoint* GetPoint(size_t index) const { return mPoints.at(index).get(); }
    const std::vector<float>& GetFrequencyAxis() const { return mFrequencyAxis; }
    const std::vector<float>& GetCurve() const { return mCurve; }
    const std::vector<size_t>& GetGridColumns() const { return mGridColumns; }
    const std::vector<size_t>& GetDecadeColumns() const { return mDecadeColumns; }
    juce::Colour GetGridColour() const { return mGridColour; }
    void SetGridColour(juce::Colour colour) { mGridColour = colour; }
    // The normalized Q at the last popup-menu press.
    float GetPressQ() const { return mPressQ; }

    // Used by the factory.
    void AddBand(std::unique_ptr<Band> band);

private:
    bool HasPlot() const { return getWidth() >= 2 && getHeight() >= 2; }
    void ComputeCurve();
    void PlacePoint(size_t index);
    void MarkSelected(int32_t index);
    int32_t EditedBandId() const;

    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    juce::Point<int> mPressPosition;
    float mPressQ = 0.0f;
    std::vector<std::unique_ptr<Band>> mBands;
    std::vector<float> mFrequencyAxis;
    std::vector<float> mCurve;
    std::vector<size_t> mGridColumns;
    std::vector<size_t> mDecadeColumns;
    MappingTools::PotardMapping mGainAxis;
    juce::Colour mGridColour{0xff000000u};
    juce::Path mPath;
};
} // namespace JuceKelvoraLib
