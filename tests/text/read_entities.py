# Prints the model-space entities of a DXF file as the independent reader of python3-ezdxf sees them,
# one line each: handle, type, layer, then for a TEXT its content and insertion point (x,y), and the
# colour of each layer named on the command line as a last line "layer<TAB>name<TAB>colour".
# Exit status 2 without ezdxf.
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(2)

document = ezdxf.readfile(sys.argv[1])
for entity in document.modelspace():
    layer = entity.dxf.layer if entity.dxf.hasattr("layer") else ""
    fields = [entity.dxf.handle, entity.dxftype(), layer]
    if entity.dxftype() == "TEXT":
        fields += [entity.dxf.text, "%.6f,%.6f" % tuple(entity.dxf.insert)[:2]]
    print("\t".join(fields))
for name in sys.argv[2:]:
    if name in document.layers:
        print("layer\t%s\t%d" % (name, document.layers.get(name).color))
