#pragma once

// The editor's macro panel: the macro being edited ("Macro Edited") with one row per mapping
// of it. A row shows the mapping's target on a button, knobs for its lowest and highest value
// and its envelope with the macro's position under it. Selecting a row makes its target the
// assign target; the Delete key or the row's "Delete" menu entry removes the mapping. The
// panel finds its children by name once the editor is built and binds them anew at every
// refresh. It registers itself with the mapping manager, which refreshes it.

#include "wrapperlib/src/Macros/MappingViews.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class BasicMultiPointEnvelopEditor;
class Button;
class IMenuPresenter;
class IMidiAssignmentManager;
class ISlider;
class TextBoxControlled;
namespace DeclarativeUI
{
struct SShared;
}
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class ParamMappingMgr;
struct FamilyMappings;

// The children of one row, found by name.
struct MacroRow
{
    JuceKelvoraLib::Button* mButton = nullptr;
    JuceKelvoraLib::ISlider* mMinSlider = nullptr;
    JuceKelvoraLib::ISlider* mMaxSlider = nullptr;
    JuceKelvoraLib::ISlider* mMacroViewSlider = nullptr;
    JuceKelvoraLib::BasicMultiPointEnvelopEditor* mMacroEnv = nullptr;
};

// "macro-content-panel".
class MacroContentPanel : public JuceKelvoraLib::DeclarativeUI::SmartComponent,
                          public JuceKelvoraLib::DeclarativeUI::ISmartComponentListener,
                          public IMacroContentPanel
{
public:
    // Rows are searched up to this many: the count comes from the description's mappings.
    static constexpr size_t kMaxRows = 64;
    static constexpr int kDeleteId = 1;

    MacroContentPanel(const std::string& name, ParamMappingMgr* mappingManager,
                      JuceKelvoraLib::IMidiAssignmentManager* midiAssignmentManager,
                      JuceKelvoraLib::DeclarativeUI::SShared& shared);
    ~MacroContentPanel() override;

    // ---- Smart component and toolkit ----
    // Raises CException "Error in MacroContentPanel " + the field of the first child missing.
    void InitAfterAllGUILoaded(JuceKelvoraLib::DeclarativeUI::SmartComponent* root) override;
    void NotifyShowingChanged(bool showing) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // ---- The panel's own ----
    virtual void ClearMacroRows();
    void onSmartComponentClicked(JuceKelvoraLib::DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(JuceKelvoraLib::DeclarativeUI::SmartComponent* component) override;

    // ---- What the mapping manager calls ----
    void RefreshRows() override;
    void UpdateEnablement() override;
    void BindRowsToFamily(const FamilyMappings& family) override;
    void EmitPanelSignal(const std::string& name, int value) override;
    // For as long as an undo's message stays in the editor's message line.
    void ShowMessage(const std::string& text) override;
    static constexpr int kMessageMs = 2000;

    // Tests put a recording presenter in place of the toolkit's menu.
    void SetMenuPresenter(std::shared_ptr<JuceKelvoraLib::IMenuPresenter> presenter);

    bool IsInitialised() const { return mChildrenFound; }
    const std::vector<MacroRow>& GetRows() const { return mRows; }
    JuceKelvoraLib::ISlider* GetMacroSlider() const { return mMacroSlider; }
    JuceKelvoraLib::TextBoxControlled* GetMacroName() const { return mMacroName; }
    const std::vector<JuceKelvoraLib::ISlider*>& GetMacroBottomSliders() const { return mMacroBottomSliders; }
    const std::vector<JuceKelvoraLib::ISlider*>& GetMacroInfoSliders() const { return mMacroInfoSliders; }
    ParamMappingMgr* GetMappingManager() const { return mMappingMgr; }
    JuceKelvoraLib::IMidiAssignmentManager* GetMidiAssignmentManager() const { return mMidiAssignmentManager; }
    JuceKelvoraLib::DeclarativeUI::SShared* GetShared() const { return mShared; }

private:
    void FindRows(size_t count);
    void FindMacroControls(JuceKelvoraLib::DeclarativeUI::SmartComponent& root);
    void FindMacroSliders(JuceKelvoraLib::DeclarativeUI::SmartComponent& root);
    void StopListeningToRows();
    // Rows the family's owners and the panel's rows both have.
    size_t UsableRows(const FamilyMappings& family) const;
    void BindRow(const MacroRow& row, const FamilyMappings& family, size_t i);
    // The target of mapping i of its owner; -1 when none.
    int32_t TargetOf(const FamilyMappings& family, size_t i);
    std::string LabelOf(int32_t target);
    // The family's mappings in the rows' order: those with a target first, then the free
    // ones, each in stored order, so a taken or removed target leaves no empty row between.
    std::vector<size_t> RowOrder(const FamilyMappings& family);
    // A converted multi preset with both parts filled: part targets read "P" + part.
    bool ShowsPartPrefix() const;
    // Steps 1 to 4 of a deletion of the mapping a row shows; false when the row has no owner
    // to remove from.
    bool DeleteMapping(const FamilyMappings& family, size_t row);
    void SetAssignMode(bool on);
    void ShowPopupMenu(size_t row);
    void SelectRow(JuceKelvoraLib::DeclarativeUI::SmartComponent* component, const FamilyMappings& family);

    ParamMappingMgr* mMappingMgr;
    JuceKelvoraLib::IMidiAssignmentManager* mMidiAssignmentManager;
    JuceKelvoraLib::DeclarativeUI::SShared* mShared;
    bool mChildrenFound = false;
    std::vector<MacroRow> mRows;
    JuceKelvoraLib::ISlider* mMacroSlider = nullptr;
    JuceKelvoraLib::TextBoxControlled* mMacroName = nullptr;
    std::vector<JuceKelvoraLib::ISlider*> mMacroBottomSliders;
    std::vector<JuceKelvoraLib::ISlider*> mMacroInfoSliders;
    JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_void> mOpenMacroPanel;
    JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_void> mCloseMacroPanel;
    JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_int> mOpenEditViewPanel;
    std::shared_ptr<JuceKelvoraLib::IMenuPresenter> mMenuPresenter;
    bool mTooManyRowsLogged = false;
};
} // namespace WrapperLib
