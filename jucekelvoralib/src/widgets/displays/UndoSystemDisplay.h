#pragma once

// The editing history in the editor: a panel of "Undo" and "Redo" buttons that follow the undo
// system (enabled when possible, tooltips naming the transaction) and drive it, and a list of
// every state of the history in which a click goes to that state. An undo or redo that could
// not complete is told in the layout's "MessagePopup".

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SafeInterfacePointer.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/IUndoFailureListener.h"
#include "jucekelvoralib/src/widgets/lists/ResultList.h"

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
class Button;

class UndoSystemDisplay : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IPresetManager::IUndoSystem::Listener,
                          public IUndoFailureListener
{
public:
    // Longer tooltips are cut to kTooltipKeptBytes and "...".
    static constexpr size_t kTooltipMaxBytes = 150;
    static constexpr size_t kTooltipKeptBytes = 147;

    // Without an undo system the buttons stay as the layout made them.
    UndoSystemDisplay(const std::string& name, IPresetManager::IUndoSystem* undoSystem);
    ~UndoSystemDisplay() override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void OnUndoSystemChanged() override;
    void OnUndoStepFailed(const std::string& message) override;

    Button* GetUndoButton() const { return mUndoButton; }
    Button* GetRedoButton() const { return mRedoButton; }
    Button* GetShowHistoryButton() const { return mShowHistoryButton; }

    // The text itself below kTooltipMaxBytes; else its first kTooltipKeptBytes bytes, less the
    // bytes of a character they would split, and "...".
    static std::string CutTooltip(const std::string& text);

private:
    Button* FindButton(const char* name);

    IPresetManager::IUndoSystem* mUndoSystem;
    Button* mUndoButton = nullptr;
    Button* mRedoButton = nullptr;
    Button* mShowHistoryButton = nullptr;
    DeclarativeUI::SafeInterfacePointer<DeclarativeUI::IMessagePopup> mMessagePopup;
    bool mListening = false;
};

// One state of the history: its description.
struct SUndoSystemDisplayListRow
{
    std::string mDescription;
    std::string GetText(size_t /*column*/) const { return mDescription; }
};

class UndoSystemDisplayList : public ResultList,
                              public SRows<SUndoSystemDisplayListRow>,
                              public IPresetManager::IUndoSystem::Listener
{
public:
    UndoSystemDisplayList(const std::string& name, IPresetManager::IUndoSystem* undoSystem,
                          const SResultListInfos& infos);
    ~UndoSystemDisplayList() override;

    static UndoSystemDisplayList* Create(const XmlTools::Node* node, const std::string& name,
                                         DeclarativeUI::SShared& shared, IPresetManager::IUndoSystem* undoSystem);

    void OnUndoSystemChanged() override;
    void RefreshRows() override;

protected:
    void NotifySelectionChanged(const std::vector<int>& rows) override;
    // Older states darker: 60 % of the brightness for the initial state up to the newest's own.
    void AdjustRowColours(juce::Colour& colour, juce::Colour& other, int row) override;

private:
    IPresetManager::IUndoSystem* mUndoSystem;
};
} // namespace JuceKelvoraLib
