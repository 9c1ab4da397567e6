"""The gallery's contact sheet: OUT/index.html, every picture grouped by screen.

    python3 sheet.py OUT SCENES SIZE-SPEC...

Reads the shots' names and descriptions from the play scripts in SCENES (the `shot`
lines), the pictures' real sizes from their PNG headers, and writes one HTML file
with no outside resources (no fonts, styles or scripts from anywhere): each picture
is shown from its file beside the sheet and links to it at full size.
"""
import html
import os
import shlex
import struct
import sys

# The screens, in the order a player meets them: a shot belongs to the first whose
# prefix its name starts with.
GROUPS = [
    ("boot", "Boot"),
    ("coaching", "Coaching cards"),
    ("match-making", "Match making"),
    ("match", "Match"),
    ("boss", "A fight with a boss"),
    ("burning", "The burning edge"),
    ("pause", "Pause"),
    ("revive", "Revive"),
    ("end", "End screens"),
    ("offer", "Offers"),
    ("rating", "Rating"),
    ("selection", "Hero selection"),
    ("shop", "Shop"),
    ("ocean", "Ocean map"),
    ("settings", "Settings"),
    ("advert", "Adverts"),
    ("developer", "Developer panel"),
]
KINDS = ("hero", "glove", "map")


def shown(label):
    """A size as a person reads it: 844x390x3 is a phone's 844x390 at 3x."""
    parts = label.split("x")
    return f"{parts[0]}×{parts[1]} at {parts[2]}×" if len(parts) == 3 else label.replace("x", "×")


def shots(scenes):
    """(name, description) of every shot line of the scripts, in their order."""
    found = []
    for file in sorted(os.listdir(scenes)):
        if not file.endswith(".play"):
            continue
        for line in open(os.path.join(scenes, file), encoding="utf-8"):
            words = shlex.split(line, comments=True)
            if not words or words[0] != "shot":
                continue
            name, text = words[1], (words[2] if len(words) > 2 else "")
            if "@KIND@" in name:  # the track's offer script runs once for each kind of prize
                for kind in KINDS:
                    found.append((name.replace("@KIND@", kind), text.replace("@KIND@", kind)))
            else:
                found.append((name, text))
    return found


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    out, scenes, specs = sys.argv[1], sys.argv[2], sys.argv[3:]
    labels = [s.split(":")[0] for s in specs]
    by_group = {title: [] for _, title in GROUPS}
    for name, text in shots(scenes):
        title = next((t for prefix, t in GROUPS if name.startswith(prefix)), "Other")
        by_group.setdefault(title, []).append((name, text))
    parts = [
        "<!doctype html><html lang='en'><head><meta charset='utf-8'><title>Gillblade screens</title>",
        "<style>body{font-family:sans-serif;background:#0b1c2e;color:#e8eef2;margin:24px}"
        "h2{border-bottom:1px solid #35506a;padding-bottom:4px;margin-top:40px}"
        ".shot{margin:16px 0 28px}.row{display:flex;gap:16px;align-items:flex-start;flex-wrap:wrap}"
        "figure{margin:0}img{height:200px;border:1px solid #35506a;display:block}"
        "figcaption{font-size:13px;color:#9fb3c4;margin-top:4px}.missing{color:#ff8a70}"
        "code{color:#7fe0d0}</style></head><body>",
        "<h1>Gillblade: every screen</h1>",
        "<p>Rendered by scripts/gallery.sh from the game itself at " + ", ".join(html.escape(shown(l)) for l in labels) + ".</p>",
    ]
    missing = []
    for title, items in by_group.items():
        if not items:
            continue
        parts.append(f"<h2>{html.escape(title)}</h2>")
        for name, text in items:
            parts.append(f"<div class='shot'><div><code>{html.escape(name)}</code>: {html.escape(text)}</div><div class='row'>")
            for label in labels:
                file = f"{name}@{label}.png"
                size = png_size(os.path.join(out, file)) if os.path.exists(os.path.join(out, file)) else None
                if size:
                    caption = f"{shown(label)} ({size[0]}×{size[1]} pixels)"
                    parts.append(f"<figure><a href='{html.escape(file)}'><img src='{html.escape(file)}' loading='lazy' "
                                 f"alt='{html.escape(name)} at {label}'></a><figcaption>{html.escape(caption)}</figcaption></figure>")
                else:
                    missing.append(file)
                    parts.append(f"<figure><figcaption class='missing'>{html.escape(shown(label))}: not rendered (see logs/)</figcaption></figure>")
            parts.append("</div></div>")
    failed = sorted(f for f in os.listdir(out) if f.startswith("failed-") and f.endswith(".png"))
    if failed:
        parts.append("<h2>Runs that stopped</h2><p>What the screen showed when a wait ran out:</p><div class='row'>")
        for f in failed:
            parts.append(f"<figure><a href='{html.escape(f)}'><img src='{html.escape(f)}' alt='{html.escape(f)}'></a>"
                         f"<figcaption>{html.escape(f)}</figcaption></figure>")
        parts.append("</div>")
    parts.append("</body></html>\n")
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    if missing:
        print(f"sheet: {len(missing)} picture(s) missing: " + ", ".join(missing), file=sys.stderr)


if __name__ == "__main__":
    main()
