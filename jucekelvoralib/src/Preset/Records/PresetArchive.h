#pragma once

// Root records of the preset text archives: preset files and the host state (PresetData),
// identity-only reads (PresetDataParseHelper), ".info" side files (PresetDataFactoryModified)
// and the additional files of bundle entries (a vector of FileToImport).
//
// Failures are thrown: the archive's exceptions (signature, library version, stream errors),
// std::runtime_error for a class version that is too high or a length beyond the stream, and
// the number conversion errors of the metadata. A record that fails half-way is partly read.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <istream>
#include <ostream>
#include <vector>

namespace JuceKelvoraLib
{
// Writing updates the record: its identities' metadata is brought up to date from their
// members and parameter values that are NaN or infinite become 0.
void SavePresetDataToStream(std::ostream& stream, PresetData& preset);
void LoadPresetDataFromStream(PresetData& preset, std::istream& stream);

// Reads the leading part of a preset archive, up to the identity; the rest stays unread.
void LoadPresetDataParseHelperFromStream(PresetDataParseHelper& preset, std::istream& stream);

void SaveFactoryModifiedToStream(std::ostream& stream, const PresetDataFactoryModified& info);
void LoadFactoryModifiedFromStream(PresetDataFactoryModified& info, std::istream& stream);

void SaveFilesToImportToStream(std::ostream& stream, const std::vector<FileToImport>& files);
void LoadFilesToImportFromStream(std::vector<FileToImport>& files, std::istream& stream);
} // namespace JuceKelvoraLib
