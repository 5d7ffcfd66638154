/*
 * Builds a dispatcher from a layout element and relays the mask's mouse events to its targets.
 * Create looks up the mask, constructs the dispatcher, which joins the mask as a listener, and
 * then reads the target list. From then on the mask's callbacks drive everything: press, release
 * and drag each go through Dispatch, which picks targets by button. Mask and targets are held
 * through safe pointers, so a destroyed one reads as null instead of dangling. Once the mask is
 * deleted the target list is emptied and nothing is relayed.
 */
#include "jucekelvoralib/src/actions/dispatchers/MouseDispatcher.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/Exception.h"

#include <memory>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// Sent along with the errors below, together with the fixed numbers of the enum, so moving code
// around does not change what an error reports.
const char* const kUnitPath = "jucekelvoralib/src/actions/MouseDispatcher";
enum : int
{
    kLineTargetTitleRequired = 112,
    kLineTargetNotFound = 116,
    kLineEventTypeRequired = 121,
    kLineUnknownNode = 133,
    kLineMaskRequired = 146,
    kLineMaskNotFound = 151,
};

// Null stands both for an unknown title and for a title stored with a null component, so callers
// need a single test.
SmartComponent* FindComponent(const SShared& shared, const std::string& title)
{
    const auto found = shared.mComponents.find(title);
    return found == shared.mComponents.end() ? nullptr : found->second;
}
} // namespace

MouseDispatcher::MouseDispatcher(const std::string& name, SmartComponent* mask)
    : ISmartComponentListener(name), mMask(mask)
{
    if (mask != nullptr)
        mask->AddListener(this);
}

// The mask may have gone first; the safe pointer is then null and there is nothing to leave.
MouseDispatcher::~MouseDispatcher()
{
    if (SmartComponent* mask = mMask.getComponent())
        mask->RemoveListener(this);
}

// The mask must already be in shared.mComponents, as it is looked up by title here and not later.
MouseDispatcher* MouseDispatcher::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const XmlTools::Attribute* maskAttribute = LayoutXml::Own(element, "mask-name");
    XmlTools::RequireAttribute(maskAttribute, kUnitPath, kLineMaskRequired, "mask-name", "");
    const std::string maskTitle = ResolveConstant(LayoutXml::ValueOf(maskAttribute), shared.mStringConstants);
    SmartComponent* mask = FindComponent(shared, maskTitle);
    if (mask == nullptr)
        throw CException("Maskcomponent " + maskTitle + " not found for MouseDispatcher " + name, "Create",
                         kLineMaskNotFound);
    // Owned here until the targets are read: on an error its destruction leaves the mask.
    auto dispatcher = std::make_unique<MouseDispatcher>(name, mask);
    dispatcher->GetDispatcherTargets(element, shared);
    return dispatcher.release();
}

// Targets are stored in document order, which is also the order they are visited within one kind.
// An unknown element or a missing component ends the whole build.
void MouseDispatcher::GetDispatcherTargets(const XmlTools::Node* element, SShared& shared)
{
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = LayoutXml::NameOf(child);
        if (childName != "smartcomponent")
            throw CException("[MOUSE DISPATCHER] Unknown node " + childName, "GetDispatcherTargets", kLineUnknownNode);
        const XmlTools::Attribute* titleAttribute = LayoutXml::Own(child, "title");
        XmlTools::RequireAttribute(titleAttribute, kUnitPath, kLineTargetTitleRequired, "title", "");
        const std::string title = ResolveConstant(LayoutXml::ValueOf(titleAttribute), shared.mStringConstants);
        SmartComponent* target = FindComponent(shared, title);
        if (target == nullptr)
            throw CException("The MouseDispatcher target component " + title + " has not been found.", kUnitPath,
                             kLineTargetNotFound);
        const XmlTools::Attribute* typeAttribute = LayoutXml::Own(child, "event_type");
        XmlTools::RequireAttribute(typeAttribute, kUnitPath, kLineEventTypeRequired, "event_type", "");
        // Exactly "right_click" selects the right button; another value gives a left-click target.
        // Unlike the title, this value is not looked up among the string constants.
        const ETargetKind kind = LayoutXml::ValueOf(typeAttribute) == "right_click" ? kRightClick : kLeftClick;
        mTargets.push_back({target, kind});
    }
}

template <class Visit>
void MouseDispatcher::Dispatch(const juce::MouseEvent& event, Visit&& visit)
{
    // A handler may destroy the mask, which empties the list: walk by index, re-checked.
    auto visitKind = [&](ETargetKind kind) {
        for (size_t i = 0; i < mTargets.size(); ++i)
            if (mTargets[i].mKind == kind)
                if (SmartComponent* target = mTargets[i].mComponent.getComponent())
                    visit(*target);
    };
    // The popup-menu click as the system knows it: the right button or Ctrl (JUCE's own
    // test leaves Ctrl out on Linux).
    if (event.mods.isRightButtonDown() || event.mods.isCtrlDown())
        visitKind(kRightClick);
    // Not an else: Ctrl with the left button passes both tests, so the right-click targets are
    // visited first and the left-click ones after them. A component listed once under each kind
    // then gets the event twice.
    if (event.mods.isLeftButtonDown())
        visitKind(kLeftClick);
}

void MouseDispatcher::onSmartComponentClicked(SmartComponent* /*component*/, const juce::MouseEvent& event)
{
    Dispatch(event, [&](SmartComponent& target) { target.mouseDown(event); });
}

void MouseDispatcher::onSmartComponentMouseUp(SmartComponent* /*component*/, const juce::MouseEvent& event)
{
    Dispatch(event, [&](SmartComponent& target) { target.mouseUp(event); });
}

// Each target is raised for its drag and the mask is raised again straight after, so the mask ends
// up in front. With targets A and B the order of calls is A, mask, B, mask.
void MouseDispatcher::onSmartComponentMouseDrag(SmartComponent* /*component*/, const juce::MouseEvent& event)
{
    Dispatch(event, [&](SmartComponent& target) {
        target.toFront(true);
        target.mouseDrag(event);
        if (SmartComponent* mask = mMask.getComponent())
            mask->toFront(true);
    });
}

// The mask is the one component this listener joins, so the argument needs no check. Clearing the
// pointer keeps the destructor from leaving a dying mask, and clearing the list stops a Dispatch
// loop still in progress.
void MouseDispatcher::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    mMask = nullptr;
    mTargets.clear();
}

ISmartComponentListener* CreateMouseDispatcher(const SActionArgs& args)
{
    return MouseDispatcher::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
