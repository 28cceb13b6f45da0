# Prints the texts of one layer of a DXF file as the independent reader of python3-ezdxf sees them,
# one line each: handle, type, then key=value pairs (points as x,y). Exit status 2 without ezdxf.
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(2)

path, layer = sys.argv[1], sys.argv[2]
for entity in ezdxf.readfile(path).modelspace():
    kind = entity.dxftype()
    if kind not in ("TEXT", "MTEXT", "ATTDEF") or entity.dxf.layer != layer:
        continue
    fields = {"text": entity.text if kind == "MTEXT" else entity.dxf.text}
    fields["10"] = "%.6f,%.6f" % tuple(entity.dxf.insert)[:2]
    if kind == "MTEXT":
        fields["71"] = entity.dxf.attachment_point
    else:
        fields["72"] = entity.dxf.halign
        fields["73"] = entity.dxf.valign
        if entity.dxf.hasattr("align_point"):
            fields["11"] = "%.6f,%.6f" % tuple(entity.dxf.align_point)[:2]
    print(entity.dxf.handle + "\t" + kind + "\t" + "\t".join("%s=%s" % item for item in fields.items()))
