#pragma once

// The completion of the browser's search bar: for a text it asks the database
// for the values of each searched filter type that contain it, keeps those
// their category lists, and shows them as entries in one section per type, each
// inside its zone. The bar moves its selection.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/FilterCallback.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SearchResultComponent.h"

#include "basictools/XmlTools.h"

#include <array>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class IPresetManager;

class SearchResultDialog : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kMaxSearchResultWidth = 16384;

    SearchResultDialog(const std::string& name, PresetBrowserController* controller);
    ~SearchResultDialog() override;

    static SearchResultDialog* Create(const XmlTools::Node* node, const std::string& name, IPresetManager& manager,
                                      DeclarativeUI::SShared& shared);
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    // text: as typed; (x, y) in the parent's coordinates; width: the bar's.
    void Search(const std::string& text, int x, int y, int width);
    void Close();
    void RefreshHighlight();
    // The section of the selected entry; kNoSection when none holds it.
    int GetSelectedSection() const;
    // The entries of each section, counted.
    int CountSectionEntries(int section) const;

    void focusLost(FocusChangeType cause) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;

    bool mIsShown = false;
    PresetBrowserController* mBrowserController;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    std::array<DeclarativeUI::SmartComponent*, kSectionCount> mResults{};
    std::array<DeclarativeUI::SmartComponent*, kSectionCount> mZones{};
    std::vector<SearchResultComponent*> mEntries;
    int mSelectedIndex = -1;
    int mVisibleSectionCount = 0;
    int mSpacingX = 6;
    int mSpacingY = 20;
    int mEntryWidth = 0;
    int mEntryHeight = 0;
    int mZoneHeight = 0;
    juce::Colour mItemBgColour{0};
    juce::Colour mItemTextColour{0};
    juce::Colour mItemTextColourActive{0};
    int mSearchResultWidth = 0;
    int mSectionCount = kSectionCount;

private:
    void ClearEntries();
    std::vector<std::string> FindNames(FilterType type, const std::string& text);
    void PlaceEntry(SearchResultComponent* entry, int section);
};
} // namespace JuceKelvoraLib
