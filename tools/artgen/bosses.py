"""Bosses (360x360, facing left toward the fighter) and their HUD portraits (160x160)."""
import math
from svg import *


def shade(s, c, a=0.3, b=0.35):
    return s.lg([lighten(c, a), c, darken(c, b)])


def qpt(p0, p1, p2, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1])


def qnorm(p0, p1, p2, t):
    dx = 2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
    dy = 2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
    L = math.hypot(dx, dy) or 1
    return (-dy / L, dx / L), (dx / L, dy / L)


def ground_shadow(cx=185, cy=344, rx=140, ry=14):
    return ellipse(cx, cy, rx, ry, fill="#000000", op=0.28)


# ---- 0: magma golem --------------------------------------------------------
ROCK = "#6a5560"
LAVA = "#ff7a1a"


def golem_head(s):
    rock = shade(s, lighten(ROCK, 0.05))
    return "".join([
        path("M92 74 L126 50 L168 56 L182 92 L160 122 L110 120 L86 100 Z", fill=rock, stroke=OUT, sw=5),
        path("M100 70 L126 58 L160 62", stroke="#ffffff", sw=3, op=0.3),
        path("M94 88 L150 84 L146 96 L100 100 Z", fill="#2a1a22"),
        path("M100 92 L120 90 L118 96 L102 97 Z M128 89 L144 88 L142 94 L128 95 Z", fill="#ffe14a"),
        glow(s, 122, 93, 34, "#ffb02a", 0.55),
        path("M110 110 L124 104 L140 110", stroke=LAVA, sw=4),
        path("M150 60 L156 44 L166 58 Z M118 52 L122 38 L132 50 Z", fill=darken(ROCK, 0.2), stroke=OUT, sw=4),
    ])


def boss_0(s):
    rock = shade(s, ROCK)
    dark = shade(s, darken(ROCK, 0.25))
    lava_core = s.lg(["#fff27a", LAVA], 0, 0, 0, 1)
    cracks = "M150 130 L170 160 L160 190 L182 220 M220 120 L210 150 L236 176 M120 200 L146 214 L140 246"
    return "".join([
        ground_shadow(),
        # back arm
        path("M250 130 L300 150 L312 206 L292 226 L258 204 Z", fill=dark, stroke=OUT, sw=5),
        path("M284 216 L324 222 L336 262 L314 290 L276 282 L266 246 Z", fill=dark, stroke=OUT, sw=5),
        # legs
        path("M136 262 L190 262 L196 330 L128 336 L122 300 Z", fill=dark, stroke=OUT, sw=5),
        path("M206 262 L262 262 L272 334 L208 338 Z", fill=dark, stroke=OUT, sw=5),
        path("M118 336 L200 332 L204 346 L112 348 Z M200 336 L276 332 L282 346 L198 348 Z",
             fill=darken(ROCK, 0.35), stroke=OUT, sw=4.5),
        # torso
        path("M104 126 L170 90 L252 96 L296 140 L286 232 L236 282 L128 284 L94 222 Z", fill=rock, stroke=OUT, sw=5.5),
        path("M116 132 L170 104 L246 108", stroke="#ffffff", sw=5, op=0.25),
        path(cracks, stroke="#7a1a0a", sw=10),
        path(cracks, stroke=LAVA, sw=6),
        path(cracks, stroke="#ffe14a", sw=2.5),
        glow(s, 196, 186, 56, "#ff9a2a", 0.7),
        path("M196 160 L220 184 L196 212 L172 184 Z", fill=s.rg(["#ffffff", "#ffe14a", LAVA], cx=0.45, cy=0.4),
             stroke=OUT, sw=4),
        # mossy shoulder stones
        path("M98 118 L132 104 L150 130 L126 150 L96 146 Z", fill=shade(s, lighten(ROCK, 0.12)), stroke=OUT, sw=5),
        golem_head(s),
        # front arm with huge fist
        path("M104 140 L136 160 L128 206 L92 220 L76 186 Z", fill=rock, stroke=OUT, sw=5),
        path("M84 200 L124 206 L126 244 L96 262 L72 246 Z", fill=rock, stroke=OUT, sw=5),
        path("M34 236 L74 220 L116 236 L120 282 L90 304 L44 298 L24 268 Z", fill=shade(s, lighten(ROCK, 0.08)),
             stroke=OUT, sw=5.5),
        path("M32 262 L60 256 M36 282 L64 276 M52 236 L60 256 L64 276 L72 296", stroke=OUT, sw=4),
        path("M80 236 L96 262 L92 290", stroke=LAVA, sw=5),
        path("M44 244 L74 232", stroke="#ffffff", sw=4, op=0.3),
        # embers
        circle(70, 110, 4, fill="#ffb02a"), circle(300, 90, 5, fill="#ffb02a"), circle(250, 60, 3, fill="#ffe14a"),
        circle(330, 170, 3, fill="#ffe14a"),
    ])


# ---- 1: frost wyrm ---------------------------------------------------------
ICE = "#5cc2f2"


