// The pack box's items.

#include "jucekelvoralib/src/sounddesign/Views/ComboBoxSoundDesigner.h"

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// User and factory banks alike.
constexpr int kEveryBank = 2;
} // namespace

ComboBoxSoundDesigner::ComboBoxSoundDesigner(SoundDesignerModeController& controller)
    : juce::ComboBox("Pack box"), mController(&controller)
{
}

// Rebuilds the whole list on each call. Ids start at 1 because juce::ComboBox keeps 0 for "nothing
// selected"; with three packs they are 1 to 3 and "Result List" gets 4.
void ComboBoxSoundDesigner::Refill()
{
    // Queried before the clear, so an exception leaves the old items in place.
    const std::vector<std::string> packs = BrowserControllerOf(*mController->mPresetManager)
                                               .QueryPackNames(kEveryBank, PresetBrowserController::kAllModes,
                                                               mController->mInstrumentKey);
    // Clearing also drops the current selection, without telling the listeners.
    clear(juce::dontSendNotification);
    int id = 1;
    for (const std::string& pack : packs)
        addItem(juce::String(pack), id++);
    addItem(SoundDesignerModeController::kResultListName, id);
}

void ComboBoxSoundDesigner::mouseDown(const juce::MouseEvent& /*event*/)
{
    // The refill comes first so that the popup offers the current packs; when it throws, the popup
    // is not opened.
    GuardWithStatus(*mController, *this, "mouseDown", [&] {
        Refill();
        showPopup();
    });
}
} // namespace JuceKelvoraLib::SoundDesignManager
