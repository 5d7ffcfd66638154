// A font file of the resource folders' "fonts/" (which a user may replace), as the font table
// reads it: FreeType's face with the library's lazy kerning; then a text measured and its
// glyphs' outlines drawn as an editor's labels would.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/LookAndFeel/LazyKerningTypeface.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdlib>

namespace VexoFuzz
{
int FontFile(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    // What FreeType refuses the table refuses too.
    juce::Typeface::Ptr typeface;
    if (JuceKelvoraLib::LazyKerningTypeface::Ptr lazy = JuceKelvoraLib::LazyKerningTypeface::FromData(data, size))
        typeface = lazy.get();
    if (typeface == nullptr)
        return 0;
    const juce::String text = juce::String::fromUTF8(u8"Vexo V AVAWTo 0.5 dB \u00e9\u00df\u20ac");
    const float width = typeface->getStringWidth(text);
    if (!std::isfinite(width))
        std::abort();
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions(text, glyphs, offsets);
    if (offsets.size() != glyphs.size() + 1)
        std::abort();
    for (int glyph : glyphs)
    {
        juce::Path outline;
        typeface->getOutlineForGlyph(glyph, outline);
    }
    return 0;
}
} // namespace VexoFuzz
