"""HUD bars, buttons, sliders, panels, badges and map markers."""
import math
from svg import *
from fx import coin, plus, shield_shape

GOLD = ["#fff2a8", "#ffc83a", "#d8901a", "#8a5208"]


def gold(s, x1=0, y1=0, x2=0, y2=1):
    return s.lg(GOLD, x1, y1, x2, y2)


def icon(d, sw=8, col="#ffffff", rule=None):
    """White icon with a dark outline."""
    extra = {"fill_rule": rule} if rule else {}
    return path(d, fill=OUT, stroke=OUT, sw=sw, **extra) + path(d, fill=col, **extra)


def icon_stroke(d, w=12, col="#ffffff"):
    return outlined_stroke(d, col, w, w + 8)


# ---- icons in a 100x100 box ------------------------------------------------

def ic_pause():
    return icon("M30 26 H44 V74 H30 Z M56 26 H70 V74 H56 Z")


def gear_d(cx=50, cy=50, r1=32, r2=24, n=8, hole=11):
    pts = []
    for i in range(n):
        a0 = 360 / n * i
        for da, r in ((-12, r2), (-7, r1), (7, r1), (12, r2)):
            a = math.radians(a0 + da)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = poly(pts)
    d += " M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx + hole), f(cy), hole, hole, f(cx - hole), f(cy), hole, hole, f(cx + hole), f(cy))
    return d


def ic_settings():
    return icon(gear_d(), rule="evenodd")


def ic_back():
    return icon("M20 50 L50 22 L50 38 L80 38 L80 62 L50 62 L50 78 Z")


def ic_next():
    return icon("M80 50 L50 22 L50 38 L20 38 L20 62 L50 62 L50 78 Z")


def ic_home():
    return icon("M50 18 L84 48 L74 48 L74 80 L58 80 L58 62 L42 62 L42 80 L26 80 L26 48 L16 48 Z")


def ic_replay():
    return icon_stroke("M72 40 A25 25 0 1 0 75 58", 12) + icon("M62 22 L84 24 L80 46 Z", 7)


def ic_replays():
    """A clapperboard with a play mark: the battles kept to watch again."""
    return (icon("M16 44 H84 V84 H16 Z M42 52 V76 L64 64 Z", rule="evenodd") +
            icon("M14 24 L80 12 L83 30 L17 42 Z") +
            path("M30 21 L38 38 M50 17 L58 34 M68 14 L76 31", stroke=OUT, sw=6, fill="none"))


def ic_share():
    return (icon_stroke("M30 50 L70 26 M30 50 L70 74", 8) +
            circle(30, 50, 13, fill="#ffffff", stroke=OUT, sw=5) + circle(70, 26, 13, fill="#ffffff", stroke=OUT, sw=5) +
            circle(70, 74, 13, fill="#ffffff", stroke=OUT, sw=5))


def ic_fast():
    return icon("M14 24 L48 50 L14 76 Z M50 24 L84 50 L50 76 Z", 9)


def ic_menu():
    return icon("M24 26 H76 V38 H24 Z M24 44 H76 V56 H24 Z M24 62 H76 V74 H24 Z")


def ic_close():
    return icon("M30 20 L50 40 L70 20 L80 30 L60 50 L80 70 L70 80 L50 60 L30 80 L20 70 L40 50 L20 30 Z")


def ic_play():
    return icon("M34 20 L80 50 L34 80 Z", 10)


def ic_shop():
    return (icon_stroke("M38 38 V30 Q38 18 50 18 Q62 18 62 30 V38", 7) +
            icon("M22 36 H78 L74 82 H26 Z") + path(star(50, 60, 11, 5), fill="#ffc21a", stroke=OUT, sw=2.5))


def ic_exit():
    return (icon("M22 18 H60 V34 H50 V28 H32 V72 H50 V66 H60 V82 H22 Z") +
            icon("M44 44 H64 V32 L86 50 L64 68 V56 H44 Z"))


def ic_yes():
    return icon("M18 52 L32 38 L44 50 L70 22 L84 36 L44 78 Z")


def ic_buy():
    return (icon_stroke("M10 22 H24 L36 64 H78", 8) + icon("M28 30 H88 L78 58 H36 Z") +
            circle(40, 78, 8, fill="#ffffff", stroke=OUT, sw=4) + circle(72, 78, 8, fill="#ffffff", stroke=OUT, sw=4))


