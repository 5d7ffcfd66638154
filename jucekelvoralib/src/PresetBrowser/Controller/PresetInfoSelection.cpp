/*
 * Turns the selected presets' keys into a SQL key list and asks for the characteristics, tags and
 * pack key that belong to them. The reads go through the controller's LookUp and LookUpText, so a
 * recorded answer can take the place of a database query. AddLookupValue is the one writer: it
 * takes a text typed into a combo box straight to the model's database, then refills the box from
 * what is stored.
 */
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetInfoSelection.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
// Each row is a characteristic's name followed by its type's name, and the map is keyed by the
// type. Returning 0 lets the remaining rows come; ReplayLookupRows stops at any other value.
int AppendCharacteristic(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr)
        (*static_cast<std::map<std::string, std::vector<std::string>>*>(param))[texts[1]].push_back(texts[0]);
    return 0;
}
} // namespace

std::string PresetInfoSelection::KeyList(int32_t index) const
{
    // With keys 12 and 40, index 1 gives "(40)", while -1 or 5 gives "(12, 40)".
    const std::vector<std::string>& keys = mFields.presetKeys;
    // The list is joined into the SQL text instead of being bound, so each key passes through
    // atoll and only digits and a sign can reach the statement. An empty key becomes 0.
    const auto number = [](const std::string& key) { return std::to_string(std::atoll(key.c_str())); };
    if (index >= 0 && static_cast<size_t>(index) < keys.size())
        return "(" + number(keys[static_cast<size_t>(index)]) + ")";
    std::string list;
    for (const std::string& key : keys)
        list += (list.empty() ? "" : ", ") + number(key);
    return "(" + list + ")";
}

void PresetInfoSelection::GetPresetCharacteristics(std::map<std::string, std::vector<std::string>>& out,
                                                   int32_t index)
{
    const std::vector<std::string>& keys = mFields.presetKeys;
    if (keys.empty() || (keys.size() == 1 && keys[0].empty()))
    {
        // The caller may pass the record's own map, which then needs no copy. This branch replaces
        // out, whereas the query below adds to it.
        if (&out != &mFields.characteristics)
            out = mFields.characteristics;
        return;
    }
    mController->LookUp(kSelectCharacteristicsOfPresets + KeyList(index) + " ORDER BY c.name ASC", {},
                        &AppendCharacteristic, &out);
}

void PresetInfoSelection::GetPresetTags(std::vector<std::string>& out, int32_t index)
{
    SBoxedOutput<std::vector<std::string>> box{&out};
    // An empty key has no early return here: it is asked for as "(0)".
    mController->LookUp(kSelectTagsOfPresets + KeyList(index) + " ORDER BY ta.name ASC", {}, &ReadAllColumnsToList,
                        &box);
}

std::string PresetInfoSelection::GetPackKey(const std::string& name, bool factory)
{
    if (name.empty())
        return {};
    return mController->LookUpText("SELECT key_id FROM Packs WHERE name = ? AND factory = ?",
                                   {name, int64_t{factory ? 1 : 0}});
}

void PresetInfoSelection::AddLookupValue(IBrowserCombobox& combo, const std::string& category,
                                         const std::string& typeName)
{
    const std::vector<std::string> items = combo.GetItems();
    const int32_t selected = combo.GetSelectedIndex();
    const std::string text = combo.GetEditorText();
    // Text equal to the chosen item is already stored, so nothing is added. Index 0 does not count
    // as such a choice, and "Types" goes on regardless, because an existing subtype name may still
    // be new under typeName.
    if (selected > 0 && static_cast<size_t>(selected) < items.size() && text == items[static_cast<size_t>(selected)] &&
        category != "Types")
        return;
    if (text.empty() && category != "Subtypes")
        return;
    Database& database = mController->GetModel().mDatabase;
    if (category == "Packs")
    {
        const bool factory = mPresetManager != nullptr && mPresetManager->GetSoundDesignMode();
        // A bank is a name and a side: a user bank named like a factory one is a bank of its own.
        database.executeValues("INSERT INTO Packs (name, factory) SELECT ?, ? WHERE NOT EXISTS(SELECT name from "
                               "Packs WHERE name = ? AND factory = ?)",
                               {text, int64_t{factory ? 1 : 0}, text, int64_t{factory ? 1 : 0}}, nullptr, nullptr);
    }
    else if (category == "Types")
    {
        if (!typeName.empty())
        {
            // For this category typeName is the type and the box's text is the subtype below it,
            // so the type's row is ensured first.
            mController->RowWriter().GetOrAddTypeKey(database, typeName);
            mController->RowWriter().GetOrAddSubtypeKey(database, text, typeName);
        }
    }
    else
        return;
    if (combo.GetListKind() == IBrowserCombobox::kPackList)
        combo.SetItems(mController->BuildPacksQuery(2));
    else if (combo.GetListKind() == IBrowserCombobox::kTypeList)
    {
        std::vector<std::string> types;
        mController->ListTypeNames(types);
        combo.SetItems(types);
    }
    const std::vector<std::string> now = combo.GetItems();
    // The refilled list may not contain the typed text, which is then put back into the editor.
    if (std::find(now.begin(), now.end(), text) == now.end())
        combo.SetText(text);
}
} // namespace JuceKelvoraLib
