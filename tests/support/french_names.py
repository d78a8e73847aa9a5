#!/usr/bin/env python3
"""The French name of each card face, one a line in face order, read as a screen reader's tests
expect it: the emoji each picture was drawn from (tools/make_assets.cpp), and the Unicode CLDR's
"tts" name for it. Written apart from the build's own table, so that the tests check it.

Usage: tests/support/french_names.py MAKE_ASSETS_CPP CLDR_COMMON_DIR
"""
import html
import re
import sys

assets, cldr = sys.argv[1:]
codes = re.findall(r'/\* +\d+ \*/ \{"([0-9a-f-]+)"', open(assets, encoding='utf-8').read())
assert len(codes) == 63, f'{len(codes)} faces in {assets}'
tts = {}
for part in ('annotations', 'annotationsDerived'):
    text = open(f'{cldr}/{part}/fr.xml', encoding='utf-8').read()
    for cp, name in re.findall(r'<annotation cp="([^"]+)" type="tts">([^<]+)</annotation>', text):
        tts.setdefault(html.unescape(cp), html.unescape(name))
for code in codes:
    emoji = ''.join(chr(int(p, 16)) for p in code.split('-'))
    print(tts.get(emoji) or tts[emoji.replace('\ufe0f', '')])
