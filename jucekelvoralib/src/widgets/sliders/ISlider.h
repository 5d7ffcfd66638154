#pragma once

// The base of every parameter-bound slider: its options, the mapping between a position and
// a parameter value, the rounding of every write, the painted parameter, the tooltip text,
// and the mouse handling that turns drags, wheel turns and double clicks into edits. Views
// derive from it; compositions add feature mixins on top (SliderComposer.h).

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/sliders/FeedbackStatistics.h"
#include "jucekelvoralib/src/widgets/sliders/ISliderAttribute.h"
#include "jucekelvoralib/src/widgets/sliders/ISliderPointerPort.h"
#include "jucekelvoralib/src/widgets/sliders/ISliderTimers.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IParameterControllerGenerator;
struct SShared;
} // namespace DeclarativeUI

// The decimals a slider's precision attributes may ask for.
constexpr int64_t kMaxSliderPrecision = 20;

// dec(v, fine-tune precision) - dec(v, precision): what fine positioning adds to a coarse value.
float RoundToDisplayPrecision(const MappingTools::PotardMapping& mapping, float value);
// The plain value's text as a knob shows it: `mapped` in the precision's decimals, the fine
// ones where the value needs them.
std::string PlainValueText(const MappingTools::PotardMapping& precision, float mapped);

