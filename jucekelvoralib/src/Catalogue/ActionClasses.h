/*
 * One list of class names drives this header: expanding it with a declaring macro yields one
 * factory prototype per name, and code that includes the header can expand it again with a macro
 * of its own.
 */
#pragma once

// Every action class the actions node builds, with its factory. The factories are defined beside
// their classes; only the catalogue, above every action library, names them all.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"

namespace JuceKelvoraLib::DeclarativeUI
{
// X is applied to each bare name with no separator between entries, so the macro passed in must
// supply its own semicolon or comma. The list stays defined after this header.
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

// Pastes the name after Create: X(Layout) declares CreateLayout, taking the shared SActionArgs.
#define VEXO_DECLARE_ACTION_FACTORY(Class) ISmartComponentListener* Create##Class(const SActionArgs& args);
// Expanded inside the namespace, so a factory defined in another one would not match its
// declaration.
VEXO_ACTION_CLASSES(VEXO_DECLARE_ACTION_FACTORY)
#undef VEXO_DECLARE_ACTION_FACTORY
} // namespace JuceKelvoraLib::DeclarativeUI
