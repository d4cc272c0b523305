"""Skill projectiles of both sides, effects and pick-up items."""
import math
import random
from svg import *


def streaks(s, x0, x1, ys, color, w=4, op=0.7):
    """Motion streaks from x0 (solid end) to x1 (faded end)."""
    grad = s.lg([(0, color, op), (1, color, 0)], x0, 0, x1, 0, user=True)
    return "".join(path("M%s %s L%s %s" % (f(x0), f(y), f(x1 - (x1 - x0) * k), f(y)), stroke=grad, sw=w)
                   for y, k in ys)


# ---- fighter skills (fly right) -------------------------------------------
HERO = "#5ee8ff"
HERO_GOLD = "#ffd84a"


def fighter_skill_0():
    s = Svg(96, 40)
    s.add(path("M4 20 Q40 8 70 14 L70 26 Q40 32 4 20 Z", fill=s.lg([(0, HERO, 0), (1, HERO, 0.9)], 0, 0, 1, 0)))
    s.add(streaks(s, 60, 2, [(12, 0.1), (28, 0.3)], "#ffffff", 3, 0.8))
    s.add(glow(s, 74, 20, 22, HERO, 0.8))
    s.add(path("M50 20 L64 10 L92 20 L64 30 Z", fill=s.lg(["#ffffff", HERO, "#1a9ad8"]), stroke=OUT, sw=3.5))
    s.add(path("M58 20 L88 20", stroke="#ffffff", sw=2.5))
    return s


def fighter_skill_1():
    s = Svg(80, 80)
    s.add(glow(s, 40, 40, 40, HERO_GOLD, 0.7))
    s.add(circle(40, 40, 24, fill=s.rg(["#ffffff", "#fff2a0", HERO_GOLD, "#f08a1a"], cx=0.4, cy=0.38, r=0.6),
                 stroke=OUT, sw=3.5))
    s.add(path("M22 34 Q40 18 58 30", stroke="#ffffff", sw=3, op=0.8))
    s.add(ellipse(40, 40, 34, 11, fill="none", stroke="#ffffff", sw=3, op=0.7, transform="rotate(-25 40 40)"))
    s.add(sparkle(60, 18, 7), sparkle(16, 60, 5))
    return s


def fighter_skill_2():
    s = Svg(300, 120)
    s.add(streaks(s, 190, 10, [(30, 0.2), (50, 0.0), (70, 0.1), (90, 0.3)], HERO, 5, 0.6))
    s.add(glow(s, 240, 60, 70, HERO, 0.45))
    s.add(path("M200 6 Q300 30 296 60 Q300 90 200 114 Q262 84 262 60 Q262 36 200 6 Z",
               fill=s.lg(["#ffffff", HERO, "#2a7ae0"], 0, 0, 1, 0), stroke=OUT, sw=4))
    s.add(path("M222 20 Q282 40 284 60", stroke="#ffffff", sw=4, op=0.9))
    s.add(path("M176 22 Q236 42 236 60 Q236 78 176 98 Q214 72 214 60 Q214 48 176 22 Z",
               fill=s.lg([(0, HERO, 0.2), (1, "#ffffff", 0.75)], 0, 0, 1, 0)))
    s.add(sparkle(150, 36, 7, op=0.8), sparkle(120, 84, 5, op=0.7))
    return s


def fighter_skill_3():
    s = Svg(220, 220)
    s.add(glow(s, 110, 110, 110, "#ffb03a", 0.6))
    s.add(path(burst(110, 110, 100, 62, 14, 0, 0.12, 3), fill=s.rg(["#fff2a0", "#ff9a2a", "#e8401a"], r=0.55),
               stroke=OUT, sw=5))
    s.add(path(burst(110, 110, 72, 44, 12, 15, 0.15, 5), fill=s.rg(["#ffffff", "#fff27a", "#ffb03a"], r=0.55)))
    s.add(circle(110, 110, 30, fill=s.rg(["#ffffff", (1, "#fff8d0", 0.9)])))
    s.add(ellipse(110, 110, 92, 92, fill="none", stroke="#ffffff", sw=4, op=0.5))
    rnd = random.Random(9)
    for k in range(8):
        a = math.radians(k * 45 + 20)
        x, y = 110 + 86 * math.cos(a), 110 + 86 * math.sin(a)
        s.add(circle(x, y, rnd.uniform(4, 7), fill="#fff27a", stroke=OUT, sw=2))
    return s


