// The info viewer's characteristics and tags: the views list what the shown presets have, the
// sets everything that may be chosen; a switch in one is followed by the other.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Switches one name on (adding it when the list lacks it) or off; the add element and an
// empty name are ignored.
void AddOrRemoveName(SimpleFilledComponent& list, bool add, const std::string& name)
{
    const std::string plus = list.GetAdditionalElementText();
    if (name.empty() || name == plus)
        return;
    // The whole selection is read before the items change and written back at the end, so
    // switching one name leaves the others as they were.
    std::vector<std::string> selected = list.GetSelectedNames();
    if (add)
    {
        std::vector<std::string> items = list.GetNames();
        if (!Contains(items, name))
        {
            // The new name goes in front of the add element, which so stays last: {A, B, +} with C
            // becomes {A, B, C, +}. Without an add element in the list, at is end() and the name
            // is appended.
            const auto at = std::find(items.begin(), items.end(), plus);
            items.insert(at, name);
            list.SetItems(items, 0, false);
        }
        if (!Contains(selected, name))
            selected.push_back(name);
    }
    else
        selected.erase(std::remove(selected.begin(), selected.end(), name), selected.end());
    list.SelectNames(selected, true);
}

// The items go in before the selection, because the names selected are meant to be found among the
// new items.
void Refill(SimpleFilledComponent& list, const std::vector<std::string>& items, const std::vector<std::string>& selected,
            bool silent)
{
    list.SetItems(items, 0, false);
    list.SelectNames(selected, silent);
}
} // namespace

// Flattens the map into one list, ordered by type since std::map sorts its keys. A name filed
// under two types comes out twice.
std::vector<std::string> PresetInfoViewer::ShownCharacteristics()
{
    std::map<std::string, std::vector<std::string>> byType;
    mInfo.GetPresetCharacteristics(byType, -1);
    std::vector<std::string> names;
    for (const auto& [type, list] : byType)
        names.insert(names.end(), list.begin(), list.end());
    return names;
}

std::vector<std::string> PresetInfoViewer::ShownTags()
{
    std::vector<std::string> tags;
    const std::vector<std::string>& keys = mInfo.mFields.presetKeys;
    // No keys at all, or a single empty key, gives an empty list without asking mInfo for tags.
    if (!keys.empty() && !(keys.size() == 1 && keys[0].empty()))
        mInfo.GetPresetTags(tags, -1);
    return tags;
}

void PresetInfoViewer::FillCharacteristicsView(bool editable)
{
    Controller();
    if (mCharacteristicsView == nullptr)
        return;
    mCharacteristicsView->SetNamesEditable(editable);
    // The same names serve as items and as selection, so everything the view lists starts switched
    // on.
    const std::vector<std::string> names = ShownCharacteristics();
    Refill(*mCharacteristicsView, names, names, true);
}

void PresetInfoViewer::FillCharacteristicsSets()
{
    std::map<std::string, std::vector<std::string>> all;
    Controller().ListCharacteristicsByType(all);
    const std::vector<std::string> shown = ShownCharacteristics();
    for (auto& [label, set] : mCharacteristicsSets)
    {
        // A set's label is looked up as a characteristic type. A set whose label has no such type
        // keeps its present items and selection.
        const auto found = all.find(label);
        if (found == all.end())
            continue;
        std::vector<std::string> items = found->second;
        // The add element goes last, where AddOrRemoveName later expects to insert new names
        // before it.
        if (mEditableCharacteristics)
            items.push_back(set->GetAdditionalElementText());
        // The selection spans the names of every type, so a set may also be handed names that are
        // not among its items.
        Refill(*set, items, shown, true);
    }
}

void PresetInfoViewer::FillTagsView(bool editable)
{
    Controller();
    if (mTagsView == nullptr)
        return;
    mTagsView->SetNamesEditable(editable);
    const std::vector<std::string> tags = ShownTags();
    Refill(*mTagsView, tags, tags, true);
}

