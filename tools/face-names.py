#!/usr/bin/env python3
"""Writes the C++ table of the card faces' French names, which screen readers say.

Each face is an emoji picture (tools/make_assets.cpp lists them by code point); its name is the
one the Unicode CLDR gives that emoji in French for speech ("tts"), never typed here.

Usage: face-names.py MAKE_ASSETS_CPP CLDR_COMMON_DIR OUTPUT_CPP
"""
import html
import re
import sys


def main(assets, cldr, output):
    source = open(assets, encoding='utf-8').read()
    table = re.search(r'constexpr std::array<Face, (\d+)> faces\{\{(.*?)\}\};', source, re.S)
    if not table:
        sys.exit(f'{assets}: no faces table')
    faces = re.findall(r'\{"([0-9a-f-]+)", "[^"]*"\}', table.group(2))
    if len(faces) != int(table.group(1)):
        sys.exit(f'{assets}: {len(faces)} faces read, {table.group(1)} declared')

    names = {}
    # Sequences (a black cat is a cat and a black square) are in the derived file.
    for part in ('annotations', 'annotationsDerived'):
        text = open(f'{cldr}/{part}/fr.xml', encoding='utf-8').read()
        for cp, name in re.findall(r'<annotation cp="([^"]+)" type="tts">([^<]+)</annotation>', text):
            names.setdefault(html.unescape(cp), html.unescape(name))

    lines = []
    for number, code in enumerate(faces):
        emoji = ''.join(chr(int(point, 16)) for point in code.split('-'))
        # CLDR names an emoji without its presentation selector.
        name = names.get(emoji) or names.get(emoji.replace('\ufe0f', ''))
        if not name:
            sys.exit(f'face {number} ({code}): no French name in {cldr}')
        lines.append('    "{}",  // {}'.format(name.replace('\\', '\\\\').replace('"', '\\"'), number))

    with open(output, 'w', encoding='utf-8') as out:
        out.write(f'''// Made by tools/face-names.py from the Unicode CLDR's French names: do not edit.
#include <array>

#include "shell/speech.h"

namespace {{

constexpr std::array<const char*, {len(faces)}> kFaceNames{{{{
{chr(10).join(lines)}
}}}};

}}  // namespace

const char* faceName(std::int32_t face) {{
    return face >= 0 && face < static_cast<std::int32_t>(kFaceNames.size()) ? kFaceNames[face] : "";
}}
''')


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
