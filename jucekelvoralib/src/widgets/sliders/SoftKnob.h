#pragma once

// The vector-drawn rotary knob: a ring swept over a fixed angle, a span arc showing the value,
// an optional centre disc with its shadow and value line, tick marks at both ends and an
// optional background image. Angles run clockwise from the top, in radians.

#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

namespace JuceKelvoraLib
{
class SoftKnob : public ISlider
{
public:
    static constexpr const char* kElementName = "softknob";
    // The part of the knob under the pointer; tracked only with a centre layer.
    enum MouseZone : int32_t
    {
        Centre = 0,
        Ring = 1,
        None = 2
    };

    SoftKnob(const std::string& name, const ISliderAttribute& attributes,
             DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~SoftKnob() override;

    static const AttributesMap& ViewAttributesMap();
    const AttributesMap& GetAttributesMap() const override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    juce::Rectangle<float> GetThumbBounds(int size, float position) override;
    void SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId) override;
    bool FeaturesHandleMouse() override;
    bool IsValueAreaHovered() override;

    virtual void PaintBackgroundImage(juce::Graphics& graphics);
    virtual void PaintCenter(juce::Graphics& graphics, bool highlighted, bool enabled);

    // ---- Geometry ----
    // min(w / 2, h / 2), halves truncated.
    float HalfSize() const;
    // The angle of a position along the sweep.
    float AngleOf(float position) const { return (2.0f * position - 1.0f) * mAngle; }
    // Normal and hover values blended by the hover state.
    float BlendedRadius() const { return Blend(mRadius, mHoverRadius); }
    float BlendedRingThickness() const { return Blend(mRingThickness, mHoverRingThickness); }
    float BlendedCenterSize() const { return Blend(mCenterSize, mHoverCenterSize); }
    MouseZone GetMouseZone() const { return mMouseZone; }
    bool HasCenterLayer() const { return mHasCenterLayer; }

    juce::Colour GetCenterColour() const { return mCenterColour; }
    void SetCenterColour(juce::Colour colour);
    juce::Colour GetCenterHoverColour() const { return mCenterHoverColour; }
    void SetCenterHoverColour(juce::Colour colour);
    juce::Colour GetCenterValueColour() const { return mCenterValueColour; }
    void SetCenterValueColour(juce::Colour colour);

protected:
    friend struct SoftKnobTable;

    float Blend(float normal, float hover) const;
    bool IsHoveredOrDragged() const;
    // A band of the sweep: positions s to s + l, radii m·R·(f − t) to m·R·f.
    void PaintArc(juce::Graphics& graphics, juce::Colour colour, bool fill, bool clamp, float start, float length,
                  float radiusFactor, float thicknessFactor, float strokeWidth, float glow);
    void PaintCenterValue(juce::Graphics& graphics, juce::Colour overlay);
    // The colour with the disabled tint over it when the knob or a parent is disabled.
    juce::Colour DisabledTint(juce::Colour colour) const;
    float GlowScale() const;

    float mAngle = 2.6703539f;
    float mRadius = 1.0f;
    float mHoverRadius = 1.0f;
    float mRingThickness = 0.4f;
    float mHoverRingThickness = 0.4f;
    float mInnerRingThickness = 0.133f;
    bool mBipolar = false;
    bool mHoverColourOnRing = true;
    bool mHasCenterLayer = false;
    bool mShowSpanOutline = false;
    float mSpanGlow = 0.0f;
    float mSpanHoverGlow = 0.0f;
    bool mCenterShadow = false;
    bool mCenterHoverShadow = false;
    bool mFeaturesInterceptCenter = false;
    MouseZone mMouseZone = None;
    float mCenterSize = 0.0f;
    float mHoverCenterSize = 0.0f;
    juce::Colour mCenterColour{DeclarativeUI::kUnsetColour};
    juce::Colour mCenterHoverColour{DeclarativeUI::kUnsetColour};
    juce::Colour mCenterValueColour{DeclarativeUI::kUnsetColour};
    juce::Colour mCenterValueMinColour{DeclarativeUI::kUnsetColour};
    juce::Colour mCenterValueMaxColour{DeclarativeUI::kUnsetColour};
    juce::Colour mMaxAngleColour{DeclarativeUI::kUnsetColour};
    juce::Colour mShadowColour{0x90000000u};
    juce::Colour mShadowHoverColour{0x90000000u};
    float mCenterValueThickness = 0.2f;
    float mCenterValueWidth = 0.6f;
    juce::Colour mBorderHoverColour{DeclarativeUI::kUnsetColour};

private:
    void UpdateCenterLayer();
};
} // namespace JuceKelvoraLib
