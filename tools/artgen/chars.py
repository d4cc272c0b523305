"""Fighters: full body (220x260, facing right), HUD portraits and shop card art."""
from svg import *

SKIN = "#ffd2a8"
HEAD_C = (114, 72)
HEAD_R = 38


def shade(s, c, a=0.28, b=0.3):
    return s.lg([lighten(c, a), c, darken(c, b)])


def eyes(s, brow=12, narrow=False, color="#251a3c"):
    out = []
    for x, w in ((121, 5.2), (140, 4.6)):
        ry = 4.6 if narrow else 7.5
        out.append(ellipse(x, 78, w, ry, fill=color))
        out.append(circle(x + 1.6, 75 - (0 if narrow else 2), 2, fill="#ffffff"))
    # brows: angled down toward the nose for a determined look
    out.append(path("M114 %s L127 %s" % (f(66 - brow * 0.25), f(66 + brow * 0.1)), stroke=OUT, sw=3.4))
    out.append(path("M135 %s L147 %s" % (f(66 + brow * 0.1), f(66 - brow * 0.2)), stroke=OUT, sw=3.4))
    return "".join(out)


def face_base(s, mouth=True):
    out = [
        ellipse(92, 80, 8, 10, fill=SKIN, stroke=OUT, sw=3.5),
        ellipse(92, 80, 3.5, 5, fill=darken(SKIN, 0.18)),
        circle(HEAD_C[0], HEAD_C[1], HEAD_R, fill=s.rg([lighten(SKIN, 0.4), SKIN, darken(SKIN, 0.12)],
                                                          cx=0.62, cy=0.4, r=0.65), stroke=OUT, sw=4.5),
        ellipse(146, 90, 6, 3.5, fill="#ff8a8a", op=0.45),
    ]
    if mouth:
        out.append(path("M132 97 Q138 101 144 96", stroke=OUT, sw=3))
    return "".join(out)


def limbs_back(s, sleeve, hand=SKIN, hand_r=8):
    return outlined_stroke("M95 126 Q78 146 88 166", sleeve, 15) + circle(88, 168, hand_r, fill=hand, stroke=OUT, sw=3.5)


def legs(s, pants, boots):
    pb = darken(pants, 0.25)
    return "".join([
        path("M90 166 L112 166 L108 220 L90 220 Z", fill=pb, stroke=OUT, sw=4),
        path("M86 214 L110 214 L111 230 L122 234 Q126 244 116 244 L86 244 Q80 244 82 236 Z",
             fill=darken(boots, 0.2), stroke=OUT, sw=4),
        path("M114 166 L140 166 L146 218 L124 220 Z", fill=shade(s, pants), stroke=OUT, sw=4),
        path("M120 212 L148 212 L150 228 L164 233 Q168 244 158 244 L122 244 Q116 244 118 236 Z",
             fill=shade(s, boots), stroke=OUT, sw=4),
        path("M124 218 L147 218", stroke=lighten(boots, 0.35), sw=3),
    ])


def torso(s, main, belt="#6b3f24", buckle="#ffd23f", trim=None):
    out = [path("M86 120 Q112 108 138 120 L144 170 Q113 180 82 170 Z", fill=shade(s, main), stroke=OUT, sw=4.5)]
    if trim:
        out.append(path("M112 114 L112 160", stroke=trim, sw=5))
    out.append(path("M84 158 Q113 166 142 158 L143 170 Q113 178 83 170 Z", fill=belt, stroke=OUT, sw=3.5))
    out.append(rect(106, 158, 13, 13, rx=2, fill=buckle, stroke=OUT, sw=3))
    out.append(path("M92 126 Q100 120 108 120", stroke="#ffffff", sw=3.5, op=0.45))
    return "".join(out)


def neck():
    return rect(104, 102, 18, 16, rx=4, fill=darken(SKIN, 0.12), stroke=OUT, sw=3.5)


def front_arm(s, sleeve, hand=SKIN, to=(164, 146), hand_r=9):
    x, y = to
    d = "M132 126 Q146 %s %s %s" % (f(y), f(x - 2), f(y))
    return outlined_stroke(d, sleeve, 15) + circle(x, y, hand_r, fill=hand, stroke=OUT, sw=3.5)


