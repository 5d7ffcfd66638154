// The browser's filter panels and search box, the info panel's type menu and a full playlist,
// driven as a user does.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBarPresetBrowser.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include "tests/support/RecordingMenuPresenter.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
// Works the browser's filters, search box, header buttons and menus through the components a user
// clicks, and reads back what they show. Components are looked up by name in the editor's builder
// at each call; where one is missing, an operation returns false and a reader gives a marker or an
// empty list. For menus, a recording presenter is set before the click, so the items can be
// inspected and one chosen by its id. ChooseType serves both type edits, and ChooseInfoMenuItem
// serves AddToFullPlaylist.
template <class Builder>
JuceKelvoraLib::SimpleFilledComponent* FilterPanel(Builder* builder, const std::string& panel)
{
    return builder != nullptr ? dynamic_cast<JuceKelvoraLib::SimpleFilledComponent*>(builder->FindComponent(panel))
                              : nullptr;
}
} // namespace

// Takes the first cell whose full text equals the value. False means no panel, no such value, a
// disabled one, or a product that did not settle.
bool LibraryModelProduct::ClickFilterValue(const std::string& panel, const std::string& value, bool command)
{
    JuceKelvoraLib::SimpleFilledComponent* filter = FilterPanel(mController->GetEditor().GetUIBuilder(0), panel);
    if (filter == nullptr)
        return false;
    for (size_t i = 0; i < filter->GetNbItems(); ++i)
        if (JuceKelvoraLib::EditableButton* cell = filter->GetItem(i); cell != nullptr && cell->GetFullText() == value)
        {
            // An obscured value takes no click.
            if (!cell->isEnabled())
                return false;
            Click(*cell, command ? juce::ModifierKeys(juce::ModifierKeys::commandModifier) : juce::ModifierKeys());
            return WaitUntilSettled();
        }
    return false;
}

bool LibraryModelProduct::Search(const std::string& text)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* bar = builder != nullptr ? dynamic_cast<JuceKelvoraLib::SmartSearchBarPresetBrowser*>(builder->FindComponent("searchbar"))
                                   : nullptr;
    if (bar == nullptr)
        return false;
    // A click in the box selects its text, which the typed text (pasted whole) replaces.
    bar->Focus();
    bar->mEditor.insertTextAtCaret(juce::String::fromUTF8(text.c_str()));
    // Runs the messages the insertion queued before Tab is pressed.
    TestWaits::PumpQueued();
    // Tab takes the text at once, without the completion, and moves to the list.
    bar->keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
    // Compares the query's text and not the box's, so the search must have reached the browser.
    return WaitUntilSettled() && Browser().Query().GetSearchText() == text;
}

// True tells that the button was found and the product settled; the caller has to check what was
// cleared.
bool LibraryModelProduct::ClearFilters()
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* cross = builder != nullptr ? builder->FindComponent("clear_searchbar_button") : nullptr;
    if (cross == nullptr)
        return false;
    Click(*cross);
    return WaitUntilSettled();
}

bool LibraryModelProduct::ToggleListHeaderButton(const std::string& button)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* toggle = builder != nullptr ? builder->FindComponent(button) : nullptr;
    if (toggle == nullptr)
        return false;
    Click(*toggle);
    return WaitUntilSettled();
}

int LibraryModelProduct::ShownToggle(const std::string& button)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* toggle = builder != nullptr ? dynamic_cast<JuceKelvoraLib::Button*>(builder->FindComponent(button)) : nullptr;
    // Three answers: -1 for no such button, 1 for on, 0 for off.
    return toggle == nullptr ? -1 : toggle->GetToggleState() ? 1 : 0;
}

std::string LibraryModelProduct::ShownSearchText()
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* bar = builder != nullptr ? dynamic_cast<JuceKelvoraLib::SmartSearchBarPresetBrowser*>(builder->FindComponent("searchbar"))
                                   : nullptr;
    // An empty string would look like an empty box, so a missing one gives a text of its own.
    return bar != nullptr ? bar->GetText() : std::string("(no search box)");
}

std::vector<std::string> LibraryModelProduct::ChosenFilterValues(const std::string& panel)
{
    JuceKelvoraLib::SimpleFilledComponent* filter = FilterPanel(mController->GetEditor().GetUIBuilder(0), panel);
    // The marker keeps a missing panel apart from a panel with nothing chosen, which gives an
    // empty list.
    return filter != nullptr ? filter->GetSelectedNames() : std::vector<std::string>{"(no panel " + panel + ")"};
}

