#pragma once

// The multi-segment envelope editor bound to parameters: every point's x and y, every
// segment's tension and every point's randomness are host parameters, found by their place
// in the editor's list, and a few more parameters found by their names hold the count, the
// edited point, the play position, bipolar, link and snapping. Several editors may be stacked
// on one page: a status slot moves each between edited, highlighted, displayed and faint.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class BasicMultiPointEnvelopEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled
{
public:
    // The handle of an editor without tension: it takes no clicks.
    class NotBendableSegment : public BendableSegment
    {
    public:
        NotBendableSegment(const std::string& name, IMultiPointEnvelopeEditor* owner, int index);
    };
    // A bend drag is one edit gesture on the segment's tension.
    class GesturedSegment : public BendableSegment
    {
    public:
        GesturedSegment(const std::string& name, BasicMultiPointEnvelopEditor* owner, int index);
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;

    private:
        BasicMultiPointEnvelopEditor* mEditor;
    };

    enum ERole
    {
        kNbPointsRole,
        kEditedPointRole,
        kEditedXRole,
        kEditedYRole,
        kPhasePointRole,
        kPhasePositionRole,
        kBipolarRole,
        kAddedPointRole,
        kRemovedPointRole,
        kLinkRole,
        kSnapRole,
        kRoleCount
    };

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    BasicMultiPointEnvelopEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<uint32_t>& ids);
    ~BasicMultiPointEnvelopEditor() override;

    // ---- The parameter side ----
    int GetNbPointsFromParam() override;
    float GetPointXFromParam(int index) override;
    float GetPointYFromParam(int index) override;
    float GetSegmentTensionFromParam(int index) override;
    float GetPointRandXFromParam(int index) override;
    float GetPointRandYFromParam(int index) override;
    float PixelToNormX(int pixelX, int indexBefore) override;
    float PixelToNormY(int pixelY) override;
    int NormToPixelX(int index) override;
    int NormToPixelY(int index) override;
    void SendPoint(int index) override;
    void SendNbPoints() override;
    void SendSegmentTension(int index) override;
    void SendPointRandomness(int index) override;
    void SendAddedPoint(int index) override;
    void SendRemovedPoint(int index) override;
    void OnPointAdded(int index) override;
    void OnPointRemoved(int index) override;
    bool CanRemoveLastPoint() override;

    // ---- Interaction ----
    void OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                     const juce::MouseEvent& event) override;
    void OnPointUp(DraggablePoint* point, int index, juce::Point<int> position, const juce::MouseEvent& event) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& event) override;
    void MovePoint(int pixelX, int pixelY, int index, bool send, bool shift) override;
    void SetBipolar(bool bipolar) override;
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    void SetEditedPoint(int index, bool notify) override;
    BendableSegment* CreateSegment(const std::string& name, int index) override;
    int ClampPointX(int index, int pixelX, bool moveFollowing) override;
    int ClampPointY(int index, int pixelY) override;
    void UpdateSegmentTension(int index) override;
    void UpdatePointPosition(int index) override;
    void EmitPointMoved(int index) override;
    // Inside one parameter change the curve is rebuilt once, at its end.
    void RebuildCurve() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void PaintBackground(juce::Graphics& graphics) override;

    // ---- Parameters changed elsewhere ----
    void OnParamValueChanged(uint32_t paramId) override;
    float GetPointXFromParamId(uint32_t paramId);
    float GetPointYFromParamId(uint32_t paramId);

    void BuildParamIndexTables();
    virtual void SetStatus(int status);
    virtual void SendLastPointPosition();

    // ---- The drag's edit gesture ----
    // Opens the gesture on the parameters at these places in the list (once each).
    void BeginGestureAt(const std::vector<int>& positions);
    void BeginTensionGesture(int segment);
    void EndDragGesture();

    // ---- State ----
    int GetStatus() const { return mStatus; }
    int GetGridXCount() const { return mGridX; }
    int GetGridYCount() const { return mGridY; }
    float GetMagnetism() const { return mMagnetism; }
    bool IsSnapping() const { return mSnapToGrid; }
    bool IsLinked() const { return mLinkFirstAndLast; }
    int GetRolePosition(ERole role) const { return mRoles[static_cast<size_t>(role)]; }
    const std::vector<int>& GetRandomnessPositions() const { return mRandomPositions; }
    int GetEditorIndex() const { return mEditorIndex; }
    int GetPhasePoint() const { return mPhasePoint; }
    bool IsUpdatingParamBlock() const { return mUpdatingParamBlock; }
    juce::Rectangle<float> PhaseDotArea() const;
    // An index as its parameter holds it: k / (N − 1), 0 when N = 1.
    float IndexValue(int index) const;

protected:
    // The controller at that place in the list; null (after the list's log line) outside it.
    IParameterController* ControllerAt(int position) const;
    float ValueAt(int position) const;
    void WriteAt(int position, float value);
    bool IsBound(ERole role) const { return GetRolePosition(role) >= 0; }
    int StepIndexAt(int position) const;
    void SendEditedPointIndex();
    void SendEditedXY();
    bool Showing() const;
    // Runs the writes in one undo step of that name, unless a step is already open.
    void InUndoStep(const std::string& name, FunctionRef writes);
    bool ApplyRoleChange(uint32_t paramId);
    void ApplyPointChange(int entry);
    void ApplyRandomnessChange(int entry);
    void ShowRandom(int show);
    void MovePhase(FunctionRef change);
    void LinkOtherEnd(int index);
    int SnapPixel(int pixel, int extent, int count) const;

    std::vector<std::string> mParamNames;
    std::array<int, kRoleCount> mRoles{};
    std::vector<int> mPointPositions;
    std::vector<int> mTensionPositions;
    std::vector<int> mRandomPositions;
    float mMagnetism = 0.2f;
    bool mInvertLink = false;
    int mPhasePoint = 0;
    float mPhasePosition = 0.0f;
    bool mLinkFirstAndLast = false;
    bool mZeroFirstAndLast = false;
    bool mSnapToGrid = false;
    int mGridX = -1;
    int mGridY = -1;
    bool mDisplayGrid = true;
    bool mZeroLastY = false;
    bool mUpdatingParamBlock = false;
    int mEditorIndex = 1;
    int mStatus = 3;
    juce::Colour mOwnSegmentColour{0x00FFFFFFu};
    juce::Colour mDisplayColour{0x00000000u};
    juce::Colour mHighlightColour{0x00000000u};
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_double> mLastPointPosition;
    bool mPressAdding = false;
    int mCurveBatch = 0;
    bool mCurvePending = false;
};
} // namespace JuceKelvoraLib
