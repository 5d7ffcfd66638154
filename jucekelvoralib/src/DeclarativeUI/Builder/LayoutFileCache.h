#pragma once

// The texts of the layout files, read once per process: a file is read again only when its
// size or its write time changed, so a second editor (or a further instance's) parses the
// layouts, styles and constants without opening them. Bounded: the path used least recently
// goes first.

#include "basictools/XmlTools.h"

#include <cstddef>
#include <functional>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI::LayoutFileCache
{
constexpr size_t kMaxFiles = 64;

// Reads a whole file; false when it cannot be read.
using Reader = std::function<bool(const std::string& path, std::string& text)>;
// The reader the cache reads files through (tests count the reads); empty: the file system.
void SetReader(Reader reader);

// The file's text; false when it cannot be read.
bool ReadText(const std::string& path, std::string& text);
// The file's "rootnode" parsed in place in text (a copy of the kept text); null when the file
// cannot be read or has none. A parse error throws CException.
XmlTools::Node* LoadRootNode(const std::string& path, XmlTools::Document& document, std::string& text);

size_t Size();
void Clear();
} // namespace JuceKelvoraLib::DeclarativeUI::LayoutFileCache
