/*
 * Lets the user drag the two ends of a zone laid over a child keyboard, each end being a
 * parameter. Create reads ids and images from the layout node; UpdateAfterChildrenLoading then
 * finds the keyboard and listens to its mouse, which brings presses there to the handlers here. A
 * drag runs from mouseDown, which picks an end, through mouseDrag, which writes it, to mouseUp. No
 * copy of the zone is kept: hit tests and painting read the parameters afresh through ShownRange
 * and turn them into pixels with XOf.
 */
#include "jucekelvoralib/src/widgets/keyboards/RangeSelector.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/IDrawableComponent.h"
#include "jucekelvoralib/src/widgets/controls/LeadingNumber.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kUnit = "jucekelvoralib/src/widgets/RangeSelector";
const juce::Colour kOutsideZone(0x7f555555u);

bool Normalised(float value)
{
    return value >= 0.0f && value <= 1.0f;
}
} // namespace

// The ids to bind are gathered from the argument, not from mIds, because the base classes are
// built before any member.
RangeSelector::RangeSelector(const std::string& name, IParameterControllerGenerator* generator, const SIds& ids,
                             std::vector<juce::Image> markerImages, juce::Colour selectorColour)
    : SmartComponent(name), IViewControlled(generator,
                                            [&] {
                                                std::vector<uint32_t> bound{ids.mStart, ids.mStop};
                                                if (ids.mSplitStop)
                                                    bound.push_back(*ids.mSplitStop);
                                                if (ids.mSplitStart)
                                                    bound.push_back(*ids.mSplitStart);
                                                return bound;
                                            }(),
                                            this),
      mIds(ids), mMarkerImages(std::move(markerImages)), mSelectorColour(selectorColour)
{
    // The values come from the current preset: the selector is built anyway and shows them
    // clamped and ordered.
    CLog* log = CSingleton<CLog>::Instance();
    const float start = GetParamController(mIds.mStart)->GetValue();
    const float stop = GetParamController(mIds.mStop)->GetValue();
    if (!Normalised(start))
        log->Log("gui", CLog::kWarning, name, ": Param Value should be normalized " + std::to_string(start));
    if (stop < start)
        log->Log("gui", CLog::kWarning, name,
                 ": Value param " + std::to_string(mIds.mStop) + " is lower than value param " +
                     std::to_string(mIds.mStart));
    if (!Normalised(stop))
        log->Log("gui", CLog::kWarning, name, ": Param Value should be normalized " + std::to_string(stop));
}

// The pointer goes null by itself if the keyboard was deleted first; a keyboard still alive must
// forget this listener.
RangeSelector::~RangeSelector()
{
    if (mKeyboard != nullptr)
        mKeyboard->removeMouseListener(this);
}

RangeSelector* RangeSelector::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const auto find = [&](const char* attribute) { return node->first_attribute(attribute); };
    const XmlTools::Attribute* internalAttribute = find("internal");
    const bool internal =
        internalAttribute != nullptr && LeadingNumber<long long>(LayoutXml::ValueOf(internalAttribute)) > 0;
    const XmlTools::Attribute* start = find("param-id-start");
    XmlTools::RequireAttribute(start, kUnit, __LINE__, "param-id-start", "");
    const XmlTools::Attribute* stop = find("param-id-stop");
    XmlTools::RequireAttribute(stop, kUnit, __LINE__, "param-id-stop", "");
    if (!shared.mGetParamId)
        throw CException("rangeselector " + name + ": no parameter-id resolver", kUnit, __LINE__);
    const auto idOf = [&](const XmlTools::Attribute* attribute) {
        bool isInternal = internal;
        return shared.mGetParamId(name, ResolveConstant(LayoutXml::ValueOf(attribute), shared.mStringConstants),
                                  isInternal);
    };

    SIds ids;
    ids.mStart = idOf(start);
    ids.mStop = idOf(stop);
    std::vector<juce::Image> images;
    // An absent attribute adds no entry, and PaintOverlay goes by the size of the list: a single
    // image serves the start end, and the stop end gets a drawn marker.
    for (const char* attribute : {"selector-img-path1", "selector-img-path2"})
        if (const XmlTools::Attribute* path = find(attribute))
            images.push_back(CSingleton<KelvoraImageManager>::Instance()->GetImage(
                ResolveConstant(LayoutXml::ValueOf(path), shared.mStringConstants)));
    if (const XmlTools::Attribute* split = find("split-param-stop"))
        ids.mSplitStop = idOf(split);
    if (const XmlTools::Attribute* split = find("split-param-start"))
        ids.mSplitStart = idOf(split);
    const juce::Colour colour = CSingleton<KColour>::Instance()->GetColourAttributeOr(
        "selector-color", node, nullptr, juce::Colours::transparentWhite, shared);
    return new RangeSelector(name, shared.mBuilder, ids, std::move(images), colour);
}

