#pragma once

// The developer colour picker: a desktop window with the toolkit's colour selector over named
// colour entries, one selected at a time; every change is written to "color.txt" on the
// user's desktop.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class ColorSelector : public juce::DocumentWindow,
                      public DeclarativeUI::Signals,
                      public juce::ChangeListener
{
public:
    struct SEntry
    {
        uint32_t mColour = 0;
        std::string mName;
    };

    // Off the desktop only for tests that need no display.
    explicit ColorSelector(const std::string& title, bool addToDesktop = true);
    ~ColorSelector() override;

    void AddColour(const std::string& name, juce::Colour colour) { mEntries.push_back({colour.getARGB(), name}); }
    void Select(int index)
    {
        mSelectedIndex = index;
        UpdateSelection();
    }
    void UpdateSelection();
    // Backspace selects the previous entry, Space the next, wrapping at both ends.
    void HandleKeyState(bool backspaceDown, bool spaceDown);
    // Rewrites the desktop file with every entry; false when nothing was written.
    bool WriteColourFile() const;

    bool keyStateChanged(bool isKeyDown) override;
    void closeButtonPressed() override { setVisible(false); }
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    bool RegisterSignalImpl(const std::string& name) override;

    juce::ColourSelector& GetPicker() { return mColourSelector; }
    const std::vector<SEntry>& GetEntries() const { return mEntries; }
    int GetSelectedIndex() const { return mSelectedIndex; }
    // The desktop file's path: the special folder "~/Desktop/" with "color.txt".
    static std::string ColourFilePath();

private:
    static constexpr int kPickerFlags = juce::ColourSelector::showAlphaChannel |
                                        juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders;

    juce::ColourSelector mColourSelector;
    std::vector<SEntry> mEntries;
    int mSelectedIndex = -1;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mColorChanged;
};
} // namespace JuceKelvoraLib
