/*
 * Turns a set of parameter values into a closed curve with a gradient inside and draws it through
 * OpenGL. A parameter change or a layout only sets the dirty flag and requests a repaint; the next
 * frame calls UpdateGeometry, which reads the values again and has BuildCircularBands refill
 * mGeometry. DrawOpenGL reads nothing but that geometry, the size and the colour, so
 * UpdateGeometry has to run before it in the frame.
 */
#include "jucekelvoralib/src/widgets/eq/CircularBandsViewer.h"

#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Singleton.h"

#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
namespace BandViewerNames = WidgetBatchNames::BandViewerNames;
namespace CircularUtils = DeclarativeUI::UIBuilderUtils;

namespace
{
const char* const kCircularUnit = "jucekelvoralib/src/widgets/CircularBandsViewer";
constexpr double kPi = 3.14159265358979323846;
} // namespace

// For n = 4 the angles are 45°, 135°, 225° and 315°, in radians. With n = 0 the vector is empty
// and the division by count is never reached.
std::vector<float> CircularBandAngles(uint64_t n)
{
    std::vector<float> angles(static_cast<size_t>(n));
    const auto count = static_cast<double>(static_cast<float>(n));
    for (size_t i = 0; i < angles.size(); ++i)
        angles[i] = static_cast<float>(kPi / count + static_cast<double>(static_cast<float>(i)) * 2.0 * kPi / count);
    return angles;
}

juce::uint8 CircularAlphaByte(float alpha)
{
    // Written as a negation so that NaN gives 0 as well.
    if (!(alpha > 0.0f))
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(alpha * 255.996f);
}

void BuildCircularBands(const std::vector<float>& values, const std::vector<float>& angles, float width,
                        float height, float scale, SCircularBandsGeometry& out)
{
    // Values and angles of different lengths are cut to the shorter one, so the loops below index
    // both within bounds.
    const size_t n = std::min(values.size(), angles.size());
    out.mRadii.resize(n);
    out.mSegments.clear();
    // The buffers are reused between rebuilds, so an empty input has to clear them or the previous
    // curve would still be drawn.
    if (n == 0)
    {
        out.mOutline.clear();
        out.mOutlineFan.clear();
        out.mVertices.clear();
        out.mLevel = out.mEase = 0.0f;
        return;
    }
    const float cx = width / 2.0f;
    const float cy = height / 2.0f;
    const float r = std::min(width, height);
    // Length of a Bézier handle relative to the radius, 4/3 tan(pi / 2n), which makes a cubic
    // approximate an arc of 2 pi / n. For n = 4 it is about 0.552, so four equal values give a
    // near circle.
    const float kappa = 1.3333334f * static_cast<float>(std::tan(kPi / (2.0 * static_cast<double>(n))));
    float sum = 0.0f;
    std::vector<juce::Point<float>> points(n);
    std::vector<juce::Point<float>> after(n);
    std::vector<juce::Point<float>> before(n);
    const float quarter = static_cast<float>(kPi / 2.0);
    for (size_t i = 0; i < n; ++i)
    {
        const float v = values[i];
        sum += v;
        // A value of 0 still leaves a small ring of 0.035 r, and a value of 1 reaches 0.46 r, just
        // short of half the smaller side.
        const float radius = (v * 0.425f + 0.035f) * r;
        out.mRadii[i] = radius;
        const float a = angles[i];
        // Angle 0 lies at cy - radius, and growing angles first move towards larger x. The handles
        // below lie on the tangent, a quarter turn ahead of and behind the radius.
        points[i] = {cx + radius * std::sin(a), cy - radius * std::cos(a)};
        after[i] = points[i] + juce::Point<float>(std::sin(a + quarter), -std::cos(a + quarter)) * (kappa * radius);
        before[i] = points[i] + juce::Point<float>(std::sin(a - quarter), -std::cos(a - quarter)) * (kappa * radius);
    }
    for (size_t i = 0; i < n; ++i)
    {
        // The last band joins the first, which closes the curve.
        const size_t next = (i + 1) % n;
        out.mSegments.push_back({points[i], after[i], before[next], points[next]});
    }
    const float mean = sum / static_cast<float>(n);
    // The cube lifts low means quickly: a mean of 0.1 gives e = 0.271 and 0.5 gives 0.875. The
    // ease then spreads them, to about 0.08 and 0.99, so the fill stays fainter than the line at
    // low levels.
    const float e = (mean - 1.0f) * (mean - 1.0f) * (mean - 1.0f) + 1.0f;
    out.mLevel = e;
    out.mEase = e < 0.5f ? 4.0f * e * e * e : (2.0f * e - 2.0f) * (2.0f * e - 2.0f) * (e - 1.0f) + 1.0f;
    GLUtils::SampleBezierPath(out.mSegments, out.mOutline);
    GLUtils::FlattenPointsInto(out.mOutline, out.mOutlineFan);
    GLUtils::TessellatePolyline(out.mOutline, out.mVertices, 2.0f * scale);
}

