#pragma once

// The info viewer's description of the selected presets with the queries it needs: their
// characteristics and tags (of all of them or of one), a pack's key, and a pack, type or
// subtype typed into one of its combo boxes. Message thread only.

#include "jucekelvoralib/src/PresetBrowser/Database/PresetInfoFields.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
class PresetBrowserController;

// The viewer's editable combo box as these queries see it.
class IBrowserCombobox
{
public:
    enum EListKind
    {
        kTypeList = 0,
        kPackList = 1,
    };

    virtual ~IBrowserCombobox() = default;
    virtual int32_t GetSelectedIndex() const = 0;
    virtual std::string GetEditorText() const = 0;
    virtual std::vector<std::string> GetItems() const = 0;
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual int GetListKind() const = 0;
};

class PresetInfoSelection
{
public:
    PresetInfoSelection(PresetBrowserController* controller, IPresetManager* presetManager)
        : mController(controller), mPresetManager(presetManager)
    {
    }

    // index inside the keys: that preset alone; otherwise every selected preset. A single
    // empty key (a preset not stored yet) gives the record's own characteristics.
    void GetPresetCharacteristics(std::map<std::string, std::vector<std::string>>& out, int32_t index);
    // Appends the tags; out is not cleared.
    void GetPresetTags(std::vector<std::string>& out, int32_t index);
    std::string GetPackKey(const std::string& name, bool factory);
    // category: "Packs", "Types" or "Subtypes".
    void AddLookupValue(IBrowserCombobox& combo, const std::string& category, const std::string& typeName);

    SPresetInfoFields mFields;

private:
    // "(k1, k2)" or "(k)" of the preset at index, the keys written as integers.
    std::string KeyList(int32_t index) const;

    PresetBrowserController* mController;
    IPresetManager* mPresetManager;
};
} // namespace JuceKelvoraLib
