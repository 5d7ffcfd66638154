#pragma once

// The parameter-name field of the Utilities tab: while the author types, a list under the
// field offers the parameter names (of the loaded instrument) that contain the typed text,
// letter case aside. The list is offered only once the tab's check found one instrument for
// the whole pack; before that a click tells the author to run it. Message thread only.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/TypeaheadPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
class TypeaheadEditor : public juce::Component,
                        public juce::TextEditor::Listener,
                        public juce::KeyListener,
                        public juce::Timer,
                        public ObserverSoundDesigner
{
public:
    static constexpr int kTimerMs = 200;
    static constexpr int kMaxVisibleRows = 15;
    static constexpr float kPopupWidthFactor = 2.5f;

    TypeaheadEditor(SoundDesignerModeController& controller, const std::string& textWhenEmpty);
    ~TypeaheadEditor() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void textEditorTextChanged(juce::TextEditor&) override;
    // The key listener's form, for the text editor's keys; the component's own stays as it is.
    using juce::Component::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void timerCallback() override;
    void OnPresetListChanged() override {}
    void OnStateChanged(const int& activeTab) override;

    // Filters the candidates by the text and opens, updates or closes the list.
    void ShowMenu();

    juce::TextEditor& GetTextEditor() { return mTextEditor; }
    TypeaheadPopupMenu* GetPopup() const { return mPopup.get(); }
    const std::vector<std::string>& GetMatches() const { return mMatches; }
    // Whether the process is in front; on Linux JUCE says so only once one of its windows
    // took the keyboard focus.
    void SetForegroundCheck(std::function<bool()> check) { mIsForeground = std::move(check); }

    // The part whose parameter names are offered (0: every part).
    int32_t mParameterListIndex = 1;

private:
    // The list goes, the timer stops and the global mouse listener is removed.
    void CloseAll();
    void Choose(const std::string& text);
    void TakeParameterNames();

    std::vector<std::string> mMatches;
    std::unique_ptr<TypeaheadPopupMenu> mPopup;
    std::vector<std::string> mCandidates;
    juce::TextEditor mTextEditor;
    SoundDesignerModeController* mController;
    std::string mCheckFirstMessage = "Press Check ! The instrument must be the same for all presets";
    std::function<bool()> mIsForeground;
    // A press anywhere while the list is open: one outside the field and the list closes it.
    // A listener of its own, so that a press in the field, which the field's listener hears
    // too, is handled once.
    class PressesAnywhere : public juce::MouseListener
    {
    public:
        explicit PressesAnywhere(TypeaheadEditor& owner) : mOwner(owner) {}
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        TypeaheadEditor& mOwner;
    };
    PressesAnywhere mPressesAnywhere{*this};
    bool mListeningGlobally = false;
    bool mTakingPreset = false;
};
} // namespace JuceKelvoraLib::SoundDesignManager