def wyrm_head(s):
    scale = shade(s, ICE, 0.35, 0.4)
    return "".join([
        # horns
        path("M134 82 Q160 52 196 40 Q170 62 156 94 Z", fill=s.lg(["#ffffff", "#b8ecff"]), stroke=OUT, sw=4.5),
        path("M116 80 Q130 46 156 26 Q146 56 138 88 Z", fill=s.lg(["#ffffff", "#b8ecff"]), stroke=OUT, sw=4.5),
        # lower jaw
        path("M40 140 Q70 136 118 132 L150 124 L142 150 Q100 160 50 154 Z", fill=shade(s, darken(ICE, 0.2)),
             stroke=OUT, sw=5),
        path("M50 144 L56 136 L62 144 L68 136 L74 144", fill="#ffffff", stroke=OUT, sw=2.5),
        # mouth glow
        path("M44 128 Q90 124 130 120 L132 134 Q90 138 44 140 Z", fill="#163a66"),
        glow(s, 70, 132, 30, "#bff6ff", 0.9),
        # upper head
        path("M24 116 Q30 98 66 94 Q104 82 132 80 Q162 82 168 106 Q166 130 136 128 Q90 124 40 128 Q22 128 24 116 Z",
             fill=scale, stroke=OUT, sw=5),
        path("M40 124 L46 132 L52 124 L58 132 L64 124", fill="#ffffff", stroke=OUT, sw=2.5),
        path("M40 102 Q80 90 126 88", stroke="#ffffff", sw=3.5, op=0.5),
        circle(34, 108, 3, fill=OUT),
        # eye
        path("M96 100 Q108 90 120 100 Q108 106 96 100 Z", fill="#eaffff", stroke=OUT, sw=3),
        circle(106, 100, 3.5, fill="#0a5a8a"),
        path("M92 92 L122 88", stroke=OUT, sw=4),
        # cheek fins
        path("M150 112 Q176 110 190 128 Q168 126 152 126 Z", fill="#b8ecff", stroke=OUT, sw=3.5),
    ])


def boss_1(s):
    body_d = "M318 322 Q290 332 262 316 Q196 290 214 232 Q230 184 180 150 Q160 136 140 116"
    belly = s.lg(["#ffffff", "#cdeefc"])
    spikes = []
    segs = [((262, 316), (196, 290), (214, 232)), ((214, 232), (230, 184), (180, 150))]
    for (p0, p1, p2) in segs:
        for t in (0.15, 0.45, 0.75):
            x, y = qpt(p0, p1, p2, t)
            (nx, ny), (tx, ty) = qnorm(p0, p1, p2, t)
            # outer side is to the right of travel on this path: flip the normal
            nx, ny = -nx, -ny
            b = 26
            a1 = (x + nx * b - tx * 12, y + ny * b - ty * 12)
            a2 = (x + nx * b + tx * 12, y + ny * b + ty * 12)
            tip = (x + nx * (b + 30), y + ny * (b + 30))
            spikes.append(path(poly([a1, tip, a2]), fill=s.lg(["#ffffff", "#9be4ff"]), stroke=OUT, sw=4))
    return "".join([
        ground_shadow(230, 344, 120, 12),
        # wing behind
        path("M226 190 Q250 110 330 52 Q318 96 340 112 Q310 126 326 156 Q296 160 300 192 Q270 186 254 212 Z",
             fill=s.lg([(0, "#d8f6ff", 0.95), (1, "#5cc2f2", 0.85)]), stroke=OUT, sw=5),
        path("M236 186 L318 74 M250 196 L322 130 M262 206 L300 178", stroke="#ffffff", sw=3, op=0.7),
        "".join(spikes),
        # body tube
        outlined_stroke(body_d, ICE, 58, 68),
        path(body_d, stroke=s.lg(["#9be4ff", "#2a78c8"], 0, 100, 0, 340, user=True), sw=56),
        path("M262 326 Q196 306 206 240 Q214 198 176 166", stroke=belly, sw=18),
        path("M250 330 L256 316 M230 316 L238 304 M212 296 L224 290 M204 270 L218 268 M206 246 L220 246 "
             "M200 222 L214 226 M190 200 L204 204", stroke="#9ad2ea", sw=3),
        path("M300 306 Q262 296 244 270 M236 216 Q236 190 212 170", stroke="#ffffff", sw=4, op=0.45),
        # tail tip
        path("M316 302 L350 290 L340 324 L318 342 Z", fill=s.lg(["#ffffff", "#9be4ff"]), stroke=OUT, sw=4),
        # front claw
        outlined_stroke("M196 256 Q160 270 150 296", darken(ICE, 0.15), 18),
        path("M136 296 L146 312 M150 298 L156 316 M162 294 L172 310", stroke=OUT, sw=8),
        path("M136 296 L146 312 M150 298 L156 316 M162 294 L172 310", stroke="#ffffff", sw=4),
        wyrm_head(s),
        # frost sparkles
        sparkle(40, 70, 10), sparkle(70, 200, 7), sparkle(280, 260, 8, op=0.8),
    ])


# ---- 2: lich ---------------------------------------------------------------
ROBE = "#5b2a8e"
SOUL = "#7dff6a"


def lich_head(s):
    bone = s.rg(["#ffffff", "#ece4c8", "#b8ac88"], cx=0.4, cy=0.35, r=0.7)
    return "".join([
        path("M126 96 Q124 36 180 34 Q232 38 230 100 Q218 136 180 140 Q140 138 126 96 Z", fill=shade(s, darken(ROBE, 0.3)),
             stroke=OUT, sw=5),
        path("M142 86 Q142 52 178 50 Q208 52 208 86 Q206 104 196 112 L194 126 L152 126 L150 112 Q142 102 142 86 Z",
             fill=bone, stroke=OUT, sw=4.5),
        path("M148 80 Q156 70 170 76 Q170 92 156 94 Q146 92 148 80 Z M176 80 Q186 70 198 78 Q198 92 186 94 "
             "Q176 92 176 80 Z", fill="#1a0e24"),
        glow(s, 160, 84, 18, SOUL, 0.9), glow(s, 188, 86, 16, SOUL, 0.9),
        circle(160, 84, 4, fill="#eaffd8"), circle(188, 86, 3.5, fill="#eaffd8"),
        path("M166 98 L162 108 L170 108 Z", fill="#1a0e24"),
        path("M154 114 L194 114 M160 112 L160 126 M168 112 L168 126 M176 112 L176 126 M184 112 L184 126",
             stroke=OUT, sw=2.5),
        # crown
        path("M140 56 L146 24 L160 42 L174 14 L188 40 L204 22 L210 56 Q176 46 140 56 Z",
             fill=s.lg(["#fff27a", "#f0a81a", "#a8680a"]), stroke=OUT, sw=4),
        circle(174, 44, 5, fill=SOUL, stroke=OUT, sw=2.5),
    ])