void RangeSelector::UpdateAfterChildrenLoading()
{
    const std::string childName = getName().toStdString() + "_Child";
    SmartComponent* keyboard = FindOptionalChild(childName, false);
    if (keyboard == nullptr)
        throw CException("Midi Zone should have a keyboard child name " + childName, kUnit, __LINE__);
    if (mKeyboard != nullptr)
        mKeyboard->removeMouseListener(this);
    mKeyboard = keyboard;
    // With true, events from components nested in the keyboard arrive as well. Their positions are
    // relative to the component that was hit, so the handlers convert them.
    mKeyboard->addMouseListener(this, true);
}

void RangeSelector::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    mReferenceWidth = getWidth();
}

// Keeps the grab distance in proportion to the selector: with a reference width of 400 and a
// current width of 800 it is 800 * 10 / 400 = 20 pixels.
void RangeSelector::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Before the whole interface was built there is no width to scale from.
    if (mReferenceWidth > 0)
        mGrabTolerance = static_cast<float>(getWidth()) * kDefaultTolerance / static_cast<float>(mReferenceWidth);
}

float RangeSelector::XOf(float value) const
{
    if (mKeyboard == nullptr)
        return 0.0f;
    return static_cast<float>(mKeyboard->getX()) + value * static_cast<float>(mKeyboard->getWidth() - 1);
}

// Only the returned pair is tidied, the parameters keep their values: a start of 0.8 with a stop
// of 0.3 comes back as 0.3 and 0.8.
std::pair<float, float> RangeSelector::ShownRange()
{
    const float start = std::clamp(GetParamController(mIds.mStart)->GetValue(), 0.0f, 1.0f);
    const float stop = std::clamp(GetParamController(mIds.mStop)->GetValue(), 0.0f, 1.0f);
    return {std::min(start, stop), std::max(start, stop)};
}

void RangeSelector::SetKeyboardEditing(bool editing)
{
    if (auto* drawable = dynamic_cast<IDrawableComponent*>(mKeyboard.getComponent()))
        drawable->mDrawingEnabled = editing;
}

void RangeSelector::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        // Cleared first, so that a press that grabs nothing cannot go on with an earlier drag.
        mDragging = false;
        if (mKeyboard == nullptr)
            return;
        const juce::MouseEvent local = event.getEventRelativeTo(this);
        if (local.y > kGrabHeight)
            return;
        const auto [start, stop] = ShownRange();
        const auto near = [&](float value) { return std::fabs(local.position.x - XOf(value)) < mGrabTolerance; };
        // The start wins where both ends are within reach. With both at 0.5 a drag to the right
        // still works, because mouseDrag then passes the hold to the stop.
        if (near(start))
            mGrabbedParam = mIds.mStart;
        else if (near(stop))
            mGrabbedParam = mIds.mStop;
        else
            return;
        mDragging = true;
        // While an end is held, the same mouse movement must not edit the keyboard beneath;
        // mouseUp switches this back on.
        SetKeyboardEditing(false);
    });
}

// Each write is a complete gesture of its own, so a drag is a series of short gestures. The id
// also becomes the grabbed one, even when the write comes from a split parameter.
void RangeSelector::Write(uint32_t paramId, float value)
{
    mGrabbedParam = paramId;
    BeginGestureOn(paramId);
    SetParamValueById(paramId, false, value);
    EndGestureOn(paramId);
}