# ---- the six fighters ------------------------------------------------------

def sword(s):
    blade = s.lg(["#ffffff", "#cfe2f2", "#8aa4c0"], 0, 0, 0, 1)
    parts = [
        path("M4 -7 L92 -6 L106 0 L92 6 L4 7 Z", fill=blade, stroke=OUT, sw=4),
        path("M8 0 L96 0", stroke="#ffffff", sw=2, op=0.8),
        rect(-6, -20, 12, 40, rx=4, fill=s.lg(["#ffe27a", "#e0a21a"]), stroke=OUT, sw=3.5),
        rect(-30, -5, 26, 10, rx=3, fill="#6a3b8a", stroke=OUT, sw=3.5),
        circle(-33, 0, 7, fill="#ffd23f", stroke=OUT, sw=3.5),
    ]
    return g(parts, "translate(164 146) rotate(-60)")


def fighter_0(s):
    hair = "#ef4a2c"
    return "".join([
        # flowing scarf behind
        path("M100 118 Q70 120 48 104 Q58 126 40 140 Q74 140 96 132 Z", fill=shade(s, "#ffc23a"), stroke=OUT, sw=4),
        limbs_back(s, "#2a5ec2"),
        legs(s, "#3d3b66", "#8a5430"),
        torso(s, "#2f74e0", trim="#ffd23f"),
        _h0(s),
        path("M124 118 Q142 110 150 126 Q142 136 128 134 Z", fill=s.lg(["#f4f8ff", "#a9b9cf"]), stroke=OUT, sw=4),
        front_arm(s, "#2a66d0"),
        sword(s),
    ])


def fighter_1(s):
    robe = "#8244d8"
    staff = [
        path("M166 238 L168 62", stroke=OUT, sw=11),
        path("M166 238 L168 62", stroke="#9a6234", sw=6),
        path("M156 70 Q152 50 162 38 M180 70 Q184 50 174 38", stroke=OUT, sw=8),
        path("M156 70 Q152 50 162 38 M180 70 Q184 50 174 38", stroke="#ffd23f", sw=4),
        glow(s, 168, 50, 30, "#7ff6ff", 0.75),
        circle(168, 50, 13, fill=s.rg(["#ffffff", "#7ff0ff", "#1aa8d8"], cx=0.4, cy=0.35), stroke=OUT, sw=3.5),
    ]
    return "".join([
        limbs_back(s, darken(robe, 0.15)),
        path("M104 228 L96 244 L124 244 Z M132 228 L134 244 L162 244 Z", fill="#3a2a4a", stroke=OUT, sw=4),
        path("M86 118 Q112 106 138 118 L150 170 L162 236 Q114 250 70 236 L80 170 Z",
             fill=shade(s, robe), stroke=OUT, sw=4.5),
        path("M112 118 L112 242", stroke="#ffd23f", sw=5),
        path("M74 226 Q114 238 158 226", stroke="#ffd23f", sw=4),
        path("M86 156 Q113 164 142 156 L144 166 Q113 174 84 166 Z", fill="#ffd23f", stroke=OUT, sw=3.5),
        _h1(s),
        g(staff),
        front_arm(s, darken(robe, 0.05)),
    ])


def fighter_2(s):
    green = "#3fa24c"
    leather = "#8e5a30"
    bow = [
        path("M176 70 Q214 146 176 222", stroke=OUT, sw=12),
        path("M176 70 Q214 146 176 222", stroke=s.lg(["#c48a4a", "#7a4a22"]), sw=7),
        path("M176 70 L176 222", stroke="#f4ecd0", sw=2.5),
        rect(187, 136, 10, 20, rx=3, fill="#3b2a1a", stroke=OUT, sw=3),
    ]
    return "".join([
        # cloak and quiver behind
        path("M90 116 Q60 160 66 222 Q90 214 104 224 Q100 170 112 120 Z", fill=shade(s, darken(green, 0.25)),
             stroke=OUT, sw=4.5),
        g([rect(-8, -46, 18, 60, rx=5, fill=leather, stroke=OUT, sw=4),
           path("M-4 -46 L-8 -64 L0 -56 L2 -66 L6 -56 L12 -62 L8 -46 Z", fill="#f4f4f4", stroke=OUT, sw=3)],
          "translate(86 136) rotate(-24)"),
        limbs_back(s, darken(green, 0.1)),
        legs(s, "#5a4634", leather),
        torso(s, green, belt=leather, buckle="#e8e0c8"),
        path("M90 122 L134 160", stroke=leather, sw=6),
        _h2(s),
        g(bow),
        front_arm(s, green, to=(186, 146)),
    ])


