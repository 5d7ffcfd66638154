#!/usr/bin/env python3
"""Makes the library's own face from a sans-serif face: a Latin subset under the family
name "Kelvora", with U+E905 (the close mark of the window title bar) drawn as a cross.

usage: make_kelvora_font.py <source.ttf> <output.ttf>
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Kelvora"
CLOSE_MARK = 0xE905
CROSS = 0x00D7  # the multiplication sign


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
