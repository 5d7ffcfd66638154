// The action rows of the catalogue: one element name of an actions node, one action class.

#include "jucekelvoralib/src/Catalogue/CatalogueRows.h"

#include "jucekelvoralib/src/Catalogue/ActionClasses.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ComponentRegistry.h"

#include <iterator>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// The rows that only call their class's factory: (name, class).
#define VEXO_PLAIN_ACTIONS(X)                                                                          \
    X("signal_dispatcher", SignalDispatcher)                                                           \
    X("data_dispatcher", DataDispatcher)                                                               \
    X("group_dispatcher", GroupDispatcher)                                                             \
    X("mouse_dispatcher", MouseDispatcher)                                                             \
    X("multicomponentlistener", MultiComponentListener)                                                \
    X("linkedcompparamdispatcher", LinkedComponentParamDispatcher)                                     \
    X("click_and_drag_selector", ClickAndDragSelector)                                                 \
    X("positionner", Positionner)                                                                      \
    X("relative-positionner", RelativePositionner)                                                     \
    X("component-animator", ComponentAnimator)                                                         \
    X("ms-component-animator", MultipleStepComponentAnimator)                                          \
    X("component-flasher", ComponentFlasher)                                                           \
    X("function-generator", FunctionGenerator)                                                         \
    X("view_linked_group", ViewLinkedGroup)                                                            \
    X("mouseboundsscroll", MouseBoundsScroll)                                                          \
    X("multienvautozoom", MultiEnvAutoZoom)                                                            \
    X("envelopepanelmanager", EnvelopePanelManager)                                                    \
    X("msegpanelmanager", MsegPanelManager)                                                            \
    X("env_tabbed_group", EnvelopeTabbedGroup)                                                         \
    X("param_copier", ParamCopier)                                                                     \
    X("param_block_selector", ParamBlockSelector)                                                      \
    X("param_block_modifier", ParamBlockModifier)                                                      \
    X("abcomparison", ABComparison)                                                                    \
    X("copyselector", CopySelector)                                                                    \
    X("exclusive_combobox", ExclusiveComboboxValue)                                                    \
    X("unisonpolyconstrainer", UnisonPolyConstrainer)                                                  \
    X("modulationmanager", ModulationManager)                                                          \
    X("localpresetmanager", LocalPresetManager)

// The rows the actions node builds by a rule of its own: (name, factory, factory of a tabbed
// group whose default tab names a parameter).
#define VEXO_TELLING_ACTIONS(X)                                                                        \
    X("discrete_signal_converter", &CreateDiscreteSignalConverter, nullptr)                            \
    X("discrete_param_converter", &CreateDiscreteParamConverter, nullptr)                              \
    X("discrete_constant_converter", &CreateDiscreteConstantConverter, nullptr)                        \
    X("layout", &CreateLayout, nullptr)                                                                \
    X("animated-layout", &CreateAnimatedLayout, nullptr)                                               \
    X("animation", &CreateAnimation, nullptr)                                                          \
    X("knob-mover", &CreateKnobMover, nullptr)                                                         \
    X("view_linked", &CreateViewLinked, nullptr)                                                       \
    X("view_linked_controlled", &CreateViewLinkedControlled, nullptr)                                  \
    X("groupvoicemanager", &CreateGroupVoiceManager, nullptr)                                          \
    X("tabbed_group", &CreateTabbedGroup, &CreateTabbedGroupControlled)                                \
    X("resizable_tabbed_group", &CreateResizableTabbedGroup, &CreateResizableTabbedGroupControlled)    \
    X("sliding_tabbed_group", &CreateSlidingTabbedGroupControlled, nullptr)                            \
    X("tuto_action", &CreateTutorialAction, nullptr)

#define VEXO_NAME(Name, ...) Name,
constexpr std::string_view kActionNames[] = {VEXO_PLAIN_ACTIONS(VEXO_NAME) VEXO_TELLING_ACTIONS(VEXO_NAME)};
#undef VEXO_NAME
static_assert(std::size(kActionNames) == 42, "the actions node knows 42 element names");
static_assert(HaveDistinctKeys(kActionNames), "two action element names share a key");
} // namespace

SNameList BuiltInActionNames()
{
    return {kActionNames, std::size(kActionNames)};
}

std::vector<SActionRow> BuiltInActionRows()
{
#define VEXO_ROW(Name, Class) SActionRow{Name, &Create##Class},
#define VEXO_TELLING_ROW(Name, Create, CreateControlled) SActionRow{Name, Create, CreateControlled, true},
    return {VEXO_PLAIN_ACTIONS(VEXO_ROW) VEXO_TELLING_ACTIONS(VEXO_TELLING_ROW)};
#undef VEXO_ROW
#undef VEXO_TELLING_ROW
}
} // namespace JuceKelvoraLib::DeclarativeUI