def boss_2(s):
    robe = shade(s, ROBE)
    bone = s.lg(["#ffffff", "#d8ceb0"])
    staff = "".join([
        path("M278 338 L270 40", stroke=OUT, sw=13),
        path("M278 338 L270 40", stroke=s.lg(["#6a4a3a", "#3a2418"]), sw=7),
        path("M252 52 Q248 22 270 12 Q292 22 288 52 Q270 64 252 52 Z", fill=s.lg(["#e8b8ff", "#8a3ad0"]),
             stroke=OUT, sw=4),
        glow(s, 270, 36, 44, "#c88aff", 0.6),
        path("M244 58 Q270 70 296 58 L290 72 Q270 80 250 72 Z", fill=bone, stroke=OUT, sw=3.5),
    ])
    return "".join([
        ellipse(190, 344, 100, 12, fill=SOUL, op=0.25),
        glow(s, 190, 316, 90, SOUL, 0.35),
        staff,
        # back arm
        outlined_stroke("M240 138 Q272 160 272 200", darken(ROBE, 0.25), 24),
        path("M262 196 L282 196 L280 214 L262 212 Z", fill=bone, stroke=OUT, sw=3.5),
        # robe with ragged hem
        path("M136 124 Q190 104 246 124 L262 220 L300 318 L276 300 L262 330 L240 304 L220 336 L200 306 L180 338 "
             "L162 306 L140 334 L128 302 L100 322 L122 220 Z", fill=robe, stroke=OUT, sw=5),
        path("M190 120 L190 300", stroke="#2a1242", sw=6),
        path("M156 150 Q190 160 226 150 L222 172 Q190 180 160 172 Z", fill="#f0c030", stroke=OUT, sw=3.5),
        path("M180 176 L200 176 L196 214 L184 214 Z", fill="#f0c030", stroke=OUT, sw=3),
        path("M150 140 Q140 200 136 290", stroke="#ffffff", sw=4, op=0.2),
        # rune on robe
        path("M174 236 L190 222 L206 236 L190 250 Z M190 226 L190 246", fill="none", stroke=SOUL, sw=3),
        # pauldrons
        path("M128 118 Q150 100 176 112 L168 136 Q144 140 124 134 Z", fill=bone, stroke=OUT, sw=4),
        path("M132 116 L120 92 L144 110 Z M150 108 L146 84 L162 108 Z", fill=bone, stroke=OUT, sw=3.5),
        path("M214 112 Q240 100 256 118 L252 138 Q230 140 214 134 Z", fill=bone, stroke=OUT, sw=4),
        lich_head(s),
        # front arm reaching with soul flame
        outlined_stroke("M146 138 Q112 160 92 186", ROBE, 26),
        path("M70 182 L92 174 L104 192 L88 204 L66 200 Z", fill=bone, stroke=OUT, sw=3.5),
        path("M66 182 L56 174 M66 190 L52 188 M70 198 L58 204", stroke=OUT, sw=6),
        path("M66 182 L56 174 M66 190 L52 188 M70 198 L58 204", stroke="#ece4c8", sw=3),
        glow(s, 70, 150, 44, SOUL, 0.7),
        path("M70 120 Q88 140 84 156 Q80 170 70 172 Q56 168 56 154 Q56 138 70 120 Z",
             fill=s.lg(["#eaffd8", SOUL, "#2aa83a"]), stroke=OUT, sw=3.5),
        # wisps
        path("M40 240 Q30 226 40 214 Q44 228 52 232 Q50 244 40 240 Z", fill=SOUL, op=0.7),
        path("M310 150 Q300 136 310 124 Q314 138 322 142 Q320 154 310 150 Z", fill=SOUL, op=0.7),
    ])


# ---- 3: crab titan ---------------------------------------------------------
CRAB = "#ec5434"


def crab_head(s):
    return "".join([
        outlined_stroke("M156 150 Q150 120 138 92", darken(CRAB, 0.1), 10),
        outlined_stroke("M182 146 Q182 116 178 88", darken(CRAB, 0.1), 10),
        circle(136, 84, 16, fill=s.rg(["#ffffff", "#fff0a8", "#e8c040"], cx=0.4, cy=0.35), stroke=OUT, sw=4),
        circle(178, 80, 15, fill=s.rg(["#ffffff", "#fff0a8", "#e8c040"], cx=0.4, cy=0.35), stroke=OUT, sw=4),
        circle(130, 86, 7, fill=OUT), circle(172, 82, 6.5, fill=OUT),
        circle(128, 83, 2.5, fill="#ffffff"), circle(170, 79, 2.2, fill="#ffffff"),
        path("M120 70 L152 76 M164 66 L192 70", stroke=OUT, sw=4.5),
    ])


