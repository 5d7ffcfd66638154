// The tutorial editor's shell.

#include "jucekelvoralib/src/PresetBrowser/Views/ToolWindows.h"

namespace JuceKelvoraLib
{
namespace TutoEditor
{
// The manager is kept as a reference and the builder as a plain pointer; the window owns neither,
// so both must stay alive for as long as its getters are used.
TutoEditorWindow::TutoEditorWindow(IPresetManager& manager, DeclarativeUI::UIBuilder* builder)
    : ClosableToolWindow("Tuto Editor"), ISmartComponentListener("TutoEditorWindow"), mPresetManager(manager),
      mUIBuilder(builder)
{
}

void TutoEditorWindow::onSmartComponentClicked(DeclarativeUI::SmartComponent* /*component*/,
                                               const juce::MouseEvent& /*event*/)
{
}
} // namespace TutoEditor
} // namespace JuceKelvoraLib