void RangeSelector::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        // A keyboard one pixel wide has no span to map.
        if (mDragging && mKeyboard != nullptr && mKeyboard->getWidth() > 1)
        {
            const juce::MouseEvent local = event.getEventRelativeTo(this);
            const auto span = static_cast<double>(mKeyboard->getWidth() - 1);
            // A pointer beyond the keyboard is held at its ends: with the keyboard at x 20 and a
            // span of 100, x 95 gives 0.75 and x 5 gives 0.
            const auto v = static_cast<float>(
                std::clamp((static_cast<double>(local.position.x) - mKeyboard->getX()) / span, 0.0, 1.0));
            // With the start held at 0.2, the stop at 0.5 and the pointer at 0.7, the stop moves
            // to 0.7 while the start stays where it was last written.
            const auto [start, stop] = ShownRange();
            // The markers never cross: the held one changes instead.
            if (mGrabbedParam == mIds.mStart && stop < v)
                mGrabbedParam = mIds.mStop;
            else if (mGrabbedParam == mIds.mStop && v < start)
                mGrabbedParam = mIds.mStart;
            CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "Drag (", getName().toStdString(), ": val = ", v,
                                              " for param ", mGrabbedParam);
            Write(mGrabbedParam, v);
        }
        repaint();
    });
}

void RangeSelector::mouseUp(const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "mouseUp", [&] {
        mDragging = false;
        SetKeyboardEditing(true);
    });
}

// The copy goes one way, from split parameter to end; a change of start or stop itself only asks
// for a repaint.
void RangeSelector::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        if (mIds.mSplitStop && paramId == *mIds.mSplitStop)
            Write(mIds.mStop, GetParamController(paramId)->GetValue());
        else if (mIds.mSplitStart && paramId == *mIds.mSplitStart)
            Write(mIds.mStart, GetParamController(paramId)->GetValue());
        repaint();
    });
}

// The triangle hangs from the top edge, 14 wide and 10 deep with its tip at c, and a line one
// pixel wide at c spans the full height.
void RangeSelector::PaintMarker(juce::Graphics& graphics, int c) const
{
    const auto x = static_cast<float>(c);
    juce::Path triangle;
    triangle.addTriangle(x - 7.0f, 0.0f, x + 7.0f, 0.0f, x, 10.0f);
    graphics.setColour(mSelectorColour);
    graphics.fillPath(triangle);
    if (getHeight() > 0)
        graphics.fillRect(c, 0, 1, getHeight());
}

void RangeSelector::PaintOverlay(juce::Graphics& graphics)
{
    SmartComponent::PaintOverlay(graphics);
    if (mKeyboard == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    const auto [start, stop] = ShownRange();
    const auto xs = static_cast<int>(XOf(start));
    const auto xe = static_cast<int>(XOf(stop));
    graphics.setColour(kOutsideZone);
    graphics.fillRect(0, 0, xs, h);
    graphics.fillRect(xe, 0, w - xe, h);
    // Images take the opacity of the current colour: the markers are drawn whole.
    graphics.setOpacity(1.0f);

    // The start image begins at its end's x and the stop image finishes at its own, both pushed
    // back inside the selector: in a width of 200, an image of 20 for a start at 190 is drawn from
    // 180. An image that is listed but invalid draws nothing, not even the triangle.
    if (mMarkerImages.empty())
        PaintMarker(graphics, xs);
    else if (const juce::Image& image = mMarkerImages[0]; image.isValid())
        graphics.drawImage(image, xs < 0 ? 0 : std::min(xs, w - image.getWidth()), 0, image.getWidth(), h, 0, 0,
                           image.getWidth(), image.getHeight());
    if (mMarkerImages.size() < 2)
        PaintMarker(graphics, xe);
    else if (const juce::Image& image = mMarkerImages[1]; image.isValid())
        graphics.drawImage(image, xe - image.getWidth() < 0 ? 0 : std::min(xe - image.getWidth(), w - image.getWidth()),
                           0, image.getWidth(), h, 0, 0, image.getWidth(), image.getHeight());
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// mElement and mShared must both be set, as Create reads the node and the shared state without a
// check.
SmartComponent* CreateRangeSelector(const SWidgetArgs& args)
{
    return RangeSelector::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
