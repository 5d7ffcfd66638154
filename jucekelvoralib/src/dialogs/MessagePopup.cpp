#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include "jucekelvoralib/src/DeclarativeUI/WidgetFactories.h"

namespace JuceKelvoraLib
{
namespace
{
constexpr int kTitleHeight = 30;
constexpr int kButtonHeight = 30;
constexpr int kButtonWidth = 80;
constexpr int kMargin = 10;
} // namespace

MessagePopup::MessagePopup(const std::string& name)
    : SmartComponent(name), mTitle(std::make_unique<SmartComponent>(name + " Title")),
      mMessage(std::make_unique<SmartComponent>(name + " Message"))
{
    addAndMakeVisible(*mTitle);
    addAndMakeVisible(*mMessage);
}

MessagePopup::~MessagePopup() = default;

void MessagePopup::ShowInfo(const std::string& title, const std::string& message)
{
    for (auto& button : mButtons)
        removeChildComponent(button.get());
    mButtons.clear();
    mButtons.push_back(std::make_unique<SmartComponent>("Ok"));
    mButtons.back()->SetText("Ok");
    addAndMakeVisible(*mButtons.back());
    SetTitleText(title);
    SetMessageText(message);
    SetMessage();
}

void MessagePopup::SetTitleText(const std::string& text)
{
    mTitleText = text;
    mTitle->SetText(text);
}

void MessagePopup::SetMessageText(const std::string& text)
{
    mMessageText = text;
    mMessage->SetText(text);
}

void MessagePopup::SetMessage()
{
    LayoutChildren();
}

void MessagePopup::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int width = getWidth();
    const int height = getHeight();
    mTitle->setBounds(kMargin, kMargin, std::max(0, width - 2 * kMargin), kTitleHeight);
    const int messageTop = kMargin + kTitleHeight;
    mMessage->setBounds(kMargin, messageTop, std::max(0, width - 2 * kMargin),
                        std::max(0, height - messageTop - kButtonHeight - 2 * kMargin));
    int x = width - kMargin;
    for (auto& button : mButtons)
    {
        x -= kButtonWidth;
        button->setBounds(x, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
        x -= kMargin;
    }
}

namespace DeclarativeUI
{
SmartComponent* CreateMessagePopup(const SWidgetArgs& args)
{
    return new MessagePopup(args.mComponentName);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