def fighter_3(s):
    gi = "#ff8a1f"
    glove = "#e23a3a"
    return "".join([
        outlined_stroke("M95 126 Q76 146 86 162", SKIN, 14),
        circle(86, 164, 13, fill=shade(s, glove), stroke=OUT, sw=4),
        legs(s, darken(gi, 0.12), "#40304a"),
        path("M86 120 Q112 108 138 120 L144 170 Q113 180 82 170 Z", fill=shade(s, gi), stroke=OUT, sw=4.5),
        path("M100 114 L114 150 L128 114", fill="#fff0dc", stroke=OUT, sw=3.5),
        path("M84 156 Q113 164 142 156 L143 168 Q113 176 83 168 Z", fill="#2a2236", stroke=OUT, sw=3.5),
        path("M118 166 L126 190 M124 166 L138 186", stroke=OUT, sw=6),
        path("M118 166 L126 190 M124 166 L138 186", stroke="#2a2236", sw=3),
        _h3(s),
        outlined_stroke("M132 126 Q148 138 158 138", SKIN, 14),
        circle(166, 138, 16, fill=s.rg(["#ff8a7a", glove, darken(glove, 0.35)], cx=0.4, cy=0.35), stroke=OUT, sw=4),
        path("M160 128 Q166 124 172 128", stroke="#ffffff", sw=3, op=0.7),
        rect(150, 138, 10, 12, rx=3, fill="#ffd23f", stroke=OUT, sw=3),
    ])


def fighter_4(s):
    steel = "#e2eaf6"
    gold = "#f3bd2c"
    shield = [
        path("M0 -46 Q26 -40 38 -30 Q40 14 0 50 Q-40 14 -38 -30 Q-26 -40 0 -46 Z",
             fill=s.lg([lighten(gold, 0.3), gold, darken(gold, 0.3)]), stroke=OUT, sw=4.5),
        path("M0 -36 Q20 -32 29 -24 Q30 10 0 38 Q-30 10 -29 -24 Q-20 -32 0 -36 Z", fill=shade(s, "#2a7ae0")),
        path("M-6 -26 H6 V-8 H22 V4 H6 V26 H-6 V4 H-22 V-8 H-6 Z", fill="#fff6d0", stroke=OUT, sw=3),
        path("M-24 -26 Q-12 -32 0 -32", stroke="#ffffff", sw=3, op=0.6),
    ]
    hammer = g([path("M0 0 L0 -78", stroke=OUT, sw=11), path("M0 0 L0 -78", stroke="#9a6234", sw=6),
                rect(-20, -98, 40, 26, rx=5, fill=s.lg([lighten(steel, .3), "#aab8cc"]), stroke=OUT, sw=4),
                rect(-6, -98, 12, 26, fill=gold, stroke=OUT, sw=3)], "translate(88 168) rotate(-28)")
    return "".join([
        path("M88 118 Q58 170 62 232 Q100 224 120 234 Q108 170 128 120 Z", fill=shade(s, "#1fa89d"), stroke=OUT, sw=4.5),
        hammer,
        limbs_back(s, "#b9c6d8", hand="#b9c6d8"),
        legs(s, "#b9c6d8", gold),
        torso(s, steel, belt="#3a5c8c", buckle=gold, trim=gold),
        _h4(s),
        front_arm(s, "#c9d4e4", hand="#c9d4e4", to=(160, 150)),
        g(shield, "translate(170 164)"),
    ])


