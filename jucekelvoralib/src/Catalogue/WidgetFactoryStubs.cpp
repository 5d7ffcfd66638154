// Recording placeholders for the widget classes whose parts have not landed. A part that
// brings its class defines the factory beside it and removes its line here.

#include "jucekelvoralib/src/DeclarativeUI/IWindowResizer.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingWidget.h"

#include <utility>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
class RecordingWindowResizer : public RecordingWidget, public IWindowResizer
{
public:
    using RecordingWidget::RecordingWidget;
    void OnResolutionChanged() override { ++mResolutionChanges; }
    int mResolutionChanges = 0;
};
} // namespace

#define VEXO_STUBBED_WIDGETS(X)                                                                                   \
    X(SampleMarker)

#define VEXO_DEFINE_STUB(Class)                                                                                   \
    SmartComponent* Create##Class(const SWidgetArgs& args) { return new RecordingWidget(#Class, args); }
VEXO_STUBBED_WIDGETS(VEXO_DEFINE_STUB)
#undef VEXO_DEFINE_STUB

SmartComponent* CreateWindowResizerButton(const SWidgetArgs& args)
{
    return new RecordingWindowResizer("WindowResizerButton", args);
}

SmartComponent* CreateWindowResizerButtonControlled(const SWidgetArgs& args)
{
    return new RecordingWindowResizer("WindowResizerButtonControlled", args);
}
} // namespace JuceKelvoraLib::DeclarativeUI
