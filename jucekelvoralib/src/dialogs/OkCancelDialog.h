#pragma once

// The dialog that asks for a confirmation or a name: a description, optional editor rows and
// three buttons, a normally hidden "Don't show this again", "Cancel" and "Ok". "Ok" accepts
// only when every row not exempt passes the name check; it stays disabled while the error
// shows, until the user types again.

#include "jucekelvoralib/src/dialogs/KelvoraDialog.h"

namespace JuceKelvoraLib
{
class OkCancelDialog : public KelvoraDialog
{
public:
    // The buttons' indices, which are also the modal results.
    static constexpr int kDontShowAgain = 0;
    static constexpr int kCancel = 1;
    static constexpr int kOk = 2;

    // Empty texts take "Ok", "Cancel" and "Don't show this again".
    OkCancelDialog(std::string name, juce::String description, Callback okCallback, std::string okText,
                   std::string cancelText, bool showDontShowAgain, Callback dontShowAgainCallback,
                   std::string dontShowAgainText);

    // The element "okcanceldialog": "window-title" required, "label" the description.
    static OkCancelDialog* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void ShowError(const juce::String& text, bool okEnabled) override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;

    juce::TextButton& GetOkButton() const { return *GetButton(kOk); }
    juce::TextButton& GetCancelButton() const { return *GetButton(kCancel); }

private:
    void EnableOk();
};
} // namespace JuceKelvoraLib
