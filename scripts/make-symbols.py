#!/usr/bin/env python3
"""Writes the application's symbol set: resources/symbols/<name>.svg for every name in INDEX.txt.

Every symbol is drawn here from simple geometry on a 24 x 24 grid, black only (the drawing code
tints it). Outlines are strokes with round caps and joins, so the drawing code can thicken them for
heavier font weights by scaling `stroke-width`; filled shapes carry a thin stroke of their own to
round their corners. Where one part lies behind another (a sun behind a cloud), the hidden part is
cut away here with a gap, because that picture has one colour only.

The weather symbols also carry their parts as layers, for the drawing modes that colour them: a
group `<g id="layers" display="none">` after the one-colour picture holds one `<g class="primary">`,
`"secondary"` or `"tertiary"` per layer, back to front, each drawn in the colour its part has in its
own right (sun and bolt yellow, cloud white-grey, rain and snow blue, moon pale yellow, fog grey).
A part hidden behind another is drawn whole there: colour tells them apart, so no gap is cut.

Run: scripts/make-symbols.py   (rewrites every SVG; INDEX.txt is the list of names)
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "symbols")
SW = 1.8        # outline stroke width at regular weight
SOFT = 0.6      # corner-rounding stroke around filled shapes
GAP = 1.6       # space between a shape and the one in front of it

# The colours of the weather symbols' parts in their own right (their multicolour drawing).
SUN = "#FFCC1F"
BOLT = SUN
CLOUD = "#EDF0F5"
RAIN = "#3D9DF2"
SNOW = "#7FC3F7"
MOON = "#FFEFA0"
FOG = "#A7ADB7"


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------------------------------------
# Geometry helpers


def pt(c, r, a):
    return (c[0] + r * math.cos(a), c[1] + r * math.sin(a))


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def circle_intersections(c1, r1, c2, r2):
    d = dist(c1, c2)
    if d == 0 or d > r1 + r2 or d < abs(r1 - r2):
        return []
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(max(r1 * r1 - a * a, 0))
    mx = c1[0] + a * (c2[0] - c1[0]) / d
    my = c1[1] + a * (c2[1] - c1[1]) / d
    return [(mx + h * (c2[1] - c1[1]) / d, my - h * (c2[0] - c1[0]) / d),
            (mx - h * (c2[1] - c1[1]) / d, my + h * (c2[0] - c1[0]) / d)]


def ang(c, p):
    return math.atan2(p[1] - c[1], p[0] - c[0]) % (2 * math.pi)


def arc_to(c, r, a0, a1, cw=True):
    """Arc command from angle a0 to a1 around c (angles in radians, screen y-down)."""
    span = (a1 - a0) % (2 * math.pi) if cw else (a0 - a1) % (2 * math.pi)
    large = 1 if span > math.pi else 0
    e = pt(c, r, a1)
    return f"A{f(r)} {f(r)} 0 {large} {1 if cw else 0} {f(e[0])} {f(e[1])}"


def circle_d(c, r, cw=True):
    a = pt(c, r, 0)
    b = pt(c, r, math.pi)
    s = 1 if cw else 0
    return (f"M{f(a[0])} {f(a[1])}A{f(r)} {f(r)} 0 1 {s} {f(b[0])} {f(b[1])}"
            f"A{f(r)} {f(r)} 0 1 {s} {f(a[0])} {f(a[1])}Z")


def poly_d(points, close=True):
    d = "M" + "L".join(f"{f(x)} {f(y)}" for x, y in points)
    return d + ("Z" if close else "")


def rrect_d(x, y, w, h, r, cw=True):
    r = min(r, w / 2, h / 2)
    if cw:
        return (f"M{f(x + r)} {f(y)}H{f(x + w - r)}A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)}"
                f"V{f(y + h - r)}A{f(r)} {f(r)} 0 0 1 {f(x + w - r)} {f(y + h)}H{f(x + r)}"
                f"A{f(r)} {f(r)} 0 0 1 {f(x)} {f(y + h - r)}V{f(y + r)}A{f(r)} {f(r)} 0 0 1 {f(x + r)} {f(y)}Z")
    return (f"M{f(x + r)} {f(y)}A{f(r)} {f(r)} 0 0 0 {f(x)} {f(y + r)}V{f(y + h - r)}"
            f"A{f(r)} {f(r)} 0 0 0 {f(x + r)} {f(y + h)}H{f(x + w - r)}A{f(r)} {f(r)} 0 0 0 {f(x + w)} {f(y + h - r)}"
            f"V{f(y + r)}A{f(r)} {f(r)} 0 0 0 {f(x + w - r)} {f(y)}Z")


def rotate(points, angle_deg, c):
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(c[0] + (x - c[0]) * ca - (y - c[1]) * sa, c[1] + (x - c[0]) * sa + (y - c[1]) * ca) for x, y in points]


def clip_halfplane(poly, a, b, c):
    """Keeps the part of a convex or simple polygon where a*x + b*y + c <= 0 (Sutherland-Hodgman)."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp, fq = a * p[0] + b * p[1] + c, a * q[0] + b * q[1] + c
        if fp <= 0:
            out.append(p)
        if (fp < 0 < fq) or (fq < 0 < fp):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def segments_outside_rect(p, q, rect):
    """Parts of segment pq that lie outside the axis-aligned rect (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = rect
    dx, dy = q[0] - p[0], q[1] - p[1]
    t0, t1 = 0.0, 1.0
    for pp, qq in ((-dx, p[0] - x0), (dx, x1 - p[0]), (-dy, p[1] - y0), (dy, y1 - p[1])):
        if pp == 0:
            if qq < 0:
                return [(p, q)]
            continue
        t = qq / pp
        if pp < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 >= t1:
        return [(p, q)]
    res = []
    at = lambda t: (p[0] + t * dx, p[1] + t * dy)
    if t0 > 0:
        res.append((p, at(t0)))
    if t1 < 1:
        res.append((at(t1), q))
    return res


def thick_polyline(points, w):
    """Closed outline of a polyline stroked with width w, mitred joins and flat ends."""
    h = w / 2
    left, right = [], []
    n = len(points)
    normals = []
    for i in range(n - 1):
        (x0, y0), (x1, y1) = points[i], points[i + 1]
        L = math.hypot(x1 - x0, y1 - y0)
        normals.append((-(y1 - y0) / L, (x1 - x0) / L))
    for i in range(n):
        if i == 0:
            nx, ny = normals[0]
            s = 1
        elif i == n - 1:
            nx, ny = normals[-1]
            s = 1
        else:
            ax, ay = normals[i - 1]
            bx, by = normals[i]
            nx, ny = ax + bx, ay + by
            L = math.hypot(nx, ny)
            nx, ny = nx / L, ny / L
            s = 1 / max(nx * ax + ny * ay, 0.2)
        x, y = points[i]
        left.append((x + nx * h * s, y + ny * h * s))
        right.append((x - nx * h * s, y - ny * h * s))
    return left + right[::-1]


def orient(poly, cw=True):
    area = sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly)))
    is_cw = area > 0  # screen coordinates: positive shoelace area is clockwise
    return poly if is_cw == cw else poly[::-1]


def star4(c, r, pinch=0.28):
    """A four-pointed sparkle: points on the axes, sides drawn in toward the centre."""
    x, y = c
    k = r * pinch
    return (f"M{f(x)} {f(y - r)}Q{f(x + k)} {f(y - k)} {f(x + r)} {f(y)}"
            f"Q{f(x + k)} {f(y + k)} {f(x)} {f(y + r)}Q{f(x - k)} {f(y + k)} {f(x - r)} {f(y)}"
            f"Q{f(x - k)} {f(y - k)} {f(x)} {f(y - r)}Z")


class CircleRegion:
    """A disc minus other discs, as SVG arcs: `base` and `cuts` are (centre, radius) pairs."""

    def __init__(self, base, cuts):
        self.base, self.cuts = base, cuts

    def _inside(self, p, circ):
        return dist(p, circ[0]) < circ[1] - 1e-6

    def arcs(self):
        circles = [self.base] + self.cuts
        result = []
        for idx, (c, r) in enumerate(circles):
            angles = []
            for jdx, (c2, r2) in enumerate(circles):
                if jdx != idx:
                    angles += [ang(c, p) for p in circle_intersections(c, r, c2, r2)]
            angles = sorted(set(round(a, 9) for a in angles))
            spans = [(angles[i], angles[(i + 1) % len(angles)]) for i in range(len(angles))] if angles else [(0.0, 2 * math.pi)]
            for a0, a1 in spans:
                a1n = a1 if a1 > a0 else a1 + 2 * math.pi
                mid = pt(c, r, (a0 + a1n) / 2)
                if idx == 0:
                    keep = not any(self._inside(mid, k) for k in self.cuts)
                else:
                    keep = self._inside(mid, self.base) and not any(
                        self._inside(mid, k) for j, k in enumerate(self.cuts) if j + 1 != idx)
                if keep:
                    result.append((idx, c, r, a0, a1n))
        return result

    def fill_d(self):
        arcs = self.arcs()
        # Base arcs run clockwise; cut arcs run counter-clockwise, so the loops chain up.
        pieces = []
        for idx, c, r, a0, a1 in arcs:
            if idx == 0:
                pieces.append((pt(c, r, a0), pt(c, r, a1), c, r, a0, a1, True))
            else:
                pieces.append((pt(c, r, a1), pt(c, r, a0), c, r, a1, a0, False))
        d = ""
        used = [False] * len(pieces)
        for i in range(len(pieces)):
            if used[i]:
                continue
            start = pieces[i][0]
            d += f"M{f(start[0])} {f(start[1])}"
            j = i
            while True:
                used[j] = True
                s, e, c, r, a0, a1, cw = pieces[j]
                if dist(s, e) < 1e-6:  # a whole circle
                    mid = pt(c, r, a0 + math.pi)
                    sw = 1 if cw else 0
                    d += f"A{f(r)} {f(r)} 0 1 {sw} {f(mid[0])} {f(mid[1])}A{f(r)} {f(r)} 0 1 {sw} {f(e[0])} {f(e[1])}"
                else:
                    d += arc_to(c, r, a0, a1, cw)
                nxt = [k for k in range(len(pieces)) if not used[k] and dist(pieces[k][0], e) < 1e-4]
                if not nxt:
                    break
                j = nxt[0]
            d += "Z"
        return d

    def outline_d(self, own_cuts=0):
        """The visible arcs of the base circle and of its first `own_cuts` cuts (a crescent's
        inner edge), as open strokes; edges made by the other cuts are left open."""
        d = ""
        for idx, c, r, a0, a1 in self.arcs():
            if idx > own_cuts:
                continue
            if idx > 0:
                s = pt(c, r, a1)
                d += f"M{f(s[0])} {f(s[1])}" + arc_to(c, r, a1, a0, False)
                continue
            s = pt(c, r, a0)
            if abs(a1 - a0 - 2 * math.pi) < 1e-9:
                d += circle_d(c, r)
            else:
                d += f"M{f(s[0])} {f(s[1])}" + arc_to(c, r, a0, a1, True)
        return d


# ---------------------------------------------------------------------------------------------
# Arcs to curves: renderers approximate elliptical arcs with few curves (a half circle drawn by
# Qt's SVG renderer comes out visibly flattened), so every arc is written as cubic curves of at
# most 45 degrees each.

import re as _re

_TOKEN = _re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def _arc_curves(x1, y1, rx, ry, phi, large, sweep, x2, y2):
    if (x1, y1) == (x2, y2):
        return []
    if rx == 0 or ry == 0:
        return [("L", x2, y2)]
    rx, ry = abs(rx), abs(ry)
    cp, sp = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    x1p, y1p = cp * dx + sp * dy, -sp * dx + cp * dy
    lam = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry)
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p
    den = rx * rx * y1p * y1p + ry * ry * x1p * x1p
    coef = math.sqrt(max(num / den, 0)) if den else 0
    if large == sweep:
        coef = -coef
    cxp, cyp = coef * rx * y1p / ry, -coef * ry * x1p / rx
    cx = cp * cxp - sp * cyp + (x1 + x2) / 2
    cy = sp * cxp + cp * cyp + (y1 + y2) / 2
    th1 = math.atan2((y1p - cyp) / ry, (x1p - cxp) / rx)
    th2 = math.atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx)
    dth = th2 - th1
    if sweep and dth < 0:
        dth += 2 * math.pi
    elif not sweep and dth > 0:
        dth -= 2 * math.pi
    n = max(1, math.ceil(abs(dth) / (math.pi / 4) - 1e-9))
    step = dth / n
    k = 4 / 3 * math.tan(step / 4)
    out = []

    def point(t):
        x, y = rx * math.cos(t), ry * math.sin(t)
        return (cp * x - sp * y + cx, sp * x + cp * y + cy)

    def deriv(t):
        x, y = -rx * math.sin(t), ry * math.cos(t)
        return (cp * x - sp * y, sp * x + cp * y)

    t = th1
    for i in range(n):
        t2 = t + step
        p0, p3 = point(t), point(t2)
        d0, d3 = deriv(t), deriv(t2)
        if i == n - 1:
            p3 = (x2, y2)
        out.append(("C", p0[0] + k * d0[0], p0[1] + k * d0[1], p3[0] - k * d3[0], p3[1] - k * d3[1], p3[0], p3[1]))
        t = t2
    return out


def arcs_to_curves(d):
    toks = _TOKEN.findall(d)
    out = []
    i = 0
    cur = start = (0.0, 0.0)
    cmd = None
    while i < len(toks):
        if toks[i].isalpha():
            cmd = toks[i]
            i += 1
            if cmd in "Zz":
                out.append("Z")
                cur = start
                continue
        up = cmd.upper()
        rel = cmd.islower()
        args = [float(v) for v in toks[i:i + _ARGS[up]]]
        i += _ARGS[up]
        ox, oy = cur if rel else (0.0, 0.0)
        if up == "M":
            cur = start = (args[0] + ox, args[1] + oy)
            out.append(f"M{f(cur[0])} {f(cur[1])}")
            cmd = "l" if rel else "L"
        elif up == "L" or up == "T":
            cur = (args[0] + ox, args[1] + oy)
            out.append(f"L{f(cur[0])} {f(cur[1])}")
        elif up == "H":
            cur = (args[0] + (cur[0] if rel else 0), cur[1])
            out.append(f"H{f(cur[0])}")
        elif up == "V":
            cur = (cur[0], args[0] + (cur[1] if rel else 0))
            out.append(f"V{f(cur[1])}")
        elif up in "CSQ":
            pts = [(args[j] + ox, args[j + 1] + oy) for j in range(0, len(args), 2)]
            out.append(up + " ".join(f"{f(x)} {f(y)}" for x, y in pts))
            cur = pts[-1]
        elif up == "A":
            end = (args[5] + ox, args[6] + oy)
            for seg in _arc_curves(cur[0], cur[1], args[0], args[1], args[2], int(args[3]), int(args[4]), *end):
                if seg[0] == "L":
                    out.append(f"L{f(seg[1])} {f(seg[2])}")
                else:
                    out.append("C" + " ".join(f(v) for v in seg[1:]))
            cur = end
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# The picture


LEVELS = ("primary", "secondary", "tertiary")


class Sym:
    def __init__(self, colour="#000"):
        self.parts = []
        self.colour = colour
        self.layers = []  # (level, Sym) back to front

    def stroke(self, d, w=SW):
        self.parts.append(f'<path d="{d}" fill="none" stroke="{self.colour}" stroke-width="{f(w)}" '
                          'stroke-linecap="round" stroke-linejoin="round"/>')
        return self

    def fill(self, d, evenodd=False, soft=SOFT):
        rule = ' fill-rule="evenodd"' if evenodd else ""
        c = self.colour
        if soft > 0:
            self.parts.append(f'<path d="{d}" fill="{c}"{rule} stroke="{c}" stroke-width="{f(soft)}" '
                              'stroke-linejoin="round"/>')
        else:
            self.parts.append(f'<path d="{d}" fill="{c}"{rule}/>')
        return self

    def layer(self, level, colour):
        """A layer in front of those made before it, drawn in `colour`; draw into what it returns."""
        assert level in LEVELS
        part = Sym(colour)
        self.layers.append((level, part))
        return part

    @staticmethod
    def _paths(parts, indent):
        return ("\n" + indent).join(_re.sub(r' d="([^"]*)"', lambda m: f' d="{arcs_to_curves(m.group(1))}"', part)
                                    for part in parts)

    def svg(self):
        body = self._paths(self.parts, "  ")
        if self.layers:
            body += '\n  <g id="layers" display="none">'
            for level, part in self.layers:
                body += f'\n    <g class="{level}">\n      ' + self._paths(part.parts, "      ") + "\n    </g>"
            body += "\n  </g>"
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n  '
                + body + "\n</svg>\n")


SYMBOLS = {}


def symbol(*names):
    def deco(fn):
        for n in names:
            SYMBOLS[n] = (fn, n)
        return fn
    return deco


# ---------------------------------------------------------------------------------------------
# Clouds and weather

class Cloud:
    """A cloud: a flat bottom with round ends and two bumps on top, given by its box."""

    def __init__(self, x, y, w, h):
        s = h / 13.0
        sx = w / 20.0
        self.left = ((x + 3.6 * sx, y + 9.4 * s), 3.6 * s)
        self.top = ((x + 9.6 * sx, y + 6.0 * s), 6.0 * s)
        self.right = ((x + 15.6 * sx, y + 8.6 * s), 4.4 * s)
        self.bottom = y + 13 * s

    def d(self):
        (cl, rl), (ct, rt), (cr, rr) = self.left, self.top, self.right
        p1 = min(circle_intersections(cl, rl, ct, rt), key=lambda p: p[1])
        p2 = min(circle_intersections(ct, rt, cr, rr), key=lambda p: p[1])
        start = (cl[0], self.bottom)
        end = (cr[0], self.bottom)
        return (f"M{f(start[0])} {f(start[1])}" + arc_to(cl, rl, math.pi / 2, ang(cl, p1))
                + arc_to(ct, rt, ang(ct, p1), ang(ct, p2)) + arc_to(cr, rr, ang(cr, p2), math.pi / 2)
                + f"H{f(start[0])}Z")

    def circles(self, grow=0.0):
        return [(c, r + grow) for c, r in (self.left, self.top, self.right)]


def draw_cloud(s, cloud, filled):
    if filled:
        s.fill(cloud.d())
    else:
        s.stroke(cloud.d())


def cloud_layer(s, cloud):
    """The cloud as the symbol's primary layer, in front of what was layered before it."""
    s.layer("primary", CLOUD).fill(cloud.d())


