#pragma once

// How a widget asks the user for a name or a confirmation: asynchronously, so that no modal
// loop runs inside a mouse handler; tests put a presenter of their own in its place.

#include <functional>
#include <memory>
#include <string>

namespace juce
{
class Component;
}

namespace JuceKelvoraLib
{
// A prompt with one text field.
struct SNamePrompt
{
    std::string mTitle;
    std::string mMessage;
    std::string mFieldName;
    std::string mText;
    int mMaxLength = 0;
    int mWidth = 0;
    int mHeight = 0;
};

class IDialogPresenter
{
public:
    // Receives the typed text; false keeps the prompt open with that text, showing problem in
    // place of the message when the answer gave one.
    using NameAnswer = std::function<bool(const std::string& text, std::string& problem)>;

    virtual ~IDialogPresenter() = default;
    // Shows the prompt over target; onOk runs for each Ok, never after Cancel.
    virtual void AskName(juce::Component& target, const SNamePrompt& prompt, NameAnswer onOk) = 0;
    // onYes runs only when the user agrees.
    virtual void Confirm(juce::Component& target, const std::string& title, const std::string& message,
                         std::function<void()> onYes) = 0;
};
} // namespace JuceKelvoraLib
