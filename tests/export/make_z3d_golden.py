"""Writes tests/fixtures/export/static-chain.Z3D, the Z3D file of the support
that Z3dModelFile.GoldenFileOfAStaticChain loads, from values worked out by
hand (listed below with how each follows from the file's rules); Python only
formats them: numbers of the header half up on the decimal expansion, the
table with the C formats of its columns.
"""
from decimal import Decimal, ROUND_HALF_UP
import os
import sys


def half_up(value, decimals):
    q = Decimal(1).scaleb(-decimals)
    return str(Decimal(str(value)).quantize(q, rounding=ROUND_HALF_UP))


def fmt(value, width, decimals):
    return half_up(value, decimals).rjust(width)


lines = []
add = lines.append
add("$*     000 Start INFO-Z3D-data")
add("$*     001 File                      : /H-1.Z3D")
add("$*     002 ZAPRA-Drawing-No.         : /7-3-100 A1")
add("$*     003 Hanger mark No            : /H-1")
add("$*     004 Customer-Drawing-No.      : /KD-9")
add("$*     005 Calculation point         : /CP-3")
# Static design: precision 7 / 1 decimal unless noted; none of the values has
# more integer digits than its precision.
add("$*     090 Input F(H) [kN]           :  12.3")     # 12.34
add("$*     091 Hot load [kN]             :  11.5")
add("$*     092 Cold load [kN]            :  10.3")     # 10.25 half up
add("$*     093 Preset load [kN]          :  9.0")
add("$*     094 Hydro test load [kN]      :  0.0")
add("$*     107 Springrate [N/mm]         :  25.5")
add("$*     108 Travel-X-Direction [mm]   :  10.0")
add("$*     109 Travel-Y-Direction [mm]   :  -5.3")     # -5.25 half up in magnitude
add("$*     110 Travel-Z-Direction [mm]   :  0.0")
add("$*     111 Preset position [mm]      :  0")
add("$*     112 Pipe diameter [mm]        :  219.10")   # precision 6, 2 decimals
add("$*     113 Insulation [mm]           :  100")
add("$*     114 Temperature [°C]          :  350")
add("$*     115 Total travel [mm]         :  12.38")    # 12.375
add("$*     116 Force deviation [%]       :  6")
add("$*     117 F Preset [kN]             :  9.0")
add("$*")
add("$*     400 No Type          Description          Dimension            Qty  Weight Material")
add("$*     401                                      [kg]")
# pos | part (13) | name (20) | dim (20) | qty | KB_ANZ x KB_GEW in 8 | W_BZ (8) or 8 blanks
add("$*     410 01|660104 L=1000|Tie rod             |M10x1000            |02|    2.50|S235JR  ")
add("$*     410 02|640100       |Coupling            |M10                 |01|    0.33|        ")
add("$*     410 03|771531       |Beam attachment     |                    |01|    4.50|S355J2+N")
add("$*     410 04|401203 DN200 |Pipe clamp, 2-bolt  |219.1               |01|    3.75|S235JR  ")
add("$*")
add("$*     997 ZAPRA Version: " + "V10".ljust(20))
add("$*     998 Z3D Version: 10.0.3 2016/06/23")
add("$*     999 End INFO-Z3D-Data")
add("$*     Catalogue: Metric-Standard(1) Metric-Nuclear(2) US-Standard(3) US-Nuclear(4)")
add("$*     Catalogue#:1")
add("$*")
add(" ")
add("$*         global info start")
add(" ")
add("Height B-EG B-DB X-Coordinate    Angle   Y-Coordinate    Angle   Z-Coordinate    Angle   Hanger-mark")
# Letter 4 "R", letter 1 not C/D: height = -K_GES_E_MASS; widths 0.
add("%6d %4d %4d %s %s %s %s %s %s   H-1" % (-1750, 0, 0, fmt(1000.5, 12, 2), fmt(0, 8, 2), fmt(-20, 14, 2),
                                              fmt(0, 8, 2), fmt(3000.125, 14, 2), fmt(45, 8, 2)))
add(" ")
add("$*         global info end")
add(" ")
add("$*         partslist start")
add(" ")
heading = [("Type", 15), ("Ori", 6), ("Rot90", 6), ("Ori_Bottom", 10), ("E_DIM", 6), ("Pipe", 7), ("Width", 7),
           ("X-Value", 7), ("Y-Value", 7), ("Z-Value", 7), ("Top-Con", 7), ("No", 3), ("Typ", 15), ("Qty", 5),
           ("Weight", 7), ("Material", 15), ("Description", 50), ("Dimension", 40)]
add(" ".join(h.ljust(w) for h, w in heading))

row = "%-15s %6d %6d %10d %6d %7d %7d %7d %7d %7d %7d %3d %-15s %5d %7s %-15s %-50s %-40s"
rod = (1, "660104 L=1000", 1, 1.25, "S235JR", "Tie rod", "M10x1000")
coupling = (2, "640100", 1, 0.333, "", "Coupling", "M10")
base = (3, "771531", 1, 4.5, "S355J2+N", "Beam attachment", "")
clamp = (4, "401203 DN200", 1, 3.75, "S235JR", "Pipe clamp, 2-bolt", "219.1")


def entry(order, e, pipe, x, z, top, pl):
    no, typ, qty, weight, material, description, dimension = pl
    return row % (order, 0, 0, 0, e, pipe, 0, x, 0, z, top, no, typ, qty, half_up(weight, 2).rjust(7), material,
                  description, dimension)


