// The actions node: each child names one non-visual object (dispatchers, layouts, tabbed
// groups, parameter actions, the tutorial action) or a connection, built after the
// components of its layout and entered in the build's table of named actions.

#include "jucekelvoralib/src/DeclarativeUI/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/ComponentRegistry.h"
#include "jucekelvoralib/src/DeclarativeUI/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucekelvoralib/src/actions/TabbedGroup.h"
#include "jucekelvoralib/src/widgets/Button.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <chrono>
#include <cstdlib>

namespace JuceKelvoraLib::DeclarativeUI
{
using LayoutXml::NameOf;

namespace
{
constexpr std::string_view kActionNames[] = {
    "signal_dispatcher",      "data_dispatcher",       "group_dispatcher",
    "mouse_dispatcher",       "multicomponentlistener", "linkedcompparamdispatcher",
    "click_and_drag_selector", "discrete_signal_converter", "discrete_param_converter",
    "discrete_constant_converter", "positionner",      "relative-positionner",
    "layout",                 "animated-layout",       "animation",
    "knob-mover",             "component-animator",    "ms-component-animator",
    "component-flasher",      "function-generator",    "view_linked",
    "view_linked_controlled", "view_linked_group",     "mouseboundsscroll",
    "multienvautozoom",       "envelopepanelmanager",  "msegpanelmanager",
    "tabbed_group",           "resizable_tabbed_group", "sliding_tabbed_group",
    "env_tabbed_group",       "param_copier",          "param_block_selector",
    "param_block_modifier",   "abcomparison",          "copyselector",
    "exclusive_combobox",     "groupvoicemanager",     "unisonpolyconstrainer",
    "modulationmanager",      "localpresetmanager",    "tuto_action"};
static_assert(std::size(kActionNames) == 42, "the actions node knows 42 element names");
static_assert(HaveDistinctKeys(kActionNames), "two action element names share a key");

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

// The first "default" child of a tabbed group's element, or null.
const XmlTools::Node* DefaultChild(const XmlTools::Node* element)
{
    return element->first_node("default");
}
} // namespace

SNameList BuiltInActionNames()
{
    return {kActionNames, std::size(kActionNames)};
}

ISmartComponentListener* UIBuilder::CreateCustomAction(const XmlTools::Node* /*element*/, const std::string& /*title*/)
{
    return nullptr;
}

void UIBuilder::BuildActionsNode(const XmlTools::Node* element)
{
    std::string elementName = NameOf(element);
    if (elementName == "actions")
    {
        mLayouts.clear();
        UIBuilderUtils::ForEachChild(
            element, mShared, [this](const XmlTools::Node* child) { BuildActionsNode(child); },
            UIBuilderUtils::kSetNumericConstants);
        return;
    }
    if (mShared.mRecordUsedComponents)
        mShared.mUsedComponents.insert(elementName);
    const int64_t start = NowMicros();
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
    if (mShared.mActions.count(title) != 0)
        throw CException("ComponentListener " + title + " already found.", __FILE__, __LINE__);

    if (elementName == "connect" || elementName == "multi_connect")
    {
        if (elementName == "connect")
            BuildConnectNode(element, title);
        else
            BuildMultiConnectNode(element, title);
        mActionLoadingTimes[elementName] += static_cast<int32_t>(NowMicros() - start);
        return;
    }

    SActionArgs args;
    args.mElement = element;
    args.mElementName = elementName;
    args.mTitle = title;
    args.mShared = &mShared;
    std::unique_ptr<ISmartComponentListener> action;
    bool noneAccepted = false;
    bool tabbedGroup = false;
    bool converter = false;
    switch (Key(elementName))
    {
#define VEXO_ACTION(Name, Class)                                                                                  \
    case Key(Name):                                                                                               \
        action.reset(Create##Class(args));                                                                        \
        break;
        VEXO_ACTION("signal_dispatcher", SignalDispatcher)
        VEXO_ACTION("data_dispatcher", DataDispatcher)
        VEXO_ACTION("group_dispatcher", GroupDispatcher)
        VEXO_ACTION("mouse_dispatcher", MouseDispatcher)
        VEXO_ACTION("multicomponentlistener", MultiComponentListener)
        VEXO_ACTION("linkedcompparamdispatcher", LinkedComponentParamDispatcher)
        VEXO_ACTION("click_and_drag_selector", ClickAndDragSelector)
        VEXO_ACTION("positionner", Positionner)
        VEXO_ACTION("relative-positionner", RelativePositionner)
        VEXO_ACTION("component-animator", ComponentAnimator)
        VEXO_ACTION("ms-component-animator", MultipleStepComponentAnimator)
        VEXO_ACTION("component-flasher", ComponentFlasher)
        VEXO_ACTION("function-generator", FunctionGenerator)
        VEXO_ACTION("view_linked_group", ViewLinkedGroup)
        VEXO_ACTION("mouseboundsscroll", MouseBoundsScroll)
        VEXO_ACTION("multienvautozoom", MultiEnvAutoZoom)
        VEXO_ACTION("envelopepanelmanager", EnvelopePanelManager)
        VEXO_ACTION("msegpanelmanager", MsegPanelManager)
        VEXO_ACTION("env_tabbed_group", EnvelopeTabbedGroup)
        VEXO_ACTION("param_copier", ParamCopier)
        VEXO_ACTION("param_block_selector", ParamBlockSelector)
        VEXO_ACTION("param_block_modifier", ParamBlockModifier)
        VEXO_ACTION("abcomparison", ABComparison)
        VEXO_ACTION("copyselector", CopySelector)
        VEXO_ACTION("exclusive_combobox", ExclusiveComboboxValue)
        VEXO_ACTION("unisonpolyconstrainer", UnisonPolyConstrainer)
        VEXO_ACTION("modulationmanager", ModulationManager)
        VEXO_ACTION("localpresetmanager", LocalPresetManager)
#undef VEXO_ACTION
    case Key("discrete_signal_converter"):
        action.reset(CreateDiscreteSignalConverter(args));
        converter = true;
        break;
    case Key("discrete_param_converter"):
        action.reset(CreateDiscreteParamConverter(args));
        converter = true;
        break;
    case Key("discrete_constant_converter"):
        action.reset(CreateDiscreteConstantConverter(args));
        converter = true;
        break;
    case Key("layout"):
        action.reset(CreateLayout(args));
        noneAccepted = true;
        break;
    case Key("animated-layout"):
        action.reset(CreateAnimatedLayout(args));
        break;
    case Key("animation"):
    case Key("knob-mover"):
        args.mComponent = GetWidgetFromAttribute(LayoutXml::Own(element, "component"), "component", title, true);
        action.reset(elementName == "animation" ? CreateAnimation(args) : CreateKnobMover(args));
        noneAccepted = elementName == "knob-mover";
        break;
    case Key("view_linked"):
        args.mPresetManager = mPresetManager;
        action.reset(CreateViewLinked(args));
        break;
    case Key("view_linked_controlled"):
        args.mPresetManager = mPresetManager;
        action.reset(CreateViewLinkedControlled(args));
        break;
    case Key("groupvoicemanager"):
        args.mPresetManager = mPresetManager;
        action.reset(CreateGroupVoiceManager(args));
        break;
    case Key("tabbed_group"):
    case Key("resizable_tabbed_group"):
    {
        const XmlTools::Node* defaultChild = DefaultChild(element);
        const bool controlled = defaultChild != nullptr && defaultChild->first_attribute("param") != nullptr;
        if (elementName == "tabbed_group")
            action.reset(controlled ? CreateTabbedGroupControlled(args) : CreateTabbedGroup(args));
        else
            action.reset(controlled ? CreateResizableTabbedGroupControlled(args) : CreateResizableTabbedGroup(args));
        tabbedGroup = true;
        break;
    }
    case Key("sliding_tabbed_group"):
        action.reset(CreateSlidingTabbedGroupControlled(args));
        tabbedGroup = true;
        break;
    case Key("tuto_action"):
        args.mPresetManager = mPresetManager;
        action.reset(CreateTutorialAction(args));
        mTutorialAction = action.get();
        noneAccepted = true;
        break;
    default:
        action.reset(CreateCustomAction(element, title));
        break;
    }
    if (action == nullptr && !noneAccepted)
        throw CException("Actions - Node not existing " + elementName + " title = " + title, __FILE__, __LINE__);
    if (converter)
        ConnectConverter(element, title, action.get());
    if (tabbedGroup)
        BuildTabbedGroupActions(action.get(), element, title);
    mActionLoadingTimes[elementName] += static_cast<int32_t>(NowMicros() - start);

    if (action == nullptr)
        return;
    if (elementName == "layout" || elementName == "animated-layout")
        mLayouts.push_back(action.get());
    mShared.mActions[title] = action.release();
}

void UIBuilder::BuildTabbedGroupActions(ISmartComponentListener* listener, const XmlTools::Node* element,
                                        const std::string& title)
{
    auto* group = dynamic_cast<TabbedGroup*>(listener);
    if (group == nullptr)
        return;
    auto widget = [&](const XmlTools::Node* node, const char* attribute) {
        return GetWidgetFromAttribute(LayoutXml::Own(node, attribute), attribute, title, false);
    };
    UIBuilderUtils::ForEachChildNamed(
        element, mShared, "controller",
        [&](const XmlTools::Node* controller) {
            SmartComponent* control = widget(controller, "control");
            SmartComponent* component = widget(controller, "component");
            SmartComponent* componentOff = widget(controller, "component_off");
            auto* button = dynamic_cast<Button*>(control);
            if (control != nullptr && button == nullptr)
                throw CException("Controller (" + control->getName().toStdString() + ") on group " + title +
                                     " should be a toggle button",
                                 __FILE__, __LINE__);
            group->AddConnection(button, component, componentOff);
        },
        0);
    if (const XmlTools::Node* defaultChild = DefaultChild(element))
    {
        if (const XmlTools::Attribute* component = LayoutXml::Own(defaultChild, "component"))
        {
            group->SetActiveComponent(GetWidgetFromAttribute(component, "component", title, true));
        }
        else if (group->IsSetActiveOnShow())
        {
            // Without "idx" the index is -1, which a group of several tabs refuses.
            const XmlTools::Attribute* idx = LayoutXml::Own(defaultChild, "idx");
            group->SetSelectedIndex(idx == nullptr ? -1 : std::atoi(LayoutXml::ValueOf(idx).c_str()), false);
        }
    }
    // A group whose tabs do not match its parameter is reported, not refused: layouts that
    // loaded before keep loading, and the group logs what it cannot show.
    try
    {
        group->CheckConnections();
    }
    catch (const CException& error)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, error.what());
    }
}
} // namespace JuceKelvoraLib::DeclarativeUI
