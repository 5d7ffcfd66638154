/*
 * Simulates a hanging cable as a chain of point masses joined by springs between two fixed ends,
 * and draws it as a shaded line. CableRope owns the particles and the CableStyle that paints them;
 * the Physics settings come through a pointer that it does not own. Reset lays the chain out
 * straight, Update advances it by the elapsed time and adjusts the opacity, and UpdateDrawing then
 * hands the particles to the style. The style keeps its own rounded copy of the points, so that
 * small movements cause no repaint.
 */
#include "jucekelvoralib/src/widgets/cables/CableRope.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
// Below this sum of per-point distances the drawn cable is left as it is.
constexpr int kCableRedrawDistance = 11;
// An edge of the bounds may lag the cable by this much before the bounds follow.
constexpr int kCableBoundsSlack = 5;
constexpr int kCableBoundsMargin = 10;
// Pointer distances of the fading, in pixels, and the rest time before it starts.
constexpr double kCableEndClearance = 20;
constexpr int64_t kCableRestBeforeFadeMs = 301;
constexpr float kCableAlphaStep = 0.1f;

int CableRounded(double value)
{
    return static_cast<int>(value + 0.5);
}

// The box a segment covers, grown by the thickness, relative to the origin; empty when flat.
juce::Rectangle<int> CableSegmentBox(juce::Point<int> a, juce::Point<int> b, juce::Point<int> origin, int thickness)
{
    // A segment from (10, 10) to (30, 15) with origin (0, 0) and thickness 5 gives the box at (5,
    // 5), 30 wide and 15 high.
    return {std::min(a.x, b.x) - origin.x - thickness, std::min(a.y, b.y) - origin.y - thickness,
            std::abs(a.x - b.x) + 2 * thickness, std::abs(a.y - b.y) + 2 * thickness};
}

void AddCableBox(juce::Rectangle<int>& dirty, const juce::Rectangle<int>& box)
{
    if (box.getWidth() > 0 && box.getHeight() > 0)
        dirty = dirty.getUnion(box);
}

double CableDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}
} // namespace

CableStyle::CableStyle(const std::string& name, int thickness, size_t pointCount)
    : SmartComponent(name), mThickness(thickness), mPointCount(pointCount),
      mPoints(std::make_unique<juce::Point<int>[]>(pointCount))
{
    mShades.fill(juce::Colour(0u));
    // Neither the cable nor its children take clicks, so the jacks under it still get the mouse,
    // and a release finds the jack and not the cable.
    setInterceptsMouseClicks(false, false);
}

void CableStyle::SetColour(juce::Colour colour)
{
    const juce::Colour dark = colour.withMultipliedBrightness(0.5f);
    const juce::Colour light = colour.withMultipliedBrightness(2.0f).withMultipliedSaturation(0.5f);
    const auto channel = [](juce::uint8 from, juce::uint8 to, float e) {
        return static_cast<juce::uint8>(to - static_cast<int>(static_cast<float>(to - from) * e));
    };
    // The table runs from the dark shade at 0, where e is 1, to the light one at 255, where e is
    // 0. The opacity is the same throughout.
    for (size_t k = 0; k < mShades.size(); ++k)
    {
        const float e = static_cast<float>(255 - k) / 255.0f;
        mShades[k] = juce::Colour(channel(dark.getRed(), light.getRed(), e), channel(dark.getGreen(), light.getGreen(), e),
                                  channel(dark.getBlue(), light.getBlue(), e), light.getAlpha());
    }
}

// Compares with the points last drawn, so a slow drift adds up until it is redrawn. A point moved
// by 3 and 1 adds sqrt(4) = 2 to the sum; eleven points moved by one pixel reach the limit of 11.
bool CableStyle::HasMoved(const std::vector<RopeParticle>& particles) const
{
    const size_t count = std::min(particles.size(), mPointCount);
    int sum = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const int dx = std::abs(CableRounded(particles[i].mX) - mPoints[i].x);
        const int dy = std::abs(CableRounded(particles[i].mY) - mPoints[i].y);
        sum += static_cast<int>(std::sqrt(static_cast<double>(dx + dy)));
        if (sum >= kCableRedrawDistance)
            return true;
    }
    return false;
}

