# Reads the text the engine drew in one of its fields from a screenshot: each 8 by 16 cell is matched against the
# UI font's glyphs, taken from the engine's own glyph table, as light pixels on the dark field.
# Usage: read_field.py picture.png x y characters [on-ground]   (x, y: the field's top left corner in the picture;
# "on-ground" reads text of any colour on a plain ground, as on the map's status line: the pixels that differ from
# the field's most common shade are the glyphs' pixels)
# Prints the text with the blanks around it removed; a cell that is no glyph reads as "?".
import os
import re
import subprocess
import sys

CELL_W, CELL_H = 8, 16


def glyph_table():
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine", "ui", "ui_font_glyphs.cpp")
    with open(source, encoding="utf-8") as f:
        rows = [tuple(int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{2})", m))
                for m in re.findall(r"\{((?:\s*0x[0-9A-Fa-f]{2},?){16})\s*\}", f.read())]
    if len(rows) != 256:
        sys.exit(f"read_field: {len(rows)} glyphs found in {source}, not 256")
    table = {}
    # Printable characters win where two glyphs look the same.
    for code in list(range(255, 126, -1)) + list(range(0, 32)) + list(range(126, 31, -1)):
        table[rows[code]] = chr(code) if 32 <= code < 127 else "?"
    return table


def read_field(picture, x, y, count, on_ground=False):
    width = CELL_W * count
    raw = subprocess.run(["convert", picture, "-crop", f"{width}x{CELL_H}+{x}+{y}", "+repage", "-colorspace", "gray",
                          "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    if len(raw) != width * CELL_H:
        sys.exit(f"read_field: the field at {x},{y} lies outside {picture}")
    table = glyph_table()
    if on_ground:
        ground = max(set(raw), key=raw.count)
        lit = [abs(v - ground) > 40 for v in raw]
    else:
        lit = [v > 128 for v in raw]
    text = ""
    for i in range(count):
        cell = tuple(sum(lit[r * width + CELL_W * i + b] << (7 - b) for b in range(CELL_W))
                     for r in range(CELL_H))
        text += table.get(cell, "?")
    return text.strip()


if __name__ == "__main__":
    if len(sys.argv) not in (5, 6) or (len(sys.argv) == 6 and sys.argv[5] != "on-ground"):
        sys.exit("usage: read_field.py picture.png x y characters [on-ground]")
    print(read_field(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), len(sys.argv) == 6))
