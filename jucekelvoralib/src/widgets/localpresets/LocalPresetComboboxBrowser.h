#pragma once

// A combo box over one target of a local preset manager: it shows the target's preset name
// and opens a menu of the factory presets, then the user presets (each with a delete glyph),
// then "Save" and "Save As" and one custom row as configured. "Save As" asks for a name in the
// layout's save popup; removals are confirmed and errors shown in its message popup.

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SafeInterfacePointer.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/localpresets/ILocalPresetSource.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
struct SLocalPresetPopup;

class LocalPresetComboboxBrowser : public DeclarativeUI::SmartComponent,
                                   public DeclarativeUI::ISmartComponentListener,
                                   public ILocalPresetSource::GuiHandler
{
public:
    static LocalPresetComboboxBrowser* Create(const XmlTools::Node* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    explicit LocalPresetComboboxBrowser(const std::string& name);
    ~LocalPresetComboboxBrowser() override;

    void InitFromXml(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    bool RegisterSignalImpl(const std::string& name) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnPresetNameChanged(size_t block, const std::string& name) override;

    // Opens the menu through the presenter; the choice comes back later.
    void OpenMenu();
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }

    void UpdatePresetName(bool targetChanged);
    // Shows the text, shortened to 0.9 of the width, or the none text.
    void DisplayName(const std::string& text);
    // The text cut from its end, four characters at a time replaced by "...", until it is no
    // wider than maxWidth in the font or has fewer than five characters.
    static juce::String Shorten(const juce::String& text, const juce::Font& font, float maxWidth);

    // The name by value: the manager's save replaces the lists a list name comes from.
    void Save(std::string name, bool asNewPreset);
    bool RemovePendingPreset();
    void ShowError(const std::string& message);

    int GetCurrentPresetIndex() const { return mCurrentPreset; }
    const std::string& GetPresetName() const { return mPresetName; }
    int GetTargetId() const { return mTargetId; }
    bool IsSavePopupOpen() const { return mSavePopupOpen; }

protected:
    void SetTargetId(int target) { mTargetId = target; }

private:
    void AddPresetRows(std::vector<SMenuItem>& items, const std::shared_ptr<SLocalPresetPopup>& popup, int& id);
    void AddPopupItem(std::vector<SMenuItem>& items, const std::shared_ptr<SLocalPresetPopup>& popup, int id,
                      const std::string& text, bool deletable, bool current);
    void ApplyChoice(int id, bool deleteRequested, int saveId, int saveAsId, int customId);
    void AskRemoval(int presetIndex);
    std::string NameEditorText() const;
    void ClearNameEditor();
    // The name field, once its popup is open, with the keyboard focus.
    void FocusNameEditor();
    void ForgetButtons();

    std::string mPresetName;
    int mCurrentPreset = -1;
    juce::Colour mBrowserTextColour{0x00000000u};
    juce::Colour mBrowserHoverColour{0x00000000u};
    std::string mHeader;
    bool mShowPresetName = false;
    bool mShowSave = false;
    std::string mNoneText = "None";
    std::string mCustomItem;
    int mTargetId = 0;
    DeclarativeUI::SmartComponent* mSavePopup = nullptr;
    DeclarativeUI::SmartComponent* mNameEditor = nullptr;
    DeclarativeUI::SmartComponent* mOkButton = nullptr;
    DeclarativeUI::SmartComponent* mCancelButton = nullptr;
    DeclarativeUI::SafeInterfacePointer<DeclarativeUI::IMessagePopup> mMessagePopup;
    // The list name chosen for removal: the list may change before the user confirms.
    std::string mPendingRemoval;
    bool mSavePopupOpen = false;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mCustomItemSignal;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
};
} // namespace JuceKelvoraLib
