// The actions node: each child names one non-visual object (dispatchers, layouts, tabbed
// groups, parameter actions, the tutorial action) or a connection, built after the
// components of its layout and entered in the build's table of named actions.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ComponentRegistry.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ElementTable.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <chrono>

namespace JuceKelvoraLib::DeclarativeUI
{
using LayoutXml::NameOf;

namespace
{
// Being constexpr, the hash can serve as a case label, which lets a switch work on element names.
// Two labels with the same hash would be duplicate cases and fail to compile.
constexpr uint64_t Key(std::string_view name)
{
    return HashElementName(name);
}

int64_t NowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

// With no override, an element without a row in the table ends in the "Node not existing" error of
// BuildActionsNode.
ISmartComponentListener* UIBuilder::CreateCustomAction(const XmlTools::Node* /*element*/, const std::string& /*title*/)
{
    return nullptr;
}

// Handles both levels: the "actions" element itself, which calls this method again for its
// children, and one child, which becomes a connection or a named action. Errors are thrown as
// CException, and an action not yet entered in the table is then deleted by its unique_ptr.
void UIBuilder::BuildActionsNode(const XmlTools::Node* element)
{
    std::string elementName = NameOf(element);
    if (elementName == "actions")
    {
        // The list holds plain pointers to actions that mShared.mActions owns, so clearing it
        // deletes nothing.
        mLayouts.clear();
        UIBuilderUtils::ForEachChild(
            element, mShared, [this](const XmlTools::Node* child) { BuildActionsNode(child); },
            UIBuilderUtils::kSetNumericConstants);
        return;
    }
    if (mShared.mRecordUsedComponents)
        mShared.mUsedComponents.insert(elementName);
    const int64_t start = NowMicros();
    // The swap comes after the used name was recorded, so the record keeps the name as written,
    // while the row lookup, the log and the loading time below see "tabbed_group".
    if (mShared.mSlotIndex != 0 && mInstrumentName == "Klavro" && elementName == "sliding_tabbed_group")
        elementName = "tabbed_group";

    const XmlTools::Attribute* titleAttribute = LayoutXml::Own(element, "title");
    XmlTools::RequireAttribute(titleAttribute, __FILE__, __LINE__, "title", "");
    const std::string title = ResolveConstant(LayoutXml::ValueOf(titleAttribute), mShared.mStringConstants);
    CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "[XML] Add actions ", elementName, " (", title, ")");

    // The name is checked before anything is made, so that a refused name leaves no object
    // behind, connected or not.
    if (mShared.mComponents.count(title) != 0)
        throw CException("Name already used for component " + title + ".", __FILE__, __LINE__);
    // Together with the check above, this keeps a title unique across components and actions, so a
    // lookup that tries one table and then the other has a single answer.
    if (mShared.mActions.count(title) != 0)
        throw CException("ComponentListener " + title + " already found.", __FILE__, __LINE__);

    // Connections return early: they produce no object here, so neither the null check nor the
    // entry in mActions applies to them.
    if (elementName == "connect" || elementName == "multi_connect")
    {
        if (elementName == "connect")
            BuildConnectNode(element, title);
        else
            BuildMultiConnectNode(element, title);
        // Times add up per element name, in microseconds: two connections of 300 and 500 leave 800
        // under "connect".
        mActionLoadingTimes[elementName] += static_cast<int32_t>(NowMicros() - start);
        return;
    }

    SActionArgs args;
    args.mElement = element;
    args.mElementName = elementName;
    args.mTitle = title;
    args.mShared = &mShared;
    // Owns the new action until the table takes it over, so a throw while it is being connected or
    // filled does not leak it.
    std::unique_ptr<ISmartComponentListener> action;
    bool noneAccepted = false;
    bool tabbedGroup = false;
    bool converter = false;
    const SActionRow* row = mElements == nullptr ? nullptr : mElements->FindAction(elementName);
    if (row == nullptr)
        action.reset(CreateCustomAction(element, title));
    else if (!row->mTelling)
        action.reset(row->mCreate(args));
    else
    {
        switch (Key(elementName))
        {
        case Key("discrete_signal_converter"):
        case Key("discrete_param_converter"):
        case Key("discrete_constant_converter"):
            action.reset(row->mCreate(args));
            converter = true;
            break;
        case Key("layout"):
            action.reset(row->mCreate(args));
            noneAccepted = true;
            break;
        case Key("animation"):
        case Key("knob-mover"):
            // Resolved before the action is made, so a missing attribute or an unknown widget name
            // throws with nothing yet to undo.
            args.mComponent = GetWidgetFromAttribute(LayoutXml::Own(element, "component"), "component", title, true);
            action.reset(row->mCreate(args));
            // A knob mover may come back null and is then left out; a null animation is an error.
            noneAccepted = elementName == "knob-mover";
            break;
        case Key("view_linked"):
        case Key("view_linked_controlled"):
        case Key("groupvoicemanager"):
            args.mPresetManager = mPresetManager;
            action.reset(row->mCreate(args));
            break;
        case Key("tabbed_group"):
        case Key("resizable_tabbed_group"):
        {
            const XmlTools::Node* defaultChild = UIBuilderUtils::DefaultChild(element);
            // The default child decides for the whole group: if it has a "param" attribute, the
            // controlled variant is made. Without a default child the plain one is used.
            const bool controlled = defaultChild != nullptr && defaultChild->first_attribute("param") != nullptr;
            action.reset(controlled ? row->mCreateControlled(args) : row->mCreate(args));
            tabbedGroup = true;
            break;
        }
        case Key("sliding_tabbed_group"):
            action.reset(row->mCreate(args));
            tabbedGroup = true;
            break;
        case Key("tuto_action"):
            args.mPresetManager = mPresetManager;
            action.reset(row->mCreate(args));
            // A borrowed pointer, since the table owns the action. It becomes null when the
            // creator gives none, and a later "tuto_action" replaces it.
            mTutorialAction = action.get();
            noneAccepted = true;
            break;
        default:
            // "animated-layout" and the rows without a rule of their own.
            action.reset(row->mCreate(args));
            break;
        }
    }
    if (action == nullptr && !noneAccepted)
        throw CException("Actions - Node not existing " + elementName + " title = " + title, __FILE__, __LINE__);
    // The action cannot be null here or in the tabbed group step: neither kind sets noneAccepted,
    // so a null one has already thrown.
    if (converter)
        ConnectConverter(element, title, action.get());
    if (tabbedGroup)
        BuildTabbedGroupActions(action.get(), element, title);
    mActionLoadingTimes[elementName] += static_cast<int32_t>(NowMicros() - start);

    // An accepted null leaves no entry in mActions, so its title remains free for a later action.
    if (action == nullptr)
        return;
    if (elementName == "layout" || elementName == "animated-layout")
        mLayouts.push_back(action.get());
    // Ownership passes to the table here, and the builder's destructor deletes the action. This
    // comes last so that the steps that can throw are done while action still owns it.
    mShared.mActions[title] = action.release();
}

void UIBuilder::BuildTabbedGroupActions(ISmartComponentListener* listener, const XmlTools::Node* element,
                                        const std::string& title)
{
    // The work is done by a hook of the element table. Without a table or without that hook, the
    // group is kept but gets no actions for its tabs.
    if (mElements != nullptr && mElements->Hooks().mBuildTabbedGroup != nullptr)
        mElements->Hooks().mBuildTabbedGroup(*this, listener, element, title);
}
} // namespace JuceKelvoraLib::DeclarativeUI
