#pragma once

// The older velocity curve with its library: a button opens a menu of the stored curves
// (factory first, then the user's), one of which is loaded into the curve editor, a user curve
// deleted through the glyph of its row, or the current curve saved under a new name. The menu
// and the name prompt are asynchronous; their answers do nothing once the browser is gone.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/DialogPresenter.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurveFiles.h"
#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurvePopupItem.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;
class DeprecatedVelocityCurveEditor;

namespace DeclarativeUI
{
struct SShared;
}

// One opening of the menu, with its reopenings after deletions.
struct SVelocityMenuState
{
    // In menu order, parallel to mRows.
    std::vector<VelocityCurveFiles::SCurveEntry> mEntries;
    std::vector<std::unique_ptr<VelocityCurvePopupItem>> mRows;
    int mRowHeight = 0;
    bool mDeleteRequested = false;
};

class BrowsableVelocityEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kHeader = "Velocity Curve Presets";
    static constexpr const char* kSaveAs = "Save As";
    static constexpr int kRowHeight = 52;

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    explicit BrowsableVelocityEditor(const std::string& name);
    ~BrowsableVelocityEditor() override;

    // Throws CException when either child is missing or of another class.
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    void RescanCurveFiles();
    void LoadCurveAt(size_t index);
    void OpenSaveDialog();
    // The name prompt with this name in its field and this message above it.
    void OpenSaveDialog(const std::string& name, const std::string& message);
    // The prompt's answer: false keeps it open, with the reason in problem.
    bool SaveVelocityCurveFile(const std::string& name, std::string& problem);

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    void SetDialogPresenter(std::shared_ptr<IDialogPresenter> presenter) { mDialogPresenter = std::move(presenter); }
    // Where the curves lie; the installation's and the user's folders unless set.
    void SetFolders(const VelocityCurveFiles::SFolders& folders);
    void SetColours(juce::Colour text, juce::Colour hover);

    const std::vector<VelocityCurveFiles::SCurveEntry>& GetCurves() const { return mCurves; }
    const std::string& GetCurrentCurveName() const { return mCurrentCurveName; }
    int GetCurrentCurveIndex() const { return mCurrentCurveIndex; }
    DeprecatedVelocityCurveEditor* GetCurveEditor() const { return mCurveEditor; }

private:
    void OpenMenu();
    void ShowMenu(const std::shared_ptr<SVelocityMenuState>& state);
    void OnMenuChosen(const std::shared_ptr<SVelocityMenuState>& state, int chosen);
    bool WriteCurve(const std::string& name);
    VelocityCurveFiles::SFolders Folders() const;

    DeprecatedVelocityCurveEditor* mCurveEditor = nullptr;
    juce::Component::SafePointer<Button> mListButton;
    std::vector<VelocityCurveFiles::SCurveEntry> mCurves;
    std::string mCurrentCurveName;
    int mCurrentCurveIndex = -1;
    float mItemHeightRatio = 0.0f;
    juce::Colour mBrowserTextColour{0x00000000u};
    juce::Colour mBrowserHoverColour{0x00000000u};
    bool mFoldersSet = false;
    VelocityCurveFiles::SFolders mFolders;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
    // The catalogue gives the dialogs' presenter; without one the editor asks nothing.
    std::shared_ptr<IDialogPresenter> mDialogPresenter;
};
} // namespace JuceKelvoraLib