def ic_select():
    return (icon("M20 20 H80 V80 H20 Z M30 30 V70 H70 V30 Z", rule="evenodd") +
            icon("M28 50 L38 40 L48 50 L74 22 L84 32 L48 70 Z"))


def ic_video():
    return icon("M14 24 H86 Q90 24 90 28 V72 Q90 76 86 76 H14 Q10 76 10 72 V28 Q10 24 14 24 Z "
                "M40 36 V64 L64 50 Z", rule="evenodd")


def ic_music():
    return icon("M36 26 L78 18 V64 A10 8 0 1 1 70 56 V34 L44 40 V70 A10 8 0 1 1 36 62 Z")


def ic_sound():
    return (icon("M14 38 H30 L52 20 V80 L30 62 H14 Z") +
            icon_stroke("M62 36 Q70 50 62 64 M72 26 Q86 50 72 74", 7))


def ic_sound_off():
    return icon("M14 38 H30 L52 20 V80 L30 62 H14 Z") + icon_stroke("M64 38 L86 62 M86 38 L64 62", 8)


def slash():
    return outlined_stroke("M20 80 L80 20", "#ff3a4a", 10, 18)


# ---- button bases ----------------------------------------------------------

def round_base(s, size, color):
    c = size / 2
    r = c - 3
    return "".join([
        circle(c, c + 4, r - 1, fill=darken(color, 0.6)),
        circle(c, c, r, fill=OUT),
        circle(c, c, r - 4, fill=s.lg([lighten(color, 0.45), color, darken(color, 0.45)])),
        circle(c, c, r - 12, fill=s.lg([lighten(color, 0.2), darken(color, 0.15)]), stroke=darken(color, 0.45), sw=2),
        path("M%s %s A%s %s 0 0 1 %s %s Q%s %s %s %s Z" % (
            f(c - r * 0.62), f(c - r * 0.22), f(r * 0.72), f(r * 0.72), f(c + r * 0.62), f(c - r * 0.22),
            f(c), f(c - r * 0.42), f(c - r * 0.62), f(c - r * 0.22)), fill="#ffffff", op=0.3),
    ])


def round_button(name, color, icon_svg, size=120, off=False):
    def make():
        s = Svg(size, size)
        s.add(round_base(s, size, color))
        k = size / 100 * 0.62
        t = "translate(%s %s) scale(%s)" % (f(size / 2 - 50 * k), f(size / 2 - 50 * k), f(k))
        s.add(g(icon_svg() + (slash() if off else ""), t))
        return s
    return (name, make)


def pill_base(s, W, H, color):
    r = H / 2 - 4
    return "".join([
        rect(4, 10, W - 8, H - 12, rx=r, fill=darken(color, 0.6)),
        rect(4, 4, W - 8, H - 12, rx=r, fill=OUT),
        rect(8, 8, W - 16, H - 20, rx=r - 4, fill=s.lg([lighten(color, 0.45), color, darken(color, 0.4)])),
        rect(16, 14, W - 32, H - 34, rx=r - 10, fill=s.lg([lighten(color, 0.2), darken(color, 0.1)])),
        rect(24, 14, W - 48, (H - 34) * 0.42, rx=(H - 34) * 0.21, fill="#ffffff", op=0.3),
    ])


def plain_pill(name, color, W, H):
    """A pill without an icon: a label is written on it (the replay list's rows, the speed)."""
    def make():
        s = Svg(W, H)
        s.add(pill_base(s, W, H, color))
        return s
    return (name, make)


def pill_button(name, color, icon_svg, W, H):
    def make():
        s = Svg(W, H)
        s.add(pill_base(s, W, H, color))
        k = (H - 30) / 100 * 0.82
        t = "translate(%s %s) scale(%s)" % (f(W / 2 - 50 * k), f((H - 8) / 2 - 50 * k), f(k))
        s.add(g(icon_svg(), t))
        return s
    return (name, make)


# ---- HUD -------------------------------------------------------------------

def bar_frame():
    s = Svg(520, 56)
    s.add(rect(2, 2, 516, 52, rx=26, fill=OUT))
    s.add(rect(5, 5, 510, 46, rx=23, fill=gold(s)))
    s.add(rect(10, 8, 500, 40, rx=20, fill=s.lg(["#0e0a1c", "#2a2240"]), stroke=darken(GOLD[3], 0.3), sw=2))
    s.add(path("M24 6.5 H496", stroke="#ffffff", sw=1.6, op=0.6))
    for x in (16, 504):
        s.add(circle(x, 28, 4, fill=gold(s), stroke=OUT, sw=1.5))
    return s


