/*
 * Shows name prompts and yes/no questions as asynchronous JUCE alert windows. Each call returns at
 * once, and the answer arrives later in a modal callback, which first checks that the target
 * component still exists. A refused name leads to a new prompt built from the old one, so a prompt
 * can go round several times before it ends.
 */
#include "jucekelvoralib/src/Support/DialogPresenter.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
constexpr int kOk = 1;

// Has to be held by a shared_ptr: AskName takes a weak reference to itself, and without an owner
// that reference is empty and a refused name would not be asked for again.
class AlertPresenter : public IDialogPresenter, public std::enable_shared_from_this<AlertPresenter>
{
public:
    void AskName(juce::Component& target, const SNamePrompt& prompt, NameAnswer onOk) override
    {
        auto* window = new juce::AlertWindow(juce::String::fromUTF8(prompt.mTitle.c_str()),
                                             juce::String::fromUTF8(prompt.mMessage.c_str()),
                                             juce::MessageBoxIconType::NoIcon, &target);
        window->addTextEditor(prompt.mFieldName, juce::String::fromUTF8(prompt.mText.c_str()));
        // 0 leaves the text length unlimited.
        if (prompt.mMaxLength > 0)
            if (juce::TextEditor* field = window->getTextEditor(prompt.mFieldName))
                field->setInputRestrictions(prompt.mMaxLength);
        window->addButton("Ok", kOk, juce::KeyPress(juce::KeyPress::returnKey));
        window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
        // The requested size can enlarge the window but not shrink it: 400 x 100 asked of a 300 x
        // 150 window gives 400 x 150. Both values must be positive to count.
        if (prompt.mWidth > 0 && prompt.mHeight > 0)
            window->setSize(std::max(window->getWidth(), prompt.mWidth), std::max(window->getHeight(), prompt.mHeight));
        window->centreAroundComponent(&target, window->getWidth(), window->getHeight());
        juce::Component::SafePointer<juce::Component> targetRef(&target);
        juce::Component::SafePointer<juce::AlertWindow> windowRef(window);
        std::weak_ptr<AlertPresenter> self = weak_from_this();
        window->enterModalState(
            true, juce::ModalCallbackFunction::create([self, targetRef, windowRef, prompt, onOk](int result) {
                if (result != kOk || windowRef == nullptr || targetRef == nullptr)
                    return;
                SNamePrompt again = prompt;
                again.mText = windowRef->getTextEditorContents(prompt.mFieldName).toStdString();
                std::string problem;
                // Starts as true so that an answer that throws ends the prompt: the failure is
                // logged and done keeps this value.
                bool done = true;
                LoggedFailureOf("name prompt", "Ok", [&] { done = onOk(again.mText, problem); });
                if (done)
                    return;
                // Without a problem text the message shown last stays, which may be the problem of
                // an earlier round.
                if (!problem.empty())
                    again.mMessage = problem;
                // Re-shown once the dismissed window is gone.
                juce::MessageManager::callAsync([self, targetRef, again, onOk] {
                    // Presenter and target are checked again, since either may have been destroyed
                    // between posting this call and running it.
                    if (const std::shared_ptr<AlertPresenter> presenter = self.lock())
                        if (targetRef != nullptr)
                            presenter->AskName(*targetRef, again, onOk);
                });
            }),
            true);
    }

    void Confirm(juce::Component& target, const std::string& title, const std::string& message,
                 std::function<void()> onYes) override
    {
        juce::Component::SafePointer<juce::Component> targetRef(&target);
        juce::AlertWindow::showOkCancelBox(
            juce::MessageBoxIconType::QuestionIcon, juce::String::fromUTF8(title.c_str()),
            juce::String::fromUTF8(message.c_str()), "Yes", "No", &target,
            juce::ModalCallbackFunction::create([targetRef, onYes](int result) {
                // "No" gives 0. The target may have been deleted while the box was open, and then
                // the agreement is dropped.
                if (result != 0 && targetRef != nullptr && onYes)
                    LoggedFailureOf("confirmation", "Yes", [&] { onYes(); });
            }));
    }
};
} // namespace

std::shared_ptr<IDialogPresenter> AlertDialogPresenter()
{
    return std::make_shared<AlertPresenter>();
}
} // namespace JuceKelvoraLib
