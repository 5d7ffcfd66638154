#pragma once

// The browser's search bar: after the delay it completes the text into the
// result dialog under it; the arrows move through the entries, Return or a
// click makes the chosen value a filter and empties the bar, Escape and Tab
// leave the completion for the result list.

#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBar.h"

namespace JuceKelvoraLib
{
class IPresetManager;
class PresetBrowserController;
class SearchResultDialog;
class SearchResultComponent;

class SmartSearchBarPresetBrowser : public SmartSearchBar
{
public:
    SmartSearchBarPresetBrowser(const std::string& name, const STextBoxAttribute& attributes,
                                DeclarativeUI::SmartComponent* root, PresetBrowserController* controller);

    static SmartSearchBarPresetBrowser* Create(const XmlTools::Node* node, const std::string& name,
                                               IPresetManager& manager, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    using SmartSearchBar::keyPressed;
    bool keyPressed(const juce::KeyPress& key) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    void UpdateSearchResults() override;

    void ApplyResult(const SearchResultComponent& entry);

    SearchResultDialog* mSearchResultDialog = nullptr;
    DeclarativeUI::SmartComponent* mRootComponent;
    PresetBrowserController* mBrowserController;

private:
    // Shows the dialog under the bar for the current text.
    void SearchCurrentText();
    bool HandleKey(const juce::KeyPress& key);
    bool MoveDown();
    bool MoveUp();
    bool MoveAcross(int step);
    void TakeFocusBack();
    // Before the bar hands the keys to the result list: a text typed within the delay reaches
    // the results at once, without opening its completion over the list. False when the bar
    // went with the results.
    bool ApplyPendingTextWithoutCompletion();
    // Logs the first miss of each, not every key.
    bool HasDialog();
    bool HasResultList();
    static bool Present(bool present, bool& logged);

    bool mMissingDialogLogged = false;
    bool mMissingListLogged = false;
    bool mHoldCompletion = false;
};
} // namespace JuceKelvoraLib