def sun_rays(s, c, r0, r1, angles_deg, w=SW):
    d = ""
    for a in angles_deg:
        p = pt(c, r0, math.radians(a))
        q = pt(c, r1, math.radians(a))
        d += f"M{f(p[0])} {f(p[1])}L{f(q[0])} {f(q[1])}"
    s.stroke(d, w)


@symbol("sun.max", "sun.max.fill")
def sun_max(name):
    s = Sym()
    c = (12, 12)
    if name.endswith(".fill"):
        s.fill(circle_d(c, 4.6))
    else:
        s.stroke(circle_d(c, 4.2))
    sun_rays(s, c, 7.3, 10, range(0, 360, 45))
    if name.endswith(".fill"):
        sun = s.layer("primary", SUN)
        sun.fill(circle_d(c, 4.6))
        sun_rays(sun, c, 7.3, 10, range(0, 360, 45))
    return s


def crescent(c, r, cut_c, cut_r):
    return CircleRegion((c, r), [(cut_c, cut_r)])


@symbol("moon.stars", "moon.stars.fill")
def moon_stars(name):
    s = Sym()
    moon = crescent((10, 13.5), 8, (15.2, 8.6), 7.2)
    if name.endswith(".fill"):
        s.fill(moon.fill_d())
        s.fill(star4((17.5, 4.2), 2.6), soft=0.4)
        s.fill(star4((20.6, 10.8), 1.7), soft=0.4)
        s.layer("primary", MOON).fill(moon.fill_d())
        stars = s.layer("secondary", MOON)
        stars.fill(star4((17.5, 4.2), 2.6), soft=0.4)
        stars.fill(star4((20.6, 10.8), 1.7), soft=0.4)
    else:
        s.stroke(moon.fill_d())
        s.fill(star4((17.5, 4.2), 2.6), soft=0.4)
        s.fill(star4((20.6, 10.8), 1.7), soft=0.4)
    return s


