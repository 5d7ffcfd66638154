// The OpenGL ring knob: its factory, the state its render reads, and the render itself.

#include "jucekelvoralib/src/widgets/controls/OpenGLSlider.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Expression.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using namespace juce::gl;

namespace
{
constexpr float kKnobPi = juce::MathConstants<float>::pi;
// Segments per element: fixed, whatever the layout says.
constexpr uint64_t kKnobRingSegments = 40;
constexpr uint64_t kKnobDotSegments = 15;
constexpr uint64_t kKnobPointerSegments = 2;
// Geometry in units of the width.
constexpr float kKnobCentreY = 0.53515625f;
// Heights are also scaled by the width, so the knob keeps its round shape in any box. At a width
// of 128 the track runs from radius 25 to 47 around a centre at y 68.5.
constexpr float kKnobTrackInner = 0.1953125f;
constexpr float kKnobOuter = 0.3671875f;
constexpr float kKnobArcInner = 0.29296875f;
constexpr float kKnobArcMiddle = 0.3203125f;
constexpr float kKnobPointerInner = 0.25390625f;
constexpr float kKnobDotRadius = 0.03125f;
constexpr float kKnobDotY = 0.91796875f;
constexpr float kKnobStartDotX = 0.24609375f;
constexpr float kKnobEndDotX = 0.75390625f;
constexpr float kKnobMiddleDotY = 0.0390625f;
constexpr float kKnobFirstAngle = 2.0f * kKnobPi / 3.0f;
// The sweep is 300 degrees from 120, so it ends at 420, which is 60 again; the 60 to 120 span left
// over is what the render covers with the gap colour.
constexpr float kKnobSweep = 5.0f * kKnobPi / 3.0f;
constexpr float kKnobPointerWidth = 0.04f * kKnobPi;

// Mixes the colour halfway towards the tint. Zero can mean "no tint" because RefreshRenderState
// makes every real tint opaque, so none of them is 0.
juce::Colour KnobTinted(juce::Colour colour, uint32_t tint)
{
    return tint == OpenGLSlider::kNoTint ? colour : colour.interpolatedWith(juce::Colour(tint), 0.5f);
}

void KnobDot(float w, float x, float y, juce::Colour colour)
{
    // With one radius at 0 and a full turn, the arc becomes a filled disc.
    GLUtils::DrawGradientArc(kKnobDotSegments, {x * w, y * w}, colour, colour, kKnobDotRadius * w, 0.0f, 0.0f, 2.0f * kKnobPi);
}
} // namespace

OpenGLSlider::OpenGLSlider(const std::string& name, const SSliderAttribute& attributes,
                           IParameterControllerGenerator* generator, unsigned paramId)
    : Slider(name, attributes, generator, paramId)
{
    mOpenGLRendered = true;
}

OpenGLSlider* OpenGLSlider::Create(const XmlTools::Node* node, const std::string& name,
                                   IMidiAssignmentManager* midiListener, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const SSliderAttribute attributes = LoadAttributes(node, shared);
    // Held by a unique_ptr so that a throw while finishing the knob deletes it.
    auto slider = std::make_unique<OpenGLSlider>(name, attributes, shared.mBuilder, params.mParamId);
    slider->FinishKnob(node, name, attributes, params, midiListener, shared);
    return slider.release();
}

