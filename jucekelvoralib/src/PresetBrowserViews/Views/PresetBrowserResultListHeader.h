#pragma once

// The header above the preset result list: the generic header's three columns (name, type,
// designer or bank), a favourites-first and a featured-first toggle, and the two count texts.

#include "jucekelvoralib/src/PresetBrowser/Controller/ResultListListeners.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ViewSignal.h"
#include "jucekelvoralib/src/widgets/lists/ResultListHeader.h"

#include <string>

namespace JuceKelvoraLib
{
class Button;
class MessagePopup;

namespace DeclarativeUI
{
struct SShared;
}

class PresetBrowserResultListHeader : public ResultListHeader
{
public:
    using IListener = IPresetBrowserResultListHeaderListener;

    PresetBrowserResultListHeader(const std::string& name, const SResultListInfos& infos);
    ~PresetBrowserResultListHeader() override;

    static PresetBrowserResultListHeader* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // "n preset(s)" and "Show results (n)" through the two count signals.
    void SetPresetCount(size_t selected, size_t count);
    const std::string& GetCountText() const { return mCountText; }
    const std::string& GetShowResultsText() const { return mShowResultsText; }

    Button* GetFavoritesButton() const { return mFavoritesButton; }
    Button* GetFeaturedButton() const { return mFeaturedButton; }
    // The columns as the panel resets them.
    std::vector<SResultListColumn>& Columns() { return mColumns; }
    void TellFavoritesToggled(bool on, bool rebuild);
    void TellFeaturedToggled(bool on, bool rebuild);
    void TellColumnTypeChanged(uint64_t column, uint64_t option, bool refresh);

protected:
    // Below the row of the toggles and column menus when the layout gives them one above the
    // titles (in the header's upper half): no title is drawn under a button.
    int ColumnTitlesTop() const override;

private:
    Button* FindButton(const std::string& suffix, int line);

    Button* mFavoritesButton = nullptr;
    Button* mFeaturedButton = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    std::string mCountText;
    std::string mShowResultsText;
    ViewSignal<DeclarativeUI::e_void_string> mNumSelectedText;
    ViewSignal<DeclarativeUI::e_void_string> mNumSelectedShowResultsText;
};
} // namespace JuceKelvoraLib
