#pragma once

// The tutorial being authored: its document, its steps mirrored from the "screen" elements,
// the current step, the live components it highlights and the views that follow it. While
// component picking is on, a click on a named component of the editor adds it to the current
// step or takes it out again. Message thread only.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoSpellDictionaries.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneSelection.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace JuceKelvoraLib
{
class IPresetManager;
class TutorialAction;

namespace DeclarativeUI
{
struct SShared;
}

namespace TutoEditor
{
// One text block of a step; style is a number of the tutorial text-style table.
struct TutoSubstep
{
    std::string text;
    int32_t style = 2;
};

struct TutoStep
{
    // Identifies the step for selection and removal; unique among the steps.
    int32_t index = 0;
    std::vector<std::string> components;
    std::vector<std::string> listeners;
    // The step's "screen" element; null once removed.
    XmlTools::Node* node = nullptr;
    std::vector<TutoSubstep> substeps;
    juce::Component::SafePointer<TutoZoneSelection> zoneSelection;
    // In the zone selection's coordinates: file values times its scale.
    juce::RectangleList<int> zones;
    // The file's zones past those the selection can show, in file values: written back after the
    // others, so that opening and saving a step loses none.
    std::vector<juce::Rectangle<int>> zonesBeyondLimit;
    std::string title;
    std::string preset;
};

// A view that follows the model. Not owned by the controller, and not deleted through it.
class TutoCompObserver
{
public:
    virtual void Update() = 0;

protected:
    ~TutoCompObserver() = default;
};

class TutoEditorController : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::SmartComponent
{
public:
    using StepList = std::list<TutoStep>;
    using SmartComponent = DeclarativeUI::SmartComponent;
    // Files above this size are refused, as the tutorial reader refuses them.
    static constexpr uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    TutoEditorController(IPresetManager* presetManager, TutorialAction* tutorialAction,
                         TutoZoneSelection* zoneSelection, DeclarativeUI::SShared& shared,
                         const DictionaryFinder& findDictionary = FindSpellDictionary);
    ~TutoEditorController() override;
    TutoEditorController(const TutoEditorController&) = delete;
    TutoEditorController& operator=(const TutoEditorController&) = delete;

    // ---- Observers, called in registration order ----
    void AddObserver(TutoCompObserver* observer);
    void RemoveObserver(TutoCompObserver* observer);
    void NotifyObservers();

    // ---- Steps ----
    void RefreshHighlights();
    void AddStep();
    void MoveStepUp();
    void MoveStepDown();
    void SelectStep(int index);
    void RemoveStep(int index);
    // Does not notify.
    void RemoveSubstep(TutoStep& step, int i);
    // The model only: the save writes the title into the step's "title" attribute, if any.
    void SetStepTitle(TutoStep& step, const char* text);

    // ---- The file ----
    // False when the file is missing (nothing changes) or cannot be loaded (the editor is then
    // empty); GetLastError tells why.
    bool LoadTutorialFile(const std::string& path);
    // False when nothing is loaded, the file is missing (a save never creates it) or the write
    // failed (the file is left as it was).
    bool SaveTutorial();
    // Empties the model in place and tells the observers.
    void Unload();
    const std::string& GetLastError() const { return mLastError; }

    // ---- Listener ----
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    // ---- State ----
    StepList& GetSteps() { return mSteps; }
    const StepList& GetSteps() const { return mSteps; }
    // Null when there is no current step.
    TutoStep* GetCurrentStep() { return mCurrentStep == mSteps.end() ? nullptr : &*mCurrentStep; }
    bool IsLoaded() const { return mLoaded; }
    bool IsComponentSelection() const { return mComponentSelection; }
    void SetComponentSelection(bool on) { mComponentSelection = on; }
    const std::string& GetFilePath() const { return mFilePath; }
    // The loaded document is saved to this file from now on (a copy of it the caller made).
    void MoveFilePath(const std::string& path) { mFilePath = path; }
    DeclarativeUI::SShared& GetShared() const { return mShared; }
    // -1 when the file is not among the tutorial action's tutorials.
    int GetTutoIndex() const { return mTutoIndex; }
    std::vector<SmartComponent*> GetHighlighted() const;
    XmlTools::Document& GetDocument() { return mDocument->mDocument; }
    XmlTools::Node* GetRootNode() const { return mDocument->mRoot; }
    std::vector<std::string>& GetSpellWarnings() { return mSpellWarnings; }
    // Null when the dictionaries are missing.
    Hunspell* GetSpellChecker() const { return mSpellChecker.get(); }
    const SpellDictionaries& GetSpellDictionaries() const { return mDictionaries; }
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    TutorialAction* GetTutorialAction() const { return mTutorialAction; }
    TutoZoneSelection* GetZoneSelection() const { return mZoneSelection.getComponent(); }

private:
    using Highlight = juce::Component::SafePointer<SmartComponent>;

    StepList::iterator FindStep(int index);
    void ShowZonesOf(const TutoStep& step);
    void ClearHighlights();
    bool IsHighlighted(const SmartComponent* component) const;
    // The zone selection's scale, 1 without one.
    float ZoneScale() const;
    int32_t NextIndex() const;
    // Reads the document's "screen" elements into steps; throws for a value it cannot read.
    StepList ReadSteps();
    bool FailLoad(const std::string& error);
    void WriteStep(TutoStep& step);

    IPresetManager* mPresetManager = nullptr;
    // The document with the text it was parsed from; its root is the "rootnode" element.
    std::unique_ptr<XmlTools::OwnedDocument> mDocument;
    TutorialAction* mTutorialAction = nullptr;
    juce::Component::SafePointer<TutoZoneSelection> mZoneSelection;
    StepList mSteps;
    std::vector<Highlight> mHighlighted;
    StepList::iterator mCurrentStep;
    std::string mFilePath;
    int mTutoIndex = -1;
    std::vector<std::string> mSpellWarnings;
    bool mLoaded = false;
    bool mComponentSelection = false;
    SpellDictionaries mDictionaries;
    std::unique_ptr<Hunspell> mSpellChecker;
    std::vector<TutoCompObserver*> mObservers;
    DeclarativeUI::SShared& mShared;
    std::string mLastError;
};
} // namespace TutoEditor
} // namespace JuceKelvoraLib
