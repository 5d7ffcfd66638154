#pragma once

// One patch cable: a chain of point masses joined by springs, pulled down by gravity, slowed
// by the air and pushed aside by the pointer, and the component that draws it as a shaded
// tube. Coordinates are pixels of the cable manager, y downwards.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The simulation constants of one cable manager, shared by all its cables.
struct Physics
{
    double mGravity = 500;
    double mSpringDamping = 2; // kept for layouts; nothing reads it
    double mAirDamping = 0.04;
    double mSpringStrength = 15;
    double mTimeStep = 0.01;
    double mMass = 0.01;
    bool mFingerActive = true;
    double mFingerX = -40;
    double mFingerY = -40;
    double mFingerStrength = 50;
    double mFingerSize = 20;
    double mCableTension = 1.3; // kept for layouts; nothing reads it
};

struct RopeParticle
{
    double mX = 0;
    double mY = 0;
    double mVelocityX = 0;
    double mVelocityY = 0;
    double mMass = 0;
    double mInverseMass = 0;
    bool mMovable = true;
    RopeParticle* mPrevious = nullptr;
    RopeParticle* mNext = nullptr;
};

// One stroke of the drawing, widest first.
struct SCableStroke
{
    float mWidth;
    juce::Colour mColour;
};

class CableStyle : public DeclarativeUI::SmartComponent
{
public:
    CableStyle(const std::string& name, int thickness, size_t pointCount);

    void SetColour(juce::Colour colour);
    bool HasMoved(const std::vector<RopeParticle>& particles) const;
    void UpdatePath(const std::vector<RopeParticle>& particles);
    void PaintBackground(juce::Graphics& graphics) override;
    void SetWidth(int width) override;

    int GetThickness() const { return mThickness; }
    juce::Colour GetShade(size_t index) const { return mShades.at(index); }
    // What PaintBackground strokes, in order.
    std::vector<SCableStroke> GetStrokes() const;
    juce::Point<int> GetPoint(size_t index) const { return mPoints[index]; }
    const juce::Path& GetPath() const { return mPath; }
    // The area the last UpdatePath asked to repaint, in this component's coordinates.
    juce::Rectangle<int> GetLastDirty() const { return mLastDirty; }

private:
    std::array<juce::Colour, 256> mShades{};
    int mThickness;
    size_t mPointCount;
    std::unique_ptr<juce::Point<int>[]> mPoints;
    juce::Path mPath;
    juce::Rectangle<int> mLastDirty;
};

class CableRope
{
public:
    static constexpr size_t kParticleCount = 40;
    // The style's opacity while the pointer is away, and the least it fades to.
    static constexpr float kFullAlpha = 0.8f;
    static constexpr float kFadedAlpha = 0.2f;

    CableRope(const std::string& name, Physics* physics, double x1, double y1, double x2, double y2);
    CableRope(const CableRope&) = delete;
    CableRope& operator=(const CableRope&) = delete;

    void Reset(double x1, double y1, double x2, double y2);
    void SetEnd(int x, int y);
    // Fading, then the sub-steps; gives the number of sub-steps run.
    int Update(int64_t nowMs);
    // True when the drawing was rebuilt.
    bool UpdateDrawing();
    void SetColour(juce::Colour colour) { mStyle.SetColour(colour); }
    void SetPointerPressed(bool pressed) { mPointerPressed = pressed; }
    bool IsPointerPressed() const { return mPointerPressed; }
    CableStyle& GetStyle() { return mStyle; }
    const CableStyle& GetStyle() const { return mStyle; }
    const std::vector<RopeParticle>& GetParticles() const { return mParticles; }

private:
    void Fade(int64_t nowMs);
    void ForcePass();
    void PositionPass();

    size_t mParticleCount = kParticleCount;
    CableStyle mStyle;
    int64_t mLastUpdateMs = 0;
    int64_t mLastAwayMs = 0;
    std::vector<RopeParticle> mParticles;
    Physics* mPhysics;
    bool mPointerPressed = false;
};
} // namespace JuceKelvoraLib
