#pragma once

// The editor widget that shows a preset's name and, when clicked, opens the menu of presets.
// It loads nothing itself: it records the choice, shows the new name and announces it
// ("ComponentChanged"); whoever listens performs the load.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/PresetWidgets/PresetPopupMenu.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class PresetLoaderComponent : public DeclarativeUI::SmartComponent
{
public:
    PresetLoaderComponent(const std::string& name, IPresetManager& manager, int mode, bool displayMultiChild,
                          bool displayPresetName);
    ~PresetLoaderComponent() override;

    // Attributes "mode" ("single", "multi", else all), "display-multi-child" and
    // "display-preset-name" (booleans, default on; another text than "0" or "1" throws).
    static PresetLoaderComponent* Create(const XmlTools::Node* node, const std::string& name,
                                         IPresetManager& manager);

    // The entry's identity becomes the menu's current preset (its single index stays); the
    // name is shown when asked for; notify emits "ComponentChanged" with the loader's name.
    void SetCurrentPreset(const SPopupEntry& entry, bool notify);
    // Appends the modified mark once when the edited preset is modified.
    void UpdateModifiedMark();
    // The current preset's name, with its single's label for a multi preset.
    std::string GetHoverText() const;

    PresetPopupMenu& GetPopupMenu() { return mPopupMenu; }
    bool GetDisplayPresetName() const { return mDisplayPresetName; }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mPopupMenu.SetMenuPresenter(std::move(presenter)); }

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void enablementChanged() override;

    // A name as stored, shown with U+FFFD for what is not UTF-8.
    static std::string DisplayName(const std::string& name);

private:
    using StringSignal = DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>;

    // The menu's answer: a chosen preset becomes current and is announced.
    void OnMenuChosen(int id);
    // Whether the loader survived the emission.
    bool Emit(const std::shared_ptr<StringSignal>& signal, const std::string& text);
    void LogFailure(const char* function, const std::string& what) const;

    IPresetManager& mPresetManager;
    bool mDisplayPresetName;
    PresetPopupMenu mPopupMenu;
    // Shared: an emission keeps its signal alive even when a slot deletes the loader.
    std::shared_ptr<StringSignal> mOpenPopupSignal = std::make_shared<StringSignal>();
    std::shared_ptr<StringSignal> mHoveredSignal = std::make_shared<StringSignal>();
};
} // namespace JuceKelvoraLib
