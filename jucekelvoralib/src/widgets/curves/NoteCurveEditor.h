#pragma once

// A curve over the 128 notes (a keyboard-tracking curve): up to 32 points edited like an
// envelope, stored whole in one data parameter, optionally sampled into a 128-value table for
// the processor, with an octave grid and a fading marker on each note that reports activity.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/envelopes/IMultiPointEnvelopeEditor.h"
#include "jucekelvoralib/src/widgets/curves/NoteCurveData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace JuceKelvoraLib
{
class NoteCurveEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kNotes = 128;
    static constexpr int kMarkerTicks = 20;
    static constexpr int kTickMs = 60;

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    NoteCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<uint32_t>& ids);
    ~NoteCurveEditor() override;

    int GetNbPointsFromParam() override;
    float GetPointXFromParam(int index) override;
    float GetPointYFromParam(int index) override;
    float GetSegmentTensionFromParam(int index) override;
    float PixelToNormX(int pixelX, int indexBefore) override;
    float PixelToNormY(int pixelY) override;
    int NormToPixelX(int index) override;
    int NormToPixelY(int index) override;
    void SendPoint(int index) override;
    void SendNbPoints() override {}
    void SendSegmentTension(int index) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    void EmitPointMoved(int index) override;
    void SendPointsFrom(int first) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override { ConsumeGuiData(paramId); }
    void timerCallback() override;

    void ConsumeGuiData(uint32_t paramId);
    // The 128 values the processor gets: the drawn curve at each note's column.
    void ComputeTable(std::array<float, kNotes>& table) const;

    const SNoteCurveData& GetCurveData() const { return mCurveData; }
    int GetMarkerCountdown(int note) const { return mMarkerCountdown[static_cast<size_t>(note)]; }
    int GetMarkerHeight(int note) const { return mMarkerHeight[static_cast<size_t>(note)]; }
    bool IsSendingToProcessor() const { return mSendToProcessor; }

protected:
    // Reads the data parameter into the record; false (record kept, logged) when corrupted.
    bool ReadCurveData();
    void PaintGrid(juce::Graphics& graphics);
    void PaintMarkers(juce::Graphics& graphics);

    SNoteCurveData mCurveData;
    std::vector<uint32_t> mNoteParamIds;
    uint32_t mDataParamId = 0xFFFFFFFFu;
    uint32_t mTableParamId = 0xFFFFFFFFu;
    bool mSendToProcessor = true;
    std::array<int, kNotes> mMarkerCountdown{};
    std::array<int, kNotes> mMarkerHeight{};
};
} // namespace JuceKelvoraLib