def fighter_5(s):
    suit = "#2f3a72"
    scarf = "#ff3d6a"
    dagger = g([path("M0 -5 L44 0 L0 5 Z", fill=s.lg(["#ffffff", "#9ab0c8"]), stroke=OUT, sw=3.5),
                rect(-16, -4, 16, 8, rx=2, fill="#3a2a1a", stroke=OUT, sw=3),
                circle(-20, 0, 5, fill="none", stroke=OUT, sw=5), circle(-20, 0, 5, fill="none", stroke="#c0c8d8", sw=2.5)],
               "translate(166 148) rotate(24)")
    return "".join([
        path("M104 110 Q70 96 30 112 Q48 116 52 124 Q30 130 22 146 Q62 132 102 124 Z",
             fill=shade(s, scarf), stroke=OUT, sw=4.5),
        limbs_back(s, darken(suit, 0.15)),
        legs(s, suit, "#1e1a2e"),
        path("M120 190 L146 192 M126 200 L146 200", stroke="#8a96c8", sw=3, op=0.7),
        torso(s, suit, belt="#1e1a2e", buckle="#c0c8d8"),
        _h5(s),
        path("M100 116 Q112 124 130 116 L130 126 Q112 132 100 126 Z", fill=scarf, stroke=OUT, sw=3),
        front_arm(s, suit, to=(162, 148)),
        dagger,
    ])


FIGHTERS = [fighter_0, fighter_1, fighter_2, fighter_3, fighter_4, fighter_5]
# theme colour of each fighter (portrait disc and card background)
THEME = ["#3a8cff", "#a24cff", "#3fc25a", "#ff8a1f", "#ffc83a", "#ff3d6a"]
# portrait framing: translate so the head sits in the disc, then scale
PORTRAIT = [(1.25, 0), (1.12, 6), (1.2, 2), (1.22, 0), (1.2, 2), (1.22, 0)]


def fighter_svg(i):
    s = Svg(220, 260)
    s.add(FIGHTERS[i](s))
    return s


def portrait_frame(s, theme, ring="#ffd23f"):
    return "".join([
        circle(80, 80, 76, fill=OUT),
        circle(80, 80, 72, fill=s.lg([lighten(ring, 0.45), ring, darken(ring, 0.35)])),
        circle(80, 80, 64, fill=s.rg([lighten(theme, 0.45), theme, darken(theme, 0.45)], cx=0.5, cy=0.35, r=0.7),
               stroke=OUT, sw=3.5),
    ])


def portrait_svg(i):
    s = Svg(160, 160)
    theme = THEME[i]
    sc, dy = PORTRAIT[i]
    s.add(portrait_frame(s, theme))
    # rays in the disc
    for k in range(8):
        a = k * 45
        s.add(path(poly([(80, 80), rot(80, 16, 80, 80, a - 9), rot(80, 16, 80, 80, a + 9)]), fill="#ffffff", op=0.12))
    # bust clipped to the disc by construction
    body_col = {0: "#2f74e0", 1: "#8244d8", 2: "#3fa24c", 3: "#ff8a1f", 4: "#e2eaf6", 5: "#2f3a72"}[i]
    s.add(path("M34 126 Q40 106 80 104 Q120 106 126 126 A64 64 0 0 1 34 126 Z", fill=shade(s, body_col),
               stroke=OUT, sw=3.5))
    # head from the full drawing, placed into the disc; the body below the chin is left out
    head = head_only(s, i)
    tx = 80 - HEAD_C[0] * sc
    ty = 78 + dy - HEAD_C[1] * sc
    s.add(g(head, "translate(%s %s) scale(%s)" % (f(tx), f(ty), f(sc))))
    s.add(path("M30 50 Q46 22 80 16", stroke="#ffffff", sw=4, op=0.35))
    return s


def head_only(s, i):
    """The head pieces of fighter i (hair, hat, face), without body or weapon."""
    return HEAD_PARTS[i](s, portrait=True)


