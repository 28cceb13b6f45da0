# Prints what the independent reader of python3-ezdxf sees of the masks of the texts named by their
# handles: per text, its mask partners (WIPEOUTs in groups of two with it) and whether the first lies
# just below it in the redraw order; then the drawing's closed four-vertex polylines with bulges
# (slots) and its WIPEOUTs. Exit status 2 without ezdxf.
import sys

try:
    import ezdxf
    from ezdxf import reorder
except ImportError:
    sys.exit(2)

doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
order = [e.dxf.handle for e in reorder.ascending(msp, msp.get_redraw_order())]
for handle in sys.argv[2:]:
    masks = []
    for name, group in doc.groups:
        members = [e.dxf.handle for e in group]
        if handle in members and len(members) == 2:
            other = members[0] if members[1] == handle else members[1]
            if doc.entitydb[other].dxftype() == "WIPEOUT":
                masks.append(other)
    below = bool(masks) and order.index(handle) > 0 and order[order.index(handle) - 1] == masks[0]
    print("%s masks=%d %s" % (handle, len(masks), "below" if below else "not-below"))
slots = [e for e in msp.query("LWPOLYLINE") if len(e) == 4 and e.closed and any(b != 0 for b in e.get_points("b"))]
print("slots=%d wipeouts=%d" % (len(slots), len(msp.query("WIPEOUT"))))
