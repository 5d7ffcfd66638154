#pragma once

// The general dialog: a description at the top, rows of labelled one-line editors and a
// right-aligned row of buttons whose callbacks decide whether it ends. It shows in a window
// of its own, over a transparent panel that covers its parent when a layout holds it. Shown
// modally, it returns at once and hands its result to a callback: no loop nests inside the
// host's event handling.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// Defers the teardown of a non-modal dialog past the window's visibility notification.
class CloseNonModalMessage : public juce::Message
{
};

class KelvoraDialog : public DeclarativeUI::SmartComponent,
                      public juce::ComboBox::Listener,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener,
                      public juce::ComponentListener,
                      public juce::MessageListener
{
public:
    // true accepts: a modal dialog ends with the button's index.
    using Callback = std::function<bool(KelvoraDialog*)>;
    // The index of the accepting button, or -1 when the dialog was closed.
    using ResultCallback = std::function<void(int)>;

    static constexpr int kDescriptionMargin = 10;
    static constexpr int kButtonGap = 20;
    static constexpr int kSpacing = 5;
    static constexpr int kButtonRowHeight = 32;
    static constexpr int kButtonWidth = 80;
    static constexpr juce::uint32 kWindowColour = 0xFF27272Du;

    // The window that shows the dialog while it is shown.
    class TempDialog : public juce::DialogWindow
    {
    public:
        TempDialog(KelvoraDialog& dialog, juce::Colour background);
        void paint(juce::Graphics& graphics) override;
        void closeButtonPressed() override;

    private:
        KelvoraDialog& mDialog;
    };

    KelvoraDialog(std::string name, int width, int height, juce::Component* centreAround, bool alwaysOnTop);
    ~KelvoraDialog() override;

    // The element "dialog": "window-title" required; "padding-w", "comp-h", "edit-length",
    // "darkening-parent" and "modal" optional.
    static KelvoraDialog* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // Height -1: the dialog's height less the margins and the button row.
    virtual void SetDescription(const juce::String& text, int height = -1);
    // The text in bold red in place of the description.
    virtual void ShowError(const juce::String& text, bool okEnabled);
    void AddButton(const juce::String& text, Callback callback);
    void AddTextEditor(std::string name, std::string labelText, std::string initialText, int height, int maxLength,
                       Callback callback, bool skipNameCheck);

    // Shows the dialog modally and returns at once; the result goes to onResult (may be empty)
    // once the values are collected and the window is gone.
    void ShowTempDialog(ResultCallback onResult);
    void OpenComponent(const std::string& effect) override;
    void CloseComponent(const std::string& effect) override;

    // The value collected from the editor of that name; "" and a log line for another name.
    std::string GetAttributeValue(const std::string& name);
    void CollectValues();

    void buttonClicked(juce::Button* button) override;
    virtual void OnTextEditorEvent(juce::TextEditor& editor);
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void componentVisibilityChanged(juce::Component& component) override;
    void handleMessage(const juce::Message& message) override;
    void comboBoxChanged(juce::ComboBox*) override {}

    void visibilityChanged() override;
    void childBoundsChanged(juce::Component* child) override;
    void resized() override;
    void UpdateAfterChildrenLoading() override;
    bool RegisterSignalImpl(const std::string& name) override;

    bool IsModal() const { return mModal; }
    void SetModal(bool modal) { mModal = modal; }
    const std::string& GetTitle() const { return mTitle; }
    void SetTitle(const std::string& title) { mTitle = title; }
    int GetEditLength() const { return mEditLength; }
    void SetEditLength(int length) { mEditLength = length; }
    int GetRowIndent() const { return mRowIndent; }
    float GetContentHeight() const { return mContentHeight; }
    juce::Label& GetDescription() { return mDescription; }
    size_t GetButtonCount() const { return mButtons.size(); }
    juce::TextButton* GetButton(size_t index) const { return mButtons.at(index).mButton.get(); }
    size_t GetTextEditorCount() const { return mTextEditors.size(); }
    juce::TextEditor* GetTextEditor(size_t index) const { return mTextEditors.at(index).mEditor.get(); }
    bool SkipsNameCheck(size_t index) const { return mSkipNameCheck.at(index); }
    juce::Label* GetEditorLabel(size_t index) const { return mLabels.at(index).get(); }
    TempDialog* GetWindow() const { return mWindow.get(); }
    // The window is centred around it; null centres it on the screen.
    void SetCentreAround(juce::Component* component) { mCentreAround = component; }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }

protected:
    // Runs a callback at the event boundary: empty accepts, a throw is logged and refuses.
    bool RunCallback(const Callback& callback, const char* where);
    // Removes the window and hides the panel and the dialog (the end of a showing).
    void TearDownWindow();
    void ShowWindow(juce::Colour background);

    struct SButton
    {
        std::unique_ptr<juce::TextButton> mButton;
        Callback mCallback;
    };
    struct SEditor
    {
        std::unique_ptr<juce::TextEditor> mEditor;
        Callback mCallback;
    };

    int mRowIndent = 100;
    bool mModal = true;
    std::string mTitle;
    int mBaseWidth;
    int mBaseHeight;
    std::vector<SButton> mButtons;
    juce::Label mDescription{"DialogDescription", juce::String()};
    int mEditLength = 128;
    std::vector<SEditor> mTextEditors;
    std::vector<bool> mSkipNameCheck;
    std::vector<std::unique_ptr<juce::Label>> mLabels;
    std::vector<juce::Component*> mRows;
    juce::Component* mCentreAround;
    float mContentHeight = -1.0f;
    std::unordered_map<std::string, std::string> mValues;
    std::unique_ptr<TempDialog> mWindow;
    DeclarativeUI::SmartComponent* mParentComponent = nullptr;
    DeclarativeUI::SmartComponent mTransparentPanel;
    bool mAlwaysOnTop;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mCloseSignal;
};
} // namespace JuceKelvoraLib
