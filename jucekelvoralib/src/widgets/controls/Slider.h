#pragma once

// The classic image knob and fader: one parameter edited by vertical or horizontal drags,
// click-to-jump on faders, a double-click reset, an optional return to the default after
// release and, in the text style, a typed value. It draws itself from a frame strip, one
// cursor image or colour fills (SliderPaint.cpp). Separate from the composed sliders.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/controls/IClickAndDragSlider.h"
#include "jucekelvoralib/src/widgets/sliders/ISliderPointerPort.h"

#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;

namespace DeclarativeUI
{
class IParameterControllerGenerator;
struct SShared;
} // namespace DeclarativeUI

class Slider;

enum SliderStyle
{
    kRotary = 0,
    kVerticalFader = 1,
    kVerticalBar = 2,
    kVerticalFaderAndBar = 3,
    kHorizontalFader = 4,
    kHorizontalBar = 5,
    kHorizontalFaderAndBar = 6,
    kDraggableText = 7,
    kDraggableIcon = 8,
};

// The return to the default after a release, in 10 ms steps.
class TimerReset : public juce::Timer
{
public:
    ~TimerReset() override = default;
    void timerCallback() override;
    // Stops the ramp, ending its host gesture when one is open.
    void Stop();

    Slider* mSlider = nullptr;
    int resetTimeMs = 0;
    int remainingSteps = 0;
    float startValue = 0.0f;
    // The parameter whose gesture the ramp opened at its first step; none while not ramping.
    std::optional<uint32_t> mGestureId;
};