// Disabled values are listed too, as only the cell's presence is tested. A missing panel gives the
// same empty list as a panel without cells.
std::vector<std::string> LibraryModelProduct::OfferedFilterValues(const std::string& panel)
{
    std::vector<std::string> values;
    if (JuceKelvoraLib::SimpleFilledComponent* filter = FilterPanel(mController->GetEditor().GetUIBuilder(0), panel))
        for (size_t i = 0; i < filter->GetNbItems(); ++i)
            if (JuceKelvoraLib::EditableButton* cell = filter->GetItem(i))
                values.push_back(cell->GetFullText());
    return values;
}

bool LibraryModelProduct::ChooseType(const std::string& type)
{
    JuceKelvoraLib::PresetInfoViewer* viewer = InfoViewer();
    JuceKelvoraLib::BrowserCombobox* selector = viewer != nullptr ? viewer->GetTypeSelector() : nullptr;
    if (selector == nullptr || selector->GetButton() == nullptr)
        return false;
    auto menu = std::make_shared<MenuTest::RecordingPresenter>();
    // Must be in place before the click, which fills its mItems.
    selector->SetMenuPresenter(menu);
    Click(*selector->GetButton());
    int chosen = -1;
    // A type counts only if it has a submenu whose first item does not begin with " +"; rfind from
    // position 0 tests just the beginning, so "Pad +" would pass. That first item's id stands for
    // the type, and if several items match, the last wins.
    for (const JuceKelvoraLib::SMenuItem& item : menu->mItems)
        if (item.mText == type && !item.mSubItems.empty() && item.mSubItems.front().mText.rfind(" +", 0) != 0)
            chosen = item.mSubItems.front().mId;
    if (chosen == -1)
        return false;
    // Chosen, the type is applied at once.
    menu->Choose(chosen);
    return WaitUntilSettled();
}

bool LibraryModelProduct::EditType(const SPresetName& preset, const std::string& type)
{
    JuceKelvoraLib::PresetInfoViewer* viewer = InfoViewer();
    if (viewer == nullptr || !Load(preset))
        return false;
    // Brings the viewer up to the preset just loaded before its type selector is used.
    viewer->UpdateInfo();
    return ChooseType(type);
}

bool LibraryModelProduct::EditTypeOfTwo(const SPresetName& first, const SPresetName& second, const std::string& type)
{
    JuceKelvoraLib::PresetInfoViewer* viewer = InfoViewer();
    // Load selects the first preset, and the command click adds the second to the selection.
    if (viewer == nullptr || !Load(first) ||
        !ClickListRow(ListRowOf(second), 10, juce::ModifierKeys(juce::ModifierKeys::commandModifier)))
        return false;
    TestWaits::PumpQueued();
    // Without this test a failed second click could pass for an edit of two while only one preset
    // got the type.
    return viewer->IsMultipleSelection() && ChooseType(type);
}

// Does not wait after the choice, unlike the other clicks here; the caller settles the product, as
// AddToFullPlaylist does.
bool LibraryModelProduct::ChooseInfoMenuItem(const std::string& text)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    JuceKelvoraLib::BrowserToolbarPreset* toolbar = Toolbar();
    auto* menuButton = builder != nullptr ? builder->FindComponent("Preset Info Menu") : nullptr;
    if (toolbar == nullptr || menuButton == nullptr)
        return false;
    auto menu = std::make_shared<MenuTest::RecordingPresenter>();
    toolbar->SetMenuPresenter(menu);
    Click(*menuButton);
    for (const JuceKelvoraLib::SMenuItem& item : menu->mItems)
        if (item.mText == text)
        {
            menu->Choose(item.mId);
            return true;
        }
    return false;
}

bool LibraryModelProduct::AddToFullPlaylist(const SPresetName& preset, size_t capacity)
{
    std::string key, path;
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    // FindRow supplies the path that is resolved below to fill the playlist.
    if (!FindRow(preset, key, path) || playlists.GetPlaylistCount() == 0)
        return false;
    const int32_t last = playlists.GetPlaylistCount() - 1;
    const size_t held = playlists.GetPlaylist(last).mPresets.size();
    // Fills the last playlist with copies of one preset: with a capacity of 100 and 97 held, 3 are
    // dropped. A playlist already at capacity gets none.
    if (held < capacity &&
        !playlists.DropInConcert(std::vector<std::string>(capacity - held, Browser().ResolvePresetFilePath(path)), last, -1))
        return false;
    // The order matters: the filling settles first, then one more preset is added by the menu, and
    // the step succeeds only if the popup saying so is dismissed.
    return WaitUntilSettled() && ChooseInfoMenuItem("Add Preset To Playlist") && WaitUntilSettled() &&
           DismissPopupSaying("is full");
}
} // namespace LibraryModel
#endif
