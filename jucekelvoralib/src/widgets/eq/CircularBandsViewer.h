#pragma once

// The values of four or more band parameters as a closed smooth curve around the centre: band
// i at a fixed angle, at a distance that grows with its value, joined by cubic Bézier arcs; the
// inside filled with a radial gradient whose strength, like the curve's opacity, follows the
// mean of the bands. Drawn in the editor's OpenGL pass; the geometry is rebuilt only after a
// band changed or a layout.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// What one rebuild gives, y upward from the bottom edge.
struct SCircularBandsGeometry
{
    std::vector<float> mRadii;
    std::vector<GLUtils::BezierSegment> mSegments;
    GLUtils::PointList mOutline;
    GLUtils::VertexList mOutlineFan;
    GLUtils::VertexList mVertices;
    float mLevel = 0.0f; // e = 1 + (mean - 1)^3
    float mEase = 0.0f;  // g, the cubic ease-in-out of e
};

// The angle of band i of n: pi / n + i 2 pi / n.
std::vector<float> CircularBandAngles(uint64_t n);
void BuildCircularBands(const std::vector<float>& values, const std::vector<float>& angles, float width,
                        float height, float scale, SCircularBandsGeometry& out);
// 0 at or below 0, 255 at or above 1, else the integer part of alpha x 255.996.
juce::uint8 CircularAlphaByte(float alpha);

class CircularBandsViewer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    static constexpr uint64_t kMaxBands = 256;

    CircularBandsViewer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const ParamAttributesWithExpectedNames& parameters, uint64_t bandCount, juce::Colour colour);

    static CircularBandsViewer* Create(const XmlTools::Node* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);

    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;

    // Rebuilds the geometry when dirty; what a frame draws.
    const SCircularBandsGeometry& UpdateGeometry();
    uint64_t GetBandCount() const { return mBandCount; }
    const std::vector<float>& GetAngles() const { return mAngles; }
    juce::Colour GetCurveColour() const { return mCurveColour; }
    bool IsDirty() const { return mDirty; }

private:
    void DrawOpenGL();

    bool mDirty = false;
    SCircularBandsGeometry mGeometry;
    juce::Colour mCurveColour;
    uint64_t mBandCount;
    std::vector<float> mAngles;
    std::vector<float> mValues;
};
} // namespace JuceKelvoraLib
