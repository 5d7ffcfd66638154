/*
 * Turns mouse drags on the pad into two parameter values and paints the dot where those values put
 * it. A drag writes both parameters, then OnParamValueChanged reads them back, which refreshes mX
 * and mY and repaints. Both fields are fractions of the pad counted from its top left, so mY is
 * one minus the second parameter's value. A parameter write may end with the component deleted, so
 * the methods that write hold a SafePointer and test it before they touch a member again.
 */
#include "jucekelvoralib/src/widgets/xy/VocalFilterComponentXY.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/xy/TwoParamIds.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kVocalUnit = "jucekelvoralib/src/widgets/VocalFilterComponentXY";
// The dot's diameter at the reference height.
constexpr float kDotSize = 24.0f;
} // namespace

VocalFilterComponentXY::VocalFilterComponentXY(const std::string& name, const std::vector<uint32_t>& paramIds,
                                               IParameterControllerGenerator* generator)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mParamIds(paramIds)
{
    RegisterSlot("initcurrentxy", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "initcurrentxy", [&] { InitCurrentXY(); });
                 }));
}

VocalFilterComponentXY* VocalFilterComponentXY::Create(const XmlTools::Node* node, const std::string& name,
                                                       SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // Throws before anything is built when the element binds fewer than two ids. The constructor
    // takes its vector unchecked, and the methods index mParamIds[0] and mParamIds[1] directly.
    const std::vector<uint32_t> ids = RequireTwoParamIds(params, "vocalfilter", name, kVocalUnit);
    // The caller receives the raw pointer and owns the component.
    return std::make_unique<VocalFilterComponentXY>(name, ids, shared.mBuilder).release();
}

void VocalFilterComponentXY::InitCurrentXY()
{
    // The exact comparison works because 0.5 has an exact float form. A point off the centre on
    // either axis is left alone, so a second call after a successful one changes nothing.
    if (mX != 0.5f || mY != 0.5f)
        return;
    // Set here as well as through the read-back below, which does nothing while the pad is not
    // showing.
    mX = 0.6f;
    mY = 0.6f;
    juce::Component::SafePointer<juce::Component> self(this);
    SetParamValueById(mParamIds[0], false, 0.6f);
    if (self == nullptr)
        return;
    // The second parameter counts upwards while mY counts downwards: mY 0.6 is stored as 0.4.
    SetParamValueById(mParamIds[1], false, 1.0f - 0.6f);
    if (self != nullptr)
        OnParamValueChanged(mParamIds[0]);
}

void VocalFilterComponentXY::OnParamValueChanged(uint32_t /*paramId*/)
{
    // A hidden pad keeps its old mX and mY; visibilityChanged catches up once it shows.
    if (!isShowing())
        return;
    GuardGui(*this, "OnParamValueChanged", [&] {
        // Both values are read whichever parameter changed, so the id is not needed.
        mX = GetParamController(mParamIds[0])->GetValue();
        mY = 1.0f - GetParamController(mParamIds[1])->GetValue();
        repaint();
    });
}

void VocalFilterComponentXY::mouseDown(const juce::MouseEvent& event)
{
    mDragging = true;
    GuardGui(*this, "mouseDown", [&] { SmartComponent::mouseDown(event); });
}

void VocalFilterComponentXY::mouseUp(const juce::MouseEvent& event)
{
    mDragging = false;
    GuardGui(*this, "mouseUp", [&] { SmartComponent::mouseUp(event); });
}

void VocalFilterComponentXY::mouseDrag(const juce::MouseEvent& event)
{
    // Drags count only between a mouseDown and a mouseUp that this pad received itself.
    if (!mDragging)
        return;
    GuardGui(*this, "mouseDrag", [&] {
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        float px = static_cast<float>(event.getPosition().x);
        float py = static_cast<float>(event.getPosition().y);
        const float dx = px - w / 2.0f;
        const float dy = py - h / 2.0f;
        const float d2 = dx * dx + dy * dy;
        // The squared radius is the product of the half sides. A square pad gets its inscribed
        // circle; a pad of 200 by 100 gets 100 * 50 = 5000, a radius of about 70.7.
        const float r2 = (w / 2.0f) * (h / 2.0f);
        if (d2 > r2)
        {
            // Back along its ray onto the holding circle.
            const float k = std::sqrt(r2 / d2);
            // On that 200 by 100 pad a pointer at (200, 50) has dx 100 and d2 10000, so k is about
            // 0.707 and px about 170.7, which makes x about 0.85. d2 cannot be 0 here, as it is
            // greater than r2.
            px = w / 2.0f + dx * k;
            py = h / 2.0f + dy * k;
        }
        // The circle reaches past the short sides of a pad that is not square.
        const float x = w > 0.0f ? std::clamp(px / w, 0.0f, 1.0f) : 0.0f;
        const float y = h > 0.0f ? std::clamp(py / h, 0.0f, 1.0f) : 0.0f;
        juce::Component::SafePointer<juce::Component> self(this);
        SetParamValueById(mParamIds[0], false, x);
        if (self == nullptr)
            return;
        // x and y are locals, so what the first write sets off cannot alter the second value.
        SetParamValueById(mParamIds[1], false, 1.0f - y);
        if (self == nullptr)
            return;
        // Shows what the controllers now hold, not the raw pointer position.
        OnParamValueChanged(mParamIds[0]);
        if (self != nullptr)
            SmartComponent::mouseDrag(event);
    });
}