CircularBandsViewer::CircularBandsViewer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                         const ParamAttributesWithExpectedNames& parameters, uint64_t bandCount,
                                         juce::Colour colour)
    : DeclarativeUI::SmartComponent(name), DeclarativeUI::IViewControlledWithParamList(generator, this, parameters), mCurveColour(colour),
      mBandCount(bandCount), mAngles(CircularBandAngles(bandCount)), mValues(static_cast<size_t>(bandCount), 0.0f)
{
    // The root view's OpenGL pass draws it.
    mOpenGLRendered = true;
}

CircularBandsViewer* CircularBandsViewer::Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const SParameterAttribute record = DeclarativeUI::ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = CircularUtils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const float bands = CircularUtils::GetFloatAttribute(BandViewerNames::kBandCount, node, style, 0.0f,
                                                         shared.mConstants, static_cast<float>(kMaxBands));
    // The negated test also refuses NaN.
    if (!(bands >= 4.0f))
        throw CException(name + ": You must have at least 4 bands", kCircularUnit, __LINE__);
    // Read from the element itself only.
    const juce::Colour colour = CSingleton<KColour>::Instance()->GetColourAttributeOr(
        BandViewerNames::kCurveColor, node, nullptr, juce::Colour(0xFFFF0000u), shared);
    ParamAttributesWithExpectedNames parameters{{}, record.mParamNames, record.mParamIds};
    for (int i = 0; bands > static_cast<float>(i); ++i)
        parameters.mExpectedNames.push_back(std::string(WidgetBatchNames::kBandTitle) + std::to_string(i));
    // The caller receives ownership of the released pointer.
    return std::make_unique<CircularBandsViewer>(name, shared.mBuilder, parameters, static_cast<uint64_t>(bands),
                                                 colour)
        .release();
}

void CircularBandsViewer::OnParamValueChanged(uint32_t)
{
    // The id is ignored because one band alters the mean and its neighbouring segments; several
    // changes before a frame cost one rebuild.
    mDirty = true;
    repaint();
    RequestOpenGLRepaint();
}

void CircularBandsViewer::LayoutChildren()
{
    // Size and scale enter the geometry, so a layout makes it stale. The flag starts out false, so
    // without a first change or layout nothing would be built.
    OnParamValueChanged(0);
}

const SCircularBandsGeometry& CircularBandsViewer::UpdateGeometry()
{
    if (!mDirty)
        return mGeometry;
    GuardGui(*this, "UpdateGeometry", [&] {
        for (size_t i = 0; i < mValues.size(); ++i)
        {
            // A band without a parameter id, or without a controller for it, counts as 0 and keeps
            // its place on the circle.
            const uint32_t id = i < mRoleParamIds.size() ? mRoleParamIds[i] : 0xFFFFFFFFu;
            IParameterController* controller = id == 0xFFFFFFFFu ? nullptr : GetParamController(id);
            mValues[i] = controller == nullptr ? 0.0f : controller->GetValue();
        }
        BuildCircularBands(mValues, mAngles, static_cast<float>(getWidth()), static_cast<float>(getHeight()),
                           GetScale(), mGeometry);
    });
    mDirty = false;
    return mGeometry;
}

void CircularBandsViewer::RenderOpenGLWithinParentContext()
{
    // Only while JUCE holds the message thread for the frame: the dirty flag and the values are
    // read without a lock of their own.
    if (!GLUtils::MessageThreadHeldForFrame())
        return;
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    using namespace juce::gl;
    UpdateGeometry();
    // As the root view's pass sets it; a host of this widget alone may not.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLUtils::ScopedWidgetOrtho ortho(getWidth(), getHeight(), 1.0);
    DrawOpenGL();
}

void CircularBandsViewer::DrawOpenGL()
{
    const SCircularBandsGeometry& g = mGeometry;
    if (g.mVertices.empty())
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const juce::Colour rim = mCurveColour.withAlpha(CircularAlphaByte(0.8f * g.mEase));
    const juce::Colour centre = mCurveColour.withAlpha(CircularAlphaByte(0.1f * g.mEase));
    // The gradient disc has half the smaller side as its radius, wider than the 0.46 r that a band
    // of 1 reaches; the outline serves as the mask that trims it. The curve is drawn afterwards so
    // that it lies over the fill.
    GLUtils::DrawStencilMask(g.mOutlineFan, [&] {
        GLUtils::DrawGradientArc(40, {w / 2.0f, h / 2.0f}, centre, rim, 0.0f, std::min(w, h) / 2.0f, 0.0f,
                                 static_cast<float>(2.0 * kPi));
    });
    GLUtils::SetColour(mCurveColour.withAlpha(CircularAlphaByte(g.mLevel)));
    GLUtils::DrawTriangleStrip(g.mVertices);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateCircularBandsViewer(const SWidgetArgs& args)
{
    return CircularBandsViewer::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
