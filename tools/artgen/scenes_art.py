"""Full-screen art: arenas, title screen, logo, world map, shop and loading screen (1920x1080)."""
import json
import math
import random
from svg import *
from fx import coin

W, H = 1920, 1080


def ridge(y, amp, n, seed, jag=0.5, x0=-20, x1=W + 20, bottom=H, smooth=True):
    """A silhouette ridge across the screen, closed at the bottom."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        pts.append((x, y - rnd.uniform(0, amp) - (amp * jag if i % 2 else 0)))
    if smooth:
        d = "M%s %s" % (f(x0), f(bottom)) + " L%s %s" % (f(pts[0][0]), f(pts[0][1]))
        for i in range(1, len(pts)):
            mx = (pts[i - 1][0] + pts[i][0]) / 2
            my = (pts[i - 1][1] + pts[i][1]) / 2
            d += " Q%s %s %s %s" % (f(pts[i - 1][0]), f(pts[i - 1][1]), f(mx), f(my))
        d += " L%s %s L%s %s Z" % (f(pts[-1][0]), f(pts[-1][1]), f(x1), f(bottom))
        return d
    return poly([(x0, bottom)] + pts + [(x1, bottom)])


def floor_shade(s, y0=640, op=0.55):
    return rect(0, y0, W, H - y0, fill=s.lg([(0, "#000000", 0), (1, "#000000", op)]))


def vignette(s, op=0.5):
    return rect(0, 0, W, H, fill=s.erg([(0.55, "#000000", 0), (1, "#000000", op)], 960, 540, 1440, 810))


# ---- arenas ----------------------------------------------------------------

def bg_0():
    """Volcanic cavern."""
    s = Svg(W, H)
    rnd = random.Random(10)
    s.add(rect(0, 0, W, H, fill=s.lg(["#1e0812", "#5a1418", "#8a2a14", "#2a0c10"])))
    s.add(ellipse(960, 640, 1100, 360, fill=s.erg([(0, "#ff9a3a", 0.55), (1, "#ff5a1a", 0)], 960, 640, 1100, 360)))
    # far pillars
    s.add(path(ridge(560, 220, 14, 3, 0.6, smooth=False), fill="#4a1620"))
    # lava falls
    for x in (380, 1480):
        s.add(rect(x, 0, 46, 700, fill=s.lg(["#ffe14a", "#ff7a1a", "#ff5a1a"], 0, 0, 0, 1)))
        s.add(rect(x - 40, 0, 126, 700, fill=s.lg([(0, "#ff7a1a", 0), (0.5, "#ff7a1a", 0.3), (1, "#ff7a1a", 0)], 0, 0, 1, 0)))
        s.add(path("M%d 0 V690 M%d 0 V690" % (x + 12, x + 30), stroke="#fff6a0", sw=4, op=0.7))
    # lava lake
    s.add(path("M-10 650 Q480 610 960 640 Q1440 670 1930 630 V740 H-10 Z", fill=s.lg(["#fff27a", "#ff9a2a", "#e8401a"])))
    s.add(path("M80 668 Q300 650 520 664 M760 676 Q1000 660 1240 680 M1400 670 Q1600 654 1840 664", stroke="#fff6c0",
               sw=4, op=0.8))
    # mid rocks
    s.add(path(ridge(740, 120, 18, 8, 0.4, smooth=False), fill="#2e0e16"))
    # stalactites
    d = []
    x = -10
    while x < W:
        w = rnd.uniform(50, 140)
        h = rnd.uniform(60, 230)
        d.append("M%s 0 L%s %s L%s 0 Z" % (f(x), f(x + w * rnd.uniform(0.35, 0.65)), f(h), f(x + w)))
        x += w * rnd.uniform(0.6, 0.9)
    s.add(path(" ".join(d), fill="#1a060c"))
    s.add(rect(0, 0, W, 40, fill="#1a060c"))
    # floor
    s.add(path("M-10 800 Q400 770 960 790 Q1500 810 1930 780 V1090 H-10 Z", fill=s.lg(["#3a1418", "#1e0a0e", "#0e0406"])))
    s.add(path("M-10 800 Q400 770 960 790 Q1500 810 1930 780", stroke="#ff7a1a", sw=4, op=0.5))
    cracks = ("M120 860 L220 900 L200 960 L300 1010 M600 830 L660 880 L760 890 L800 960 M1100 850 L1180 900 L1160 980 "
              "M1400 830 L1480 880 L1600 890 L1640 960 M1700 980 L1800 1020")
    s.add(path(cracks, stroke="#ff5a1a", sw=8, op=0.55))
    s.add(path(cracks, stroke="#ffd23a", sw=2.5, op=0.8))
    # embers
    for _ in range(46):
        x, y = rnd.uniform(0, W), rnd.uniform(80, 760)
        s.add(circle(x, y, rnd.uniform(2, 5), fill=rnd.choice(["#ffb02a", "#ffe14a", "#ff7a1a"]), op=rnd.uniform(0.5, 0.95)))
    s.add(floor_shade(s, 700, 0.5))
    return s


def bg_1():
    """Frozen ruins."""
    s = Svg(W, H)
    rnd = random.Random(11)
    s.add(rect(0, 0, W, H, fill=s.lg(["#0c1636", "#23497e", "#6aaad8", "#bfe4f8"])))
    for _ in range(70):
        s.add(circle(rnd.uniform(0, W), rnd.uniform(0, 380), rnd.uniform(1, 2.6), fill="#ffffff", op=rnd.uniform(0.4, 0.9)))
    # aurora
    s.add(path("M-10 260 Q300 120 640 220 Q980 320 1300 170 Q1600 40 1930 160 L1930 240 Q1600 130 1300 260 "
               "Q980 400 640 300 Q300 200 -10 340 Z", fill=s.lg([(0, "#6affc8", 0.0), (0.5, "#6affc8", 0.35),
                                                                   (1, "#3ad8ff", 0)])))
    s.add(path("M-10 200 Q400 90 760 170 Q1100 250 1930 90", stroke="#b8ffe8", sw=5, op=0.3))
    s.add(circle(1500, 170, 70, fill=s.rg(["#ffffff", "#dff4ff"]), op=0.9))
    s.add(circle(1500, 170, 160, fill=s.rg([(0, "#dff4ff", 0.45), (1, "#dff4ff", 0)])))
    # far mountains with snow caps
    s.add(path(ridge(560, 260, 9, 5, 0.2, smooth=False), fill="#7aa8d0"))
    s.add(path(ridge(560, 260, 9, 5, 0.2, smooth=False), fill=s.lg([(0, "#ffffff", 0.9), (0.35, "#ffffff", 0)]),
               transform="translate(0 0)"))
    s.add(path(ridge(640, 120, 16, 7, 0.3), fill="#5a82b0"))
    # ruins
    ruin = s.lg(["#6a88b8", "#3a5282"])
    for (x, h, broken) in [(180, 340, True), (330, 420, False), (1480, 380, False), (1640, 300, True), (1780, 260, True)]:
        top = 760 - h
        s.add(rect(x, top, 70, h, fill=ruin, stroke="#22325a", sw=4))
        s.add(path("M%d %d V%d M%d %d V%d" % (x + 22, top + 20, 760, x + 48, top + 20, 760), stroke="#22325a", sw=3, op=0.6))
        if broken:
            s.add(path("M%d %d L%d %d L%d %d L%d %d L%d %d Z" % (x - 2, top + 2, x + 20, top - 24, x + 38, top - 6, x + 54,
                                                              top - 30, x + 72, top + 2), fill=ruin, stroke="#22325a", sw=4))
            s.add(path("M%d %d L%d %d L%d %d" % (x + 4, top - 2, x + 20, top - 20, x + 36, top - 8), stroke="#ffffff", sw=7))
        else:
            s.add(rect(x - 14, top - 26, 98, 30, rx=4, fill=ruin, stroke="#22325a", sw=4))
            s.add(rect(x - 14, top - 34, 98, 12, rx=6, fill="#ffffff"))
            for k in range(5):
                s.add(path("M%d %d L%d %d L%d %d Z" % (x - 8 + k * 20, top + 4, x - 2 + k * 20, top + 28 + (k % 2) * 14,
                                                     x + 4 + k * 20, top + 4), fill="#dff6ff"))
    # arch in the back middle
    s.add(path("M760 760 V420 Q960 260 1160 420 V760 H1090 V450 Q960 350 830 450 V760 Z", fill=s.lg(["#5a78a8", "#34507e"]),
               stroke="#22325a", sw=5))
    s.add(path("M760 420 Q960 250 1160 420", stroke="#ffffff", sw=10))
    # snow ground
    s.add(path("M-10 740 Q480 700 960 730 Q1440 760 1930 720 V1090 H-10 Z", fill=s.lg(["#f4fcff", "#aed4ee", "#4a6e9a", "#1e2c4a"])))
    s.add(path("M200 800 Q500 780 760 800 M1100 820 Q1400 800 1700 816", stroke="#ffffff", sw=5, op=0.6))
    for _ in range(60):
        s.add(circle(rnd.uniform(0, W), rnd.uniform(0, 900), rnd.uniform(2, 5), fill="#ffffff", op=rnd.uniform(0.4, 0.9)))
    s.add(floor_shade(s, 720, 0.55))
    return s


def cloud(s, x, y, sc, op=1, col="#ffffff", shade_col="#bcd8f4"):
    puffs = [(-60, 10, 40), (-20, -14, 52), (34, -6, 46), (74, 14, 34), (8, 20, 40)]
    out = [circle(x + dx * sc, y + dy * sc, r * sc, fill=s.lg([col, shade_col])) for dx, dy, r in puffs]
    out.append(rect(x - 96 * sc, y + 10 * sc, 200 * sc, 40 * sc, rx=20 * sc, fill=shade_col))
    return g(out, op=op)


def temple(s, x, y, sc):
    stone = s.lg(["#ffffff", "#e8e0f0", "#b0a8c8"])
    parts = [
        path("M-170 40 L170 40 Q120 150 30 210 Q0 240 -30 210 Q-120 150 -170 40 Z", fill=s.lg(["#9a7a6a", "#5a3a4a"])),
        path("M-176 30 Q0 10 176 30 L176 48 Q0 30 -176 48 Z", fill="#6acc5a"),
        rect(-130, 0, 260, 30, fill=stone),
        rect(-110, -20, 220, 22, fill=stone),
    ]
    for k in range(6):
        parts.append(rect(-100 + k * 38, -150, 20, 132, fill=stone))
    parts += [rect(-120, -172, 240, 24, fill=stone), path("M-130 -172 L0 -240 L130 -172 Z", fill=stone),
              path("M-90 -178 L0 -224 L90 -178 Z", fill="#ffd23f", op=0.6),
              circle(0, -250, 26, fill=s.lg(["#fff6a0", "#ffc21a", "#c8820a"]))]
    return g(parts, "translate(%s %s) scale(%s)" % (f(x), f(y), f(sc)))


def bg_2():
    """Sky temple."""
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.lg(["#2a68d8", "#6ab0ff", "#bfe4ff", "#ffe0b8"])))
    s.add(circle(1560, 200, 320, fill=s.rg([(0, "#fff6d0", 0.9), (0.3, "#fff0b0", 0.4), (1, "#fff0b0", 0)])))
    s.add(circle(1560, 200, 80, fill="#fffbe8"))
    for k in range(12):
        a = k * 30
        p1 = rot(1560, -300, 1560, 200, a - 3)
        p2 = rot(1560, -300, 1560, 200, a + 3)
        s.add(path(poly([(1560, 200), p1, p2]), fill="#ffffff", op=0.1))
    s.add(cloud(s, 300, 240, 1.4, 0.9), cloud(s, 900, 160, 1.0, 0.8), cloud(s, 1200, 380, 1.2, 0.7))
    s.add(temple(s, 960, 470, 1.0))
    s.add(temple(s, 330, 520, 0.5), temple(s, 1640, 560, 0.55))
    # cloud sea
    s.add(path(ridge(700, 60, 22, 2), fill="#ffffff", op=0.9))
    s.add(path(ridge(740, 50, 26, 4), fill="#dcecff"))
    # marble platform
    s.add(path("M-10 800 H1930 V1090 H-10 Z", fill=s.lg(["#f4f0fa", "#c8c0dc", "#7a7098", "#3a3458"])))
    s.add(rect(-10, 790, 1940, 22, fill=s.lg(["#ffe88a", "#d8a020"])))
    tiles = " ".join("M%d 812 L%d 1080" % (960 + (k - 10) * 110, 960 + (k - 10) * 260) for k in range(21))
    tiles += " M-10 870 H1930 M-10 950 H1930 M-10 1040 H1930"
    s.add(path(tiles, stroke="#5a5078", sw=3, op=0.35))
    s.add(cloud(s, 120, 760, 0.8, 0.8), cloud(s, 1820, 760, 0.9, 0.8))
    s.add(floor_shade(s, 760, 0.45))
    return s


def tree(x, base, h, sc, col, rnd):
    d = "M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(x - 30 * sc), f(base), f(x - 10 * sc), f(base - h * 0.5), f(x - 20 * sc), f(base - h),
        f(x + 20 * sc), f(base - h), f(x + 14 * sc), f(base - h * 0.5), f(x + 34 * sc), f(base))
    branches = ""
    for k in range(4):
        by = base - h * (0.55 + k * 0.12)
        dirn = 1 if k % 2 else -1
        branches += "M%s %s Q%s %s %s %s " % (f(x), f(by), f(x + dirn * 80 * sc), f(by - 30 * sc),
                                              f(x + dirn * (150 + rnd.uniform(0, 60)) * sc), f(by - rnd.uniform(0, 50) * sc))
    moss = ""
    for k in range(7):
        mx = x + rnd.uniform(-160, 160) * sc
        my = base - h * rnd.uniform(0.6, 0.95)
        moss += "M%s %s Q%s %s %s %s " % (f(mx), f(my), f(mx + 8), f(my + 40 * sc), f(mx - 4), f(my + rnd.uniform(60, 120) * sc))
    return (path(d, fill=col) + path(branches, stroke=col, sw=16 * sc) +
            path(moss, stroke="#4a7a3a", sw=5 * sc, op=0.8))


def bg_3():
    """Swamp."""
    s = Svg(W, H)
    rnd = random.Random(13)
    s.add(rect(0, 0, W, H, fill=s.lg(["#0e1a16", "#24402e", "#58784a", "#2a3a22"])))
    s.add(circle(620, 220, 90, fill="#e8f4c8", op=0.75))
    s.add(circle(620, 220, 220, fill=s.rg([(0, "#e8f4c8", 0.4), (1, "#e8f4c8", 0)])))
    s.add(path(ridge(560, 90, 30, 6, 0.6), fill="#34503a"))
    s.add(rect(0, 480, W, 140, fill=s.lg([(0, "#c8e0b0", 0), (0.5, "#c8e0b0", 0.3), (1, "#c8e0b0", 0)])))
    s.add(path(ridge(640, 70, 24, 9, 0.5), fill="#223626"))
    for (x, h, sc) in [(200, 620, 1.0), (1700, 660, 1.1), (1320, 420, 0.7), (520, 380, 0.6)]:
        s.add(tree(x, 720, h, sc, "#16221a", rnd))
    # water
    s.add(path("M-10 700 Q960 680 1930 700 V880 H-10 Z", fill=s.lg(["#4a6a3a", "#2a4228", "#18281a"])))
    s.add(path("M100 730 H400 M600 760 H980 M1200 740 H1500 M300 800 H700 M1300 810 H1800", stroke="#b8d8a0", sw=3, op=0.35))
    for (x, y, r) in [(360, 770, 40), (470, 800, 28), (1180, 780, 46), (1560, 760, 32), (900, 830, 36)]:
        s.add(path("M%s %s A%s %s 0 1 1 %s %s L%s %s Z" % (f(x + r), f(y), f(r), f(r * 0.35), f(x + r * 0.6), f(y - r * 0.3),
                                                        f(x), f(y)), fill=s.lg(["#7ac85a", "#3a8a3a"]), stroke="#12200e",
                   sw=3, transform="scale(1 1)"))
    s.add(path(star(1190, 770, 16, 7, 6), fill="#f8a8d0", stroke="#5a2040", sw=2.5))
    s.add(circle(1190, 770, 5, fill="#ffe14a"))
    # foreground bank
    s.add(path("M-10 860 Q500 830 960 860 Q1440 890 1930 850 V1090 H-10 Z", fill=s.lg(["#2a2e1a", "#14160c"])))
    reeds = " ".join("M%s %s Q%s %s %s %s" % (f(x), 880, f(x + rnd.uniform(-10, 10)), 820, f(x + rnd.uniform(-24, 24)),
                                              f(rnd.uniform(720, 800))) for x in [rnd.uniform(0, 260) for _ in range(10)] +
                     [rnd.uniform(1640, 1920) for _ in range(10)])
    s.add(path(reeds, stroke="#2a4a22", sw=6))
    for x in (120, 1780):
        s.add(ellipse(x, 770, 9, 22, fill="#6a4a2a", stroke="#1a120a", sw=2))
    # fireflies
    for _ in range(26):
        x, y = rnd.uniform(0, W), rnd.uniform(200, 820)
        s.add(circle(x, y, 14, fill=s.rg([(0, "#e8ff7a", 0.8), (1, "#e8ff7a", 0)])))
        s.add(circle(x, y, 3, fill="#f8ffc0"))
    s.add(floor_shade(s, 700, 0.55))
    return s


def buildings(s, rnd, base, hmin, hmax, col, win_col, win_op, seed_w=(70, 160), lit=0.25):
    out = []
    wins = []
    x = -20
    while x < W:
        w = rnd.uniform(*seed_w)
        h = rnd.uniform(hmin, hmax)
        top = base - h
        out.append("M%s %s H%s V%s H%s Z" % (f(x), f(base), f(x + w), f(top), f(x)))
        if rnd.random() < 0.3:
            out.append("M%s %s H%s V%s H%s Z" % (f(x + w * 0.3), f(top), f(x + w * 0.7), f(top - 30), f(x + w * 0.3)))
        for wy in range(int(top + 16), int(base - 20), 26):
            for wx in range(int(x + 10), int(x + w - 16), 22):
                if rnd.random() < lit:
                    wins.append("M%d %d h10 v14 h-10 Z" % (wx, wy))
        x += w + rnd.uniform(-6, 10)
    return path(" ".join(out), fill=col) + path(" ".join(wins), fill=win_col, op=win_op)


def bg_4():
    """Night city rooftops."""
    s = Svg(W, H)
    rnd = random.Random(14)
    s.add(rect(0, 0, W, H, fill=s.lg(["#06061e", "#1e1450", "#5a2470", "#2a0e3a"])))
    for _ in range(90):
        s.add(circle(rnd.uniform(0, W), rnd.uniform(0, 450), rnd.uniform(1, 2.5), fill="#ffffff", op=rnd.uniform(0.3, 0.9)))
    s.add(circle(1460, 210, 240, fill=s.rg([(0, "#ffe8f8", 0.4), (1, "#ffe8f8", 0)])))
    s.add(circle(1460, 210, 92, fill=s.rg(["#ffffff", "#f4e8ff", "#c8b8e8"], cx=0.4, cy=0.4)))
    s.add(circle(1430, 190, 16, fill="#c8b8e8", op=0.6), circle(1490, 240, 10, fill="#c8b8e8", op=0.6))
    s.add(buildings(s, rnd, 720, 180, 420, "#241c58", "#8a7aff", 0.4, lit=0.12))
    s.add(buildings(s, rnd, 790, 120, 360, "#150f38", "#ffd86a", 0.75, (110, 220), lit=0.2))
    # neon signs
    for (x, y, w, h, c) in [(300, 520, 120, 50, "#ff3ad8"), (1180, 470, 90, 130, "#3af0ff"), (1620, 560, 150, 44, "#ffb03a")]:
        s.add(rect(x - 10, y - 10, w + 20, h + 20, rx=16, fill=c, op=0.2))
        s.add(rect(x, y, w, h, rx=10, fill="#1a0a2a", stroke=c, sw=6))
        s.add(path("M%d %d h%d M%d %d h%d" % (x + 16, y + h * 0.4, w - 32, x + 16, y + h * 0.7, (w - 32) * 0.6), stroke=c,
                   sw=5))
    # rooftop
    s.add(path("M-10 820 H1930 V1090 H-10 Z", fill=s.lg(["#241a40", "#0e0a1e", "#06040e"])))
    s.add(rect(-10, 806, 1940, 22, fill="#3a2a60"))
    s.add(path("M-10 806 H1930", stroke="#ff3ad8", sw=3, op=0.6))
    # water tower and vents
    s.add(path("M90 806 L110 700 M230 806 L210 700 M110 740 H210", stroke="#0e0a1e", sw=10))
    s.add(rect(80, 600, 160, 110, rx=20, fill="#1a1232"), path("M70 604 L160 560 L250 604 Z", fill="#1a1232"))
    s.add(rect(1620, 740, 120, 70, fill="#1a1232"), rect(1600, 730, 160, 16, fill="#241a44"))
    s.add(path("M1820 806 V620 M1800 660 H1840", stroke="#1a1232", sw=8), circle(1820, 614, 7, fill="#ff3a4a"))
    s.add(floor_shade(s, 760, 0.5))
    return s


# ---- logo ------------------------------------------------------------------
LETTERS = {
    "B": "M20 8 V132 H60 Q94 132 94 100 Q94 70 58 70 H20 M20 70 H54 Q86 70 86 40 Q86 8 54 8 H20",
    "O": "M50 8 Q90 8 90 70 Q90 132 50 132 Q10 132 10 70 Q10 8 50 8 Z",
    "S": "M84 24 Q72 8 48 8 Q14 10 16 40 Q18 64 50 70 Q84 76 84 102 Q84 132 50 132 Q24 132 12 114",
    "F": "M84 8 H20 V134 M20 66 H70",
    "A": "M10 134 L50 8 L90 134 M26 94 H74",
    "L": "M20 4 V132 H86",
}


def logo(s, word, x, y, sc, spacing=112):
    """Chunky gold letters with a dark outline and a lowered 3D side."""
    ds = []
    cx = 0
    for ch in word:
        ds.append((cx, LETTERS[ch]))
        cx += spacing if ch not in "IL" else spacing * 0.9
    total = ds[-1][0] + 90  # visual right edge of the last letter
    centre = (10 + total) / 2
    layers = []
    fill = s.lg(["#fff6b0", "#ffd23a", "#ff9a1a", "#d85a0a"], 0, 0, 0, 140, user=True)
    for layer, (col, wdt, dy) in enumerate([(OUT, 52, 14), ("#7a2a0a", 34, 12), (OUT, 46, 0), (fill, 30, 0)]):
        for (ox, d) in ds:
            layers.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                          'stroke-linecap="round" transform="translate(%s %s)"/>' % (d, col, wdt, f(ox), f(dy)))
    for (ox, d) in ds:
        layers.append('<path d="%s" fill="none" stroke="#ffffff" stroke-width="6" stroke-linejoin="round" '
                      'stroke-linecap="round" opacity="0.55" transform="translate(%s -6)"/>' % (d, f(ox - 4)))
    return g(layers, "translate(%s %s) scale(%s)" % (f(x - centre * sc), f(y), f(sc))), total - 10


def logo_group(s, cx, top, sc):
    word = "BOSSFALL"
    out = []
    # a sword falling point-down behind the word
    blade = s.lg(["#ffffff", "#c8d8ec", "#7a8aa8"], 0, 0, 1, 0)
    hilt = s.lg(["#fff2a8", "#ffc83a", "#b86a0a"])
    sw = g([path("M-20 0 L20 0 L18 250 L0 296 L-18 250 Z", fill=blade, stroke=OUT, sw=8),
            path("M0 10 L0 270", stroke="#ffffff", sw=5, op=0.8),
            rect(-120, -30, 240, 32, rx=14, fill=hilt, stroke=OUT, sw=8),
            rect(-16, -96, 32, 68, rx=8, fill="#6a2a8a", stroke=OUT, sw=7),
            circle(0, -108, 20, fill=hilt, stroke=OUT, sw=7)],
           "translate(%s %s) scale(%s)" % (f(cx), f(top + 22 * sc), f(sc * 0.9)))
    out.append(ellipse(cx, top + 110 * sc, 470 * sc, 190 * sc,
                       fill=s.erg([(0, "#ffd23a", 0.4), (0.5, "#ffd23a", 0.15), (1, "#ffd23a", 0)], cx, top + 110 * sc,
                                  470 * sc, 190 * sc)))
    out.append(sw)
    grp, total = logo(s, word, cx, top + 40 * sc, sc)
    out.append(grp)
    # banner under the word
    bw = total * sc * 0.56
    by = top + 228 * sc
    out.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (f(cx - bw), f(by), f(cx + bw), f(by), f(cx + bw - 30 * sc),
                                                    f(by + 46 * sc), f(cx - bw + 30 * sc), f(by + 46 * sc)),
                    fill=s.lg(["#ff6a5a", "#c81a3a"]), stroke=OUT, sw=6 * sc))
    out.append(path("M%s %s H%s" % (f(cx - bw + 24 * sc), f(by + 12 * sc), f(cx + bw - 24 * sc)), stroke="#ffffff",
                    sw=4 * sc, op=0.4))
    for k in (-1, 0, 1):
        out.append(path(star(cx + k * 70 * sc, by + 23 * sc, 16 * sc, 7 * sc), fill="#ffe14a", stroke=OUT, sw=3 * sc))
    return "".join(out)


def title_logo():
    s = Svg(1000, 420)
    s.add(logo_group(s, 500, 110, 1.0))
    return s


# ---- menu ------------------------------------------------------------------

def castle(s, x, base, sc, col):
    parts = []
    for (dx, w, h) in [(-180, 70, 260), (-90, 90, 200), (0, 120, 340), (110, 80, 230), (190, 60, 170)]:
        parts.append(rect(dx - w / 2, -h, w, h, fill=col))
        parts.append(path("M%s %s L%s %s L%s %s Z" % (f(dx - w / 2 - 10), f(-h), f(dx), f(-h - w * 1.1), f(dx + w / 2 + 10),
                                                      f(-h)), fill=col))
        parts.append(rect(dx - 6, -h + 40, 12, 20, fill="#ffd86a"))
    parts.append(rect(-230, -90, 460, 90, fill=col))
    parts.append(path("M-20 0 V-50 Q0 -70 20 -50 V0 Z", fill="#ffd86a", op=0.7))
    parts.append(path("M0 -%d V-%d L36 -%d L0 -%d" % (340 + 132, 340 + 190, 340 + 176, 340 + 162), fill="#ff3a4a",
                      stroke=col, sw=4))
    return g(parts, "translate(%s %s) scale(%s)" % (f(x), f(base), f(sc)))


def dragon_silhouette(x, y, sc, col, op=1):
    d = ("M0 0 Q40 -20 80 -10 L120 -60 Q150 -110 210 -120 Q170 -80 170 -40 L220 -70 Q230 -30 190 -10 Q240 0 280 30 "
         "Q230 30 200 20 Q170 40 120 30 Q80 40 40 20 Q20 16 0 0 Z M0 0 L-30 -6 L-20 6 Z")
    return path(d, fill=col, op=op, transform="translate(%s %s) scale(%s)" % (f(x), f(y), f(sc)))


def menu_background():
    s = Svg(W, H)
    rnd = random.Random(20)
    s.add(rect(0, 0, W, H, fill=s.lg(["#1a1048", "#5a2a8a", "#e8586a", "#ffb05a"])))
    s.add(circle(960, 700, 520, fill=s.rg([(0, "#fff0b0", 0.7), (0.4, "#ffb05a", 0.3), (1, "#ffb05a", 0)])))
    for _ in range(60):
        s.add(circle(rnd.uniform(0, W), rnd.uniform(0, 360), rnd.uniform(1, 2.5), fill="#ffffff", op=rnd.uniform(0.3, 0.9)))
    s.add(cloud(s, 260, 420, 1.5, 0.35, "#ffd8e8", "#d88aa8"), cloud(s, 1650, 380, 1.7, 0.35, "#ffd8e8", "#d88aa8"))
    s.add(dragon_silhouette(1400, 500, 1.2, "#3a1450", 0.8))
    s.add(dragon_silhouette(300, 560, 0.6, "#3a1450", 0.6))
    s.add(path(ridge(760, 230, 10, 21, 0.3, smooth=False), fill="#7a3a7a"))
    s.add(castle(s, 960, 800, 1.0, "#3a1848"))
    s.add(path(ridge(840, 120, 14, 22, 0.4), fill="#2a1038"))
    s.add(path("M-10 900 Q480 860 960 890 Q1440 920 1930 870 V1090 H-10 Z", fill=s.lg(["#1e0a2a", "#0c0414"])))
    s.add(vignette(s, 0.55))
    # The title from its pommel (y 160) to its banner (y 586) stays on the screen
    # on every shape up to 21:9, where the covering picture loses 135 of its
    # 1080 rows at the top and the bottom, and clear of the buttons below it.
    s.add(logo_group(s, 960, 272, 1.15))
    return s


def loading_overlay():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.lg(["#1a1040", "#0c0820", "#05030e"])))
    s.add(circle(960, 480, 500, fill=s.rg([(0, "#5a3ab8", 0.45), (1, "#5a3ab8", 0)])))
    # emblem: shield with crossed swords
    blade = s.lg(["#ffffff", "#a8b8d0"], 0, 0, 1, 0)
    for a in (-40, 40):
        s.add(g([path("M-12 -250 L0 -290 L12 -250 L10 60 L-10 60 Z", fill=blade, stroke=OUT, sw=6),
                 rect(-60, 60, 120, 20, rx=8, fill="#ffc83a", stroke=OUT, sw=6),
                 rect(-10, 80, 20, 60, rx=5, fill="#6a2a8a", stroke=OUT, sw=5)], "translate(960 470) rotate(%d)" % a))
    s.add(path("M960 300 Q1050 330 1100 330 Q1110 480 960 600 Q810 480 820 330 Q870 330 960 300 Z",
               fill=s.lg(["#fff2a8", "#ffc83a", "#b86a0a"]), stroke=OUT, sw=8))
    s.add(path("M960 330 Q1030 352 1070 354 Q1074 470 960 566 Q846 470 850 354 Q890 352 960 330 Z",
               fill=s.lg(["#ff6a5a", "#c81a3a", "#6a0a1a"])))
    s.add(path(star(960, 450, 60, 26), fill="#ffe14a", stroke=OUT, sw=5))
    # progress ring of dots (static art; the game animates its own indicator)
    for k in range(12):
        a = math.radians(k * 30 - 90)
        x, y = 960 + 60 * math.cos(a), 830 + 60 * math.sin(a)
        s.add(circle(x, y, 10, fill="#ffd23a", op=0.25 + 0.75 * k / 11))
    for (x, y, r) in [(400, 200, 14), (1500, 260, 18), (300, 800, 12), (1650, 820, 14), (760, 140, 9), (1200, 120, 10)]:
        s.add(sparkle(x, y, r, op=0.7))
    s.add(vignette(s, 0.6))
    return s


# ---- world map -------------------------------------------------------------
# The road keeps its nodes where no button or portrait of the level select
# can cover them at any camera position and screen shape: clear of the screen's
# corners (back, shop, fighter) from 4:3, where the camera slides sideways, to
# 21:9, where it slides up and down.
ROAD = [(290, 790), (520, 800), (760, 790), (1000, 760), (1090, 640), (920, 560), (680, 560), (440, 540),
        (300, 450), (360, 300), (600, 250), (860, 270), (1120, 250), (1380, 250), (1580, 320), (1650, 480),
        (1600, 640), (1660, 800), (1780, 900)]


def catmull(pts):
    """Catmull-Rom points -> list of cubic segments."""
    segs = []
    p = [pts[0]] + pts + [pts[-1]]
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        segs.append((p1, c1, c2, p2))
    return segs


def cubic(seg, t):
    p0, c1, c2, p1 = seg
    u = 1 - t
    return (u ** 3 * p0[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p1[0],
            u ** 3 * p0[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p1[1])


def road_d(segs):
    d = "M%s %s" % (f(segs[0][0][0]), f(segs[0][0][1]))
    for (_, c1, c2, p1) in segs:
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p1[0]), f(p1[1]))
    return d


def road_slots(segs, n=23):
    pts = []
    for seg in segs:
        for k in range(200):
            pts.append(cubic(seg, k / 200))
    pts.append(segs[-1][3])
    dist = [0]
    for i in range(1, len(pts)):
        dist.append(dist[-1] + math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]))
    total = dist[-1]
    out = []
    j = 0
    for k in range(n):
        target = total * k / (n - 1)
        while j < len(dist) - 1 and dist[j] < target:
            j += 1
        out.append((round(pts[j][0]), round(pts[j][1])))
    return out


def mountain(s, x, y, w, h, col="#8a7a6a", snow=True):
    out = path("M%s %s L%s %s L%s %s Z" % (f(x - w / 2), f(y), f(x), f(y - h), f(x + w / 2), f(y)),
               fill=s.lg([lighten(col, 0.2), darken(col, 0.3)], 0, 0, 1, 0), stroke=OUT, sw=4)
    if snow:
        out += path("M%s %s L%s %s L%s %s L%s %s L%s %s Z" % (f(x - w * 0.17), f(y - h * 0.66), f(x), f(y - h),
                                                           f(x + w * 0.17), f(y - h * 0.66), f(x + w * 0.05), f(y - h * 0.72),
                                                           f(x - w * 0.05), f(y - h * 0.62)), fill="#ffffff")
    return out


def map_tree(s, x, y, r, col):
    return (rect(x - 4, y, 8, r * 0.8, fill="#6a4a2a", stroke=OUT, sw=2.5) +
            circle(x, y - r * 0.3, r, fill=s.lg([lighten(col, 0.25), darken(col, 0.25)]), stroke=OUT, sw=3))


def map_background():
    s = Svg(W, H)
    rnd = random.Random(30)
    s.add(rect(0, 0, W, H, fill=s.lg(["#3a9ad8", "#2a6ab8"])))
    # waves
    s.add(path(" ".join("M%d %d q12 -8 24 0 q12 8 24 0" % (rnd.uniform(0, W), rnd.uniform(0, H)) for _ in range(40)),
               stroke="#bfe8ff", sw=3, op=0.5))
    land = ("M60 1080 Q20 820 120 700 Q60 520 160 380 Q120 200 320 150 Q520 60 760 120 Q960 40 1180 90 Q1400 20 1640 60 "
            "Q1880 100 1870 320 Q1920 520 1860 700 Q1900 900 1820 1080 Z")
    s.add(path(land, fill="#f4e0a8", stroke=OUT, sw=6, transform="translate(0 10)", op=0.5))
    s.add(path(land, fill=s.lg(["#7ad85a", "#5ab84a", "#4a9a3a"]), stroke=OUT, sw=6))
    s.add(path(land, fill="none", stroke="#f4e0a8", sw=14, op=0.7))
    # biomes
    s.add(path("M900 520 Q1000 420 1240 460 Q1420 520 1360 700 Q1200 800 1000 740 Q860 680 900 520 Z",
               fill=s.lg(["#f8e0a0", "#e8c070"]), op=0.95))
    s.add(path("M1420 90 Q1640 50 1830 160 Q1880 340 1800 480 Q1640 440 1560 320 Q1440 260 1420 90 Z",
               fill=s.lg(["#ffffff", "#d8ecff"]), op=0.95))
    s.add(path("M1560 560 Q1760 520 1860 680 Q1880 880 1800 1000 Q1620 980 1560 860 Q1500 700 1560 560 Z",
               fill=s.lg(["#8a4a3a", "#5a2a2a"]), op=0.9))
    s.add(path("M420 650 Q520 610 580 670 Q560 730 480 740 Q400 720 420 650 Z", fill=s.lg(["#6ac8ff", "#2a8ad8"]),
               stroke=OUT, sw=4))
    s.add(path("M1380 640 Q1450 610 1500 650 Q1490 700 1430 700 Q1370 690 1380 640 Z", fill="#ff7a1a", stroke=OUT, sw=4))
    # mountains and trees
    for (x, y, w, h) in [(1790, 330, 150, 150), (1800, 480, 100, 90), (1480, 470, 110, 100)]:
        s.add(mountain(s, x, y, w, h, "#8aa8c8"))
    for (x, y, w, h) in [(1440, 900, 170, 160), (1330, 960, 120, 110)]:
        s.add(mountain(s, x, y, w, h, "#6a3a3a", snow=False))
        s.add(path("M%s %s L%s %s L%s %s Z" % (f(x - 16), f(y - h + 24), f(x), f(y - h), f(x + 16), f(y - h + 24)),
                   fill="#ff7a1a"))
    s.add(glow(s, 1440, 740, 50, "#ff7a1a", 0.6))
    for (x, y, w, h) in [(1060, 520, 120, 70), (1200, 560, 100, 60)]:
        s.add(mountain(s, x, y, w, h, "#d8a860", snow=False))
    road = road_slots(catmull(ROAD), 400)  # trees keep off the road
    for _ in range(60):
        x, y = rnd.uniform(180, 880), rnd.uniform(180, 640)
        if math.hypot(x - 480, y - 430) < 110 or min(math.hypot(x - px, y - py) for px, py in road) < 48:
            continue
        s.add(map_tree(s, x, y, rnd.uniform(14, 22), rnd.choice(["#2a8a3a", "#3aa04a", "#1f7a32"])))
    for _ in range(14):
        x, y = rnd.uniform(160, 800), rnd.uniform(820, 1040)
        if min(math.hypot(x - px, y - py) for px, py in road) < 48:
            continue
        s.add(map_tree(s, x, y, rnd.uniform(12, 18), "#3aa04a"))
    # road
    segs = catmull(ROAD)
    d = road_d(segs)
    s.add(path(d, stroke=OUT, sw=46))
    s.add(path(d, stroke="#c89a5a", sw=36))
    s.add(path(d, stroke="#f4d8a0", sw=4, stroke_dasharray="18 16", op=0.9))
    # start camp and end castle
    s.add(path("M260 840 L290 790 L320 840 Z", fill="#ff6a5a", stroke=OUT, sw=4))
    s.add(castle(s, 1700, 1030, 0.28, "#4a2a5a"))
    # compass
    s.add(g([circle(0, 0, 54, fill="#f4e0a8", stroke=OUT, sw=5),
             path(star(0, 0, 46, 10, 4), fill="#c83a3a", stroke=OUT, sw=3),
             path(star(0, 0, 30, 8, 4, -45), fill="#3a3a5a", op=0.8)], "translate(84 560)"))
    s.add(vignette(s, 0.35))
    return s


def map_slots():
    return road_slots(catmull(ROAD), 23)


# ---- shop ------------------------------------------------------------------

def shop_background():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.lg(["#2a1a4a", "#4a2a6a", "#3a1e4a", "#1a0e24"])))
    # stone wall blocks
    blocks = []
    for row in range(14):
        y = row * 56
        off = 0 if row % 2 == 0 else 60
        for col in range(-1, 17):
            blocks.append("M%d %d h116 v52 h-116 Z" % (col * 120 + off, y))
    s.add(path(" ".join(blocks), fill="none", stroke="#1a0e2a", sw=4, op=0.5))
    # arched windows
    for x in (300, 1620):
        s.add(path("M%d 620 V300 Q%d 160 %d 300 V620 Z" % (x - 120, x, x + 120), fill=s.lg(["#6ab8ff", "#c8e8ff", "#ffe0a8"]),
                   stroke=OUT, sw=8))
        s.add(path("M%d 620 V250 M%d 420 H%d" % (x, x - 120, x + 120), stroke="#3a2a5a", sw=10))
        s.add(path("M%d 620 L%d 1000 L%d 1000 L%d 620 Z" % (x - 120, x - 300, x + 300, x + 120), fill="#fff0c0", op=0.08))
    # banners
    for (x, c) in [(700, "#c81a3a"), (1220, "#2a6ae8")]:
        s.add(path("M%d 0 H%d V380 L%d 330 L%d 380 Z" % (x - 60, x + 60, x, x - 60), fill=s.lg([lighten(c, 0.2), darken(c, 0.3)]),
                   stroke=OUT, sw=6))
        s.add(path(star(x, 200, 36, 16), fill="#ffd23a", stroke=OUT, sw=4))
        s.add(rect(x - 74, 0, 148, 24, rx=6, fill="#ffc83a", stroke=OUT, sw=5))
    # torches
    for x in (520, 1400):
        s.add(rect(x - 10, 380, 20, 70, rx=4, fill="#6a4a2a", stroke=OUT, sw=4))
        s.add(circle(x, 366, 70, fill=s.rg([(0, "#ffb03a", 0.6), (1, "#ffb03a", 0)])))
        s.add(path("M%d 384 Q%d 350 %d 330 Q%d 350 %d 384 Z" % (x - 18, x - 16, x, x + 16, x + 18), fill="#ffd23a",
                   stroke=OUT, sw=3))
    # shelves with potions at the sides
    for (x0, x1) in [(20, 400), (1520, 1900)]:
        for y in (700, 820):
            s.add(rect(x0, y, x1 - x0, 20, fill="#6a3a1a", stroke=OUT, sw=4))
            for k, c in enumerate(["#ff3a4a", "#3a8aff", "#7dff6a", "#ffd23a", "#b86aff"]):
                px = x0 + 40 + k * 72
                s.add(path("M%d %d h14 v12 q14 6 14 22 q0 20 -21 20 q-21 0 -21 -20 q0 -16 14 -22 Z" % (px - 7, y - 66),
                           fill=c, stroke=OUT, sw=3))
    # floor
    s.add(path("M-10 880 H1930 V1090 H-10 Z", fill=s.lg(["#6a3a22", "#3a1e12", "#1a0c08"])))
    s.add(path(" ".join("M%d 880 L%d 1080" % (960 + (k - 12) * 90, 960 + (k - 12) * 200) for k in range(25)),
               stroke="#1a0c08", sw=3, op=0.5))
    s.add(rect(-10, 870, 1940, 16, fill="#8a5a32"))
    # spotlight for the cards
    s.add(path("M760 0 L1160 0 L1460 1000 L460 1000 Z", fill=s.lg([(0, "#fff6d0", 0.2), (1, "#fff6d0", 0.02)])))
    s.add(ellipse(960, 960, 520, 70, fill=s.erg([(0, "#fff6d0", 0.35), (1, "#fff6d0", 0)], 960, 960, 520, 70)))
    s.add(vignette(s, 0.45))
    return s


def entries():
    return [("bg_0", bg_0), ("bg_1", bg_1), ("bg_2", bg_2), ("bg_3", bg_3), ("bg_4", bg_4),
            ("loading_overlay", loading_overlay), ("menu_background", menu_background), ("title_logo", title_logo),
            ("map_background", map_background), ("shop_background", shop_background)]