def boss_3(s):
    shell = s.rg([lighten(CRAB, 0.35), CRAB, darken(CRAB, 0.4)], cx=0.45, cy=0.3, r=0.7)
    legs = []
    for (x0, y0, x1, y1, x2, y2) in [(140, 236, 110, 270, 96, 336), (168, 246, 150, 290, 150, 340),
                                     (250, 240, 280, 276, 300, 338), (228, 248, 240, 292, 236, 340),
                                     (276, 226, 320, 250, 340, 320)]:
        d = "M%d %d L%d %d L%d %d" % (x0, y0, x1, y1, x2, y2)
        legs.append(outlined_stroke(d, darken(CRAB, 0.15), 14))
    claw_big = "".join([
        outlined_stroke("M140 200 Q110 214 86 200", darken(CRAB, 0.05), 26, 34),
        path("M92 200 Q60 200 50 176 Q44 150 70 130 Q90 116 110 120 L80 150 Q76 170 96 178 Z",
             fill=shade(s, CRAB), stroke=OUT, sw=5),
        path("M80 150 Q60 130 44 112 Q30 96 14 100 Q20 128 44 152 Q60 166 80 168 Z",
             fill=shade(s, lighten(CRAB, 0.05)), stroke=OUT, sw=5),
        path("M66 196 Q40 200 18 186 Q10 176 12 166 Q34 176 56 172 Z", fill=shade(s, CRAB), stroke=OUT, sw=5),
        path("M26 108 L34 120 M40 124 L46 134 M54 140 L60 148", stroke="#fff0d0", sw=4),
        path("M66 122 Q84 118 100 124", stroke="#ffffff", sw=4, op=0.4),
    ])
    claw_back = "".join([
        outlined_stroke("M262 160 Q300 140 300 110", darken(CRAB, 0.2), 20),
        path("M286 112 Q280 80 300 62 Q324 58 332 78 L312 92 Q306 104 314 114 Z", fill=shade(s, darken(CRAB, 0.1)),
             stroke=OUT, sw=5),
        path("M312 92 L344 70 Q352 88 338 104 Q326 114 314 114 Z", fill=shade(s, darken(CRAB, 0.15)),
             stroke=OUT, sw=5),
    ])
    return "".join([
        ground_shadow(200, 344, 150, 12),
        "".join(legs),
        claw_back,
        crab_head(s),
        # shell
        path("M96 186 Q100 130 150 118 Q200 96 260 120 Q314 136 312 196 Q306 246 240 256 L150 256 Q96 244 96 186 Z",
             fill=shell, stroke=OUT, sw=6),
        path("M104 186 L92 176 L106 166 M300 168 L318 160 L310 180 M300 206 L320 208 L304 222",
             fill=shade(s, CRAB), stroke=OUT, sw=4),
        path("M120 160 Q150 128 200 122 Q240 122 270 136", stroke="#ffffff", sw=6, op=0.35),
        path("M120 230 Q200 250 290 226 Q280 252 240 258 L150 258 Q126 250 120 230 Z", fill=s.lg(["#ffd8a8", "#e89a5a"]),
             stroke=OUT, sw=4),
        path("M150 236 L150 256 M180 240 L180 258 M210 240 L210 258 M240 238 L240 256", stroke="#b86a3a", sw=3),
        # barnacles
        circle(230, 150, 9, fill="#f4ead0", stroke=OUT, sw=3), circle(230, 150, 3.5, fill="#6a5a4a"),
        circle(262, 176, 7, fill="#f4ead0", stroke=OUT, sw=3), circle(262, 176, 2.5, fill="#6a5a4a"),
        circle(206, 176, 6, fill="#f4ead0", stroke=OUT, sw=3),
        # mouth
        path("M112 196 Q124 206 138 200 M114 210 L124 214", stroke=OUT, sw=4),
        claw_big,
        # bubbles
        circle(40, 230, 8, fill="#bfeaff", stroke=OUT, sw=2.5, op=0.8), circle(24, 250, 5, fill="#bfeaff", stroke=OUT, sw=2, op=0.8),
    ])


# ---- 4: storm djinn --------------------------------------------------------
DJINN = "#4f6cff"


def djinn_head(s):
    skin = s.rg([lighten(DJINN, 0.35), DJINN, darken(DJINN, 0.35)], cx=0.4, cy=0.35, r=0.7)
    return "".join([
        # cloud hair streaming back
        path("M168 52 Q176 20 210 22 Q206 4 236 8 Q230 18 250 20 Q282 26 280 52 Q300 56 300 76 Q270 70 250 80 "
             "Q220 74 200 70 Z", fill=s.lg(["#ffffff", "#bcc8ff"]), stroke=OUT, sw=4.5),
        path("M150 96 Q146 58 178 50 Q212 46 218 82 Q220 112 200 126 Q176 136 158 122 Q148 112 150 96 Z",
             fill=skin, stroke=OUT, sw=5),
        # ear
        path("M206 86 Q230 74 232 90 Q222 100 208 100 Z", fill=skin, stroke=OUT, sw=3.5),
        circle(220, 98, 4, fill="#ffd23f", stroke=OUT, sw=2),
        # eyes glowing white
        glow(s, 166, 86, 16, "#ffffff", 0.8),
        path("M154 86 L174 82 L172 90 L156 92 Z", fill="#ffffff", stroke=OUT, sw=2.5),
        path("M184 84 L198 82 L196 90 L186 90 Z", fill="#ffffff", stroke=OUT, sw=2.5),
        path("M150 76 L176 72 M182 72 L200 74", stroke=OUT, sw=4.5),
        # beard of cloud
        path("M152 110 Q150 132 160 150 Q168 140 172 150 Q180 138 186 144 Q192 128 190 118 Q172 124 152 110 Z",
             fill=s.lg(["#ffffff", "#a8b4f0"]), stroke=OUT, sw=3.5),
        path("M160 108 Q168 112 178 110", stroke=OUT, sw=3),
    ])


def bolt_path(x, y, sc=1.0, flip=False):
    pts = [(0, 0), (14, 0), (8, 14), (18, 14), (-2, 40), (4, 20), (-6, 20)]
    if flip:
        pts = [(-px, py) for px, py in pts]
    return poly([(x + px * sc, y + py * sc) for px, py in pts])