@symbol("cloud", "cloud.fill")
def cloud_plain(name):
    s = Sym()
    cloud = Cloud(2, 5.5, 20, 13)
    draw_cloud(s, cloud, name.endswith(".fill"))
    if name.endswith(".fill"):
        cloud_layer(s, cloud)
    return s


@symbol("cloud.sun", "cloud.sun.fill")
def cloud_sun(name):
    s = Sym()
    filled = name.endswith(".fill")
    cloud = Cloud(1.5, 8.5, 17, 11.2)
    draw_cloud(s, cloud, filled)
    sc, sr = (15.2, 8.8), 3.7
    grow = GAP + (0 if filled else SW / 2)
    region = CircleRegion((sc, sr), cloud.circles(grow))
    if filled:
        s.fill(region.fill_d())
    else:
        s.stroke(region.outline_d())
    sun_rays(s, sc, sr + 2.0, sr + 3.8, (-150, -105, -60, -15, 30))
    if filled:
        sun = s.layer("secondary", SUN)
        sun.fill(circle_d(sc, sr))
        sun_rays(sun, sc, sr + 2.0, sr + 3.8, (-150, -105, -60, -15, 30))
        cloud_layer(s, cloud)
    return s


@symbol("cloud.moon", "cloud.moon.fill")
def cloud_moon(name):
    s = Sym()
    filled = name.endswith(".fill")
    cloud = Cloud(1.5, 9.5, 17, 11.2)
    draw_cloud(s, cloud, filled)
    grow = GAP + (0 if filled else SW / 2)
    mc, mr = (15.8, 8.6), 6.2
    region = CircleRegion((mc, mr), [((20.4, 4.4), 5.4)] + cloud.circles(grow))
    if filled:
        s.fill(region.fill_d())
        s.layer("secondary", MOON).fill(crescent(mc, mr, (20.4, 4.4), 5.4).fill_d())
        cloud_layer(s, cloud)
    else:
        s.stroke(region.outline_d(own_cuts=1))
    return s


def upper_cloud(s, filled):
    cloud = Cloud(2, 2.5, 20, 12.5)
    draw_cloud(s, cloud, filled)
    return cloud


@symbol("cloud.fog", "cloud.fog.fill")
def cloud_fog(name):
    s = Sym()
    cloud = upper_cloud(s, name.endswith(".fill"))
    s.stroke("M4 18.4H16M8 21.6H20")
    if name.endswith(".fill"):
        cloud_layer(s, cloud)
        s.layer("secondary", FOG).stroke("M4 18.4H16M8 21.6H20")
    return s


@symbol("cloud.drizzle", "cloud.drizzle.fill")
def cloud_drizzle(name):
    s = Sym()
    cloud = upper_cloud(s, name.endswith(".fill"))
    d = ""
    for x, y in ((7, 18), (12, 18), (17, 18), (5.6, 21.4), (10.6, 21.4), (15.6, 21.4)):
        d += f"M{f(x)} {f(y)}l-0.35 0.9"
    s.stroke(d)
    if name.endswith(".fill"):
        cloud_layer(s, cloud)
        s.layer("secondary", RAIN).stroke(d)
    return s


@symbol("cloud.rain", "cloud.rain.fill")
def cloud_rain(name):
    s = Sym()
    cloud = upper_cloud(s, name.endswith(".fill"))
    d = ""
    for x in (7.5, 12, 16.5):
        d += f"M{f(x)} 18l-1.2 3.6"
    s.stroke(d)
    if name.endswith(".fill"):
        cloud_layer(s, cloud)
        s.layer("secondary", RAIN).stroke(d)
    return s


@symbol("cloud.heavyrain", "cloud.heavyrain.fill")
def cloud_heavyrain(name):
    s = Sym()
    cloud = upper_cloud(s, name.endswith(".fill"))
    d = ""
    for x in (5.5, 9.5, 13.5, 17.5):
        d += f"M{f(x + 1)} 17.6l-1.7 5"
    s.stroke(d)
    if name.endswith(".fill"):
        cloud_layer(s, cloud)
        s.layer("secondary", RAIN).stroke(d)
    return s


