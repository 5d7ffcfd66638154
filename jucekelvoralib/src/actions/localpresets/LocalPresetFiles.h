#pragma once

// The files of an editor's local presets: the listing of a "Factory" or "User" folder, the
// writer and the reader of one preset file, its protection flag, the checks of the layout's
// folder path and of the names a user saves under, and the error codes with their texts.
// Everything read here comes from folders and files a user may have written: numbers are
// parsed strictly and clamped, listings are bounded, symlinks are never followed.

#include "basictools/XmlTools.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::LocalPresets
{
enum ErrorCode : int
{
    kNoError = 0,
    kBadBlock = 1,
    kFileNotFound = 2,
    kCannotOpen = 3,
    kCorrupted = 4,
    kCannotRead = 5,
    kAlreadyExists = 6,
    kCannotCreate = 7,
    kCannotWrite = 8,
    kFactoryRemoval = 9
};

// The text a browser shows for a code; empty for an unknown one.
const char* ErrorText(int code);

// "LocalPresetManager:<line> [ <operation> ] <message>" under "Local Preset Manager", error.
void LogError(int line, const char* operation, const std::string& message);

constexpr size_t kMaxFilesPerFolder = 4096;
// Of a layout's folder path and of a saved name.
constexpr size_t kMaxPathBytes = 200;

// The names of one folder's presets: its files of exactly that extension (without the dot),
// sorted byte-wise, "Default" first when asked; with subfolders, then each first-level
// subfolder's files as "sub/name", each subfolder's part sorted. Symlinked folders are not
// entered; beyond kMaxFilesPerFolder files a folder's rest is left out with a log line.
std::vector<std::string> ListPresets(const std::string& folder, const std::string& extension, bool subfolders,
                                     bool defaultFirst);

// One stored value: its entry index among the block's entries and its text.
struct SStoredValue
{
    size_t mEntry = 0;
    std::string mText;
};

// "%.6f" in the C locale, whatever the process's locale is.
std::string FormatNumber(float value);
// A stored number: finite and clamped to 0 ... 1; the fallback for text that is no number.
float ParseNumber(const std::string& text, float fallback);
// The bytes of a stored data value cut or padded with zeros to size; false when the text was
// not valid Base64 (the bytes then hold what decoded before the fault).
bool DecodeData(const std::string& text, size_t size, std::vector<uint8_t>& bytes);
std::string EncodeData(const uint8_t* bytes, size_t count);

// The whole printed file of a user preset holding these values.
std::string PrintPreset(const std::vector<SStoredValue>& values);

// Checks a parsed "rootnode" and collects its values in document order; false with the code
// (4 or 5) and a log line naming path otherwise.
bool ReadPresetValues(const XmlTools::Node* root, const std::string& path, std::vector<SStoredValue>& values,
                      int& code);
// Parses a file's text in place; the "rootnode" element, or null (also for text that is no
// XML). The document points into the text.
XmlTools::Node* ParsePresetText(const std::string& path, XmlTools::Document& document, std::string& text);

// Whether a parsed preset carries the "Factory" flag; an unknown flag logs and counts as a
// user preset.
bool IsFactory(const XmlTools::Node* root);

// A layout's "path": relative, no empty, "." or ".." component, no NUL, at most kMaxPathBytes.
bool IsSafeFolderPath(const std::string& path);
// A name a user saves under: one component, or "sub/name" when subfolders are allowed; no
// ".", "..", backslash, NUL or control character, at most kMaxPathBytes.
bool IsSafePresetName(const std::string& name, bool subfolders);
} // namespace JuceKelvoraLib::LocalPresets
