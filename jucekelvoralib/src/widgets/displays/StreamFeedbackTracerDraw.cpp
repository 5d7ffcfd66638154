// The tracer's columns, computed without OpenGL, and its drawing in the editor's OpenGL pass:
// the reference line, each audio band as a gradient through its outline's stencil mask, each
// value line as a triangle strip.

#include "jucekelvoralib/src/widgets/displays/StreamFeedbackTracer.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// The 4-point, 5th-order interpolation at x, samples outside the history counting as 0.
float InterpolateHistory(const TracerHistory& history, float x)
{
    const float a = std::floor(x);
    const float t = x - a;
    const auto at = [&](float index) {
        return index < 0.0f || index >= static_cast<float>(history.size()) ? 0.0f
                                                                           : history[static_cast<std::size_t>(index)];
    };
    const float ym = at(a - 1.0f), y0 = at(a), y1 = at(a + 1.0f), y2 = at(a + 2.0f);
    // The curve passes y0 at t = 0 with slope (y1 - ym) / 2 and y1 at t = 1 with slope (y2 - y0) /
    // 2, so neighbouring pieces join without a kink.
    const float e = (y1 - ym) / 2.0f;
    const float d = (ym + y1) / 2.0f - y0;
    const float ca = 4.5f * (y1 - y0) - 1.5f * (y2 - ym);
    const float cb = 2.5f * (y2 - ym) - 7.5f * (y1 - y0);
    const float cg = 3.0f * (y1 - y0) + (ym - y2);
    return y0 + t * (e + t * (d + t * (ca + t * (cb + t * cg))));
}
} // namespace

void UpdateTracerColumns(const TracerHistory& history, const STracerColumnsShape& shape, std::size_t pending,
                         GLUtils::PointList& points)
{
    const std::size_t w = shape.mWidth;
    const std::size_t c = std::min(pending, w);
    const std::size_t needed = shape.mAudio ? 2 * w : w;
    // Points whose count does not fit the width are left untouched; LayoutChildren is what sizes
    // them.
    if (w == 0 || history.empty() || points.size() != needed)
        return;
    if (c < w && c > 0)
    {
        std::move(points.begin() + static_cast<std::ptrdiff_t>(c), points.begin() + static_cast<std::ptrdiff_t>(w),
                  points.begin());
        // The lower edge is stored right to left, so it scrolls toward the end, and the overlap
        // needs the backward move. With w = 5 and c = 2, indices 5 to 7 (columns 4, 3, 2) go to 7
        // to 9 (columns 2, 1, 0).
        if (shape.mAudio)
            std::move_backward(points.begin() + static_cast<std::ptrdiff_t>(w),
                               points.begin() + static_cast<std::ptrdiff_t>(2 * w - c), points.end());
        for (juce::Point<float>& point : points)
            point.x -= static_cast<float>(c);
    }
    const std::size_t size = history.size();
    // Keeps its fraction, so that the columns together span the whole history. It is below 1 when
    // there are fewer samples than columns.
    const float q = static_cast<float>(size) / static_cast<float>(w);
    const float half = shape.mAmplitude / 2.0f;
    const float mid = shape.mHeight / 2.0f;
    // With a height of 100 and an amplitude of 90, bipolar values fill 5 to 95 and unipolar ones 0
    // to 90.
    const auto map = [&](float v) {
        return shape.mBipolar ? std::clamp(v, -1.0f, 1.0f) * half + mid : std::clamp(v, 0.0f, 1.0f) * shape.mAmplitude;
    };
    float p = 0.0f;
    std::size_t lo = 0;
    // Starts at column 0 even when few columns are new, because p is a running sum: a column then
    // gets the same sample range as in a full recomputation.
    for (std::size_t u = 0; u < w; ++u)
    {
        const float next = p + q;
        const std::size_t hi = std::min(size, static_cast<std::size_t>(next));
        if (u >= w - c)
        {
            float top = 0.0f;
            float bottom = 0.0f;
            float value = 0.0f;
            if (q >= 1.0f)
            {
                // An empty range at the end of the history takes its last sample.
                const std::size_t first = std::min(lo, size - 1);
                const std::size_t last = std::max(first + 1, std::min(hi, size));
                const auto [mn, mx] = std::minmax_element(history.begin() + static_cast<std::ptrdiff_t>(first),
                                                          history.begin() + static_cast<std::ptrdiff_t>(last));
                // The band reaches to 0 even when its samples lie on one side: extremes of 0.2 and
                // 0.6 fill 0 to 0.6, while a value line goes through 0.4.
                top = std::max(*mx, 0.0f);
                bottom = std::min(*mn, 0.0f);
                value = (*mn + *mx) / 2.0f;
            }
            else
            {
                value = InterpolateHistory(history, p);
                top = value > 0.0f ? value : 0.0f;
                bottom = value < 0.0f ? value : 0.0f;
            }
            const auto x = static_cast<float>(u);
            if (shape.mAudio)
            {
                const float yTop = map(top);
                points[u] = {x, yTop};
                // Keeps the band at least 2 scaled units thick, so that a silent bipolar stream
                // still shows as a line.
                points[2 * w - 1 - u] = {x, std::min(yTop - 2.0f * shape.mScale, map(bottom))};
            }
            else
            {
                points[u] = {x, map(value)};
            }
        }
        p = next;
        // The next range begins where this one ended, so no peak falls between two columns.
        lo = hi;
    }
}