def bar_fill(colors):
    def make():
        s = Svg(500, 40)
        s.add(rect(0, 0, 500, 40, rx=20, fill=s.lg(colors)))
        s.add(rect(10, 4, 480, 12, rx=6, fill="#ffffff", op=0.35))
        s.add(path(" ".join("M%d 40 L%d 0 L%d 0 L%d 40 Z" % (x, x + 16, x + 26, x + 10) for x in range(20, 480, 40)),
                   fill="#ffffff", op=0.08))
        s.add(rect(0, 30, 500, 10, rx=5, fill="#000000", op=0.15))
        return s
    return make


def bar_fill_boss():
    s = Svg(500, 40)
    s.add(rect(0, 0, 500, 40, rx=20, fill=s.lg(["#7a2ad8", "#c83ab8", "#ff7a1a"], 0, 0, 1, 0)))
    s.add(rect(0, 0, 500, 40, rx=20, fill=s.lg([(0, "#ffffff", 0.25), (0.5, "#ffffff", 0), (1, "#000000", 0.3)])))
    s.add(rect(10, 4, 480, 12, rx=6, fill="#ffffff", op=0.3))
    s.add(path(" ".join("M%d 40 L%d 0 L%d 0 L%d 40 Z" % (x, x + 16, x + 26, x + 10) for x in range(20, 480, 40)),
               fill="#ffffff", op=0.08))
    return s


SKILL_COLORS = ["#2ac8f0", "#ffc21a", "#4a7aff", "#ff6a1a", "#3fc25a"]


def skill_icon(i, s):
    if i == 0:
        return (icon("M10 42 H24 L30 46 H56 V30 L90 50 L56 70 V54 H30 L24 58 H10 L17 50 Z") +
                path("M60 42 L76 50", stroke="#9af0ff", sw=4))
    if i == 1:
        return (circle(50, 50, 24, fill=OUT) + circle(50, 50, 20, fill=s.rg(["#ffffff", "#fff2a0", "#ffc21a"], cx=0.4, cy=0.38))
                + ellipse(50, 50, 36, 11, fill="none", stroke=OUT, sw=8, transform="rotate(-25 50 50)")
                + ellipse(50, 50, 36, 11, fill="none", stroke="#ffffff", sw=4, transform="rotate(-25 50 50)"))
    if i == 2:
        return icon("M44 12 Q90 26 90 50 Q90 74 44 88 Q70 66 70 50 Q70 34 44 12 Z") + icon(
            "M22 24 Q56 36 56 50 Q56 64 22 76 Q40 62 40 50 Q40 38 22 24 Z")
    if i == 3:
        return icon(burst(50, 50, 40, 20, 9, 0, 0.1, 2)) + path(burst(50, 50, 18, 9, 9, 20, 0, 2), fill="#ffb03a")
    return icon(plus(50, 50, 34)) + path(plus(50, 50, 18), fill="#7dff9a")


def skill_button(i):
    def make():
        s = Svg(150, 150)
        col = SKILL_COLORS[i]
        s.add(circle(75, 79, 71, fill="#000000", op=0.35))
        s.add(circle(75, 75, 72, fill=OUT))
        s.add(circle(75, 75, 68, fill=gold(s)))
        s.add(circle(75, 75, 58, fill=s.rg([lighten(col, 0.35), col, darken(col, 0.55)], cx=0.5, cy=0.35, r=0.7),
                     stroke=OUT, sw=4))
        s.add(path("M30 62 A48 48 0 0 1 120 62 Q75 44 30 62 Z", fill="#ffffff", op=0.25))
        s.add(g(skill_icon(i, s), "translate(30 30) scale(0.9)"))
        return s
    return make


def btn_skill_shade():
    s = Svg(150, 150)
    s.add(circle(75, 75, 70, fill="#0a0614", op=0.62))
    return s


# ---- sliders ---------------------------------------------------------------

def slider_track():
    s = Svg(420, 32)
    s.add(rect(1, 1, 418, 30, rx=15, fill=OUT))
    s.add(rect(4, 4, 412, 24, rx=12, fill=s.lg(["#0e0a1c", "#3a3058"])))
    s.add(path("M16 26 H404", stroke="#ffffff", sw=2, op=0.15))
    return s


