#pragma once

// The delay-attack-decay-sustain-release editor: the envelope drawn through five points, four
// of which the user drags to set the stage times and levels, a dot where a playing voice is,
// and a display status for panels that show several envelopes at once. Every time and level
// lives in a bound parameter; the editor keeps only the pixel geometry derived from them.
// With a "margin" the envelope is drawn in the box inset by it, levels spanning the inset
// height, so that the handles at its ends and at full level stay inside the editor.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"

#include "basictools/XmlTools.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ADSREnvelope : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IViewControlledWithParamList,
                     public DraggablePoint::Owner,
                     public IMouseBoundsScrollComp
{
public:
    enum class SustainStyle : unsigned
    {
        kNone = 0,
        kImage = 1,
        kLine = 2,
    };
    // The roles, in the order of the expected names.
    enum : int
    {
        kAttack,
        kDecay,
        kSustain,
        kRelease,
        kDelay,
        kAttackCurve,
        kDecayCurve,
        kReleaseCurve,
        kPeak,
        kInitialPeak,
        kReleaseLevel,
        kPhase,
        kPhasePosition,
        kEditedPoint,
        kRoleCount,
    };
    static constexpr int kPointCount = 5;
    static constexpr int kPointSize = 64;

    static const std::vector<std::string>& ExpectedNames();

    ADSREnvelope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 ParamAttributesWithExpectedNames&& parameters, bool shiftDragEnabled);
    ~ADSREnvelope() override;

    static ADSREnvelope* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // ---- Component and smart component ----
    bool hitTest(int x, int y) override;
    void enablementChanged() override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    const AttributesMap& GetAttributesMap() const override;

    // ---- Parameters and points ----
    void OnParamValueChanged(uint32_t paramId) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointUp(DraggablePoint* point, int index, juce::Point<int> position, const juce::MouseEvent& event) override;
    void OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                     const juce::MouseEvent& event) override;
    float GetAutoZoomValue() override;
    DraggablePoint* GetScrolledPoint(int index) override;
    // The message line of a drag: the pressed point's stages ("Decay: 250 ms, Sustain: 70 %"),
    // each in its knob's text; before any press, the first parameter's.
    void GetParamInfos(std::vector<DeclarativeUI::SParamInfo>& infos) override;
    // The plain value in the parameter's own precision, as its knob shows it.
    std::string GetParamValueText(uint32_t paramId) override;

    // ---- Its own operations ----
    // Recomputes the pixel value of a role from its parameter; whether it changed.
    bool UpdatePixelValue(int role);
    // Moves the points that depend on that role (only its own point when asked).
    void PlacePoints(int role, bool onlyThisOne);
    void SetStatus(int status);

    // ---- State ----
    int GetStatus() const { return mStatus; }
    int GetIndex() const { return mIndex; }
    void SetIndex(int index) { mIndex = index; }
    float GetPixelValue(int role) const { return mPixelValues.at(static_cast<size_t>(role)); }
    float GetSustainWidth() const { return mSustainWidth; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    int GetMargin() const { return mMargin; }
    // Where the envelope is drawn: the editor's box less the margin on each side.
    juce::Rectangle<int> GetDrawingArea() const { return getLocalBounds().reduced(mMargin); }
    DraggablePoint* GetPoint(int index) const;
    juce::Point<int> PointCentre(int index) const;
    bool IsBound(int role) const;
    // The curve through the five centres, as painted.
    juce::Path BuildCurve() const;
    // The playing voice's dot, when a stage is playing.
    bool PhaseDot(juce::Rectangle<float>& dot) const;
    // The ids the open drag bracketed with an edit gesture.
    const std::vector<uint32_t>& GetDragGestures() const { return mDragGestures; }

private:
    struct SDragValues;

    float Value(int role);
    uint32_t RoleId(int role) const { return mRoleParamIds[static_cast<size_t>(role)]; }
    float Plain(int role, float position);
    float TopPlain(int role);
    // The knob position whose plain value is that fraction of the maximum.
    float PositionOfFraction(int role, float fraction);
    int Segments() const { return mHasDelay ? 4 : 3; }
    // The drawing area's height that the levels 0 to 1 span, for points of that height.
    float LevelSpan(float pointHeight) const;
    float Curvature(int role) const;
    float LastPointValue() const;
    void EmitLastPointPosition();
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    void RegisterSlotsAndSignals();

    void Drag(int index, juce::Point<int> position, const juce::MouseEvent& event);
    void OpenGesture(int role);
    void CloseDragGestures();
    void Write(int role, float value, bool notify);
    void EmitWritten(int role, float value);
    // A mouse handler's body: a failed look-up is logged and closes the drag's gestures.
    void GuardedPointCall(const char* where, FunctionRef call);

    int mStatus = 3;
    juce::Colour mDefaultColour{0x4C6551D0u};
    juce::Colour mHighlightColour{0x0000A8FFu};
    bool mDrawGlow = true;
    bool mFillBelow = true;
    bool mPrettyAlpha = true;
    float mFakeCurve = 0.0f;
    int mIndex = 0;
    // 0 until the editor first has a height.
    int mReferenceHeight = 0;
    int mMargin = 0;
    float mDragAnchorX = 0.0f;
    // The point the last press took, for the message line; -1 before one.
    int mPressedPoint = -1;
    std::array<float, kRoleCount> mPixelValues;
    std::array<std::unique_ptr<DraggablePoint>, kPointCount> mPoints;
    bool mUsingRates = false;
    bool mLinearTime = true;
    bool mHasDelay = false;
    SustainStyle mSustainStyle = SustainStyle::kNone;
    float mSustainSize = 0.0f;
    float mSustainWidth = 0.0f;
    bool mShiftDragEnabled = false;
    DeclarativeUI::Signal<void(double)> mSendLastPtPosition;
    std::vector<uint32_t> mDragGestures;
};
} // namespace JuceKelvoraLib
