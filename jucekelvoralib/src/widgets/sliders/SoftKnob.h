#pragma once

// The vector-drawn rotary knob: a ring swept over a fixed angle, a span arc showing the value,
// an optional centre disc with its shadow and value line, tick marks at both ends and an
// optional background image. Angles run clockwise from the top, in radians.

#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <cstdint>

namespace JuceKelvoraLib
{
// The knob's geometry as the feature drawing reads it: size, half size m, hover-blended
// radius R and ring thickness T, half sweep.
struct SKnobGeometry
{
    int mWidth = 0;
    int mHeight = 0;
    float mHalf = 0.0f;
    float mRadius = 1.0f;
    float mRing = 0.4f;
    float mAngle = 2.6703539f;

    float AngleOf(float position) const { return (2.0f * position - 1.0f) * mAngle; }
    float ClampedAngleOf(float position) const;
    // The middle of the ring, in pixels.
    float MiddleRadius() const { return (1.0f - mRing / 2.0f) * mHalf * mRadius; }
    juce::Point<float> Centre() const { return {static_cast<float>(mWidth) * 0.5f, static_cast<float>(mHeight) * 0.5f}; }
    bool operator==(const SKnobGeometry& o) const
    {
        return mWidth == o.mWidth && mHeight == o.mHeight && mHalf == o.mHalf && mRadius == o.mRadius &&
               mRing == o.mRing && mAngle == o.mAngle;
    }
};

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

    // ---- What the knob draws for the features ----
    void PaintRange(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, bool mirrored, float start,
                    float length) override;
    void PaintHighlightedRegion(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay,
                                std::pair<bool, bool> flags, float from, float to) override;
    void PaintValueMarker(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, uint32_t paramId,
                          float position) override;
    void RepaintValueMarkers(float a, float b) override;
    void RepaintRanges(const SFeedbackStatistics& a, const SFeedbackStatistics& b) override;
    void PaintFeedbackTrail(juce::Graphics& graphics, const SFeedbackStatistics& trail, juce::Colour colour,
                            juce::Colour overlay, uint32_t paramId) override;

    // A one-pixel line along the middle of the ring.
    void StrokeRingLine(juce::Graphics& graphics, juce::Colour colour, float from, float to, float glow);
    static juce::Path MakeValueMarkerPath(const SKnobGeometry& geometry, float position);
    // The box of the ring's middle arc between two positions.
    static juce::Rectangle<float> GetArcBounds(const SKnobGeometry& geometry, float from, float to);
    // What the two repaint operations repaint.
    static juce::Rectangle<int> ValueMarkerRepaintArea(const SKnobGeometry& geometry, float position);
    static juce::Rectangle<int> RangeRepaintArea(const SKnobGeometry& geometry, float from, float to);
    // The trail's gradient over the whole component, pixel by pixel.
    static void RenderTrail(juce::Image& image, const SKnobGeometry& geometry, const SFeedbackStatistics& trail,
                            juce::Colour colour);
    SKnobGeometry Geometry() const;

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

    // The last trail image and what it was drawn from: a repeated paint draws it again.
    struct STrailCache
    {
        juce::Image mImage;
        SKnobGeometry mGeometry;
        SFeedbackStatistics mTrail;
        uint32_t mColour = 0;
    };
    STrailCache mTrailCache;
};
} // namespace JuceKelvoraLib
