#pragma once

// The bound envelope editor with a sustain point and a loop: in sustain mode the sustain
// point is drawn with the points' image and a double click moves it; in loop mode two pins,
// dragged from point to point, mark the loop's start and end over a coloured band. The two
// indices stay valid as points come and go and as their parameters change elsewhere.

#include "jucekelvoralib/src/widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <memory>

namespace JuceKelvoraLib
{
class LoopableMultipointEnvelopEditor : public BasicMultiPointEnvelopEditor
{
public:
    class LooperPin : public DeclarativeUI::SmartComponent
    {
    public:
        static constexpr int kStart = 0;
        static constexpr int kEnd = 1;

        LooperPin(const std::string& name, int kind, LoopableMultipointEnvelopEditor* owner);
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        int GetKind() const { return mKind; }

    private:
        int mKind;
        LoopableMultipointEnvelopEditor* mOwner;
        juce::Point<int> mOrigin;
    };

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    LoopableMultipointEnvelopEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                    const std::vector<uint32_t>& ids);
    ~LoopableMultipointEnvelopEditor() override;

    void UpdateAfterChildrenLoading() override;
    void PaintOverlay(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& event) override;
    int AddPoint(int pixelX, int pixelY, bool notify, float leftTension, float rightTension) override;
    void RemovePoint(int index, bool notify) override;
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    void SetNbPoints(int count) override;
    void EmitPointMoved(int index) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void SetStatus(int status) override;

    virtual void LoopEndChanged();
    virtual void SetSustainPoint(int index, bool write);
    void SetLoopShown(bool shown);
    // A pin dragged to the pixel column x.
    void DragPinTo(int kind, int x);

    int GetLoopStart() const { return mLoopStart; }
    int GetLoopEnd() const { return mLoopEnd; }
    bool IsLoopShown() const { return mLoopShown; }
    LooperPin& GetPin(int kind) const { return kind == LooperPin::kStart ? *mStartPin : *mEndPin; }
    int mDraggedPin = -1;

private:
    int PinSize() const;
    int CentreX(int index) const;
    void PlacePin(int kind);
    void LoopStartChanged();
    void WriteIndex(uint32_t id, int index);
    int StepIndexOf(uint32_t id);
    bool HasParam(uint32_t id) const;

    std::unique_ptr<LooperPin> mStartPin;
    std::unique_ptr<LooperPin> mEndPin;
    uint32_t mLoopStartId = 0xFFFFFFFFu;
    uint32_t mSustainId = 0xFFFFFFFFu;
    uint32_t mDisplaySustainId = 0xFFFFFFFFu;
    int mLoopStart = 0;
    int mLoopEnd = 1;
    bool mLoopShown = false;
    bool mSupportEmptyLoop = false;
    float mPinSize = 0.07f;
    juce::Colour mPinColour{0x00000000u};
    juce::Colour mLoopColour{0x00000000u};
};
} // namespace JuceKelvoraLib
