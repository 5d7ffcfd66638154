// Recording placeholders for the action classes whose parts have not landed. A part that
// brings its class defines the factory beside it and removes its line here.

#include "jucekelvoralib/src/DeclarativeUI/RecordingAction.h"
#include "jucekelvoralib/src/widgets/Button.h"

namespace JuceKelvoraLib::DeclarativeUI
{
// Passing a macro as X expands it once for each name, with no separators between, so that macro
// must produce a complete definition on its own. A name that stays here while its factory is also
// defined elsewhere gives two definitions of the same function.
#define VEXO_STUBBED_ACTIONS(X)                                                                                   \
    X(Positionner) X(RelativePositionner) X(Layout)                                                            \
    X(AnimatedLayout) X(Animation) X(KnobMover) X(ComponentAnimator) X(MultipleStepComponentAnimator)             \
    X(ComponentFlasher) X(FunctionGenerator) X(ViewLinked) X(ViewLinkedControlled) X(ViewLinkedGroup)             \
    X(MouseBoundsScroll) X(MultiEnvAutoZoom) X(EnvelopePanelManager) X(MsegPanelManager) X(TabbedGroup)           \
    X(TabbedGroupControlled) X(ResizableTabbedGroup) X(ResizableTabbedGroupControlled)                            \
    X(SlidingTabbedGroupControlled) X(EnvelopeTabbedGroup) X(ParamCopier) X(ParamBlockSelector)                   \
    X(ParamBlockModifier) X(ABComparison) X(CopySelector) X(ExclusiveComboboxValue) X(GroupVoiceManager)          \
    X(UnisonPolyConstrainer) X(ModulationManager) X(LocalPresetManager)

// X(Layout) becomes CreateLayout, which returns a RecordingAction named "Layout". That recorded
// name is what Group later tests. The object comes from a plain new, and nothing here deletes it.
#define VEXO_DEFINE_STUB(Class)                                                                                   \
    ISmartComponentListener* Create##Class(const SActionArgs& args) { return new RecordingAction(#Class, args); }
VEXO_STUBBED_ACTIONS(VEXO_DEFINE_STUB)
#undef VEXO_DEFINE_STUB

namespace
{
// Yields null for a null action, for another listener type, and for a recording whose class name
// lacks "TabbedGroup". ResizableTabbedGroupControlled passes; ViewLinkedGroup does not.
RecordingAction* Group(ISmartComponentListener* action)
{
    auto* recording = dynamic_cast<RecordingAction*>(action);
    if (recording == nullptr || recording->GetClassName().find("TabbedGroup") == std::string::npos)
        return nullptr;
    return recording;
}

// The dash keeps a missing component visible in the record, where an unnamed one leaves an empty
// field.
std::string NameOf(SmartComponent* component)
{
    return component == nullptr ? std::string("-") : component->getName().toStdString();
}
} // namespace

bool IsTabbedGroup(ISmartComponentListener* action)
{
    return Group(action) != nullptr;
}

bool IsToggleButton(SmartComponent* component)
{
    return dynamic_cast<Button*>(component) != nullptr;
}

// A button "a" with component "b" and no off component is recorded as "connection a b -". An
// action that is no tabbed group is skipped silently.
void AddTabbedGroupConnection(ISmartComponentListener* group, SmartComponent* button, SmartComponent* component,
                              SmartComponent* componentOff)
{
    if (RecordingAction* recording = Group(group))
        recording->mGroupCalls.push_back("connection " + NameOf(button) + " " + NameOf(component) + " " +
                                         NameOf(componentOff));
}

void SelectTabbedGroupComponent(ISmartComponentListener* group, SmartComponent* component)
{
    if (RecordingAction* recording = Group(group))
        recording->mGroupCalls.push_back("select " + NameOf(component));
}

// The index is recorded unchecked, so -1 gives "index -1".
void SetTabbedGroupSelectedIndex(ISmartComponentListener* group, int index)
{
    if (RecordingAction* recording = Group(group))
        recording->mGroupCalls.push_back("index " + std::to_string(index));
}

void RefreshTabbedGroup(ISmartComponentListener* group)
{
    if (RecordingAction* recording = Group(group))
        recording->mGroupCalls.push_back("refresh");
}
} // namespace JuceKelvoraLib::DeclarativeUI
