# Checks, with the independent reader of python3-ezdxf, the lines that replaced the splines of a
# drawing: the splines of the original file are evaluated as B-splines, and each model-space LINE the
# saved file adds is given to the spline nearest its start. One line per spline of the original:
#   <handle>\t<kept|gone>\t<length>\t<lines>\t<largest distance of a line end from the spline>\t
#   <chained: each line starts where the one before ends>\t<ends: the chain runs from the spline's
#   start to its end>\t<layer: every line on the spline's layer>
# then "elsewhere\t<count>" for the added lines that start near no spline.
# Exit status 2 without ezdxf.
import math
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(2)

SAMPLES = 20000
CELL = 5.0


class Curve:
    def __init__(self, spline):
        self.spline = spline
        self.tool = spline.construction_tool()
        self.params = [i * self.tool.max_t / SAMPLES for i in range(SAMPLES + 1)]
        self.points = list(self.tool.points(self.params))
        self.length = sum(self.points[i].distance(self.points[i + 1]) for i in range(SAMPLES))
        self.cells = {}
        for index, point in enumerate(self.points):
            self.cells.setdefault(self.cell(point), []).append(index)

    def cell(self, point):
        return (math.floor(point.x / CELL), math.floor(point.y / CELL))

    # The index of the sample nearest the point, or None when no sample is near.
    def nearest(self, point):
        cx, cy = self.cell(point)
        near = [i for dx in (-1, 0, 1) for dy in (-1, 0, 1) for i in self.cells.get((cx + dx, cy + dy), [])]
        return min(near, key=lambda i: self.points[i].distance(point)) if near else None

    def rough_distance(self, point):
        best = self.nearest(point)
        return math.inf if best is None else self.points[best].distance(point)

    # The distance of the point from the curve: the nearest sample, then a golden-section search for
    # the nearest parameter between that sample's neighbours. Infinite when no sample is near.
    def distance(self, point):
        best = self.nearest(point)
        if best is None:
            return math.inf
        low = self.params[max(best - 1, 0)]
        high = self.params[min(best + 1, SAMPLES)]
        ratio = (math.sqrt(5) - 1) / 2
        at = lambda t: self.tool.point(t).distance(point)
        for _ in range(40):
            a = high - ratio * (high - low)
            b = low + ratio * (high - low)
            if at(a) < at(b):
                high = b
            else:
                low = a
        return min(at((low + high) / 2), self.points[best].distance(point))


original = ezdxf.readfile(sys.argv[1])
saved = ezdxf.readfile(sys.argv[2])
curves = {spline.dxf.handle: Curve(spline) for spline in original.modelspace().query("SPLINE")}
lines = {handle: [] for handle in curves}
# The reader makes up objects a file lacks (with handles of its own), so the added lines are told by
# the handles of the original's lines.
kept = {line.dxf.handle for line in original.modelspace().query("LINE")}
elsewhere = 0
for line in saved.modelspace().query("LINE"):
    if line.dxf.handle in kept:
        continue
    start = line.dxf.start
    handle = min(curves, key=lambda h: curves[h].rough_distance(start))
    if curves[handle].rough_distance(start) == math.inf:
        elsewhere += 1
    else:
        lines[handle].append(line)

for handle, curve in curves.items():
    chain = lines[handle]
    chained = all(chain[i].dxf.start.isclose(chain[i - 1].dxf.end, abs_tol=1e-9) for i in range(1, len(chain)))
    # Joined lines share their ends: the starts and the last end are every end there is.
    ends_to_check = [line.dxf.start for line in chain] + [line.dxf.end for line in chain[-1:]] if chained else \
        [p for line in chain for p in (line.dxf.start, line.dxf.end)]
    largest = max((curve.distance(p) for p in ends_to_check), default=0.0)
    ends = bool(chain) and chain[0].dxf.start.isclose(curve.points[0], abs_tol=1e-6) and \
        chain[-1].dxf.end.isclose(curve.points[-1], abs_tol=1e-6)
    layer = all(line.dxf.layer == curve.spline.dxf.layer for line in chain)
    print("%s\t%s\t%.6f\t%d\t%.3g\t%d\t%d\t%d" % (
        handle, "kept" if handle in saved.entitydb else "gone", curve.length, len(chain), largest,
        chained, ends, layer))
print("elsewhere\t%d" % elsewhere)