void OpenGLSlider::FinishKnob(const XmlTools::Node* node, const std::string& name,
                              const SSliderAttribute& attributes, const SParameterAttribute& params,
                              IMidiAssignmentManager* midiListener, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        UIBuilderUtils::FindAttribute("predefined-style", node, nullptr), shared.mPredefinedStyles,
        shared.mStringConstants);
    if (const XmlTools::Attribute* disc = UIBuilderUtils::FindAttribute("disc_color", node, style))
        mDiscColour = KColour::Instance()->GetColourFromAttribute(disc, shared);
    // The attribute is an expression that may use the layout's constants; any result other than 0
    // turns bipolar on.
    if (const XmlTools::Attribute* bipolar = UIBuilderUtils::FindAttribute("bipolar", node, style))
        mBipolar = evaluate(LayoutXml::ValueOf(bipolar), shared.mConstants) != 0.0;
    // The render reads these atomic copies, not the plain attributes, so they must be filled once
    // the attributes are known.
    mRenderDisc = mDiscColour.getARGB();
    mRenderBipolar = mBipolar;
    FinishCreate(*this, node, name, attributes, params, midiListener, shared, "slider",
                 "jucekelvoralib/src/widgets/OpenGLSlider", __LINE__, __LINE__);
    // Run once more after the common setup, so the first frame has its position and tint without
    // waiting for a change.
    RefreshRenderState();
}

SOpenGLKnobAngles OpenGLSlider::AnglesOf(float position, bool bipolar)
{
    // A NaN or infinite position is drawn as 0.
    const float p = std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f;
    const float a = kKnobFirstAngle + p * kKnobSweep;
    SOpenGLKnobAngles angles;
    const float middle = 1.5f * kKnobPi;
    if (bipolar)
    {
        angles.mMiddleDot = true;
        // The arc always runs from the smaller angle to the larger, with the middle at 270
        // degrees. Position 0.25 gives 195, so the arc is 195 to 270; position 0.75 gives 345, so
        // it is 270 to 345.
        angles.mArcStart = p < 0.5f ? a : middle;
        angles.mArcEnd = p < 0.5f ? middle : a;
    }
    else
    {
        angles.mArcStart = kKnobFirstAngle;
        angles.mArcEnd = a;
    }
    // At position 0 in the plain mode both ends are 120 degrees, so there is no arc to draw.
    angles.mHasArc = angles.mArcStart < angles.mArcEnd;
    // The pointer is 7.2 degrees wide and slides across its angle as the position grows, so it
    // never leaves the sweep: 120 to 127.2 at position 0, 266.4 to 273.6 at 0.5, and 412.8 to 420
    // at 1.
    angles.mPointerStart = a - p * kKnobPointerWidth;
    angles.mPointerEnd = a + (1.0f - p) * kKnobPointerWidth;
    return angles;
}

void OpenGLSlider::RefreshRenderState()
{
    mRenderWidth = getWidth();
    mRenderHeight = getHeight();
    mRenderPosition = GetDisplayValue();
    uint32_t tint = kNoTint;
    bool frame = false;
    // Entries made anew by a rebind are watched from their first notification on.
    for (SControlledParam& param : mControlledParams)
        param.mMidiAssignable.SetWatcher(this);
    if (!mControlledParams.empty())
    {
        // Only the first bound parameter decides the tint and the frame, though each one is
        // watched.
        const MidiAssignable& state = mControlledParams.front().mMidiAssignable;
        const bool modeOn = state.IsMidiLearnMode() || state.IsMappingMode() || state.IsMapTargetMode();
        if (modeOn && state.IsParentEnabled())
        {
            const juce::Colour overlay = state.GetOverlayColour();
            // A fully transparent overlay means no tint. Otherwise the alpha is forced to opaque,
            // for example 0x80FF0000 becomes 0xFFFF0000, and the strength comes from KnobTinted's
            // half mix.
            if (overlay.getAlpha() != 0)
                tint = overlay.withAlpha(1.0f).getARGB();
        }
        frame = state.IsSelectionShown();
    }
    // Worked out in locals and stored once, so a render running meanwhile never sees a passing "no
    // tint" or missing frame.
    mRenderTint = tint;
    mRenderFrame = frame;
}

void OpenGLSlider::UpdateViewFromModel(int paramId)
{
    Slider::UpdateViewFromModel(paramId);
    // After the base call, so that the position it leaves behind is the one the next frame draws.
    RefreshRenderState();
    repaint();
}