def _h0(s, portrait=False):
    hair = "#ef4a2c"
    return neck() + face_base(s) + eyes(s, brow=14) + path(
        "M74 78 Q66 50 84 34 L80 20 L98 28 L104 10 L118 26 L132 14 L134 32 Q154 36 156 60 "
        "Q144 50 128 50 L124 60 L116 50 Q102 58 92 56 Q90 68 88 86 Z",
        fill=s.lg([lighten(hair, 0.3), hair, darken(hair, 0.25)]), stroke=OUT, sw=4.5) + path(
        "M98 36 Q112 30 128 34", stroke="#ffffff", sw=3, op=0.5)


def _h1(s, portrait=False):
    hat = "#5c2aa8"
    return "".join([
        path("M78 52 Q66 96 80 118 L98 104 Q92 76 100 56 Z", fill=s.lg(["#ffffff", "#c9d2e8"]), stroke=OUT, sw=4),
        neck(), face_base(s), eyes(s, brow=6),
        path("M96 52 Q110 60 128 54 Q146 60 152 72 L154 54 Q140 44 110 44 Z", fill="#e8ecf8", stroke=OUT, sw=3.5),
        path("M60 50 Q112 28 166 48 Q170 58 158 60 Q112 46 66 62 Q54 60 60 50 Z", fill=shade(s, hat), stroke=OUT, sw=4.5),
        path("M82 46 Q92 26 94 10 Q92 2 80 6 L68 14 Q84 2 88 12 Q110 16 128 28 Q140 36 146 46 Q112 36 82 46 Z",
             fill=shade(s, hat), stroke=OUT, sw=4.5),
        path("M84 44 Q112 36 146 46 L144 38 Q112 28 86 36 Z", fill="#ffd23f", stroke=OUT, sw=3),
        path(star(116, 26, 8, 3.5), fill="#fff27a", stroke=OUT, sw=2.5),
    ])


def _h2(s, portrait=False):
    green = "#3fa24c"
    return "".join([
        neck(), face_base(s), eyes(s, brow=10),
        path("M112 42 Q134 40 152 60 Q138 52 128 54 Q124 46 112 42 Z", fill="#ffe07a", stroke=OUT, sw=3),
        path("M70 84 Q62 26 116 28 Q158 30 158 64 Q148 46 126 44 Q100 42 94 62 Q88 84 96 104 Q100 116 108 122 "
             "Q78 116 70 84 Z", fill=shade(s, green), stroke=OUT, sw=4.5),
        path("M90 38 Q110 30 132 34", stroke="#ffffff", sw=3, op=0.4),
    ])


def _h3(s, portrait=False):
    tails = ("M80 58 Q66 58 58 66 Q64 68 66 74 Q58 80 56 90 Q68 82 82 72 Z" if portrait else
             "M80 58 Q56 56 40 70 Q56 70 62 76 Q46 84 40 100 Q62 86 82 72 Z")
    return "".join([
        path(tails, fill="#e23a3a", stroke=OUT, sw=4),
        neck(), face_base(s, mouth=False), path("M131 96 Q139 102 146 95", stroke=OUT, sw=3.2), eyes(s, brow=20),
        path("M74 70 L66 44 L86 46 L84 22 L102 36 L110 14 L122 34 L138 20 L138 42 L154 40 L146 58 "
             "Q120 48 92 58 Q86 66 84 78 Z", fill=s.lg(["#4a4060", "#231a34"]), stroke=OUT, sw=4.5),
        path("M78 64 Q112 46 150 56 L150 66 Q112 56 80 74 Z", fill="#e23a3a", stroke=OUT, sw=3.5),
    ])


def _h4(s, portrait=False):
    steel = "#e2eaf6"
    gold = "#f3bd2c"
    return "".join([
        neck(), face_base(s), eyes(s, brow=8),
        path("M74 76 Q70 30 114 28 Q158 30 156 70 L150 70 Q146 50 122 48 L120 62 L104 62 L100 50 Q86 56 86 76 Z",
             fill=s.lg([lighten(steel, 0.5), steel, "#8c9ab4"]), stroke=OUT, sw=4.5),
        path("M100 30 Q114 22 128 30 L124 62 L104 62 Z", fill=gold, stroke=OUT, sw=3.5),
        path("M88 38 Q72 24 62 26 Q68 32 68 38 Q62 40 58 46 Q72 48 84 50 Z" if portrait else
             "M88 38 Q64 20 52 24 Q62 30 62 38 Q52 40 48 48 Q68 48 84 50 Z", fill="#ffffff", stroke=OUT, sw=3.5),
        path("M92 40 Q108 32 124 34", stroke="#ffffff", sw=3, op=0.6),
    ])


