/*
 * Builds the save popup from its XML node, ties it to its named child widgets and runs its
 * opening, closing and input. The calls come in the order Create, UpdateAfterChildrenLoading,
 * InitAfterAllGUILoaded; then OpenSaveAs fills the entries and OpenComponent shows them. Clicks
 * and the Return key lead to OnOk or CloseComponent, and the outcome goes to the listener given to
 * OpenSaveAs. That listener is a plain pointer, and calls to it or to the base class may destroy
 * the popup, so a SafePointer is checked after such calls.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Preset/Manager/SavePopupListener.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// The longest text a box takes, and whether it also accepts the extra characters meant for
// comments.
struct SFieldLimit
{
    int mMaxLength;
    bool mComment;
};
constexpr SFieldLimit kNameLimit{32, false};
constexpr SFieldLimit kAuthorLimit{21, false};
constexpr SFieldLimit kBankLimit{22, false};
constexpr SFieldLimit kSubtypeLimit{20, false};
constexpr SFieldLimit kCommentLimit{250, true};

void Limit(TextBox& box, const SFieldLimit& limit)
{
    // The comment box gets the characters of preset names plus the extra ones; the other boxes get
    // the name characters alone.
    const std::string allowed =
        std::string(kPresetNameCharacters) + (limit.mComment ? kPresetTextExtraCharacters : "");
    box.SetInputRestrictions(limit.mMaxLength, allowed);
}

// Gives null both when no child has the name and when the child is of another type, so the caller
// needs one test for the two cases.
template <class T>
T* Find(SmartComponent& owner, const char* name)
{
    return dynamic_cast<T*>(owner.FindOptionalChild(name, true));
}
} // namespace

PresetSavePopup::PresetSavePopup(const std::string& name, IPresetManager& manager)
    : KTopLevelComponent(name, kOptions), mPresetManager(manager), mFileExists(&PresetFileExists)
{
}

PresetSavePopup::~PresetSavePopup()
{
    // The timer is stopped and the listeners are removed while this object is still whole, so no
    // callback can reach it during destruction. If the children were never bound, the watched list
    // is empty.
    stopTimer();
    for (SmartComponent* watched : WatchedComponents())
        watched->RemoveListener(this);
}

// Ownership passes to the caller with the returned pointer. Until then a unique_ptr holds the
// popup, so an exception while its attributes load does not leak it. The node must not be null.
PresetSavePopup* PresetSavePopup::Create(const XmlTools::Node* node, const std::string& name, SShared& shared,
                                         IPresetManager& manager)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    auto popup = std::make_unique<PresetSavePopup>(name, manager);
    popup->LoadAttributes(node, name, shared);
    popup->mEditableCharacteristics =
        UIBuilderUtils::GetBoolAttribute("editable-characteristics", node, style, true, shared.mConstants);
    return popup.release();
}

// Used for both adding and removing this popup as listener, so the two stay matched. Null members
// are left out, which lets the destructor call it before the widgets are bound.
std::vector<SmartComponent*> PresetSavePopup::WatchedComponents() const
{
    std::vector<SmartComponent*> watched;
    for (SmartComponent* component : std::initializer_list<SmartComponent*>{
             mNameEditor, mAuthorEditor, mPackSelector, mTypeSelector, mCommentEditor, mCancelButton, mOkButton})
        if (component != nullptr)
            watched.push_back(component);
    return watched;
}

void PresetSavePopup::UpdateAfterChildrenLoading()
{
    KTopLevelComponent::UpdateAfterChildrenLoading();
    mNameEditor = Find<TextBox>(*this, "Save Preset Name Editor");
    mAuthorEditor = Find<TextBox>(*this, "Save Author Name Editor");
    mPackSelector = Find<BrowserCombobox>(*this, "Save Pack Selector");
    mTypeSelector = Find<BrowserCombobox>(*this, "Save Type Selector");
    mCommentEditor = Find<TextBox>(*this, "Save Comment Name Editor");
    mCharacteristicLists.clear();
    // The keys become the keys of mCharacteristics in BuildPresetDataId. These lists are optional:
    // one that is not found is skipped, and its key is then missing from the saved id.
    for (const char* key : {"Styles", "Genres", "Characteristics"})
        if (auto* list = Find<SimpleFilledComponent>(*this, (std::string("Save Viewer Characteristics ") + key).c_str()))
            mCharacteristicLists.emplace_back(key, list);
    mCancelButton = Find<Button>(*this, "Save Buttons Cancel");
    mOkButton = Find<Button>(*this, "Save Buttons Ok");
    mTitle = Find<Button>(*this, "Toolbar_Save_Title");
    // Everything tested here is used later without a null check, the text boxes inside the two
    // selectors included, so loading stops if one is missing.
    if (mNameEditor == nullptr || mAuthorEditor == nullptr || mCommentEditor == nullptr || mPackSelector == nullptr ||
        mTypeSelector == nullptr || mCancelButton == nullptr || mOkButton == nullptr || mTitle == nullptr ||
        mPackSelector->GetTextBox() == nullptr || mTypeSelector->GetTextBox() == nullptr)
        throw CException("Missing mandatory button in PresetSavePopup", __FILE__, __LINE__);
    EndSubtypeEntry();
    Limit(*mNameEditor, kNameLimit);
    Limit(*mAuthorEditor, kAuthorLimit);
    Limit(*mPackSelector->GetTextBox(), kBankLimit);
    Limit(*mTypeSelector->GetTextBox(), kSubtypeLimit);
    Limit(*mCommentEditor, kCommentLimit);
    // Listening starts last, so that the setup above does not reach this popup's own handlers.
    for (SmartComponent* watched : WatchedComponents())
        watched->AddListener(this);
}

void PresetSavePopup::InitAfterAllGUILoaded(SmartComponent* root)
{
    KTopLevelComponent::InitAfterAllGUILoaded(root);
    // The message popup is looked up from the root and not among this popup's children, so it can
    // be found only once the whole GUI is loaded. A null root ends in the same exception as a
    // missing popup.
    mMessagePopup = root != nullptr ? dynamic_cast<MessagePopup*>(root->FindOptionalChild("MessagePopup", true))
                                    : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
}

void PresetSavePopup::EndSubtypeEntry()
{
    if (mTypeSelector != nullptr)
        mTypeSelector->EndTextEntry();
}

void PresetSavePopup::OpenComponent(const std::string& effect)
{
    juce::Component::SafePointer<juce::Component> self(this);
    KTopLevelComponent::OpenComponent(effect);
    // The focus is set a little after opening, by the timer. The test before it covers a popup
    // destroyed while it was being opened.
    if (self != nullptr)
        startTimer(kFocusDelayMs);
}

void PresetSavePopup::CloseComponent(const std::string& effect)
{
    // Stopped first, so that a popup closed before the delay is over does not take the keyboard
    // focus.
    stopTimer();
    juce::Component::SafePointer<juce::Component> self(this);
    KTopLevelComponent::CloseComponent(effect);
    if (self == nullptr)
        return;
    // The listener hears of every close, including the one that makes room for the overwrite
    // question. In that case PopupSaveClosed comes before PopupSaveOk, so it does not mean that
    // the save is over.
    if (mListener != nullptr)
        mListener->PopupSaveClosed();
    // Checked again, because the listener may have destroyed the popup in the call above.
    if (self != nullptr)
        EndSubtypeEntry();
}

void PresetSavePopup::timerCallback()
{
    AtBoundary("timerCallback", [&] {
        // A JUCE timer repeats until it is stopped; stopping it here makes it fire once for each
        // opening.
        stopTimer();
        FocusNameEditor();
    });
}

void PresetSavePopup::FocusNameEditor()
{
    stopTimer();
    if (mNameEditor == nullptr)
        return;
    mNameEditor->SetEditingState(true);
    // Focus is taken only if the box accepts input after the editing state was set.
    if (mNameEditor->IsEditable() && mNameEditor->isEnabled())
        mNameEditor->mEditor.grabKeyboardFocus();
}

// Hands the call to GuardGui under the name of the place it came from. Since the body stands here,
// the template can be used in this source file only.
template <class Call>
void PresetSavePopup::AtBoundary(const char* where, Call&& call)
{
    GuardGui(*this, where, call);
}

void PresetSavePopup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // A click on the darkened panel does not close this popup: the entries would be lost.
    if (component == nullptr)
        return;
    if (component == mCancelButton)
        return AtBoundary("Cancel", [&] { CloseComponent(std::string()); });
    if (component == mOkButton)
        AtBoundary("Ok", [&] { OnOk(); });
}

void PresetSavePopup::onTextBoxReturnKeyPressed(SmartComponent* component)
{
    // Return in the bank box does nothing, and in the type box it ends the entry. From the other
    // watched components it acts like a click on OK.
    if (component == nullptr || component == mPackSelector)
        return;
    if (component == mTypeSelector)
        return AtBoundary("Return", [&] { EndSubtypeEntry(); });
    AtBoundary("Return", [&] { OnOk(); });
}

// Fills the entries without showing the popup; OpenComponent does that. The id is kept as the base
// for BuildPresetDataId, and the listener has to outlive its use here or call ForgetListener.
void PresetSavePopup::OpenSaveAs(const PresetDataId& id, SavePopupListener* listener, int /*single*/)
{
    mBaseId = id;
    mListener = listener;
    if (mNameEditor == nullptr)
        return;
    const bool soundDesign = mPresetManager.GetSoundDesignMode();
    mNameEditor->SetText(id.mName);
    // The factory's author is not the user's: a copy of a factory preset starts with the
    // author of the user's last save.
    const bool factoryCopy = id.mFactory && !soundDesign;
    // A factory copy without a browser controller starts with an empty author, which OnOk will not
    // accept until it is filled in.
    mAuthorEditor->SetText(!factoryCopy                                     ? id.mSoundDesigner
                           : mPresetManager.HasPresetBrowserController() ? BrowserControllerOf(mPresetManager).FindLastUserAuthor()
                                                                         : std::string());
    mCommentEditor->SetText(id.mComment);
    // Without a subtype the box shows the type, as the info panel does.
    mTypeSelector->SetText(id.mSubtype.empty() ? id.mType : id.mSubtype);
    // With the type set as chosen, an untouched box gives the same id back: type "Template"
    // without a subtype shows "Template", and BuildPresetDataId clears the subtype again.
    mTypeSelector->SetChosenType(id.mType);
    mTypeSelector->SetPreviousType(id.mType);
    // The bank the preset came from when the bank list offers it; a factory bank only in
    // sound-design mode; else the user's default bank.
    std::string bank = kUserBankWord;
    if (id.mPack == kFactoryBankWord)
    {
        if (soundDesign)
            bank = kFactoryBankWord;
    }
    else if (mPresetManager.HasPresetBrowserController())
    {
        const std::vector<std::string> packs = BrowserControllerOf(mPresetManager).BuildPacksQuery(soundDesign ? 2 : 1);
        // The comparison is exact, case included. A pack that is not in the list falls back to the
        // user's default bank.
        if (std::find(packs.begin(), packs.end(), id.mPack) != packs.end())
            bank = id.mPack;
    }
    mPackSelector->SetText(bank);
}

// Clears the pointer only if it is still this listener's, so one that was replaced by a later
// OpenSaveAs does not cut off its successor.
void PresetSavePopup::ForgetListener(SavePopupListener* listener)
{
    if (mListener == listener)
        mListener = nullptr;
}

namespace DeclarativeUI
{
// Entry point for the widget factories. Both mShared and mPresetManager are dereferenced and so
// must be set; the caller takes over the new popup.
SmartComponent* CreatePresetSavePopup(const SWidgetArgs& args)
{
    return PresetSavePopup::Create(args.mElement, args.mComponentName, *args.mShared, *args.mPresetManager);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
