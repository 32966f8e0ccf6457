# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window as every suite from outside expects it: the control table (roles, names and
places), where a box's caption and mark stand, text order, and the contrast of colours as WCAG
measures it."""

CLIENT_PANEL = (8, 8)  # Panel3's origin in the client area (Panel1 at 8, 8; Panel3 at 0, 0)
# The client area that shows the whole layout: Panel1 (681 × 353) with its margin on every side.
# However large a frame the window manager reports, the window is fitted no smaller.
LAYOUT = (697, 369)
# AT-SPI's name for a push button's role, which Orca speaks too: "push button" on Debian 12,
# "button" on Debian 13 (at-spi2-core 2.56). The role itself is the same.
try:
    import pyatspi
    BUTTON = pyatspi.Atspi.role_get_name(pyatspi.ROLE_PUSH_BUTTON)
except ImportError:  # a suite that reads no AT-SPI (the browser's)
    BUTTON = "push button"


# The control table, in Panel3's coordinates: role, accessible name, place, enabled.
def control_table():
    table = []
    for n in range(1, 50):
        row, column = divmod(n - 1, 7)
        table.append(("check box", str(n), (24 + 48 * column, 24 + 48 * row, 33, 17), True))
    table.append((BUTTON, "Abschicken", (384, 24, 89, 25), True))
    table.append((BUTTON, "Zahlen ziehen", (384, 104, 89, 25), False))
    table.append((BUTTON, "Schließen", (568, 304, 89, 25), True))
    for i in range(6):
        table.append(("label", f"Ausgewählt: Zahl {i + 1}", (384 + 48 * i, 64, 33, 24), False))
        top = 145 if i == 0 else 144
        table.append(("label", f"Gewinnzahlen: Zahl {i + 1}", (384 + 48 * i, top, 33, 24),
                      False))
    table.append(("label", "Ausgewählt:", (488, 32, 72, 16), True))
    table.append(("label", "Gewinnzahlen:", (488, 112, 86, 16), True))
    table.append(("panel", "Einstellung", (384, 208, 297, 73), True))
    return table


TABLE = control_table()
PLACE = {(role, name): place for role, name, place, _ in TABLE}


def caption_of_box(n):
    """Where a box's number stands beside its indicator (the Windows style's metrics)."""
    x, y, _, _ = PLACE[("check box", str(n))]
    return x + 17, y, 16, 17


def indicator_inside(n):
    """The inside of a box's indicator, where its mark stands (the Windows style's metrics)."""
    x, y, _, _ = PLACE[("check box", str(n))]
    return x + 3, y + 5, 7, 7


def field_inside(name):
    """A number field within its border."""
    x, y, w, h = PLACE[("label", name)]
    return x + 3, y + 3, w - 6, h - 6


FIELDS = [name for _, name, _, _ in TABLE if " Zahl " in name]
# Drawn once the window has painted itself: the first and last box's numbers, the rows' labels.
CAPTIONS_AT_START = [caption_of_box(1), caption_of_box(49), PLACE[("label", "Ausgewählt:")],
                     PLACE[("label", "Gewinnzahlen:")]]


def centre(role, name):
    x, y, w, h = PLACE[(role, name)]
    return x + w // 2, y + h // 2


def text_order(numbers):
    """Numbers, or their texts, in text order: character by character, "15" before "2"."""
    return sorted((str(n) for n in numbers), key=lambda text: text.encode())


def luminance(rgb):
    """WCAG 2 relative luminance of an sRGB colour."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """WCAG 2 contrast ratio of two colours."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def pixels(image, box):
    """The pixels of a region, row by row (Pillow 12 deprecates getdata for this)."""
    region = image.crop(box)
    return list(getattr(region, "get_flattened_data", region.getdata)())


def ink(image, box):
    """The background of a region (its most common colour) and the contrast of the ink that
    stands out most from it: the core of a glyph or mark, as a reader sees it."""
    found = pixels(image, box)
    background = max(set(found), key=found.count)
    return background, max(contrast(p, background) for p in found)
