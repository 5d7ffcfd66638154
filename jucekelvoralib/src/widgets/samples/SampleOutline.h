#pragma once

// The filled outline of one channel of a sample over a zoom range: one column per horizontal
// unit of the drawing width, each from the column's smallest to its largest sample, or along
// the interpolated curve (4 x scale thick) where a column covers less than one frame.

#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <vector>

namespace JuceKelvoraLib
{
// Where the outline lies; y grows upward from the bottom edge.
struct SSampleOutlineArea
{
    float mMarginX = 0.0f;
    float mDrawWidth = 0.0f;
    float mHeight = 0.0f;
    float mDrawHeight = 0.0f;
    float mScale = 1.0f;
};

// out becomes the flat (x, y) list of 2 x columns points: the tops left to right, then the
// bottoms right to left; empty when nothing is visible. zoomStart and zoomEnd are fractions
// of the sample (0 <= start <= end <= 1). A column past the last frame repeats the extremes
// of the column before it (0 for the first).
void BuildSampleOutline(const std::vector<float>& samples, double zoomStart, double zoomEnd,
                        const SSampleOutlineArea& area, GLUtils::VertexList& out);

// The 5th-order curve through the samples around pos (0 outside the sample).
float InterpolateSample(const std::vector<float>& samples, float pos);
} // namespace JuceKelvoraLib