def boss_4(s):
    skin = shade(s, DJINN)
    cloud = s.lg(["#e8ecff", "#9aa6e0", "#5a64a8"])
    puffs = [(196, 222, 34), (222, 250, 32), (246, 276, 30), (268, 300, 26), (290, 318, 20), (312, 326, 14),
             (170, 240, 24), (226, 290, 24)]
    return "".join([
        ellipse(230, 344, 90, 10, fill="#000000", op=0.2),
        # storm tail
        "".join(circle(x, y, r, fill=cloud, stroke=OUT, sw=4.5) for x, y, r in puffs),
        path("M320 330 Q346 330 344 308", stroke=OUT, sw=8),
        path("M320 330 Q346 330 344 308", stroke="#c8d0ff", sw=4),
        "".join(path("M%d %d Q%d %d %d %d" % (x - r * 0.6, y - r * 0.3, x, y - r * 0.8, x + r * 0.5, y - r * 0.4),
                     stroke="#ffffff", sw=3.5, op=0.6) for x, y, r in puffs[:5]),
        # back arm raised with a bolt
        outlined_stroke("M232 134 Q270 120 284 86", darken(DJINN, 0.2), 22),
        circle(286, 80, 13, fill=shade(s, darken(DJINN, 0.1)), stroke=OUT, sw=4),
        rect(262, 100, 22, 16, rx=4, fill="#ffd23f", stroke=OUT, sw=3.5, transform="rotate(-50 273 108)"),
        glow(s, 300, 44, 40, "#fff36a", 0.6),
        path(bolt_path(296, 10, 1.4), fill="#fff36a", stroke=OUT, sw=4),
        # torso
        path("M128 128 Q180 104 244 124 Q252 170 222 214 Q196 226 172 214 Q140 176 128 128 Z", fill=skin, stroke=OUT, sw=5),
        path("M150 148 Q172 160 190 150 M196 150 Q214 160 230 146 M170 182 Q186 190 204 182", stroke=darken(DJINN, 0.4),
             sw=3.5),
        path("M146 136 Q170 122 200 124", stroke="#ffffff", sw=5, op=0.35),
        path("M166 206 Q196 222 226 204 L226 222 Q196 236 166 222 Z", fill=s.lg(["#fff27a", "#e0a01a"]), stroke=OUT, sw=4),
        circle(196, 222, 8, fill="#ff4a8a", stroke=OUT, sw=3),
        djinn_head(s),
        # front arm forward with lightning orb
        outlined_stroke("M140 136 Q104 150 84 168", DJINN, 24),
        rect(92, 146, 24, 18, rx=4, fill="#ffd23f", stroke=OUT, sw=3.5, transform="rotate(30 104 155)"),
        circle(78, 172, 13, fill=shade(s, DJINN), stroke=OUT, sw=4),
        glow(s, 52, 150, 48, "#bfe8ff", 0.8),
        circle(52, 150, 20, fill=s.rg(["#ffffff", "#bfe8ff", "#5a8cff"], cx=0.4, cy=0.4), stroke=OUT, sw=4),
        path("M44 140 L56 150 L46 156 L60 164", stroke="#fff36a", sw=3.5),
        path(bolt_path(36, 200, 1.1, flip=True), fill="#fff36a", stroke=OUT, sw=3.5),
        path(bolt_path(330, 170, 0.9), fill="#fff36a", stroke=OUT, sw=3),
    ])


# ---- 5: war mech -----------------------------------------------------------
STEEL = "#b9c6da"
HAZ = "#ffc21a"


def mech_head(s):
    return "".join([
        path("M200 70 L206 30", stroke=OUT, sw=6), circle(206, 28, 6, fill="#ff3a4a", stroke=OUT, sw=3),
        path("M140 76 Q146 58 172 56 L222 58 Q232 62 232 78 L230 112 L146 112 Q138 98 140 76 Z",
             fill=shade(s, lighten(STEEL, 0.05)), stroke=OUT, sw=5),
        path("M138 80 L196 80 L192 98 L142 100 Z", fill="#2a1020", stroke=OUT, sw=3.5),
        path("M144 84 L186 84 L184 94 L146 95 Z", fill=s.lg(["#ffb0b0", "#ff3a4a"], 0, 0, 1, 0)),
        glow(s, 160, 90, 30, "#ff3a4a", 0.5),
        path("M152 62 L214 62", stroke="#ffffff", sw=3.5, op=0.55),
        circle(220, 100, 3, fill=OUT), circle(210, 104, 3, fill=OUT),
    ])


