/*
 * Connects a tutorial overlay to the zoomable viewport named in its XML element and passes scroll
 * position and wheel between the two. Link is called first and its result handed to the other
 * functions, which accept the null it may return.
 */
#include "jucekelvoralib/src/Tutorials/TutoViewportLink.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

namespace JuceKelvoraLib::TutoViewportLink
{
namespace TutorialFocusNames = WidgetBatchNames::TutorialFocusNames;
ZoomableComponent* Link(const XmlTools::Node* node, DeclarativeUI::SmartComponent& overlay,
                        DeclarativeUI::SShared& shared, const char* file, int line)
{
    namespace U = DeclarativeUI::UIBuilderUtils;
    const XmlTools::Node* style = U::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                           shared.mPredefinedStyles, shared.mStringConstants);
    const std::string name =
        U::GetStringAttribute(TutorialFocusNames::kViewport, node, style, shared.mStringConstants, "");
    if (name.empty())
        return nullptr;
    const std::string owner = overlay.getName().toStdString();
    // The lookup sees only components registered so far, so the viewport must be in the shared map
    // before the overlay is linked. A null entry counts as not found.
    const auto found = shared.mComponents.find(name);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw CException(owner + ": viewport comp " + name + " not found.", file, line);
    auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second);
    if (zoomable == nullptr)
    {
        // A component of another type is tolerated and the overlay works without a viewport,
        // whereas an unknown name throws.
        CSingleton<CLog>::Instance()->Log("common", CLog::kWarning,
                                          "The main viewport of this plugin is not a zoomable component.");
        return nullptr;
    }
    if (!DeclarativeUI::SignalConnector(zoomable, &overlay)
             .Connect("IsScrolling", TutorialFocusNames::kViewportScrolled))
        throw CException(owner + ": can't connect to signal IsScrolling of zoomable " + name, file, line);
    return zoomable;
}

int ScrollOffset(const ZoomableComponent* zoomable)
{
    // Stays unused when VisibleArea returns false, which leaves its output untouched.
    juce::Rectangle<int> area;
    return VisibleArea(zoomable, area) ? area.getY() : 0;
}

bool VisibleArea(const ZoomableComponent* zoomable, juce::Rectangle<int>& area)
{
    if (zoomable == nullptr || zoomable->GetAttachedComponent() == nullptr)
        return false;
    area = zoomable->GetVisibleArea();
    return true;
}

bool ForwardWheel(ZoomableComponent* zoomable, const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (zoomable == nullptr)
        return false;
    DeclarativeUI::SmartComponent* viewed = zoomable->GetAttachedComponent();
    if (viewed == nullptr)
        return false;
    // The wheel handler is called directly, so the event's position must first be converted to the
    // viewed component's own coordinates.
    viewed->mouseWheelMove(event.getEventRelativeTo(viewed), wheel);
    return true;
}
} // namespace JuceKelvoraLib::TutoViewportLink
