// The envelope mixer's element, its slots and its points under the mouse.

#include "jucekelvoralib/src/widgets/envelopes/EnvelopeMixer.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/envelopes/MousePrecision.h"

#include "basictools/Exception.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// Two matching pairs: about 45 degrees one way with a scale of 1/√2, and the same angle back with
// √2. The scales multiply to 1 and the angles cancel, so changing one pair means changing the
// other, or points would no longer sit where the mouse finds them.
constexpr float kForwardAngle = -0.785379f;
constexpr float kForwardScale = 0.70710677f;
constexpr float kInverseAngle = 0.785379f;
constexpr float kInverseScale = 1.4142135f;
// The visible range runs from -0.08 to 1.08, a margin around the unit square that leaves room for
// images centred on its border.
constexpr float kDisplayLow = -0.08f;
constexpr float kDisplayRange = 1.16f;
// Squared and in parameter units, so the reach is about 0.114 there, or about 0.08 in display
// units after the scaling.
constexpr float kMixerPickDistanceSquared = 0.013f;
// The position in this list becomes the number in the img-path role, and PaintBackground looks up
// the pair of point k at 2k and 2k + 1. Reordering the names would give points the wrong pictures.
const char* const kImageFiles[] = {"0Off.png", "0On.png", "1Off.png", "1On.png", "2Off.png",
                                   "2On.png",  "3Off.png", "3On.png", "4Off.png", "4On.png"};

// Rotates and scales about the centre (0.5, 0.5), which stays where it is.
juce::Point<float> Turn(juce::Point<float> p, float angle, float scale)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float x = p.x - 0.5f;
    const float y = p.y - 0.5f;
    return {0.5f + scale * (c * x - s * y), 0.5f + scale * (s * x + c * y)};
}
} // namespace

// The values are read here already, so the ids must be complete before construction; Create checks
// the ten point parameters first for that reason.
EnvelopeMixer::EnvelopeMixer(const std::string& name, const SEnvelopeMixerAttribute& attributes,
                             IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mAttributes(attributes),
      mPrecision(attributes.mNormalPrecision)
{
    // Listeners hear of the press as the click; the release reaches them as a release.
    SetClickOnMouseDown(true);
    RegisterHighlightSlots();
    RefreshFromParameters(-1);
}

// Collects the look, checks the parameters and then builds the mixer. The caller owns the result;
// a throw after construction frees the mixer through its unique_ptr.
EnvelopeMixer* EnvelopeMixer::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    SEnvelopeMixerAttribute attributes;
    if (const XmlTools::Attribute* images = Utils::FindAttribute("img-path", node, style))
    {
        const std::string prefix = ResolveConstant(std::string(images->value(), images->value_size()),
                                                   shared.mStringConstants);
        // Prefix and file name are joined without a separator, so the attribute has to bring its
        // own: skin/env would give skin/env0Off.png. Without the attribute the list stays empty
        // and no image is loaded here.
        for (const char* file : kImageFiles)
            attributes.mImagePaths.push_back(prefix + file);
    }
    attributes.mNormalPrecision = ReadMousePrecision("mouse-precision", node, style, -1, name);
    attributes.mFinePrecision = ReadMousePrecision("mouse-precision-finetune", node, style, -5, name);
    if (const XmlTools::Attribute* coefficients = Utils::FindAttribute("compute-coeff", node, style))
        attributes.mComputeCoefficients = XmlTools::GetBoolAttribute(coefficients, "compute-coeff");
    KColour* colours = CSingleton<KColour>::Instance();
    const juce::Colour none(0x00000000u);
    attributes.mLineColour = colours->GetColourAttributeOr("line-color", node, style, none, shared);
    attributes.mHighlightLineColour = colours->GetColourAttributeOr("hl-line-color", node, style, none, shared);

    // Positions beyond the list are missing as much as unknown ids.
    const std::vector<uint32_t>& ids = record.mParamIds;
    // Two parameters per point, x before y. A gap at index 7 is reported as Y3.
    for (size_t index = 0; index < 2 * kPointCount; ++index)
        if (index >= ids.size() || ids[index] == kCurrentParamId)
            THROW_EXCEPTION(std::string("EnvelopeMixer::Create : unable to find parameter attached to ") +
                            (index % 2 == 0 ? "X" : "Y") + std::to_string(index / 2));
    // The corner weights are written after the point parameters, so the list has to reach that far
    // before DragTo may index it.
    if (attributes.mComputeCoefficients && ids.size() < kCoefficientsIndex + 4)
        THROW_EXCEPTION("EnvelopeMixer::Create : compute-coeff needs 14 parameters");

    auto mixer = std::make_unique<EnvelopeMixer>(name, attributes, shared.mBuilder, ids);
    ParametersAttributes::InitViewControlled(node, name, shared, record, *mixer, false);
    // An image that cannot be loaded refuses the whole widget instead of leaving a point without
    // its picture.
    for (size_t role = 0; role < attributes.mImagePaths.size(); ++role)
        if (!mixer->SetImage("img-path" + std::to_string(role), attributes.mImagePaths[role], false))
            THROW_EXCEPTION("Can't find image " + attributes.mImagePaths[role] + " for envelopemixer " + name);
    ParametersAttributes::ApplyTooltipOptions(record, mixer.get(), *mixer, shared);
    return mixer.release();
}

