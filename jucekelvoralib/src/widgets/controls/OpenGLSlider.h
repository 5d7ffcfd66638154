#pragma once

// The classic slider drawn as a ring knob with immediate-mode OpenGL inside its parent's
// OpenGL pass: track, top gap, end dots, a value arc (from the start, or from the middle when
// bipolar), a pointer, and the MIDI-learn tint and frame. All its behaviour is the slider's.
//
// The render may run off the message thread: everything it reads (position, tint, frame,
// size) is worked out on the message thread and kept in atomics.

#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignableWatcher.h"
#include "jucekelvoralib/src/widgets/controls/Slider.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct SOpenGLSliderAttribute
{
    juce::Colour mDiscColour{0x00000000u};
    bool mBipolar = false;
};

// The angles of one frame of the knob (radians, counterclockwise from +x, y up).
struct SOpenGLKnobAngles
{
    bool mHasArc = false;
    float mArcStart = 0.0f;
    float mArcEnd = 0.0f;
    bool mMiddleDot = false;
    float mPointerStart = 0.0f;
    float mPointerEnd = 0.0f;
};

class OpenGLSlider : public Slider, public SOpenGLSliderAttribute, public IMidiAssignableWatcher
{
public:
    static constexpr uint32_t kTrackColour = 0xFF252525u;
    static constexpr uint32_t kGapColour = 0xFF373737u;
    // The render's "no tint".
    static constexpr uint32_t kNoTint = 0u;

    OpenGLSlider(const std::string& name, const SSliderAttribute& attributes,
                 DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);

    static OpenGLSlider* Create(const XmlTools::Node* node, const std::string& name,
                                IMidiAssignmentManager* midiListener, DeclarativeUI::SShared& shared);

    static SOpenGLKnobAngles AnglesOf(float position, bool bipolar);

    void RenderOpenGLWithinParentContext() override;
    void UpdateViewFromModel(int paramId) override;
    void enablementChanged() override;
    void resized() override;
    void OnMidiAssignableChanged() override;

    // What the next frame draws.
    float GetRenderedPosition() const { return mRenderPosition.load(); }
    // The opaque highlight colour, or kNoTint.
    uint32_t GetRenderedTint() const { return mRenderTint.load(); }
    bool GetRenderedFrame() const { return mRenderFrame.load(); }

protected:
    // The knob's attributes, then what every classic slider's factory does after building it.
    void FinishKnob(const XmlTools::Node* node, const std::string& name, const SSliderAttribute& attributes,
                    const SParameterAttribute& params, IMidiAssignmentManager* midiListener,
                    DeclarativeUI::SShared& shared);
    // Reads the position and the MIDI-learn state for the render (message thread).
    void RefreshRenderState();

private:
    std::atomic<float> mRenderPosition{0.0f};
    std::atomic<uint32_t> mRenderTint{kNoTint};
    std::atomic<bool> mRenderFrame{false};
    std::atomic<int> mRenderWidth{0};
    std::atomic<int> mRenderHeight{0};
    // Set once while building, before any render.
    std::atomic<uint32_t> mRenderDisc{0u};
    std::atomic<bool> mRenderBipolar{false};
};
} // namespace JuceKelvoraLib
