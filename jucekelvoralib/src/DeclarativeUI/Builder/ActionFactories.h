#pragma once

// One factory per action class the actions node builds. The classes belong to other parts of
// the library; until a class lands, its factory makes a recording placeholder
// (RecordingAction.h), and the part that brings the class defines the factory itself.

#include "basictools/XmlTools.h"

#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace JuceKelvoraLib::DeclarativeUI
{
class ISmartComponentListener;
class SmartComponent;
struct SShared;

// What the actions node hands a factory; what a row does not name stays null.
struct SActionArgs
{
    const XmlTools::Node* mElement = nullptr;
    std::string mElementName;
    std::string mTitle;
    SShared* mShared = nullptr;
    IPresetManager* mPresetManager = nullptr;
    // The component named by "component" ("animation", "knob-mover").
    SmartComponent* mComponent = nullptr;
};

#define VEXO_ACTION_CLASSES(X)                                                                                    \
    X(SignalDispatcher) X(DataDispatcher) X(GroupDispatcher) X(MouseDispatcher) X(MultiComponentListener)         \
    X(LinkedComponentParamDispatcher) X(ClickAndDragSelector) X(DiscreteSignalConverter)                          \
    X(DiscreteParamConverter) X(DiscreteConstantConverter) X(Positionner) X(RelativePositionner) X(Layout)        \
    X(AnimatedLayout) X(Animation) X(KnobMover) X(ComponentAnimator) X(MultipleStepComponentAnimator)             \
    X(ComponentFlasher) X(FunctionGenerator) X(ViewLinked) X(ViewLinkedControlled) X(ViewLinkedGroup)             \
    X(MouseBoundsScroll) X(MultiEnvAutoZoom) X(EnvelopePanelManager) X(MsegPanelManager) X(TabbedGroup)           \
    X(TabbedGroupControlled) X(ResizableTabbedGroup) X(ResizableTabbedGroupControlled)                            \
    X(SlidingTabbedGroupControlled) X(EnvelopeTabbedGroup) X(ParamCopier) X(ParamBlockSelector)                   \
    X(ParamBlockModifier) X(ABComparison) X(CopySelector) X(ExclusiveComboboxValue) X(GroupVoiceManager)          \
    X(UnisonPolyConstrainer) X(ModulationManager) X(LocalPresetManager) X(TutorialAction)

#define VEXO_DECLARE_ACTION_FACTORY(Class) ISmartComponentListener* Create##Class(const SActionArgs& args);
VEXO_ACTION_CLASSES(VEXO_DECLARE_ACTION_FACTORY)
#undef VEXO_DECLARE_ACTION_FACTORY
} // namespace JuceKelvoraLib::DeclarativeUI

namespace JuceKelvoraLib::DeclarativeUI
{
class Signals;
class Slots;
// A discrete converter's input and output; false when the owner has no such signal or slot.
bool ConnectConverterSource(ISmartComponentListener* converter, Signals* owner, const std::string& signal);
bool ConnectConverterDestination(ISmartComponentListener* converter, Slots* owner, const std::string& slot);
} // namespace JuceKelvoraLib::DeclarativeUI

namespace JuceKelvoraLib::DeclarativeUI
{
// What the builder's tutorial check asks of the tutorial action.
class ITutorialAction
{
public:
    virtual ~ITutorialAction() = default;
    virtual std::vector<std::string> GetTutorialList() const = 0;
    // Loads the tutorial (and its preset); throws when it cannot be loaded.
    virtual void LoadTuto(int index) = 0;
    // The screens of the loaded tutorial.
    virtual std::vector<std::string> GetScreens() const = 0;
    // Shows the current screen and moves to the next; throws when it cannot be shown.
    virtual void ShowScreen() = 0;
    // The (path, error) of each tutorial file the lenient reading left out.
    virtual std::vector<std::pair<std::string, std::string>> GetSkippedTutorials() const { return {}; }
    // The editor went out of the host's window: the tour playing, if any, ends as Close ends it.
    virtual void EndTour() {}
};
} // namespace JuceKelvoraLib::DeclarativeUI
