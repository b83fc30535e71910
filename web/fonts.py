#!/usr/bin/python3
"""Cuts the two DejaVu fonts the browser build carries down to the characters the game can show:
every character of the shipped texts (the data folder) and of the program's own strings (the
sources), with the Latin and Cyrillic letters a player may type (names, promo codes), common
punctuation and the narrow no-break space that parts the digits of a Ukrainian or Russian number
(the sources write it as an escape, so it is named here). fontTools' subsetter (Debian's fonttools) does the cutting; hinting stays, so text
looks as it does on the desktop.

    fonts.py OUTDIR FONT_DIR DATA_DIR SOURCE_DIR
writes OUTDIR/DejaVuSans.ttf and OUTDIR/DejaVuSans-Bold.ttf."""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TYPABLE = [(0x20, 0x7E), (0xA0, 0xFF), (0x400, 0x45F), (0x490, 0x491), (0x2010, 0x2027), (0x202F, 0x202F), (0x2030, 0x203A),
           (0x20AC, 0x20AC), (0x2116, 0x2116), (0x2122, 0x2122), (0x2190, 0x2193), (0x2212, 0x2212)]


def characters(folders):
    found = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                with open(os.path.join(root, name), 'rb') as f:
                    found.update(f.read().decode('utf-8', errors='ignore'))
    points = {ord(c) for c in found if ord(c) >= 0x20 and ord(c) != 0xFEFF}
    for low, high in TYPABLE:
        points.update(range(low, high + 1))
    return points


def main():
    if len(sys.argv) != 5:
        sys.exit('usage: fonts.py OUTDIR FONT_DIR DATA_DIR SOURCE_DIR')
    out, font_dir, data_dir, source_dir = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    points = characters([data_dir, source_dir])
    for name in ('DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'):
        font = TTFont(os.path.join(font_dir, name))
        options = subset.Options()
        options.layout_features = ['*']
        options.name_IDs = ['*']
        options.notdef_outline = True
        options.drop_tables += ['FFTM']  # a font editor's timestamps
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=points)
        subsetter.subset(font)
        # The shipped texts' own characters must all be there; the typable ranges may lack some.
        kept = set(font.getBestCmap())
        lacking = sorted(p for p in characters([data_dir]) if p not in kept)
        if lacking:
            sys.exit(f'fonts.py: {name} has no glyph for ' + ', '.join(f'U+{p:04X}' for p in lacking))
        font.save(os.path.join(out, name))


if __name__ == '__main__':
    main()
