#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include "jucekelvoralib/src/DeclarativeUI/WidgetFactories.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include <algorithm>
#include <stdexcept>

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
    : KTopLevelComponent(name, kDarkenParent | kCenterOnOpening), mTitle(std::make_unique<SmartComponent>(name + " Title")),
      mMessage(std::make_unique<SmartComponent>(name + " Message")), mCheckbox(std::make_unique<juce::ToggleButton>())
{
    addAndMakeVisible(*mTitle);
    addAndMakeVisible(*mMessage);
    mCheckbox->setName(name + " Checkbox");
    addChildComponent(*mCheckbox);
}

MessagePopup::~MessagePopup() { ClearButtons(); }

void MessagePopup::ClearButtons()
{
    for (auto& button : mButtons)
    {
        button->RemoveListener(this);
        removeChildComponent(button.get());
    }
    mButtons.clear();
    mActions.clear();
}

void MessagePopup::ClearCheckbox()
{
    mCheckbox->setVisible(false);
    mCheckbox->setButtonText(juce::String());
    mCheckbox->setToggleState(false, juce::dontSendNotification);
    mCheckboxCallback = nullptr;
    mCheckboxButtons.clear();
}

void MessagePopup::SetCheckbox(const std::string& text, std::function<bool()> callback, std::vector<size_t> buttons)
{
    mCheckbox->setButtonText(juce::String::fromUTF8(text.c_str()));
    mCheckbox->setToggleState(false, juce::dontSendNotification);
    mCheckboxCallback = std::move(callback);
    mCheckboxButtons = std::move(buttons);
    mCheckbox->setVisible(true);
    LayoutChildren();
}

void MessagePopup::ShowInfo()
{
    ClearButtons();
    ClearCheckbox();
    SetButton(0, "Ok", nullptr, true, true);
    SetButton(1, std::string(), nullptr, false, true);
    SetButton(2, std::string(), nullptr, false, true);
    SetStayOpenOnOutsideClick(false);
    SetTitleText("Info");
    SetMessage(std::string());
}

void MessagePopup::ShowInfo(const std::string& title, const std::string& message)
{
    ClearButtons();
    ClearCheckbox();
    SetButton(0, "Ok", nullptr, true, true);
    SetTitleText(title);
    SetMessageText(message);
    SetMessage();
}

void MessagePopup::SetButton(size_t index, const std::string& text, std::function<bool()> action, bool visible,
                             bool closesPopup)
{
    // The message of the standard library's checked array access, which callers may test for.
    if (index >= kButtonSlots)
        throw std::out_of_range("array::at");
    while (mButtons.size() <= index)
    {
        mButtons.push_back(std::make_unique<SmartComponent>(getName().toStdString() + " Button " +
                                                            std::to_string(mButtons.size())));
        mButtons.back()->AddListener(this);
        addChildComponent(*mButtons.back());
        mActions.emplace_back();
    }
    mButtons[index]->SetText(text);
    mButtons[index]->setVisible(visible);
    mActions[index] = {std::move(action), closesPopup};
    LayoutChildren();
}

void MessagePopup::OpenComponent(const std::string& effect)
{
    if (GetTopLevelParent() == nullptr && dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent()) != nullptr)
        KTopLevelComponent::UpdateAfterChildrenLoading();
    if (GetTopLevelParent() == nullptr)
        return DeclarativeUI::SmartComponent::OpenComponent(effect);
    juce::Component::SafePointer<juce::Component> self(this);
    KTopLevelComponent::OpenComponent(effect);
    // Above a top-level already open (the save popup that asked).
    if (self != nullptr)
        toFront(false);
}

void MessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event)
{
    if (component == &mTransparentPanel)
        return KTopLevelComponent::onSmartComponentClicked(component, event);
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].get() == component)
        {
            // A copy: the action may set the buttons again.
            const SButtonAction action = mActions[i];
            const bool ticked = mCheckbox->isVisible() && mCheckbox->getToggleState() &&
                                std::find(mCheckboxButtons.begin(), mCheckboxButtons.end(), i) != mCheckboxButtons.end();
            const std::function<bool()> checkboxCallback = ticked ? mCheckboxCallback : nullptr;
            juce::Component::SafePointer<juce::Component> self(this);
            if (action.mAction &&
                LoggedFailureOf("MessagePopup " + getName().toStdString(), "button", [&] { action.mAction(); }))
                return;
            if (checkboxCallback &&
                LoggedFailureOf("MessagePopup " + getName().toStdString(), "checkbox", [&] { checkboxCallback(); }))
                return;
            if (self != nullptr && action.mClosesPopup)
                CloseComponent(std::string());
            return;
        }
}

void MessagePopup::ShowBuildError(const std::string& title, const std::string& text)
{
    ShowInfo(title, text);
    if (DeclarativeUI::SmartComponent* ok = GetButton(0))
        ok->setVisible(false);
    SetStayOpenOnOutsideClick(true);
    OpenComponent(std::string());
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
    KTopLevelComponent::LayoutChildren();
    const int width = getWidth();
    const int height = getHeight();
    mTitle->setBounds(kMargin, kMargin, std::max(0, width - 2 * kMargin), kTitleHeight);
    const int messageTop = kMargin + kTitleHeight;
    mMessage->setBounds(kMargin, messageTop, std::max(0, width - 2 * kMargin),
                        std::max(0, height - messageTop - kButtonHeight - 2 * kMargin));
    if (mCheckbox->isVisible())
        mCheckbox->setBounds(kMargin, height - 2 * kMargin - 2 * kButtonHeight, std::max(0, width - 2 * kMargin),
                             kButtonHeight);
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