// Brings the points of each stream up to date and rebuilds its vertices from them. An empty
// history, as before the first known rate, clears the vertices, and DrawOpenGL then skips that
// stream.
void StreamFeedbackTracer::UpdateGeometry()
{
    const STracerColumnsShape base{true, mBipolar, static_cast<std::size_t>(std::max(0, getWidth())),
                                   static_cast<float>(getHeight()), mAmplitude, GetScale()};
    for (std::size_t k = 0; k < mHistories.size(); ++k)
    {
        if (mHistories[k].empty())
        {
            mVertices[k].clear();
            continue;
        }
        STracerColumnsShape shape = base;
        shape.mAudio = IsAudioStream(k);
        UpdateTracerColumns(mHistories[k], shape, mPendingColumns, mColumnPoints[k]);
        if (shape.mAudio)
        {
            GLUtils::FlattenPointsInto(mColumnPoints[k], mVertices[k]);
            // The points run along the upper edge and back along the lower one; repeating the
            // first closes the outline.
            if (!mColumnPoints[k].empty())
                GLUtils::AddPoint(mVertices[k], mColumnPoints[k].front());
        }
        else
        {
            GLUtils::TessellatePolyline(mColumnPoints[k], mVertices[k], 2.0f * shape.mScale);
        }
    }
    // Cleared only after the loop, since all streams scroll by the same count. A frame without new
    // columns then moves nothing.
    mPendingColumns = 0;
}

void StreamFeedbackTracer::RenderOpenGLWithinParentContext()
{
    // Only while JUCE holds the message thread for the frame: the histories and the pending
    // count are read without a lock of their own.
    if (!GLUtils::MessageThreadHeldForFrame())
        return;
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    using namespace juce::gl;
    // A frame that returned above does not get here, so its pending columns wait for the next one.
    UpdateGeometry();
    // As the root view's pass sets it; a host of this widget alone may not.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A named object, so that it lasts until DrawOpenGL has returned.
    const GLUtils::ScopedWidgetOrtho ortho(getWidth(), getHeight(), 1.0);
    DrawOpenGL();
}

void StreamFeedbackTracer::DrawOpenGL()
{
    using namespace juce::gl;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float sc = GetScale();
    const auto quad = [](float x0, float y0, float x1, float y1) {
        glBegin(GL_QUADS);
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
        glEnd();
    };
    GLUtils::SetColour(mBorderColour);
    // The reference line is 2 scaled units thick, around the middle or along the bottom edge. It
    // is drawn first, so the traces go over it.
    if (mBipolar)
        quad(0.0f, h / 2.0f - sc, w, h / 2.0f + sc);
    else
        quad(0.0f, 0.0f, w, 2.0f * sc);
    for (std::size_t k = 0; k < mHistories.size(); ++k)
    {
        if (mVertices[k].empty())
            continue;
        const juce::Colour colour = mColours[k];
        // Audio bands take only red, green and blue from the colour; their opacity comes from the
        // rows below.
        const float r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
        if (!IsAudioStream(k))
        {
            GLUtils::SetColour(colour);
            GLUtils::DrawTriangleStrip(mVertices[k]);
            continue;
        }
        GLUtils::DrawStencilMask(mVertices[k], [&] {
            // Most opaque at the baseline and toward the newest, right edge.
            struct SRow
            {
                float mY, mLeft, mRight;
            };
            // Rows run from the bottom up, with mLeft and mRight as opacities. Bipolar needs a
            // third row because its strongest opacity lies in the middle, which makes two quads
            // instead of one.
            const std::vector<SRow> rows =
                mBipolar ? std::vector<SRow>{{0.0f, 0.4f, 0.8f}, {h / 2.0f, 127.0f / 255.0f, 1.0f}, {h, 0.4f, 0.8f}}
                         : std::vector<SRow>{{0.0f, 127.0f / 255.0f, 1.0f}, {h, 0.4f, 0.8f}};
            glBegin(GL_QUAD_STRIP);
            for (const SRow& row : rows)
            {
                glColor4f(r, g, b, row.mLeft);
                glVertex2f(0.0f, row.mY);
                glColor4f(r, g, b, row.mRight);
                glVertex2f(w, row.mY);
            }
            glEnd();
        });
    }
}
} // namespace JuceKelvoraLib