void OpenGLSlider::enablementChanged()
{
    Slider::enablementChanged();
    // The tint depends on IsParentEnabled, so a change of enablement can add or remove it.
    GuardGui(*this, "enablementChanged", [this] { RefreshRenderState(); });
}

void OpenGLSlider::resized()
{
    Slider::resized();
    GuardGui(*this, "resized", [this] { RefreshRenderState(); });
}

void OpenGLSlider::OnMidiAssignableChanged()
{
    GuardGui(*this, "OnMidiAssignableChanged", [this] { RefreshRenderState(); });
}

void OpenGLSlider::RenderOpenGLWithinParentContext()
{
    // Each size is loaded once, so a resize during the frame cannot mix two widths in one drawing.
    const int width = mRenderWidth.load();
    const int height = mRenderHeight.load();
    if (width <= 0 || height <= 0)
        return;
    const float w = static_cast<float>(width);
    const uint32_t tint = mRenderTint.load();
    const juce::Colour track = KnobTinted(juce::Colour(kTrackColour), tint);
    const juce::Colour gap = KnobTinted(juce::Colour(kGapColour), tint);
    const juce::Colour disc = KnobTinted(juce::Colour(mRenderDisc.load()), tint);
    const juce::Point<float> centre(0.5f * w, kKnobCentreY * w);

    // Must stay a named local: it lasts to the end of the method and so covers every draw below,
    // the frame included.
    GLUtils::ScopedWidgetOrtho ortho(width, height, 10.0);
    GLUtils::DrawGradientArc(kKnobRingSegments, centre, track, track, kKnobTrackInner * w, kKnobOuter * w, 0.0f, 2.0f * kKnobPi);
    // Painted over the full ring, so the order of these two arcs matters.
    GLUtils::DrawGradientArc(kKnobRingSegments, centre, gap, gap, kKnobTrackInner * w, kKnobOuter * w, kKnobPi / 3.0f,
                             2.0f * kKnobPi / 3.0f);
    KnobDot(w, kKnobStartDotX, kKnobDotY, disc);
    KnobDot(w, kKnobEndDotX, kKnobDotY, disc);

    const SOpenGLKnobAngles angles = AnglesOf(mRenderPosition.load(), mRenderBipolar.load());
    if (angles.mHasArc)
    {
        // The inner band goes from the track colour to a mix of 30 percent disc and 70 percent
        // track, as a soft edge. The solid band after it starts at the same middle radius, so the
        // two meet without a hole.
        GLUtils::DrawGradientArc(kKnobRingSegments, centre, track, disc.interpolatedWith(track, 0.7f), kKnobArcInner * w,
                                 kKnobArcMiddle * w, angles.mArcStart, angles.mArcEnd);
        GLUtils::DrawGradientArc(kKnobRingSegments, centre, disc, disc, kKnobArcMiddle * w, kKnobOuter * w, angles.mArcStart,
                                 angles.mArcEnd);
    }
    if (angles.mMiddleDot)
        KnobDot(w, 0.5f, kKnobMiddleDotY, disc);
    // Drawn after the arc so that it lies on top; it also reaches further in, to 0.254 of the
    // width against 0.293 for the arc.
    GLUtils::DrawGradientArc(kKnobPointerSegments, centre, disc, disc, kKnobPointerInner * w, kKnobOuter * w,
                             angles.mPointerStart, angles.mPointerEnd);

    if (mRenderFrame.load())
    {
        // The frame follows the whole component, so this is the one drawing that uses the height.
        const float h = static_cast<float>(height);
        glLineWidth(4.0f);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(0.0f, h);
        glVertex2f(w, h);
        glVertex2f(w, 0.0f);
        glEnd();
        // The line width is OpenGL state that outlasts this call, so it goes back to 1, the
        // default, for whatever the parent's pass draws next.
        glLineWidth(1.0f);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateOpenGLSlider(const SWidgetArgs& args)
{
    // The slider comes back as a raw pointer released by Create, so the caller owns it; mShared
    // must not be null.
    return OpenGLSlider::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