def _h5(s, portrait=False):
    suit = "#2f3a72"
    scarf = "#ff3d6a"
    return "".join([
        path("M80 58 Q58 48 48 60 Q60 62 62 70 Q70 66 82 70 Z", fill=s.lg(["#4a4a66", "#1e1a2e"]), stroke=OUT, sw=4),
        neck(), face_base(s, mouth=False), eyes(s, brow=22, narrow=True),
        path("M80 84 Q112 80 152 84 Q154 100 142 108 Q116 116 92 106 Q82 98 80 84 Z", fill=shade(s, suit),
             stroke=OUT, sw=4),
        path("M76 68 Q70 36 96 30 L100 16 L112 30 L128 20 L128 34 Q150 40 154 62 Q130 50 100 56 Q88 60 84 78 Z",
             fill=s.lg(["#4a4a66", "#1e1a2e"]), stroke=OUT, sw=4.5),
        path("M84 60 Q114 48 152 58 L152 68 Q114 58 86 70 Z", fill=scarf, stroke=OUT, sw=3.5),
        rect(120, 54, 20, 11, rx=2, fill=s.lg(["#ffffff", "#9aa8c0"]), stroke=OUT, sw=3, transform="rotate(4 130 60)"),
    ])


HEAD_PARTS = [_h0, _h1, _h2, _h3, _h4, _h5]


def card_svg(i):
    W, H = 420, 560
    s = Svg(W, H)
    theme = THEME[i]
    s.add(rect(0, 0, W, H, rx=28, fill=s.erg([lighten(theme, 0.55), theme, darken(theme, 0.55)], 210, 235, 315, 420)))
    # sunburst, kept inside the rounded card by using a disc-limited fan
    cx, cy, R = 210, 250, 200
    for k in range(12):
        a = k * 30
        p1 = rot(cx, cy - R, cx, cy, a - 7)
        p2 = rot(cx, cy - R, cx, cy, a + 7)
        s.add(path("M%s %s L%s %s A%s %s 0 0 1 %s %s Z" % (f(cx), f(cy), f(p1[0]), f(p1[1]), R, R, f(p2[0]), f(p2[1])),
                   fill="#ffffff", op=0.13))
    s.add(circle(cx, cy, 120, fill=s.rg([(0, "#ffffff", 0.55), (1, "#ffffff", 0)])))
    # floor and podium
    s.add(path("M0 430 Q210 400 420 430 L420 532 Q420 560 392 560 L28 560 Q0 560 0 532 Z",
               fill=s.lg([darken(theme, 0.45), darken(theme, 0.7)])))
    s.add(ellipse(210, 470, 150, 30, fill=s.lg([lighten(theme, 0.2), darken(theme, 0.3)]), stroke=OUT, sw=5))
    s.add(ellipse(210, 464, 130, 20, fill=s.lg([lighten(theme, 0.55), lighten(theme, 0.15)])))
    s.add(ellipse(210, 466, 90, 12, fill="#000000", op=0.25))
    # sparkles
    for (x, y, r) in [(60, 90, 12), (360, 120, 16), (330, 300, 9), (80, 330, 10), (250, 60, 8), (380, 400, 7)]:
        s.add(sparkle(x, y, r, fill="#ffffff", op=0.85))
    fig = FIGHTERS[i](s)
    s.add(g(fig, "translate(26 36) scale(1.66)"))
    return s


def entries():
    makers = [("fighter_%d", fighter_svg), ("portrait_fighter_%d", portrait_svg), ("card_fighter_%d", card_svg)]
    return [(name % i, lambda i=i, make=make: make(i)) for i in range(6) for name, make in makers]