def fighter_skill_4():
    s = Svg(200, 200)
    s.add(circle(100, 100, 96, fill=s.rg([(0, "#7dff9a", 0.05), (0.7, "#7dff9a", 0.25), (0.92, "#b8ffc8", 0.7),
                                          (1, "#7dff9a", 0)])))
    s.add(circle(100, 100, 84, fill="none", stroke="#e8ffe8", sw=4, op=0.85))
    s.add(circle(100, 100, 70, fill="none", stroke="#7dff9a", sw=3, op=0.6, stroke_dasharray="10 14"))
    for (x, y, r) in [(100, 30, 14), (40, 84, 10), (160, 90, 11), (64, 150, 9), (140, 146, 12)]:
        k = r * 0.36
        d = "M%s %s h%s v%s h%s v%s h%s v%s h%s v%s h%s v%s Z" % (
            f(x - k), f(y - r), f(2 * k), f(r - k), f(r - k), f(2 * k), f(-(r - k)), f(r - k), f(-2 * k), f(-(r - k)),
            f(-(r - k)), f(-2 * k))
        s.add(path(d, fill=s.lg(["#ffffff", "#7dff9a"]), stroke="#1a6a3a", sw=2.5))
    s.add(sparkle(120, 60, 7), sparkle(76, 120, 6), sparkle(150, 40, 5))
    return s


# ---- boss skills (fly left) ------------------------------------------------

def b0_0():  # boulder
    s = Svg(96, 84)
    s.add(streaks(s, 60, 96, [(22, 0.1), (42, 0.0), (62, 0.2)], "#ffb03a", 5, 0.7))
    s.add(path("M10 40 L24 14 L52 8 L72 24 L74 54 L54 74 L22 72 L8 56 Z", fill=s.lg(["#9a8490", "#6a5560", "#3a2e36"]),
               stroke=OUT, sw=4.5))
    s.add(path("M22 22 L50 14", stroke="#ffffff", sw=3, op=0.35))
    s.add(path("M30 36 L44 44 L40 60 M54 30 L60 46", stroke="#ff7a1a", sw=4))
    s.add(path("M30 36 L44 44 L40 60 M54 30 L60 46", stroke="#ffe14a", sw=1.8))
    return s


def b0_1():  # lava fireball
    s = Svg(150, 84)
    s.add(path("M40 10 Q100 8 146 42 Q100 76 40 74 Z", fill=s.lg([(0, "#ff7a1a", 0.95), (1, "#e8301a", 0)], 0, 0, 1, 0)))
    s.add(path("M36 20 Q80 22 118 42 Q80 62 36 64 Z", fill=s.lg([(0, "#ffe14a", 1), (1, "#ff9a2a", 0)], 0, 0, 1, 0)))
    s.add(glow(s, 40, 42, 40, "#ff9a2a", 0.8))
    s.add(circle(38, 42, 24, fill=s.rg(["#ffffff", "#ffe14a", "#ff7a1a", "#c8301a"], cx=0.4, cy=0.4, r=0.6),
                 stroke=OUT, sw=4))
    s.add(path("M28 30 Q36 24 46 26", stroke="#ffffff", sw=3, op=0.8))
    return s


def b1_0():  # ice shard
    s = Svg(120, 48)
    s.add(streaks(s, 70, 120, [(14, 0.1), (34, 0.2)], "#bff4ff", 3, 0.8))
    s.add(path("M4 24 L40 8 L96 16 L90 24 L96 32 L40 40 Z", fill=s.lg(["#ffffff", "#9be4ff", "#3a9ad8"]),
               stroke=OUT, sw=3.5))
    s.add(path("M8 24 L92 24", stroke="#ffffff", sw=2.5))
    s.add(path("M40 8 L52 24 L40 40", fill="none", stroke="#2a78c8", sw=2))
    return s


def b1_1():  # frost orb with spikes
    s = Svg(124, 124)
    s.add(glow(s, 62, 62, 62, "#9be4ff", 0.65))
    s.add(path(star(62, 62, 52, 26, 8, 0), fill=s.lg(["#ffffff", "#bff4ff", "#5cc2f2"]), stroke=OUT, sw=4))
    s.add(circle(62, 62, 24, fill=s.rg(["#ffffff", "#dffaff", "#5cc2f2"], cx=0.4, cy=0.38), stroke=OUT, sw=3.5))
    s.add(path("M62 44 L62 80 M46 53 L78 71 M46 71 L78 53", stroke="#2a78c8", sw=3))
    s.add(sparkle(96, 24, 8), sparkle(22, 100, 6))
    return s


