#!/usr/bin/env python3
"""Writes the game's vector art (content/art/*.svg) from the shape and colour choices
below, so every picture keeps one palette, one line weight and one light direction.

Run it again after changing a choice; the SVG files are committed, the game reads
only them. Units: 100 SVG units are one world unit, so a picture drawn at its own
size in world units keeps the same line weight as every other picture.

Light comes from the upper left of the picture: every body carries the same
highlight there and the same shade towards the lower right.
"""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art")

# One palette for everything.
INK = "#13233a"      # every outline
LINE = 5             # one line weight (SVG units: 0.05 world units)
WHITE = "#f4f1e8"
SHADE = "#0b1a2c"
PAL = {
    "orange": "#f08a24", "red": "#d83a34", "crimson": "#a61e3c", "pink": "#f27aa0",
    "yellow": "#f5c83a", "gold": "#f2b233", "lime": "#8fcf3c", "green": "#3f9e4d",
    "teal": "#21a39a", "cyan": "#48c6e8", "blue": "#2f6fd6", "navy": "#24407a",
    "violet": "#7a4fc9", "purple": "#5a2f8a", "grey": "#8a98a8", "slate": "#56657a",
    "silver": "#c9d3dc", "steel": "#aab7c4", "sand": "#e2c98f", "brown": "#8b5a34",
    "black": "#1e2530", "cream": "#f6e7c8", "kelp": "#2f7d4a", "coral": "#ef6f5e",
}


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{defs}</defs>\n{body}</svg>\n')


def lit(gid, base, light=0.35, dark=0.3):
    """The shared light: lighter at the upper left, darker at the lower right."""
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{mix(base, WHITE, light)}"/>'
            f'<stop offset="0.55" stop-color="{base}"/>'
            f'<stop offset="1" stop-color="{mix(base, SHADE, dark)}"/></linearGradient>')


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


def smooth(points, closed=True):
    """A Catmull-Rom curve through the points as a cubic path."""
    n = len(points)
    d = f"M{points[0][0]:.1f},{points[0][1]:.1f}"
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}"
    return d + (" Z" if closed else "")


def poly(points):
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points) + " Z"