@symbol("cloud.snow", "cloud.snow.fill")
def cloud_snow(name):
    s = Sym()
    cloud = upper_cloud(s, name.endswith(".fill"))
    flakes = []
    for x, y in ((7, 18.6), (12, 20.8), (17, 18.6)):
        d = ""
        for a in (90, 30, -30):
            p = pt((x, y), 1.6, math.radians(a))
            q = pt((x, y), -1.6, math.radians(a))
            d += f"M{f(p[0])} {f(p[1])}L{f(q[0])} {f(q[1])}"
        s.stroke(d, 1.2)
        flakes.append(d)
    if name.endswith(".fill"):
        cloud_layer(s, cloud)
        snow = s.layer("secondary", SNOW)
        for d in flakes:
            snow.stroke(d, 1.2)
    return s


@symbol("cloud.bolt.rain", "cloud.bolt.rain.fill")
def cloud_bolt_rain(name):
    s = Sym()
    cloud = upper_cloud(s, name.endswith(".fill"))
    bolt = "M12.9 16.6L9.4 20.2H12L10.9 23.2L14.9 19H12.3L13.6 16.6Z"
    rain = "M7.2 17.6l-1.1 3.4M18.2 17.6l-1.1 3.4"
    s.fill(bolt, soft=0.5)
    s.stroke(rain)
    if name.endswith(".fill"):
        cloud_layer(s, cloud)
        s.layer("secondary", BOLT).fill(bolt, soft=0.5)
        s.layer("tertiary", RAIN).stroke(rain)
    return s


# ---------------------------------------------------------------------------------------------
# Transport and media


def tri(points, filled, s):
    if filled:
        s.fill(poly_d(points), soft=1.4)
    else:
        s.stroke(poly_d(points))


@symbol("play", "play.fill")
def play(name):
    s = Sym()
    tri([(7.2, 4.6), (7.2, 19.4), (19.4, 12)], name.endswith(".fill"), s)
    return s


@symbol("pause", "pause.fill")
def pause(name):
    s = Sym()
    if name.endswith(".fill"):
        s.fill(rrect_d(5.6, 4, 4.6, 16, 1.4), soft=0)
        s.fill(rrect_d(13.8, 4, 4.6, 16, 1.4), soft=0)
    else:
        s.stroke("M8 5V19M16 5V19", 2.4)
    return s


def end_pair(name, forward):
    """A triangle against a bar: the bar on the right for forward, on the left for backward."""
    s = Sym()
    filled = name.endswith(".fill")
    pts = [(5, 5), (5, 19), (15.6, 12)]
    bar_x = 17.2
    if not forward:
        pts = [(24 - x, y) for x, y in pts]
        bar_x = 24 - bar_x - 3.2
    if filled:
        s.fill(rrect_d(bar_x, 4.6, 3.2, 14.8, 1.2), soft=0)
    else:
        x = bar_x + 1.6
        s.stroke(f"M{f(x)} 5.2V18.8")
    tri(pts, filled, s)
    return s


@symbol("forward.end", "forward.end.fill")
def forward_end(name):
    return end_pair(name, True)


@symbol("backward.end", "backward.end.fill")
def backward_end(name):
    return end_pair(name, False)


@symbol("forward.fill")
def forward_fill(name):
    s = Sym()
    s.fill(poly_d([(2.8, 6), (2.8, 18), (11.6, 12)]), soft=1.2)
    s.fill(poly_d([(12.2, 6), (12.2, 18), (21, 12)]), soft=1.2)
    return s


@symbol("backward.fill")
def backward_fill(name):
    s = Sym()
    s.fill(poly_d([(21.2, 6), (21.2, 18), (12.4, 12)]), soft=1.2)
    s.fill(poly_d([(11.8, 6), (11.8, 18), (3, 12)]), soft=1.2)
    return s


@symbol("music.note")
def music_note(name):
    s = Sym()
    # note head: a tilted ellipse
    cx, cy, rx, ry, a = 8.6, 17.6, 3.6, 2.7, math.radians(-22)
    pts = [(cx + rx * math.cos(t) * math.cos(a) - ry * math.sin(t) * math.sin(a),
            cy + rx * math.cos(t) * math.sin(a) + ry * math.sin(t) * math.cos(a))
           for t in [i * 2 * math.pi / 48 for i in range(48)]]
    s.fill(poly_d(pts), soft=0)
    s.fill(poly_d([(10.9, 17.2), (10.9, 3), (12.7, 3), (12.7, 17.2)]), soft=0.4)
    s.fill("M12.3 3C13.4 6.2 18.6 6.4 18.2 11.6C17.9 9.2 15 8.6 12.3 8.6Z", soft=0.4)
    return s


@symbol("bolt.fill")
def bolt_fill(name):
    s = Sym()
    s.fill("M14 2.2L5 13.4H11.3L9.8 21.8L19 10.4H12.8L14.4 2.2Z", soft=0.9)
    return s


@symbol("shuffle")
def shuffle(name):
    s = Sym()
    s.stroke("M3 7H6.5C11.5 7 12.5 17 17.5 17H20.5"
             "M3 17H6.5C8.4 17 9.6 15.6 10.6 14"
             "M13.4 10C14.4 8.4 15.6 7 17.5 7H20.5"
             "M18 4.5L20.6 7L18 9.5M18 14.5L20.6 17L18 19.5")
    return s


# ---------------------------------------------------------------------------------------------
# Arrows, marks and simple shapes


@symbol("arrow.down")
def arrow_down(name):
    return Sym().stroke("M12 3.5V20.2M5.6 13.8L12 20.2L18.4 13.8")


@symbol("arrow.up")
def arrow_up(name):
    return Sym().stroke("M12 20.5V3.8M5.6 10.2L12 3.8L18.4 10.2")


@symbol("arrow.up.arrow.down")
def arrow_up_arrow_down(name):
    return Sym().stroke("M8 20V4M4 8L8 4L12 8M16 4V20M12 16L16 20L20 16")


def solid_arrow(down=True):
    """A solid arrow polygon for knocking out of a disc, pointing down (or up), centred at 12, 12."""
    pts = [(10.9, 6.2), (13.1, 6.2), (13.1, 12.6), (16.2, 9.6), (17.7, 11.1), (12, 16.8),
           (6.3, 11.1), (7.8, 9.6), (10.9, 12.6)]
    pts = [(x, y + 0.5) for x, y in pts]
    if not down:
        pts = [(x, 24 - y) for x, y in pts]
    return pts


@symbol("arrow.down.circle")
def arrow_down_circle(name):
    return Sym().stroke(circle_d((12, 12), 9.6)).stroke("M12 6.6V16.8M7.8 12.6L12 16.8L16.2 12.6")


@symbol("arrow.down.circle.fill", "arrow.up.circle.fill")
def arrow_circle_fill(name):
    s = Sym()
    s.fill(circle_d((12, 12), 10.4) + poly_d(orient(solid_arrow("down" in name), cw=False)), soft=0)
    return s


@symbol("arrow.up.left.and.arrow.down.right")
def arrow_expand(name):
    return Sym().stroke("M4 4L10.2 10.2M4 10V4H10M20 20L13.8 13.8M20 14V20H14")


@symbol("arrow.counterclockwise")
def arrow_ccw(name):
    s = Sym()
    c, r = (12, 12.6), 8
    start = math.radians(200)
    top = math.radians(268)
    p0 = pt(c, r, top)
    # from the top, round the right side and the bottom, back up to the left
    d = f"M{f(p0[0])} {f(p0[1])}" + arc_to(c, r, top, start, True)
    s.stroke(d)
    s.stroke(f"M{f(p0[0] + 2.6)} {f(p0[1] - 2.8)}L{f(p0[0])} {f(p0[1])}L{f(p0[0] + 2.6)} {f(p0[1] + 2.8)}")
    return s


@symbol("arrowtriangle.left.fill")
def arrowtriangle_left_fill(name):
    return Sym().fill(poly_d([(4.6, 12), (18.6, 4.4), (18.6, 19.6)]), soft=1.6)


@symbol("triangle")
def triangle(name):
    return Sym().stroke(poly_d([(12, 3.6), (21.2, 19.6), (2.8, 19.6)]))


@symbol("location.fill")
def location_fill(name):
    return Sym().fill(poly_d([(20.4, 3.6), (3.4, 11.2), (11.6, 12.4), (12.8, 20.6)]), soft=1.4)