def b2_0():  # green skull flame
    s = Svg(120, 84)
    s.add(path("M40 14 Q80 10 116 30 Q96 36 110 44 Q90 50 112 62 Q76 76 40 70 Z",
               fill=s.lg([(0, "#7dff6a", 0.95), (1, "#2aa83a", 0)], 0, 0, 1, 0)))
    s.add(glow(s, 40, 42, 40, "#7dff6a", 0.7))
    s.add(path("M16 40 Q16 18 40 18 Q62 18 62 40 Q62 52 54 56 L54 66 L26 66 L26 56 Q16 52 16 40 Z",
               fill=s.lg(["#ffffff", "#e0ffd0"]), stroke=OUT, sw=4))
    s.add(ellipse(30, 40, 6, 7, fill="#1a3a1a"), ellipse(48, 40, 6, 7, fill="#1a3a1a"))
    s.add(circle(30, 40, 2.5, fill="#7dff6a"), circle(48, 40, 2.5, fill="#7dff6a"))
    s.add(path("M34 58 L34 66 M40 58 L40 66 M46 58 L46 66", stroke=OUT, sw=2.5))
    return s


def b2_1():  # curse orb
    s = Svg(124, 124)
    s.add(glow(s, 62, 62, 62, "#b86aff", 0.65))
    s.add(circle(62, 62, 46, fill="none", stroke="#e0c0ff", sw=4, stroke_dasharray="14 8", op=0.85))
    s.add(circle(62, 62, 30, fill=s.rg(["#f0d8ff", "#a04aff", "#3a0a6a"], cx=0.4, cy=0.38), stroke=OUT, sw=4))
    s.add(path("M52 50 L62 72 L72 50 M50 62 L74 62", stroke="#f0d8ff", sw=3))
    for k in range(4):
        x, y = rot(62, 12, 62, 62, k * 90 + 45)
        s.add(path(star(x, y, 7, 3, 4), fill="#e0c0ff", stroke=OUT, sw=2))
    return s


def b3_0():  # bubble
    s = Svg(84, 84)
    s.add(circle(42, 42, 34, fill=s.rg([(0, "#ffffff", 0.15), (0.75, "#7ad8ff", 0.35), (1, "#bff0ff", 0.9)]),
                 stroke="#1a5a8a", sw=3.5))
    s.add(path("M22 30 Q30 16 46 14", stroke="#ffffff", sw=4, op=0.9))
    s.add(circle(58, 58, 4, fill="#ffffff", op=0.8))
    s.add(circle(76, 20, 6, fill="#bff0ff", stroke="#1a5a8a", sw=2, op=0.8))
    return s


def b3_1():  # water blast
    s = Svg(170, 90)
    s.add(path("M30 45 Q40 8 90 14 Q130 20 168 10 Q140 30 160 40 Q136 46 166 62 Q126 64 120 78 Q80 84 30 45 Z",
               fill=s.lg(["#bff0ff", "#3aa8e8", "#1a5aa8"]), stroke=OUT, sw=4))
    s.add(path("M40 40 Q60 22 96 24 Q124 26 142 22", stroke="#ffffff", sw=4, op=0.8))
    s.add(circle(26, 45, 22, fill=s.rg(["#ffffff", "#9ae0ff", "#2a8ad8"], cx=0.4, cy=0.38), stroke=OUT, sw=4))
    s.add(circle(16, 20, 6, fill="#bff0ff", stroke=OUT, sw=2.5), circle(24, 76, 5, fill="#bff0ff", stroke=OUT, sw=2.5))
    return s


def b4_0():  # lightning bolt
    s = Svg(170, 64)
    s.add(glow(s, 40, 32, 36, "#fff36a", 0.6))
    d = "M4 32 L44 8 L40 24 L92 14 L86 28 L164 20 L96 42 L100 30 L50 44 L54 30 Z"
    s.add(path(d, fill=s.lg(["#ffffff", "#fff36a", "#ffb01a"]), stroke=OUT, sw=4))
    s.add(path("M14 32 L42 18 M50 30 L88 22", stroke="#ffffff", sw=2.5))
    return s


def b4_1():  # tornado
    s = Svg(130, 150)
    d = "M18 16 Q65 2 116 16 Q112 36 64 38 Q104 48 96 66 Q76 80 52 76 Q82 88 76 104 Q62 116 58 132 Q56 142 66 146"
    s.add(path("M14 18 Q66 -2 118 18 Q108 60 84 96 Q68 126 64 146 Q50 120 48 96 Q30 60 14 18 Z",
               fill=s.lg([(0, "#e8ecff", 0.9), (1, "#8a96d8", 0.7)])))
    s.add(path(d, stroke=OUT, sw=7, fill="none"))
    s.add(path(d, stroke="#ffffff", sw=3.5, fill="none"))
    s.add(ellipse(66, 18, 52, 12, fill="none", stroke=OUT, sw=6))
    s.add(ellipse(66, 18, 52, 12, fill="none", stroke="#ffffff", sw=3))
    s.add(path(bolt_small(30, 40), fill="#fff36a", stroke=OUT, sw=2.5))
    s.add(circle(24, 80, 4, fill="#c8d0ff"), circle(106, 70, 3, fill="#c8d0ff"))
    return s


