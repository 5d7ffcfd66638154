#pragma once

// A dialog presenter that records the prompts and confirmations it is handed and answers them
// when the test says, as the toolkit would after the user's click.

#include "jucekelvoralib/src/Support/DialogPresenter.h"

#include <functional>
#include <string>
#include <utility>

namespace DialogTest
{
class RecordingDialogPresenter : public JuceKelvoraLib::IDialogPresenter
{
public:
    void AskName(juce::Component& target, const JuceKelvoraLib::SNamePrompt& prompt, NameAnswer onOk) override
    {
        mTarget = &target;
        mPrompt = prompt;
        mOnOk = std::move(onOk);
        ++mPromptCount;
    }
    void Confirm(juce::Component&, const std::string& title, const std::string& message,
                 std::function<void()> onYes) override
    {
        mConfirmTitle = title;
        mConfirmMessage = message;
        mOnYes = std::move(onYes);
        ++mConfirmCount;
    }
    // Ok with this text: true when the prompt closed; a refusal's reason goes to mProblem.
    bool Ok(const std::string& text)
    {
        mProblem.clear();
        if (!mOnOk)
            return false;
        const bool closed = mOnOk(text, mProblem);
        if (closed)
            mOnOk = nullptr;
        return closed;
    }
    void Yes()
    {
        auto onYes = std::move(mOnYes);
        mOnYes = nullptr;
        if (onYes)
            onYes();
    }

    juce::Component* mTarget = nullptr;
    JuceKelvoraLib::SNamePrompt mPrompt;
    NameAnswer mOnOk;
    std::string mProblem;
    int mPromptCount = 0;
    std::string mConfirmTitle;
    std::string mConfirmMessage;
    std::function<void()> mOnYes;
    int mConfirmCount = 0;
};
} // namespace DialogTest
