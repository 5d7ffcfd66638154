/*
 * Paints a veil with holes. Containers add and remove themselves through Register and Unregister,
 * while the LEDs are looked up by name once the whole tree is loaded. At each paint the list
 * starts as the full bounds, the areas of shown marked containers and shown LEDs are cut out, and
 * what remains is filled. Visibility and marks are read at that moment, so a change in them shows
 * only with the next repaint.
 */
#include "jucekelvoralib/src/widgets/tooltips/HighlightOverlay.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/tooltips/HighlightContainer.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kOverlayUnit = "jucekelvoralib/src/widgets/HighlightOverlay";
// The places the overlay's build errors name, which layout authors look up.
constexpr int kOverlayLineWrongName = 65;
constexpr int kOverlayLineUnknownLed = 54;

// Showing: visible with every parent, on a window that is not minimised. A tree on no window
// yet (painted into an image) counts by its visibility alone.
bool IsShownOnScreen(const juce::Component* component)
{
    // Null counts as not shown. The callers rely on this, as they pass safe pointers that may have
    // been cleared and use the component only after a true result.
    if (component == nullptr)
        return false;
    // The walk starts at the component itself, so one hidden ancestor at any depth is enough for
    // false.
    for (const juce::Component* at = component; at != nullptr; at = at->getParentComponent())
        if (!at->isVisible())
            return false;
    const juce::ComponentPeer* peer = component->getPeer();
    return peer == nullptr || !peer->isMinimised();
}
} // namespace

std::vector<std::string> HighlightOverlay::SplitLedNames(const std::string& text)
{
    std::vector<std::string> names;
    size_t start = 0;
    // The bound includes the size so that a text ending in a comma takes one more harmless pass:
    // "a,,b," gives "a" and "b".
    while (start <= text.size())
    {
        // Without a further comma, find returns npos, which min brings down to the text's size;
        // start then becomes size + 1 and ends the loop.
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

HighlightOverlay* HighlightOverlay::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // Any other name stops the build of the layout with an exception.
    if (name != kName)
        throw CException("highlight_overlay: must be named Highlight Overlay", kOverlayUnit, kOverlayLineWrongName);
    const std::string leds = UIBuilderUtils::GetStringAttribute("leds", node, nullptr, shared.mStringConstants, "");
    return new HighlightOverlay(name, SplitLedNames(leds));
}

HighlightOverlay::HighlightOverlay(const std::string& name, std::vector<std::string> ledNames)
    : OpenGLRenderedSmartComponent(name), mLedNames(std::move(ledNames))
{
    // Up to kReservedContainers registrations need no reallocation; more are still accepted and
    // make the vector grow.
    mContainers.reserve(kReservedContainers);
}

HighlightOverlay::~HighlightOverlay() = default;

void HighlightOverlay::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    // Emptied first, so that a second call rebuilds the list instead of doubling it.
    mLeds.clear();
    for (const std::string& ledName : mLedNames)
    {
        // Without a root every name counts as not found, so the first listed LED throws; an empty
        // name list passes.
        SmartComponent* led = rootView != nullptr ? rootView->FindOptionalChild(ledName, true) : nullptr;
        if (led == nullptr)
            throw CException("highlight_overlay: component " + ledName + " not found.", kOverlayUnit, kOverlayLineUnknownLed);
        mLeds.emplace_back(led);
    }
}

void HighlightOverlay::Register(HighlightContainer* container)
{
    const auto same = [container](const auto& held) { return held.getComponent() == container; };
    // Null is ignored, and a linear search keeps each living container in the list once.
    if (container != nullptr && std::none_of(mContainers.begin(), mContainers.end(), same))
        mContainers.emplace_back(container);
}

void HighlightOverlay::Unregister(HighlightContainer* container)
{
    // Entries whose container is gone are dropped at the same time.
    mContainers.erase(std::remove_if(mContainers.begin(), mContainers.end(),
                                     [container](const auto& held) {
                                         // Passing null therefore only purges the entries whose
                                         // container is gone.
                                         return held == nullptr || held.getComponent() == container;
                                     }),
                      mContainers.end());
}

void HighlightOverlay::SubtractHighlightedAreas(juce::RectangleList<int>& list)
{
    for (const auto& held : mContainers)
    {
        HighlightContainer* container = held.getComponent();
        // The shown test must come first, since it also rejects a null container before HasMark is
        // called. getLocalArea converts the container's bounds into the overlay's coordinates,
        // whatever parents lie between.
        if (IsShownOnScreen(container) && container->HasMark())
            list.subtract(getLocalArea(container, container->getLocalBounds()));
    }
    // LEDs need no mark: being shown is enough to be cut out.
    for (const auto& held : mLeds)
        if (IsShownOnScreen(held.getComponent()))
            list.subtract(getLocalArea(held.getComponent(), held->getLocalBounds()));
}

void HighlightOverlay::PaintBackground(juce::Graphics& graphics)
{
    // In the overlay's own coordinates, the ones it paints in and converts the holes to.
    juce::RectangleList<int> list;
    // With no width or height the list stays empty and nothing is filled.
    if (getWidth() > 0 && getHeight() > 0)
        list.add(getLocalBounds());
    SubtractHighlightedAreas(list);
    graphics.setColour(GetBgColour());
    graphics.fillRectList(list);
}

void HighlightOverlay::OpenComponent(const std::string& effect)
{
    // Raised before the base opens it, and lowered again in CloseComponent, so the overlay claims
    // the front only while open.
    setAlwaysOnTop(true);
    SmartComponent::OpenComponent(effect);
}

void HighlightOverlay::CloseComponent(const std::string& effect)
{
    setAlwaysOnTop(false);
    SmartComponent::CloseComponent(effect);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateHighlightOverlay(const SWidgetArgs& args)
{
    return HighlightOverlay::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