@symbol("location.north.fill")
def location_north_fill(name):
    return Sym().fill(poly_d([(12, 2.4), (19.4, 20.8), (12, 16.8), (4.6, 20.8)]), soft=1.2)


@symbol("xmark")
def xmark(name):
    return Sym().stroke("M5.5 5.5L18.5 18.5M18.5 5.5L5.5 18.5")


@symbol("plus")
def plus(name):
    return Sym().stroke("M12 4.2V19.8M4.2 12H19.8")


@symbol("checkmark")
def checkmark(name):
    return Sym().stroke("M4.6 12.6L9.6 17.4L19.4 6.4")


@symbol("checkmark.circle.fill")
def checkmark_circle_fill(name):
    check = thick_polyline([(7.2, 12.4), (10.6, 15.6), (16.9, 8.6)], 2.3)
    return Sym().fill(circle_d((12, 12), 10.4) + poly_d(orient(check, cw=False)), soft=0)


@symbol("chevron.up.chevron.down")
def chevrons(name):
    return Sym().stroke("M7.5 9.2L12 4.8L16.5 9.2M7.5 14.8L12 19.2L16.5 14.8")


@symbol("ellipsis")
def ellipsis(name):
    s = Sym()
    for x in (5.4, 12, 18.6):
        s.fill(circle_d((x, 12), 1.9), soft=0)
    return s


@symbol("sparkles")
def sparkles(name):
    s = Sym()
    s.fill(star4((9.6, 13.6), 7.6, 0.22), soft=0.6)
    s.fill(star4((18.2, 5.4), 3.4, 0.24), soft=0.4)
    s.fill(star4((18.6, 18.2), 2.4, 0.26), soft=0.4)
    return s


@symbol("square.grid.2x2", "square.grid.2x2.fill")
def square_grid(name):
    s = Sym()
    for x in (3, 13.4):
        for y in (3, 13.4):
            if name.endswith(".fill"):
                s.fill(rrect_d(x - 0.4, y - 0.4, 8.4, 8.4, 2.2), soft=0)
            else:
                s.stroke(rrect_d(x, y, 7.6, 7.6, 1.9))
    return s


@symbol("app")
def app(name):
    return Sym().stroke(rrect_d(3.6, 3.6, 16.8, 16.8, 4.4))


@symbol("dot.radiowaves.left.and.right")
def radiowaves(name):
    s = Sym()
    c = (12, 12)
    s.fill(circle_d(c, 2), soft=0)
    d = ""
    for r in (5.2, 9):
        for mid in (0, math.pi):
            a0, a1 = mid - math.radians(42), mid + math.radians(42)
            p = pt(c, r, a0)
            d += f"M{f(p[0])} {f(p[1])}" + arc_to(c, r, a0, a1, True)
    s.stroke(d)
    return s


@symbol("wifi")
def wifi(name):
    s = Sym()
    c = (12, 19.4)
    s.fill(circle_d((12, 18.4), 1.7), soft=0)
    d = ""
    for r in (5, 9.2, 13.4):
        a0, a1 = math.radians(-90 - 44), math.radians(-90 + 44)
        p = pt(c, r, a0)
        d += f"M{f(p[0])} {f(p[1])}" + arc_to(c, r, a0, a1, True)
    s.stroke(d)
    return s


@symbol("airplane")
def airplane(name):
    top = [(21.6, 12), (20.6, 11), (14.6, 10.9), (9.6, 3.4), (7.9, 3.4), (10.9, 10.9),
           (5.6, 10.9), (3.9, 7.7), (2.5, 7.7), (3.4, 12)]
    bottom = [(x, 24 - y) for x, y in reversed(top[1:-1])]
    return Sym().fill(poly_d(top + bottom), soft=1.0)


# ---------------------------------------------------------------------------------------------
# Things


@symbol("clock")
def clock(name):
    return Sym().stroke(circle_d((12, 12), 9.4)).stroke("M12 6.6V12L15.6 14.4")


def calendar_page(s, x, y, w, h, cut=None):
    """A calendar sheet; `cut` = (centre, radius) leaves room for a badge at the corner."""
    r = 2.6
    if cut is None:
        s.stroke(rrect_d(x, y, w, h, r))
        right, bottom = x + w, y + h
    else:
        (cx, cy), cr = cut
        right, bottom = x + w, y + h
        ey = cy - math.sqrt(max(cr * cr - (right - cx) ** 2, 0))
        ex = cx - math.sqrt(max(cr * cr - (bottom - cy) ** 2, 0))
        s.stroke(f"M{f(right)} {f(ey)}V{f(y + r)}A{f(r)} {f(r)} 0 0 0 {f(right - r)} {f(y)}H{f(x + r)}"
                 f"A{f(r)} {f(r)} 0 0 0 {f(x)} {f(y + r)}V{f(bottom - r)}A{f(r)} {f(r)} 0 0 0 {f(x + r)} {f(bottom)}"
                 f"H{f(ex)}")
    s.stroke(f"M{f(x)} {f(y + 4.6)}H{f(right)}")
    return right, bottom


@symbol("calendar")
def calendar(name):
    s = Sym()
    calendar_page(s, 3, 4.4, 18, 16.6)
    s.stroke("M8 2.6V5.6M16 2.6V5.6")
    for row, y in enumerate((12.6, 16.6)):
        for x in (7.2, 10.4, 13.6, 16.8):
            if row == 1 and x > 14:
                continue
            s.fill(rrect_d(x - 0.9, y - 0.9, 1.8, 1.8, 0.5), soft=0)
    return s


@symbol("calendar.badge.clock")
def calendar_badge_clock(name):
    s = Sym()
    bc, br = (17.2, 17.2), 5.6
    calendar_page(s, 2, 3.6, 16, 14.6, cut=(bc, br + GAP + SW / 2))
    s.stroke("M6.4 2V4.8M13.6 2V4.8")
    for x in (6.4, 9.6):
        s.fill(rrect_d(x - 0.9, 11.6 - 0.9, 1.8, 1.8, 0.5), soft=0)
    s.fill(rrect_d(6.4 - 0.9, 14.8 - 0.9, 1.8, 1.8, 0.5), soft=0)
    s.stroke(circle_d(bc, br)).stroke(f"M{f(bc[0])} {f(bc[1] - 3)}V{f(bc[1])}H{f(bc[0] + 2.2)}", 1.5)
    return s


@symbol("cpu")
def cpu(name):
    s = Sym()
    s.stroke(rrect_d(6, 6, 12, 12, 2.2))
    s.fill(rrect_d(9.4, 9.4, 5.2, 5.2, 1), soft=0)
    d = ""
    for t in (9, 12, 15):
        d += f"M{f(t)} 2.6V5.2M{f(t)} 18.8V21.4M2.6 {f(t)}H5.2M18.8 {f(t)}H21.4"
    s.stroke(d, 1.6)
    return s


@symbol("memorychip")
def memorychip(name):
    s = Sym()
    s.stroke(rrect_d(2.6, 6, 18.8, 9.8, 1.6))
    for x in (5.6, 10.2, 14.8):
        s.fill(rrect_d(x, 8.6, 3.6, 3.8, 0.6), soft=0)
    d = ""
    for x in (4.6, 6.9, 9.2, 14.8, 17.1, 19.4):
        d += f"M{f(x)} 16.8V19"
    s.stroke(d, 1.4)
    return s


@symbol("internaldrive", "internaldrive.fill")
def internaldrive(name):
    s = Sym()
    if name.endswith(".fill"):
        slot = rrect_d(5.2, 13.6, 7.6, 1.9, 0.95, cw=False)
        led = circle_d((17.4, 14.55), 1.25, cw=False)
        s.fill(rrect_d(2.2, 6, 19.6, 12.6, 3) + slot + led, soft=0)
    else:
        s.stroke(rrect_d(2.6, 6.4, 18.8, 11.8, 2.8))
        s.stroke("M6 14.2H11.8")
        s.fill(circle_d((17.4, 14.2), 1.25), soft=0)
    return s


@symbol("battery.75percent")
def battery_75(name):
    s = Sym()
    x, y, w, h = 1.8, 6.6, 18.6, 10.8
    s.stroke(rrect_d(x, y, w, h, 3))
    s.fill(rrect_d(21.4, 9.9, 1.8, 4.2, 0.9), soft=0)
    inner = w - 2 * 2.6
    s.fill(rrect_d(x + 2.6, y + 2.6, inner * 0.75, h - 5.2, 1.2), soft=0)
    return s


