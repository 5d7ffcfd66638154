/*
 * Runs the database search for a typed text and lays the kept names out as entries in a stack of
 * zones. UpdateAfterChildrenLoading must first find the results and zone components; until then
 * Search just closes the dialog. Search collects names through FindNames, turns them into entries
 * that PlaceEntry positions, then sizes and shows the dialog. The flat list mEntries and
 * mSelectedIndex are shared state: highlighting, closing and finding the selected section all read
 * them, and each new search resets both.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Search/SearchResultDialog.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
// Describes one section: the names by which its two child components are looked up, and how its
// entries are fitted.
struct SSection
{
    const char* mResults;
    const char* mZone;
    int mPerRow;
    // When false, Search stops after the first kept name, so the section gets at most one entry
    // per searched type.
    bool mTakesAll;
};

// A row's position is its section number, used to index mResults and mZones too, and it must agree
// with GetSectionOfFilterType. The last row is the one a reduced view drops.
constexpr SSection kSections[kSectionCount] = {
    {"Instrument Filter Result", "Instrument Filter Zone", 3, true},
    {"Type Filter Result", "Type Filter Zone", 3, true},
    {"Subtype Filter Result", "Subtype Filter Zone", 3, true},
    {"Style Filter Result", "Style Filter Zone", 3, true},
    {"Banks Filter Result", "Banks Filter Zone", 2, true},
    {"Designer Filter Result", "Designer Filter Zone", 3, false},
};

// Each of red, green and blue moved two sevenths of the way to white.
juce::Colour Lightened(juce::Colour colour)
{
    // A channel of 0 becomes 255 - 182 = 73, 185 becomes 255 - 50 = 205, and 255 stays as it is.
    // The integer arithmetic cannot leave the range of a byte.
    const auto lift = [](juce::uint8 c) { return static_cast<juce::uint8>(255 - (255 - c) * 5 / 7); };
    return juce::Colour(lift(colour.getRed()), lift(colour.getGreen()), lift(colour.getBlue()), colour.getAlpha());
}
} // namespace

SearchResultDialog::SearchResultDialog(const std::string& name, PresetBrowserController* controller)
    : SmartComponent(name), mBrowserController(controller)
{
    // Lowering the count is enough to drop the last section, because the loops over shown sections
    // stop at mSectionCount. Without a controller or preset manager the full count stays.
    if (controller != nullptr && controller->GetPresetManager() != nullptr &&
        controller->GetPresetManager()->IsReducedViewEnabled())
        mSectionCount = kSectionCount - 1;
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

SearchResultDialog::~SearchResultDialog()
{
    // The dialog owns its entries through raw pointers, although they sit as children inside the
    // results components.
    ClearEntries();
}

SearchResultDialog* SearchResultDialog::Create(const XmlTools::Node* node, const std::string& name,
                                               IPresetManager& manager, DeclarativeUI::SShared& shared)
{
    // The unique_ptr frees the dialog if reading an attribute throws; on success the caller
    // receives ownership.
    auto dialog = std::make_unique<SearchResultDialog>(name, &BrowserControllerOf(manager));
    GetSmartComponentAttribute(node, *dialog, shared);
    dialog->ReadAttributes(node, shared);
    return dialog.release();
}

void SearchResultDialog::ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto colour = [&](const char* attribute, juce::Colour& member) {
        member = KColour::Instance()->GetColourAttributeOr(attribute, node, style, member, shared);
    };
    colour("item-bg-color", mItemBgColour);
    colour("item-text-color", mItemTextColour);
    colour("item-text-color-active", mItemTextColourActive);
    const auto width = Utils::EvaluateNumericAttribute("search-result-width", node, style, shared.mConstants);
    // Clamping happens on the double, before the cast, so a huge value cannot overflow the int:
    // 20000 gives 16384 and -5 gives 0, which Search takes as "use the bar's width".
    if (width.first)
        mSearchResultWidth = static_cast<int>(std::clamp(width.second, 0.0, double(kMaxSearchResultWidth)));
}

void SearchResultDialog::ClearEntries()
{
    // An entry leaves its section when it is deleted.
    for (SearchResultComponent* entry : mEntries)
        delete entry;
    // The pointers now dangle and the selection would index a list that is gone, so both are reset
    // together.
    mEntries.clear();
    mSelectedIndex = -1;
}

// Returns the names in the order the database gave them. The controller is used unchecked, so
// Search tests it first, and a non-zero database result is thrown for Search to catch.
std::vector<std::string> SearchResultDialog::FindNames(FilterType type, const std::string& text)
{
    const SSearchQuery query = GetQueryFromType(type, text, mBrowserController);
    std::vector<std::string> found;
    const int result = mBrowserController->GetModel().mDatabase.ExecuteList(query.mSql, &found, query.mValues);
    if (result != 0)
        throw std::runtime_error("The search of " + std::string(GetFilterTypeName(type)) + " failed (" +
                                 std::to_string(result) + ")");
    const std::vector<std::string> listed = mBrowserController->Categories().GetListedValuesOfFilterType(type);
    std::vector<std::string> kept;
    // A category may list the empty value of presets without one: it makes no entry.
    for (const std::string& name : found)
        if (!name.empty() && std::find(listed.begin(), listed.end(), name) != listed.end())
            kept.push_back(name);
    return kept;
}

void SearchResultDialog::Search(const std::string& text, int x, int y, int width)
{
    // Old entries go before any early return, so a failed or empty search leaves none of them
    // behind.
    ClearEntries();
    if (mBrowserController == nullptr || mResults[0] == nullptr)
    {
        Close();
        return;
    }
    // Every query finishes before the first entry is created, so a failure in a later type cannot
    // leave a half-filled dialog.
    std::vector<std::pair<FilterType, std::string>> names;
    try
    {
        for (FilterType type : kSearchedFilterTypes)
        {
            const std::vector<std::string> kept = FindNames(type, text);
            const int section = GetSectionOfFilterType(type);
            for (const std::string& name : kept)
            {
                names.emplace_back(type, name);
                if (!kSections[section].mTakesAll)
                    break;
            }
        }
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "SearchResultDialog::Search ", error.what());
        Close();
        return;
    }
    // RefreshHighlight later overwrites the background and text colours given here; the hover
    // colour remains and becomes the background of a selected entry.
    const SearchResultComponent::SColours colours{GetBgColour(), GetTextColour(), Lightened(GetBgColour())};
    for (const auto& [type, name] : names)
    {
        auto* entry = new SearchResultComponent(type, name, static_cast<int>(mEntries.size()), colours,
                                                mBrowserController, mSearchBar);
        const int section = GetSectionOfFilterType(type);
        // A dropped section may have no results component, which PlaceEntry would dereference. The
        // entry is deleted before it joins mEntries, so the next one takes the same index and the
        // numbering has no gap.
        if (section >= mSectionCount)
        {
            delete entry;
            continue;
        }
        PlaceEntry(entry, section);
        mEntries.push_back(entry);
    }
    int visible = 0;
    for (int section = 0; section < mSectionCount; ++section)
        if (CountSectionEntries(section) > 0)
            ++visible;
    if (visible == 0)
    {
        Close();
        repaint();
        return;
    }
    // Sized from this search before it shows: a change of size closes the dialog.
    mZoneHeight = mZones[0] != nullptr ? mZones[0]->getHeight() : 0;
    const float scale = GetScale();
    // A width from the layout is unscaled, so 300 at scale 1.5 gives 450; the caller's width is
    // used as it comes.
    const int w = mSearchResultWidth != 0 ? static_cast<int>(static_cast<float>(mSearchResultWidth) * scale) : width;
    // Each filled zone takes one pitch: with a spacing of 20 and zones 80 high, three filled zones
    // need 300.
    setBounds(x, y, w, (mSpacingY + mZoneHeight) * visible);
    mVisibleSectionCount = visible;
    // The zones with entries are stacked from the top, one pitch apart.
    int top = 0;
    for (int section = 0; section < mSectionCount; ++section)
    {
        DeclarativeUI::SmartComponent* zone = mZones[static_cast<size_t>(section)];
        if (zone == nullptr)
            continue;
        const bool filled = CountSectionEntries(section) > 0;
        zone->setVisible(filled);
        if (!filled)
            continue;
        zone->setTopLeftPosition(zone->getX(), top);
        // Only filled zones advance the position, so an empty section leaves no hole between its
        // neighbours.
        top += mSpacingY + mZoneHeight;
    }
    RefreshHighlight();
    setVisible(true);
    mIsShown = true;
    repaint();
}

// Sizes come from the first section's components, so entries with the same number per row are
// equally wide whatever their section.
void SearchResultDialog::PlaceEntry(SearchResultComponent* entry, int section)
{
    DeclarativeUI::SmartComponent* results = mResults[static_cast<size_t>(section)];
    const int k = kSections[section].mPerRow;
    const int W = mResults[0]->getWidth();
    const int H = mResults[0]->getHeight();
    const float scale = GetScale();
    mZoneHeight = mZones[0] != nullptr ? mZones[0]->getHeight() : 0;
    // With W = 600, k = 3, scale 1 and a spacing of 6, an entry is 200 - 12 = 188 wide. That
    // leaves 600 - 564 - 12 = 24 free, and half of it as the left margin puts the entries at x =
    // 12, 206 and 400.
    mEntryWidth = static_cast<int>(static_cast<float>(W / k) - scale * static_cast<float>((k - 1) * mSpacingX));
    mEntryHeight = static_cast<int>(static_cast<float>(H) - 2.0f * scale * static_cast<float>(mSpacingY));
    const int free = W - k * mEntryWidth - (k - 1) * mSpacingX;
    results->addAndMakeVisible(entry);
    // The entry is already added and counts itself, so the first one has n = 1 and lands in slot
    // 0.
    const int n = results->getNumChildComponents();
    const int entryX = (mEntryWidth + mSpacingX) * (n - 1) + free / 2;
    const int entryY = static_cast<int>(static_cast<float>(mZoneHeight / 2 - mEntryHeight / 2) -
                                        scale * static_cast<float>(mSpacingY));
    entry->setBounds(entryX, entryY, mEntryWidth, mEntryHeight);
    entry->SetFont(results->GetFont());
    // A hover colour the layout gave the dialog replaces the lightened background.
    if (GetHoverColour().getARGB() != DeclarativeUI::kUnsetColour)
    {
        entry->SetHoverColour(GetHoverColour());
        entry->setRepaintsOnMouseActivity(GetHoverColour().getAlpha() != 0);
    }
}

int SearchResultDialog::CountSectionEntries(int section) const
{
    // Every child counts, so a results component must hold nothing but entries, or slots and
    // selection would shift.
    const DeclarativeUI::SmartComponent* results = mResults[static_cast<size_t>(section)];
    return results != nullptr ? results->getNumChildComponents() : 0;
}

void SearchResultDialog::RefreshHighlight()
{
    const ActiveFilterList* active = mBrowserController != nullptr ? &mBrowserController->GetActiveFilters() : nullptr;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        SearchResultComponent& entry = *mEntries[i];
        // A selected entry changes its background only and keeps the text colour of the previous
        // pass.
        if (static_cast<int>(i) == mSelectedIndex)
            entry.SetBgColour(entry.GetHoverColour());
        else
        {
            const bool isActive =
                active != nullptr &&
                std::any_of(active->mEntries.begin(), active->mEntries.end(), [&](const auto& filter) {
                    // Type and name must both match, since two filter types can share a name.
                    return filter.mType == entry.mFilterCallback.mType && filter.mName == entry.GetText();
                });
            entry.SetBgColour(mItemBgColour);
            entry.SetTextColour(isActive ? mItemTextColourActive : mItemTextColour);
        }
        entry.repaint();
    }
}

int SearchResultDialog::GetSelectedSection() const
{
    // Walks the sections as consecutive ranges of the flat index, which needs mEntries to be in
    // section order. With counts 3, 0 and 2, index 3 skips the empty section and gives section 2.
    int first = 0;
    for (int section = 0; section < mSectionCount; ++section)
    {
        const int count = CountSectionEntries(section);
        if (mSelectedIndex >= first && mSelectedIndex < first + count)
            return section;
        first += count;
    }
    return kNoSection;
}

void SearchResultDialog::Close()
{
    // The entries and the selection survive closing; only the selected entry's text colour is put
    // back to the dialog's.
    if (mSelectedIndex >= 0 && static_cast<size_t>(mSelectedIndex) < mEntries.size())
        mEntries[static_cast<size_t>(mSelectedIndex)]->SetTextColour(GetTextColour());
    setVisible(false);
    mIsShown = false;
}

void SearchResultDialog::focusLost(FocusChangeType cause)
{
    // Close runs before the reset because it reads mSelectedIndex. Other causes of focus loss
    // clear the selection but leave the dialog open.
    if (cause == focusChangedByMouseClick)
        Close();
    mSelectedIndex = -1;
    RefreshHighlight();
}

void SearchResultDialog::UpdateAfterChildrenLoading()
{
    const auto link = [this](auto member, const char* SSection::*name, const char* message) {
        for (int section = 0; section < kSectionCount; ++section)
        {
            DeclarativeUI::SmartComponent* found = FindOptionalChild(kSections[section].*name, true);
            (this->*member)[static_cast<size_t>(section)] = found;
            // A section beyond the count is still looked up, but it may be missing without an
            // error.
            if (section >= mSectionCount)
                continue;
            if (found == nullptr)
                throw std::runtime_error(message);
            found->setWantsKeyboardFocus(false);
            found->setMouseClickGrabsKeyboardFocus(false);
        }
    };
    link(&SearchResultDialog::mResults, &SSection::mResults,
         "SearchResultDialog not all mandatory Results component have been "
         "found.");
    for (int section = 0; section < mSectionCount; ++section)
        mResults[static_cast<size_t>(section)]->SetBgColour(juce::Colour(0x00FFFFFFu));
    link(&SearchResultDialog::mZones, &SSection::mZone,
         "SearchResultDialog not all mandatory Zones component have been found.");
    SetTextColour(GetTextColour());
    setAlwaysOnTop(true);
}

void SearchResultDialog::LayoutChildren()
{
    // Entries are placed once per search from the sizes of that moment, so after a new layout
    // another search has to show them.
    Close();
    SmartComponent::LayoutChildren();
}
} // namespace JuceKelvoraLib
