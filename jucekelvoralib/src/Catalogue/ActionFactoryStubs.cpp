// Recording placeholders for the action classes whose parts have not landed. A part that
// brings its class defines the factory beside it and removes its line here.

#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingAction.h"

namespace JuceKelvoraLib::DeclarativeUI
{
#define VEXO_STUBBED_ACTIONS(X)

#define VEXO_DEFINE_STUB(Class)                                                                                   \
    ISmartComponentListener* Create##Class(const SActionArgs& args) { return new RecordingAction(#Class, args); }
VEXO_STUBBED_ACTIONS(VEXO_DEFINE_STUB)
#undef VEXO_DEFINE_STUB
} // namespace JuceKelvoraLib::DeclarativeUI