def boss_5(s):
    steel = shade(s, STEEL)
    dsteel = shade(s, darken(STEEL, 0.3))
    return "".join([
        ground_shadow(200, 344, 130, 12),
        # missile pod behind
        path("M236 74 L310 70 L314 122 L240 126 Z", fill=dsteel, stroke=OUT, sw=5),
        "".join(circle(254 + 18 * k, 92, 7, fill="#ff5a3a", stroke=OUT, sw=3) for k in range(4)),
        path("M242 112 L308 110", stroke=HAZ, sw=5),
        # legs
        path("M150 246 L188 246 L180 296 L144 296 Z", fill=dsteel, stroke=OUT, sw=5),
        path("M226 246 L262 246 L270 296 L232 296 Z", fill=dsteel, stroke=OUT, sw=5),
        circle(164, 296, 14, fill=steel, stroke=OUT, sw=4.5), circle(250, 296, 14, fill=steel, stroke=OUT, sw=4.5),
        path("M142 300 L186 300 L196 332 L132 332 Z M228 300 L272 300 L280 332 L220 332 Z", fill=steel, stroke=OUT, sw=5),
        path("M112 330 L206 330 L210 346 L106 346 Z M206 330 L296 330 L302 346 L200 346 Z", fill=dsteel, stroke=OUT, sw=4.5),
        # torso
        path("M118 118 L286 112 L298 150 L284 244 L130 250 L108 160 Z", fill=steel, stroke=OUT, sw=6),
        path("M126 130 L276 124", stroke="#ffffff", sw=5, op=0.45),
        path("M122 206 L288 202 L286 226 L126 230 Z", fill=HAZ, stroke=OUT, sw=4),
        "".join(path("M%d 230 L%d 204 L%d 204 L%d 230 Z" % (140 + 26 * k, 152 + 26 * k, 164 + 26 * k, 152 + 26 * k),
                     fill=OUT) for k in range(6)),
        # chest reactor
        glow(s, 214, 164, 40, "#6af0ff", 0.6),
        circle(214, 164, 20, fill=s.rg(["#ffffff", "#6af0ff", "#1a7ac8"], cx=0.4, cy=0.4), stroke=OUT, sw=4.5),
        path("M250 140 L276 140 M250 154 L276 154 M250 168 L276 168", stroke=darken(STEEL, 0.45), sw=4),
        "".join(circle(x, y, 3, fill=darken(STEEL, 0.5)) for x, y in [(128, 140), (276, 134), (140, 238), (272, 234)]),
        mech_head(s),
        # cannon arm
        path("M120 140 L160 138 L164 188 L124 192 Z", fill=dsteel, stroke=OUT, sw=5),
        path("M26 150 L132 146 L134 192 L28 196 Z", fill=s.lg([lighten(STEEL, 0.4), STEEL, darken(STEEL, 0.45)]),
             stroke=OUT, sw=5.5),
        path("M36 156 L126 153", stroke="#ffffff", sw=4, op=0.5),
        path("M76 148 L78 194 M100 147 L102 193", stroke=OUT, sw=4),
        path("M86 148 L90 194", stroke=HAZ, sw=6),
        path("M14 142 L32 142 L34 204 L16 204 Z", fill=dsteel, stroke=OUT, sw=5),
        ellipse(14, 173, 6, 22, fill="#2a1020", stroke=OUT, sw=3.5),
        glow(s, 14, 173, 26, "#ffa03a", 0.75),
        # claw arm lower right
        outlined_stroke("M286 170 Q312 196 306 232", darken(STEEL, 0.2), 20),
        path("M294 232 L286 258 L298 254 M314 232 L322 258 L310 254", fill="none", stroke=OUT, sw=9),
        path("M294 232 L286 258 L298 254 M314 232 L322 258 L310 254", fill="none", stroke=STEEL, sw=4),
    ])


# ---- 6: plant hydra --------------------------------------------------------
VINE = "#4cb83c"
PETAL = "#ec4a8c"


def hydra_pod(s, x, y, sc=1.0, rotd=0):
    parts = [
        # back petals
        path("M40 -30 Q60 -50 70 -20 Q80 -40 90 -6 Q100 10 70 20 Q50 20 40 -30 Z",
             fill=shade(s, darken(PETAL, 0.15)), stroke=OUT, sw=4),
        # upper jaw
        path("M-34 -8 Q-30 -40 10 -42 Q50 -40 60 -6 Q20 -14 -34 -8 Z", fill=shade(s, PETAL), stroke=OUT, sw=4.5),
        # inside mouth
        path("M-34 -8 Q20 -14 60 -6 Q56 18 60 24 Q10 12 -30 20 Q-40 8 -34 -8 Z", fill="#7a1a3a"),
        path("M-28 -8 L-22 4 L-16 -9 L-10 4 L-4 -10 L2 4 L8 -11 L14 3 L20 -11", fill="#ffffff", stroke=OUT, sw=2),
        path("M-26 18 L-20 8 L-14 17 L-8 7 L-2 16 L4 6 L10 15", fill="#ffffff", stroke=OUT, sw=2),
        path("M-30 20 Q10 12 60 24 Q50 46 10 44 Q-26 40 -30 20 Z", fill=shade(s, darken(PETAL, 0.1)), stroke=OUT, sw=4.5),
        path("M-10 -34 Q20 -40 44 -26", stroke="#ffffff", sw=3.5, op=0.5),
        # eye on top
        ellipse(18, -38, 11, 8, fill="#fff27a", stroke=OUT, sw=3.5),
        ellipse(14, -38, 3, 6, fill=OUT),
        path("M4 -44 Q18 -52 30 -44", stroke=OUT, sw=3.5),
        # glow of spit
        circle(-20, 8, 5, fill="#c8ff4a", op=0.9),
    ]
    return g(parts, "translate(%s %s) rotate(%s) scale(%s)" % (f(x), f(y), f(rotd), f(sc)))