def bolt_small(x, y):
    return poly([(x, y), (x + 10, y), (x + 5, y + 10), (x + 12, y + 10), (x - 2, y + 28), (x + 2, y + 14), (x - 5, y + 14)])


def b5_0():  # missile
    s = Svg(150, 54)
    s.add(path("M112 18 Q140 8 150 27 Q140 46 112 36 Z", fill=s.lg([(0, "#ffe14a", 1), (1, "#ff5a1a", 0)], 0, 0, 1, 0)))
    s.add(path("M90 10 L114 2 L112 20 Z M90 44 L114 52 L112 34 Z", fill="#ff3a4a", stroke=OUT, sw=3.5))
    s.add(path("M30 16 L112 16 L112 38 L30 38 Z", fill=s.lg(["#ffffff", "#b9c6da", "#5a6780"]), stroke=OUT, sw=4))
    s.add(path("M4 27 Q14 12 32 14 L32 40 Q14 42 4 27 Z", fill=s.lg(["#ff9a9a", "#ff3a4a", "#a01a2a"]), stroke=OUT, sw=4))
    s.add(path("M60 16 L60 38 M68 16 L68 38", stroke="#ffc21a", sw=5))
    s.add(path("M36 21 L106 21", stroke="#ffffff", sw=2.5, op=0.7))
    return s


def b5_1():  # plasma ball
    s = Svg(116, 116)
    s.add(glow(s, 58, 58, 58, "#6af0ff", 0.7))
    s.add(circle(58, 58, 30, fill=s.rg(["#ffffff", "#b8faff", "#2ac8f0", "#1a5ab8"], cx=0.42, cy=0.4, r=0.6),
                 stroke=OUT, sw=4))
    s.add(path("M30 50 L44 56 L38 66 L52 70 M74 40 L84 52 L78 60 L90 66", stroke="#ffffff", sw=3))
    for k in range(6):
        a = math.radians(k * 60 + 15)
        x0, y0 = 58 + 32 * math.cos(a), 58 + 32 * math.sin(a)
        x1, y1 = 58 + 50 * math.cos(a + 0.25), 58 + 50 * math.sin(a + 0.25)
        s.add(path("M%s %s L%s %s" % (f(x0), f(y0), f(x1), f(y1)), stroke="#ffffff", sw=3))
    return s


def b6_0():  # thorn seed
    s = Svg(100, 54)
    s.add(streaks(s, 64, 100, [(18, 0.1), (36, 0.2)], "#c8ff4a", 3, 0.7))
    s.add(path("M6 27 Q30 6 72 18 L66 27 L72 36 Q30 48 6 27 Z", fill=s.lg(["#c8f08a", "#4cb83c", "#1f6a2a"]),
               stroke=OUT, sw=3.5))
    s.add(path("M30 16 L26 6 L36 14 M44 14 L44 4 L52 14 M34 38 L30 48 L40 40", fill="#e8f8c0", stroke=OUT, sw=2.5))
    s.add(path("M12 26 Q34 18 64 24", stroke="#ffffff", sw=2.5, op=0.6))
    return s


def b6_1():  # poison spore cloud
    s = Svg(136, 112)
    cl = s.lg(["#e8ff9a", "#9ad83a", "#4a8a1a"])
    for (x, y, r) in [(90, 60, 28), (112, 46, 18), (60, 40, 28), (46, 70, 26), (76, 82, 24), (30, 50, 22)]:
        s.add(circle(x, y, r, fill=cl, stroke=OUT, sw=4))
    for (x, y, r) in [(60, 40, 28), (30, 50, 22), (112, 46, 18)]:
        s.add(path("M%s %s Q%s %s %s %s" % (f(x - r * .6), f(y - r * .2), f(x), f(y - r * .8), f(x + r * .5), f(y - r * .4)),
                   stroke="#ffffff", sw=3, op=0.6))
    for (x, y) in [(40, 66), (66, 56), (88, 74), (54, 32)]:
        s.add(circle(x, y, 4, fill="#b03ad8"))
    s.add(circle(14, 24, 5, fill="#c8ff4a", stroke=OUT, sw=2), circle(10, 88, 4, fill="#c8ff4a", stroke=OUT, sw=2))
    return s


