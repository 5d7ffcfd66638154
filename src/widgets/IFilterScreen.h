#pragma once

// The base of the editor's filter displays: the magnitude response of a filter over 20 Hz to
// 20 kHz drawn in the shared OpenGL context as a glowing curve with a shaded area under it,
// redrawn when the bound parameters change, and dragged to edit the filter (horizontally the
// cutoff, vertically the resonance; subclasses may answer other parameters). The software
// paint draws nothing.
//
// Construction for the UI builder: IFilterScreen subclasses take (component name, the
// builder's parameter-controller generator, the element's parameter ids, their role names)
// as read by ParametersAttributes::ReadMultiParam, ids and names parallel. Roles of the base:
// "Cutoff", "Resonance" (the values shown) and "Cutoff_Cont", "Resonance_Cont" (the values a
// drag edits; an axis whose role is unbound does not drag). Roles the screen does not know
// are ignored. Colours: the component's "fg-color" (SetForegroundColour) for the curve, its
// glow and the area, the drawable's "bg-color" (SetBgColour) for the 0 dB line, and the
// element's "screen-color" (SetScreenColour) for the screen under them.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/math/mapping/PotardMapping.h"

#include <juce_opengl/juce_opengl.h>

#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib::Vexo
{
class IFilterScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // A parameter id no role is bound to.
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;
    // Pixels a drag travels before it locks to an axis.
    static constexpr int kDragThreshold = 16;
    // Normalised change per pixel of drag.
    static constexpr float kDragSensitivity = 0.0013333333f;
    // The layout attribute of the screen's colour.
    static constexpr const char* kScreenColourAttribute = "screen-color";

    IFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<uint32_t>& paramIds, const std::vector<std::string>& roleNames);
    ~IFilterScreen() override;

    // ---- Toolkit and smart-component overrides ----
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    // In the editor's software mode (no OpenGL frame has drawn the screen, or its resources
    // were released): the 0 dB line, the area under the curve and the curve, drawn with the
    // toolkit's graphics. While OpenGL draws the screen it paints nothing over that.
    void PaintBackground(juce::Graphics& graphics) override;
    void RenderOpenGLWithinParentContext() override;
    void ReleaseOpenGLResources() override;
    // The frequency table: two samples per pixel of width.
    void LayoutChildren() override;

    // ---- The screen's own operations ----
    void OnParamValueChanged(uint32_t paramId) override;
    // One decibel value per frequency into `decibels` (as long as `frequencies`).
    virtual void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& decibels) = 0;
    // Updates a stored value of the subclass's own parameter; sets `changed` when one changed.
    virtual void UpdateFilterParam(uint32_t paramId, bool& changed) = 0;
    virtual uint32_t GetHorizontalDragParamId() const { return mCutoffContParamId; }
    virtual uint32_t GetVerticalDragParamId() const { return mResonanceContParamId; }

    // ---- What the drawing is made of (message thread) ----
    // Filled under everything the screen draws; transparent (the default) leaves what lies
    // below the screen, black in the software drawing.
    void SetScreenColour(juce::Colour colour);
    juce::Colour GetScreenColour() const { return mScreenColour; }
    // The vertical position of a response value in 0..height (y upward): -80 dB at 0, 60 dB at
    // height; below the range (or not a number) -10, above it height + 10.
    float DecibelsToY(float decibels, float height) const;
    // Recomputes the curve and the outline of the area under it when a change asks for it
    // (the render does so itself); true when it did.
    bool UpdateCurveIfNeeded();
    const std::vector<float>& GetFrequencies() const { return mFrequencies; }
    const std::vector<float>& GetCurveStrip() const { return mCurveStrip; }
    const std::vector<float>& GetFillPolygon() const { return mFillPolygon; }
    const std::vector<juce::Point<float>>& GetCurvePoints() const { return mCurvePoints; }
    bool NeedsUpdate() const { return mNeedsUpdate; }
    float GetCutoff() const { return mCutoff; }
    float GetResonance() const { return mResonance; }
    bool IsDragHorizontal() const { return mDragHorizontal; }
    bool IsDragVertical() const { return mDragVertical; }
    // Frames whose curve was recomputed.
    int GetCurveRebuildCount() const { return mCurveRebuilds; }
    // Where a release puts the pointer back (screen coordinates): the desktop's main mouse
    // source unless replaced (tests).
    using PointerMover = std::function<void(juce::Point<int> screenPosition)>;
    void SetPointerMover(PointerMover mover) { mPointerMover = std::move(mover); }

protected:
    // The scale of the render state (pixels per layout unit), 1 without one.
    float GetOpenGLScale() const;
    // The controller's value mapping of the first bound id of the two (the continuous role
    // first); the first entry's when neither is bound.
    MappingTools::PotardMapping MappingOf(uint32_t preferred, uint32_t fallback);

    std::vector<float> mFrequencies;
    float mCutoff = 1.0f;
    MappingTools::PotardMapping mCutoffMapping;
    uint32_t mCutoffParamId = kNoParam;
    uint32_t mCutoffContParamId = kNoParam;
    float mResonance = 1.0f;
    MappingTools::PotardMapping mResonanceMapping;
    uint32_t mResonanceParamId = kNoParam;
    uint32_t mResonanceContParamId = kNoParam;
    bool mNeedsUpdate = false;
    std::vector<float> mCurveStrip;
    std::vector<float> mFillPolygon;
    std::unique_ptr<juce::OpenGLFrameBuffer> mCurveFrameBuffer;
    std::unique_ptr<juce::OpenGLFrameBuffer> mGlowFrameBuffer;
    MappingTools::PotardMapping mDecibelMapping;
    float mMinFrequency = 20.0f;
    float mMaxFrequency = 20000.0f;
    float mLogMinFrequency = 1.30103f;
    float mDecades = 3.0f;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    bool mDragHorizontal = false;
    bool mDragVertical = false;
    juce::Colour mScreenColour{0x00000000u};

private:
    void Drag(const juce::MouseEvent& event);
    // Frees both frame buffers (their GL objects only where a context is current).
    void ReleaseFrameBuffers();
    // Repaints the component and asks the shared context for a frame.
    void RequestRedraw();

    std::vector<juce::Point<float>> mCurvePoints;
    std::vector<float> mResponse;
    juce::Point<int> mMouseDownScreenPosition;
    PointerMover mPointerMover;
    int mCurveRebuilds = 0;
    // A layout off the render thread left frame buffers of the old size.
    bool mFrameBuffersStale = false;
    // Set by the render thread's first frame (while JUCE holds the message thread), cleared
    // when the OpenGL resources go: the software drawing stands in only while it is clear.
    std::atomic<bool> mDrawnByOpenGL{false};
    // Where the glow's horizontal pass can tint the screen, made with the glow buffer (render
    // thread): the pass draws only there.
    std::vector<juce::Rectangle<float>> mGlowBand;
    // The blur width and colour the glow buffer was drawn with (sigma 0: not drawn).
    float mGlowSigma = 0.0f;
    juce::uint32 mGlowColour = 0;
};
} // namespace JuceKelvoraLib::Vexo