@symbol("chart.bar")
def chart_bar(name):
    s = Sym()
    s.stroke(rrect_d(3.4, 13, 4.4, 7.6, 1.2))
    s.stroke(rrect_d(9.8, 8.2, 4.4, 12.4, 1.2))
    s.stroke(rrect_d(16.2, 3.4, 4.4, 17.2, 1.2))
    return s


def photo_frame(s, x, y, w, h, cut=None):
    r = 2.6
    if cut is None:
        s.stroke(rrect_d(x, y, w, h, r))
    else:
        (cx, cy), cr = cut
        right, bottom = x + w, y + h
        ey = cy - math.sqrt(max(cr * cr - (right - cx) ** 2, 0))
        ex = cx - math.sqrt(max(cr * cr - (bottom - cy) ** 2, 0))
        s.stroke(f"M{f(right)} {f(ey)}V{f(y + r)}A{f(r)} {f(r)} 0 0 0 {f(right - r)} {f(y)}H{f(x + r)}"
                 f"A{f(r)} {f(r)} 0 0 0 {f(x)} {f(y + r)}V{f(y + h - r)}A{f(r)} {f(r)} 0 0 0 {f(x + r)} {f(bottom)}"
                 f"H{f(ex)}")


def photo_scene(s, x, y, w, h, right_limit=None):
    """A sun and two hills inside a frame at (x, y, w, h)."""
    s.fill(circle_d((x + w * 0.3, y + h * 0.32), min(w, h) * 0.11), soft=0)
    pts = [(x + 1, y + h - 1.6), (x + w * 0.36, y + h * 0.5), (x + w * 0.58, y + h * 0.74),
           (x + w * 0.74, y + h * 0.55), (x + w - 1, y + h - 2)]
    if right_limit is not None:
        pts = [p for p in pts if p[0] <= right_limit]
    s.stroke(poly_d(pts, close=False))


@symbol("photo")
def photo(name):
    s = Sym()
    photo_frame(s, 2.4, 4.2, 19.2, 15.6)
    photo_scene(s, 2.4, 4.2, 19.2, 15.6)
    return s


@symbol("timer")
def timer(name):
    s = Sym()
    c, r = (12, 13.2), 8.2
    s.stroke(circle_d(c, r))
    s.stroke("M9.6 2.6H14.4M12 2.8V5")
    s.stroke("M18.6 5.4L19.8 6.6", 1.6)
    s.stroke(f"M12 13.2L{f(12 + 3.4)} {f(13.2 - 3.4)}")
    s.fill(circle_d(c, 1.3), soft=0)
    return s


@symbol("checklist")
def checklist(name):
    s = Sym()
    d = ""
    for y in (5.6, 12, 18.4):
        d += f"M2.8 {f(y)}L4.4 {f(y + 1.6)}L7.6 {f(y - 1.8)}"
    s.stroke(d, 1.7)
    s.stroke("M11 5.8H21M11 12.2H21M11 18.6H21")
    return s


@symbol("hourglass")
def hourglass(name):
    s = Sym()
    s.stroke("M5.6 2.8H18.4M5.6 21.2H18.4")
    s.stroke("M7.2 3C7.2 8 10.9 9.6 10.9 12C10.9 14.4 7.2 16 7.2 21"
             "M16.8 3C16.8 8 13.1 9.6 13.1 12C13.1 14.4 16.8 16 16.8 21")
    s.fill("M9 19.6C9.6 17.8 11 16.8 12 16.2C13 16.8 14.4 17.8 15 19.6Z", soft=0.6)
    s.fill("M9.6 7.2H14.4C13.9 8.2 12.8 9 12 9.6C11.2 9 10.1 8.2 9.6 7.2Z", soft=0.6)
    return s


@symbol("quote.opening")
def quote_opening(name):
    s = Sym()
    for x in (3.2, 13.2):
        cx, cy = x + 3.6, 15.4
        s.fill(circle_d((cx, cy), 3.4), soft=0)
        s.fill(f"M{f(cx - 3.4)} {f(cy)}C{f(cx - 3.6)} {f(cy - 5.6)} {f(cx - 1)} {f(cy - 9)} {f(cx + 3.4)} {f(cy - 10.2)}"
               f"L{f(cx + 3.6)} {f(cy - 8.6)}C{f(cx + 0.6)} {f(cy - 7.4)} {f(cx - 0.8)} {f(cy - 4.8)} {f(cx)} {f(cy - 3.4)}Z",
               soft=0.3)
    return s


@symbol("headphones")
def headphones(name):
    s = Sym()
    s.stroke("M3.8 15.6V12.4A8.2 8.2 0 0 1 20.2 12.4V15.6")
    s.stroke(rrect_d(2.8, 13.2, 4.8, 7.8, 2.2))
    s.stroke(rrect_d(16.4, 13.2, 4.8, 7.8, 2.2))
    return s


@symbol("laptopcomputer")
def laptopcomputer(name):
    s = Sym()
    s.stroke(rrect_d(4.4, 4.6, 15.2, 10.8, 1.8))
    s.stroke("M1.8 18.6H22.2")
    return s


@symbol("airpodspro")
def airpodspro(name):
    s = Sym()
    for side in (-1, 1):
        # one earbud: a round body with its stem running down on the inner side, the soft ear
        # tip on the outer side
        c, r = (12 + side * 5.8, 8.6), 3.5
        inner, outer = c[0] - side * 0.7, c[0] - side * 3.1
        y_inner = c[1] + math.sqrt(r * r - (inner - c[0]) ** 2)
        y_outer = c[1] + math.sqrt(r * r - (outer - c[0]) ** 2)
        sweep = 1 if side < 0 else 0
        s.stroke(f"M{f(outer)} {f(y_outer)}V19.2A1.2 1.2 0 0 {sweep} {f(inner)} 19.2V{f(y_inner)}"
                 f"A{f(r)} {f(r)} 0 1 {sweep} {f(outer)} {f(y_outer)}Z")
        tip = pt(c, r + 1.1, math.radians(-90 + side * 62))
        s.fill(circle_d(tip, 1.4), soft=0)
    return s


@symbol("keyboard")
def keyboard(name):
    s = Sym()
    s.stroke(rrect_d(1.8, 5.6, 20.4, 12.8, 2.6))
    for row, y in enumerate((9.2, 12.2)):
        for i in range(6):
            x = 5 + i * 2.8 + (row * 1.0)
            if row == 1 and i == 5:
                continue
            s.fill(rrect_d(x - 0.8, y - 0.7, 1.6, 1.4, 0.4), soft=0)
    s.stroke("M8 15.4H16", 1.5)
    return s


@symbol("magicmouse")
def magicmouse(name):
    s = Sym()
    s.stroke(rrect_d(6.6, 2.6, 10.8, 18.8, 5.4))
    s.stroke("M12 5.6V8.8", 1.5)
    return s


@symbol("gamecontroller")
def gamecontroller(name):
    s = Sym()
    s.stroke("M7 6.4H17C20.4 6.4 22 11 22.2 15.2C22.4 18.2 20 19.4 18.2 17.8L16.2 15.6H7.8L5.8 17.8"
             "C4 19.4 1.6 18.2 1.8 15.2C2 11 3.6 6.4 7 6.4Z")
    s.stroke("M7.2 9.2V13.2M5.2 11.2H9.2", 1.6)
    s.fill(circle_d((16.4, 9.9), 1.1), soft=0)
    s.fill(circle_d((18.4, 12.2), 1.1), soft=0)
    return s


@symbol("hifispeaker")
def hifispeaker(name):
    s = Sym()
    s.stroke(rrect_d(5, 2.4, 14, 19.2, 2.8))
    s.fill(circle_d((12, 7.2), 1.8), soft=0)
    s.stroke(circle_d((12, 14.6), 3.8))
    return s


@symbol("macwindow")
def macwindow(name):
    s = Sym()
    s.stroke(rrect_d(2.4, 4, 19.2, 16, 2.6))
    s.stroke("M2.6 8.8H21.4")
    for x in (5.4, 7.9, 10.4):
        s.fill(circle_d((x, 6.45), 0.85), soft=0)
    return s


