#pragma once

// A text box that reports its text once the user has stopped typing for a
// delay: "SearchChanged", then "SearchChangedString" with the text. It sees its
// editor's keys before the editor does.

#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <juce_events/juce_events.h>

namespace JuceKelvoraLib
{
class SmartSearchBar : public TextBox, public juce::Timer, public juce::KeyListener
{
public:
    static constexpr int kDefaultRefreshDelay = 400;
    static constexpr int kMaxRefreshDelay = 10000;
    static constexpr int kMaxLength = 32;
    static constexpr const char* kAllowedCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- "
        "(){}[]&'";

    SmartSearchBar(const std::string& name, const STextBoxAttribute& attributes);
    ~SmartSearchBar() override;

    static SmartSearchBar* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    // "refresh-delay" of the element itself, as atoi reads it, held to
    // 0..kMaxRefreshDelay.
    void ReadRefreshDelay(const XmlTools::Node* node);

    using TextBox::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback() override;
    virtual void UpdateSearchResults() {}

    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void NotifyTextChanged() override;

    void ClearText() { SetText(std::string()); }
    void SelectAllText() { SelectAll(); }
    // The active state with the keyboard focus and the whole text selected.
    void Focus();

    int mRefreshDelay = kDefaultRefreshDelay;

protected:
    void RestartDelay();

    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mSearchChangedSignal;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>> mSearchChangedStringSignal;
};
} // namespace JuceKelvoraLib
