// The layout's "component-flasher" action: its attributes and the components it flashes, read
// into the flash engine the widgets share.

#include "jucekelvoralib/src/widgets/effects/ComponentFlasher.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/actions/ActionAttributes.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
// An expression attribute within [low, high], truncated toward zero; the default when absent.
// Outside the range the step counts and the timer interval would overflow or divide by zero.
uint32_t ReadBounded(const XmlTools::Node* element, const char* attribute, double fallback, double low, double high,
                     const std::string& name, const SShared& shared)
{
    const XmlTools::Attribute* found = Own(element, attribute);
    const double value = found == nullptr ? fallback : evaluate(ValueOf(found), shared.mConstants);
    // NaN would pass both range comparisons, since they are false for it, so finiteness is tested
    // first. The cast below then gets a value within the caller's limits.
    if (!std::isfinite(value) || value < low || value > high)
        throw CException("[ComponentFlasher] " + name + ": invalid " + attribute, __FILE__, __LINE__);
    return static_cast<uint32_t>(value);
}

// The match is exact and case-sensitive. Unknown text throws rather than falling back to a
// default, and the message names the action.
int FlashTypeOf(const std::string& text, const std::string& name)
{
    if (text == "bg-color")
        return ComponentFlasher::kBackground;
    if (text == "fg-color")
        return ComponentFlasher::kForeground;
    if (text == "text-color")
        return ComponentFlasher::kText;
    throw CException("Unknown flash-type in component-flasher " + name + ": " + text, __FILE__, __LINE__);
}
} // namespace

// Builds the flasher from the element, then adds its components. The unique_ptr frees the
// half-built flasher when a child throws; release() hands the finished one to the caller.
ComponentFlasher* ComponentFlasher::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    ComponentFlasherAttributes attributes;
    attributes.mRefreshRate = ReadBounded(element, "refresh-rate", 20.0, 1.0, kMaxRefreshRate, name, shared);
    const uint32_t fadeIn = ReadBounded(element, "fade-in", 0.0, 0.0, kMaxFadeMs, name, shared);
    const uint32_t fadeOut = ReadBounded(element, "fade-out", 1000.0, 0.0, kMaxFadeMs, name, shared);
    // Multiplying before dividing keeps short fades: a rate of 20 with 150 ms gives 3000 / 1000 =
    // 3 steps, where 150 / 1000 would already be 0. A fade-in shorter than one refresh gives 0
    // steps, for example 20 * 40 / 1000.
    attributes.mFadeInSteps = attributes.mRefreshRate * fadeIn / 1000u;
    const uint32_t product = attributes.mRefreshRate * fadeOut;
    // Unlike the fade-in, the fade-out has at least one step: 20 * 40 = 800 is under 1000 and
    // gives 1. The defaults, 20 and 1000 ms, give 20 steps.
    attributes.mFadeOutSteps = product < 1000u ? 1u : product / 1000u;
    if (const XmlTools::Attribute* colour = Own(element, "flash-color"))
    {
        const juce::Colour read = KColour::Instance()->GetColourFromAttribute(colour, shared);
        // The colour is split into an opaque colour and a separate strength from 0 to 1, so an
        // alpha of 128 becomes about 0.5. Without the attribute both keep the defaults of
        // ComponentFlasherAttributes.
        attributes.mFlashColour = read.withAlpha(static_cast<juce::uint8>(0xFF));
        attributes.mFlashAlpha = static_cast<float>(read.getAlpha()) / 255.0f;
    }

    auto flasher = std::make_unique<ComponentFlasher>(name, attributes);
    for (XmlTools::NamedChildIterator child(element, "smartcomponent"), end; child != end; ++child)
    {
        // The title may name a string constant; the flash-type below is taken as written.
        const std::string title = ResolveConstant(ActionAttributes::RequiredText(child.Get(), "title"), shared.mStringConstants);
        const int flashType = FlashTypeOf(ActionAttributes::RequiredText(child.Get(), "flash-type"), name);
        const auto found = shared.mComponents.find(title);
        // A name registered with a null component is treated like an unknown one, so AddComponent
        // does not get a null pointer from here.
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw CException("[ComponentFlasher] Unknown component " + title, "Create", __LINE__);
        // A child's own flash-color keeps its alpha, unlike the common one above. Without it
        // kOwnColour is passed in its place.
        const XmlTools::Attribute* colour = Own(child.Get(), "flash-color");
        flasher->AddComponent(found->second, flashType,
                              colour == nullptr ? juce::Colour(kOwnColour)
                                                : KColour::Instance()->GetColourFromAttribute(colour, shared));
    }
    return flasher.release();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateComponentFlasher(const SActionArgs& args)
{
    return ComponentFlasher::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