@symbol("desktopcomputer")
def desktopcomputer(name):
    s = Sym()
    s.stroke(rrect_d(2.2, 3.4, 19.6, 13.4, 2.2))
    s.stroke("M2.4 13.4H21.6")
    s.stroke("M10 17V20.4M14 17V20.4M7.6 20.6H16.4")
    return s


@symbol("trash")
def trash(name):
    s = Sym()
    s.stroke("M3.4 6H20.6")
    s.stroke("M9 6V4.4Q9 3 10.4 3H13.6Q15 3 15 4.4V6")
    s.stroke("M5.6 6.2L6.8 19.4Q7 21 8.6 21H15.4Q17 21 17.2 19.4L18.4 6.2")
    s.stroke("M10 9.6L10.3 17.4M14 9.6L13.7 17.4", 1.5)
    return s


@symbol("folder")
def folder(name):
    s = Sym()
    s.stroke("M2.6 7Q2.6 4.8 4.8 4.8H9.4L11.6 7.2H19.2Q21.4 7.2 21.4 9.4V17.8Q21.4 20 19.2 20H4.8"
             "Q2.6 20 2.6 17.8Z")
    s.stroke("M2.8 10.2H21.2")
    return s


@symbol("globe")
def globe(name):
    s = Sym()
    c, r = (12, 12), 9.6
    s.stroke(circle_d(c, r))
    s.stroke(f"M12 2.4A4.4 9.6 0 0 1 12 21.6A4.4 9.6 0 0 1 12 2.4Z")
    s.stroke("M12 2.6V21.4M2.6 12H21.4", 1.4)
    for dy in (-5.2, 5.2):
        hx = math.sqrt(r * r - dy * dy) - 0.6
        s.stroke(f"M{f(12 - hx)} {f(12 + dy)}H{f(12 + hx)}", 1.4)
    return s


def gear_outline(c, r_out, r_in, teeth, tooth_frac=0.5):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        half = step * tooth_frac / 2
        slope = step * 0.1
        pts += [pt(c, r_in, a - half - slope), pt(c, r_out, a - half + slope * 0.2),
                pt(c, r_out, a + half - slope * 0.2), pt(c, r_in, a + half + slope)]
    return pts


@symbol("gearshape", "gearshape.fill")
def gearshape(name):
    s = Sym()
    c = (12, 12)
    pts = gear_outline(c, 10.2, 7.6, 8, 0.46)
    if name.endswith(".fill"):
        s.fill(poly_d(orient(pts)) + circle_d(c, 3.2, cw=False), soft=1.0)
    else:
        s.stroke(poly_d(pts))
        s.stroke(circle_d(c, 3.2))
    return s


@symbol("pin", "pin.fill")
def pin(name):
    s = Sym()
    body = [(8.6, 2.8), (15.4, 2.8), (14.6, 4.2), (14.6, 9.4), (17.6, 13.4), (6.4, 13.4), (9.4, 9.4), (9.4, 4.2)]
    if name.endswith(".fill"):
        s.fill(poly_d(body), soft=1.4)
    else:
        s.stroke(poly_d(body))
    s.stroke("M12 13.6V21.4")
    return s


@symbol("checkmark.seal")
def checkmark_seal(name):
    s = Sym()
    c = (12, 12)
    n = 12
    d = ""
    pts = []
    for i in range(n):
        a = i * 2 * math.pi / n - math.pi / 2
        pts.append((pt(c, 9.9, a), pt(c, 8.2, a + math.pi / n)))
    first = pts[0][0]
    d = f"M{f(first[0])} {f(first[1])}"
    for i in range(n):
        valley = pts[i][1]
        nxt = pts[(i + 1) % n][0]
        d += f"Q{f(valley[0])} {f(valley[1])} {f(nxt[0])} {f(nxt[1])}"
    s.stroke(d + "Z")
    s.stroke("M8.2 12.2L10.9 14.8L15.9 9.4")
    return s


# ---------------------------------------------------------------------------------------------
# Hands, figures and layered pictures


def rrect_points(x, y, w, h, r, n=5):
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(n + 1):
            pts.append(pt((cx, cy), r, math.radians(a0 + 90 * i / n)))
    return pts


def outline_behind(s, poly, front, width=SW):
    """Strokes a closed polygon except where it passes behind the rect `front` (x0, y0, x1, y1)."""
    g = GAP + width / 2 + width / 2
    rect = (front[0] - g, front[1] - g, front[2] + g, front[3] + g)
    d = ""
    pieces = []
    for i in range(len(poly)):
        for a, b in segments_outside_rect(poly[i], poly[(i + 1) % len(poly)], rect):
            pieces.append((a, b))
    # join touching pieces into polylines
    lines = []
    for a, b in pieces:
        if lines and dist(lines[-1][-1], a) < 1e-6:
            lines[-1].append(b)
        else:
            lines.append([a, b])
    if len(lines) > 1 and dist(lines[-1][-1], lines[0][0]) < 1e-6:
        lines[0] = lines[-1][:-1] + lines[0]
        lines.pop()
    for line in lines:
        d += poly_d(line, close=False)
    s.stroke(d, width)


def fill_behind(s, poly, front):
    """Fills a convex polygon except where it passes behind the rect `front` (x0, y0, x1, y1)."""
    g = GAP
    x0, y0 = front[0] - g, front[1] - g
    d = ""
    for piece in (clip_halfplane(poly, 0, 1, -y0), clip_halfplane(poly, 1, 0, -x0)):
        if len(piece) >= 3:
            d += poly_d(orient(piece))
    s.fill(d, soft=0)


def layered_rects(name, scene):
    s = Sym()
    filled = name.endswith(".fill")
    fx, fy, fw, fh = 7.8, 9.2, 14, 10.8
    back = rotate(rrect_points(2.2, 3.8, 14, 10.8, 2.2), -9, (9.2, 9.2))
    front = (fx, fy, fx + fw, fy + fh)
    if filled:
        fill_behind(s, back, front)
        s.fill(rrect_d(fx, fy, fw, fh, 2.4), soft=0)
    else:
        outline_behind(s, back, front)
        s.stroke(rrect_d(fx, fy, fw, fh, 2.4))
        if scene:
            s.fill(circle_d((fx + 4.4, fy + 3.8), 1.3), soft=0)
            s.stroke(poly_d([(fx + 1.2, fy + fh - 1.4), (fx + 6, fy + 6.2), (fx + 9, fy + 8.8),
                             (fx + 11.2, fy + 6.8), (fx + fw - 1.2, fy + fh - 1.6)], close=False))
    return s


@symbol("rectangle.on.rectangle.angled", "rectangle.on.rectangle.angled.fill")
def rect_on_rect(name):
    return layered_rects(name, False)


@symbol("photo.on.rectangle.angled")
def photo_on_rect(name):
    return layered_rects(name, True)


@symbol("plus.square.on.square")
def plus_square_on_square(name):
    s = Sym()
    outline_behind(s, rrect_points(2.6, 2.6, 13, 13, 2.6), (8.4, 8.4, 21.4, 21.4))
    s.stroke(rrect_d(8.4, 8.4, 13, 13, 2.6))
    s.stroke("M14.9 11.6V18.2M11.6 14.9H18.2", 1.6)
    return s


def cross_poly(c, arm, w):
    x, y = c
    h = w / 2
    return [(x - h, y - arm), (x + h, y - arm), (x + h, y - h), (x + arm, y - h), (x + arm, y + h), (x + h, y + h),
            (x + h, y + arm), (x - h, y + arm), (x - h, y + h), (x - arm, y + h), (x - arm, y - h), (x - h, y - h)]


@symbol("photo.badge.plus")
def photo_badge_plus(name):
    s = Sym()
    bc, br = (17.4, 17.4), 5.6
    photo_frame(s, 1.6, 3.4, 17.6, 14.4, cut=(bc, br + GAP + SW / 2))
    s.fill(circle_d((6.6, 8), 1.4), soft=0)
    s.stroke(poly_d([(2.8, 16.2), (7.6, 11), (10.8, 13.8)], close=False))
    s.fill(circle_d(bc, br) + poly_d(orient(cross_poly(bc, 3.2, 1.8), cw=False)), soft=0)
    return s


@symbol("square.and.arrow.down")
def square_and_arrow_down(name):
    s = Sym()
    s.stroke("M8.4 9H6.8Q4.8 9 4.8 11V19Q4.8 21 6.8 21H17.2Q19.2 21 19.2 19V11Q19.2 9 17.2 9H15.6")
    s.stroke("M12 2.6V14.6M8.4 11L12 14.6L15.6 11")
    return s


