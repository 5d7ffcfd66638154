#pragma once

// The popup a layout names "<prefix>MessagePopup": a title, a message whose height follows its
// text, an optional separator and check box, and up to three buttons, all children the layout
// declares under fixed names. Every part of the editor that tells or asks the user something
// resets it with ShowInfo, configures it and opens it over the darkened editor.

#include "jucekelvoralib/src/DeclarativeUI/IBuildErrorPopup.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/widgets/panels/KTopLevelComponent.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;

class MessagePopup : public KTopLevelComponent,
                     public DeclarativeUI::IBuildErrorPopup,
                     public DeclarativeUI::IMessagePopup
{
public:
    // The title's icon: U+E90E of the library's face, a circled "i".
    static constexpr const char* kInfoIcon = "\xEE\xA4\x8E";

    // Throws CException when the name does not end its prefix with "MessagePopup".
    explicit MessagePopup(const std::string& name);
    ~MessagePopup() override;

    const std::string& GetPrefix() const { return mPrefix; }

    // The information state: title "Info" with its icon, no message, button 0 "Ok" and the
    // others hidden, each closing; no check box; a background click closes. Does not open.
    void ShowInfo() override;
    // ShowInfo, then the title and the message.
    void ShowInfo(const std::string& title, const std::string& message);

    void SetTitle(const std::string& text);
    void SetTitleText(const std::string& text) override { SetTitle(text); }
    // Sets the text, then grows or shrinks the popup with the message's height.
    void SetMessage(const std::string& text) override;
    void SetMessageText(const std::string& text) { SetMessage(text); }
    const std::string& GetTitleText() const;
    const std::string& GetMessageText() const;
    Button* GetTitle() const { return mTitle; }
    DeclarativeUI::SmartComponent& GetMessageComponent() override;
    DeclarativeUI::SmartComponent* GetSeparator() const { return mSeparator; }
    int GetFixedHeight() const { return mFixedHeight; }

    // Index 0 to 2, else std::out_of_range "array::at". A button the layout lacks is skipped.
    // A click runs the action, then closes the popup when asked to and the action did not
    // show the popup again; an action that throws is logged and leaves it open.
    void SetButton(size_t index, const std::string& text, std::function<bool()> action, bool visible,
                   bool closesPopup) override;
    // Null when the layout has no such button; index 3 or more throws std::out_of_range.
    Button* GetButton(size_t index) const { return mButtons.at(index).mButton; }
    // The layout's buttons.
    size_t GetButtonCount() const;

    // Shows the box and its text; a click with an index in the list (0 to 2 the buttons, 3 the
    // background) while the box is ticked runs the callback after the button's. Without the
    // two children it logs a warning and changes nothing.
    void SetCheckbox(const std::string& text, std::function<bool()> callback, const std::vector<int>& buttonIndices,
                     bool checked = false);
    Button* GetCheckbox() const { return mCheckbox.mBox; }
    DeclarativeUI::SmartComponent* GetCheckboxText() const { return mCheckbox.mText; }

    void SetIgnoreBackgroundClick(bool ignore) override { mIgnoreBackgroundClick = ignore; }
    void SetDismissAction(std::function<void()> action) override { mDismissAction = std::move(action); }

    // The failed build: the information state without its "Ok", kept open, shown; false,
    // showing nothing, for a popup whose title or message is missing.
    bool ShowBuildError(const std::string& title, const std::string& text) override;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void OpenComponent(const std::string& effect) override;
    void CloseComponent(const std::string& effect) override { KTopLevelComponent::CloseComponent(effect); }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // true: a click on the darkened background does not close the popup.
    bool mIgnoreBackgroundClick = false;
    std::function<void()> mDismissAction;

private:
    struct SButton
    {
        Button* mButton = nullptr;
        std::function<bool()> mAction;
        bool mClosesPopup = true;
    };
    struct SCheckbox
    {
        void Reset();

        bool mEnabled = false;
        Button* mBox = nullptr;
        DeclarativeUI::SmartComponent* mText = nullptr;
        std::function<bool()> mCallback;
        std::vector<int> mButtons;
    };
    // The message's height for its text: the grown part over what stays fixed.
    void LayOutMessage();
    // Runs a stored callback at the click boundary; false when it threw (logged).
    bool RunCallback(const std::function<bool()>& callback, const char* where);

    Button* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mMessage = nullptr;
    DeclarativeUI::SmartComponent* mSeparator = nullptr;
    std::array<SButton, kButtonSlots> mButtons;
    SCheckbox mCheckbox;
    bool mLayingOut = false;
    int mFixedHeight = 0;
    std::string mPrefix;
    // Bumped by ShowInfo and OpenComponent: a click closes only when its callbacks did not
    // show the popup again.
    unsigned mShowCount = 0;
};
} // namespace JuceKelvoraLib
