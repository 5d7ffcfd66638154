/*
 * Drives a popup whose title, message, buttons and check box are children found by name once the
 * layout has loaded. Callers reset it with ShowInfo, then set texts, button actions and the check
 * box, and open it; what was set before the reset is lost. A new message text resizes the popup
 * through LayOutMessage, which relies on mFixedHeight, the height outside the message. Clicks
 * arrive in onSmartComponentClicked, which runs the button's action or the dismiss action, then
 * the check box callback, then closes. A callback that shows the popup again changes mShowCount,
 * and the close is skipped.
 */
#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <memory>

namespace JuceKelvoraLib
{
namespace
{
constexpr const char* kPopupWord = "MessagePopup";
constexpr const char* kMissingChild = "Missing mandatory button in MessagePopup";

// The last occurrence counts: "Save MessagePopup" gives "Save ", and a bare "MessagePopup" gives
// an empty prefix. The trailing space must stay, because the prefix is later put straight in front
// of the child names.
std::string PrefixOf(const std::string& name)
{
    const size_t at = name.rfind(kPopupWord);
    if (at == std::string::npos)
        throw CException(std::string("Popup title must have the format \"<some optional string> ") + kPopupWord + "\"",
                         __FILE__, __LINE__);
    return name.substr(0, at);
}

// Returns a reference, so the text for a missing component has to outlive the call; the static
// empty string does.
const std::string& TextOf(const DeclarativeUI::SmartComponent* component)
{
    static const std::string kNone;
    return component != nullptr ? component->GetText() : kNone;
}
} // namespace

// Puts the check box out of use but keeps mBox and mText, which are looked up when the children
// load. The tick is left as it is; SetCheckbox brings it to the wanted state.
void MessagePopup::SCheckbox::Reset()
{
    mEnabled = false;
    if (mBox != nullptr)
        mBox->setVisible(false);
    if (mText != nullptr)
    {
        mText->setVisible(false);
        mText->SetText(std::string());
    }
    mCallback = [] { return true; };
    mButtons.clear();
}

MessagePopup::MessagePopup(const std::string& name)
    : KTopLevelComponent(name, kDarkenParent), mPrefix(PrefixOf(name))
{
    SetPlacementMode(2);
}

// Undoes the AddListener calls of UpdateAfterChildrenLoading, so that no button can call back into
// a popup that is being destroyed.
MessagePopup::~MessagePopup()
{
    for (SButton& slot : mButtons)
        if (slot.mButton != nullptr)
            slot.mButton->RemoveListener(this);
}

// With the prefix "Save ", the title is looked up as "Save MessagePopup Title" and slot 0 as "Save
// MessagePopup Buttons 1": slots count from 0, layout names from 1. The dynamic_cast turns a child
// of another type into null, which then counts as missing. Title and message are required; the
// others may stay null, and their users check for it.
void MessagePopup::UpdateAfterChildrenLoading()
{
    KTopLevelComponent::UpdateAfterChildrenLoading();
    auto find = [this](const char* fixedName) { return FindOptionalChild(mPrefix + kPopupWord + fixedName, true); };
    mTitle = dynamic_cast<Button*>(find(" Title"));
    mMessage = find(" Message");
    mSeparator = find(" Separator");
    mCheckbox.mBox = dynamic_cast<Button*>(find(" Checkbox"));
    mCheckbox.mText = find(" Checkbox Text");
    for (size_t i = 0; i < mButtons.size(); ++i)
        mButtons[i].mButton = dynamic_cast<Button*>(find((" Buttons " + std::to_string(i + 1)).c_str()));
    if (mTitle == nullptr || mMessage == nullptr)
        throw CException(kMissingChild, __FILE__, __LINE__);
    // Has to be set before ShowInfo below, whose SetMessage lays the message out from this value.
    mFixedHeight = getHeight() - mMessage->getHeight();
    for (SButton& slot : mButtons)
        if (slot.mButton != nullptr)
            slot.mButton->AddListener(this);
    ShowInfo();
}

void MessagePopup::ShowInfo()
{
    ++mShowCount;
    SetTitle("Info");
    if (mTitle != nullptr)
    {
        mTitle->SetIconText(kInfoIcon);
        mTitle->repaint();
    }
    SetMessage(std::string());
    for (size_t i = 0; i < mButtons.size(); ++i)
        SetButton(i, i == 0 ? "Ok" : "", [] { return true; }, true, true);
    mCheckbox.Reset();
    mIgnoreBackgroundClick = false;
    mDismissAction = nullptr;
    bool first = true;
    // SetButton has just opened the buttons the layout has, so the surplus ones are closed after
    // it. The first one present stays open.
    for (SButton& slot : mButtons)
    {
        if (slot.mButton == nullptr)
            continue;
        if (!first)
            slot.mButton->CloseComponent(std::string());
        first = false;
    }
}

void MessagePopup::ShowInfo(const std::string& title, const std::string& message)
{
    ShowInfo();
    SetTitle(title);
    SetMessage(message);
}

void MessagePopup::SetTitle(const std::string& text)
{
    if (mTitle != nullptr)
        mTitle->SetText(text);
}

void MessagePopup::SetMessage(const std::string& text)
{
    if (mMessage == nullptr)
        return;
    mMessage->SetText(text);
    LayOutMessage();
}

const std::string& MessagePopup::GetTitleText() const { return TextOf(mTitle); }

const std::string& MessagePopup::GetMessageText() const { return TextOf(mMessage); }

DeclarativeUI::SmartComponent& MessagePopup::GetMessageComponent()
{
    if (mMessage == nullptr)
        throw CException(kMissingChild, __FILE__, __LINE__);
    return *mMessage;
}

size_t MessagePopup::GetButtonCount() const
{
    return static_cast<size_t>(
        std::count_if(mButtons.begin(), mButtons.end(), [](const SButton& slot) { return slot.mButton != nullptr; }));
}

// Expects mMessage to be set, which SetMessage checks. The text is measured at the message's
// present width, and 15% of the fixed height is added as room. With mFixedHeight 100 and a text 40
// high, the message becomes 15 + 40 = 55 and the popup 55 + 100 = 155.
void MessagePopup::LayOutMessage()
{
    mLayingOut = true;
    const juce::Font font = mMessage->GetFont();
    juce::AttributedString text;
    text.setText(juce::String::fromUTF8(mMessage->GetText().c_str()));
    text.setFont(font);
    text.setJustification(juce::Justification(mMessage->GetJustification()));
    juce::TextLayout layout;
    layout.createLayout(text, static_cast<float>(mMessage->getWidth()));
    const int height = static_cast<int>(static_cast<float>(mFixedHeight) * 0.15f + layout.getHeight());

    // Everything below the message keeps its distance from the bottom edge.
    std::vector<std::pair<juce::Component*, int>> anchored;
    // Distances are taken in the popup's own coordinates, since a child may sit inside another
    // parent, and before setSize changes the height. If the popup shrinks from 200 to 155, a
    // button at y 160 stores 40 and ends at 155 - 40 = 115.
    auto anchor = [&](juce::Component* component) {
        if (component != nullptr && component->getParentComponent() != nullptr)
            anchored.emplace_back(component,
                                  getHeight() - getLocalPoint(component->getParentComponent(), component->getPosition()).y);
    };
    for (SButton& slot : mButtons)
        anchor(slot.mButton);
    anchor(mCheckbox.mBox);
    anchor(mCheckbox.mText);

    mMessage->setSize(mMessage->getWidth(), height);
    mMessage->SetFont(font);
    setSize(getWidth(), height + mFixedHeight);
    RerecordInParent();
    ResizeDrawables();
    for (DeclarativeUI::SmartComponent* child : {static_cast<DeclarativeUI::SmartComponent*>(mTitle), mSeparator, mMessage})
        if (child != nullptr)
            UpdateRelativeBounds(child);
    for (const auto& [component, distance] : anchored)
    {
        const juce::Point<int> inPopup = getLocalPoint(component->getParentComponent(), component->getPosition());
        component->setTopLeftPosition(
            component->getParentComponent()->getLocalPoint(this, juce::Point<int>(inPopup.x, getHeight() - distance)));
        UpdateRelativeBounds(component);
    }
    mLayingOut = false;
    repaint();
}

void MessagePopup::SetButton(size_t index, const std::string& text, std::function<bool()> action, bool visible,
                             bool closesPopup)
{
    // Throws for a bad index before anything has changed.
    SButton& slot = mButtons.at(index);
    if (slot.mButton == nullptr)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    slot.mButton->SetText(text);
    slot.mButton->OpenComponent(std::string());
    // Opening the button may have destroyed the popup, and slot with it, so neither is touched
    // again in that case.
    if (self == nullptr)
        return;
    // Comes after OpenComponent so that the caller's choice of visibility has the last word.
    slot.mButton->setVisible(visible);
    slot.mAction = std::move(action);
    slot.mClosesPopup = closesPopup;
}

void MessagePopup::SetCheckbox(const std::string& text, std::function<bool()> callback,
                               const std::vector<int>& buttonIndices, bool checked)
{
    if (mCheckbox.mBox == nullptr || mCheckbox.mText == nullptr)
    {
        CLog::Instance()->Log("gui", CLog::kWarning, "Trying to use a checkbox in a popup that does not have it.");
        return;
    }
    mCheckbox.mEnabled = true;
    mCheckbox.mText->SetText(text);
    mCheckbox.mCallback = std::move(callback);
    mCheckbox.mButtons = buttonIndices;
    mCheckbox.mBox->setVisible(true);
    mCheckbox.mText->setVisible(true);
    if (mCheckbox.mBox->GetToggleState() != checked)
        mCheckbox.mBox->SetToggleState(checked);
}

// The order matters: ShowInfo opens the "Ok" button and clears mIgnoreBackgroundClick, so hiding
// the one and setting the other must follow it.
bool MessagePopup::ShowBuildError(const std::string& title, const std::string& text)
{
    if (mTitle == nullptr || mMessage == nullptr)
        return false;
    ShowInfo(title, text);
    if (Button* ok = GetButton(0))
        ok->setVisible(false);
    mIgnoreBackgroundClick = true;
    OpenComponent(std::string());
    return true;
}

void MessagePopup::LayoutChildren()
{
    // LayOutMessage resizes the message before the popup. A layout pass in between would compute
    // mFixedHeight from a new message height and an old popup height, so it is skipped.
    if (mLayingOut)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    KTopLevelComponent::LayoutChildren();
    if (self != nullptr)
        mFixedHeight = getHeight() - (mMessage != nullptr ? mMessage->getHeight() : 0);
}

void MessagePopup::OpenComponent(const std::string& effect)
{
    ++mShowCount;
    juce::Component::SafePointer<juce::Component> self(this);
    KTopLevelComponent::OpenComponent(effect);
    // Above a top-level already open (the save popup that asked).
    if (self != nullptr)
        toFront(false);
}

// The bool a callback returns is not used; the result tells whether it ran without throwing.
bool MessagePopup::RunCallback(const std::function<bool()>& callback, const char* where)
{
    // An empty callback does nothing; the click goes on as if it had answered.
    return !callback || !LoggedFailureOf("MessagePopup " + getName().toStdString(), where, [&] { callback(); });
}

// The index found here is also what the check box list is matched against: a button's slot, or
// mButtons.size() for the background panel. Clicks from other components are ignored. Callbacks
// may destroy the popup, so self is tested after each one before a member is read.
void MessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    int index = 0;
    while (index < static_cast<int>(mButtons.size()) && mButtons[static_cast<size_t>(index)].mButton != component)
        ++index;
    if (index == static_cast<int>(mButtons.size()) && component != &mTransparentPanel)
        return;
    const unsigned shown = mShowCount;
    juce::Component::SafePointer<juce::Component> self(this);
    bool close = !mIgnoreBackgroundClick;
    if (index < static_cast<int>(mButtons.size()))
    {
        // Copies: the callback may set the buttons again.
        const SButton slot = mButtons[static_cast<size_t>(index)];
        close = slot.mClosesPopup;
        if (!RunCallback(slot.mAction, "button") || self == nullptr)
            return;
    }
    else if (close && mDismissAction)
    {
        // Unanswered: whatever waited on the answer is called off.
        const std::function<void()> dismissed = std::move(mDismissAction);
        mDismissAction = nullptr;
        if (!RunCallback([&] { dismissed(); return true; }, "dismiss") || self == nullptr)
            return;
    }
    // Read after the button's action, so a ShowInfo inside that action switches the check box off
    // and its old callback does not run. With the list {0, 3}, button 0 and the background
    // qualify, button 1 does not. An ignored background click still gets here.
    if (mCheckbox.mEnabled && mCheckbox.mBox != nullptr && mCheckbox.mBox->GetToggleState() &&
        std::find(mCheckbox.mButtons.begin(), mCheckbox.mButtons.end(), index) != mCheckbox.mButtons.end())
    {
        const std::function<bool()> callback = mCheckbox.mCallback;
        if (!RunCallback(callback, "checkbox") || self == nullptr)
            return;
    }
    // If the count was 4 at the click and the action called ShowInfo and OpenComponent, it is now
    // at least 6, and the newly shown popup stays open.
    if (close && shown == mShowCount)
        CloseComponent(std::string());
}

namespace DeclarativeUI
{
// The unique_ptr frees the popup if LoadAttributes throws; after release the caller owns it.
SmartComponent* CreateMessagePopup(const SWidgetArgs& args)
{
    auto popup = std::make_unique<MessagePopup>(args.mComponentName);
    popup->LoadAttributes(args.mElement, args.mComponentName, *args.mShared);
    return popup.release();
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
