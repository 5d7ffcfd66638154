/*
 * Asks for a name or a confirmation by building an OkCancelDialog and handing it to Show, which
 * owns the current dialog and retires the one before. The calls return without an answer; it comes
 * later through the callback given to the dialog's "Ok" button.
 */
#include "jucekelvoralib/src/dialogs/OkCancelDialogPresenter.h"

#include "jucekelvoralib/src/dialogs/OkCancelDialog.h"

namespace JuceKelvoraLib
{
namespace
{
constexpr int kDescriptionHeight = 50;
constexpr int kRowHeight = 25;
constexpr int kDefaultMaxLength = 128;

class DialogPresenter : public IDialogPresenter
{
public:
    void AskName(juce::Component& target, const SNamePrompt& prompt, NameAnswer onOk) override
    {
        // Copied because the callback runs after AskName has returned, when the prompt may be
        // gone.
        const std::string field = prompt.mFieldName;
        // When onOk refuses the name, its problem text is shown and "Ok" is disabled until the
        // user types. A refusal with an empty text shows nothing.
        auto ok = [onOk, field](KelvoraDialog* dialog) {
            std::string problem;
            if (onOk(dialog->GetAttributeValue(field), problem))
                return true;
            if (!problem.empty())
                dialog->ShowError(juce::String::fromUTF8(problem.c_str()), false);
            return false;
        };
        auto dialog = std::make_unique<OkCancelDialog>("NamePrompt", juce::String(), ok, std::string(), std::string(),
                                                       false, nullptr, std::string());
        if (prompt.mWidth > 0 && prompt.mHeight > 0)
            dialog->setSize(prompt.mWidth, prompt.mHeight);
        dialog->SetDescription(juce::String::fromUTF8(prompt.mMessage.c_str()), kDescriptionHeight);
        // A maximum length of 0 or less falls back to 128, while 40 stays 40.
        dialog->AddTextEditor(field, std::string(), prompt.mText, kRowHeight,
                              prompt.mMaxLength > 0 ? prompt.mMaxLength : kDefaultMaxLength, nullptr, false);
        Show(std::move(dialog), target, prompt.mTitle);
    }

    void Confirm(juce::Component& target, const std::string& title, const std::string& message,
                 std::function<void()> onYes) override
    {
        // An empty onYes is allowed: "Yes" then does nothing more than accept.
        auto yes = [onYes](KelvoraDialog*) {
            if (onYes)
                onYes();
            return true;
        };
        Show(std::make_unique<OkCancelDialog>("Confirmation", juce::String::fromUTF8(message.c_str()), yes, "Yes", "No",
                                              false, nullptr, std::string()),
             target, title);
    }

private:
    // One question at a time: a new one replaces the last, which is hidden by then.
    void Show(std::unique_ptr<OkCancelDialog> dialog, juce::Component& target, const std::string& title)
    {
        dialog->SetTitle(title);
        dialog->SetCentreAround(&target);
        // The last may be the one whose button asks this: it ends now and goes in a later message.
        if (mDialog != nullptr)
        {
            mDialog->CloseComponent(std::string());
            // The empty lambda exists to hold the old dialog: it is destroyed with the message,
            // once the present button callback has returned. A shared_ptr is used because
            // callAsync takes a std::function, which needs a copyable callable. The move also
            // leaves mDialog null.
            juce::MessageManager::callAsync([last = std::shared_ptr<OkCancelDialog>(std::move(mDialog))] {});
        }
        mDialog = std::move(dialog);
        mDialog->ShowTempDialog(nullptr);
    }

    std::unique_ptr<OkCancelDialog> mDialog;
};
} // namespace

std::shared_ptr<IDialogPresenter> OkCancelDialogPresenter()
{
    return std::make_shared<DialogPresenter>();
}
} // namespace JuceKelvoraLib
