#pragma once

// A layout's constants as a plain text file, one "name=value" per line (colours as "#AARRGGBB"):
// how the editor benchmark hands the layout to the JUCE-wrapper plug-in's hand-built editor,
// which then needs no layout reader of its own.

#include "LayoutConstants.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace EditorHostBench
{
bool WriteConstantsFile(const DemoHost::SLayoutConstants& constants, const juce::File& file);
// Nothing when the file cannot be read or holds no constant.
std::optional<DemoHost::SLayoutConstants> ReadConstantsFile(const juce::File& file);
} // namespace EditorHostBench
