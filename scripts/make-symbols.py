#!/usr/bin/env python3
"""Writes the application's symbol set: resources/symbols/<name>.svg for every name in INDEX.txt.

Every symbol is drawn here from simple geometry on a 24 x 24 grid, black only (the drawing code
tints it). Outlines are strokes with round caps and joins, so the drawing code can thicken them for
heavier font weights by scaling `stroke-width`; filled shapes carry a thin stroke of their own to
round their corners. Where one part lies behind another (a sun behind a cloud), the hidden part is
cut away here with a gap, because the picture has one colour only.

Run: scripts/make-symbols.py   (rewrites every SVG; INDEX.txt is the list of names)
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "symbols")
SW = 1.8        # outline stroke width at regular weight
SOFT = 0.6      # corner-rounding stroke around filled shapes
GAP = 1.6       # space between a shape and the one in front of it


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


def arc_cmd(r, start, end, sweep):
    """SVG arc from point start to end on a circle of radius r; sweep 1 = clockwise on screen."""
    return f"A{f(r)} {f(r)} 0 {{large}} {sweep} {f(end[0])} {f(end[1])}"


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

    def _inside(self, p, circ, strict=True):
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

    def boundary_d(self):
        return self.fill_d()


# ---------------------------------------------------------------------------------------------
# The picture


class Sym:
    def __init__(self):
        self.parts = []

    def stroke(self, d, w=SW):
        self.parts.append(f'<path d="{d}" fill="none" stroke="#000" stroke-width="{f(w)}" '
                          'stroke-linecap="round" stroke-linejoin="round"/>')
        return self

    def fill(self, d, evenodd=False, soft=SOFT):
        rule = ' fill-rule="evenodd"' if evenodd else ""
        if soft > 0:
            self.parts.append(f'<path d="{d}" fill="#000"{rule} stroke="#000" stroke-width="{f(soft)}" '
                              'stroke-linejoin="round"/>')
        else:
            self.parts.append(f'<path d="{d}" fill="#000"{rule}/>')
        return self

    def svg(self):
        body = "\n  ".join(self.parts)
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
    else:
        s.stroke(moon.fill_d())
        s.fill(star4((17.5, 4.2), 2.6), soft=0.4)
        s.fill(star4((20.6, 10.8), 1.7), soft=0.4)
    return s


@symbol("cloud", "cloud.fill")
def cloud_plain(name):
    s = Sym()
    draw_cloud(s, Cloud(2, 5.5, 20, 13), name.endswith(".fill"))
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
    upper_cloud(s, name.endswith(".fill"))
    s.stroke("M4 18.4H16M8 21.6H20")
    return s


@symbol("cloud.drizzle", "cloud.drizzle.fill")
def cloud_drizzle(name):
    s = Sym()
    upper_cloud(s, name.endswith(".fill"))
    d = ""
    for x, y in ((7, 18), (12, 18), (17, 18), (5.6, 21.4), (10.6, 21.4), (15.6, 21.4)):
        d += f"M{f(x)} {f(y)}l-0.35 0.9"
    s.stroke(d)
    return s


@symbol("cloud.rain", "cloud.rain.fill")
def cloud_rain(name):
    s = Sym()
    upper_cloud(s, name.endswith(".fill"))
    d = ""
    for x in (7.5, 12, 16.5):
        d += f"M{f(x)} 18l-1.2 3.6"
    s.stroke(d)
    return s


@symbol("cloud.heavyrain", "cloud.heavyrain.fill")
def cloud_heavyrain(name):
    s = Sym()
    upper_cloud(s, name.endswith(".fill"))
    d = ""
    for x in (5.5, 9.5, 13.5, 17.5):
        d += f"M{f(x + 1)} 17.6l-1.7 5"
    s.stroke(d)
    return s


@symbol("cloud.snow", "cloud.snow.fill")
def cloud_snow(name):
    s = Sym()
    upper_cloud(s, name.endswith(".fill"))
    for x, y in ((7, 18.6), (12, 20.8), (17, 18.6)):
        d = ""
        for a in (90, 30, -30):
            p = pt((x, y), 1.6, math.radians(a))
            q = pt((x, y), -1.6, math.radians(a))
            d += f"M{f(p[0])} {f(p[1])}L{f(q[0])} {f(q[1])}"
        s.stroke(d, 1.2)
    return s


@symbol("cloud.bolt.rain", "cloud.bolt.rain.fill")
def cloud_bolt_rain(name):
    s = Sym()
    upper_cloud(s, name.endswith(".fill"))
    s.fill("M12.9 16.6L9.4 20.2H12L10.9 23.2L14.9 19H12.3L13.6 16.6Z", soft=0.5)
    s.stroke("M7.2 17.6l-1.1 3.4M18.2 17.6l-1.1 3.4")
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
