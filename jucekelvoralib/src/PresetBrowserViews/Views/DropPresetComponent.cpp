/*
 * Implements a component that takes a dragged preset and reports it with its slot number. During a
 * drag, JUCE's enter, exit and drop callbacks each ask the same acceptance test, then set the
 * overlay colour and emit signals. A drag-only component takes part in enter and exit but loads
 * nothing and shows no colour. The flash is a separate fade driven by the timer, which the drag
 * callbacks stop because both write the same current colour. Signal handlers may delete the
 * component, so enter and exit check a weak pointer after each emission.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/DropPresetComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetDragSource.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <charconv>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

DropPresetComponent::DropPresetComponent(const std::string& name, uint32_t slot, bool dragOnly)
    : SmartComponent(name), mSlot(slot), mDragOnly(dragOnly)
{
    RegisterSignal("SlotToLoad", e_void_string_int, &mSlotToLoad);
    RegisterSignal("DragEnteredOnDragOnly", e_void_int, &mDragEnteredOnDragOnly);
    RegisterSignal("DragEnter", e_void_void, &mDragEnter);
    RegisterSignal("DragExit", e_void_void, &mDragExit);
    RegisterSignal("DragIsOver", e_void_int, &mDragIsOver);
    RegisterSlot("StartDraggingPreset", e_void_void, SlotOf<e_void_void>([this] { StartFlash(); }));
}

DropPresetComponent::~DropPresetComponent()
{
    // Stopped first so that no tick reaches the component while its members are being destroyed.
    stopTimer();
}

uint32_t DropPresetComponent::ParseSlot(const std::string& text)
{
    uint32_t slot = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, slot);
    // The whole text must be digits: "3" gives 3, while "3a" leaves a rest, "-1" and " 3" do not
    // parse and "4294967296" overflows, so each of these throws.
    if (text.empty() || error != std::errc() || last != end)
        THROW_EXCEPTION("DropPresetComponent: slot \"" + text + "\" is not a number from 0 to 4294967295");
    return slot;
}

DropPresetComponent* DropPresetComponent::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // Slot 0 is the default when the element has no slot attribute.
    uint32_t slot = 0;
    // Only the element itself: a slot number in a shared style would give every slot the same.
    if (const XmlTools::Attribute* attribute = node->first_attribute("slot"))
        slot = ParseSlot(ResolveConstant(std::string(attribute->value(), attribute->value_size()),
                                                   shared.mStringConstants));
    const XmlTools::Node* style =
        Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                      shared.mStringConstants);
    // The attribute's presence alone counts, so drag_only="0" switches the mode on as well.
    const bool dragOnly = Utils::FindAttribute("drag_only", node, style) != nullptr;
    auto component = std::make_unique<DropPresetComponent>(name, slot, dragOnly);
    if (const XmlTools::Attribute* colour = Utils::FindAttribute("fg_drag_color", node, style))
        component->mDragColour = KColour::Instance()->ResolveColour(
            shared, std::string(colour->value(), colour->value_size()));
    // Ownership passes to the caller here. Until then the unique_ptr frees the component if
    // resolving the colour throws.
    return component.release();
}

void DropPresetComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Taken after the base class has finished loading. Exit and drop return to this colour; a
    // drag-only component uses it in neither, so it is not set.
    if (!mDragOnly)
        mRestingColour = GetForegroundColour();
}

void DropPresetComponent::PaintOverlay(juce::Graphics& graphics)
{
    SmartComponent::PaintOverlay(graphics);
    // The unset colour marks that nothing has been shown yet, and only the base overlay is
    // painted.
    if (mCurrentColour == juce::Colour(kUnsetColour))
        return;
    bool enabled = true;
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        enabled = enabled && c->isEnabled();
    KDrawable::PaintBackground(graphics, enabled && isMouseButtonDown(), IsHovered(), mCurrentColour, false);
}

void DropPresetComponent::ShowColour(juce::Colour colour)
{
    mCurrentColour = colour;
    repaint();
}

// Sets the fade to its top step and lets the timer do the drawing; a call during a running flash
// starts it over.
void DropPresetComponent::StartFlash()
{
    if (mDragOnly)
        return;
    mFadeStep = kFadeSteps;
    startTimer(kFirstFlashMs);
}

void DropPresetComponent::timerCallback()
{
    GuardGui(*this, "DropPresetComponent::timerCallback", [this] {
        // Each tick stops the timer and starts it again at the end if another step follows. This
        // lets the first delay differ from the later ones and ends the flash by simply returning.
        stopTimer();
        // Past step 0 the count wraps round: the flash is over.
        if (mDragOnly || mFadeStep > kFadeSteps)
            return;
        // The divisor is 10 times 255, so step 10 of an opaque colour gives 1.0 and alpha 255.
        // Step 5 gives 0.5, and 0.5 times 255.996 is cut to 127. Step 0 gives alpha 0, which makes
        // the last picture fully transparent.
        const float fraction = static_cast<float>(mFadeStep) * static_cast<float>(mDragColour.getAlpha()) / 2550.0f;
        const uint8_t alpha =
            fraction <= 0.0f ? 0 : (fraction >= 1.0f ? 255 : static_cast<uint8_t>(fraction * 255.996f));
        ShowColour(mDragColour.withAlpha(alpha));
        --mFadeStep;
        startTimer(kFadeStepMs);
    });
}

// Decides for all drag callbacks whether a drag counts. The source must be a preset source; a
// drag-only component then takes any number of presets, a normal slot exactly one, so a drag of
// three is refused.
bool DropPresetComponent::Accepts(const SourceDetails& details) const
{
    // A weak reference: a source deleted during the drag reads as null.
    auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    if (source == nullptr)
        return false;
    if (mDragOnly)
        return true;
    // A filled cache answers without asking the source. Otherwise a negative count is raised to 0
    // before the cast, which would turn it into a huge number.
    const size_t count = source->mCacheFilled ? source->mCachedPresets.size()
                                              : static_cast<size_t>(std::max(0, source->GetDraggedPresetCount()));
    return count == 1;
}

bool DropPresetComponent::isInterestedInDragSource(const SourceDetails& details)
{
    // Stays false if the test throws, so a failing source is treated as not accepted.
    bool interested = false;
    GuardGui(*this, "DropPresetComponent::isInterestedInDragSource", [&] { interested = Accepts(details); });
    return interested;
}

void DropPresetComponent::itemDragEnter(const SourceDetails& details)
{
    GuardGui(*this, "DropPresetComponent::itemDragEnter", [&] {
        if (!Accepts(details))
            return;
        // A fade still running would overwrite the drag colour at its next tick.
        stopTimer();
        SafePointer<DropPresetComponent> self(this);
        mDragEnter();
        if (self == nullptr)
            return;
        mDragIsOver(1);
        if (self == nullptr)
            return;
        if (mDragOnly)
        {
            mDragEnteredOnDragOnly(1);
            if (self == nullptr)
                return;
        }
        else
            ShowColour(mDragColour);
        // Each group marks itself entered once and then signals its own entry.
        DropComponentMouseGroup::NotifyAncestorsOfDragEnter(this, details);
    });
}

void DropPresetComponent::itemDragExit(const SourceDetails& details)
{
    GuardGui(*this, "DropPresetComponent::itemDragExit", [&] {
        if (!Accepts(details))
            return;
        stopTimer();
        SafePointer<DropPresetComponent> self(this);
        mDragExit();
        if (self == nullptr)
            return;
        mDragIsOver(0);
        if (self == nullptr)
            return;
        // Matches itemDragEnter, where a drag-only component was given no drag colour to take
        // back.
        if (!mDragOnly)
            ShowColour(mRestingColour);
        // A drag still somewhere inside the groups keeps them entered.
        if (details.localPosition.isOrigin())
            DropComponentMouseGroup::NotifyAncestorsOfDragExit(this, details);
    });
}

void DropPresetComponent::itemDropped(const SourceDetails& details)
{
    GuardGui(*this, "DropPresetComponent::itemDropped", [&] {
        if (!Accepts(details) || mDragOnly)
            return;
        stopTimer();
        // The resting colour is restored before the load signal goes out. That signal is the last
        // step, so nothing touches the component after handlers that may delete it.
        ShowColour(mRestingColour);
        // Cannot be null here, as Accepts has just made the same cast on the same source.
        auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
        const std::string path = source->GetDraggedPresetPath();
        CLog::Instance()->Log("gui", CLog::kNotice, "drop on slot ", mSlot, " preset ", path);
        if (!path.empty())
            mSlotToLoad(path, static_cast<int>(mSlot));
    });
}

namespace DeclarativeUI
{
// Both the element and the shared data are dereferenced without a test, so the arguments must
// carry them. The caller receives ownership of the new component.
SmartComponent* CreateDropPresetComponent(const SWidgetArgs& args)
{
    return DropPresetComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
