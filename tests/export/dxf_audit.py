"""Reads a DXF file with ezdxf, audits it and prints what it holds.

One line per finding: "ERRORS n", "FIXES n", "ERROR text", then one line per
model-space entity with fields separated by "|", the text of a TEXT last,
then "BBOX minx|miny|maxx|maxy" over the entities other than TEXT (and
"BBOX none" when there are none), then "TBOX ..." the same over all entities,
texts by the box ezdxf gives them.
"""
import sys

import ezdxf
from ezdxf import bbox

# Text boxes measured by ezdxf's own font tables, whether or not matplotlib
# happens to be installed: its font metrics would move every text box.
ezdxf.options.use_matplotlib = False


def num(v):
    return "%.4f" % v


def pt(p):
    return num(p[0]) + "|" + num(p[1])


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("ERRORS", len(auditor.errors))
print("FIXES", len(auditor.fixes))
for e in auditor.errors:
    print("ERROR", e.message)
msp = doc.modelspace()
for e in msp:
    t = e.dxftype()
    layer = e.dxf.layer
    if t == "LINE":
        print("|".join([t, layer, pt(e.dxf.start), pt(e.dxf.end)]))
    elif t == "CIRCLE":
        print("|".join([t, layer, pt(e.dxf.center), num(e.dxf.radius)]))
    elif t == "ARC":
        print("|".join([t, layer, pt(e.dxf.center), num(e.dxf.radius), num(e.dxf.start_angle), num(e.dxf.end_angle)]))
    elif t == "SOLID":
        print("|".join([t, layer] + [pt(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]))
    elif t == "POLYLINE":
        print("|".join([t, layer, "closed" if e.is_closed else "open"] + [pt(v.dxf.location) for v in e.vertices]))
    elif t == "TEXT":
        print("|".join([t, layer, pt(e.dxf.insert), num(e.dxf.height), num(e.dxf.get("rotation", 0)),
                        str(e.dxf.get("halign", 0)), str(e.dxf.get("valign", 0)),
                        pt(e.dxf.get("align_point", (0, 0))), e.dxf.text]))
    else:
        print(t + "|" + layer)
geometry = [e for e in msp if e.dxftype() != "TEXT"]
if geometry:
    box = bbox.extents(geometry)
    print("BBOX " + pt(box.extmin) + "|" + pt(box.extmax))
else:
    print("BBOX none")
if len(msp):
    box = bbox.extents(msp)
    print("TBOX " + pt(box.extmin) + "|" + pt(box.extmax))
else:
    print("TBOX none")
