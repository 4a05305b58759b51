#!/usr/bin/python3
"""Cuts one DejaVu face for the page, in two files made from one subset:

  - DRAWN.woff2: the face the page's canvas draws with (outlines kept, WOFF2),
  - METRICS.ttf: the same face without outlines, hinting or layout tables, which the module reads
    to measure text (it needs only the advances and the vertical metrics).

Both come from one subset, then are read back and compared: the build stops when any kept
character's advance, the em or the line metrics differ between them, so the module cannot lay
out text to widths the page does not draw.

  cut-face.py SOURCE.ttf UNICODES DRAWN.woff2 METRICS.ttf
  cut-face.py --check DRAWN.woff2 METRICS.ttf
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph

# What the module's measurer reads; everything else in the metrics face is left out.
METRICS_TABLES = {'head', 'hhea', 'maxp', 'cmap', 'hmtx', 'loca', 'glyf', 'post', 'name', 'OS/2'}


def cut(source, unicodes, drawn_path, metrics_path):
    options = subset.Options()
    # No ligatures or kerning: the module adds up plain advances, and the canvas draws unkerned.
    options.layout_features = []
    # The canvas draws unhinted at any size; the instructions are a third of the face.
    options.hinting = False
    options.name_IDs = ['*']
    options.notdef_outline = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(unicodes))
    subsetter.subset(font)

    font.flavor = 'woff2'
    font.save(drawn_path)

    font.flavor = None
    for tag in [tag for tag in font.keys() if tag not in METRICS_TABLES and tag != 'GlyphOrder']:
        del font[tag]
    glyf = font['glyf']
    for name in font.getGlyphOrder():
        glyf[name] = Glyph()
    font['post'].formatType = 3.0  # no glyph names
    # The advances stay as they were; the bounds of empty glyphs must not rewrite the side bearings.
    font.recalcBBoxes = False
    font.save(metrics_path)


def measures(path):
    font = TTFont(path)
    hmtx, hhea = font['hmtx'], font['hhea']
    advances = {code: hmtx[name][0] for code, name in font.getBestCmap().items()}
    advances['.notdef'] = hmtx[font.getGlyphOrder()[0]][0]
    return {'unitsPerEm': font['head'].unitsPerEm, 'ascent': hhea.ascent, 'descent': hhea.descent,
            'lineGap': hhea.lineGap, 'advances': advances}


def check(drawn_path, metrics_path):
    drawn, metrics = measures(drawn_path), measures(metrics_path)
    faults = [f'{key} {drawn[key]} against {metrics[key]}' for key in drawn
              if key != 'advances' and drawn[key] != metrics[key]]
    if drawn['advances'].keys() != metrics['advances'].keys():
        faults.append('the two faces map different characters')
    faults += [f'U+{code:04X} advances {width} against {metrics["advances"].get(code)}'
               for code, width in drawn['advances'].items()
               if code != '.notdef' and metrics['advances'].get(code) != width]
    if drawn['advances']['.notdef'] != metrics['advances'].get('.notdef'):
        faults.append('the missing-character glyph has another advance')
    if faults:
        sys.exit(f'cut-face: {metrics_path} does not measure as {drawn_path} draws: ' + '; '.join(faults[:5]))


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == '--check':
        check(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5:
        cut(*sys.argv[1:])
        check(sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