def path(d, fill, stroke=INK, width=LINE, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round" {extra}/>\n'


# ---------------------------------------------------------------- fish bodies
# Top view, head to the right (+x). The picture is 280 x H; the fish's centre sits at
# its centre, so the game can place and bend it without knowing its shape.

def profile(length, widths, cx, cy):
    """Outline from half-widths sampled from tail (0) to nose (1)."""
    n = len(widths)
    top, bottom = [], []
    x0 = cx - length / 2
    for i, w in enumerate(widths):
        x = x0 + length * i / (n - 1)
        top.append((x, cy - w))
        bottom.append((x, cy + w))
    return top + list(reversed(bottom))


def tail(kind, x, cy, size, fill):
    if kind == "fork":
        pts = [(x + 8, cy), (x - size, cy - size * 0.9), (x - size * 0.55, cy), (x - size, cy + size * 0.9)]
        return path(smooth(pts), fill)
    if kind == "fan":
        pts = [(x + 8, cy), (x - size * 0.8, cy - size), (x - size * 1.1, cy), (x - size * 0.8, cy + size)]
        return path(smooth(pts), fill)
    if kind == "whip":
        return path(f"M{x + 6},{cy - 4} Q{x - size},{cy - 6} {x - size * 1.6},{cy} Q{x - size},{cy + 6} {x + 6},{cy + 4} Z", fill)
    if kind == "flukes":
        pts = [(x + 6, cy), (x - size * 0.6, cy - size), (x - size * 0.9, cy - size * 0.8), (x - size * 0.45, cy),
               (x - size * 0.9, cy + size * 0.8), (x - size * 0.6, cy + size)]
        return path(smooth(pts), fill)
    if kind == "tentacles":
        out = ""
        for k in range(-3, 4):
            y = cy + k * size * 0.28
            out += path(f"M{x + 10},{y} Q{x - size * 0.6},{y + k * 6 + 10} {x - size * 1.2},{y + k * 10}",
                        "none", fill, 11, 'stroke-linecap="round"')
            out += path(f"M{x + 10},{y} Q{x - size * 0.6},{y + k * 6 + 10} {x - size * 1.2},{y + k * 10}",
                        "none", INK, 2, 'stroke-linecap="round" opacity="0.5"')
        return out
    return ""


def fins(x, cy, half, size, fill, spiky=False):
    out = ""
    for s in (-1, 1):
        if spiky:
            pts = [(x + 10, cy + s * half * 0.8)]
            for k in range(5):
                a = 0.3 + k * 0.3
                pts.append((x - size * math.cos(a) * 0.9, cy + s * (half + size * math.sin(a))))
                pts.append((x - size * math.cos(a + 0.15) * 0.5, cy + s * (half + size * 0.45 * math.sin(a + 0.15))))
            pts.append((x - size * 0.6, cy + s * half * 0.8))
            out += path(poly(pts), fill)
        else:
            pts = [(x + 12, cy + s * half * 0.85), (x - size * 0.6, cy + s * (half + size)), (x - size * 0.9, cy + s * (half + size * 0.55)),
                   (x - size * 0.5, cy + s * half * 0.8)]
            out += path(smooth(pts), fill)
    return out


def eyes(x, cy, gap, r=9):
    out = ""
    for s in (-1, 1):
        out += f'<circle cx="{x}" cy="{cy + s * gap}" r="{r}" fill="{WHITE}" stroke="{INK}" stroke-width="{LINE * 0.7}"/>\n'
        out += f'<circle cx="{x + r * 0.3}" cy="{cy + s * gap}" r="{r * 0.5}" fill="{INK}"/>\n'
    return out


HERO = {
    # id: (length, half-widths tail->nose, tail, tail size, body, fin, pattern, nose)
    "Gladiator": (190, [10, 22, 36, 44, 46, 42, 32, 14], "fork", 48, "orange", "red", "crest", None),
    "Manta": (150, [8, 30, 62, 78, 70, 48, 30, 14], "whip", 70, "navy", "cyan", "spots", None),
    "Dozir": (150, [12, 34, 52, 60, 60, 54, 40, 18], "fan", 34, "yellow", "orange", "spikes", None),
    "Hammerhead": (200, [8, 16, 26, 32, 32, 26, 18, 14], "fork", 52, "slate", "grey", "belly", "hammer"),
    "Barracuda": (220, [6, 14, 20, 24, 24, 22, 16, 6], "fork", 40, "silver", "teal", "bars", None),
    "Swordfin": (170, [8, 20, 30, 36, 36, 32, 22, 10], "fork", 46, "blue", "navy", "stripe", "bill"),
    "Piranha": (160, [10, 28, 44, 54, 56, 52, 40, 20], "fan", 40, "crimson", "red", "teeth", None),
    "Octavius": (140, [40, 46, 52, 56, 56, 52, 42, 22], "tentacles", 70, "violet", "purple", "spots", None),
    "Lionfish": (160, [8, 22, 34, 40, 40, 36, 26, 12], "fan", 44, "coral", "cream", "bars", "spiky"),
    "Marlin": (200, [6, 16, 26, 32, 32, 28, 18, 8], "fork", 54, "navy", "blue", "sail", "bill"),
    "Koi": (180, [8, 22, 34, 40, 40, 36, 28, 16], "fan", 56, "cream", "orange", "patches", None),
    "Narwhal": (200, [10, 26, 42, 50, 52, 50, 42, 26], "flukes", 46, "grey", "slate", "spots", "tusk"),
    # bosses
    "Kraken": (170, [44, 52, 60, 66, 66, 60, 48, 26], "tentacles", 90, "crimson", "red", "spots", None),
    "Anglerking": (170, [12, 36, 56, 66, 68, 64, 56, 40], "fan", 40, "kelp", "green", "lure", "teeth"),
    "Leviathan": (240, [6, 14, 22, 28, 30, 30, 26, 18], "fan", 40, "teal", "cyan", "stripe", "horns"),
    "Megalodon": (220, [8, 22, 36, 46, 48, 44, 34, 16], "fork", 64, "black", "slate", "belly", "teeth"),
    "Orcalord": (210, [10, 26, 40, 48, 50, 46, 36, 20], "flukes", 50, "black", "cream", "orca", None),
    "Spawnling": (150, [12, 34, 52, 60, 60, 54, 40, 18], "fan", 34, "pink", "violet", "spots", None),
}
BOSSES = {"Kraken", "Anglerking", "Leviathan", "Megalodon", "Orcalord", "Spawnling"}


def fish_svg(hid, colours=None):
    return svg(*fish_parts(hid, colours))


# Colour variants: the same hero or glove in other colours, won on the progression
# track once the catalogue's own items are all given (content/catalogue/fish.json,
# VariantDatas, lists them; the ids are "<item>-<colour>"). A variant keeps every
# shape of its item and changes only the colours named here, so it reads as the same
# fish at a glance and as a trophy next to the plain one.
HERO_COLOURS = {
    # colour: (body, fin)
    "Ember": ("red", "gold"), "Abyss": ("purple", "cyan"), "Reef": ("teal", "coral"),
    "Frost": ("silver", "blue"), "Jade": ("green", "lime"), "Sunset": ("gold", "crimson"),
    "Shadow": ("black", "violet"), "Blossom": ("pink", "cream"),
}
GLOVE_COLOURS = {
    # colour: (mitt, steel)
    "Gilded": ("gold", "gold"), "Obsidian": ("black", "slate"), "Verdigris": ("teal", "lime"),
    "Rose": ("pink", "silver"), "Glacier": ("cyan", "silver"), "Inferno": ("red", "orange"),
}
# How many colours each item gets: the starter hero and gloves (free to every player)
# more, so a player who never watches an advert still wins colours to wear.
HERO_VARIANTS = {"Gladiator": 6, "Manta": 6}
GLOVE_VARIANTS = {"Gladiator": 4, "Manta": 4}
NO_VARIANTS = BOSSES  # bosses and the clone are not worn by a player (their gloves are)


def colours_for(base_colours, table, count, start):
    """`count` colours of `table` that change the item's main colour, from entry
    `start` on (each item starts further along, so not every fish wears the same two)."""
    out = []
    entries = list(table.items())
    for name, colours in entries[start % len(entries):] + entries[:start % len(entries)]:
        if colours[0] == base_colours[0] or colours == base_colours:
            continue
        out.append((name, colours))
        if len(out) == count:
            break
    return out


def hero_variants():
    out = []
    for i, (hid, spec) in enumerate(HERO.items()):
        if hid in NO_VARIANTS:
            continue
        for name, (body, fin) in colours_for((spec[4], spec[5]), HERO_COLOURS, HERO_VARIANTS.get(hid, 4), 3 * i):
            out.append((f"{hid}-{name}", hid, name, body, fin))
    return out


def glove_variants():
    out = []
    for i, (gid, (kind, mitt, steel)) in enumerate(GLOVE.items()):
        if gid == "Spawnling":
            continue
        for name, (m, st) in colours_for((mitt, steel), GLOVE_COLOURS, GLOVE_VARIANTS.get(gid, 2), i):
            out.append((f"{gid}-{name}", gid, name, m, st))
    return out


def fish_parts(hid, colours=None):
    """The fish's picture as (width, height, body, defs), for pictures that hold it."""
    length, widths, tkind, tsize, body, fin, pattern, nose = HERO[hid]
    if colours:
        body, fin = colours
    W, H = 300, max(200, int(max(widths) * 2 + 90))
    cx, cy = W / 2, H / 2
    bodyc, finc = PAL[body], PAL[fin]
    defs = lit("b", bodyc) + lit("f", finc, 0.25, 0.25)
    out = ""
    x_tail = cx - length / 2
    x_nose = cx + length / 2
    half = max(widths)
    out += tail(tkind, x_tail + 6, cy, tsize, "url(#f)")
    if pattern != "orca":
        out += fins(cx + length * 0.12, cy, half * 0.85, 30 if tkind != "tentacles" else 18, "url(#f)", nose == "spiky")
    if nose == "bill":
        out += path(poly([(x_nose - 8, cy - 6), (x_nose + 60, cy), (x_nose - 8, cy + 6)]), PAL["steel"])
    if nose == "tusk":
        out += path(poly([(x_nose - 8, cy - 5), (x_nose + 70, cy - 1), (x_nose + 70, cy + 1), (x_nose - 8, cy + 5)]), PAL["cream"])
        for k in range(5):
            xx = x_nose + k * 13
            out += f'<line x1="{xx}" y1="{cy - 4}" x2="{xx + 6}" y2="{cy + 4}" stroke="{INK}" stroke-width="2"/>\n'
    if nose == "hammer":
        out += path(smooth([(x_nose - 24, cy), (x_nose - 12, cy - 60), (x_nose + 6, cy - 62), (x_nose + 10, cy),
                            (x_nose + 6, cy + 62), (x_nose - 12, cy + 60)]), "url(#b)")
    if nose == "horns":
        for s in (-1, 1):
            out += path(poly([(x_nose - 30, cy + s * 20), (x_nose - 70, cy + s * 56), (x_nose - 42, cy + s * 16)]), PAL["cream"])
    outline = profile(length, widths, cx, cy)
    out += path(smooth(outline), "url(#b)")
    # The shared highlight: upper left of the body.
    out += f'<ellipse cx="{cx - length * 0.05}" cy="{cy - half * 0.45}" rx="{length * 0.28}" ry="{half * 0.22}" fill="{WHITE}" opacity="0.28"/>\n'
    if pattern == "crest":
        out += path(smooth([(cx - 40, cy), (cx + 20, cy - 10), (cx + 70, cy), (cx + 20, cy + 10)]), finc)
    elif pattern == "spots":
        for k, (dx, dy, r) in enumerate([(-0.25, -0.35, 9), (0.0, 0.3, 11), (0.2, -0.2, 7), (-0.05, -0.05, 6), (-0.35, 0.25, 7)]):
            out += f'<circle cx="{cx + dx * length}" cy="{cy + dy * half * 2}" r="{r}" fill="{mix(bodyc, WHITE, 0.55)}" opacity="0.85"/>\n'
    elif pattern == "spikes":
        for k in range(12):
            a = k * math.pi * 2 / 12
            x1, y1 = cx + math.cos(a) * length * 0.36, cy + math.sin(a) * half * 0.85
            x2, y2 = cx + math.cos(a) * (length * 0.36 + 16), cy + math.sin(a) * (half * 0.85 + 16)
            out += f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{INK}" stroke-width="{LINE}" stroke-linecap="round"/>\n'
    elif pattern == "belly":
        out += path(smooth(profile(length * 0.8, [w * 0.4 for w in widths], cx + 6, cy + half * 0.15)), mix(bodyc, WHITE, 0.4), "none", 0)
    elif pattern == "bars":
        for k in range(5):
            x = cx - length * 0.3 + k * length * 0.14
            out += f'<rect x="{x:.1f}" y="{cy - half * 0.85:.1f}" width="{length * 0.05:.1f}" height="{half * 1.7:.1f}" rx="4" fill="{mix(bodyc, SHADE, 0.45)}" opacity="0.75"/>\n'
    elif pattern == "stripe":
        out += f'<rect x="{cx - length * 0.38:.1f}" y="{cy - 4}" width="{length * 0.7:.1f}" height="8" rx="4" fill="{PAL["cyan"]}" opacity="0.8"/>\n'
    elif pattern == "teeth":
        for k in range(5):
            x = x_nose - 18 - k * 4
            y = cy - 14 + k * 7
            out += path(poly([(x, y), (x + 12, y + 3), (x, y + 6)]), WHITE, INK, 2)
    elif pattern == "sail":
        out += path(smooth([(cx - 50, cy), (cx - 10, cy - 8), (cx + 50, cy - 4), (cx + 40, cy + 2)]), PAL["cyan"], INK, 3)
    elif pattern == "patches":
        for dx, dy, rx, ry in [(-0.2, -0.2, 22, 14), (0.15, 0.25, 18, 12), (0.3, -0.1, 12, 10)]:
            out += f'<ellipse cx="{cx + dx * length}" cy="{cy + dy * half * 2}" rx="{rx}" ry="{ry}" fill="{finc}"/>\n'
    elif pattern == "lure":
        out += path(f"M{x_nose - 20},{cy} Q{x_nose + 30},{cy - 50} {x_nose + 44},{cy - 10}", "none", INK, 4)
        out += f'<circle cx="{x_nose + 44}" cy="{cy - 10}" r="10" fill="{PAL["yellow"]}" stroke="{INK}" stroke-width="3"/>\n'
    elif pattern == "orca":
        out += path(smooth(profile(length * 0.75, [w * 0.45 for w in widths], cx + 10, cy)), WHITE, "none", 0, 'opacity="0.9"')
        out += f'<ellipse cx="{x_nose - length * 0.2}" cy="{cy - half * 0.5}" rx="16" ry="7" fill="{WHITE}"/>\n'
        out += f'<ellipse cx="{x_nose - length * 0.2}" cy="{cy + half * 0.5}" rx="16" ry="7" fill="{WHITE}"/>\n'
        out += path(poly([(cx - 10, cy - 6), (cx + 30, cy), (cx - 10, cy + 6)]), PAL["black"])
    if hid in BOSSES:
        # A boss wears a spiked ridge along its back.
        for k in range(4):
            x = cx - length * 0.25 + k * length * 0.15
            out += path(poly([(x - 8, cy), (x + 4, cy - 10), (x + 16, cy), (x + 4, cy + 10)]), PAL["gold"], INK, 3)
    gap = half * 0.55 if hid not in ("Hammerhead",) else 52
    ex = x_nose - (length * 0.16 if hid != "Hammerhead" else -2)
    out += eyes(ex, cy, gap, 8 if hid != "Octavius" else 11)
    return W, H, out, defs


# ---------------------------------------------------------------- gloves
# A mitt at (40, 50) holding a blade that points right; 220 x 100. Level 1 is plain
# steel, level 2 longer with a gold guard, level 3 longest with a glowing edge and gems.

GLOVE = {
    # id: (blade kind, mitt colour, steel)
    "Gladiator": ("sword", "red", "steel"), "Manta": ("spear", "navy", "silver"), "Dozir": ("spikes", "yellow", "steel"),
    "Hammerhead": ("hammer", "slate", "steel"), "Barracuda": ("fang", "teal", "silver"), "Swordfin": ("sword", "blue", "silver"),
    "Piranha": ("saw", "crimson", "steel"), "Octavius": ("hook", "violet", "silver"), "Lionfish": ("spikes", "coral", "silver"),
    "Marlin": ("spear", "navy", "steel"), "Koi": ("katana", "orange", "silver"), "Narwhal": ("spear", "grey", "cream"),
    "Cutlass": ("cutlass", "brown", "steel"), "Trident": ("trident", "teal", "gold"), "CoralClaw": ("claw", "coral", "coral"),
    "Anchor": ("anchor", "navy", "slate"), "Harpoon": ("harpoon", "brown", "steel"), "Katana": ("katana", "black", "silver"),
    "Kraken": ("hook", "crimson", "steel"), "Anglerking": ("fang", "kelp", "silver"), "Leviathan": ("trident", "teal", "silver"),
    "Megalodon": ("saw", "black", "steel"), "Orcalord": ("cutlass", "black", "silver"), "Spawnling": ("fang", "pink", "silver"),
}


def blade_shape(kind, x0, cy, L):
    """The blade's outline from the guard at x0, pointing right, length L."""
    if kind in ("sword", "spear", "fang"):
        w = {"sword": 10, "spear": 6, "fang": 12}[kind]
        tip = 1.0 if kind != "fang" else 0.8
        return [poly([(x0, cy - w), (x0 + L * 0.85, cy - w), (x0 + L * tip, cy), (x0 + L * 0.85, cy + w), (x0, cy + w)])]
    if kind == "katana":
        return [smooth([(x0, cy - 6), (x0 + L * 0.6, cy - 10), (x0 + L, cy - 18), (x0 + L * 0.6, cy + 2), (x0, cy + 6)])]
    if kind == "cutlass":
        return [smooth([(x0, cy - 8), (x0 + L * 0.5, cy - 16), (x0 + L, cy - 6), (x0 + L * 0.7, cy + 12), (x0, cy + 8)])]
    if kind == "saw":
        pts = [(x0, cy - 12)]
        n = 6
        for k in range(n):
            pts.append((x0 + L * (k + 0.5) / n, cy - 20))
            pts.append((x0 + L * (k + 1) / n, cy - 12))
        pts += [(x0 + L, cy + 10), (x0, cy + 10)]
        return [poly(pts)]
    if kind == "hammer":
        return [poly([(x0, cy - 4), (x0 + L * 0.7, cy - 4), (x0 + L * 0.7, cy + 4), (x0, cy + 4)]),
                poly([(x0 + L * 0.65, cy - 24), (x0 + L, cy - 24), (x0 + L, cy + 24), (x0 + L * 0.65, cy + 24)])]
    if kind == "trident":
        shapes = [poly([(x0, cy - 4), (x0 + L * 0.6, cy - 4), (x0 + L * 0.6, cy + 4), (x0, cy + 4)])]
        for dy in (-18, 0, 18):
            shapes.append(poly([(x0 + L * 0.55, cy + dy - 5), (x0 + L * (0.9 if dy else 1.0), cy + dy - 5),
                                (x0 + L * (1.0 if dy else 1.1), cy + dy), (x0 + L * (0.9 if dy else 1.0), cy + dy + 5),
                                (x0 + L * 0.55, cy + dy + 5)]))
        shapes.append(poly([(x0 + L * 0.55, cy - 23), (x0 + L * 0.62, cy - 23), (x0 + L * 0.62, cy + 23), (x0 + L * 0.55, cy + 23)]))
        return shapes
    if kind == "claw":
        return [smooth([(x0, cy - 10), (x0 + L * 0.7, cy - 26), (x0 + L, cy - 6), (x0 + L * 0.6, cy - 8), (x0 + L * 0.3, cy + 2)]),
                smooth([(x0, cy + 10), (x0 + L * 0.7, cy + 26), (x0 + L, cy + 6), (x0 + L * 0.6, cy + 8), (x0 + L * 0.3, cy - 2)])]
    if kind == "hook":
        return [path_d_hook(x0, cy, L)]
    if kind == "anchor":
        return [poly([(x0, cy - 4), (x0 + L * 0.8, cy - 4), (x0 + L * 0.8, cy + 4), (x0, cy + 4)]),
                smooth([(x0 + L * 0.55, cy - 28), (x0 + L, cy - 10), (x0 + L * 1.02, cy), (x0 + L, cy + 10), (x0 + L * 0.55, cy + 28),
                        (x0 + L * 0.9, cy)])]
    if kind == "harpoon":
        return [poly([(x0, cy - 3), (x0 + L * 0.75, cy - 3), (x0 + L * 0.75, cy + 3), (x0, cy + 3)]),
                poly([(x0 + L * 0.7, cy - 14), (x0 + L, cy), (x0 + L * 0.7, cy + 14), (x0 + L * 0.78, cy)])]
    if kind == "spikes":
        shapes = []
        for dy in (-14, 0, 14):
            shapes.append(poly([(x0, cy + dy - 5), (x0 + L * (0.8 if dy else 1.0), cy + dy), (x0, cy + dy + 5)]))
        return shapes
    return [poly([(x0, cy - 8), (x0 + L, cy), (x0, cy + 8)])]


def path_d_hook(x0, cy, L):
    return smooth([(x0, cy - 5), (x0 + L * 0.8, cy - 6), (x0 + L, cy + 12), (x0 + L * 0.8, cy + 26), (x0 + L * 0.7, cy + 16),
                   (x0 + L * 0.82, cy + 10), (x0 + L * 0.7, cy + 5), (x0, cy + 5)])


def glove_svg(gid, level, colours=None):
    return svg(*glove_parts(gid, level, colours))


def glove_parts(gid, level, colours=None):
    """The glove's picture as (width, height, body, defs)."""
    kind, mitt, steel = GLOVE[gid]
    if colours:
        mitt, steel = colours
    W, H = 240, 100
    mx, cy = 40, 50
    L = {1: 90, 2: 125, 3: 160}[level]
    defs = lit("m", PAL[mitt]) + lit("s", PAL[steel], 0.5, 0.25)
    defs += ('<radialGradient id="g"><stop offset="0" stop-color="#fff6c0" stop-opacity="0.9"/>'
             '<stop offset="1" stop-color="#ffb03a" stop-opacity="0"/></radialGradient>')
    out = ""
    x0 = mx + 22
    if level == 3:
        out += f'<ellipse cx="{x0 + L * 0.55}" cy="{cy}" rx="{L * 0.6}" ry="34" fill="url(#g)"/>\n'
    for d in blade_shape(kind, x0, cy, L):
        out += path(d, "url(#s)")
    if level >= 2:
        # A gold guard across the blade's root.
        out += f'<rect x="{x0 - 4}" y="{cy - 22}" width="12" height="44" rx="5" fill="{PAL["gold"]}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    if level == 3:
        out += f'<line x1="{x0 + 10}" y1="{cy - 2}" x2="{x0 + L * 0.8}" y2="{cy - 2}" stroke="#fff6c0" stroke-width="4" stroke-linecap="round" opacity="0.9"/>\n'
    # The mitt, lit from the upper left.
    out += f'<circle cx="{mx}" cy="{cy}" r="26" fill="url(#m)" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out += f'<ellipse cx="{mx - 8}" cy="{cy - 10}" rx="10" ry="6" fill="{WHITE}" opacity="0.35"/>\n'
    out += f'<path d="M{mx + 4},{cy - 22} Q{mx + 18},{cy} {mx + 4},{cy + 22}" fill="none" stroke="{INK}" stroke-width="3"/>\n'
    if level == 3:
        out += f'<circle cx="{mx}" cy="{cy}" r="7" fill="{PAL["cyan"]}" stroke="{INK}" stroke-width="3"/>\n'
    if level >= 2:
        out += f'<circle cx="{x0 + 2}" cy="{cy}" r="5" fill="{PAL["red"] if level == 2 else PAL["violet"]}" stroke="{INK}" stroke-width="2"/>\n'
    return W, H, out, defs


# ---------------------------------------------------------------- pick-ups (80 x 80)

def pickup_svg(kind):
    defs = ""
    c = 40
    if kind == "Energy":
        defs = ('<radialGradient id="e"><stop offset="0" stop-color="#e8fdff"/><stop offset="0.5" stop-color="#48c6e8"/>'
                '<stop offset="1" stop-color="#48c6e8" stop-opacity="0"/></radialGradient>')
        out = f'<circle cx="{c}" cy="{c}" r="38" fill="url(#e)"/>\n'
        out += path(poly([(44, 14), (26, 44), (39, 44), (34, 66), (54, 34), (41, 34)]), PAL["yellow"])
        return svg(80, 80, out, defs)
    if kind == "Sushi":
        defs = lit("r", PAL["cream"], 0.4, 0.2)
        out = f'<ellipse cx="{c}" cy="{c + 4}" rx="30" ry="22" fill="{PAL["black"]}" stroke="{INK}" stroke-width="{LINE}"/>\n'
        out += f'<ellipse cx="{c}" cy="{c}" rx="24" ry="17" fill="url(#r)" stroke="{INK}" stroke-width="3"/>\n'
        out += path(smooth([(20, 36), (40, 26), (60, 36), (40, 46)]), PAL["coral"], INK, 3)
        return svg(80, 80, out, defs)
    if kind in ("HealthBottle", "BigHealthBottle"):
        big = kind == "BigHealthBottle"
        col = PAL["red"] if not big else PAL["pink"]
        defs = lit("h", col)
        w = 38 if not big else 50
        out = f'<rect x="{c - 7}" y="6" width="14" height="16" rx="3" fill="{PAL["sand"]}" stroke="{INK}" stroke-width="{LINE}"/>\n'
        out += f'<rect x="{c - w / 2}" y="20" width="{w}" height="54" rx="14" fill="url(#h)" stroke="{INK}" stroke-width="{LINE}"/>\n'
        out += f'<rect x="{c - 4}" y="34" width="8" height="26" fill="{WHITE}"/><rect x="{c - 13}" y="43" width="26" height="8" fill="{WHITE}"/>\n'
        return svg(80, 80, out, defs)
    if kind == "Apple":
        defs = lit("a", PAL["red"])
        out = path(smooth([(40, 22), (62, 18), (70, 42), (54, 70), (40, 64), (26, 70), (10, 42), (18, 18)]), "url(#a)")
        out += path(f"M40,22 Q42,12 48,6", "none", PAL["brown"], LINE)
        out += path(smooth([(46, 14), (60, 6), (64, 14), (52, 18)]), PAL["lime"], INK, 3)
        return svg(80, 80, out, defs)
    if kind == "Bread":
        defs = lit("br", PAL["sand"], 0.3, 0.35)
        out = path(smooth([(10, 46), (14, 26), (40, 16), (66, 26), (70, 46), (60, 62), (20, 62)]), "url(#br)")
        for x in (26, 40, 54):
            out += f'<path d="M{x - 5},{28} Q{x},{40} {x + 5},{50}" fill="none" stroke="{mix(PAL["brown"], WHITE, 0.2)}" stroke-width="4" stroke-linecap="round"/>\n'
        return svg(80, 80, out, defs)
    if kind == "Ham":
        defs = lit("hm", PAL["pink"])
        out = f'<rect x="48" y="34" width="26" height="12" rx="6" fill="{WHITE}" stroke="{INK}" stroke-width="{LINE}"/>\n'
        out += path(smooth([(10, 40), (24, 16), (50, 22), (56, 40), (50, 58), (24, 64)]), "url(#hm)")
        out += f'<ellipse cx="30" cy="40" rx="10" ry="8" fill="{mix(PAL["pink"], WHITE, 0.5)}"/>\n'
        return svg(80, 80, out, defs)
    raise ValueError(kind)


# ---------------------------------------------------------------- obstacles (200 x 200, fill the collider's circle)

def rock_svg():
    defs = lit("r", PAL["grey"], 0.35, 0.4)
    pts = [(100 + 92 * math.cos(a) * (0.88 + 0.12 * math.sin(a * 3 + 1)), 100 + 92 * math.sin(a) * (0.88 + 0.12 * math.cos(a * 2)))
           for a in [k * math.pi * 2 / 9 for k in range(9)]]
    out = path(smooth(pts), "url(#r)")
    out += path(smooth([(60, 70), (100, 48), (130, 66), (96, 86)]), mix(PAL["grey"], WHITE, 0.45), "none", 0, 'opacity="0.7"')
    out += f'<path d="M80,120 L110,104 L140,130" fill="none" stroke="{INK}" stroke-width="{LINE}" stroke-linecap="round" opacity="0.6"/>\n'
    return svg(200, 200, out, defs)


def tree_svg():
    # Kelp seen from above: a crown of fronds around a stem.
    defs = lit("k", PAL["kelp"], 0.3, 0.35)
    out = ""
    for k in range(7):
        a = k * math.pi * 2 / 7 + 0.3
        x, y = 100 + math.cos(a) * 58, 100 + math.sin(a) * 58
        out += f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="44" ry="22" transform="rotate({math.degrees(a):.1f} {x:.1f} {y:.1f})" fill="url(#k)" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out += f'<circle cx="100" cy="100" r="40" fill="{mix(PAL["kelp"], WHITE, 0.2)}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out += f'<circle cx="88" cy="88" r="14" fill="{WHITE}" opacity="0.25"/>\n'
    return svg(200, 200, out, defs)


def grass_svg():
    # Sea grass filling its box; tufts of blades leaning with the light.
    out = f'<rect x="4" y="4" width="192" height="192" rx="40" fill="{PAL["green"]}" opacity="0.55"/>\n'
    for i in range(5):
        for j in range(5):
            x, y = 22 + i * 39, 22 + j * 39
            for k in range(3):
                dx = (k - 1) * 7
                out += f'<path d="M{x + dx},{y + 14} Q{x + dx - 4},{y} {x + dx - 10},{y - 14}" fill="none" stroke="{PAL["lime"] if k == 1 else PAL["green"]}" stroke-width="{LINE + 1}" stroke-linecap="round"/>\n'
    return svg(200, 200, out)


# ---------------------------------------------------------------- tiles (seamless, 256 x 256)

def water_svg():
    out = f'<rect width="256" height="256" fill="#0a2a4a"/>\n'
    for k, y in enumerate((40, 120, 200)):
        out += f'<path d="M0,{y} Q64,{y - 14} 128,{y} T256,{y}" fill="none" stroke="#134a72" stroke-width="{LINE + 2}" opacity="0.7"/>\n'
    return svg(256, 256, out)


def floor_svg():
    out = f'<rect width="256" height="256" fill="#1f6f94"/>\n'
    # Caustic light on the floor, wrapping at every edge.
    for (x, y, r) in [(40, 50, 26), (170, 30, 18), (120, 140, 30), (220, 190, 22), (50, 210, 16), (256 + 40 - 256, 50, 0)]:
        if r == 0:
            continue
        for ox in (-256, 0, 256):
            for oy in (-256, 0, 256):
                out += f'<ellipse cx="{x + ox}" cy="{y + oy}" rx="{r * 1.6}" ry="{r}" fill="none" stroke="#4fb0cf" stroke-width="{LINE}" opacity="0.45"/>\n'
    for (x, y) in [(90, 90), (200, 110), (30, 150), (150, 230)]:
        out += f'<circle cx="{x}" cy="{y}" r="4" fill="#e2c98f" opacity="0.6"/>\n'
    return svg(256, 256, out)


def burn_svg():
    out = f'<rect width="256" height="256" fill="#8a1a12"/>\n'
    for (x, y, r) in [(50, 60, 30), (180, 40, 24), (120, 160, 36), (220, 200, 26), (40, 200, 20)]:
        for ox in (-256, 0, 256):
            for oy in (-256, 0, 256):
                out += f'<circle cx="{x + ox}" cy="{y + oy}" r="{r}" fill="#e8541c" opacity="0.55"/>\n'
                out += f'<circle cx="{x + ox - r * 0.2}" cy="{y + oy - r * 0.2}" r="{r * 0.45}" fill="#ffb03a" opacity="0.6"/>\n'
    return svg(256, 256, out)


# ---------------------------------------------------------------- effects (128 x 128)

def glow_svg():
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#ffffff"/><stop offset="0.4" stop-color="#ffffff" stop-opacity="0.6"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    return svg(128, 128, '<circle cx="64" cy="64" r="64" fill="url(#g)"/>\n', defs)


def ring_svg():
    return svg(128, 128, f'<circle cx="64" cy="64" r="56" fill="none" stroke="#ffffff" stroke-width="10"/>\n')


def spark_svg():
    out = path(poly([(64, 4), (74, 54), (124, 64), (74, 74), (64, 124), (54, 74), (4, 64), (54, 54)]), "#ffffff", "none", 0)
    return svg(128, 128, out)


def slash_svg():
    out = path("M14,100 Q64,-10 114,100 Q64,40 14,100 Z", "#eaf6ff", INK, 3, 'opacity="0.95"')
    return svg(128, 128, out)


def shield_svg():
    defs = ('<radialGradient id="s"><stop offset="0.6" stop-color="#9fe6ff" stop-opacity="0.05"/>'
            '<stop offset="1" stop-color="#9fe6ff" stop-opacity="0.55"/></radialGradient>')
    out = f'<circle cx="64" cy="64" r="60" fill="url(#s)" stroke="#c8f2ff" stroke-width="{LINE}"/>\n'
    out += '<ellipse cx="44" cy="40" rx="18" ry="10" fill="#ffffff" opacity="0.45"/>\n'
    return svg(128, 128, out, defs)


def aura_svg():
    defs = ('<radialGradient id="a"><stop offset="0.45" stop-color="#ff3a2a" stop-opacity="0"/>'
            '<stop offset="0.75" stop-color="#ff3a2a" stop-opacity="0.55"/><stop offset="1" stop-color="#ff3a2a" stop-opacity="0"/></radialGradient>')
    return svg(128, 128, '<circle cx="64" cy="64" r="64" fill="url(#a)"/>\n', defs)


def marker_svg():
    # Under the player's own fish: a bright ring with four ticks, findable at a glance.
    out = f'<circle cx="64" cy="64" r="52" fill="none" stroke="#7dff8a" stroke-width="8"/>\n'
    for a in range(4):
        r = math.radians(a * 90 + 45)
        out += f'<line x1="{64 + math.cos(r) * 44:.1f}" y1="{64 + math.sin(r) * 44:.1f}" x2="{64 + math.cos(r) * 62:.1f}" y2="{64 + math.sin(r) * 62:.1f}" stroke="#7dff8a" stroke-width="8" stroke-linecap="round"/>\n'
    return svg(128, 128, out)

# ---------------------------------------------------------------- interface icons
# 100 x 100, the same ink and line weight as the art, so a button's icon sits with the
# fish and gloves beside it. Light parts in WHITE read on the panels' dark buttons;
# the game tints nothing but a locked or inactive state.

def icon_settings():
    c, teeth = 50, ""
    for k in range(8):
        a = k * 45
        teeth += f'<rect x="{c - 9}" y="6" width="18" height="22" rx="4" transform="rotate({a} {c} {c})" fill="{WHITE}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out = teeth + f'<circle cx="{c}" cy="{c}" r="32" fill="{WHITE}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out += f'<circle cx="{c}" cy="{c}" r="12" fill="{PAL["slate"]}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    return svg(100, 100, out)


def icon_back():
    return svg(100, 100, path(poly([(10, 50), (46, 16), (46, 36), (90, 36), (90, 64), (46, 64), (46, 84)]), WHITE))


def icon_chevron(right):
    pts = [(30, 12), (74, 50), (30, 88), (18, 76), (48, 50), (18, 24)]
    if not right:
        pts = [(100 - x, y) for x, y in pts]
    return svg(100, 100, path(poly(pts), WHITE))


def icon_pause():
    out = f'<rect x="20" y="14" width="22" height="72" rx="7" fill="{WHITE}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out += f'<rect x="58" y="14" width="22" height="72" rx="7" fill="{WHITE}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    return svg(100, 100, out)


def icon_lock():
    defs = lit("l", PAL["gold"])
    out = path("M30,46 L30,32 A20,20 0 0 1 70,32 L70,46", "none", INK, LINE + 9, 'stroke-linecap="round"')
    out += path("M30,46 L30,32 A20,20 0 0 1 70,32 L70,46", "none", PAL["steel"], LINE + 1, 'stroke-linecap="round"')
    out += f'<rect x="16" y="44" width="68" height="48" rx="10" fill="url(#l)" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out += f'<circle cx="50" cy="64" r="7" fill="{INK}"/><rect x="47" y="66" width="6" height="14" rx="3" fill="{INK}"/>\n'
    return svg(100, 100, out, defs)


def icon_video():
    out = f'<rect x="6" y="18" width="88" height="64" rx="14" fill="{INK}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out += path(poly([(40, 34), (68, 50), (40, 66)]), WHITE, WHITE, 4)
    return svg(100, 100, out)


def icon_head():
    """A won fish head facing right: the trophy a kill leaves on the glove."""
    defs = lit("h", PAL["gold"])
    out = path(smooth([(14, 50), (24, 24), (56, 14), (84, 30), (94, 50), (84, 70), (56, 86), (24, 76)]), "url(#h)")
    out += path("M34,22 Q44,50 34,78", "none", INK, 4)
    out += f'<circle cx="70" cy="42" r="9" fill="{WHITE}" stroke="{INK}" stroke-width="{LINE * 0.7}"/><circle cx="72" cy="42" r="4" fill="{INK}"/>\n'
    out += path("M80,62 L92,58", "none", INK, 4, 'stroke-linecap="round"')
    return svg(100, 100, out, defs)


def icon_check():
    return svg(100, 100, path(poly([(10, 52), (24, 38), (42, 56), (78, 18), (92, 32), (42, 84)]), PAL["lime"]))


ICONS = {"Settings": icon_settings, "Back": icon_back, "Prev": lambda: icon_chevron(False),
         "Next": lambda: icon_chevron(True), "Pause": icon_pause, "Lock": icon_lock, "Video": icon_video,
         "Head": icon_head, "Check": icon_check}


# ---------------------------------------------------------------- the ocean map
# The sea the map screen is drawn on (1920 x 1080, the screens' reference size): open
# water lit from the upper left, sand and reef along the bottom, and edges that fade
# into the screens' backdrop (ABYSS) so a wider or taller window shows no seam.
ABYSS = "#07162b"   # the panels' backdrop colour


def ocean_svg():
    W, H = 1920, 1080
    defs = ('<linearGradient id="sea" x1="0" y1="0" x2="0.35" y2="1">'
            '<stop offset="0" stop-color="#1f6f94"/><stop offset="0.5" stop-color="#134a72"/>'
            f'<stop offset="1" stop-color="#0a2a4a"/></linearGradient>'
            + lit("sand", PAL["sand"], 0.25, 0.45) + lit("reef", PAL["coral"], 0.3, 0.4) + lit("kelpb", PAL["kelp"], 0.3, 0.4))
    out = f'<rect width="{W}" height="{H}" fill="url(#sea)"/>\n'
    # Light falls in from the upper left.
    for x0, w in ((-200, 220), (160, 140), (520, 260), (980, 160), (1300, 220)):
        out += path(poly([(x0, 0), (x0 + w, 0), (x0 + w + 900, H), (x0 + 700, H)]), "#bfefff", "none", 0, 'opacity="0.07"')
    # Swell on the surface, as on the match's water.
    for k, y in enumerate((120, 230, 340)):
        for x in range(-100 + k * 90, W, 420):
            out += path(f"M{x},{y} Q{x + 70},{y - 16} {x + 140},{y} T{x + 280},{y}", "none", "#4fb0cf", LINE,
                        'stroke-linecap="round" opacity="0.35"')
    # The sea floor along the bottom, sand with reef and kelp on it.
    out += path(smooth([(-40, 900), (300, 860), (700, 905), (1100, 870), (1500, 910), (1960, 870), (1960, 1120), (-40, 1120)]),
                "url(#sand)")
    for cx, cy, r in ((160, 905, 70), (1750, 900, 80), (960, 930, 40)):
        for k in range(5):
            a = math.pi + k * math.pi / 4
            out += f'<circle cx="{cx + math.cos(a) * r * 0.7:.1f}" cy="{cy + math.sin(a) * r * 0.6:.1f}" r="{r * 0.42:.1f}" fill="url(#reef)" stroke="{INK}" stroke-width="{LINE}"/>\n'
    for x in (420, 470, 1380, 1440, 1490):
        out += path(f"M{x},{960} Q{x - 40},{820} {x + 10},{700} Q{x + 30},{820} {x + 14},{960} Z", "url(#kelpb)")
    # Bubbles rising, a few per column.
    for k in range(28):
        x = (k * 337) % W
        y = 120 + (k * 211) % 700
        r = 5 + (k * 7) % 9
        out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="{WHITE}" stroke-width="3" opacity="0.35"/>\n'
    # The edges fade into the backdrop in bands (plain opacity: the rasteriser in the
    # game takes no transparency inside a gradient).
    # Two thin bands: each costs the rasteriser a stroke around the whole picture.
    for inner, outer, alpha in ((0, 12, 1), (12, 40, 0.5)):
        m, sw = (inner + outer) / 2, outer - inner
        out += (f'<rect x="{m}" y="{m}" width="{W - 2 * m}" height="{H - 2 * m}" fill="none" stroke="{ABYSS}" '
                f'stroke-width="{sw}" opacity="{alpha}"/>\n')
    return svg(W, H, out, defs)


# Each map as a place on the sea: a round medallion of 300 x 300 seen from above,
# the map's own water, floor and landmark inside, the ink ring around it and the
# shared highlight at the upper left. Drawn inside the ring (the rasteriser clips
# nothing), so every shape stays within its circle.
PLACE = {
    # id: (water, deep water)
    "CoralReef": ("#48c6e8", "#21a39a"),
    "KelpForest": ("#3f9e4d", "#1f5a3a"),
    "SunkenCity": ("#56657a", "#24407a"),
    "MidnightTrench": ("#24407a", "#0b1a2c"),
    "FrozenSea": ("#bfe9f7", "#48c6e8"),
}


def place_svg(mid):
    water, deep = PLACE[mid]
    c, R = 150, 140
    defs = (f'<radialGradient id="w" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="{mix(water, WHITE, 0.25)}"/>'
            f'<stop offset="0.6" stop-color="{water}"/><stop offset="1" stop-color="{deep}"/></radialGradient>')
    out = f'<circle cx="{c}" cy="{c}" r="{R}" fill="url(#w)"/>\n'
    if mid == "CoralReef":
        defs += lit("s", PAL["sand"], 0.3, 0.3)
        out += path(smooth([(70, 190), (120, 150), (200, 160), (235, 205), (180, 245), (95, 235)]), "url(#s)")
        for cx, cy, col in ((110, 110, "coral"), (190, 120, "pink"), (150, 200, "orange"), (95, 190, "red")):
            defs += lit("c" + col, PAL[col])
            for k in range(6):
                a = k * math.pi / 3
                out += f'<circle cx="{cx + math.cos(a) * 16:.1f}" cy="{cy + math.sin(a) * 16:.1f}" r="13" fill="url(#c{col})" stroke="{INK}" stroke-width="{LINE * 0.7}"/>\n'
            out += f'<circle cx="{cx}" cy="{cy}" r="10" fill="{mix(PAL[col], WHITE, 0.4)}" stroke="{INK}" stroke-width="3"/>\n'
    elif mid == "KelpForest":
        defs += lit("k", PAL["lime"], 0.3, 0.4) + lit("r", PAL["slate"], 0.3, 0.4)
        out += path(smooth([(120, 170), (150, 140), (190, 160), (185, 200), (140, 210)]), "url(#r)")
        for k in range(9):
            a = k * math.pi * 2 / 9 + 0.2
            x, y = c + math.cos(a) * 70, c + math.sin(a) * 70
            out += (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="40" ry="15" transform="rotate({math.degrees(a):.1f} {x:.1f} {y:.1f})" '
                    f'fill="url(#k)" stroke="{INK}" stroke-width="{LINE * 0.8}"/>\n')
        out += f'<circle cx="{c}" cy="{c}" r="26" fill="{PAL["kelp"]}" stroke="{INK}" stroke-width="{LINE}"/>\n'
    elif mid == "SunkenCity":
        defs += lit("st", PAL["sand"], 0.35, 0.45)
        # Streets of the drowned city: broken flagstones, a ring of columns and an arch.
        for i in range(4):
            for j in range(4):
                x, y = 78 + i * 38, 78 + j * 38
                if (i, j) in ((0, 0), (3, 0), (0, 3), (3, 3)):
                    continue
                out += f'<rect x="{x}" y="{y}" width="32" height="32" rx="4" fill="{mix(PAL["slate"], WHITE, 0.25)}" opacity="0.8"/>\n'
        for k in range(8):
            a = k * math.pi / 4
            out += f'<circle cx="{c + math.cos(a) * 92:.1f}" cy="{c + math.sin(a) * 92:.1f}" r="14" fill="url(#st)" stroke="{INK}" stroke-width="{LINE * 0.8}"/>\n'
        out += path(f"M105,175 L105,120 Q150,70 195,120 L195,175 L175,175 L175,128 Q150,100 125,128 L125,175 Z", "url(#st)")
    elif mid == "MidnightTrench":
        out += path(poly([(60, 90), (110, 130), (100, 160), (150, 175), (170, 215), (235, 235), (215, 200),
                          (190, 160), (200, 130), (150, 115), (135, 80)]), SHADE)
        for k, (x, y) in enumerate(((90, 200), (205, 95), (120, 95), (230, 170), (70, 150), (170, 245))):
            out += f'<circle cx="{x}" cy="{y}" r="{9 if k % 2 else 6}" fill="{PAL["cyan"]}" opacity="0.5"/>\n'
            out += f'<circle cx="{x}" cy="{y}" r="{4 if k % 2 else 3}" fill="#e8fdff"/>\n'
        # The angler's lure in the dark.
        out += f'<circle cx="160" cy="150" r="20" fill="{PAL["yellow"]}" opacity="0.35"/>\n'
        out += f'<circle cx="160" cy="150" r="9" fill="{PAL["yellow"]}" stroke="{INK}" stroke-width="3"/>\n'
    elif mid == "FrozenSea":
        defs += lit("i", WHITE, 0.2, 0.25)
        for pts in ([(70, 110), (120, 70), (170, 90), (150, 140), (95, 150)],
                    [(175, 150), (230, 130), (245, 185), (205, 220), (170, 195)],
                    [(80, 185), (125, 175), (140, 225), (100, 245), (70, 220)]):
            out += path(poly(pts), "url(#i)")
            x = sum(p[0] for p in pts) / len(pts)
            y = sum(p[1] for p in pts) / len(pts)
            out += f'<ellipse cx="{x - 8:.1f}" cy="{y - 8:.1f}" rx="14" ry="6" fill="{WHITE}" opacity="0.8"/>\n'
    # The ring and the shared highlight.
    out += f'<ellipse cx="{c - 50}" cy="{c - 70}" rx="60" ry="24" transform="rotate(-30 {c - 50} {c - 70})" fill="{WHITE}" opacity="0.22"/>\n'
    out += f'<circle cx="{c}" cy="{c}" r="{R}" fill="none" stroke="{PAL["sand"]}" stroke-width="12"/>\n'
    out += f'<circle cx="{c}" cy="{c}" r="{R + 6}" fill="none" stroke="{INK}" stroke-width="{LINE}"/>\n'
    out += f'<circle cx="{c}" cy="{c}" r="{R - 6}" fill="none" stroke="{INK}" stroke-width="3" opacity="0.6"/>\n'
    return svg(300, 300, out, defs)


def boss_icon_svg(bid):
    """The boss's badge beside its place: the boss fish on a dark disc in a gold ring."""
    W, H, body, fdefs = fish_parts(bid)
    S, c = 160, 80
    defs = fdefs + (f'<radialGradient id="bd" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="{PAL["navy"]}"/>'
                    f'<stop offset="1" stop-color="{SHADE}"/></radialGradient>')
    k = 118 / W
    out = f'<circle cx="{c}" cy="{c}" r="74" fill="url(#bd)"/>\n'
    out += f'<g transform="translate({c - W * k / 2:.1f} {c - H * k / 2:.1f}) scale({k:.4f})">\n{body}</g>\n'
    out += f'<circle cx="{c}" cy="{c}" r="72" fill="none" stroke="{PAL["gold"]}" stroke-width="8"/>\n'
    out += f'<circle cx="{c}" cy="{c}" r="77" fill="none" stroke="{INK}" stroke-width="{LINE}"/>\n'
    return svg(S, S, out, defs)


def current_place_svg():
    """Around the place the player sails to: a gold ring and the player's pennant above."""
    W, H, c = 360, 420, 180
    cy = 240
    defs = lit("p", PAL["coral"], 0.3, 0.3)
    out = f'<circle cx="{c}" cy="{cy}" r="166" fill="none" stroke="{INK}" stroke-width="20"/>\n'
    out += f'<circle cx="{c}" cy="{cy}" r="166" fill="none" stroke="{PAL["gold"]}" stroke-width="11"/>\n'
    out += f'<line x1="{c}" y1="{cy - 172}" x2="{c}" y2="8" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>\n'
    out += f'<line x1="{c}" y1="{cy - 172}" x2="{c}" y2="8" stroke="{PAL["cream"]}" stroke-width="4" stroke-linecap="round"/>\n'
    out += path(poly([(c + 3, 10), (c + 78, 30), (c + 3, 52)]), "url(#p)")
    return svg(W, H, out, defs)


# ---------------------------------------------------------------- the application's icon
# 512 x 512, full bleed (an installed page may mask it to a circle: everything that
# matters sits in the inner 80 %): the hero fish in deep water, its blade held up.

def app_icon_svg():
    S = 512
    fw, fh, fish, fdefs = fish_parts("Gladiator")
    gw, gh, glove, gdefs = glove_parts("Gladiator", 3)
    defs = fdefs + gdefs
    # Deep water lit from the upper left, in plain shapes (a picture-wide gradient
    # renders flat in the game's rasteriser).
    out = f'<rect width="{S}" height="{S}" fill="#134a72"/>\n'
    out += f'<circle cx="120" cy="90" r="300" fill="#2a86ad" opacity="0.45"/>\n'
    out += f'<circle cx="500" cy="520" r="260" fill="{ABYSS}" opacity="0.5"/>\n'
    for k in range(3):
        x = 40 + k * 120
        out += path(poly([(x, 0), (x + 60, 0), (x + 300, S), (x + 200, S)]), WHITE, "none", 0, 'opacity="0.07"')
    k = 1.45
    out += f'<g transform="translate({S / 2 - fw * k / 2 - 30:.1f} {S / 2 - fh * k / 2 + 50:.1f}) scale({k})">\n{fish}</g>\n'
    out += f'<g transform="translate(362 282) rotate(-45) scale(0.85) translate(-40 -50)">\n{glove}</g>\n'
    for x, y, r in ((110, 120, 12), (150, 80, 8), (420, 400, 10)):
        out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="{WHITE}" stroke-width="4" opacity="0.5"/>\n'
    return svg(S, S, out, defs)


def main():
    files = {}
    for hid in HERO:
        files[f"fish/{hid}.svg"] = fish_svg(hid)
    for gid in GLOVE:
        for level in (1, 2, 3):
            files[f"glove/{gid}_{level}.svg"] = glove_svg(gid, level)
    for vid, hid, _, body, fin in hero_variants():
        files[f"fish/{vid}.svg"] = fish_svg(hid, (body, fin))
    for vid, gid, _, mitt, steel in glove_variants():
        for level in (1, 2, 3):
            files[f"glove/{vid}_{level}.svg"] = glove_svg(gid, level, (mitt, steel))
    for kind in ("Energy", "Sushi", "HealthBottle", "BigHealthBottle", "Apple", "Bread", "Ham"):
        files[f"pickup/{kind}.svg"] = pickup_svg(kind)
    files["obstacle/Rock.svg"] = rock_svg()
    files["obstacle/Tree.svg"] = tree_svg()
    files["obstacle/Grass.svg"] = grass_svg()
    files["tile/Water.svg"] = water_svg()
    files["tile/Floor.svg"] = floor_svg()
    files["tile/Burn.svg"] = burn_svg()
    files["fx/Glow.svg"] = glow_svg()
    files["fx/Ring.svg"] = ring_svg()
    files["fx/Spark.svg"] = spark_svg()
    files["fx/Slash.svg"] = slash_svg()
    files["fx/Shield.svg"] = shield_svg()
    files["fx/Aura.svg"] = aura_svg()
    files["fx/Marker.svg"] = marker_svg()
    for name, draw in ICONS.items():
        files[f"icon/{name}.svg"] = draw()
    files["map/Ocean.svg"] = ocean_svg()
    files["map/Current.svg"] = current_place_svg()
    for mid in PLACE:
        files[f"map/{mid}/cover.svg"] = place_svg(mid)
    for bid in ("Kraken", "Anglerking", "Leviathan", "Megalodon", "Orcalord"):
        files[f"boss/{bid}/icon.svg"] = boss_icon_svg(bid)
    files["app/Icon.svg"] = app_icon_svg()
    for name, text in files.items():
        p = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w") as f:
            f.write(text)
    print(f"{len(files)} pictures written to {os.path.normpath(OUT)}", file=sys.stderr)


def variant_records():
    """The catalogue entries of the variants, for content/catalogue/fish.json."""
    import json
    rows = [{"Id": vid, "Of": 0, "BaseId": hid, "Title": name} for vid, hid, name, _, _ in hero_variants()]
    rows += [{"Id": vid, "Of": 1, "BaseId": gid, "Title": name} for vid, gid, name, _, _ in glove_variants()]
    return "\n".join(json.dumps(r) for r in rows)


if __name__ == "__main__":
    if sys.argv[1:] == ["--variants"]:
        print(variant_records())
    else:
        main()
