#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

namespace JuceKelvoraLib
{
Tooltip::Tooltip()
{
    setAlwaysOnTop(true);
    // No drop shadow.
    setComponentEffect(nullptr);
}

void Tooltip::Show(const std::string& text, juce::Component& target)
{
    juce::AttributedString attributed;
    attributed.append(juce::String::fromUTF8(text.c_str()), juce::Font(TextTooltipManager::kBubbleFontHeight));
    attributed.setJustification(juce::Justification::centred);
    mLayout.createLayout(attributed, static_cast<float>(TextTooltipManager::kBubbleMaxWidth));
    // A hide scheduled for the previous component does not hide this one.
    mHideTime = 0;
    setPosition(&target);
    toFront(false);
    addToDesktop(kWindowFlags);
    setVisible(true);
    repaint();
}

void Tooltip::ScheduleHide(int delayMs)
{
    const uint32_t now = juce::Time::getMillisecondCounter();
    const uint32_t at = now + static_cast<uint32_t>(delayMs > 0 ? delayMs : 0);
    // 0 stands for no hide scheduled.
    mHideTime = at == 0 ? 1 : at;
    if (!isTimerRunning())
        startTimer(kHideCheckMs);
}

void Tooltip::getContentSize(int& width, int& height)
{
    width = static_cast<int>(mLayout.getWidth()) + kPadding;
    height = static_cast<int>(mLayout.getHeight()) + kPadding;
}

void Tooltip::paintContent(juce::Graphics& graphics, int width, int height)
{
    graphics.setColour(findColour(juce::TooltipWindow::textColourId));
    mLayout.draw(graphics, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

void Tooltip::timerCallback()
{
    if (mHideTime == 0 || juce::Time::getMillisecondCounter() < mHideTime)
        return;
    // Hidden at once: the desktop's fading animator would add its whole machinery to the
    // bundle for 150 ms of fading.
    stopTimer();
    mHideTime = 0;
    setVisible(false);
}
} // namespace JuceKelvoraLib