class ISlider : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::IViewControlled,
                public ISliderAttribute
{
public:
    static constexpr const char* kElementName = "slider";
    // Mouse event kinds passed to HandleMouseEvent.
    static constexpr int kMouseDown = 0;
    static constexpr int kMouseUp = 1;
    static constexpr int kMouseDrag = 2;
    static constexpr int kMouseDoubleClick = 3;
    static constexpr int kMouseWheelDrag = 4;
    static constexpr int kMouseMove = 5;
    // A sensitivity that leaves the choice to the slider's own rules.
    static constexpr float kOwnSensitivity = 1000.0f;

    ISlider(const std::string& name, const ISliderAttribute& attributes,
            DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~ISlider() override;

    // ---- Reading the layout ----
    static void SetAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared,
                              ISliderAttribute& attributes);
    static int32_t ParseDragReleasePos(const std::string& value, const std::string& elementName);
    static int ParseMouseModifier(const std::string& text);
    static const AttributesMap& ViewAttributesMap();

    // ---- Toolkit handlers ----
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;

    // ---- Smart component and parameter view ----
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    const AttributesMap& GetAttributesMap() const override;
    void OnParamValueChanged(uint32_t paramId) override;
    // Where a hardware control stands (-1 clears it): the painted parameter's only, as a
    // position in [0, 1]; a value that is not a number is dropped.
    void OnParamValueReceived(uint32_t paramId, float value) override;
    std::string GetParamValueText(uint32_t paramId) override;
    void OnParamIdForIndexChanged(size_t index, uint32_t paramId) override;
    void GetParamInfos(std::vector<DeclarativeUI::SParamInfo>& infos) override;

    // ---- What views and features override ----
    virtual void SetGhostValue(float value);
    virtual void SetParamIdxToPaint(size_t index);
    virtual juce::Rectangle<float> GetThumbBounds(int size, float position);
    virtual void PaintRange(juce::Graphics&, juce::Colour, juce::Colour, bool, float, float) {}
    virtual void PaintHighlightedRegion(juce::Graphics&, juce::Colour, juce::Colour, std::pair<bool, bool>, float,
                                        float)
    {
    }
    virtual void PaintValueMarker(juce::Graphics&, juce::Colour, juce::Colour, uint32_t, float) {}
    virtual void RepaintValueMarkers(float, float) { repaint(); }
    virtual void RepaintRanges(const SFeedbackStatistics&, const SFeedbackStatistics&) { repaint(); }
    // A trail of fed-back values; the default is a marker at the average.
    virtual void PaintFeedbackTrail(juce::Graphics& graphics, const SFeedbackStatistics& trail, juce::Colour colour,
                                    juce::Colour overlay, uint32_t paramId)
    {
        PaintValueMarker(graphics, colour, overlay, paramId, trail.mAverage);
    }
    virtual void SetSpecificAttributes(const XmlTools::Node*, DeclarativeUI::SShared&) {}
    // True consumes the event; the id may be replaced by the parameter the event edits.
    virtual bool HandleMouseEvent(int, const juce::MouseEvent&, uint32_t&) { return false; }
    virtual bool FeaturesHandleMouse() { return true; }
    virtual float GetDragSensitivity(const juce::MouseEvent&, uint32_t) { return kOwnSensitivity; }
    // A gesture ends without a release reaching the hooks (the slider or a parent was
    // disabled): called while its edits are still open, before they end.
    virtual void OnGestureAbandoned() {}
    // The new position and whether the drag reference moves to it.
    virtual std::pair<float, bool> ApplyDragDelta(uint32_t, float base, float delta) { return {base + delta, false}; }
    // Writes a position (rounded) to the parameter and returns the position written.
    virtual float SetValueFromPosition(uint32_t paramId, const MappingTools::PotardMapping& mapping,
                                       bool finePrecision, float position);
    virtual bool IsValueAreaHovered();

    // While set, a drag leaves the value alone and only goes to the listeners (a click-and-drag
    // sweep moves the gesture to a neighbour).
    bool mForwardDragOnly = false;

    // ---- Edits that features open outside the slider's own drag ----
    // Both go through the slider's one list of open edits, which the mouse up ends.
    void BeginEditOf(uint32_t paramId) { BeginGestureOn(paramId); }
    void EndOpenEdits() { EndAllGestures(); }
    // A feature's own drag on another parameter: the press (through the same list) and the
    // steps, measured as the slider's drag is.
    void BeginDragOf(const juce::MouseEvent& event, uint32_t paramId, float position)
    {
        BeginGesture(event, paramId, position);
    }
    float DragOf(const juce::MouseEvent& event, uint32_t paramId, bool write, bool newReference, float position,
                 float sensitivity)
    {
        return MouseDrag(event, paramId, write, newReference, position, sensitivity);
    }
    // The event's coordinate on the drag axis, in the top-level component, and the local one
    // the last drag reference was taken at.
    float GlobalAxisCoordinateOf(const juce::MouseEvent& event) const { return GlobalAxisCoordinate(event); }
    float GetReferenceLocal() const { return mReferenceLocal; }

    // ---- State ----
    // The parameter's normalised value, or 1 minus it with "reverse". While an entry is
    // selected the view shows that entry: the selected one's.
    float GetPosition(uint32_t paramId);
    // The same of that very parameter, whichever entry is selected: a feature's own.
    float GetPositionOf(uint32_t paramId);
    uint32_t GetDragDirection() const { return mDragDirection; }
    void SetUnboundedDrag(bool unbounded) { mUnboundedDrag = unbounded; }
    bool IsHorizontal() const { return mDragDirection == kHorizontal; }
    uint32_t GetCurrentParamId();
    // The id of the painted entry; the current parameter (with a log line) for an index out of range.
    uint32_t GetPaintedParamId() const;
    size_t GetPaintedParamIdx() const { return mPaintedParamIdx; }
    const MappingTools::PotardMapping& MappingFor(uint32_t paramId);
    // The slider's own mapping, else that very parameter's.
    const MappingTools::PotardMapping& MappingOf(uint32_t paramId);
    // Transparent white, or the learn and mapping colour of the entry of that id.
    juce::Colour GetLearnOverlayColour(uint32_t paramId);
    // After the view has drawn itself: the learn outline of the entry of that id, and true
    // with the colour the view then fills its own shape with.
    bool PaintLearnOverlay(juce::Graphics& graphics, uint32_t paramId, juce::Colour& fill);
    bool IsEnabledWithParents() const;
    int32_t GetMainDisplayState() const { return mMainDisplayState; }
    void SetMainDisplayState(int32_t state) { mMainDisplayState = state; }
    float GetHoverAmount() const { return mHoverAmount; }
    void SetHoverAmount(float amount) { mHoverAmount = amount; }
    bool IsDragging() const { return mDragging; }
    int GetInitialHeight() const { return mInitialHeight; }
    float GetGhostValue() const { return mGhostValue; }
    float GetFineResidue() const { return mFineResidue; }
    // A reset writes its value as it stands, without the fine part of the last press.
    void ClearFineResidue() { mFineResidue = 0.0f; }
    uint32_t GetDraggedParamId() const { return mDraggedParamId; }
    ISliderTimerReset& GetResetTimer() { return mResetTimer; }
    ISliderTimerHover& GetHoverTimer() { return mHoverTimer; }
    ISliderTimerWheelEnd& GetWheelEndTimer() { return mWheelEndTimer; }
    // Not owned; the system pointer when none is set.
    void SetPointerPort(ISliderPointerPort* port) { mPointerPort = port; }
    // Position change per pixel of drag for that event.
    float ComputeSensitivity(const juce::MouseEvent& event, uint32_t paramId);

protected:
    friend class ISliderTimerReset;
    friend class ISliderTimerHover;
    friend class ISliderTimerWheelEnd;

    void BeginGesture(const juce::MouseEvent& event, uint32_t paramId, float position);
    // A wheel step's write: inside the press's gesture, else in the run's own (ended a while
    // after its last step).
    void BeginWheelGesture(const juce::MouseEvent& event, uint32_t paramId);
    // Ends the open edits of a gesture no release will reach the hooks of, after its notice.
    void AbandonGestures();
    float MouseDrag(const juce::MouseEvent& event, uint32_t paramId, bool write, bool newReference, float position,
                    float sensitivity);
    void MoveInParent(float position);
    // A new cached position of the painted parameter; views that draw it in steps repaint
    // only when their step changes.
    virtual void RepaintForNewPosition() { repaint(); }
    void RestartHoverTimer(bool fadeIn);
    // Logs an exception that a toolkit callback caught, and ends the gestures it left open.
    void OnCallbackException(const char* where, const std::exception& e);
    ISliderPointerPort& Port() { return mPointerPort != nullptr ? *mPointerPort : ISliderPointerPort::System(); }

    float mGuiOldValueNormalized = 0.0f;
    uint32_t mLastDraggedParamId = DeclarativeUI::kCurrentParamId;
    float mReferenceSensitivity = 0.0f;
    float mReferenceGlobal = 0.0f;
    float mReferenceLocal = 0.0f;
    bool mIncrementalDrag = false;
    float mWheelOffset = 0.0f;
    int mDragEventKind = kMouseDrag;
    float mGhostValue = -1.0f;
    float mFineResidue = 0.0f;
    ISliderTimerReset mResetTimer;
    ISliderTimerHover mHoverTimer;
    ISliderTimerWheelEnd mWheelEndTimer;
    float mHoverAmount = 0.0f;
    bool mDragging = false;
    int mInitialHeight = 0;
    size_t mPaintedParamIdx = 0;
    float mCachedPosition = -1.0f;
    // 0 normal, 1 the view is not painted, 2 the views leave out their value indicator.
    int32_t mMainDisplayState = 0;
    uint32_t mDraggedParamId = DeclarativeUI::kCurrentParamId;
    DeclarativeUI::Signal<void(double, double)> mValueScaledChanged;

private:
    void Init();
    float GlobalAxisCoordinate(const juce::MouseEvent& event) const;
    float LocalAxisCoordinate(const juce::MouseEvent& event) const;
    void PlacePointerAfterDrag(const juce::MouseEvent& event);

    ISliderPointerPort* mPointerPort = nullptr;
};
} // namespace JuceKelvoraLib
