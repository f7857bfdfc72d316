# Names the pointer shown on the test display: the cursor theme's name of the pointer whose picture it is
# ("left_ptr": the arrow, "watch": the busy pointer, ...), or "unknown". The theme is the one the toolkit takes
# (XCURSOR_THEME, else "default"), with the themes it inherits from.
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwire  # noqa: E402

# The pointers the program shows, the arrow first.
NAMES = ("left_ptr", "watch", "left_ptr_watch", "crosshair", "cross", "xterm", "hand2")
IMAGE_CHUNK = 0xFFFD0002


def theme_folders():
    home = os.environ.get("HOME", "/")
    data = os.environ.get("XDG_DATA_DIRS", "/usr/local/share:/usr/share").split(":")
    return [os.path.join(home, ".icons")] + [os.path.join(d, "icons") for d in data if d] + ["/usr/share/pixmaps"]


def theme_file(theme, name, seen=None):
    """The file of the pointer name in the theme or a theme it inherits from; None when none has it."""
    seen = seen if seen is not None else set()
    if theme in seen:
        return None
    seen.add(theme)
    parents = []
    for folder in theme_folders():
        path = os.path.join(folder, theme, "cursors", name)
        if os.path.isfile(path):
            return path
        try:
            with open(os.path.join(folder, theme, "index.theme"), encoding="utf-8", errors="replace") as index:
                for line in index:
                    if line.startswith("Inherits"):
                        parents += [p.strip() for p in line.split("=", 1)[1].split(",") if p.strip()]
        except OSError:
            pass
    for parent in parents:
        found = theme_file(parent, name, seen)
        if found:
            return found
    return None


def pictures(path):
    """The pictures of a pointer file: (width, height, pixels) of each, the pixels as the display gives them."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"Xcur":
        return []
    count, = struct.unpack_from("<I", data, 12)
    out = []
    for i in range(count):
        kind, _, at = struct.unpack_from("<III", data, 16 + 12 * i)
        if kind != IMAGE_CHUNK:
            continue
        header, _, _, _, width, height = struct.unpack_from("<6I", data, at)
        out.append((width, height, data[at + header:at + header + 4 * width * height]))
    return out


def main():
    width, height, pixels = xwire.XConnection().pointer_image()
    theme = os.environ.get("XCURSOR_THEME") or "default"
    for name in NAMES:
        path = theme_file(theme, name)
        if path and (width, height, pixels) in pictures(path):
            print(name)
            return
    print("unknown")


main()