def slider_fill():
    s = Svg(420, 32)
    s.add(rect(4, 4, 412, 24, rx=12, fill=s.lg(["#b8ff7a", "#3fc25a", "#1a7a3a"])))
    s.add(rect(12, 7, 396, 7, rx=3.5, fill="#ffffff", op=0.45))
    s.add(rect(4, 22, 412, 6, rx=3, fill="#000000", op=0.18))
    return s


def slider_knob():
    s = Svg(64, 64)
    s.add(circle(32, 35, 28, fill="#000000", op=0.3))
    s.add(circle(32, 32, 28, fill=OUT))
    s.add(circle(32, 32, 25, fill=gold(s)))
    s.add(circle(32, 32, 15, fill=s.rg(["#ffffff", "#ff8aa8", "#d81e5a"], cx=0.4, cy=0.35), stroke=OUT, sw=3))
    s.add(path("M18 22 Q32 8 46 22", stroke="#ffffff", sw=3, op=0.6))
    return s


# ---- panels ----------------------------------------------------------------

def gem(s, cx, cy, r, color):
    return (path(poly([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)]), fill=s.lg([lighten(color, 0.5), color,
                                                                                            darken(color, 0.4)]),
                 stroke=OUT, sw=3.5) + path(poly([(cx, cy - r * 0.55), (cx + r * 0.4, cy), (cx, cy), (cx - r * 0.4, cy)]),
                                            fill="#ffffff", op=0.55))


def panel_popup():
    W, H = 880, 620
    s = Svg(W, H)
    s.add(rect(8, 18, W - 16, H - 22, rx=48, fill="#000000", op=0.35))
    s.add(rect(6, 6, W - 12, H - 16, rx=48, fill=OUT))
    s.add(rect(12, 12, W - 24, H - 28, rx=42, fill=gold(s)))
    s.add(rect(28, 28, W - 56, H - 60, rx=30, fill=s.lg(["#3a3f8a", "#262a64", "#171a40"]), stroke=OUT, sw=5))
    s.add(rect(40, 40, W - 80, H - 84, rx=22, fill="none", stroke="#8a9aff", sw=2.5, op=0.5))
    s.add(rect(60, 130, W - 120, H - 210, rx=20, fill="#0a0c24", op=0.35))
    # header band for a title
    s.add(path("M180 40 H700 L680 108 H200 Z", fill=s.lg(["#5a62c8", "#343a90"]), stroke=OUT, sw=4))
    s.add(path("M196 48 H684", stroke="#ffffff", sw=3, op=0.35))
    s.add(path("M20 60 Q24 24 60 20", stroke="#ffffff", sw=5, op=0.55))
    for (x, y) in [(40, 40), (W - 40, 40), (40, H - 48), (W - 40, H - 48)]:
        s.add(gem(s, x, y, 16, "#ff4a8a"))
    for (x, y) in [(W / 2, H - 24)]:
        s.add(gem(s, x, y, 14, "#3ad8ff"))
    return s


def ribbon(s, W, H, main, dark, droop=0):
    cy = H * 0.62
    bh = 92
    top = cy - bh / 2
    tails = "M20 %s L110 %s L110 %s L20 %s L52 %s Z M%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        f(top + 26 + droop), f(top + 26 + droop * 0.5), f(top + bh + 26), f(top + bh + 26 + droop), f(top + bh / 2 + 26 + droop),
        f(W - 20), f(top + 26 + droop), f(W - 110), f(top + 26 + droop * 0.5), f(W - 110), f(top + bh + 26),
        f(W - 20), f(top + bh + 26 + droop), f(W - 52), f(top + bh / 2 + 26 + droop))
    band = "M90 %s Q%s %s %s %s L%s %s Q%s %s 90 %s Z" % (
        f(top + droop * 0.3), f(W / 2), f(top - 26 + droop), f(W - 90), f(top + droop * 0.3), f(W - 90), f(top + bh + droop * 0.3),
        f(W / 2), f(top + bh - 26 + droop), f(top + bh + droop * 0.3))
    return "".join([
        path(tails, fill=s.lg([darken(main, 0.2), darken(main, 0.5)]), stroke=OUT, sw=5),
        path("M90 %s L110 %s L110 %s Z M%s %s L%s %s L%s %s Z" % (
            f(top + bh + droop * 0.3), f(top + bh + 26), f(top + bh - 4), f(W - 90), f(top + bh + droop * 0.3), f(W - 110),
            f(top + bh + 26), f(W - 110), f(top + bh - 4)), fill=darken(main, 0.7), stroke=OUT, sw=4),
        path(band, fill=s.lg([lighten(main, 0.35), main, dark]), stroke=OUT, sw=6),
        path("M110 %s Q%s %s %s %s" % (f(top + 14 + droop * 0.3), f(W / 2), f(top - 10 + droop), f(W - 110),
                                       f(top + 14 + droop * 0.3)), stroke="#ffffff", sw=4, op=0.45),
        path("M100 %s Q%s %s %s %s" % (f(top + bh - 12 + droop * 0.3), f(W / 2), f(top + bh - 36 + droop), f(W - 100),
                                       f(top + bh - 12 + droop * 0.3)), stroke=darken(main, 0.5), sw=3, op=0.6),
    ])


