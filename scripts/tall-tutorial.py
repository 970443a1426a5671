#!/usr/bin/env python3
"""Draws the tutorial's pages for a phone held upright.

Each assets/tutorial_N_tall.svg is made from assets/tutorial_N.svg: the
page's title and words in a box of their own, large enough to read on a
phone, and the scene of the landscape page shown in two cards, one above
the other, each a part of the scene cut out where its story lies. Run it
again after changing a landscape page:

    scripts/tall-tutorial.py
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")

W, H = 360, 800
# The box of words, clear of the close button in the top right corner.
BOX_X, BOX_Y, BOX_W, BOX_H = 14, 72, 332, 116
# The cards' room: under the box, above the Back and Next buttons.
CARDS_TOP, CARDS_BOTTOM, GAP = 200, 712, 12

# Per page: its words as they break into lines here, and the parts of the
# landscape scene (x, y, width, height in its 640 x 360 units) shown, top first.
PAGES = {
    1: (["Tap the anthill, then + to", "order ants."],
        [(55, 88, 280, 262), (401, 31, 218, 308)]),
    2: (["Order scouts: they lift", "the cover."],
        [(30, 190, 260, 140), (250, 60, 330, 300)]),
    3: (["Order workers: they carry", "food home."],
        [(30, 110, 300, 190), (300, 95, 330, 190)]),
    4: (["Raids march on the anthill:", "order defenders in time."],
        [(60, 30, 340, 320), (410, 55, 220, 300)]),
    5: (["Tap a hive, call the", "hunters, send them."],
        [(30, 190, 330, 120), (380, 80, 240, 240)]),
}

PANEL = 'fill="#1e2a1a" fill-opacity=".85" stroke="#e8e2c8" stroke-width="2"'


def scene_of(svg):
    """The landscape page's drawing without its box of words, and its title."""
    body = svg[svg.index(">", svg.index("<svg")) + 1:svg.rindex("</svg>")]
    title = re.search(r'<text[^>]*font-weight="bold"[^>]*>([^<]*)</text>', body).group(1)
    # The box of words is the rounded panel at y 18 and the two lines in it.
    body = re.sub(r'<rect x="\d+" y="18" width="\d+" height="\d+"[^>]*/>', "", body, count=1)
    body = re.sub(r'<text[^>]*>[^<]*</text>', "", body)
    return body, title


def page(n):
    with open(os.path.join(ASSETS, "tutorial_%d.svg" % n)) as f:
        body, title = scene_of(f.read())
    lines, crops = PAGES[n]
    room_h = CARDS_BOTTOM - CARDS_TOP - GAP * (len(crops) - 1)
    k = min(BOX_W / max(c[2] for c in crops), room_h / sum(c[3] for c in crops))
    used = sum(c[3] * k for c in crops) + GAP * (len(crops) - 1)
    y = CARDS_TOP + (CARDS_BOTTOM - CARDS_TOP - used) / 2
    out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'version="1.1" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H)]
    out.append('<defs><g id="scene">%s</g>' % body)
    cards = []
    for i, (sx, sy, sw, sh) in enumerate(crops):
        w, h = sw * k, sh * k
        x = (W - w) / 2
        out.append('<clipPath id="card%d"><rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" '
                   'rx="14"/></clipPath>' % (i, x, y, w, h))
        cards.append((i, x, y, w, h, sx, sy, sw, sh))
        y += h + GAP
    out.append("</defs>")
    out.append('<rect width="%d" height="%d" fill="#1e2a1a"/>' % (W, H))
    out.append('<rect x="%d" y="%d" width="%d" height="%d" rx="12" %s/>' %
               (BOX_X, BOX_Y, BOX_W, BOX_H, PANEL))
    out.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="28" '
               'fill="#ffffff">%s</text>' % (BOX_X + 16, BOX_Y + 38, title))
    for j, line in enumerate(lines):
        out.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="20" '
                   'fill="#f4f1e6">%s</text>' % (BOX_X + 16, BOX_Y + 72 + 26 * j, line))
    for i, x, y, w, h, sx, sy, sw, sh in cards:
        out.append('<g clip-path="url(#card%d)"><svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" '
                   'viewBox="%d %d %d %d"><use xlink:href="#scene"/></svg></g>' %
                   (i, x, y, w, h, sx, sy, sw, sh))
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="14" fill="none" '
                   'stroke="#e8e2c8" stroke-width="2"/>' % (x, y, w, h))
    out.append("</svg>\n")
    with open(os.path.join(ASSETS, "tutorial_%d_tall.svg" % n), "w") as f:
        f.write("".join(out))


for n in PAGES:
    page(n)