void CableStyle::UpdatePath(const std::vector<RopeParticle>& particles)
{
    const size_t count = std::min(particles.size(), mPointCount);
    if (count == 0)
        return;
    const int w = mThickness;
    juce::Rectangle<int> dirty;
    // The old segments are gathered before mPoints is overwritten and the bounds change, so that
    // the area the cable leaves is repainted too.
    if (count != 1)
        for (size_t i = 1; i < count; ++i)
            AddCableBox(dirty, CableSegmentBox(mPoints[i - 1], mPoints[i], getPosition(), w));

    int minX = INT_MAX;
    int minY = INT_MAX;
    // The maxima start at 0, so a cable left of or above the origin still reaches it.
    int maxX = 0;
    int maxY = 0;
    for (size_t i = 0; i < count; ++i)
    {
        mPoints[i] = {CableRounded(particles[i].mX), CableRounded(particles[i].mY)};
        minX = std::min(minX, mPoints[i].x);
        minY = std::min(minY, mPoints[i].y);
        maxX = std::max(maxX, mPoints[i].x);
        maxY = std::max(maxY, mPoints[i].y);
    }
    if (std::abs(minX - getX()) > kCableBoundsSlack || std::abs(minY - getY()) > kCableBoundsSlack ||
        std::abs(maxX - getRight()) > kCableBoundsSlack || std::abs(maxY - getBottom()) > kCableBoundsSlack)
        setBounds(minX - kCableBoundsMargin, minY - kCableBoundsMargin, maxX - minX + 2 * kCableBoundsMargin,
                  maxY - minY + 2 * kCableBoundsMargin);

    // Read again after setBounds, because the path is drawn in the component's own coordinates and
    // must be relative to its new position.
    const juce::Point<int> origin = getPosition();
    mPath.clear();
    mPath.startNewSubPath((mPoints[0] - origin).toFloat());
    if (count != 1)
        for (size_t i = 1; i < count; ++i)
        {
            mPath.lineTo((mPoints[i] - origin).toFloat());
            AddCableBox(dirty, CableSegmentBox(mPoints[i - 1], mPoints[i], origin, w));
        }
    mLastDirty = dirty;
    if (isVisible())
        repaint(dirty);
}

// Builds the strokes from the wide dark edge to the narrow light core. A thickness of 8 gives
// four, about 5.3, 4.3, 3.3 and 2.3 wide, with the shades 0, 85, 170 and 255; the last works out
// as 256 and is capped. Up to a thickness of 2 the shade is fixed at 0, which also avoids dividing
// by w - 2 = 0.
std::vector<SCableStroke> CableStyle::GetStrokes() const
{
    std::vector<SCableStroke> strokes;
    const int w = mThickness;
    for (int k = 0; static_cast<float>(k) < 0.5f * static_cast<float>(w); ++k)
    {
        // Thin cables have no gradient to spread: one stroke of the darkest shade.
        const int index =
            w <= 2 ? 0 : std::min(255, static_cast<int>(512.0f * static_cast<float>(k) / static_cast<float>(w - 2)));
        juce::Colour colour = mShades[static_cast<size_t>(index)];
        // The edge at half the colour's opacity: a transparent colour stays invisible.
        if (k == 0)
            colour = colour.withAlpha(static_cast<juce::uint8>(0x7F * colour.getAlpha() / 255));
        strokes.push_back({2.0f / 3.0f * static_cast<float>(w) - static_cast<float>(k), colour});
    }
    return strokes;
}

void CableStyle::PaintBackground(juce::Graphics& graphics)
{
    // The order matters: the narrower strokes must be painted over the wider ones.
    for (const SCableStroke& stroke : GetStrokes())
    {
        graphics.setColour(stroke.mColour);
        graphics.strokePath(mPath, juce::PathStrokeType(stroke.mWidth, juce::PathStrokeType::beveled,
                                                        juce::PathStrokeType::rounded));
    }
}

void CableStyle::SetWidth(int width)
{
    mThickness = width;
}

CableRope::CableRope(const std::string& name, Physics* physics, double x1, double y1, double x2, double y2)
    : mStyle(name, 5, kParticleCount), mPhysics(physics)
{
    Reset(x1, y1, x2, y2);
}

// Fresh particles replace the old ones, so earlier motion is dropped. Neighbours are linked by
// pointers into the vector, which must therefore not be resized afterwards without linking them
// again. There must be at least two particles, since the spacing divides by n - 1.
void CableRope::Reset(double x1, double y1, double x2, double y2)
{
    const size_t n = mParticleCount;
    mParticles.clear();
    mParticles.resize(n);
    const double mass = mPhysics->mMass;
    for (size_t i = 0; i < n; ++i)
    {
        RopeParticle& p = mParticles[i];
        const double f = static_cast<double>(i) / static_cast<double>(n - 1);
        p.mX = x1 + f * (x2 - x1);
        p.mY = y1 + f * (y2 - y1);
        p.mMass = mass;
        // A mass close to zero gets the inverse 0, so forces do not move such a particle.
        p.mInverseMass = mass > 1e-25 ? 1.0 / mass : 0.0;
        p.mPrevious = i > 0 ? &mParticles[i - 1] : nullptr;
        p.mNext = i + 1 < n ? &mParticles[i + 1] : nullptr;
    }
    // The ends are pinned. ForcePass skips them, which is why it can follow both neighbour
    // pointers without a null check.
    mParticles.front().mMovable = false;
    mParticles.back().mMovable = false;
}

