"""Tiny SVG builder used to author the Bossfall art set.

Only a conservative SVG subset is emitted (paths, basic shapes, linear and
radial gradients, transforms, opacity) so that small rasterisers can draw it:
no filters, masks, clip paths, <use>, <text> or CSS.
"""
import math
import random

OUT = "#1b1230"  # the dark outline colour shared by every sprite


def f(v):
    """Short number formatting."""
    if isinstance(v, str):
        return v
    r = round(v, 1)
    if r == int(r):
        return str(int(r))
    return ("%.1f" % r).rstrip("0")


def pct(v):
    """Bounding-box gradient coordinates are written as percentages: small rasterisers
    (nanosvg) read bare numbers there as user-space pixels."""
    return f(v * 100) + "%"


def hexrgb(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgbhex(r, g, b):
    cl = lambda v: max(0, min(255, int(round(v))))
    return "#%02x%02x%02x" % (cl(r), cl(g), cl(b))


def mix(a, b, t):
    ra, ga, ba = hexrgb(a)
    rb, gb, bb = hexrgb(b)
    return rgbhex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (k, f(v) if not isinstance(v, str) else v))
    return " ".join(parts)


class Svg:
    def __init__(self, w, h, vb=None):
        self.w, self.h = w, h
        self.vb = vb or (0, 0, w, h)
        self.defs = []
        self.body = []
        self._cache = {}
        self._n = 0

    def _id(self, key, make):
        if key in self._cache:
            return self._cache[key]
        gid = "g%d" % self._n
        self._n += 1
        self.defs.append(make(gid))
        ref = "url(#%s)" % gid
        self._cache[key] = ref
        return ref

    @staticmethod
    def _stops(stops):
        out = []
        n = len(stops)
        for i, s in enumerate(stops):
            if isinstance(s, str):
                off, col, op = (i / (n - 1) if n > 1 else 0), s, 1
            elif len(s) == 2:
                off, col, op = s[0], s[1], 1
            else:
                off, col, op = s
            a = '<stop offset="%s" stop-color="%s"' % (f(off), col)
            if op != 1:
                a += ' stop-opacity="%s"' % f(op) if op >= 0.1 else ' stop-opacity="%.2f"' % op
            out.append(a + "/>")
        return "".join(out)

    def lg(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; default top-to-bottom in object bounding box."""
        key = ("lg", tuple(map(str, stops)), x1, y1, x2, y2, user)

        def make(gid):
            u = ' gradientUnits="userSpaceOnUse"' if user else ""
            c = (lambda v: f(v)) if user else pct
            return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
                gid, c(x1), c(y1), c(x2), c(y2), u, self._stops(stops))
        return self._id(key, make)

    def rg(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        key = ("rg", tuple(map(str, stops)), cx, cy, r, fx, fy, user)

        def make(gid):
            u = ' gradientUnits="userSpaceOnUse"' if user else ""
            c = (lambda v: f(v)) if user else pct
            fo = ""
            if fx is not None:
                fo = ' fx="%s" fy="%s"' % (c(fx), c(fy))
            return '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' % (
                gid, c(cx), c(cy), c(r), fo, u, self._stops(stops))
        return self._id(key, make)

    def erg(self, stops, cx, cy, rx, ry):
        """Elliptical radial gradient in user space (a scaled circle), drawn alike by every rasteriser."""
        key = ("erg", tuple(map(str, stops)), cx, cy, rx, ry)

        def make(gid):
            k = ry / rx
            t = "translate(0 %s) scale(1 %s)" % (f(cy - cy * k), ("%.4f" % k).rstrip("0"))
            return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse" '
                    'gradientTransform="%s">%s</radialGradient>' % (gid, f(cx), f(cy), f(rx), t, self._stops(stops)))
        return self._id(key, make)

    def add(self, *items):
        for it in items:
            if it:
                self.body.append(it)
        return self

    def out(self):
        vb = " ".join(f(v) for v in self.vb)
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">' % (
            f(self.w), f(self.h), vb)
        d = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + "\n" + d + ("\n" if d else "") + "\n".join(self.body) + "\n</svg>\n"


# ---- element helpers -------------------------------------------------------

def _paint(fill, stroke, sw, op, extra):
    kw = {}
    kw["fill"] = fill if fill is not None else "none"
    if stroke:
        kw["stroke"] = stroke
        kw["stroke_width"] = sw
        kw["stroke_linejoin"] = "round"
        kw["stroke_linecap"] = "round"
    if op is not None and op != 1:
        kw["opacity"] = op
    kw.update(extra)
    return attrs(**kw)


def path(d, fill=None, stroke=None, sw=4, op=None, **extra):
    return '<path d="%s" %s/>' % (d, _paint(fill, stroke, sw, op, extra))


def circle(cx, cy, r, fill=None, stroke=None, sw=4, op=None, **extra):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), _paint(fill, stroke, sw, op, extra))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=4, op=None, **extra):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        f(cx), f(cy), f(rx), f(ry), _paint(fill, stroke, sw, op, extra))


def rect(x, y, w, h, rx=0, fill=None, stroke=None, sw=4, op=None, **extra):
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
        f(x), f(y), f(w), f(h), r, _paint(fill, stroke, sw, op, extra))


def g(content, transform=None, op=None):
    if isinstance(content, (list, tuple)):
        content = "".join(c for c in content if c)
    a = ""
    if transform:
        a += ' transform="%s"' % transform
    if op is not None and op != 1:
        a += ' opacity="%s"' % f(op)
    return "<g%s>%s</g>" % (a, content)


def poly(pts, close=True):
    s = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return s + (" Z" if close else "")


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r1, r2, n=5, rot=-90):
    return poly(star_pts(cx, cy, r1, r2, n, rot))


def burst(cx, cy, r1, r2, n, rot=0, jitter=0.0, seed=1):
    rnd = random.Random(seed)
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        if jitter:
            r *= 1 + rnd.uniform(-jitter, jitter)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def sparkle(cx, cy, r, fill="#ffffff", op=None):
    """Four-pointed twinkle."""
    k = r * 0.22
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cx + k), f(cy + k), f(cx), f(cy + r),
        f(cx - k), f(cy + k), f(cx - r), f(cy), f(cx - k), f(cy - k), f(cx), f(cy - r))
    return path(d, fill=fill, op=op)


def outlined_stroke(d, color, w, ow=None, outline=OUT, cap="round"):
    """A limb or letter drawn as a thick stroke with a dark outline."""
    ow = ow if ow is not None else w + 7
    a = '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"/>' % (
        d, outline, f(ow), cap)
    b = '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"/>' % (
        d, color, f(w), cap)
    return a + b


def glow(s, cx, cy, r, color, op=0.8):
    """Soft round glow (radial gradient to transparent)."""
    fill = s.rg([(0, color, op), (0.45, color, op * 0.45), (1, color, 0)])
    return circle(cx, cy, r, fill=fill)


def rot(x, y, cx, cy, deg):
    a = math.radians(deg)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)
