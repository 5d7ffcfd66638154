#pragma once

// The popup a layout names "MessagePopup": a title, a message and its buttons. The editor
// shows build errors and warnings in it when the layout has one. It opens as a top-level over
// its parent: the darkened panel below it takes the clicks meant for the editor until a
// button closes it.

#include "jucekelvoralib/src/DeclarativeUI/IBuildErrorPopup.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/widgets/KTopLevelComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class MessagePopup : public KTopLevelComponent,
                     public DeclarativeUI::IBuildErrorPopup,
                     public DeclarativeUI::IMessagePopup
{
public:
    explicit MessagePopup(const std::string& name);
    ~MessagePopup() override;

    // The reset form of every question: title "Info", no message, button 0 "Ok", buttons 1
    // and 2 empty and hidden; each button does nothing but close the popup.
    void ShowInfo() override;
    // An information message: the title, the message and one "Ok" button.
    void ShowInfo(const std::string& title, const std::string& message);

    DeclarativeUI::SmartComponent& GetTitleComponent() { return *mTitle; }
    DeclarativeUI::SmartComponent& GetMessageComponent() override { return *mMessage; }
    const std::string& GetTitleText() const { return mTitleText; }
    const std::string& GetMessageText() const { return mMessageText; }
    void SetTitleText(const std::string& text) override;
    void SetMessageText(const std::string& text);
    // Lays the message out in the popup's width.
    void SetMessage();
    void SetMessage(const std::string& text) override
    {
        SetMessageText(text);
        SetMessage();
    }

    size_t GetButtonCount() const { return mButtons.size(); }
    // Null past the last button.
    DeclarativeUI::SmartComponent* GetButton(size_t index) const
    {
        return index < mButtons.size() ? mButtons[index].get() : nullptr;
    }
    // Button index (0 to 2, added when missing) shows the text; a click runs the action, then
    // closes the popup when asked to, whatever the action answered. An action's failure is
    // logged and leaves the popup open. A higher index throws std::out_of_range.
    void SetButton(size_t index, const std::string& text, std::function<bool()> action, bool visible,
                   bool closesPopup) override;

    // Shows the check box with the text; a click on one of the listed buttons while it is
    // ticked runs the callback after the button's action, before the popup closes.
    // ShowInfo() hides and empties it again.
    void SetCheckbox(const std::string& text, std::function<bool()> callback, std::vector<size_t> buttons);
    juce::ToggleButton& GetCheckbox() { return *mCheckbox; }

    // Kept open when a click falls outside its buttons.
    void SetStayOpenOnOutsideClick(bool stay) override { mStayOpenOnOutsideClick = stay; }
    bool GetStayOpenOnOutsideClick() const { return mStayOpenOnOutsideClick; }

    // The failed build: an information popup without its "Ok" button, kept open, shown.
    void ShowBuildError(const std::string& title, const std::string& text) override;

    void LayoutChildren() override;
    // Opens over the parent; a popup whose parent was never prepared as a top-level's (a
    // hand-built tree) is prepared first.
    void OpenComponent(const std::string& effect) override;
    void CloseComponent(const std::string& effect) override { KTopLevelComponent::CloseComponent(effect); }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

private:
    struct SButtonAction
    {
        std::function<bool()> mAction;
        bool mClosesPopup = true;
    };
    void ClearButtons();
    void ClearCheckbox();

    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::unique_ptr<DeclarativeUI::SmartComponent> mMessage;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mButtons;
    std::vector<SButtonAction> mActions;
    std::unique_ptr<juce::ToggleButton> mCheckbox;
    std::function<bool()> mCheckboxCallback;
    std::vector<size_t> mCheckboxButtons;
    std::string mTitleText;
    std::string mMessageText;
    bool mStayOpenOnOutsideClick = false;
};
} // namespace JuceKelvoraLib
