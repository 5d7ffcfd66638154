#pragma once

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The maker's product pages; a product's links are this + its url name + "/resources" or "/faq".
inline constexpr const char* kProductPagesAddress = "https://www.kelvora.example/products/";

struct SInstrumentListPosition
{
    int32_t mPosition = 0;
    std::string mLabel;
};

// First entry, from index 0 up, whose base name equals `name` exactly; 0 when none does.
InstrumentId FindInstrumentIdByName(const std::string& name);
// The same against the full display names.
InstrumentId FindInstrumentIdByFullName(const std::string& fullName);

// Entries of an instrument list (decimal texts of ids) in which instruments whose variations
// are listed separately count once per variation; instrument 0 always counts. Throws
// std::invalid_argument for a text that holds no number.
int32_t CountInstrumentEntries(const std::vector<std::string>& instruments);

// Position and label of an instrument (and its variation) in such a list; position 0 and
// an empty label when the instrument is not in it.
SInstrumentListPosition GetInstrumentEntryPosition(const std::vector<std::string>& instruments,
                                                   InstrumentId id, int32_t variation);

std::string GetInstrumentResourcesUrl(InstrumentId id);
std::string GetInstrumentFaqUrl(InstrumentId id);

// Presets of container instruments hold other instruments' presets, so a query for them
// asks for all instruments (kInstrumentCount).
InstrumentId ToQueryInstrument(InstrumentId id);

std::string GetProductDisplayName();
} // namespace JuceKelvoraLib
