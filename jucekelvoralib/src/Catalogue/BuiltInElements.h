#pragma once

// Every element the library builds, the table a builder is made with. The catalogue sits above
// every widget and action library, so that the builder below them knows none.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ElementTable.h"

namespace JuceKelvoraLib::Catalogue
{
// Made on first use, then shared by every builder.
const DeclarativeUI::ElementTable& BuiltInElements();
} // namespace JuceKelvoraLib::Catalogue
