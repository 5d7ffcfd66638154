/*
 * Collects components from a layout element, listens to them, and turns their visibility changes
 * into an index signal. Create expands the element's aliases, resolves each title and passes the
 * component to Watch, which fixes its index by its place in the list. A visibility change in a
 * watched component then rescans the list from the start. The list holds plain pointers, so the
 * deletion of one component empties it before a stale pointer could be used.
 */
#include "jucekelvoralib/src/actions/dispatchers/MultiComponentListener.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <memory>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
const char* const kUnitPath = "jucekelvoralib/src/actions/MultiComponentListener";
enum : int
{
    kLineTitleRequired = 71,
    kLineNotFound = 76,
    kLineUnknownNode = 82,
};
} // namespace

MultiComponentListener::MultiComponentListener(const std::string& name) : ISmartComponentListener(name)
{
    RegisterSignal("sendfirstvisible", e_void_int, &mSendFirstVisible);
}

MultiComponentListener::~MultiComponentListener()
{
    for (SmartComponent* component : mComponents)
        component->RemoveListener(this);
}

MultiComponentListener* MultiComponentListener::Create(const XmlTools::Node* element, const std::string& name,
                                                       SShared& shared)
{
    // A local object outside the loop: it is handed to RequireConstant for each expanded copy, and
    // titles are resolved against it instead of the shared table.
    UIBuilderUtils::StringConstants constants = shared.mStringConstants;
    // Owned here until every child is read: on an error its destruction leaves the
    // components joined so far, which would otherwise call it after it is freed.
    auto listener = std::make_unique<MultiComponentListener>(name);
    // Indices run on across the expanded copies: with two copies of two components each, the first
    // component of the second copy has index 2.
    for (const UIBuilderUtils::SAliasRecord& copy :
         UIBuilderUtils::ReplaceNodeGetListOfAliasMap(element, shared.mConstants))
    {
        UIBuilderUtils::RequireConstant(copy.mAliases, constants);
        for (const XmlTools::Node* child = copy.mEntry->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string childName = LayoutXml::NameOf(child);
            // The expansion's own elements, not watched components.
            if (childName == "replace" || childName == "group")
                continue;
            if (childName != "smartcomponent")
                throw CException("[MultiComponentListener] Unknown node " + childName, "Create", kLineUnknownNode);
            const XmlTools::Attribute* titleAttribute = LayoutXml::Own(child, "title");
            XmlTools::RequireAttribute(titleAttribute, kUnitPath, kLineTitleRequired, "title", "");
            const std::string title = ResolveConstant(LayoutXml::ValueOf(titleAttribute), constants);
            const auto found = shared.mComponents.find(title);
            // A title stored with a null component counts as not found, since Watch dereferences
            // its argument.
            if (found == shared.mComponents.end() || found->second == nullptr)
                throw CException("The component " + title + " has not been found.", kUnitPath, kLineNotFound);
            listener->Watch(found->second);
        }
    }
    return listener.release();
}

// The position in mComponents is the index later sent, so the order of calls matters and entries
// must not be moved afterwards.
void MultiComponentListener::Watch(SmartComponent* component)
{
    mComponents.push_back(component);
    component->AddListener(this);
}

// The arguments are ignored and the list is scanned afresh, so the result does not depend on which
// component changed. With visible flags 0, 1, 1 it sends 1; when none is visible it sends nothing.
// The signal may go out again with an unchanged index.
void MultiComponentListener::onSmartComponentShowingChanged(SmartComponent* /*component*/, bool /*showing*/)
{
    for (size_t index = 0; index < mComponents.size(); ++index)
        if (mComponents[index]->isVisible())
        {
            mSendFirstVisible(static_cast<int>(index));
            // Leaves right after the signal, so a lower index hides the later ones and the list is
            // not touched again once the receivers have run.
            return;
        }
}

void MultiComponentListener::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    // The survivors keep this listener until it is destroyed (its base leaves them then),
    // but it reports nothing more once its list is broken.
    mComponents.clear();
}

ISmartComponentListener* CreateMultiComponentListener(const SActionArgs& args)
{
    return MultiComponentListener::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
