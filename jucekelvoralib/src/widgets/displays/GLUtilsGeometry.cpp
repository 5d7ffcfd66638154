// The geometry builders of the OpenGL drawing helpers: pure functions of their arguments.

#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <cmath>

namespace JuceKelvoraLib::GLUtils
{
namespace
{
using Point = juce::Point<float>;

Point Normal(Point d)
{
    return {-d.y, d.x};
}

Point Unit(Point v)
{
    return v / std::sqrt(v.x * v.x + v.y * v.y);
}

float Dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

// Below this cosine between two directions the join is bevelled: a miter would reach far out.
constexpr float kSharpTurnCosine = -0.75f;
constexpr float kClosingDistance = 0.0001f;
constexpr int kSamplesPerSegment = 20;

Point Bezier(const BezierSegment& s, float t)
{
    const float u = 1.0f - t;
    const float b0 = u * u * u;
    const float b1 = 3.0f * u * u * t;
    const float b2 = 3.0f * u * t * t;
    const float b3 = t * t * t;
    return {b0 * s.mP0.x + b1 * s.mP1.x + b2 * s.mP2.x + b3 * s.mP3.x,
            b0 * s.mP0.y + b1 * s.mP1.y + b2 * s.mP2.y + b3 * s.mP3.y};
}

// The offset at a join whose edges stay h from the segment leaving it along d1.
Point MiterOffset(Point d0, Point d1, float h)
{
    const Point m = Unit(Normal(d0) + Normal(d1));
    return m * (h / Dot(m, Normal(d1)));
}
} // namespace

PointList TessellateRoundedRect(juce::Rectangle<float> rectangle, uint64_t segmentsPerCorner, float radius)
{
    const uint64_t n = segmentsPerCorner == 0 ? 1 : segmentsPerCorner;
    const float x = rectangle.getX();
    const float y = rectangle.getY();
    const float w = rectangle.getWidth();
    const float h = rectangle.getHeight();
    const float pi = juce::MathConstants<float>::pi;
    const float step = (pi * 0.5f) / static_cast<float>(n);
    const struct
    {
        Point mCentre;
        float mStart;
    } corners[] = {{{x + radius, y + radius}, pi},
                   {{x + w - radius, y + radius}, 1.5f * pi},
                   {{x + w - radius, y + h - radius}, 0.0f},
                   {{x + radius, y + h - radius}, 0.5f * pi}};
    PointList out;
    for (const auto& corner : corners)
    {
        out.reserve(out.size() + n + 1);
        for (uint64_t k = 0; k <= n; ++k)
        {
            const float theta = corner.mStart + static_cast<float>(k) * step;
            out.push_back(corner.mCentre + Point(std::cos(theta), std::sin(theta)) * radius);
        }
    }
    out.push_back({x, y + radius});
    return out;
}

void SampleBezierPath(const std::vector<BezierSegment>& segments, PointList& out)
{
    out.clear();
    if (segments.empty())
        return;
    out.reserve(kSamplesPerSegment * segments.size() + 1);
    for (const BezierSegment& segment : segments)
    {
        // t by repeated addition, as the curve has always been sampled; 1 is left to the next
        // segment's start.
        float t = 0.0f;
        for (int k = 0; k < kSamplesPerSegment; ++k, t += 0.05f)
            out.push_back(Bezier(segment, t));
    }
    out.push_back(segments.back().mP3);
}

void TessellatePolyline(const PointList& points, VertexList& out, float thickness)
{
    out.clear();
    const size_t n = points.size();
    if (n < 2)
        return;
    const float h = thickness * 0.5f;
    const bool closed = n > 2 && points.front().getDistanceFrom(points.back()) < kClosingDistance;
    // The working list, read in place so that a reused output allocates nothing: a closed path
    // is preceded by its next-to-last point and followed by its second and third (its last is
    // its first); an open one gets phantom points that continue its end segments straight.
    const auto at = [&](size_t i) -> Point {
        if (closed)
        {
            if (i == 0)
                return points[n - 2];
            if (i == n)
                return points[0];
            if (i > n)
                return points[i - n];
            return points[i - 1];
        }
        if (i == 0)
            return points[0] * 2.0f - points[1];
        if (i == n + 1)
            return points[n - 1] * 2.0f - points[n - 2];
        return points[i - 1];
    };
    const size_t segments = closed ? n : n - 1;
    out.reserve(8 * segments);
    const auto emit = [&out](Point p) {
        out.push_back(p.x);
        out.push_back(p.y);
    };
    // Each joint's directions and miter serve the segment that ends there and the next one.
    Point d0 = Unit(at(1) - at(0));
    Point d1 = Unit(at(2) - at(1));
    // A direction-less (zero-length) segment is not a sharp turn.
    bool sharpB = Dot(d0, d1) < kSharpTurnCosine;
    Point miterB = sharpB ? Point() : MiterOffset(d0, d1, h);
    for (size_t i = 1; i <= segments; ++i)
    {
        const Point b = at(i);
        const Point c = at(i + 1);
        const Point d2 = Unit(at(i + 2) - c);
        Point offB = miterB;
        if (sharpB)
        {
            offB = Normal(d1) * h;
            // The bevel on the outer side of the turn, where the two quads leave a gap.
            const float turn = d0.x * d1.y - d0.y * d1.x;
            if (turn > 0.0f)
            {
                emit(b - Normal(d1) * h);
                emit(b - Normal(d0) * h);
            }
            else
            {
                emit(b + Normal(d0) * h);
                emit(b + Normal(d1) * h);
            }
            emit(b);
        }
        emit(b + offB);
        emit(b - offB);
        const bool sharpC = Dot(d1, d2) < kSharpTurnCosine;
        const Point miterC = sharpC ? Point() : MiterOffset(d1, d2, h);
        const Point offC = sharpC ? Normal(d1) * h : miterC;
        emit(c + offC);
        emit(c - offC);
        d0 = d1;
        d1 = d2;
        sharpB = sharpC;
        miterB = miterC;
    }
}

void StrokeBezierPath(const std::vector<BezierSegment>& segments, VertexList& out, float thickness)
{
    PointList samples;
    SampleBezierPath(segments, samples);
    TessellatePolyline(samples, out, thickness);
}

void AddPoint(VertexList& out, juce::Point<float> point)
{
    out.push_back(point.x);
    out.push_back(point.y);
}

VertexList FlattenPoints(const PointList& points)
{
    VertexList out;
    FlattenPointsInto(points, out);
    return out;
}

void FlattenPointsInto(const PointList& points, VertexList& out)
{
    out.resize(points.size() * 2);
    for (size_t i = 0; i < points.size(); ++i)
    {
        out[2 * i] = points[i].x;
        out[2 * i + 1] = points[i].y;
    }
}

bool IsPointInTriangles(const std::vector<Triangle>& triangles, juce::Point<float> point)
{
    for (const Triangle& triangle : triangles)
    {
        const Point e1 = triangle.mC - triangle.mA;
        const Point e2 = triangle.mB - triangle.mA;
        const Point q = point - triangle.mA;
        const float d11 = Dot(e1, e1);
        const float d12 = Dot(e1, e2);
        const float d1q = Dot(e1, q);
        const float d22 = Dot(e2, e2);
        const float d2q = Dot(e2, q);
        const float k = 1.0f / (d11 * d22 - d12 * d12);
        const float u = (d22 * d1q - d12 * d2q) * k;
        const float v = (d11 * d2q - d12 * d1q) * k;
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f)
            return true;
    }
    return false;
}
} // namespace JuceKelvoraLib::GLUtils