def boss_6(s):
    vine = s.lg(["#8ae25a", VINE, "#1f6a2a"], 0, 0, 1, 0)
    necks = ["M220 280 Q240 200 170 170 Q120 150 110 110", "M240 280 Q290 180 230 110 Q200 80 180 62",
             "M210 290 Q180 250 130 250 Q110 250 96 236"]
    leaves = []
    for (x, y, a, c, sx) in [(170, 320, 190, "#3a9a34", 1), (270, 322, -10, "#3a9a34", 1),
                             (186, 300, 215, "#5cc44a", 0.8), (262, 300, -35, "#5cc44a", 0.8)]:
        leaves.append(g(path("M0 0 Q30 -34 80 -10 Q40 16 0 0 Z", fill=shade(s, c), stroke=OUT, sw=4) +
                        path("M6 -2 Q40 -14 72 -10", stroke="#ffffff", sw=2.5, op=0.4),
                        "translate(%d %d) rotate(%d) scale(%s 1)" % (x, y, a, sx)))
    thorns = "".join(path(poly([(x, y), (x + dx, y + dy), (x + 8, y + 2)]), fill="#d8f0a0", stroke=OUT, sw=3)
                     for (x, y, dx, dy) in [(196, 190, 6, -16), (150, 160, -4, -16), (268, 180, 16, -4),
                                            (244, 128, 14, -8), (160, 250, -6, -14)])
    return "".join([
        ground_shadow(215, 342, 135, 12),
        "".join(leaves[:2]),
        "".join(outlined_stroke(d, "#2a7a2a", 30, 38) for d in necks),
        "".join(path(d, stroke=vine, sw=22) for d in necks),
        "".join(path(d, stroke="#c8f08a", sw=4, op=0.5) for d in necks),
        thorns,
        # bulb
        path("M160 300 Q150 240 216 236 Q290 236 284 300 Q270 340 220 340 Q170 340 160 300 Z",
             fill=s.rg(["#a8e86a", "#5cb83a", "#2a6a22"], cx=0.4, cy=0.35, r=0.7), stroke=OUT, sw=5),
        path("M180 268 Q210 250 250 258", stroke="#ffffff", sw=4, op=0.4),
        path("M200 300 Q222 310 250 296", stroke=OUT, sw=3.5),
        "".join(leaves[2:]),
        # roots
        path("M150 340 Q130 330 110 344 M290 338 Q312 330 330 344", stroke=OUT, sw=9),
        path("M150 340 Q130 330 110 344 M290 338 Q312 330 330 344", stroke="#8a5a32", sw=5),
        # flowers on bulb
        path(star(196, 262, 12, 5, 6), fill="#fff27a", stroke=OUT, sw=3), circle(196, 262, 4, fill="#ff8a1f"),
        hydra_pod(s, 180, 62, 0.9, 8),
        hydra_pod(s, 88, 108, 1.0, -4),
        hydra_pod(s, 80, 236, 0.85, 6),
    ])


def hydra_head(s):
    return hydra_pod(s, 0, 0, 1.0, -4)


# ---- 7: shadow knight ------------------------------------------------------
ARMOR = "#3c3658"
RUNE = "#a07aff"


def knight_head(s):
    helm = s.lg([lighten(ARMOR, 0.35), ARMOR, darken(ARMOR, 0.4)])
    return "".join([
        # horns
        path("M196 64 Q230 40 236 4 Q250 40 212 82 Z", fill=s.lg(["#e8e0d0", "#8a8070"]), stroke=OUT, sw=4.5),
        path("M150 64 Q120 36 128 6 Q104 36 138 80 Z", fill=s.lg(["#e8e0d0", "#8a8070"]), stroke=OUT, sw=4.5),
        path("M138 70 Q140 34 176 32 Q214 34 214 74 L210 116 Q180 130 146 118 Z", fill=helm, stroke=OUT, sw=5),
        path("M176 36 L176 122", stroke=darken(ARMOR, 0.5), sw=4),
        path("M140 80 L196 78 L194 88 L176 88 L176 110 L166 110 L166 88 L142 90 Z", fill="#1a0a14"),
        path("M144 81 L192 80 L191 85 L145 86 Z", fill="#ff3a3a"),
        glow(s, 160, 84, 30, "#ff3a3a", 0.55),
        path("M148 48 Q170 38 196 44", stroke="#ffffff", sw=3.5, op=0.35),
        path("M144 110 L210 108", stroke=RUNE, sw=3),
    ])


def boss_7(s):
    armor = s.lg([lighten(ARMOR, 0.3), ARMOR, darken(ARMOR, 0.45)])
    cape = s.lg(["#5a2a8a", "#2a1040"])
    blade = s.lg(["#8a86a8", "#2a2640"], 0, 0, 1, 0)
    sword = g([
        path("M-8 -12 L-132 -19 L-154 0 L-132 19 L-8 12 Z", fill=blade, stroke=OUT, sw=5),
        path("M-20 0 L-140 0", stroke=RUNE, sw=3),
        path("M-40 -12 L-52 -20 L-64 -13 M-94 -15 L-106 -23 L-118 -17", stroke=OUT, sw=3.5),
        path("M-10 -30 L8 -30 L10 30 L-8 30 Z", fill=s.lg(["#c8a8ff", "#5a3a9a"]), stroke=OUT, sw=4),
        rect(8, -7, 34, 14, rx=3, fill="#2a1a3a", stroke=OUT, sw=3.5),
        circle(46, 0, 8, fill=RUNE, stroke=OUT, sw=3),
    ], "translate(140 204) rotate(24)")
    return "".join([
        ellipse(200, 344, 120, 13, fill="#2a0a3a", op=0.5),
        glow(s, 200, 330, 120, "#8a4aff", 0.35),
        # cape
        path("M150 110 Q230 96 268 124 L318 318 L296 300 L284 334 L262 306 L246 338 L228 306 L210 336 L196 300 "
             "L160 320 Z", fill=cape, stroke=OUT, sw=5),
        path("M260 140 L300 300", stroke="#ffffff", sw=4, op=0.15),
        # legs
        path("M166 236 L200 236 L198 312 L162 312 Z M216 236 L252 236 L258 312 L222 312 Z", fill=armor, stroke=OUT, sw=5),
        path("M152 306 L204 306 L206 340 L140 342 Z M216 306 L266 306 L274 342 L214 340 Z", fill=armor, stroke=OUT, sw=5),
        path("M166 270 L198 270 M220 270 L254 270", stroke=RUNE, sw=3),
        # torso
        path("M142 122 Q200 104 252 124 L248 208 L236 246 L170 246 L150 208 Z", fill=armor, stroke=OUT, sw=5.5),
        path("M156 226 L240 226 L236 246 L170 246 Z", fill="#2a1a3a", stroke=OUT, sw=3.5),
        path("M200 120 L200 222", stroke=darken(ARMOR, 0.5), sw=4),
        glow(s, 200, 170, 34, RUNE, 0.7),
        path("M200 150 L214 170 L200 190 L186 170 Z", fill="#e0d0ff", stroke=OUT, sw=3),
        path("M156 134 Q190 120 220 124", stroke="#ffffff", sw=4, op=0.3),
        # back pauldron
        path("M230 116 Q262 100 282 126 L274 156 Q250 150 232 150 Z", fill=armor, stroke=OUT, sw=5),
        path("M252 106 L262 78 L272 114 Z", fill=shade(s, ARMOR), stroke=OUT, sw=4),
        knight_head(s),
        # arms gripping the sword
        outlined_stroke("M232 140 Q200 190 150 196", darken(ARMOR, 0.2), 24),
        outlined_stroke("M160 134 Q136 170 140 196", ARMOR, 26),
        sword,
        circle(140, 200, 14, fill=shade(s, ARMOR), stroke=OUT, sw=4),
        # front pauldron
        path("M126 124 Q150 100 186 116 L180 150 Q150 156 124 150 Z", fill=armor, stroke=OUT, sw=5),
        path("M134 112 L124 82 L152 106 Z M156 106 L154 76 L172 108 Z", fill=shade(s, ARMOR), stroke=OUT, sw=4),
        path("M130 146 L182 142", stroke=RUNE, sw=3),
        # shadow wisps
        path("M90 330 Q80 310 96 296 Q96 316 110 320 Q104 334 90 330 Z", fill="#8a4aff", op=0.6),
        path("M310 250 Q300 230 316 216 Q316 236 330 240 Q324 254 310 250 Z", fill="#8a4aff", op=0.6),
    ])