# The rod with one full piece and its coupling, the rest piece (500), the
# clamp base (top connection: the rod's order number "660104", size "10" of
# the part above is not above "19", so its third character: 0), the clamp
# (E 60, pipe 219) split by the clamp base's width 0.
add(entry("660104", 1000, 0, 0, 0, 0, rod))
add(entry("640100", 0, 0, 0, 1000, 0, coupling))
add(entry("660104", 500, 0, 0, 1000, 0, rod))
add(entry("771531", 0, 0, 0, 1500, 0, base))
add(entry("401203", 60, 219, 0, 1500, 0, clamp))
add(entry("401203", 60, 219, 0, 1500, 0, clamp))
# Accessories: the rod piece's and the rest piece's two nuts (630129: 630 10 000) at their
# ends; not completed from the parts list.
for z in (0, 1000, 1000, 1500):
    add(row % ("630129", 0, 0, 0, 0, 0, 0, 0, 0, z, 0, 0, "", 0, "0.00".rjust(7), "", "", ""))
add(" ")
add("$*         partslist end")
add(" ")



def save(name, content):
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "export", name)
    with open(target, "wb") as f:
        f.write(("\r\n".join(content) + "\r\n").encode("cp1252"))
    print(target, len(content), file=sys.stderr)


save("static-chain.Z3D", lines)

# A dynamic support (letters DXHYSSXX), nuclear: the design data of a dynamic
# design, the rod-like group 300 with its rest length, group 36 with the pipe
# and the top connection K_LG_MAX.
lines = []
add = lines.append
add("$*     000 Start INFO-Z3D-data")
add("$*     001 File                      : /D-2.Z3D")
add("$*     002 ZAPRA-Drawing-No.         : /8-3-100 ")   # K_NR_ANL blank
add("$*     003 Hanger mark No            : /D-2")
add("$*     004 Customer-Drawing-No.      : /")
add("$*     005 Calculation point         : /")
# precision 6, 2 decimals unless noted
add("$*     205 Load (H/Normal) [kN]      :  50.00")
add("$*     206 Load (H/Emergency) [kN]   :  75.50")
add("$*     207 Load (H/Faulted) [kN]     :  100.13")   # 100.125 half up
add("$*     208 Positive movement [mm]    :  25.00")
add("$*     209 Negative movement [mm]    :  12.50")
add("$*     212 Pipe diameter [mm]        :  219.10")
add("$*     213 Insulation [mm]           :  0")          # 6, 0
add("$*     214 Temperature [°C]          :  120")        # 6, 0
add("$*     215 Travel working range [mm] :  150")
add("$*     216 Piston position [mm]      :  75")
add("$*")
add("$*     400 No Type          Description          Dimension            Qty  Weight Material")
add("$*     401                                      [kg]")
add("$*     410 01|K00301 L=1150|Shock absorber      |L=1150              |01|   12.00|S235JR  ")
add("$*     410 02|330500       |Shock absorber, larg|DN200               |01|   18.00|S355J2+N")
add("$*     410 03|361201-4     |Shock absorber with |219.1               |01|    9.50|        ")
add("$*")
add("$*     997 ZAPRA Version: " + "V10".ljust(20))
add("$*     998 Z3D Version: 10.0.3 2016/06/23")
add("$*     999 End INFO-Z3D-Data")
add("$*     Catalogue: Metric-Standard(1) Metric-Nuclear(2) US-Standard(3) US-Nuclear(4)")
add("$*     Catalogue#:2")                                 # metric, nuclear
add("$*")
add(" ")
add("$*         global info start")
add(" ")
add("Height B-EG B-DB X-Coordinate    Angle   Y-Coordinate    Angle   Z-Coordinate    Angle   Hanger-mark")
# Letter 4 "Y": height = K_HOEHE_GES.
add("%6d %4d %4d %s %s %s %s %s %s   D-2" % (2500, 0, 0, fmt(0, 12, 2), fmt(0, 8, 2), fmt(0, 14, 2),
                                              fmt(0, 8, 2), fmt(0, 14, 2), fmt(0, 8, 2)))
add(" ")
add("$*         global info end")
add(" ")
add("$*         partslist start")
add(" ")
add(" ".join(h.ljust(w) for h, w in heading))
# 300: nuclear order number K00301, E = rest 700 + DYN_E 450, Z += 700, bottom
# connection. 330: the standard column always (330500), E 600 at Z 700. 361:
# E 160 at Z 1300, pipe 219, top connection 4.
add(row % ("K00301", 0, 0, 1, 1150, 0, 0, 0, 0, 0, 0, 1, "K00301 L=1150", 1, "12.00".rjust(7), "S235JR",
           "Shock absorber", "L=1150"))
add(row % ("330500", 0, 0, 0, 600, 0, 0, 0, 0, 700, 0, 2, "330500", 1, "18.00".rjust(7), "S355J2+N",
           "Shock absorber ext.", "DN200"))
add(row % ("361201", 0, 0, 0, 160, 219, 0, 0, 0, 1300, 4, 3, "361201-4", 1, "9.50".rjust(7), "",
           "Dynamic pipe clamp", "219.1"))
add(" ")
add("$*         partslist end")
add(" ")
save("dynamic-Y.Z3D", lines)
