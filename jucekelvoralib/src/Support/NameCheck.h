#pragma once

// The check of a name typed into a save prompt: its emptiness, its length and its characters,
// each with the text the prompt shows.

#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace JuceKelvoraLib
{
// "" for an acceptable name, otherwise the message to show.
inline std::string CheckName(const std::string& name, size_t maxLength)
{
    if (name.empty())
        return "Please enter a name for this config";
    if (name.size() > maxLength)
        return "The name's length cannot exceed " + std::to_string(maxLength) + " characters";
    if (std::string_view(name).find_first_not_of(kPresetNameCharacters) != std::string_view::npos)
        return "Please use alphanumeric characters or any of ' _-.&(){}[]'";
    return {};
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib
{
// The same check for the dialogs' form: true for an acceptable name, otherwise false with the
// message set; a negative maximum accepts no name.
inline bool CheckName(const std::string& name, int maxLength, std::string& message)
{
    if (maxLength < 0)
    {
        message = CheckName(name, 0);
        return false;
    }
    std::string problem = CheckName(name, static_cast<size_t>(maxLength));
    if (problem.empty())
        return true;
    message = std::move(problem);
    return false;
}
} // namespace JuceKelvoraLib