BOSSES = [boss_0, boss_1, boss_2, boss_3, boss_4, boss_5, boss_6, boss_7]
HEADS = [golem_head, wyrm_head, lich_head, crab_head, djinn_head, mech_head, hydra_head, knight_head]
# portrait: (head centre x, y in boss coords, scale)
PORTRAIT = [(134, 84, 1.08), (110, 96, 0.72), (178, 80, 1.0), None, (205, 80, 0.82),
            (185, 70, 1.08), (30, -3, 0.85), (177, 70, 0.8)]
BUST = ["#6a5560", ICE, ROBE, CRAB, DJINN, STEEL, VINE, ARMOR]
THEME = ["#ff7a1a", "#5cc2f2", "#7dff6a", "#ec5434", "#8a9aff", "#ffc21a", "#ec4a8c", "#a07aff"]


def crab_portrait(s):
    eye = s.rg(["#ffffff", "#fff0a8", "#e8c040"], cx=0.4, cy=0.35)
    return "".join([
        path("M20 110 Q26 70 80 66 Q134 70 140 110 A64 64 0 0 1 20 110 Z",
             fill=s.rg([lighten(CRAB, 0.35), CRAB, darken(CRAB, 0.4)], cx=0.45, cy=0.3, r=0.7), stroke=OUT, sw=4),
        path("M40 92 Q60 76 90 74", stroke="#ffffff", sw=4, op=0.4),
        circle(100, 96, 6, fill="#f4ead0", stroke=OUT, sw=2.5),
        outlined_stroke("M62 78 Q58 60 52 46", darken(CRAB, 0.1), 9),
        outlined_stroke("M90 76 Q92 58 92 42", darken(CRAB, 0.1), 9),
        circle(50, 40, 15, fill=eye, stroke=OUT, sw=3.5), circle(92, 36, 14, fill=eye, stroke=OUT, sw=3.5),
        circle(44, 42, 6.5, fill=OUT), circle(86, 38, 6, fill=OUT),
        circle(42, 39, 2.3, fill="#ffffff"), circle(84, 35, 2.1, fill="#ffffff"),
        path("M34 26 L64 32 M78 22 L106 26", stroke=OUT, sw=4),
        path("M44 104 Q56 112 70 106", stroke=OUT, sw=3.5),
    ])


# Bosses spawned turned half a turn about the vertical axis (BossManager's
# kTurnedBoss in the game): drawn facing right, so that the turn faces them left.
MIRRORED = {5}


def boss_svg(i):
    s = Svg(360, 360)
    if i in MIRRORED:
        s.add('<g transform="translate(360 0) scale(-1 1)">')
    s.add(BOSSES[i](s))
    if i in MIRRORED:
        s.add("</g>")
    return s


def boss_portrait_svg(i):
    s = Svg(160, 160)
    theme = THEME[i]
    s.add(circle(80, 80, 76, fill=OUT))
    s.add(circle(80, 80, 72, fill=s.lg(["#ff9a9a", "#d0243a", "#6a0a1a"])))
    s.add(circle(80, 80, 64, fill=s.rg([lighten(theme, 0.2), darken(theme, 0.35), darken(theme, 0.75)],
                                       cx=0.5, cy=0.4, r=0.7), stroke=OUT, sw=3.5))
    s.add(path("M34 124 Q40 100 80 98 Q120 100 126 124 A64 64 0 0 1 34 124 Z", fill=shade(s, BUST[i]),
               stroke=OUT, sw=3.5))
    if PORTRAIT[i] is None:
        s.add(crab_portrait(s))
    else:
        hx, hy, sc = PORTRAIT[i]
        tx = 80 - hx * sc
        ty = 76 - hy * sc
        s.add(g(HEADS[i](s), "translate(%s %s) scale(%s)" % (f(tx), f(ty), f(sc))))
    s.add(path("M34 48 Q50 22 84 16", stroke="#ffffff", sw=4, op=0.3))
    return s


def entries():
    out = []
    for i in range(8):
        out.append(("boss_%d" % i, lambda i=i: boss_svg(i)))
        out.append(("portrait_boss_%d" % i, lambda i=i: boss_portrait_svg(i)))
    return out
