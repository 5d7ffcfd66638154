#!/usr/bin/env python3
"""Makes the library's own face from a sans-serif face: a Latin subset under the family
name "Kelvora", with U+E905 (the close mark of the window title bar) drawn as a cross and
U+E908 (the drop-down mark of the combo boxes) drawn as a downward triangle, and the result
list's solid marks: U+E900 (featured) a diamond, U+EA3C and U+EA3D (favourite, its hover hint
and its set state) a heart-like shield; and the bank menu's marks: U+EA0A (delete bank) a bin,
U+EA1A (export bank) an arrow rising out of a tray; and the message popup's title mark: U+E90E
(information) a circled "i".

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
FEATURED_MARK = 0xE900
FEATURED_GLYPH = "featuredmark"
FAVORITE_MARKS = (0xEA3C, 0xEA3D)
FAVORITE_GLYPH = "favoritemark"
DELETE_BANK_MARK = 0xEA0A
DELETE_BANK_GLYPH = "deletebankmark"
EXPORT_BANK_MARK = 0xEA1A
EXPORT_BANK_GLYPH = "exportbankmark"
INFO_MARK = 0xE90E
INFO_GLYPH = "infomark"


def put_glyph(font, name, points, advance):
    """A solid polygon of font units under the name, one advance wide."""
    put_contours(font, name, [points], advance)


def put_contours(font, name, contours, advance):
    """Solid polygons (clockwise contours) of font units under the name, one advance wide."""
    pen = TTGlyphPen(None)
    for points in contours:
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
    glyph = pen.glyph()
    order = font.getGlyphOrder()
    if name not in order:
        order = order + [name]
        font.setGlyphOrder(order)
        font["glyf"].setGlyphOrder(order)
    font["glyf"][name] = glyph
    glyph.recalcBounds(font["glyf"])
    font["hmtx"][name] = (advance, glyph.xMin)
    font["maxp"].numGlyphs = len(font.getGlyphOrder())


def add_glyph(font, name, fractions):
    """A solid polygon one em wide, in em fractions from the baseline."""
    add_contours(font, name, [fractions])


def add_contours(font, name, contours):
    """Solid polygons one em wide, in em fractions from the baseline."""
    em = font["head"].unitsPerEm
    put_contours(font, name, [[(int(x * em), int(y * em)) for x, y in points] for points in contours], em)


def map_code(font, code, name):
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[code] = name


def add_drop_down_glyph(font):
    """A downward triangle the width of the em, centred on the lower-case height."""
    em = font["head"].unitsPerEm
    x_height = getattr(font["OS/2"], "sxHeight", 0) or em // 2
    half = em * 3 // 10
    top = x_height // 2 + half // 2 + em // 10
    centre = em // 2
    put_glyph(font, DROP_DOWN_GLYPH, [(centre - half, top), (centre + half, top), (centre, top - half)], em)

def add_info_glyph(font):
    """A ring one em wide around a lower-case "i" (its dot and its stem)."""
    import math
    steps = 48
    centre, outer, inner = (0.5, 0.4), 0.42, 0.34

    def circle(radius, clockwise):
        sign = -1 if clockwise else 1
        return [(centre[0] + radius * math.cos(math.pi / 2 + sign * 2 * math.pi * k / steps),
                 centre[1] + radius * math.sin(math.pi / 2 + sign * 2 * math.pi * k / steps)) for k in range(steps)]

    stem = [(0.45, 0.46), (0.55, 0.46), (0.55, 0.14), (0.45, 0.14)]
    dot = [(0.45, 0.64), (0.55, 0.64), (0.55, 0.54), (0.45, 0.54)]
    add_contours(font, INFO_GLYPH, [circle(outer, True), circle(inner, False), stem, dot])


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
    map_code(font, DROP_DOWN_MARK, DROP_DOWN_GLYPH)

    add_glyph(font, FEATURED_GLYPH, [(0.5, 0.75), (0.8, 0.4), (0.5, 0.05), (0.2, 0.4)])
    map_code(font, FEATURED_MARK, FEATURED_GLYPH)
    add_glyph(font, FAVORITE_GLYPH,
              [(0.5, 0.55), (0.65, 0.72), (0.85, 0.6), (0.85, 0.38), (0.5, 0.05), (0.15, 0.38),
               (0.15, 0.6), (0.35, 0.72)])
    for code in FAVORITE_MARKS:
        map_code(font, code, FAVORITE_GLYPH)
    # A bin: its handle and lid over a tapering body.
    add_contours(font, DELETE_BANK_GLYPH,
                 [[(0.4, 0.82), (0.6, 0.82), (0.6, 0.75), (0.85, 0.75), (0.85, 0.68), (0.78, 0.68),
                   (0.72, 0.05), (0.28, 0.05), (0.22, 0.68), (0.15, 0.68), (0.15, 0.75), (0.4, 0.75)]])
    map_code(font, DELETE_BANK_MARK, DELETE_BANK_GLYPH)
    # An arrow rising out of an open tray.
    add_contours(font, EXPORT_BANK_GLYPH,
                 [[(0.5, 0.85), (0.72, 0.62), (0.57, 0.62), (0.57, 0.3), (0.43, 0.3), (0.43, 0.62),
                   (0.28, 0.62)],
                  [(0.1, 0.4), (0.2, 0.4), (0.2, 0.15), (0.8, 0.15), (0.8, 0.4), (0.9, 0.4), (0.9, 0.05),
                   (0.1, 0.05)]])
    map_code(font, EXPORT_BANK_MARK, EXPORT_BANK_GLYPH)
    add_info_glyph(font)
    map_code(font, INFO_MARK, INFO_GLYPH)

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