def panel_win_banner():
    W, H = 820, 260
    s = Svg(W, H)
    s.add(glow(s, W / 2, 90, 140, "#fff27a", 0.55))
    for k in range(10):
        a = -81 + k * 18
        p1 = rot(W / 2, 6, W / 2, 100, a - 5)
        p2 = rot(W / 2, 6, W / 2, 100, a + 5)
        s.add(path(poly([(W / 2, 100), p1, p2]), fill=s.rg([(0, "#fff6c0", 0.5), (1, "#fff6c0", 0)], W / 2, 100, 95,
                                                           user=True)))
    s.add(ribbon(s, W, H, "#ff4a3a", "#a01a2a"))
    # crown and stars
    s.add(path("M350 92 L340 32 L376 58 L410 16 L444 58 L480 32 L470 92 Z", fill=gold(s), stroke=OUT, sw=5))
    s.add(rect(346, 86, 128, 20, rx=6, fill=gold(s), stroke=OUT, sw=4))
    s.add(gem(s, 410, 62, 11, "#3ad8ff"))
    for (x, y, r) in [(250, 84, 30), (570, 84, 30)]:
        s.add(path(star(x, y, r, r * 0.45), fill=gold(s), stroke=OUT, sw=4.5))
        s.add(path(star(x, y - 2, r * 0.5, r * 0.22), fill="#ffffff", op=0.5))
    s.add(sparkle(180, 40, 14), sparkle(650, 36, 12), sparkle(300, 22, 9), sparkle(530, 20, 9))
    return s


def panel_lose_banner():
    W, H = 820, 260
    s = Svg(W, H)
    s.add(ribbon(s, W, H, "#6a6a9a", "#2a2a4a", droop=18))
    # broken sword emblem
    blade = s.lg(["#e8ecf4", "#8a94b0"])
    s.add(g([path("M-8 -6 L70 -8 L84 0 L70 8 L-8 6 Z", fill=blade, stroke=OUT, sw=4.5),
             rect(-16, -22, 10, 44, rx=3, fill="#8a7a5a", stroke=OUT, sw=3.5),
             rect(-42, -6, 26, 12, rx=3, fill="#4a3a5a", stroke=OUT, sw=3.5)], "translate(320 118) rotate(-30)"))
    s.add(g([path("M0 -7 L58 -6 L74 0 L58 6 L0 7 L8 0 Z", fill=blade, stroke=OUT, sw=4.5)],
            "translate(430 56) rotate(35)"))
    s.add(path(star(410, 78, 10, 4, 4), fill="#c8d0e8", op=0.9))
    for (x, y) in [(250, 90), (570, 90)]:
        s.add(path(star(x, y, 26, 12), fill="#4a4a6a", stroke=OUT, sw=4.5))
    s.add(path("M160 40 Q150 20 166 8 Q168 26 180 30 Q176 44 160 40 Z", fill="#8a8ab0", op=0.6))
    s.add(path("M660 44 Q650 24 666 12 Q668 30 680 34 Q676 48 660 44 Z", fill="#8a8ab0", op=0.6))
    return s


def icon_coin():
    s = Svg(64, 64)
    s.add(coin(s, 32, 32, 28, 3.5))
    return s


