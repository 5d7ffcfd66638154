// The typed value of the text style: an editor over the slider, shown by a double click while
// the slider is the modal component (no loop runs), applied on Return, dropped on Escape, on
// losing the focus and on a click elsewhere.

#include "jucekelvoralib/src/widgets/controls/Slider.h"

#include "basictools/Log.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace JuceKelvoraLib
{
using DeclarativeUI::kCurrentParamId;

namespace
{
// The number the text begins with, in the C locale: a typed "440.37" stays 440.37 whatever
// decimal separator the host's locale has.
template <class T>
T TypedNumber(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    T value{};
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range)
        throw std::out_of_range("the typed value " + text + " is out of range");
    if (result.ec != std::errc())
        throw std::invalid_argument("the typed value " + text + " is not a number");
    return value;
}
} // namespace

void Slider::ShowTextEditor(bool show)
{
    if (mTextEditor == nullptr)
        return;
    const juce::Colour unset(DeclarativeUI::kUnsetColour);
    if (show)
    {
        if (mFocusedBgColour != unset)
            mTextEditor->setColour(juce::TextEditor::backgroundColourId, mFocusedBgColour);
        mTextEditor->setText(GetValueText(kCurrentParamId), false);
        mTextEditor->setVisible(true);
        mTextEditor->addListener(this);
        if (!isCurrentlyModal(false))
            enterModalState(false);
        mTextEditor->grabKeyboardFocus();
        mTextEditor->setCaretVisible(true);
        return;
    }
    if (mFocusedBgColour != unset)
        mTextEditor->setColour(juce::TextEditor::backgroundColourId, mBgColour);
    if (isCurrentlyModal(false))
        exitModalState(0);
    mTextEditor->removeListener(this);
    mTextEditor->setVisible(false);
    mTextEditor->setCaretVisible(false);
}

void Slider::textEditorTextChanged(juce::TextEditor& /*editor*/)
{
}

void Slider::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    juce::Component::SafePointer<juce::Component> self(this);
    const std::string text = editor.getText().toStdString();
    try
    {
        float value = 0.0f;
        if (mNbDiscreteValues > 0)
        {
            const int index = std::max(TypedNumber<int>(text) - mDiscreteValueOffset, 0);
            value = mNbDiscreteValues == 1 ? 0.0f
                                           : static_cast<float>(index) / static_cast<float>(mNbDiscreteValues - 1);
        }
        else
        {
            value = NormalisedOfPlain(TypedNumber<float>(text));
        }
        // A parameter value: shown reversed on a reversed slider.
        SetNormalizedValue(DisplayValueOf(value));
    }
    catch (const std::exception& e)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Slider.cpp:", __LINE__, " [ textEditorReturnKeyPressed ] ",
                              getName().toStdString(), ": ", e.what());
    }
    if (self != nullptr)
        ShowTextEditor(false);
}

void Slider::textEditorEscapeKeyPressed(juce::TextEditor& /*editor*/)
{
    ShowTextEditor(false);
}

void Slider::textEditorFocusLost(juce::TextEditor& /*editor*/)
{
    ShowTextEditor(false);
}

void Slider::inputAttemptWhenModal()
{
    if (mTextEditor != nullptr && mTextEditor->isVisible())
        ShowTextEditor(false);
}
} // namespace JuceKelvoraLib
