#pragma once

// Where a sort term's value comes from when the result rows are ordered beside their
// statement: the statement's next key column, the lowered name of the preset or of the row's
// subtype, designer, instrument or bank, or its featured index.

namespace JuceKelvoraLib::LeanRows
{
enum class ESortSource
{
    kColumn,
    // LOWER(pi.name) made from the name column, for a library whose LOWER is ASCII only (the
    // statement's column otherwise).
    kLowerName,
    kSubtype,
    kDesigner,
    kInstrument,
    kPack,
    kFeatured,
};
} // namespace JuceKelvoraLib::LeanRows
