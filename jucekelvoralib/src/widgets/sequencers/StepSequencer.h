#pragma once

// A row of step values, one classic slider child per step, with the state of a running
// sequence drawn over them: the playing step, the active length, accents and ties. The user
// paints values across the steps with a draw, line or reset tool; two slots erase or
// randomise every step. Each step parameter the sequencer writes is inside one edit gesture
// per mouse action.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/XmlTools.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
class Slider;

class StepSequencer : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr int64_t kMinSteps = 2;
    static constexpr int64_t kMaxSteps = 256;

    enum Mode : uint32_t
    {
        kDraw = 0,
        kLine = 1,
        kReset = 2,
        // While a Control press lasts: the pressed step's own slider edits it.
        kSingleStep = 3,
    };

    struct SStepSequencerAttribute
    {
        int64_t mNbSteps = 0;
        int64_t mMinStep = 0;
        juce::Colour mAccentColour{0u};
        juce::Colour mCurrentColour{0u};
        juce::Colour mAxisColour{0u};
        float mGradientAlpha = 0.3f;
        bool mLink = true;
        bool mAccent = true;
        bool mGlowOnAxis = false;
        bool mDrawGradient = true;
        bool mUniformStepsColour = false;
    };

    // Values in [0, 1).
    using RandomSource = std::function<float()>;

    StepSequencer(const std::string& name, const SStepSequencerAttribute& attributes,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~StepSequencer() override;

    static StepSequencer* Create(const XmlTools::Node* node, const std::string& name,
                                 IMidiAssignmentManager* midiListener, DeclarativeUI::SShared& shared);

    // ---- Smart component ----
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void PaintOverlay(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    // ---- Step children's mouse ----
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& event) override;

    // ---- Parameter view ----
    void OnParamValueChanged(uint32_t paramId) override;

    void ReadParameters();
    void UpdateStepViews();
    void SetStepValue(size_t step, const float& value);
    void ApplyTool(int x, int y);

    // ---- Slots ----
    void SelectCurrentTool(int tool);
    void EraseAll();
    void Randomize();
    void SetRandomSource(RandomSource source) { mRandom = std::move(source); }

    // ---- State ----
    size_t GetCurrentStep() const { return mCurrentStep; }
    size_t GetActiveLength() const { return mActiveLength; }
    size_t GetNbSteps() const { return mNbSteps; }
    uint32_t GetMode() const { return mMode; }
    uint32_t GetTool() const { return mTool; }
    size_t GetFirstAccentIndex() const { return mFirstAccentIndex; }
    const std::vector<int>& GetLaidOutWidths() const { return mLaidOutWidths; }
    // The step under a horizontal position in sequencer coordinates.
    size_t StepUnder(int x) const;

private:
    Slider* StepSlider(size_t step) const;
    // Every step slider passes its drags on (true) or edits itself (false).
    void SetStepsForwarding(bool forward);
    // Closes the gestures the sequencer opened, but the one the released child closes itself.
    void EndEditedGestures(const DeclarativeUI::SmartComponent* releasedChild);
    // Both slots write every step inside a gesture of its own.
    void WriteEveryStep(const std::function<float()>& valueOf);
    void AfterEdit();
    float ValueAtHeight(int y) const;

    std::vector<float> mLinkValues;
    std::vector<int> mLaidOutWidths;
    std::vector<float> mAccentValues;
    uint32_t mMode = kDraw;
    uint32_t mTool = kDraw;
    size_t mAnchorStep = 0;
    float mAnchorValue = 0.0f;
    size_t mDragStep = 0;
    float mDragValue = 0.0f;
    size_t mCurrentStep = 0;
    size_t mActiveLength = 0;
    size_t mNbSteps;
    int64_t mMinStep;
    std::vector<uint32_t> mParamIds;
    juce::Colour mStepBackgroundColour{0u};
    juce::Colour mNormalStepColour{0u};
    juce::Colour mAccentColour;
    juce::Colour mCurrentColour;
    juce::Colour mInactiveColour{0u};
    juce::Colour mAxisColour;
    float mGradientAlpha;
    bool mDrawGradient;
    bool mGlowOnAxis;
    bool mUniformStepsColour;
    size_t mLengthIndex = 0;
    size_t mPositionIndex = 1;
    size_t mFirstLinkIndex = 2;
    size_t mFirstAccentIndex = 0;
    bool mLink;
    bool mAccent;
    std::vector<Slider*> mEditedSliders;
    RandomSource mRandom;
};
} // namespace JuceKelvoraLib