def b7_0():  # dark crescent slash
    s = Svg(130, 160)
    s.add(glow(s, 50, 80, 70, "#8a4aff", 0.5))
    s.add(path("M110 6 Q10 30 10 80 Q10 130 110 154 Q44 118 44 80 Q44 42 110 6 Z",
               fill=s.lg(["#e8d8ff", "#8a4aff", "#2a1048"], 0, 0, 1, 0), stroke=OUT, sw=4))
    s.add(path("M90 18 Q24 44 22 80", stroke="#ffffff", sw=3.5, op=0.85))
    s.add(path("M120 40 Q70 60 66 80 Q70 100 120 120", fill="none", stroke="#8a4aff", sw=5, op=0.5))
    return s


def b7_1():  # shadow spear
    s = Svg(210, 56)
    s.add(streaks(s, 150, 210, [(20, 0.1), (36, 0.2)], "#8a4aff", 4, 0.7))
    s.add(path("M60 24 L190 24 L190 32 L60 32 Z", fill=s.lg(["#5a4a7a", "#1a1028"]), stroke=OUT, sw=3.5))
    s.add(path("M4 28 L46 10 L70 28 L46 46 Z", fill=s.lg(["#e8d8ff", "#8a4aff", "#3a1a6a"]), stroke=OUT, sw=4))
    s.add(path("M12 28 L62 28", stroke="#ffffff", sw=2.5))
    s.add(path("M180 16 L204 28 L180 40 Z", fill="#8a4aff", stroke=OUT, sw=3))
    s.add(glow(s, 30, 28, 28, "#a07aff", 0.5))
    return s


BOSS_SKILLS = [(b0_0, b0_1), (b1_0, b1_1), (b2_0, b2_1), (b3_0, b3_1), (b4_0, b4_1), (b5_0, b5_1), (b6_0, b6_1),
               (b7_0, b7_1)]


# ---- effects ---------------------------------------------------------------

def effect_hit():
    s = Svg(160, 160)
    s.add(glow(s, 80, 80, 80, "#fff27a", 0.7))
    s.add(path(burst(80, 80, 74, 30, 8, 10, 0.2, 11), fill=s.rg(["#ffffff", "#fff27a", "#ff9a2a"], r=0.55),
               stroke=OUT, sw=4))
    s.add(path(burst(80, 80, 40, 18, 8, 32, 0.1, 12), fill="#ffffff"))
    for k in range(6):
        a = math.radians(k * 60 + 30)
        x, y = 80 + 70 * math.cos(a), 80 + 70 * math.sin(a)
        s.add(path(poly([(x, y), (x + 8 * math.cos(a + 1.9), y + 8 * math.sin(a + 1.9)),
                         (x + 14 * math.cos(a), y + 14 * math.sin(a))]), fill="#fff27a", stroke=OUT, sw=2))
    return s


def effect_clash():
    s = Svg(180, 180)
    s.add(glow(s, 90, 90, 90, "#ffffff", 0.6))
    s.add(circle(90, 90, 70, fill="none", stroke="#ffffff", sw=5, op=0.6))
    s.add(path(burst(90, 90, 84, 16, 4, 45, 0, 1), fill=s.lg([HERO, "#ffffff", "#ff4a5a"], 0, 0, 1, 1), stroke=OUT, sw=4))
    s.add(path(burst(90, 90, 60, 14, 4, 0, 0, 1), fill=s.lg(["#ff4a5a", "#fff27a", HERO], 0, 0, 1, 1), stroke=OUT, sw=3.5))
    s.add(circle(90, 90, 14, fill="#ffffff"))
    for (x, y, c) in [(30, 40, HERO), (150, 46, "#ff4a5a"), (40, 146, "#ff4a5a"), (146, 140, HERO)]:
        s.add(sparkle(x, y, 10, fill=c))
    return s


