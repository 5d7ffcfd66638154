/*
 * Builds one clickable search result and routes a click on it back to the bar. The component
 * stores its position in the dialog's entry list, not a link to the dialog. On a click it goes
 * through the bar to the dialog, looks itself up by that position and hands the entry found to
 * ApplyResult.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Search/SearchResultComponent.h"

#include "jucekelvoralib/src/PresetBrowserViews/Search/SearchResultDialog.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBarPresetBrowser.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

namespace JuceKelvoraLib
{
SearchResultComponent::SearchResultComponent(FilterType type, const std::string& name, int index,
                                             const SColours& colours, PresetBrowserController* controller,
                                             SmartSearchBarPresetBrowser* bar)
    : SmartComponent(std::string(GetFilterTypeName(type)) + " " + name + " Filter Result"),
      mFilterCallback(type, name, controller), mIndex(index), mSearchBar(bar)
{
    SetText(name);
    SetJustification(juce::Justification::centred);
    SetTextColour(colours.mText);
    SetBgColour(colours.mBackground);
    SetHoverColour(colours.mHover);
    setRepaintsOnMouseActivity(colours.mHover.getAlpha() != 0);
    // The bar keeps the keyboard focus while its entries are clicked.
    setWantsKeyboardFocus(false);
    // Refusing focus is not enough, since JUCE would pass the click's focus request on to a
    // parent.
    setMouseClickGrabsKeyboardFocus(false);
}

void SearchResultComponent::mouseDown(const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "SearchResultComponent::mouseDown", [this] {
        if (mSearchBar == nullptr || mSearchBar->mSearchResultDialog == nullptr)
            return;
        const auto& entries = mSearchBar->mSearchResultDialog->mEntries;
        // The index was fixed at creation, so it is checked against the present list: with three
        // entries, 0 to 2 pass.
        if (mIndex < 0 || static_cast<size_t>(mIndex) >= entries.size() ||
            entries[static_cast<size_t>(mIndex)] == nullptr)
            return;
        mSearchBar->ApplyResult(*entries[static_cast<size_t>(mIndex)]);
    });
}
} // namespace JuceKelvoraLib