void PresetInfoViewer::FillTagsSet()
{
    PresetBrowserController& controller = Controller();
    if (mTagsSet == nullptr)
        return;
    std::vector<std::string> all;
    SBoxedOutput<std::vector<std::string>> box{&all};
    // The inner joins keep just the tags carried by a preset that has an instrument. The
    // comparison with the bound name yields 1 or 0 and is sorted descending, so that tag leads and
    // the rest follow without regard to case: "bass", "Vintage Factory", "Ambient" come out as
    // "Vintage Factory", "Ambient", "bass".
    controller.GetModel().mDatabase.executeValues(
        "SELECT DISTINCT ta.name FROM Tags ta INNER JOIN Preset_Tags pt ON pt.tag_key = ta.key_id INNER JOIN "
        "Preset_Id pi ON pi.key_id = pt.preset_key INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
        " ORDER BY ta.name == ? DESC, LOWER(ta.name) ASC",
        {std::string("Vintage Factory")}, &ReadAllColumnsToList, &box);
    all.push_back(mTagsSet->GetAdditionalElementText());
    Refill(*mTagsSet, all, ShownTags(), true);
}

// A state above 0 switches the name on, zero or below switches it off. When there are sets, their
// joint selection then replaces the view's content, so the change made to the view itself lasts
// only as far as the sets agree with it.
void PresetInfoViewer::AddOrRemoveCharacteristicsView(const std::string& name, int state)
{
    Controller();
    if (mCharacteristicsView != nullptr)
        AddOrRemoveName(*mCharacteristicsView, state > 0, name);
    if (mCharacteristicsSets.empty() || mCharacteristicsView == nullptr)
        return;
    std::vector<std::string> names;
    for (const auto& [label, set] : mCharacteristicsSets)
    {
        const std::vector<std::string> selected = set->GetSelectedNames();
        names.insert(names.end(), selected.begin(), selected.end());
    }
    // Not silent, unlike the refill in FillCharacteristicsView.
    Refill(*mCharacteristicsView, names, names, false);
}

void PresetInfoViewer::AddOrRemoveCharacteristicsSet(const std::string& name, int state)
{
    Controller();
    if (mCharacteristicsSets.empty())
        return;
    // Read once before the loop, so that every set is given the same selection even if a set's
    // change is reported while the loop runs.
    const std::vector<std::string> selected =
        mCharacteristicsView != nullptr ? mCharacteristicsView->GetSelectedNames() : std::vector<std::string>{};
    for (const auto& [label, set] : mCharacteristicsSets)
    {
        // Only a set that already lists the name takes the switch; otherwise AddOrRemoveName would
        // add the name to sets of other types.
        if (Contains(set->GetItemNames(), name))
            AddOrRemoveName(*set, state > 0, name);
        set->SelectNames(selected, false);
    }
}

void PresetInfoViewer::AddOrRemoveTagsView(const std::string& name, int state)
{
    Controller();
    if (mTagsView != nullptr)
        AddOrRemoveName(*mTagsView, state > 0, name);
    if (mTagsSet == nullptr || mTagsView == nullptr)
        return;
    // The set decides here as well: the view ends up listing exactly the tags selected in the set,
    // and without a set it keeps the change made above.
    const std::vector<std::string> names = mTagsSet->GetSelectedNames();
    Refill(*mTagsView, names, names, false);
}

void PresetInfoViewer::AddOrRemoveTagsSet(const std::string& name, int state)
{
    Controller();
    if (mTagsSet != nullptr)
        AddOrRemoveName(*mTagsSet, state > 0, name);
    // The name may have been added to the set's items just before; which items are selected is
    // then taken from the view.
    if (mTagsSet != nullptr && mTagsView != nullptr)
        mTagsSet->SelectNames(mTagsView->GetSelectedNames(), false);
}
} // namespace JuceKelvoraLib