def effect_boss_death():
    s = Svg(300, 300)
    s.add(glow(s, 150, 150, 150, "#ff9a2a", 0.65))
    s.add(circle(150, 150, 136, fill="none", stroke="#fff0c0", sw=6, op=0.7))
    rnd = random.Random(4)
    puffs = []
    for k in range(11):
        a = math.radians(k * 360 / 11)
        d = 74 + rnd.uniform(-10, 12)
        puffs.append((150 + d * math.cos(a), 150 + d * math.sin(a), rnd.uniform(30, 42)))
    for x, y, r in puffs:
        s.add(circle(x, y, r, fill=s.rg(["#ffb03a", "#e8401a", "#8a1a1a"], cx=0.45, cy=0.4, r=0.6), stroke=OUT, sw=5))
    s.add(circle(150, 150, 84, fill=s.rg(["#ffffff", "#fff27a", "#ff9a2a"], r=0.55)))
    s.add(path(burst(150, 150, 70, 36, 10, 0, 0.15, 7), fill="#ffffff", op=0.9))
    for k in range(10):
        a = math.radians(k * 36 + 8)
        x, y = 150 + 128 * math.cos(a), 150 + 128 * math.sin(a)
        s.add(path(poly([(x - 6, y - 5), (x + 7, y - 6), (x + 5, y + 7), (x - 6, y + 4)]), fill="#5a4a55",
                   stroke=OUT, sw=2.5, transform="rotate(%d %s %s)" % (k * 37, f(x), f(y))))
    s.add(sparkle(60, 60, 12), sparkle(240, 70, 10), sparkle(246, 236, 12), sparkle(56, 240, 9))
    return s


def aura_base(s, color, W=200, H=220):
    """Rising light column with a ground ring; the centre stays see-through for the fighter."""
    col = s.lg([(0, color, 0), (0.6, color, 0.22), (1, color, 0.45)])
    return "".join([
        path("M30 %d Q20 120 40 70 Q50 40 70 60 Q80 20 100 40 Q120 14 132 56 Q150 36 160 70 Q180 120 170 %d Z"
             % (H - 24, H - 24), fill=col),
        ellipse(W / 2, H - 24, 84, 20, fill=s.erg([(0, color, 0.55), (1, color, 0)], W / 2, H - 24, 84, 20)),
        ellipse(W / 2, H - 24, 80, 17, fill="none", stroke=color, sw=5, op=0.85),
        ellipse(W / 2, H - 24, 80, 17, fill="none", stroke="#ffffff", sw=2, op=0.7),
    ])


def plus(cx, cy, r):
    k = r * 0.36
    return "M%s %s h%s v%s h%s v%s h%s v%s h%s v%s h%s v%s Z" % (
        f(cx - k), f(cy - r), f(2 * k), f(r - k), f(r - k), f(2 * k), f(-(r - k)), f(r - k), f(-2 * k), f(-(r - k)),
        f(-(r - k)), f(-2 * k))


def effect_item_hp():
    s = Svg(200, 220)
    s.add(aura_base(s, "#ff4a5a"))
    for (x, y, r) in [(50, 60, 14), (150, 80, 12), (100, 34, 16), (70, 140, 10), (140, 150, 11)]:
        s.add(path(plus(x, y, r), fill=s.lg(["#ffffff", "#ff6a7a", "#d81e3a"]), stroke=OUT, sw=3))
    return s


def effect_item_mana():
    s = Svg(200, 220)
    s.add(aura_base(s, "#4a9aff"))
    drop = lambda x, y, r: "M%s %s Q%s %s %s %s A%s %s 0 1 1 %s %s Q%s %s %s %s Z" % (
        f(x), f(y - r * 1.6), f(x + r * 0.4), f(y - r * 0.8), f(x + r), f(y), f(r), f(r), f(x - r), f(y),
        f(x - r * 0.4), f(y - r * 0.8), f(x), f(y - r * 1.6))
    for (x, y, r) in [(56, 70, 10), (146, 60, 11), (100, 40, 12), (74, 150, 8), (136, 140, 9)]:
        s.add(path(drop(x, y, r), fill=s.lg(["#ffffff", "#6ac8ff", "#1e6ad8"]), stroke=OUT, sw=3))
    s.add(sparkle(120, 100, 9), sparkle(40, 110, 7), sparkle(164, 110, 6))
    return s


def effect_item_restore():
    s = Svg(200, 220)
    s.add(aura_base(s, "#7dff6a"))
    s.add(path("M40 180 Q20 120 100 110 Q180 100 160 50 Q150 30 120 28", fill="none", stroke="#ffe14a", sw=6, op=0.85))
    s.add(path("M160 180 Q180 120 100 110 Q20 100 40 50 Q50 30 80 28", fill="none", stroke="#ffffff", sw=4, op=0.7))
    for (x, y, r) in [(100, 36, 14), (48, 84, 10), (152, 96, 11), (70, 154, 9), (136, 150, 10)]:
        s.add(path(star(x, y, r, r * 0.45), fill=s.lg(["#ffffff", "#ffe14a", "#f0a01a"]), stroke=OUT, sw=2.5))
    return s