void VocalFilterComponentXY::visibilityChanged()
{
    if (isShowing())
        OnParamValueChanged(mParamIds[0]);
    SmartComponent::visibilityChanged();
}

void VocalFilterComponentXY::UpdateAfterChildrenLoading()
{
    // Taken once the children are loaded; PaintBackground scales the dot and the ring's line
    // against this height.
    mReferenceHeight = getHeight();
}

void VocalFilterComponentXY::PaintBackground(juce::Graphics& graphics)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Before the reference height is known the pad draws at its own size.
    const float s = mReferenceHeight > 0 ? h / static_cast<float>(mReferenceHeight) : 1.0f;
    const float d = kDotSize * s;
    // The dot travels over the pad less its own diameter, so it stays whole inside at 0 and at 1.
    // With a reference height of 200 and a height of 300, s is 1.5 and d is 36.
    const float ox = (w - d) * mX;
    const float oy = (h - d) * mY;
    const float cx = static_cast<float>(getWidth() / 2);
    const float cy = static_cast<float>(getHeight() / 2);
    const float radius = juce::Point<float>(cx, cy).getDistanceFrom({ox + d / 2.0f, oy + d / 2.0f});
    const juce::Colour colour = GetForegroundColour();
    const juce::Rectangle<float> ring(cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    // With the dot exactly on the centre there is no ring to draw, only the dot.
    if (radius > 0.0f)
    {
        graphics.setColour(colour);
        graphics.drawEllipse(ring, 2.0f * s);
        // The cast picks the 0 to 255 overload of withAlpha; a plain int would be ambiguous with
        // the float one. 0x33 is 20 percent, 0xcc below is 80.
        graphics.setColour(colour.withAlpha(static_cast<juce::uint8>(0x33)));
        graphics.fillEllipse(ring);
    }
    graphics.setColour(colour.withAlpha(static_cast<juce::uint8>(0xcc)));
    graphics.fillEllipse(ox, oy, d, d);
}

void VocalFilterComponentXY::LayoutChildren()
{
    const double w = getWidth();
    const double h = getHeight();
    for (size_t i = 0; i < GetRelativeChildCount(); ++i)
    {
        const SRelativeChild* entry = FindRelativeEntry(GetChildWithRelativeBoundsAt(i));
        if (entry == nullptr || entry->mChild == nullptr)
            continue;
        // Adding 0.5 rounds to the nearest pixel: 101 * 0.5 gives 51. Only the size is set here,
        // not the position.
        entry->mChild->setSize(static_cast<int>(w * entry->mFw + 0.5), static_cast<int>(h * entry->mFh + 0.5));
    }
    OnParamValueChanged(mParamIds[0]);
}

void VocalFilterComponentXY::ResetAllParams(bool notify)
{
    GuardGui(*this, "ResetAllParams", [&] {
        juce::Component::SafePointer<juce::Component> self(this);
        for (const uint32_t id : mParamIds)
        {
            IParameterController* controller = GetParamController(id);
            controller->SetValue(controller->GetDefaultValue(), notify);
            if (self == nullptr)
                return;
        }
        // Resetting one child may delete others, so the list is copied first as safe pointers. A
        // deleted child then reads as null, which the dynamic_cast passes on as null and the loop
        // skips.
        std::vector<juce::Component::SafePointer<juce::Component>> children;
        for (juce::Component* child : getChildren())
            children.emplace_back(child);
        for (const auto& child : children)
            if (auto* view = dynamic_cast<IViewControlled*>(child.getComponent()))
                view->ResetAllParams(notify);
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Hands the new component to the caller, who owns it; args.mShared must not be null.
SmartComponent* CreateVocalFilterComponentXY(const SWidgetArgs& args)
{
    return VocalFilterComponentXY::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
