// The editor's curve: where each bend handle sits, the closed path under the envelope, and
// its painting (only the stretch the clip shows, still closed down to the base line).

#include "jucekelvoralib/src/widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace JuceKelvoraLib
{
namespace
{
// Turns the points' pixel centres and the segments' tensions into one outline that starts and ends
// on the base line, then strokes and fills it. UpdateSegment converts a tension to a bend, stores
// it in the handle and calls RebuildCurve, which reads it back from there; UpdateSegmentTension
// goes the other way after the handle's bend has changed. Painting uses the stored mCurve, or a
// stretch cut from it when the clip doesn't cover it all, and changes no values.
constexpr float kStraightBend = 0.0001f;
constexpr juce::uint8 kBipolarBarAlpha = 0x33;

// The curve between two centres at x, for a bend b other than 0.
float CurveY(float x1, float y1, float x2, float y2, float bend, float x)
{
    // The ratio runs from 0 at x1 to 1 at x2, so the curve meets both centres. From y 100 to y 0
    // with a bend of 2, the middle lies near 73: a positive bend stays close to the first point
    // for longer. Callers must rule out equal x values and a zero bend, as both divide by zero.
    const float u = (x - x1) / (x2 - x1);
    const float y = y1 + (y2 - y1) * std::expm1(u * bend) / std::expm1(bend);
    // Above a bend of about 88 the exponential overflows a float, and infinity over infinity gives
    // NaN. Such a curve stays flat at y1 until its end, so y1 is the matching value.
    if (std::isnan(y))
        return bend > 0.0f ? y1 : y2;
    return y;
}

std::vector<juce::Point<float>> Vertices(const juce::Path& path)
{
    std::vector<juce::Point<float>> vertices;
    // Reading only starts and straight lines loses nothing, because RebuildCurve adds no other
    // kind of element.
    for (juce::Path::Iterator it(path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            vertices.push_back({it.x1, it.y1});
    return vertices;
}

// The path's stretch between left and right, each piece that crosses an edge cut there.
std::vector<juce::Point<float>> Trimmed(const std::vector<juce::Point<float>>& vertices, float left, float right)
{
    std::vector<juce::Point<float>> kept;
    const auto keep = [&kept](juce::Point<float> p) {
        // Neighbouring pieces share an end, which would otherwise be listed twice.
        if (kept.empty() || kept.back() != p)
            kept.push_back(p);
    };
    const auto cut = [](juce::Point<float> p, juce::Point<float> q, float x) {
        // Linear interpolation: from (0, 100) to (10, 50), a cut at x 4 gives y 80. It needs two
        // different x values.
        return juce::Point<float>{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
    };
    for (size_t i = 1; i < vertices.size(); ++i)
    {
        juce::Point<float> p = vertices[i - 1];
        juce::Point<float> q = vertices[i];
        if (std::max(p.x, q.x) < left || std::min(p.x, q.x) > right)
            continue;
        // A vertical piece that got past the range test lies wholly inside, so it is kept uncut.
        if (p.x != q.x)
        {
            if (p.x < left)
                p = cut(p, q, left);
            else if (p.x > right)
                p = cut(p, q, right);
            // The first end may already have been cut, but it still lies on the same line, so this
            // cut comes out the same.
            if (q.x < left)
                q = cut(p, q, left);
            else if (q.x > right)
                q = cut(p, q, right);
        }
        keep(p);
        keep(q);
    }
    return kept;
}
} // namespace

void IMultiPointEnvelopeEditor::UpdateSegmentTension(int index)
{
    const BendableSegment* segment = GetSegment(index);
    if (segment == nullptr || index >= static_cast<int>(mTension.size()))
        return;
    // The inverse of the formula in UpdateSegment: with a max tension of 10, bends of -10, 0 and
    // 10 give 0, 0.5 and 1. A max tension of 0 would divide by zero and gives 0 instead.
    mTension[static_cast<size_t>(index)] =
        mMaxTension * 2.0f == 0.0f ? 0.0f : (mMaxTension + segment->GetBend()) / (2.0f * mMaxTension);
}

void IMultiPointEnvelopeEditor::UpdateSegment(int index)
{
    if (index < 0 || index + 1 >= mNbPoints || GetSegment(index) == nullptr)
    {
        std::cout << "out of bounds dragging" << std::endl;
        return;
    }
    const juce::Point<int> a = PointCentre(index);
    const juce::Point<int> b = PointCentre(index + 1);
    // Maps a tension of 0 … 1 onto minus to plus max tension; 0.75 with a max of 10 gives a bend
    // of 5.
    const float bend = 2.0f * mMaxTension * mTension[static_cast<size_t>(index)] - mMaxTension;
    BendableSegment& segment = *GetSegment(index);
    const int w = SegmentSize().getWidth();
    const int h = SegmentSize().getHeight();
    int top = 0;
    if (bend != 0.0f && a.x != b.x)
    {
        // The handle is centred on the curve itself at the halfway x, not on the straight line
        // between the points.
        const float middle = CurveY(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                                    static_cast<float>(b.y), bend, (static_cast<float>(a.x) + static_cast<float>(b.x)) / 2.0f);
        top = static_cast<int>(middle - static_cast<float>(h) / 2.0f);
    }
    else if (bend != 0.0f)
        top = static_cast<int>((static_cast<float>(a.y) + static_cast<float>(b.y)) / 2.0f - static_cast<float>(h) / 2.0f);
    else
        top = (a.y + b.y - h) / 2;
    segment.setTopLeftPosition((a.x + b.x - w) / 2, top);
    // The bend must be stored before the rebuild, which takes it from the handle.
    segment.SetBend(std::clamp(bend, -mMaxTension, mMaxTension));
    RebuildCurve();
}

float IMultiPointEnvelopeEditor::BaseLine() const
{
    const float height = static_cast<float>(getHeight());
    if (mBipolar)
        return height / 2.0f;
    return mFillBottom ? height : height - static_cast<float>(HalfPointSize());
}

void IMultiPointEnvelopeEditor::RebuildCurve()
{
    juce::Path path;
    if (mNbPoints > 0 && GetPoint(mNbPoints - 1) != nullptr)
    {
        const float base = BaseLine();
        const juce::Point<float> first = PointCentre(0).toFloat();
        // Both sides of the outline run 5 pixels outside the editor, which keeps the upright edges
        // of the stroke away from its borders.
        path.startNewSubPath(-5.0f, base);
        path.lineTo(-5.0f, first.y);
        path.lineTo(first);
        for (int i = 0; i + 1 < mNbPoints; ++i)
        {
            const juce::Point<int> a = PointCentre(i);
            const juce::Point<int> b = PointCentre(i + 1);
            // A centre left of the editor ends the curve at the last point reached.
            if (a.x < 0 || b.x < 0)
                break;
            if (a.x == b.x)
            {
                path.lineTo(static_cast<float>(a.x), static_cast<float>(b.y));
                continue;
            }
            const BendableSegment* segment = GetSegment(i);
            const float bend = std::clamp(segment == nullptr ? 0.0f : segment->GetBend(), -mMaxTension, mMaxTension);
            // Bends this close to zero are drawn as one straight line, which also keeps the
            // division in CurveY away from zero.
            if (std::abs(bend) >= kStraightBend && b.x > a.x)
            {
                // One vertex per pixel column, including the one at the second point.
                for (int x = a.x + 1;; ++x)
                {
                    path.lineTo(static_cast<float>(x),
                                CurveY(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                                       static_cast<float>(b.y), bend, static_cast<float>(x)));
                    if (x >= b.x)
                        break;
                }
            }
            // Ends exactly on the centre, even where the last sample fell back to y1.
            path.lineTo(b.toFloat());
        }
        const float right = static_cast<float>(getWidth()) + 5.0f;
        path.lineTo(right, static_cast<float>(PointCentre(mNbPoints - 1).y));
        path.lineTo(right, base);
    }
    // Placing a row of points calls this many times; an unchanged outline costs no repaint and
    // leaves the revision alone.
    if (path == mCurve)
        return;
    mCurve.swapWithPath(path);
    ++mCurveRevision;
    repaint();
}

void IMultiPointEnvelopeEditor::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    PaintCurve(graphics);
}

void IMultiPointEnvelopeEditor::PaintCurve(juce::Graphics& graphics)
{
    if (mNbPoints == 0)
        return;
    const float v = mInitialHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight) : 1.0f;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (mBipolar)
    {
        graphics.setColour(mPrettyAlpha ? mBorderColour.withAlpha(kBipolarBarAlpha) : mSegmentColour);
        graphics.fillRect(0.0f, height / 2.0f, width, 1.0f);
    }
    // The clip is widened by the stroke or glow width, so a line just outside it still paints the
    // part that reaches in.
    const int margin = static_cast<int>(std::ceil((mDrawGlow ? 24.0f : 3.0f) * v));
    const juce::Rectangle<int> area = graphics.getClipBounds().expanded(margin);
    const juce::Path* drawn = &mCurve;
    juce::Path trimmed;
    if (!area.toFloat().contains(mCurve.getBounds()))
    {
        const float left = static_cast<float>(area.getX());
        const float right = static_cast<float>(area.getRight());
        const float base = BaseLine();
        trimmed.startNewSubPath(mBipolar ? left - 5.0f : -5.0f, base);
        const std::vector<juce::Point<float>> kept = Trimmed(Vertices(mCurve), left, right);
        for (const juce::Point<float>& vertex : kept)
            trimmed.lineTo(vertex);
        // With no vertex in range the top edge falls onto the base line and the outline encloses
        // nothing.
        const float lastY = kept.empty() ? base : kept.back().y;
        trimmed.lineTo(right + 5.0f, lastY);
        trimmed.lineTo(right + 5.0f, base);
        drawn = &trimmed;
    }
    if (mDrawGlow)
        CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, *drawn, mSegmentColour, 3.0f * v, 24.0f * v);
    else
    {
        graphics.setColour(mSegmentColour);
        graphics.strokePath(*drawn, juce::PathStrokeType(3.0f * v));
    }
    if (!mDrawAlpha)
        return;
    // A fill alpha of 0.3 gives 76, and 1.0 gives 255 without overflowing the byte.
    const juce::uint8 alpha = static_cast<juce::uint8>(mFillAlpha * 255.996f);
    if (mPrettyAlpha)
    {
        const float gradientHeight = mBipolar ? height : 0.9f * height;
        juce::ColourGradient gradient(mSegmentColour.withAlpha(alpha), 0.0f, 0.0f,
                                      mSegmentColour.withAlpha(mBipolar ? alpha : static_cast<juce::uint8>(0)), 0.0f,
                                      gradientHeight, false);
        // When bipolar the colour is strongest at top and bottom and clear at the middle line;
        // otherwise it fades out from the top to nine tenths of the height.
        if (mBipolar)
            gradient.addColour(0.5, mSegmentColour.withAlpha(static_cast<juce::uint8>(0)));
        graphics.setGradientFill(gradient);
    }
    else
        graphics.setColour(mSegmentColour.withAlpha(alpha));
    // Filling closes the outline along the base line, where it starts and ends.
    graphics.fillPath(*drawn);
}
} // namespace JuceKelvoraLib
