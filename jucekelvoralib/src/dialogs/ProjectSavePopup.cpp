/*
 * Asks for a project name and hands it to a callback supplied at each opening. OpenWithCallback
 * stores the callback, opens the popup and starts a short timer that puts the name editor into
 * editing. "Ok" and Return both go to Commit, which calls the callback and closes; "Cancel" and
 * Escape close without it. The children and the project panel are looked up during loading, and a
 * missing one throws there.
 */
#include "jucekelvoralib/src/dialogs/ProjectSavePopup.h"

#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <stdexcept>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

ProjectSavePopup::ProjectSavePopup(const std::string& name, PanelCheck isProjectPanel)
    : KTopLevelComponent(name, kOptions), mIsProjectPanel(std::move(isProjectPanel))
{
    SetPlacementMode(2);
}

// The timer is stopped first so it cannot fire into a popup being destroyed. The null checks cover
// a popup whose children were not all found.
ProjectSavePopup::~ProjectSavePopup()
{
    stopTimer();
    for (SmartComponent* watched : {static_cast<SmartComponent*>(mNameEditor), static_cast<SmartComponent*>(mCancelButton),
                                    static_cast<SmartComponent*>(mOkButton)})
        if (watched != nullptr)
            watched->RemoveListener(this);
}

// The caller owns the result; if LoadAttributes throws, the unique_ptr frees the popup.
ProjectSavePopup* ProjectSavePopup::Create(const XmlTools::Node* node, const std::string& name, SShared& shared,
                                           PanelCheck isProjectPanel)
{
    auto popup = std::make_unique<ProjectSavePopup>(name, std::move(isProjectPanel));
    popup->LoadAttributes(node, name, shared);
    return popup.release();
}

void ProjectSavePopup::UpdateAfterChildrenLoading()
{
    KTopLevelComponent::UpdateAfterChildrenLoading();
    mNameEditor = dynamic_cast<TextBox*>(FindOptionalChild("Project Save Name Editor", true));
    mCancelButton = dynamic_cast<Button*>(FindOptionalChild("Project Save Button Cancel", true));
    mOkButton = dynamic_cast<Button*>(FindOptionalChild("Project Save Button Ok", true));
    mTitle = dynamic_cast<Button*>(FindOptionalChild("Project Save Title", true));
    if (mNameEditor == nullptr || mCancelButton == nullptr || mOkButton == nullptr || mTitle == nullptr)
        throw CException("Missing mandatory button in ProjectSavePopup", __FILE__, __LINE__);
    // The layout's own title is kept here, because SetNameAndTitle overwrites it and falls back to
    // it when given an empty title.
    mDefaultTitle = mTitle->GetText();
    mNameEditor->SetInputRestrictions(static_cast<int>(kProjectNameMaxLength), kPresetNameCharacters);
    mNameEditor->AddListener(this);
    mCancelButton->AddListener(this);
    mOkButton->AddListener(this);
}

// The panel must exist under kPanelName and, if a check was supplied, pass it; with an empty
// mIsProjectPanel the name alone decides. A null root counts as not found.
void ProjectSavePopup::InitAfterAllGUILoaded(SmartComponent* root)
{
    KTopLevelComponent::InitAfterAllGUILoaded(root);
    SmartComponent* panel = root != nullptr ? root->FindOptionalChild(kPanelName, true) : nullptr;
    if (panel == nullptr || (mIsProjectPanel && !mIsProjectPanel(*panel)))
        throw std::runtime_error(std::string("Mandatory component ") + kPanelName + " not found");
    mProjectPanel = panel;
}

void ProjectSavePopup::SetNameAndTitle(const std::string& name, const std::string& title)
{
    if (mNameEditor != nullptr)
    {
        mNameEditor->FilterInputText(name.data(), name.size());
        mNameEditor->mEditor.setCaretPosition(0);
    }
    if (mTitle != nullptr)
        mTitle->SetText(title.empty() ? mDefaultTitle : title);
}

// An empty callback is refused before any state changes. Otherwise the callback and the cleared
// mCommitted flag must be in place before the popup opens, since Commit relies on both. Opening
// may destroy the popup, so the timer is started after checking that it still exists.
void ProjectSavePopup::OpenWithCallback(SaveCallback callback, const std::string& effect)
{
    if (!callback)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning,
                                          getName().toStdString() + ": opened without a callback; not shown");
        return;
    }
    mOnSave = std::move(callback);
    mCommitted = false;
    juce::Component::SafePointer<juce::Component> self(this);
    KTopLevelComponent::OpenComponent(effect);
    if (self != nullptr)
        startTimer(kFocusDelayMs);
}

void ProjectSavePopup::CloseComponent(const std::string& effect)
{
    // A close within the focus delay must cancel the pending timer, or the editor would enter
    // editing in a closed popup.
    stopTimer();
    KTopLevelComponent::CloseComponent(effect);
}

void ProjectSavePopup::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        // JUCE timers repeat until stopped, so this makes it fire once per opening. Selecting the
        // whole name lets the first typed character replace it.
        stopTimer();
        if (mNameEditor == nullptr)
            return;
        mNameEditor->SetEditingState(true);
        mNameEditor->SelectAll();
    });
}

// Return and a click on "Ok" can both arrive for one opening. The flag is set before the callback
// runs, so the second one finds it set and the name is handed over once. The visibility test drops
// a commit that arrives after the popup has closed.
void ProjectSavePopup::Commit()
{
    if (mCommitted || !isVisible())
        return;
    mCommitted = true;
    const std::string name = mNameEditor->GetText();
    // A copy: the callback may open the popup again with another one.
    const SaveCallback onSave = mOnSave;
    // The callback may destroy the popup, so the close is made only if it still exists.
    juce::Component::SafePointer<juce::Component> self(this);
    if (onSave)
        onSave(name);
    if (self != nullptr)
        CloseComponent(std::string());
}

void ProjectSavePopup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // A click on the darkened panel, or anywhere else, keeps the popup open.
    if (component == nullptr)
        return;
    if (component == mCancelButton)
        GuardGui(*this, "Cancel", [&] { CloseComponent(std::string()); });
    else if (component == mOkButton)
        GuardGui(*this, "Ok", [&] { Commit(); });
}

void ProjectSavePopup::onTextBoxEditingEnded(SmartComponent* component, bool validated)
{
    // An accepted end is Return (committed below) or a focus loss, which commits nothing: a
    // press on Cancel or Ok ends the edit before its click arrives.
    if (component != mNameEditor || validated)
        return;
    GuardGui(*this, "Escape", [&] { CloseComponent(std::string()); });
}

// Return is committed here rather than in onTextBoxEditingEnded, which cannot tell it from a focus
// loss.
void ProjectSavePopup::onTextBoxReturnKeyPressed(SmartComponent* component)
{
    if (component == mNameEditor)
        GuardGui(*this, "Return", [&] { Commit(); });
}
} // namespace JuceKelvoraLib