class Slider : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public juce::TextEditor::Listener,
               public IClickAndDragSlider
{
public:
    // What a layout element sets, read by LoadAttributes and applied by Init.
    struct SSliderAttribute
    {
        std::string mImagePath;
        int mNbImages = 0;
        SliderStyle mStyle = kRotary;
        MappingTools::PotardMapping mMapping;
        int mMappingPrecision = -1;
        int mMappingFineTunePrecision = -1;
        int mAutomaticResetMs = -1;
        int mFaderCursorSize = 0;
        bool mStyleReverse = false;
        bool mMappingGiven = false;
        int mDiscreteValueOffset = 0;
        float mOrigin = 0.0f;
        bool mFineTune = true;
        bool mFollowMouse = false;
        bool mUnboundedDrag = true;
        bool mCircular = false;
        bool mShowGhost = false;
        float mInnerWidth = 1.0f;
        int mShiftPx = 0;
        int mCroppingMin = 0;
        int mCroppingMax = 0;
        // The frame count was given ("image-nb") or read from the image's name.
        bool mNbImagesGiven = false;
    };

    Slider(const std::string& name, const SSliderAttribute& attributes,
           DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);
    Slider(const std::string& name, const SSliderAttribute& attributes,
           DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds);
    ~Slider() override;

    static Slider* Create(const XmlTools::Node* node, const std::string& name, IMidiAssignmentManager* midiListener,
                          DeclarativeUI::SShared& shared);
    static SSliderAttribute LoadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    // The style of a "style" text; an unknown one is logged and gives kRotary.
    static SliderStyle ParseStyle(const std::string& text);

    // ---- Toolkit ----
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void inputAttemptWhenModal() override;
    void enablementChanged() override;

    // ---- Smart component ----
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void SetSizeFromImage(const std::string& role) override;

    // ---- Parameter view ----
    virtual void UpdateViewFromModel(int paramId);
    virtual void SetGhostValue(float value);
    virtual std::string GetValueText(unsigned paramId);
    void OnParamValueChanged(uint32_t paramId) override;
    void OnParamValueReceived(uint32_t paramId, float value) override;
    std::string GetParamValueText(uint32_t paramId) override;

    // ---- Value editor ----
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    void ShowTextEditor(bool show);
    juce::TextEditor* GetTextEditor() const { return mTextEditor.get(); }

    // Writes a display value (reversal undone, snapped or rounded) to the active parameters.
    virtual void SetNormalizedValue(const float& displayValue);
    // Pixels per full range; sets whether the drag fine-tunes.
    virtual float GetDragSensitivity(const juce::MouseEvent& event);

    // ---- State ----
    // The parameter's normalised value as shown: snapped when discrete, then reversed.
    float GetDisplayValue();
    float DisplayValueOf(float normalised) const;
    // The plain value of a display value through the slider's mapping, and back.
    float PlainOf(float displayValue) const;
    float NormalisedOfPlain(float plain) const;
    SliderStyle GetStyle() const { return mStyle; }
    int GetNbImages() const { return mNbImages; }
    int GetCurrentImage() const { return mCurrentImage; }
    int GetGhostImage() const { return mGhostImage; }
    float GetGhostValue() const { return mGhostValue; }
    int GetNbDiscreteValues() const override { return mNbDiscreteValues; }
    float GetInnerWidth() const { return mInnerWidth; }
    bool IsReversed() const override { return mReverse; }

    // ---- Click-and-drag sweep ----
    int GetStyleValue() const override { return static_cast<int>(mStyle); }
    float GetNormalisedValue() override;
    void SetUnboundedDrag(bool unbounded) override { mUnboundedDrag = unbounded; }
    void SetForwardDragOnly(bool forward) override { mForwardDragOnly = forward; }
    void SetClickTolerance(bool tolerance) override { mClickTolerance = tolerance; }
    bool IsUnboundedDrag() const { return mUnboundedDrag; }
    bool IsForwardDragOnly() const { return mForwardDragOnly; }
    bool HasClickTolerance() const { return mClickTolerance; }
    bool IsFineTuning() const { return mIsFineTuning; }
    const MappingTools::PotardMapping& GetSliderMapping() const { return mMapping; }
    TimerReset& GetTimerReset() { return mTimerReset; }
    void SetPointerPort(ISliderPointerPort* port) { mPointerPort = port; }
    // Makes the press under way unbounded when the slider asks for it and the port can (an
    // owner may switch it on after the press began); only what a press made unbounded its
    // release bounds again and places the pointer for.
    void StartUnboundedDrag(const juce::MouseEvent& event);
    static bool IsVerticalStyle(SliderStyle style);
    static bool IsHorizontalStyle(SliderStyle style);

protected:
    void Init(const SSliderAttribute& attributes);
    // Applies the discrete rule of the current parameter; false when the offset does not fit it.
    bool ReadDiscreteness();
    // The text of the discrete-value-offset refusal.
    static const char* DiscreteOffsetText();
    // Images, size, binding, MIDI learn and tooltips of a built slider, as both factories do.
    static void FinishCreate(Slider& slider, const XmlTools::Node* node, const std::string& name,
                             const SSliderAttribute& attributes, const SParameterAttribute& params,
                             IMidiAssignmentManager* midiListener, DeclarativeUI::SShared& shared,
                             const std::string& kind, const char* unit, int stripLine, int imageLine);
    bool IsLearningOrMapping() const;
    // Logs an exception a toolkit callback caught and ends the open gestures.
    void OnCallbackException(const char* where, const std::exception& e);
    template <class Body>
    void Guarded(const char* where, Body&& body);
    ISliderPointerPort& Port() { return mPointerPort != nullptr ? *mPointerPort : ISliderPointerPort::System(); }
    // Height over the reference height; 1 while the reference is unknown (0).
    float ReferenceScale() const;
    int FrameOf(float displayValue) const;
    // Frame index (1-based) of the strip, or the single image; empty without frames.
    juce::Image FrameImage(int index) const;
    // The cursor of a fader with a cursor image at v, in component pixels; empty without one.
    juce::Rectangle<int> CursorRectangle(float v) const;
    juce::Point<float> PointerPlaceAfterDrag();
    void EndGesture();

    // Painting, one routine per family of styles (SliderPaint.cpp).
    void PaintRotary(juce::Graphics& graphics, float v);
    void PaintLevelBar(juce::Graphics& graphics, float v);
    void PaintFader(juce::Graphics& graphics, float v);
    // Offset and size of the bar across a length, as "inner-width" narrows it.
    std::pair<int, int> InnerSpan(int length) const;
    // The value part of a bar: the image into its area, or the foreground colour.
    void PaintBarValue(juce::Graphics& graphics, bool withImage, juce::Rectangle<int> imageArea,
                       juce::Rectangle<int> fillArea);
    bool ShowsBarGhost(float v) const;
    void PaintVerticalBar(juce::Graphics& graphics, float v);
    void PaintHorizontalBar(juce::Graphics& graphics, float v);
    void PaintDraggableText(juce::Graphics& graphics);
    void PaintDraggableIcon(juce::Graphics& graphics, float v);
    bool PaintLearnOverlay(juce::Graphics& graphics);

public:
    // The ghost's colour for a foreground colour: mixed toward its contrast, alpha 140.
    static juce::Colour GhostColourOf(juce::Colour foreground);

protected:
    bool mHasMoved = false;
    // The press under way made the pointer unbounded.
    bool mUnboundedActive = false;
    int mNbImages = 0;
    int mNbDiscreteValues = -1;
    int mNbDiscretizationSteps = -1;
    float mGuiOldValueNormalized = 0.0f;
    juce::Point<float> mLastMousePosition;
    SliderStyle mStyle = kRotary;
    bool mReverse = false;
    bool mCircular = false;
    int mFaderCursorSize = 0;
    MappingTools::PotardMapping mMapping;
    float mFineTuneResidue = 0.0f;
    bool mIsFineTuning = false;
    bool mFineTune = true;
    bool mFollowMouse = false;
    TimerReset mTimerReset;
    int mDiscreteValueOffset = 0;
    float mOrigin = 0.0f;
    int mCurrentImage = 1;
    int mCroppingMin = 0;
    int mCroppingMax = 0;
    std::unique_ptr<DeclarativeUI::Signal<void(double, double)>> mValueScaledChangedSignal;
    std::unique_ptr<juce::TextEditor> mTextEditor;
    juce::Colour mFocusedBgColour{DeclarativeUI::kUnsetColour};
    juce::Colour mFocusedBorderColour{DeclarativeUI::kUnsetColour};
    bool mTypeValue = false;
    bool mShowGhost = false;
    float mGhostValue = -1.0f;
    int mGhostImage = 1;
    float mInnerWidth = 1.0f;
    int mShiftPx = 0;
    // 0 until the children were built: the scale of image-pixel sizes is 1 then.
    int mReferenceHeight = 0;
    ISliderPointerPort* mPointerPort = nullptr;
    // A drag locks the pointer.
    bool mUnboundedDrag = true;
    // A drag leaves the value alone and only goes to the listeners.
    bool mForwardDragOnly = false;
    // A press on a fader within half its cursor of the value grabs it without a jump.
    bool mClickTolerance = true;

    friend class TimerReset;
};

template <class Body>
void Slider::Guarded(const char* where, Body&& body)
{
    try
    {
        body();
    }
    catch (const std::exception& e)
    {
        OnCallbackException(where, e);
    }
}
} // namespace JuceKelvoraLib
