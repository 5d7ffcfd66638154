#pragma once

// The typeahead field's list of matching names: an always-on-top window under the field whose
// rows are black with white text (white with black text when selected). A click on a row, or
// Return, hands its text to mOnChoose; a click on the ignored row (the hint) does nothing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
class TypeaheadPopupMenu : public juce::Component, public juce::ListBoxModel
{
public:
    explicit TypeaheadPopupMenu(std::string ignoredItem);

    void paint(juce::Graphics&) override {}
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void returnKeyPressed(int row) override;

    // The rows, re-read by the list at once.
    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& GetItems() const { return mItems; }
    juce::ListBox& GetListBox() { return mListBox; }

    std::function<void(const std::string&)> mOnChoose;

private:
    // The row's text; empty for a row outside the items.
    std::string ItemAt(int row) const;

    juce::ListBox mListBox;
    std::vector<std::string> mItems;
    std::string mIgnoredItem;
};
} // namespace JuceKelvoraLib::SoundDesignManager
