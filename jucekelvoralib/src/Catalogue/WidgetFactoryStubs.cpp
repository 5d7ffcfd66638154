// Recording placeholders for the widget classes whose parts have not landed. A part that
// brings its class defines the factory beside it and removes its line here.

#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingWidget.h"

#include <utility>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
#define VEXO_STUBBED_WIDGETS(X)

#define VEXO_DEFINE_STUB(Class)                                                                                   \
    SmartComponent* Create##Class(const SWidgetArgs& args) { return new RecordingWidget(#Class, args); }
VEXO_STUBBED_WIDGETS(VEXO_DEFINE_STUB)
#undef VEXO_DEFINE_STUB
} // namespace JuceKelvoraLib::DeclarativeUI
