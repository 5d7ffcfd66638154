#!/usr/bin/env python3
"""Makes the library's own face from a sans-serif face: a Latin subset under the family
name "Kelvora", with U+E905 (the close mark of the window title bar) drawn as a cross and
U+E908 (the drop-down mark of the combo boxes) drawn as a downward triangle.

usage: make_kelvora_font.py <source.ttf> <output.ttf>
"""
import sys

from fontTools import subset
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = "Kelvora"
CLOSE_MARK = 0xE905
CROSS = 0x00D7  # the multiplication sign
DROP_DOWN_MARK = 0xE908
DROP_DOWN_GLYPH = "dropdownmark"


def add_drop_down_glyph(font):
    """A downward triangle the width of the em, centred on the lower-case height."""
    em = font["head"].unitsPerEm
    advance = em
    x_height = getattr(font["OS/2"], "sxHeight", 0) or em // 2
    half = em * 3 // 10
    top = x_height // 2 + half // 2 + em // 10
    bottom = top - half
    centre = advance // 2
    pen = TTGlyphPen(None)
    pen.moveTo((centre - half, top))
    pen.lineTo((centre + half, top))
    pen.lineTo((centre, bottom))
    pen.closePath()
    glyph = pen.glyph()
    order = font.getGlyphOrder()
    if DROP_DOWN_GLYPH not in order:
        order = order + [DROP_DOWN_GLYPH]
        font.setGlyphOrder(order)
        font["glyf"].setGlyphOrder(order)
    font["glyf"][DROP_DOWN_GLYPH] = glyph
    glyph.recalcBounds(font["glyf"])
    font["hmtx"][DROP_DOWN_GLYPH] = (advance, glyph.xMin)
    font["maxp"].numGlyphs = len(font.getGlyphOrder())


def main(source, output):
    font = TTFont(source)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)))
    subsetter.subset(font)

    cross = font.getBestCmap()[CROSS]
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[CLOSE_MARK] = cross

    add_drop_down_glyph(font)
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[DROP_DOWN_MARK] = DROP_DOWN_GLYPH

    names = font["name"]
    renamed = {1: FAMILY, 3: FAMILY + " Regular", 4: FAMILY, 6: FAMILY, 16: FAMILY}
    for record in list(names.names):
        if record.nameID in renamed:
            names.setName(renamed[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
        elif record.nameID == 17:
            names.setName("Regular", record.nameID, record.platformID, record.platEncID,
                          record.langID)
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
