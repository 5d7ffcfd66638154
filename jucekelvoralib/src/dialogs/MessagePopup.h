#pragma once

// The popup a layout names "MessagePopup": a title, a message and its buttons. The editor
// shows build errors and warnings in it when the layout has one.

#include "jucekelvoralib/src/DeclarativeUI/IBuildErrorPopup.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class MessagePopup : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IBuildErrorPopup,
                     private DeclarativeUI::ISmartComponentListener
{
public:
    explicit MessagePopup(const std::string& name);
    ~MessagePopup() override;

    // An information message: the title, the message and one "Ok" button.
    void ShowInfo(const std::string& title, const std::string& message);

    DeclarativeUI::SmartComponent& GetTitleComponent() { return *mTitle; }
    DeclarativeUI::SmartComponent& GetMessageComponent() { return *mMessage; }
    const std::string& GetTitleText() const { return mTitleText; }
    const std::string& GetMessageText() const { return mMessageText; }
    void SetTitleText(const std::string& text);
    void SetMessageText(const std::string& text);
    // Lays the message out in the popup's width.
    void SetMessage();

    size_t GetButtonCount() const { return mButtons.size(); }
    // Null past the last button.
    DeclarativeUI::SmartComponent* GetButton(size_t index) const
    {
        return index < mButtons.size() ? mButtons[index].get() : nullptr;
    }
    // Button index (added when missing) shows the text; a click runs the action, then closes
    // the popup when asked to. An action's failure is logged and leaves the popup open.
    void SetButton(size_t index, const std::string& text, std::function<bool()> action, bool visible,
                   bool closesPopup);

    // Kept open when a click falls outside its buttons.
    void SetStayOpenOnOutsideClick(bool stay) { mStayOpenOnOutsideClick = stay; }
    bool GetStayOpenOnOutsideClick() const { return mStayOpenOnOutsideClick; }

    // The failed build: an information popup without its "Ok" button, kept open, shown.
    void ShowBuildError(const std::string& title, const std::string& text) override;

    void LayoutChildren() override;

private:
    struct SButtonAction
    {
        std::function<bool()> mAction;
        bool mClosesPopup = true;
    };
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void ClearButtons();

    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::unique_ptr<DeclarativeUI::SmartComponent> mMessage;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mButtons;
    std::vector<SButtonAction> mActions;
    std::string mTitleText;
    std::string mMessageText;
    bool mStayOpenOnOutsideClick = false;
};
} // namespace JuceKelvoraLib
