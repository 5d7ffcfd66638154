#pragma once

// The preset toolbar of the reduced views, which have no browser panel: its preset-name
// button opens a small filter menu that restricts the result list (and so previous and
// next) to one bank or one type, clears that restriction, or deletes the preset shown.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

namespace JuceKelvoraLib
{
class SimpleBrowserToolbarPreset : public BrowserToolbarPreset
{
public:
    // What the menu restricts the list to.
    enum EListFilter : int32_t
    {
        kAll = 0,
        kBank = 1,
        kType = 2,
    };
    static constexpr int kAllId = 1;
    static constexpr int kDeleteId = -1;

    using BrowserToolbarPreset::BrowserToolbarPreset;

    static BrowserToolbarPreset* Create(const XmlTools::Node* node, const std::string& name, IPresetManager& manager,
                                        const DeclarativeUI::SShared& shared, DeclarativeUI::UIBuilder* builder);

    // The menu and the lists it was built from; its answer is read against these.
    struct SFilterMenu
    {
        std::vector<SMenuItem> mItems;
        std::vector<std::string> mBanks;
        std::vector<std::string> mTypes;
    };
    SFilterMenu BuildFilterMenu();
    void OpenPresetList() override;
    void PerformFilterItem(const SFilterMenu& menu, int result);
    // Asks whether to delete the preset shown now; Ok deletes exactly that one.
    void AskToDeleteShownPreset();
    int32_t GetListFilterKind() const { return mListFilterKind; }
    // A part's toolbar finds the message popup here too: it asks before deleting its part.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;

private:
    int32_t mListFilterKind = kAll;
    juce::Component::SafePointer<MessagePopup> mPartMessagePopup;
};
} // namespace JuceKelvoraLib
