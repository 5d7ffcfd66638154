// The typeahead list's rows and choices.

#include "jucekelvoralib/src/sounddesign/Views/TypeaheadPopupMenu.h"

#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
// Shows a list of strings as an opaque window above others and reports the chosen one through
// mOnChoose. The owner replaces the rows with SetItems; painting and choosing both read that one
// vector by row index.
TypeaheadPopupMenu::TypeaheadPopupMenu(std::string ignoredItem)
    : mListBox({}, this), mIgnoredItem(std::move(ignoredItem))
{
    setOpaque(true);
    setAlwaysOnTop(true);
    mListBox.setColour(juce::ListBox::backgroundColourId, juce::Colour(0x00000000));
    addAndMakeVisible(mListBox);
}

void TypeaheadPopupMenu::resized()
{
    mListBox.setBounds(getLocalBounds());
}

int TypeaheadPopupMenu::getNumRows()
{
    return static_cast<int>(mItems.size());
}

// Any row outside the items gives an empty string: with three items, rows -1 and 3 both do.
std::string TypeaheadPopupMenu::ItemAt(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < mItems.size() ? mItems[static_cast<size_t>(row)] : std::string();
}

void TypeaheadPopupMenu::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // JUCE may ask for rows beyond the last item to fill the visible area.
    if (row < 0 || static_cast<size_t>(row) >= mItems.size())
        return;
    g.fillAll(selected ? juce::Colours::white : juce::Colours::black);
    g.setColour(selected ? juce::Colours::black : juce::Colours::white);
    g.drawText(juce::String::fromUTF8(mItems[static_cast<size_t>(row)].c_str()), 0, 0, width, height,
               juce::Justification::centredLeft, true);
}

void TypeaheadPopupMenu::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    const std::string text = ItemAt(row);
    if (mOnChoose && text != mIgnoredItem)
        mOnChoose(text);
}

void TypeaheadPopupMenu::returnKeyPressed(int row)
{
    if (mOnChoose)
        mOnChoose(ItemAt(row));
}

void TypeaheadPopupMenu::SetItems(std::vector<std::string> items)
{
    mItems = std::move(items);
    // Makes the list box read the new row count; the repaint is needed too, since equally many
    // rows can hold different texts.
    mListBox.updateContent();
    mListBox.repaint();
}
} // namespace JuceKelvoraLib::SoundDesignManager