@symbol("square.stack.3d.up.fill")
def square_stack(name):
    s = Sym()
    s.fill(poly_d([(12, 2.4), (21.2, 7.4), (12, 12.4), (2.8, 7.4)]), soft=1.2)
    s.stroke("M3.2 11.8L12 16.6L20.8 11.8M3.2 16.2L12 21L20.8 16.2", 2.0)
    return s


@symbol("paintpalette.fill")
def paintpalette(name):
    s = Sym()
    outline = ("M12 2.4C6.4 2.4 2.2 6.6 2.2 12C2.2 17.4 6.4 21.6 11.4 21.6C13.4 21.6 14.2 20.2 13.7 18.6"
               "C13.2 17 14 15.4 15.8 15.4H17.6C20 15.4 21.8 13.8 21.8 11.2C21.8 6.2 17.4 2.4 12 2.4Z")
    holes = "".join(circle_d(c, 1.7, cw=False) for c in ((7.2, 9.2), (11.6, 6.6), (16.4, 8.2), (6.8, 14.2)))
    s.fill(outline + holes, evenodd=True, soft=0)
    return s


def sun_on_horizon(name, rising):
    s = Sym()
    c = (12, 15.4)
    r = 4.4
    s.fill(f"M{f(c[0] - r)} {f(c[1])}A{f(r)} {f(r)} 0 0 1 {f(c[0] + r)} {f(c[1])}Z", soft=0.6)
    sun_rays(s, c, r + 2.2, r + 4.2, (198, 234, 270, 306, 342))
    s.stroke("M2.4 17.6H21.6")
    if rising:
        s.stroke("M9.6 22L12 19.8L14.4 22", 1.6)
    else:
        s.stroke("M9.6 19.8L12 22L14.4 19.8", 1.6)
    return s


@symbol("sunrise.fill")
def sunrise(name):
    return sun_on_horizon(name, True)


@symbol("sunset.fill")
def sunset(name):
    return sun_on_horizon(name, False)


CURSOR = [(7.4, 2.8), (7.4, 18.6), (11.2, 15), (13.8, 20.8), (16.4, 19.7), (13.8, 14), (19, 13.8)]


@symbol("cursorarrow.motionlines")
def cursor_motion(name):
    s = Sym()
    pts = [(x + 3, y + 0.2) for x, y in CURSOR]
    s.stroke(poly_d(pts))
    s.stroke("M2.4 9.4H6.6M3.4 13H7.4M2.4 16.6H6.6")
    return s


@symbol("cursorarrow.click")
def cursor_click(name):
    s = Sym()
    pts = [(x + 3.2, y + 2.6) for x, y in CURSOR]
    pts = [(x * 0.84 + 3.6, y * 0.84 + 4.2) for x, y in CURSOR]
    s.stroke(poly_d(pts))
    tip = pts[0]
    d = ""
    for a in (180, 225, 270, 315):
        p = pt(tip, 2.6, math.radians(a))
        q = pt(tip, 4.8, math.radians(a))
        d += f"M{f(p[0])} {f(p[1])}L{f(q[0])} {f(q[1])}"
    s.stroke(d, 1.6)
    return s


@symbol("figure.walk.motion")
def figure_walk_motion(name):
    s = Sym()
    s.fill(circle_d((15.4, 3.6), 2.1), soft=0)
    s.stroke("M14.6 7.4L13 13.6", 2.6)                       # body
    s.stroke("M13 13.6L15.2 16.6L14.8 21.2", 2.2)            # front leg
    s.stroke("M13 13.6L11.2 17.6L8.2 20.6", 2.2)             # back leg
    s.stroke("M14.4 8.2L17.4 11.2L19.8 11.8", 1.9)           # front arm
    s.stroke("M14.2 8.4L11.4 10.2L10.4 13", 1.9)             # back arm
    s.stroke("M2.6 8.6H7.4M3.6 12.4H7.8M2.6 16.2H6.6", 1.7)  # motion lines
    return s


# A hand pointing right, fingertip at the right: the index finger on top, three folded fingers
# below it, and a cuff at the wrist.
HAND = ("M5.8 10.6C5.8 8.6 7.4 6.8 9.4 6.8H20.2A1.6 1.6 0 0 1 20.2 10H14.4"
        "L15.2 10.2A1.4 1.4 0 0 1 15.2 13L14.2 13.1L14.8 13.2A1.35 1.35 0 0 1 14.8 15.9"
        "L13.8 16L14 16.1A1.25 1.25 0 0 1 14 18.6H9C7 18.6 5.8 17.2 5.8 15.2Z")
CUFF = rrect_d(1.6, 8.2, 2.1, 10.2, 0.8)
# The outlined hand: a smooth fist, with one line for the folded fingers.
HAND_OUTLINE = ("M5.8 10.6C5.8 8.6 7.4 6.8 9.4 6.8H20.2A1.6 1.6 0 0 1 20.2 10H15.2"
                "C16.4 10 16.8 11 16.6 12.4L16 16.4C15.8 17.8 15 18.6 13.6 18.6H9C7 18.6 5.8 17.2 5.8 15.2Z")
HAND_LINES = "M11.6 13.4H14.2"


def hand_transform(angle, scale, centre_to):
    """An SVG transform that turns the hand by `angle` degrees, scales it and puts its middle at
    `centre_to`."""
    c = (12.2, 12.7)
    a = math.radians(angle)
    x, y = c[0] * scale, c[1] * scale
    rx, ry = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
    return f"translate({f(centre_to[0] - rx)} {f(centre_to[1] - ry)}) rotate({f(angle)}) scale({f(scale)})"


def hand(s, filled, transform=None, scale=1.0):
    t = f' transform="{transform}"' if transform else ""
    w = SW / scale
    if filled:
        s.parts.append(f'<path d="{HAND}{CUFF}" fill="#000" stroke="#000" stroke-width="{f(1.1 / scale)}" '
                       f'stroke-linejoin="round"{t}/>')
    else:
        s.parts.append(f'<path d="{HAND_OUTLINE}{CUFF}" fill="none" stroke="#000" stroke-width="{f(w)}" '
                       f'stroke-linecap="round" stroke-linejoin="round"{t}/>')
        s.parts.append(f'<path d="{HAND_LINES}" fill="none" stroke="#000" '
                       f'stroke-width="{f(w * 0.75)}" stroke-linecap="round"{t}/>')


@symbol("hand.point.right.fill")
def hand_point_right(name):
    s = Sym()
    hand(s, True, hand_transform(0, 1.0, (12, 12)))
    return s


@symbol("hand.draw", "hand.draw.fill")
def hand_draw(name):
    s = Sym()
    # pointing up and to the left, the fingertip near the middle of the picture
    hand(s, name.endswith(".fill"), hand_transform(-135, 0.74, (14.2, 14.4)), 0.74)
    s.stroke("M2.8 9.4C3.2 5.4 5.6 2.6 7.2 3.4C8.8 4.4 5.4 7.4 6.8 8.2C7.8 8.8 9.6 6.8 11 5.4", 1.6)
    return s


@symbol("rectangle.and.hand.point.up.left")
def rect_and_hand(name):
    s = Sym()
    s.stroke(rrect_d(1.8, 1.8, 12.8, 8.2, 2.2))
    # a solid hand reads better than an outlined one at this size
    hand(s, True, hand_transform(-135, 0.7, (15.5, 15.7)), 0.7)
    return s


# ---------------------------------------------------------------------------------------------
# Entry


def main():
    names = [l.strip() for l in open(os.path.join(ROOT, "INDEX.txt")) if l.strip()]
    only = set(sys.argv[1:])
    missing = []
    for n in names:
        if only and n not in only:
            continue
        if n not in SYMBOLS:
            missing.append(n)
            continue
        fn, key = SYMBOLS[n]
        with open(os.path.join(ROOT, n + ".svg"), "w") as out:
            out.write(fn(key).svg())
    extra = sorted(set(SYMBOLS) - set(names))
    if extra:
        print("drawn but not in INDEX.txt:", " ".join(extra), file=sys.stderr)
    if missing:
        print(f"{len(missing)} not drawn yet:", " ".join(missing), file=sys.stderr)


if __name__ == "__main__":
    main()
