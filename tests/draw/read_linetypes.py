# Prints linetypes as the independent reader of python3-ezdxf sees them, one line each:
#   <name>\t<description>\t<elements>
# where the elements are the pattern lengths joined by "," and a text item follows its element as
# [TEXT "text" STYLE s= r= x= y=] (rotation in degrees, style upper-cased, numbers "%.6f").
#   read_linetypes.py lin FILE   the definitions of a linetype file (code page 936), each pattern
#                                compiled by ezdxf's lin_compiler; one it refuses prints "refused: why"
#   read_linetypes.py dxf FILE   the LTYPE records of a DXF file
# Exit status 2 without ezdxf.
import math
import sys

try:
    import ezdxf
    from ezdxf.tools.complex_ltype import lin_compiler
except ImportError:
    sys.exit(2)


def number(value):
    return "%.6f" % float(value)


def text_item(text, style, size, rotation, x, y):
    return '[TEXT "%s" %s s=%s r=%s x=%s y=%s]' % (
        text, style.upper(), number(size), number(rotation), number(x), number(y))


def from_lin(pattern):
    items = []
    for tag in lin_compiler(pattern):
        if hasattr(tag, "type"):  # a text or shape part
            if tag.type != "TEXT":
                raise ValueError("shape item")
            values = {t.code: t.value for t in tag.tags}
            items[-1] += text_item(tag.value, tag.font, values[46], values[50], values[44], values[45])
        else:
            items.append(number(tag.value))
    return ",".join(items)


def read_lin(path):
    with open(path, "rb") as file:
        lines = file.read().decode("gbk").split("\r\n")
    for i, line in enumerate(lines):
        if not line.startswith("*") or "," not in line:
            continue
        name, description = line[1:].split(",", 1)
        pattern = lines[i + 1] if i + 1 < len(lines) else ""
        try:
            elements = from_lin(pattern)
        except Exception as error:
            elements = "refused: %s" % error
        print("%s\t%s\t%s" % (name, description, elements))


def read_dxf(path):
    doc = ezdxf.readfile(path)
    for ltype in doc.linetypes:
        items = []
        text = {}
        for tag in list(ltype.pattern_tags.tags) + [None]:
            if text and (tag is None or tag.code == 49):
                style = doc.entitydb.get(text.get(340, "0"))
                items[-1] += text_item(text.get(9, ""), style.dxf.name if style else "?", text.get(46, 0),
                                       math.degrees(text.get(50, 0)), text.get(44, 0), text.get(45, 0))
                text = {}
            if tag is None:
                break
            if tag.code == 49:
                items.append(number(tag.value))
            elif tag.code == 74 and tag.value != 0 or text:
                text[tag.code] = tag.value
        print("%s\t%s\t%s" % (ltype.dxf.name, ltype.dxf.get("description", ""), ",".join(items)))


{"lin": read_lin, "dxf": read_dxf}[sys.argv[1]](sys.argv[2])
