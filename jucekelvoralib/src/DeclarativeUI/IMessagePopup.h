#pragma once

// The layout's "MessagePopup" as widgets use it to ask a question or report a failure: they
// find the component by name and reach it through this interface, so that they need nothing of
// the dialogs built above them.

#include <cstddef>
#include <functional>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
class SmartComponent;

class IMessagePopup
{
public:
    static constexpr size_t kButtonSlots = 3;

    virtual ~IMessagePopup() = default;

    // The reset form of every question: title "Info", no message, button 0 "Ok", buttons 1
    // and 2 empty and hidden; each button does nothing but close the popup.
    virtual void ShowInfo() = 0;
    virtual void SetTitleText(const std::string& text) = 0;
    // Sets the message and lays it out in the popup's width.
    virtual void SetMessage(const std::string& text) = 0;
    virtual SmartComponent& GetMessageComponent() = 0;
    // Button index (0 to 2) shows the text; a click runs the action, then closes the popup
    // when asked to. A higher index throws std::out_of_range.
    virtual void SetButton(size_t index, const std::string& text, std::function<bool()> action, bool visible,
                           bool closesPopup) = 0;
    // true: a click on the darkened background leaves the popup open.
    virtual void SetIgnoreBackgroundClick(bool ignore) = 0;
    // Runs when a click on the background closes the popup unanswered, until the next setup.
    virtual void SetDismissAction(std::function<void()> action) = 0;
    virtual void OpenComponent(const std::string& effect) = 0;
    virtual void CloseComponent(const std::string& effect) = 0;
};

// The popup opened on a message with its title and an "Ok" that closes it.
inline void ShowMessageWithOk(IMessagePopup& popup, const std::string& title, const std::string& text)
{
    popup.ShowInfo();
    popup.SetTitleText(title);
    popup.SetMessage(text);
    popup.SetButton(0, "Ok", nullptr, true, true);
    popup.OpenComponent(std::string());
}
} // namespace JuceKelvoraLib::DeclarativeUI