// Slot names count from 1 and the flags from 0: segment-3-hl sets flag 2 and segment-3-no-hl
// clears it. Segment and state are captured by value because both loop variables are gone when a
// slot runs.
void EnvelopeMixer::RegisterHighlightSlots()
{
    for (int segment = 0; segment < 4; ++segment)
        for (const bool on : {true, false})
        {
            const std::string name = "segment-" + std::to_string(segment + 1) + (on ? "-hl" : "-no-hl");
            RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this, segment, on] {
                             mSegmentHighlighted[static_cast<size_t>(segment)] = on;
                             repaint();
                         }));
        }
}

float EnvelopeMixer::Read(size_t index)
{
    // The controller is used without a check, so every index passed here needs an id that has one.
    return GetParamController(mControlledParams[index].mParamId)->GetValue();
}

void EnvelopeMixer::Write(size_t index, float value)
{
    SetParamValueById(mControlledParams[index].mParamId, false, value);
}

// Takes all values afresh whichever parameter changed; the argument plays no part.
void EnvelopeMixer::RefreshFromParameters(int /*ignored*/)
{
    for (size_t index = 0; index < mValues.size(); ++index)
        mValues[index] = Read(index);
    repaint();
}

void EnvelopeMixer::OnParamValueChanged(uint32_t /*paramId*/)
{
    RefreshFromParameters(-1);
}

void EnvelopeMixer::UpdateAfterChildrenLoading()
{
    // The first image sets the size for all of them, kept as a share of the component so that the
    // points scale with it. An image 20 pixels wide in a width of 200 gives 0.1, and 30 pixels
    // once the width is 300. With no image or no size the ratios are 0.
    const juce::Image first = GetImage("img-path0");
    const bool sized = first.isValid() && getWidth() > 0 && getHeight() > 0;
    mImageWidthRatio = sized ? static_cast<float>(first.getWidth()) / static_cast<float>(getWidth()) : 0.0f;
    mImageHeightRatio = sized ? static_cast<float>(first.getHeight()) / static_cast<float>(getHeight()) : 0.0f;
}

// The parameter square stands on its tip on screen: (0, 0) becomes the left corner (0, 0.5), (1,
// 0) the top (0.5, 0), (1, 1) the right and (0, 1) the bottom.
juce::Point<float> EnvelopeMixer::ToDisplay(juce::Point<float> parameter)
{
    return Turn(parameter, kForwardAngle, kForwardScale);
}

juce::Point<float> EnvelopeMixer::ToParameter(juce::Point<float> display)
{
    return Turn(display, kInverseAngle, kInverseScale);
}

juce::Point<int> EnvelopeMixer::PixelOf(juce::Point<float> parameter) const
{
    const juce::Point<float> d = ToDisplay(parameter);
    // At a width of 117, a display x of 0.5 lands on 116 * 0.58 / 1.16 = 58. Display y already
    // grows downwards, so neither axis is flipped.
    return {static_cast<int>(static_cast<float>(getWidth() - 1) * (d.x - kDisplayLow) / kDisplayRange + 0.5f),
            static_cast<int>(static_cast<float>(getHeight() - 1) * (d.y - kDisplayLow) / kDisplayRange + 0.5f)};
}

// Undoes the pixel scaling and then the turn. A mouse outside the diamond gives values beyond 0 to
// 1, such as (0.5, -0.5) for display (0, 0); the clamping in DragTo deals with them.
juce::Point<float> EnvelopeMixer::MouseToParameter(const juce::MouseEvent& event) const
{
    const float w = static_cast<float>(std::max(1, getWidth()));
    const float h = static_cast<float>(std::max(1, getHeight()));
    return ToParameter({event.position.x / w * kDisplayRange + kDisplayLow,
                        event.position.y / h * kDisplayRange + kDisplayLow});
}

void EnvelopeMixer::Guarded(const char* where, FunctionRef call)
{
    // A press or drag that fails halfway must not leave a point marked as held, so the drag is
    // dropped before the gestures are ended. That step is wrapped too, as it can fail itself.
    if (LoggedFailureOf(getName().toStdString(), where, call))
    {
        mDraggedPoint = -1;
        mDragGestures.clear();
        LoggedFailureOf(getName().toStdString(), where, [&] { EndAllGestures(); });
    }
}

