#pragma once

#include <string>

namespace JuceKelvoraLib
{
// Whether a typed preset, pack, playlist or project name may be used: not empty, not a
// reserved device name in any letter case, not beginning or ending with a space or a full
// stop. Slashes and other characters pass: see IsSafeNameComponent.
bool IsValidPresetFileName(const std::string& name);

// Whether the name can become one file or folder name inside its parent: a valid name
// (above) without "/", "\", control bytes or the characters refused in names, other than
// "." and "..", of at most 255 bytes. Writers also check that the joined path stays under
// its root.
bool IsSafeNameComponent(const std::string& name);
} // namespace JuceKelvoraLib