def coin(s, cx, cy, r, sw=3.5):
    return "".join([
        circle(cx, cy, r, fill=s.lg(["#fff6a0", "#ffc21a", "#c87a0a"]), stroke=OUT, sw=sw),
        circle(cx, cy, r * 0.72, fill="none", stroke="#b86a0a", sw=max(1.5, r * 0.09)),
        path(star(cx, cy + r * 0.04, r * 0.45, r * 0.2), fill="#fff6c0", stroke="#b86a0a", sw=max(1, r * 0.06)),
        path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx - r * 0.7), f(cy - r * 0.3), f(r * 0.8), f(r * 0.8), f(cx + r * 0.1),
                                             f(cy - r * 0.78)), stroke="#ffffff", sw=max(1.5, r * 0.12), op=0.7),
    ])


def effect_item_coin():
    s = Svg(200, 220)
    s.add(aura_base(s, "#ffd23f"))
    for (x, y, r) in [(100, 40, 18), (48, 80, 13), (152, 74, 14), (70, 146, 11), (138, 150, 12)]:
        s.add(coin(s, x, y, r, 3))
    s.add(sparkle(128, 30, 8), sparkle(30, 120, 7), sparkle(170, 120, 7))
    return s


def effect_shield():
    s = Svg(260, 300)
    s.add(ellipse(130, 150, 122, 142, fill=s.erg([(0, "#bff4ff", 0.05), (0.7, "#7ad8ff", 0.18), (0.93, "#7ad8ff", 0.55),
                                                  (1, "#e8fcff", 0.9)], 130, 150, 122, 142)))
    s.add(ellipse(130, 150, 122, 142, fill="none", stroke="#1a6aa8", sw=3, op=0.8))
    s.add(ellipse(130, 150, 116, 136, fill="none", stroke="#e8fcff", sw=3, op=0.8))
    # faint hexes
    hexes = []
    for (x, y) in [(80, 90), (130, 62), (180, 90), (60, 160), (200, 160), (90, 226), (170, 226), (130, 250)]:
        pts = [(x + 18 * math.cos(math.radians(a)), y + 18 * math.sin(math.radians(a))) for a in range(0, 360, 60)]
        hexes.append(poly(pts))
    s.add(path(" ".join(hexes), fill="none", stroke="#e8fcff", sw=2.5, op=0.45))
    s.add(path("M40 110 Q56 44 120 22", stroke="#ffffff", sw=9, op=0.85))
    s.add(path("M222 196 Q206 252 160 274", stroke="#ffffff", sw=5, op=0.5))
    s.add(sparkle(56, 60, 10))
    return s


def effect_fighter_death():
    s = Svg(220, 260)
    smoke = s.rg(["#f0eaff", "#a89ac8", "#5a4a7a"], cx=0.4, cy=0.35, r=0.7)
    for (x, y, r) in [(60, 206, 36), (110, 214, 40), (160, 204, 36), (84, 174, 30), (140, 172, 32), (110, 150, 28)]:
        s.add(circle(x, y, r, fill=smoke, stroke=OUT, sw=4.5))
    # departing spirit
    s.add(path("M110 30 Q140 30 142 62 Q144 92 130 112 Q124 100 116 116 Q110 102 100 116 Q94 100 84 110 Q76 90 78 62 "
               "Q80 30 110 30 Z", fill=s.lg([(0, "#ffffff", 0.95), (1, "#c8d8ff", 0.6)]), stroke=OUT, sw=4))
    s.add(path("M94 58 L102 66 M102 58 L94 66 M118 58 L126 66 M126 58 L118 66", stroke=OUT, sw=3.5))
    s.add(ellipse(110, 80, 6, 4, fill=OUT))
    for (x, y) in [(50, 120), (176, 110), (170, 60)]:
        s.add(path(star(x, y, 10, 4.5), fill="#fff27a", stroke=OUT, sw=2.5))
    return s


# ---- items -----------------------------------------------------------------

def item_frame(s, color):
    return glow(s, 45, 45, 45, color, 0.75) + circle(45, 45, 36, fill="none", stroke="#ffffff", sw=2.5, op=0.6)


def potion(s, liquid, label):
    return "".join([
        rect(37, 10, 16, 12, rx=3, fill="#a8703a", stroke=OUT, sw=3.5),
        path("M38 22 L52 22 L52 30 Q72 38 72 56 Q72 78 45 80 Q18 78 18 56 Q18 38 38 30 Z",
             fill=s.lg(["#ffffff", "#dfe8f8"]), stroke=OUT, sw=4),
        path("M22 52 Q45 46 68 52 Q70 74 45 76 Q20 74 22 52 Z", fill=s.lg([lighten(liquid, 0.3), liquid, darken(liquid, 0.35)])),
        path("M28 40 Q24 48 24 56", stroke="#ffffff", sw=4),
        label,
    ])


