#pragma once

// What users may type into name fields, the name check of the dialogs, and the text fields
// of a tutorial screen.

#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace WrapperLib
{
// Letters, digits and "._- (){}[]&'": the one set that names of presets, packs, projects
// and configurations are made of.
inline constexpr std::string_view kNameAlphabet = JuceKelvoraLib::kPresetNameCharacters;

using JuceKelvoraLib::kProjectNameMaxLength;

// Every character of text is in allowed (an empty text qualifies).
bool IsTypeableText(std::string_view text, std::string_view allowed = kNameAlphabet);

// The dialogs' name check: "" for an acceptable name, otherwise the message to show.
std::string CheckEnteredName(const std::string& name, size_t maxLength);

// Tutorial screen fields: 0 "title" .. 8 "image" (the tutorials' text-style table);
// std::out_of_range for anything else.
std::string_view GetTutorialFieldName(int index);
int GetTutorialFieldIndex(const std::string& name);
} // namespace WrapperLib