def coin_label_bg():
    s = Svg(300, 80)
    s.add(rect(4, 8, 292, 64, rx=32, fill=OUT))
    s.add(rect(8, 12, 284, 56, rx=28, fill=s.lg(["#3a2a5a", "#1a1230"]), stroke=gold(s), sw=4))
    s.add(circle(40, 40, 36, fill=OUT))
    s.add(circle(40, 40, 32, fill=gold(s)))
    s.add(circle(40, 40, 24, fill=s.lg(["#2a1a44", "#4a3a6a"])))
    s.add(path("M84 20 H270", stroke="#ffffff", sw=3, op=0.25))
    s.add(circle(270, 40, 14, fill=s.lg(["#7dff6a", "#1a9a4a"]), stroke=OUT, sw=3))
    s.add(path(plus(270, 40, 9), fill="#ffffff"))
    return s


def hud_label_bg():
    """The plain backing of a HUD label (the battle's level)."""
    s = Svg(200, 52)
    s.add(rect(2, 2, 196, 48, rx=24, fill=OUT))
    s.add(rect(5, 5, 190, 42, rx=21, fill=s.lg(["#3a2a5a", "#1a1230"]), stroke=gold(s), sw=3))
    s.add(path("M24 14 H176", stroke="#ffffff", sw=3, op=0.25))
    return s


def fade_black():
    s = Svg(64, 64)
    s.add(rect(0, 0, 64, 64, fill="#000000"))
    return s


# ---- map, cards and badges -------------------------------------------------

def map_node():
    s = Svg(80, 80)
    s.add(ellipse(40, 46, 36, 30, fill="#000000", op=0.3))
    s.add(circle(40, 40, 34, fill=OUT))
    s.add(circle(40, 40, 30, fill=s.lg(["#d8d0c0", "#9a9080", "#5a5448"])))
    s.add(circle(40, 40, 20, fill=s.lg(["#3a3448", "#5a5468"]), stroke=OUT, sw=3))
    s.add(path("M18 30 Q26 14 44 12", stroke="#ffffff", sw=3, op=0.5))
    return s


def map_node_done():
    s = Svg(80, 80)
    s.add(ellipse(40, 46, 36, 30, fill="#000000", op=0.3))
    s.add(glow(s, 40, 40, 40, "#fff27a", 0.6))
    s.add(circle(40, 40, 34, fill=OUT))
    s.add(circle(40, 40, 30, fill=gold(s)))
    s.add(circle(40, 40, 20, fill=s.lg(["#5ad86a", "#1a8a3a"]), stroke=OUT, sw=3))
    s.add(path("M18 30 Q26 14 44 12", stroke="#ffffff", sw=3, op=0.6))
    # a cleared mark at the rim; the level's number (map_number_N) sits in the middle
    s.add(circle(64, 16, 12, fill=OUT))
    s.add(circle(64, 16, 9.5, fill=s.lg(["#5ad86a", "#1a8a3a"])))
    s.add(outlined_stroke("M59 16 L63 20 L70 12", "#ffffff", 3, 6))
    return s


# The digits as strokes in a 20 x 32 box, drawn white with a dark outline (no
# font: every renderer draws them alike).
DIGITS = {
    "0": "M10 4 Q3 4 3 16 Q3 28 10 28 Q17 28 17 16 Q17 4 10 4 Z",
    "1": "M5 9 L11 4 V28 M5 28 H16",
    "2": "M4 10 Q4 4 10 4 Q16 4 16 10 Q16 16 4 28 H16",
    "3": "M4 6 Q9 3 14 5 Q17 8 15 12 Q13 15 9 15 Q17 16 16 23 Q14 29 9 28 Q5 28 3 25",
    "4": "M13 28 V4 L3 20 H17",
    "5": "M16 4 H6 L5 14 Q9 12 13 14 Q17 17 16 23 Q14 29 9 28 Q5 28 3 25",
    "6": "M15 6 Q12 3 9 4 Q4 6 4 16 Q4 28 10 28 Q16 28 16 21 Q16 15 10 15 Q6 15 4 19",
    "7": "M4 4 H16 L8 28",
    "8": "M10 15 Q4 14 4 9 Q4 4 10 4 Q16 4 16 9 Q16 14 10 15 Q3 16 3 22 Q3 28 10 28 Q17 28 17 22 Q17 16 10 15 Z",
    "9": "M5 26 Q8 29 11 28 Q16 26 16 16 Q16 4 10 4 Q4 4 4 11 Q4 17 10 17 Q14 17 16 13",
}