def item_hp():
    s = Svg(90, 90)
    s.add(item_frame(s, "#ff4a5a"))
    heart = "M45 70 Q30 60 32 52 Q34 45 41 47 Q44 48 45 51 Q46 48 49 47 Q56 45 58 52 Q60 60 45 70 Z"
    s.add(potion(s, "#ff3a4a", path(heart, fill="#ffffff", stroke=OUT, sw=2.5)))
    return s


def item_mana():
    s = Svg(90, 90)
    s.add(item_frame(s, "#4a9aff"))
    s.add(potion(s, "#2a7aff", path(star(45, 61, 10, 4.5), fill="#ffffff", stroke=OUT, sw=2.5)))
    return s


def item_restore():
    s = Svg(90, 90)
    s.add(item_frame(s, "#7dff6a"))
    liquid = s.lg(["#ffe14a", "#7dff6a", "#1a9a4a"], 0, 0, 1, 0)
    s.add("".join([
        rect(37, 10, 16, 12, rx=3, fill="#a8703a", stroke=OUT, sw=3.5),
        path("M38 22 L52 22 L52 30 Q72 38 72 56 Q72 78 45 80 Q18 78 18 56 Q18 38 38 30 Z",
             fill=s.lg(["#ffffff", "#dfe8f8"]), stroke=OUT, sw=4),
        path("M22 52 Q45 46 68 52 Q70 74 45 76 Q20 74 22 52 Z", fill=liquid),
        path("M28 40 Q24 48 24 56", stroke="#ffffff", sw=4),
        path(plus(38, 62, 7), fill="#ffffff", stroke=OUT, sw=2),
        path(star(54, 61, 7, 3), fill="#ffffff", stroke=OUT, sw=2),
    ]))
    s.add(sparkle(70, 20, 7))
    return s


def item_coin():
    s = Svg(90, 90)
    s.add(item_frame(s, "#ffd23f"))
    s.add(coin(s, 45, 45, 30, 4))
    s.add(sparkle(72, 18, 7), sparkle(18, 72, 5))
    return s


def shield_shape(s, cx, cy, sc):
    d = "M0 -34 Q20 -26 32 -26 Q34 10 0 36 Q-34 10 -32 -26 Q-20 -26 0 -34 Z"
    inner = "M0 -26 Q14 -20 24 -20 Q24 6 0 26 Q-24 6 -24 -20 Q-14 -20 0 -26 Z"
    return g([path(d, fill=s.lg(["#fff27a", "#f0b01a", "#a8680a"]), stroke=OUT, sw=4),
              path(inner, fill=s.lg(["#e8f4ff", "#8ab0d8", "#4a6a98"])),
              path("M0 -20 L0 20 M-18 -6 L18 -6", stroke="#ffffff", sw=4, op=0.9),
              path("M-20 -18 Q-10 -22 0 -24", stroke="#ffffff", sw=3, op=0.8)],
             "translate(%s %s) scale(%s)" % (f(cx), f(cy), f(sc)))


def item_armor():
    s = Svg(90, 90)
    s.add(item_frame(s, "#7ad8ff"))
    s.add(shield_shape(s, 45, 46, 1.0))
    s.add(sparkle(70, 20, 7))
    return s


def entries():
    out = [("fighter_skill_0", fighter_skill_0), ("fighter_skill_1", fighter_skill_1),
           ("fighter_skill_2", fighter_skill_2), ("fighter_skill_3", fighter_skill_3),
           ("fighter_skill_4", fighter_skill_4)]
    for b, (a0, a1) in enumerate(BOSS_SKILLS):
        out.append(("boss_skill_%d_0" % b, a0))
        out.append(("boss_skill_%d_1" % b, a1))
    out += [("effect_hit", effect_hit), ("effect_clash", effect_clash), ("effect_boss_death", effect_boss_death),
            ("effect_item_hp", effect_item_hp), ("effect_item_mana", effect_item_mana),
            ("effect_item_restore", effect_item_restore), ("effect_item_coin", effect_item_coin),
            ("effect_shield", effect_shield), ("effect_fighter_death", effect_fighter_death),
            ("item_hp", item_hp), ("item_mana", item_mana), ("item_restore", item_restore), ("item_coin", item_coin),
            ("item_armor", item_armor)]
    return out
