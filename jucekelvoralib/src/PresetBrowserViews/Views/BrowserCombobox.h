#pragma once

// A text box with a button beside it whose menu is filled from the preset database: in
// "Types" mode the types, each with a submenu of its subtypes and a " + New" entry for typing
// a new one; in "Packs" mode the bank names. A choice puts its text into the text box. In
// Types mode the box shows the subtype and the combo box keeps the chosen type apart.
//
// The menu is asynchronous: a choice is resolved against the lists the menu was built from,
// which a later refill of the current list cannot move.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ViewSignal.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;
class IPresetManager;
class PresetBrowserController;
class TextBox;

class BrowserCombobox : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    enum class EMode
    {
        kNone,
        kTypes,
        kPacks,
    };
    // A menu's lists as it was built: item id n is entry n - 1 of the flat lists.
    struct SMenuLists
    {
        std::vector<std::string> mNames;
        // Types mode: every subtype in item order, and the running count up to each type.
        std::vector<std::string> mFlatSubtypes;
        std::vector<size_t> mSubtypeTotals;
    };

    BrowserCombobox(const std::string& name, IPresetManager& manager, PresetBrowserController& controller, EMode mode,
                    bool fixedButtonWidth);
    ~BrowserCombobox() override;

    // Throws std::runtime_error without a browser controller and CException without
    // "item-type"; "Types" and "Packs" choose the mode, anything else gives an empty menu.
    static BrowserCombobox* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                                   IPresetManager& manager);

    void UpdateAfterChildrenLoading() override;
    void enablementChanged() override;
    // The text goes into the text box.
    void SetText(std::string_view text) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
    void onTextBoxEditingEnded(DeclarativeUI::SmartComponent* component, bool validated) override;
    void onTextBoxReturnKeyPressed(DeclarativeUI::SmartComponent* component) override;

    // Builds the menu of the mode and shows it at the combo box; the button's click does this.
    void ShowMenu();
    // Ends the typing of a new subtype: the text box is committed and read-only again.
    void EndTextEntry();
    // The slots "SetEllipsis" and "SetNoEllipsis".
    void SetEllipsis();
    void SetNoEllipsis();

    EMode GetMode() const { return mMode; }
    TextBox* GetTextBox() const { return mTextBox; }
    Button* GetButton() const { return mButton; }
    // The text box's text; empty without one.
    std::string GetBoxText() const;
    const std::string& GetChosenType() const { return mChosenType; }
    void SetChosenType(const std::string& type) { mChosenType = type; }
    const std::string& GetPreviousType() const { return mPreviousType; }
    void SetPreviousType(const std::string& type) { mPreviousType = type; }
    // Packs mode: the index of the last chosen pack, -1 before any.
    int GetSelectedIndex() const { return mSelectedIndex; }
    // The names the last menu listed.
    const std::vector<std::string>& GetCurrentList() const { return mCurrentList; }
    bool IsNarrowed() const { return mNarrowed; }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }

    // The menu rows and lists of the mode, as ShowMenu builds them (one types query and one
    // subtypes query per type in Types mode).
    std::vector<SMenuItem> BuildMenu(SMenuLists& lists);

private:
    void OnMenuChosen(const SMenuLists& lists, int id);
    void ChooseText(const std::string& text);
    void Widen();
    void Narrow();
    bool EllipsizesText() const;

    IPresetManager& mPresetManager;
    PresetBrowserController& mController;
    EMode mMode;
    bool mFixedButtonWidth;
    TextBox* mTextBox = nullptr;
    Button* mButton = nullptr;
    std::vector<std::string> mCurrentList;
    std::vector<std::string> mFlatSubtypes;
    std::vector<std::string> mScratch;
    int mSelectedIndex = -1;
    std::string mChosenType;
    std::string mPreviousType;
    bool mNarrowed = false;
    ViewSignal<DeclarativeUI::e_void_int> mTextIsEditable;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
};
} // namespace JuceKelvoraLib