def map_number(n):
    """The level number a player counts (1 to 22), to sit on a map node."""
    text = str(n)
    s = Svg(48, 40)
    scale = 0.78
    advance = 17
    width = advance * (len(text) - 1) + 20
    x0 = 24 - width * scale / 2
    parts = []
    for i, ch in enumerate(text):
        parts.append(g([outlined_stroke(DIGITS[ch], "#ffffff", 3.6, 8)],
                       "translate(%s 7.5) scale(%s) translate(%s 0)" % (f(x0), f(scale), f(i * advance))))
    s.add(*parts)
    return s


def map_marker():
    s = Svg(100, 120)
    s.add(ellipse(50, 112, 26, 7, fill="#000000", op=0.35))
    s.add(path("M50 112 Q20 76 14 54 Q8 16 50 8 Q92 16 86 54 Q80 76 50 112 Z", fill=s.lg(["#ff7a7a", "#e8203a", "#8a0a1a"]),
               stroke=OUT, sw=5))
    s.add(circle(50, 48, 26, fill=gold(s), stroke=OUT, sw=4))
    s.add(g([path("M0 -18 L4 4 L0 8 L-4 4 Z", fill="#ffffff", stroke=OUT, sw=2.5),
             path("M-9 6 H9", stroke=OUT, sw=5), path("M-8 6 H8", stroke="#8a5208", sw=2.5),
             path("M0 8 V16", stroke=OUT, sw=4.5)], "translate(50 47) scale(1.15)"))
    s.add(path("M26 30 Q34 16 52 14", stroke="#ffffff", sw=4, op=0.5))
    return s


def card_frame():
    W, H = 420, 560
    s = Svg(W, H)
    ring = ("M28 0 H392 Q420 0 420 28 V532 Q420 560 392 560 H28 Q0 560 0 532 V28 Q0 0 28 0 Z "
            "M40 22 Q22 22 22 40 V520 Q22 538 40 538 H380 Q398 538 398 520 V40 Q398 22 380 22 Z")
    s.add(path(ring, fill=gold(s), fill_rule="evenodd"))
    s.add(path("M28 2 H392 Q418 2 418 28 V532 Q418 558 392 558 H28 Q2 558 2 532 V28 Q2 2 28 2 Z", fill="none",
               stroke=OUT, sw=4))
    s.add(path("M40 22 Q22 22 22 40 V520 Q22 538 40 538 H380 Q398 538 398 520 V40 Q398 22 380 22 Z", fill="none",
               stroke=OUT, sw=4))
    s.add(path("M30 10 H390", stroke="#ffffff", sw=3, op=0.55))
    # name plate backing at the bottom
    s.add(path("M22 470 H398 V520 Q398 538 380 538 H40 Q22 538 22 520 Z", fill="#0a0614", op=0.55))
    s.add(path("M22 470 H398", stroke=gold(s), sw=4))
    for (x, y) in [(22, 22), (398, 22), (22, 538), (398, 538)]:
        s.add(gem(s, x, y, 14, "#3ad8ff"))
    s.add(gem(s, 210, 10, 12, "#ff4a8a"))
    return s


def padlock(s, cx, cy, sc=1.0):
    return g([
        outlined_stroke("M-26 -10 V-34 Q-26 -62 0 -62 Q26 -62 26 -34 V-10", "#c8d0e0", 14, 24),
        path("M-26 -40 Q-26 -58 -8 -60", stroke="#ffffff", sw=4, op=0.6),
        rect(-44, -14, 88, 72, rx=14, fill=gold(s), stroke=OUT, sw=5),
        path("M-36 -4 H36", stroke="#ffffff", sw=4, op=0.5),
        circle(0, 16, 10, fill=OUT), path("M-5 18 L5 18 L7 40 L-7 40 Z", fill=OUT),
    ], "translate(%s %s) scale(%s)" % (f(cx), f(cy), f(sc)))


def card_locked_overlay():
    W, H = 420, 560
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, rx=28, fill="#0a0614", op=0.62))
    s.add(path("M40 140 L380 420 M380 140 L40 420", stroke="#000000", sw=22, op=0.35))
    s.add(glow(s, 210, 260, 120, "#ffc83a", 0.25))
    s.add(padlock(s, 210, 270, 1.6))
    return s


