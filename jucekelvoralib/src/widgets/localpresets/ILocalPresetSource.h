#pragma once

// The local presets as their browsers see them: the lists, loading and saving into a block of
// parameters, and the block's name parameter. The layout's local preset manager (an action,
// built above the widgets) implements it and adopts the browsers it names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ILocalPresetSource
{
public:
    // A browser of the presets: a component named by a "handler" attribute.
    class GuiHandler
    {
    public:
        virtual ~GuiHandler() { mManager = nullptr; }
        // The block's preset name parameter changed: name ends at its first zero byte.
        virtual void OnPresetNameChanged(size_t /*block*/, const std::string& /*name*/) {}

        // Set by the manager that adopted the handler, cleared when that manager goes.
        ILocalPresetSource* mManager = nullptr;
    };

    virtual ~ILocalPresetSource() = default;

    // Combined index: the factory presets, then the user presets. False with a code on failure.
    virtual bool LoadPreset(size_t presetIdx, size_t block) = 0;
    // The name by value: a save refreshes the lists, which a caller's name may point into.
    // The block's name parameter then shows the name as the list shows it.
    virtual bool SavePreset(std::string name, size_t block, bool failIfExists) = 0;
    virtual bool RemovePreset(size_t presetIdx) = 0;
    virtual void RefreshPresetList() = 0;
    virtual size_t GetPresetCount() const = 0;
    // The name shown: without its subfolder when subfolders are listed. Empty with code 2.
    virtual std::string GetPresetNameFromIdx(size_t presetIdx) = 0;
    virtual std::string GetErrorString() const = 0;
    // Writes the text, fitted to the parameter's size, into the block's name parameter.
    virtual void SetPresetNameParam(size_t block, const std::string& text) = 0;
    virtual std::string GetPresetNameParamText(size_t block) = 0;
    virtual const std::vector<std::string>& GetFactoryPresets() const = 0;
    virtual const std::vector<std::string>& GetUserPresets() const = 0;
    virtual const std::vector<uint32_t>& GetPresetNameParamIds() const = 0;
    virtual size_t GetBlockCount() const = 0;
    // The last preset loaded (0 before any).
    virtual size_t GetCurrentPreset() const = 0;

    // The entry a name stands for, a list name ("Pads/Warm") or a shown one ("Warm"): the
    // preferred index when it carries the name, else the first list name equal to it, else
    // the first shown name; -1 for none (an empty name names none). A user preset named as a
    // factory one is thereby found when it was the one loaded.
    int FindPreset(const std::string& name, long preferred)
    {
        const std::vector<std::string>& factory = GetFactoryPresets();
        const std::vector<std::string>& user = GetUserPresets();
        const size_t count = factory.size() + user.size();
        if (name.empty() || count == 0)
            return -1;
        const auto listName = [&](size_t index) -> const std::string& {
            return index < factory.size() ? factory[index] : user[index - factory.size()];
        };
        const auto names = [&](size_t index) { return listName(index) == name || GetPresetNameFromIdx(index) == name; };
        if (preferred >= 0 && static_cast<size_t>(preferred) < count && names(static_cast<size_t>(preferred)))
            return static_cast<int>(preferred);
        for (size_t index = 0; index < count; ++index)
            if (listName(index) == name)
                return static_cast<int>(index);
        for (size_t index = 0; index < count; ++index)
            if (GetPresetNameFromIdx(index) == name)
                return static_cast<int>(index);
        return -1;
    }
};
} // namespace JuceKelvoraLib