// Moves the far end and shifts the inner points in proportion to their place, keeping the shape of
// the hang. With a span of 10 and an end moved by 20, point 5 moves by 10; the first point stays.
void CableRope::SetEnd(int x, int y)
{
    RopeParticle& last = mParticles.back();
    const int dx = static_cast<int>(x - last.mX);
    const int dy = static_cast<int>(y - last.mY);
    const double span = static_cast<double>(mParticleCount - 1);
    for (size_t k = 1; k + 1 < mParticleCount; ++k)
    {
        mParticles[k].mX += static_cast<double>(static_cast<int>(k) * dx) / span;
        mParticles[k].mY += static_cast<double>(static_cast<int>(k) * dy) / span;
    }
    last.mX = x;
    last.mY = y;
}

int CableRope::Update(int64_t nowMs)
{
    // Ten milliseconds make one sub-step; a clock that did not advance still gives one.
    const double elapsed = static_cast<double>(nowMs - mLastUpdateMs) * 0.1;
    // 35 ms give 3 steps, 0 ms give 1, and a pause of 5 s gives 100 and not 500, which bounds the
    // work after a sleep.
    const int steps = static_cast<int>(std::clamp(std::trunc(elapsed), 1.0, 100.0));
    mLastUpdateMs = nowMs;
    if (!mPhysics->mFingerActive && !mPointerPressed)
        Fade(nowMs);
    for (int step = 0; step < steps; ++step)
    {
        ForcePass();
        ForcePass();
        PositionPass();
    }
    return steps;
}

void CableRope::Fade(int64_t nowMs)
{
    const double fx = mPhysics->mFingerX;
    const double fy = mPhysics->mFingerY;
    float minDistance = 2147483648.0f;
    for (const RopeParticle& p : mParticles)
        minDistance = std::min(minDistance, static_cast<float>(CableDistance(fx, fy, p.mX, p.mY)));
    const double toFirst = CableDistance(fx, fy, mParticles.front().mX, mParticles.front().mY);
    const double toLast = CableDistance(fx, fy, mParticles.back().mX, mParticles.back().mY);
    float alpha = mStyle.getAlpha();
    if (toFirst > kCableEndClearance && mPhysics->mFingerStrength > static_cast<double>(minDistance) &&
        toLast > kCableEndClearance)
    {
        if (nowMs - mLastAwayMs >= kCableRestBeforeFadeMs)
            alpha = std::max(alpha - kCableAlphaStep, kFadedAlpha);
    }
    else
    {
        mLastAwayMs = nowMs;
        alpha = std::min(alpha + kCableAlphaStep, kFullAlpha);
    }
    mStyle.setAlpha(alpha);
}

// Changes only velocities, so all particles see the same positions whatever their order. The
// springs have no rest length: with neighbours at x 0 and 20, a particle at 8 is pulled by s * (-8
// + 12) = 4s towards the middle.
void CableRope::ForcePass()
{
    const Physics& physics = *mPhysics;
    const double s = physics.mSpringStrength;
    for (RopeParticle& p : mParticles)
    {
        if (!p.mMovable)
            continue;
        const RopeParticle& previous = *p.mPrevious;
        const RopeParticle& next = *p.mNext;
        double forceX = s * (previous.mX - p.mX) + s * (next.mX - p.mX);
        double forceY = s * (previous.mY - p.mY) + s * (next.mY - p.mY);
        forceX -= physics.mAirDamping * p.mVelocityX;
        forceY -= physics.mAirDamping * p.mVelocityY;
        forceY += physics.mGravity * p.mMass;
        if (physics.mFingerActive)
        {
            // The push falls linearly to nothing at a radius that grows with the local stretch.
            const double radius =
                physics.mFingerSize * std::sqrt(std::abs(previous.mX - next.mX) + std::abs(previous.mY - next.mY));
            const double awayX = p.mX - physics.mFingerX;
            const double awayY = p.mY - physics.mFingerY;
            const double squared = awayX * awayX + awayY * awayY;
            const double d = std::sqrt(squared);
            // The second test keeps a finger right on the particle from dividing by zero. Dividing
            // by d makes the offset a pure direction, so at half the radius the push is half of
            // mFingerStrength.
            if (d < radius && squared > 1e-25)
            {
                const double push = physics.mFingerStrength * (1.0 - d / radius) / d;
                forceX += push * awayX;
                forceY += push * awayY;
            }
        }
        p.mVelocityX += physics.mTimeStep * p.mInverseMass * forceX;
        p.mVelocityY += physics.mTimeStep * p.mInverseMass * forceY;
    }
}

// Runs after the force passes and so uses the new velocities. The pinned ends need no test here,
// since ForcePass leaves their velocity alone.
void CableRope::PositionPass()
{
    const double dt = mPhysics->mTimeStep;
    for (RopeParticle& p : mParticles)
    {
        p.mX += dt * p.mVelocityX;
        p.mY += dt * p.mVelocityY;
    }
}

// The result tells the manager's tick whether anything was redrawn, which helps decide when its
// timer may stop.
bool CableRope::UpdateDrawing()
{
    if (!mStyle.HasMoved(mParticles))
        return false;
    mStyle.UpdatePath(mParticles);
    return true;
}
} // namespace JuceKelvoraLib