def badge(s, W, H, color, icon_svg):
    return "".join([
        path("M6 %s L26 %s L26 %s L6 %s L16 %s Z M%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
            f(H * 0.3), f(H * 0.3), f(H * 0.92), f(H * 0.92), f(H * 0.61), f(W - 6), f(H * 0.3), f(W - 26), f(H * 0.3),
            f(W - 26), f(H * 0.92), f(W - 6), f(H * 0.92), f(W - 16), f(H * 0.61)),
            fill=darken(color, 0.45), stroke=OUT, sw=4),
        rect(18, 6, W - 36, H - 18, rx=14, fill=s.lg([lighten(color, 0.4), color, darken(color, 0.35)]), stroke=OUT, sw=5),
        rect(28, 11, W - 56, (H - 18) * 0.32, rx=6, fill="#ffffff", op=0.3),
        icon_svg,
    ])


def status_owned():
    W, H = 220, 72
    s = Svg(W, H)
    s.add(badge(s, W, H, "#3fc25a", g(ic_yes(), "translate(86 8) scale(0.5)")))
    return s


def status_selected():
    W, H = 220, 72
    s = Svg(W, H)
    s.add(badge(s, W, H, "#ffb81a", "".join([
        g(icon(star(50, 50, 44, 20), 8), "translate(58 8) scale(0.5)"),
        g(ic_yes(), "translate(112 8) scale(0.5)"),
    ])))
    return s


def entries():
    out = [("bar_frame", bar_frame),
           ("bar_fill_hp", bar_fill(["#ff8a8a", "#e8283a", "#9a0f24"])),
           ("bar_fill_mana", bar_fill(["#8ad8ff", "#2a7ae8", "#0f3a8a"])),
           ("bar_fill_boss", bar_fill_boss)]
    for i in range(5):
        out.append(("btn_skill_%d" % i, skill_button(i)))
    out.append(("btn_skill_shade", btn_skill_shade))
    out += [round_button("btn_pause", "#3a8cff", ic_pause),
            round_button("btn_settings", "#7a86b8", ic_settings),
            round_button("btn_back", "#ff8a1f", ic_back),
            round_button("btn_home", "#3a8cff", ic_home),
            round_button("btn_replay", "#3fc25a", ic_replay),
            round_button("btn_menu", "#a24cff", ic_menu),
            round_button("btn_replays", "#1fb8c8", ic_replays, 150),
            round_button("btn_share", "#a24cff", ic_share, 100),
            round_button("btn_next", "#ff8a1f", ic_next),
            round_button("btn_fast", "#ffb81a", ic_fast),
            round_button("btn_resume", "#3fc25a", ic_play),
            plain_pill("btn_row", "#3a6ad8", 960, 120),
            pill_button("btn_play", "#3fc25a", ic_play, 320, 150),
            round_button("btn_shop", "#ffb81a", ic_shop, 150),
            round_button("btn_exit", "#e8304a", ic_exit),
            pill_button("btn_yes", "#3fc25a", ic_yes, 220, 100),
            pill_button("btn_no", "#e8304a", ic_close, 220, 100),
            round_button("btn_close", "#e8304a", ic_close, 100),
            pill_button("btn_buy", "#ffb81a", ic_buy, 260, 100),
            pill_button("btn_select", "#3a8cff", ic_select, 260, 100),
            pill_button("btn_video", "#ff4a9a", ic_video, 240, 100),
            round_button("btn_music_on", "#3fc25a", ic_music),
            round_button("btn_music_off", "#8a8aa0", ic_music, off=True),
            round_button("btn_sound_on", "#3fc25a", ic_sound),
            round_button("btn_sound_off", "#8a8aa0", ic_sound_off),
            ("slider_track", slider_track), ("slider_fill", slider_fill), ("slider_knob", slider_knob),
            ("panel_popup", panel_popup), ("panel_win_banner", panel_win_banner),
            ("panel_lose_banner", panel_lose_banner), ("icon_coin", icon_coin), ("coin_label_bg", coin_label_bg), ("hud_label_bg", hud_label_bg),
            ("fade_black", fade_black), ("map_node", map_node), ("map_node_done", map_node_done),
            ("map_marker", map_marker),
            *[("map_number_%d" % n, lambda n=n: map_number(n)) for n in range(1, 23)], ("card_frame", card_frame), ("card_locked_overlay", card_locked_overlay),
            ("status_owned", status_owned), ("status_selected", status_selected)]
    return out