void EnvelopeMixer::Press(const juce::MouseEvent& event)
{
    const juce::Point<float> at = MouseToParameter(event);
    int nearest = 0;
    float best = 0.0f;
    for (int k = 0; k < kPointCount; ++k)
    {
        const float distance = PointAt(k).getDistanceSquaredFrom(at);
        // Of points lying on the same spot the lowest index is picked, as a tie does not replace
        // the earlier find.
        if (k == 0 || distance < best)
        {
            nearest = k;
            best = distance;
        }
    }
    if (best > kMixerPickDistanceSquared)
    {
        mDraggedPoint = -1;
        return;
    }
    mDraggedPoint = nearest + 1;
    // Point 3 owns the values 6 and 7. A gesture is opened on both, since a drag writes both even
    // when the mouse moves along one axis.
    const size_t x = 2 * static_cast<size_t>(nearest);
    mDragGestures.clear();
    mDragGestures.push_back(BeginGestureOn(mControlledParams[x].mParamId));
    mDragGestures.push_back(BeginGestureOn(mControlledParams[x + 1].mParamId));
    mDragStartValueX = mValues[x];
    mDragStartValueY = mValues[x + 1];
    // Settled once per drag: pressing or releasing a modifier midway does not change the speed,
    // which would make the point jump.
    mPrecision = IsFineDrag(event.mods) ? mAttributes.mFinePrecision
                                                                   : mAttributes.mNormalPrecision;
    mDragStartX = at.x;
    mDragStartY = at.y;
    repaint();
}

void EnvelopeMixer::DragTo(const juce::MouseEvent& event)
{
    const juce::Point<float> at = MouseToParameter(event);
    const float precision = static_cast<float>(mPrecision);
    // Offsets count from the press, in parameter units. From 0.4, a move of 0.2 gives 0.6 with
    // precision -1 and 0.44 with -5. The clamping also keeps the weights below from turning
    // negative.
    const float x = ClampToUnit((mDragStartX - at.x) / precision + mDragStartValueX);
    const float y = ClampToUnit((mDragStartY - at.y) / precision + mDragStartValueY);
    const size_t index = 2 * static_cast<size_t>(mDraggedPoint - 1);
    Write(index, x);
    Write(index + 1, y);
    if (mAttributes.mComputeCoefficients)
    {
        // Left, top, right and bottom corners; they add up to 1.
        const float weights[] = {(1.0f - x) * (1.0f - y), x * (1.0f - y), x * y, (1.0f - x) * y};
        for (size_t corner = 0; corner < 4; ++corner)
            Write(kCoefficientsIndex + corner, weights[corner]);
    }
    // The picture follows what the parameters now hold, not the values that were asked for.
    mValues[index] = Read(index);
    mValues[index + 1] = Read(index + 1);
    repaint();
}

void EnvelopeMixer::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    Guarded("mouseDown", [&] { Press(event); });
    SmartComponent::mouseDown(event);
}

void EnvelopeMixer::mouseDrag(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    // A press that missed leaves -1 here; the base class still gets the movement.
    if (mDraggedPoint != -1)
        Guarded("mouseDrag", [&] { DragTo(event); });
    SmartComponent::mouseDrag(event);
}

void EnvelopeMixer::mouseUp(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    mDragStartX = 0.0f;
    mDragStartY = 0.0f;
    if (mDraggedPoint != -1)
    {
        // Moving the ids into a local and clearing the dragged point come first, so anything
        // triggered by the end of a gesture finds the drag already finished.
        std::vector<uint32_t> open;
        open.swap(mDragGestures);
        mDraggedPoint = -1;
        Guarded("mouseUp", [&] {
            for (const uint32_t id : open)
                EndGestureOn(id);
        });
    }
    SmartComponent::mouseUp(event);
}

// Lines go first so that the point images cover their ends. Four segments join five points.
void EnvelopeMixer::PaintBackground(juce::Graphics& graphics)
{
    const float h = static_cast<float>(getHeight());
    const auto pixel = [this](int k) { return PixelOf(PointAt(k)).toFloat(); };
    // Only the lowest highlighted segment takes the highlight.
    const auto first = std::find(mSegmentHighlighted.begin(), mSegmentHighlighted.end(), true);
    // With flags 1 and 3 both set, segment 1 is highlighted and segment 3 is drawn in the normal
    // colour.
    const int highlighted = first == mSegmentHighlighted.end() ? -1 : static_cast<int>(first - mSegmentHighlighted.begin());
    for (int segment = 0; segment < 4; ++segment)
    {
        graphics.setColour(segment == highlighted ? mAttributes.mHighlightLineColour : mAttributes.mLineColour);
        graphics.drawLine({pixel(segment), pixel(segment + 1)}, 0.007f * h);
    }
    const int width = static_cast<int>(static_cast<float>(getWidth()) * mImageWidthRatio);
    const int height = static_cast<int>(h * mImageHeightRatio);
    for (int k = 0; k < kPointCount; ++k)
    {
        // While point 2 is dragged it uses role 4, otherwise role 5. The dragged point is stored
        // from 1, hence the k + 1.
        const int role = 2 * k + (mDraggedPoint == k + 1 ? 0 : 1);
        const juce::Image image = GetImage("img-path" + std::to_string(role));
        if (!image.isValid())
            continue;
        const juce::Point<int> at = PixelOf(PointAt(k));
        // The whole source image is scaled into a box centred on the point, whatever its own size
        // is.
        graphics.drawImage(image, at.x - width / 2, at.y - height / 2, width, height, 0, 0, image.getWidth(),
                           image.getHeight());
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The shared state is dereferenced without a check and must be set; the caller takes over the
// returned mixer.
SmartComponent* CreateEnvelopeMixer(const SWidgetArgs& args)
{
    return EnvelopeMixer::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
