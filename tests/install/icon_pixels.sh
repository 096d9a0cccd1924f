#!/usr/bin/env bash
# icon_pixels.sh ICON_DIR DESKTOP_DIR: each rendered icon (ICON_DIR/SIZE.png)
# against the drawing it came from (DESKTOP_DIR/org.rollumo.Rollumo-SIZE.svg
# where there is one, else the scalable one): every edge of the walls and
# the speed lines falls on a whole pixel, so that each of their pixels is
# wholly their colour and the pixels beside their edges hold none of it;
# the rim at the tile's edge is light enough to show on a dark panel. The
# symbolic icon uses one colour and nothing else.
set -uo pipefail
icons=$1 desktop=$2
python3 - "$icons" "$desktop" <<'PY'
import os, re, struct, sys, zlib
import xml.etree.ElementTree as ET

icons, desktop = sys.argv[1:3]
ns = "{http://www.w3.org/2000/svg}"
failures = []

def pixels(png, size):
    """The pixels of an 8-bit RGBA PNG as rsvg-convert writes it."""
    data = open(png, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"FAIL: {png} is no PNG")
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    if (width, height, depth, colour_type, interlace) != (size, size, 8, 6, 0):
        sys.exit(f"FAIL: {png} is not a {size} x {size} 8-bit RGBA PNG")
    stream, stride = zlib.decompress(b"".join(chunks[b"IDAT"])), size * 4
    rows, above = [], bytearray(stride)
    for y in range(size):
        kind, line = stream[y * (stride + 1)], bytearray(stream[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = above[i], above[i - 4] if i >= 4 else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        above = line
    return lambda x, y: tuple(rows[y][x * 4:x * 4 + 4])

def partly(pixel, fill):
    """Whether pixel is fill laid over black with some coverage short of whole."""
    if pixel[3] != 255 or pixel[:3] in ((0, 0, 0), fill[:3]):
        return False
    shares = {round(p / f, 2) for p, f in zip(pixel[:3], fill[:3]) if f} | {1 for p, f in zip(pixel[:3], fill[:3]) if not f and p}
    return len(shares) == 1 and 0 < shares.pop() < 1

def colour(hex_text):
    return tuple(int(hex_text[i:i + 2], 16) for i in (1, 3, 5)) + (255,)

sizes = sorted(int(f[:-4]) for f in os.listdir(icons) if re.fullmatch(r"[0-9]+\.png", f))
if not sizes:
    sys.exit(f"FAIL: no icons in {icons}")
for size in sizes:
    drawing = os.path.join(desktop, f"org.rollumo.Rollumo-{size}.svg")
    if not os.path.exists(drawing):
        drawing = os.path.join(desktop, "org.rollumo.Rollumo.svg")
    svg = ET.parse(drawing).getroot()
    scale = size / float(svg.get("viewBox").split()[2])
    at = pixels(os.path.join(icons, f"{size}.png"), size)
    checked = 0
    for group, open_sides in (("walls", "top bottom left right"), ("speed-lines", "top bottom left")):
        g = svg.find(f".//{ns}g[@class='{group}']")
        if g is None:
            failures.append(f"{os.path.basename(drawing)} has no {group}")
            continue
        fill = colour(g.get("fill"))
        if not g.findall(f"{ns}rect"):
            failures.append(f"{os.path.basename(drawing)} draws its {group} with no rectangles")
        for rect in g.findall(f"{ns}rect"):
            edges = [float(rect.get(k, 0)) * scale for k in ("x", "y")]
            edges += [edges[0] + float(rect.get("width")) * scale, edges[1] + float(rect.get("height")) * scale]
            if any(abs(e - round(e)) > 1e-9 for e in edges):
                failures.append(f"{size} px: a {group} edge falls between pixels: {[round(e, 3) for e in edges]}")
                continue
            x0, y0, x1, y1 = (round(e) for e in edges)
            inside = [(x, y) for x in range(x0, x1) for y in range(y0, y1)]
            # Beside an edge: nothing of the shape bled into the background
            # (the ball may lie beside a line's right end).
            beside = []
            if "top" in open_sides: beside += [(x, y0 - 1) for x in range(x0, x1)]
            if "bottom" in open_sides: beside += [(x, y1) for x in range(x0, x1)]
            if "left" in open_sides: beside += [(x0 - 1, y) for y in range(y0, y1)]
            if "right" in open_sides: beside += [(x1, y) for y in range(y0, y1)]
            half = [p for p in inside if at(*p) != fill] + [p for p in beside if partly(at(*p), fill)]
            if half:
                x, y = half[0]
                failures.append(f"{size} px: {group} at {x0},{y0}-{x1},{y1} not whole: pixel {x},{y} is {at(x, y)}")
            checked += 1
    # The tile's edge against a dark panel: the middle of each side.
    for x, y in ((size // 2, 0), (size // 2, size - 1), (0, size // 2), (size - 1, size // 2)):
        r, g_, b, a = at(x, y)
        if a < 255 or (r + g_ + b) / 3 < 0x60:
            failures.append(f"{size} px: the edge pixel {x},{y} is {(r, g_, b, a)}, lost on a dark panel")
    print(f"{size} px ({os.path.basename(drawing)}): {checked} walls and speed lines whole, rim shows")

symbolic = ET.parse(os.path.join(desktop, "org.rollumo.Rollumo-symbolic.svg")).getroot()
colours, others = set(), []
for element in symbolic.iter():
    tag = element.tag.replace(ns, "")
    if tag in ("linearGradient", "radialGradient", "image", "filter", "pattern", "text"):
        others.append(tag)
    for key in ("fill", "stroke", "stop-color", "color"):
        if element.get(key) not in (None, "none"):
            colours.add(element.get(key).lower())
    if element.get("style") or element.get("opacity") or element.get("fill-opacity"):
        others.append(f"{tag} with style or opacity")
if len(colours) != 1 or others:
    failures.append(f"the symbolic icon has colours {sorted(colours)} and {others}")
else:
    print(f"symbolic: one colour, {colours.pop()}")

for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
PY
